#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <set>
#include <stdexcept>

// Normalised parameter values, by id.
using ParameterValues = std::map<juce::String, float>;

// Every parameter's normalised value, by id.
inline ParameterValues parameterValues (juce::AudioProcessor& processor)
{
    ParameterValues all;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            all[ranged->paramID] = ranged->getValue();
    return all;
}

// The ids whose value differs between two snapshots of the same tree.
inline std::set<juce::String> changedBetween (const ParameterValues& before, const ParameterValues& after)
{
    std::set<juce::String> changed;
    for (const auto& [id, value] : before)
        if (after.at (id) != value)
            changed.insert (id);
    return changed;
}

// Reads and writes a test rig's parameters by id, writing as a host does. The rig derives from
// it and holds its parameter tree as `tree`.
template <typename Rig>
struct ParameterAccess
{
    // An unknown id throws, so that a misspelt id fails its test rather than crashing the run.
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = tree().getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }
    float normalised (const juce::String& id) { return parameter (id).getValue(); }
    float plain (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }
    int index (const juce::String& id) { return juce::roundToInt (plain (id)); }
    void setPlain (const juce::String& id, float v)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }

    ParameterValues values() { return parameterValues (tree().processor); }

private:
    juce::AudioProcessorValueTreeState& tree() { return static_cast<Rig&> (*this).tree; }
};
