/*
 * Carries out single-parameter writes and the mutate step by id text. The int overloads turn a
 * ParameterIndex into its id with parameterIdOf and forward to these. Each write clamps its value
 * before setValueNotifyingHost, and a lookup that finds no parameter ends the call with no write.
 */
#include "patch/ParameterMutation.h"

#include "processor/ParameterLayout.h"

void setParameterNormalised (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float normalised)
{
    if (auto* parameter = tree.getParameter (id))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
}

void setParameterPlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plain)
{
    if (auto* parameter = tree.getParameter (id))
    {
        // Clamped in plain units first: the range's own conversion expects a value inside it.
        const auto range = tree.getParameterRange (id);
        parameter->setValueNotifyingHost (range.convertTo0to1 (juce::jlimit (range.start, range.end, plain)));
    }
}

float normalisedValueOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float fallback)
{
    if (auto* parameter = tree.getParameter (id))
        return parameter->getValue();
    return fallback;
}

float lowestMutatedValue (const juce::RangedAudioParameter& parameter)
{
    constexpr float smallestStep = 0.01f;
    const auto& range = parameter.getNormalisableRange();
    // An interval not above 0 (a continuous range) has no first step, so the floor is simply 0.01.
    if (! (range.interval > 0.0f))
        return smallestStep;
    // The first step is capped at the range end so the converted value lies inside the range. On a
    // linear 0..2 range with interval 0.1 the step is 0.1, which converts to 0.05; that is above
    // 0.01, so 0.05 is returned.
    return std::max (smallestStep, range.convertTo0to1 (std::min (range.start + range.interval, range.end)));
}

bool mutateParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, const juce::String& id)
{
    // Drawn before the lookup, so a missing id still uses one draw and later draws stay in step.
    const float go = random.nextFloat();
    if (go < 0.5f || tree.getParameter (id) == nullptr)
        return false;

    stepParameter (tree, random, id);
    return true;
}

void stepParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, const juce::String& id)
{
    auto* parameter = tree.getParameter (id);
    if (parameter == nullptr)
        return;

    const float value = parameter->getValue();
    // A value at 0 gets floor 0, so it may stay at 0 or rise.
    const float floor = value > 0.0f ? lowestMutatedValue (*parameter) : 0.0f;
    const float step = random.nextFloat();
    // The draw in [0, 1) becomes a move in [-0.1, 0.1). For example, 0.5 with draw 0.75 gives
    // 0.55.
    const float moved = value + 0.2f * step - 0.1f;
    parameter->setValueNotifyingHost (juce::jlimit (floor, 1.0f, moved));
}

juce::String parameterIdOf (int parameter) { return parameterIds[(size_t) parameter]; }

void setParameterNormalised (juce::AudioProcessorValueTreeState& tree, int parameter, float normalised)
{
    setParameterNormalised (tree, parameterIdOf (parameter), normalised);
}

void setParameterPlain (juce::AudioProcessorValueTreeState& tree, int parameter, float plain)
{
    setParameterPlain (tree, parameterIdOf (parameter), plain);
}

float normalisedValueOf (juce::AudioProcessorValueTreeState& tree, int parameter, float fallback)
{
    return normalisedValueOf (tree, parameterIdOf (parameter), fallback);
}

bool mutateParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, int parameter)
{
    return mutateParameter (tree, random, parameterIdOf (parameter));
}

void stepParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, int parameter)
{
    stepParameter (tree, random, parameterIdOf (parameter));
}
