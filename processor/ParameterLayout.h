#pragma once

#include "processor/ParameterIndex.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>
#include <vector>

// Id and display name of every ParameterIndex; indices 153..195 name no parameter.
extern const std::array<const char*, numParameterIndices> parameterIds;
extern const std::array<const char*, numParameterIndices> parameterDisplayNames;

// The wavetable names, in WavetableId order.
juce::StringArray wavetableNames();

// The 161 parameters of parameterTable in their seven top-level groups, in the order the host
// lists them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// Working slots of createParameterLayout: one owning slot per ParameterIndex. Each factory
// creates the parameter with the id and display name of its index and puts it in that slot.
using ParameterSlots = std::array<std::unique_ptr<juce::RangedAudioParameter>, numParameterIndices>;

void addFloatParameter (ParameterSlots& slots, int index, juce::NormalisableRange<float> range, float defaultValue,
                        const juce::String& label = {});
void addIntParameter (ParameterSlots& slots, int index, int minimum, int maximum, int defaultValue);
void addBoolParameter (ParameterSlots& slots, int index, bool defaultValue);
void addChoiceParameter (ParameterSlots& slots, int index, const juce::StringArray& items, int defaultIndex,
                         bool automatable = true);

// Moves the parameters at the listed indices, in list order, out of their slots into the group.
void moveParametersIntoGroup (juce::AudioProcessorParameterGroup& group, ParameterSlots& slots,
                              const std::vector<int>& indices);
