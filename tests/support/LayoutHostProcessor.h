#pragma once

#include "processor/ParameterLayout.h"
#include <juce_audio_processors/juce_audio_processors.h>

// A bare processor that owns a parameter tree built from createParameterLayout() (or from a
// test's own layout), for tests that need the parameters without the synthesiser around them.
class LayoutHostProcessor : public juce::AudioProcessor
{
public:
    // A default argument of createParameterLayout() yields the full plugin layout; passing a
    // test's own layout gives a smaller tree. The bus setup is one enabled stereo output.
    explicit LayoutHostProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout = createParameterLayout())
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
        , apvts (*this, nullptr, "PARAMETERS", std::move (layout))
    {
    }

    using juce::AudioProcessor::processBlock;

    const juce::String getName() const override { return "LayoutHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    // Clears every channel, so any rendering test gets exact silence.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    // Writes nothing, so the block given stays as the caller passed it.
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;
};
