#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "patch/RandomSource.h"
#include "processor/ParameterIndex.h"

// The normalised value of a choice item (item index / (count - 1)) of a choice enumeration.
template <typename Choice>
constexpr float choiceNormalised (Choice item) noexcept
{
    return (float) (int) item / (float) ((int) Choice::count - 1);
}

// Writes of the randomize and mutate operations. Each goes through setValueNotifyingHost on
// the message thread, one parameter at a time, without a host gesture. An id the tree does not
// know is ignored.

// Writes a normalised value (clamped to 0..1); stepped and choice parameters snap it.
void setParameterNormalised (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float normalised);

// Writes a value in the parameter's own unit (seconds, hertz, semitones, a choice index).
void setParameterPlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plain);

// The parameter's normalised value, or fallback when the tree has no such parameter.
float normalisedValueOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float fallback = 0.0f);

// The lowest normalised value a mutation leaves a parameter that is above 0: 0.01, or the
// parameter's first step above its minimum when that is higher. A lower write would snap to the
// minimum on a stepped, skewed range (a release of 0.3 s ending at 0 s).
float lowestMutatedValue (const juce::RangedAudioParameter& parameter);

// The mutate step shared by every page's mutation. Half the time (first draw below 0.5) it
// leaves the parameter alone; otherwise the normalised value moves by up to 0.1 either way,
// held to 0..1, and a value above 0 never falls to 0 (it stops at lowestMutatedValue).
// Returns whether it wrote. A missing id takes the first draw only.
bool mutateParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, const juce::String& id);

// The move of the mutate step without its first draw: always writes (one draw), unless the tree
// has no such parameter.
void stepParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, const juce::String& id);

// The same operations for a parameter addressed by its ParameterIndex, as patch/ addresses every
// parameter it reads or writes: a misspelt name does not compile, where a misspelt id text would
// only be skipped.
void setParameterNormalised (juce::AudioProcessorValueTreeState& tree, int parameter, float normalised);
void setParameterPlain (juce::AudioProcessorValueTreeState& tree, int parameter, float plain);
float normalisedValueOf (juce::AudioProcessorValueTreeState& tree, int parameter, float fallback = 0.0f);
bool mutateParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, int parameter);
void stepParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, int parameter);

// The id text of a ParameterIndex.
juce::String parameterIdOf (int parameter);
