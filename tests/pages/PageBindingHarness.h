#pragma once

#include <gtest/gtest.h>

#include "editor/ParameterAttachments.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Checks that a page's controls follow exactly their own parameters: each parameter in turn is
// moved by the host (and then put back), the bindings are polled, and exactly its controls must
// have moved.
struct BoundControl
{
    juce::String parameterId;
    juce::Component* control;
};

inline bool isBindable (juce::Component* c)
{
    return dynamic_cast<juce::Slider*> (c) != nullptr || dynamic_cast<juce::ComboBox*> (c) != nullptr
        || dynamic_cast<juce::Button*> (c) != nullptr;
}

// What a control shows, as text that differs whenever the shown value does: a slider's value, a
// combo box's item text, a button's toggle state.
inline juce::String shownValue (juce::Component& control)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        return juce::String (slider->getValue(), 6);
    if (auto* box = dynamic_cast<juce::ComboBox*> (&control))
        return box->getText();
    if (auto* button = dynamic_cast<juce::Button*> (&control))
        return button->getToggleState() ? "on" : "off";
    ADD_FAILURE() << "not a control: " << control.getName();
    return {};
}

// What a control bound to the parameter should show now.
inline juce::String expectedValue (juce::Component& control, juce::RangedAudioParameter& parameter)
{
    const float plain = parameter.convertFrom0to1 (parameter.getValue());
    if (dynamic_cast<juce::Slider*> (&control) != nullptr)
        return juce::String ((double) plain, 6);
    if (dynamic_cast<juce::ComboBox*> (&control) != nullptr)
        return parameter.getCurrentValueAsText();
    return plain >= 0.5f ? "on" : "off";
}

// Moves each parameter in turn far from where it is, so that every kind of control shows a
// change, polls the bindings and hands what the watched controls showed before and after to
// check (id, parameter, before, after); then puts the parameter back.
template <typename Check>
void moveEachParameter (juce::AudioProcessorValueTreeState& tree, const std::vector<juce::String>& ids,
                        const std::vector<juce::Component*>& watched, Check&& check)
{
    auto poll = [] { ParameterPoller::shared()->pollNow(); };
    auto shownValues = [&]
    {
        std::vector<juce::String> values;
        for (auto* c : watched)
            values.push_back (shownValue (*c));
        return values;
    };
    for (const auto& id : ids)
    {
        SCOPED_TRACE (id);
        auto* parameter = tree.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        poll();
        const auto before = shownValues();
        const float previous = parameter->getValue();
        parameter->setValueNotifyingHost (previous < 0.5f ? 0.9f : 0.1f);
        poll();
        check (id, *parameter, before, shownValues());
        parameter->setValueNotifyingHost (previous);
        poll();
    }
}

// The controls listed, each with its parameter id; ids that no control shows must move none.
inline void expectEachParameterMovesOnlyItsControl (juce::AudioProcessorValueTreeState& tree,
                                                    const std::vector<BoundControl>& bindings,
                                                    const std::vector<juce::String>& unboundIds)
{
    std::vector<juce::String> ids;
    std::vector<juce::Component*> watched;
    for (const auto& b : bindings)
    {
        ids.push_back (b.parameterId);
        watched.push_back (b.control);
    }
    ids.insert (ids.end(), unboundIds.begin(), unboundIds.end());

    moveEachParameter (tree, ids, watched,
                       [&] (const juce::String& id, auto&, const auto& before, const auto& after)
                       {
                           for (size_t i = 0; i < bindings.size(); ++i)
                               EXPECT_EQ (after[i] != before[i], bindings[i].parameterId == id)
                                   << id << " moved " << bindings[i].parameterId << "'s control: " << before[i]
                                   << " -> " << after[i];
                       });
}
