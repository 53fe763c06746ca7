#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

// The framework's hosting layer reports only whether a plug-in takes MIDI; the event buses
// themselves (name, channel count) are read from the VST3 component directly.
struct EventBusInfo
{
    juce::String name;
    int channelCount = 0;
};

std::vector<EventBusInfo> eventInputBuses (juce::AudioPluginInstance& vst3Instance);
