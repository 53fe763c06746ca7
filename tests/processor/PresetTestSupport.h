#pragma once

#include "processor/PluginProcessor.h"
#include "processor/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>
#include <memory>

// A processor whose preset manager keeps its user file in a fresh temporary folder, never in
// the user's own application-data folder.
struct PresetRig
{
    explicit PresetRig (UserPresetStorage storage = {})
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarnwick-presets", ""))
    {
        folder.createDirectory();
        storage.file = userPresetFileIn (folder);
        userFile = storage.file;
        processor.presetManager = std::make_unique<PresetManager> (processor, std::move (storage));
    }

    ~PresetRig()
    {
        processor.presetManager.reset();
        folder.deleteRecursively();
    }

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

    juce::File folder;
    juce::File userFile;
    SynthAudioProcessor processor;
};
