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

// The names of the programs in the plug-in's program list as its unit information publishes them
// (the framework's hosting layer lists programs only for plug-ins with a program parameter).
juce::StringArray publishedProgramNames (juce::AudioPluginInstance& vst3Instance);
