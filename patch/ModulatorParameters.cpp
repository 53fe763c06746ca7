/*
 * Composes modulator parameter ids and reads and writes those parameters, plain or normalised,
 * through the tree. Depth is written in plain units and other fields as normalised values. Reads
 * return a fallback when the composed id is missing, and setModulatorPlain then writes nothing.
 */
#include "patch/ModulatorParameters.h"

#include "engine/modulation/ModTargetRanges.h"
#include "patch/ParameterMutation.h"

juce::String modulatorParameterId (bool isLfo, int number, const juce::String& field)
{
    // Example: an LFO, number 3 and field Depth give lfo3Depth.
    return (isLfo ? "lfo" : "modEnv") + juce::String (number) + field;
}

void setModulatorParameter (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                            float value)
{
    // Depth alone goes through its plain range, so callers pass -1..1 rather than a normalised
    // value.
    if (field == ModulatorField::depth)
        setModulatorPlain (tree, isLfo, number, field, value);
    else
        setParameterNormalised (tree, modulatorParameterId (isLfo, number, field), value);
}

float modulatorPlainValue (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                           float fallback)
{
    return plainValueOf (tree, modulatorParameterId (isLfo, number, field), fallback);
}

bool isModulatorOn (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number)
{
    // The fallback of 1 makes a modulator without an Enable field count as on.
    return modulatorPlainValue (tree, isLfo, number, ModulatorField::enable, 1.0f) >= 0.5f;
}

void setModulatorPlain (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                        float plain)
{
    // The plain value is converted by the parameter's own range and clamped to 0..1 before
    // notifying the host.
    if (auto* parameter = tree.getParameter (modulatorParameterId (isLfo, number, field)))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (plain)));
}

void setModulatorChoice (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                         int index, int count)
{
    // Example: index 2 of 5 choices writes 0.5.
    setModulatorParameter (tree, isLfo, number, field, (float) index / (float) (count - 1));
}

void setModulatorTarget (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, int target)
{
    setModulatorChoice (tree, isLfo, number, ModulatorField::target, target, ModTargetRange::count);
}

float plainValueOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float fallback)
{
    // Reads the raw atomic plain value, not the normalised one.
    if (auto* value = tree.getRawParameterValue (id))
        return value->load();
    return fallback;
}

float modulatorDepth (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number)
{
    return modulatorPlainValue (tree, isLfo, number, ModulatorField::depth);
}

int modulatorTarget (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number)
{
    // The plain choice value, truncated to the target index.
    return (int) modulatorPlainValue (tree, isLfo, number, ModulatorField::target);
}

float plainValueOf (juce::AudioProcessorValueTreeState& tree, int parameter, float fallback)
{
    return plainValueOf (tree, parameterIdOf (parameter), fallback);
}
