#pragma once

#include "processor/PluginProcessor.h"
#include "processor/PresetManager.h"
#include "support/ScopedTempFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>
#include <memory>

// A processor whose preset manager keeps its user file in a fresh temporary folder, never in
// the user's own application-data folder.
struct PresetRig
{
    explicit PresetRig (UserPresetStorage storage = {})
    {
        storage.file = userPresetFileIn (folder);
        reopen (std::move (storage));
    }

    // A new preset manager over the given storage, as when the plug-in is loaded again.
    void reopen (UserPresetStorage storage)
    {
        userFile = storage.file;
        processor.presetManager.reset();
        processor.presetManager = std::make_unique<PresetManager> (processor, std::move (storage));
    }

    void prepare (double rate = 48000.0, int maxBlock = 64)
    {
        blockSize = maxBlock;
        processor.setRateAndBufferSizeDetails (rate, maxBlock);
        processor.prepareToPlay (rate, maxBlock);
    }

    // One block as the host's audio thread runs it; returns its output.
    juce::AudioBuffer<float> block (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        processor.processBlock (buffer, midi);
        return buffer;
    }

    // Blocks and timer ticks taking turns, as a running host and the message thread would,
    // until the pending preset is applied or the turns run out. Returns the blocks it ran.
    int runUntilApplied (int maxTurns = 200)
    {
        int blocks = 0;
        while (manager().isPresetPending() && blocks < maxTurns)
        {
            block();
            ++blocks;
            manager().timerCallback();
        }
        return blocks;
    }

    ~PresetRig() { processor.presetManager.reset(); }

    PresetManager& manager() { return *processor.presetManager; }

    // The plain value of a parameter, as a preset or the state stores it.
    float plain (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    void setPlain (const juce::String& id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The plain value a bank entry holds for a parameter.
    float presetValue (int index, const juce::String& id)
    {
        return (float) (double) manager().presets[index].getProperty ("parameters", {}).getProperty (id, {});
    }

    int indexOfId (const juce::String& id) { return manager().presetIds.indexOf (id); }

    juce::String stateChunkPresetId()
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        return xml != nullptr ? xml->getStringAttribute ("presetId") : "<no chunk>";
    }

    juce::MemoryBlock userFileBytes() const
    {
        juce::MemoryBlock bytes;
        userFile.loadFileAsData (bytes);
        return bytes;
    }

    bool everyParameterFinite()
    {
        for (auto* parameter : processor.getParameters())
            if (! std::isfinite (parameter->getValue()))
                return false;

        return true;
    }

    ScopedTempFolder scratch{ "presets" };
    const juce::File& folder = scratch.get();
    juce::File userFile;
    int blockSize = 64;
    SynthAudioProcessor processor;
};
