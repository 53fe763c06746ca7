/*
 * Builds the plug-in's JUCE parameter layout from the constexpr parameterTable.
 * createParameterLayout first creates one parameter per table row in a slot array indexed by
 * ParameterIndex. It then walks parameterGroups in order and moves each sub-group's parameters out
 * of their slots into nested groups under top-level parents. The id and display-name arrays are
 * expanded here from the same X-macro list as the enum, so an index, its id text and its name line
 * up. Each slot must be filled once and emptied once, and jasserts check both in debug builds.
 */
#include "processor/ParameterLayout.h"
#include "processor/ChoiceItems.h"
#include "processor/NonAutomatable.h"
#include "processor/ParameterTable.h"

#include <algorithm>

// #id stringises the identifier, so the id text is exactly the enumerator's spelling. For example,
// index 86 gets "outputVolume".
#define TARNWICK_PARAMETER_ID(id, name) #id,
const std::array<const char*, numParameterIndices> parameterIds{ { TARNWICK_PARAMETER_TABLE (TARNWICK_PARAMETER_ID) } };
#undef TARNWICK_PARAMETER_ID

#define TARNWICK_PARAMETER_NAME(id, name) name,
const std::array<const char*, numParameterIndices> parameterDisplayNames{ { TARNWICK_PARAMETER_TABLE (
    TARNWICK_PARAMETER_NAME) } };
#undef TARNWICK_PARAMETER_NAME

juce::StringArray wavetableNames()
{
    return { "Original", "Classic", "Hollow", "Metal",    "Soft",   "Grain",   "Reed",
             "Glass",    "Pulse",   "Sync",   "Triangle", "Vowels", "Wavefold" };
}

namespace
{
// Passed as the version hint of every ParameterID, so all parameters carry the same value.
constexpr int parameterVersionHint = 1;

juce::ParameterID parameterIdFor (int index) { return { parameterIds[(size_t) index], parameterVersionHint }; }

void putInSlot (ParameterSlots& slots, int index, std::unique_ptr<juce::RangedAudioParameter> parameter)
{
    // Debug check that the index publishes a parameter and that its slot is still empty, so a
    // duplicate row trips here. In a release build the move assignment would instead destroy the
    // earlier parameter.
    jassert (ParameterIndex::namesParameter (index) && slots[(size_t) index] == nullptr);
    slots[(size_t) index] = std::move (parameter);
}

std::unique_ptr<juce::AudioProcessorParameterGroup> makeGroup (const juce::String& id, const juce::String& name)
{
    return std::make_unique<juce::AudioProcessorParameterGroup> (id, name, " / ");
}
} // namespace

void addFloatParameter (ParameterSlots& slots, int index, juce::NormalisableRange<float> range, float defaultValue,
                        const juce::String& label)
{
    putInSlot (slots, index,
               std::make_unique<juce::AudioParameterFloat> (parameterIdFor (index),
                                                            parameterDisplayNames[(size_t) index], range, defaultValue,
                                                            juce::AudioParameterFloatAttributes().withLabel (label)));
}

void addIntParameter (ParameterSlots& slots, int index, int minimum, int maximum, int defaultValue)
{
    putInSlot (slots, index,
               std::make_unique<juce::AudioParameterInt> (parameterIdFor (index), parameterDisplayNames[(size_t) index],
                                                          minimum, maximum, defaultValue));
}

void addBoolParameter (ParameterSlots& slots, int index, bool defaultValue)
{
    putInSlot (slots, index,
               std::make_unique<juce::AudioParameterBool> (parameterIdFor (index),
                                                           parameterDisplayNames[(size_t) index], defaultValue));
}

void addChoiceParameter (ParameterSlots& slots, int index, const juce::StringArray& items, int defaultIndex,
                         bool automatable)
{
    const auto id = parameterIdFor (index);
    const juce::String name (parameterDisplayNames[(size_t) index]);

    // Both branches use the same id, name, items and default index; only the created type differs,
    // NonAutomatable<AudioParameterChoice> versus the plain choice.
    if (automatable)
        putInSlot (slots, index, std::make_unique<juce::AudioParameterChoice> (id, name, items, defaultIndex));
    else
        putInSlot (slots, index,
                   std::make_unique<NonAutomatable<juce::AudioParameterChoice>> (id, name, items, defaultIndex));
}

void moveParametersIntoGroup (juce::AudioProcessorParameterGroup& group, ParameterSlots& slots,
                              const std::vector<int>& indices)
{
    for (const int index : indices)
    {
        auto& slot = slots[(size_t) index];
        jassert (slot != nullptr); // every listed index is created once and moved once

        // The jassert flags a slot that was never filled or was already moved, in debug builds.
        // This null test then skips such a slot, so a release build never adds a null child.
        if (slot != nullptr)
            group.addChild (std::move (slot));
    }
}

namespace
{
// Hosts see a unit label only on values already in percent (the arpeggiator gate); every other
// value keeps the framework's plain value text.
juce::String hostLabel (const ParameterSpec& spec) { return spec.unit == ValueUnit::percent ? "%" : ""; }

void createParameter (ParameterSlots& slots, const ParameterSpec& spec)
{
    const auto& range = spec.range;

    switch (spec.kind)
    {
        case ParameterKind::floating:
            // NormalisableRange takes minimum, maximum, interval and skew in that order. A skew
            // below 1 gives low values more of the control's travel.
            addFloatParameter (slots, spec.index, { range.minimum, range.maximum, range.interval, range.skew },
                               spec.defaultValue, hostLabel (spec));
            break;
        case ParameterKind::integer:
            // Integer specs store whole-number floats, so these casts are exact. For example,
            // osc1Coarse yields -24, 24 and 0.
            addIntParameter (slots, spec.index, (int) range.minimum, (int) range.maximum, (int) spec.defaultValue);
            break;
        // Boolean specs store 1.0 or 0.0 as their default; the > 0.5 test turns that back into
        // true or false.
        case ParameterKind::boolean: addBoolParameter (slots, spec.index, spec.defaultValue > 0.5f); break;
        case ParameterKind::choice:
            addChoiceParameter (slots, spec.index, choiceItems (spec.choices), (int) spec.defaultValue,
                                spec.automatable);
            break;
    }
}

// Scans the whole table for each group, so the indices come back in row order within the group.
std::vector<int> indicesInGroup (ParameterGroup group)
{
    std::vector<int> indices;
    for (const auto& spec : parameterTable)
        if (spec.group == group)
            indices.push_back (spec.index);
    return indices;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    ParameterSlots slots;
    for (const auto& spec : parameterTable)
        createParameter (slots, spec);

    // The sub-groups in host order, each closing its top-level group when the next one starts.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    std::unique_ptr<juce::AudioProcessorParameterGroup> parent;

    for (int group = 0; group < (int) ParameterGroup::count; ++group)
    {
        const auto& info = parameterGroups[(size_t) group];

        // Relies on sub-groups with the same parentId being adjacent in parameterGroups. For
        // example, at group 6 ("filters_routing") the "oscillators" parent is added to the layout
        // and a new "filters" parent is started on the next line.
        if (parent != nullptr && parent->getID() != info.parentId)
            layout.add (std::move (parent));
        if (parent == nullptr)
            parent = makeGroup (info.parentId, info.parentName);

        auto subGroup = makeGroup (info.id, info.name);
        moveParametersIntoGroup (*subGroup, slots, indicesInGroup ((ParameterGroup) group));
        parent->addChild (std::move (subGroup));
    }
    // The loop only adds a parent when a later group closes it, so the last top-level group is
    // added here.
    layout.add (std::move (parent));

    // Every created parameter has been placed in a group.
    jassert (std::all_of (slots.begin(), slots.end(), [] (const auto& slot) { return slot == nullptr; }));
    return layout;
}
