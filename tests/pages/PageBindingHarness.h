#pragma once

#include <gtest/gtest.h>

#include "editor/ParameterAttachments.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Checks that a page's controls follow exactly their own parameters: each parameter in turn is
// moved on the message thread (and then put back), the bindings are polled, and exactly its
// control must have moved. Ids that no control shows must move none.
struct BoundControl
{
    juce::String parameterId;
    juce::Component* control;
};

// What a control shows: a slider's value, a combo box's item id, a button's toggle state.
inline double shownValue (juce::Component& control)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        return slider->getValue();
    if (auto* box = dynamic_cast<juce::ComboBox*> (&control))
        return box->getSelectedId();
    if (auto* button = dynamic_cast<juce::Button*> (&control))
        return button->getToggleState() ? 1.0 : 0.0;
    ADD_FAILURE() << "not a control: " << control.getName();
    return 0.0;
}

inline void expectEachParameterMovesOnlyItsControl (juce::AudioProcessorValueTreeState& tree,
                                                    const std::vector<BoundControl>& bindings,
                                                    const std::vector<juce::String>& unboundIds)
{
    auto poll = [] { ParameterPoller::shared()->pollNow(); };
    auto shownValues = [&] {
        std::vector<double> values;
        for (const auto& b : bindings)
            values.push_back (shownValue (*b.control));
        return values;
    };
    auto moveAndCheck = [&] (const juce::String& id, int expectedIndex) {
        auto* parameter = tree.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        poll();
        const auto before = shownValues();
        const float previous = parameter->getValue();
        parameter->setValueNotifyingHost (previous < 0.5f ? 0.9f : 0.1f);
        poll();
        const auto after = shownValues();
        for (size_t i = 0; i < bindings.size(); ++i)
            EXPECT_EQ (after[i] != before[i], (int) i == expectedIndex)
                << id << " moved " << bindings[i].parameterId << "'s control: " << before[i] << " -> " << after[i];
        parameter->setValueNotifyingHost (previous);
        poll();
    };

    for (size_t i = 0; i < bindings.size(); ++i)
        moveAndCheck (bindings[i].parameterId, (int) i);
    for (const auto& id : unboundIds)
        moveAndCheck (id, -1);
}
