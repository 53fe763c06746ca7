#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameters of the LFOs and modulation envelopes, as the randomize, mutate and evolve
// operations read and write them. A modulator is an LFO or a modulation envelope, number 1 to 4;
// its parameter ids are "lfo" or "modEnv", the number and a field ("lfo3Depth",
// "modEnv1Enable"). LFO 3 and 4 lack Enable, Sync, Rate, Phase and Mode, envelopes 3 and 4 lack
// Enable, Decay and Sustain: a write to a field the modulator lacks is skipped, a read gives the
// fallback. Writes are one setValueNotifyingHost each, message thread only.

constexpr int numModulators = 4;
// A depth of a smaller magnitude counts as zero.
constexpr float zeroModulationDepth = 0.001f;

// The fields of the modulators' parameter ids, each named once.
namespace ModulatorField
{
constexpr const char* enable = "Enable";
constexpr const char* depth = "Depth";
constexpr const char* target = "Target";
constexpr const char* speed = "Speed";
constexpr const char* sync = "Sync";
constexpr const char* rate = "Rate";
constexpr const char* wave = "Wave";
constexpr const char* phase = "Phase";
constexpr const char* mode = "Mode";
constexpr const char* attack = "Attack";
constexpr const char* decay = "Decay";
constexpr const char* sustain = "Sustain";
constexpr const char* release = "Release";

constexpr const char* all[]{ enable, depth, target, speed, sync,    rate,   wave,
                             phase,  mode,  attack, decay, sustain, release };
} // namespace ModulatorField

juce::String modulatorParameterId (bool isLfo, int number, const juce::String& field);

// Depth is given as a plain value (-1..1); every other field as a normalised value, so a choice
// is index / (count - 1).
void setModulatorParameter (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                            float value);
// Any field as a plain value (seconds, hertz, a choice index), converted by its own range.
void setModulatorPlain (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                        float plain);
// A choice field: index / (count - 1).
void setModulatorChoice (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                         int index, int count);
void setModulatorTarget (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, int target);

// The plain value of a parameter, or fallback when the tree has no such parameter.
float plainValueOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float fallback = 0.0f);
// The same for a parameter addressed by its ParameterIndex.
float plainValueOf (juce::AudioProcessorValueTreeState& tree, int parameter, float fallback = 0.0f);
float modulatorPlainValue (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                           float fallback = 0.0f);
float modulatorDepth (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number);
int modulatorTarget (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number);

// On: Enable at 0.5 or above, and always without an Enable field.
bool isModulatorOn (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number);
