#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <atomic>
#include <memory>

#include "processor/Arpeggiator.h"
#include "processor/ParameterLayout.h"

class PresetManager;

// The audio processor the host drives. It owns the parameter tree and everything that makes
// sound or keeps state, and offers the request flags through which the message thread asks the
// audio thread for work: a requester stores true, only the audio thread takes a flag (exchange
// with false), so a request raised during a block is served by the next one.
class SynthAudioProcessor : public juce::AudioProcessor
{
public:
    SynthAudioProcessor();
    ~SynthAudioProcessor() override;

    //==============================================================================
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    const juce::String getName() const override { return "Tarnwick"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override { return 5.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Hosts and validators reject an unnamed program, so the single one carries the product name.
    const juce::String getProgramName (int) override { return "Tarnwick"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    //==============================================================================
    static juce::StringArray wavetableNames() { return ::wavetableNames(); }

    // Message thread: puts the sound section (oscillators, noise, amp envelope, analog, filters)
    // back to its defaults and asks the audio thread to clear the effects.
    void resetSoundParameters();

    // Message thread: every sounding note goes into its release at the start of the next block.
    void releaseAllNotes() noexcept { releaseNotesRequested.store (true); }

    // True when a preset may be written now without an audible jump.
    bool isReadyForPresetChange() const noexcept;

    // Message thread, with processGuard held: drops notes and clears every effect tail.
    void resetForPresetChange();

    void requestPresetFadeOut() noexcept { fadeOutRequested.store (true); }
    void requestPresetFadeIn() noexcept
    {
        fadeOutRequested.store (false);
        fadeInRequested.store (true);
    }

    // Samples the delay line holds at a sample rate: the longest delay (4 s) plus margin.
    static int delayLineCapacity (double sampleRate) noexcept;

    static constexpr double presetFadeSeconds = 0.01;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;
    juce::MidiKeyboardState keyboardState;

    // Block guard: 0 free, 1 taken. The audio thread and the preset manager try-lock it by
    // compare-and-swap and release it by exchange with 0; neither ever waits for it.
    std::atomic<int> processGuard { 0 };
    juce::MidiBuffer pendingMidi;

    // One pointer per parameter index; null where the index names no parameter.
    std::array<std::atomic<float>*, numParameterIndices> rawParameterValues {};
    std::array<float, numParameterIndices> parameterSnapshot {};

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine { 192000 };

    double currentTempo = 120.0;
    std::atomic<double> standaloneTempo { 120.0 };
    std::atomic<int> voiceLimit { 16 };
    Arpeggiator arpeggiator;

    std::atomic<bool> resetRequested { false };
    std::atomic<bool> effectsResetRequested { false };
    std::atomic<bool> releaseNotesRequested { false };
    std::atomic<bool> prepared { false };
    std::atomic<bool> fadeOutRequested { false };
    std::atomic<bool> outputSilent { false };
    std::atomic<bool> fadeInRequested { false };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputFade { 1.0f };

    std::array<std::atomic<float>*, 2> lfoRateParams {};
    std::array<std::atomic<float>*, 2> lfoSyncParams {};
    std::array<std::atomic<float>*, 4> lfoSpeedParams {};

    // LFO phases in cycles at the end of the last block, read by the display.
    std::array<std::atomic<double>, 4> displayLfoPhases {};

    // Declared last: created last by the constructor, destroyed (with its timer) first.
    std::unique_ptr<PresetManager> presetManager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthAudioProcessor)
};
