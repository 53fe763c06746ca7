#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

// Number of entries in the parameter id table; indices 153..195 name no parameter.
constexpr int numParameterIndices = 204;

extern const std::array<const char*, numParameterIndices> parameterIds;
extern const std::array<const char*, numParameterIndices> parameterDisplayNames;

juce::StringArray wavetableNames();

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
