#pragma once

#include "../editor/EditorTestSupport.h"
#include "editor/ParameterAttachments.h"

#include <vector>

// Helpers for tests of the editor's pages, which live inside an open editor.

// Sets a parameter to a plain value as the host would, and lets the controls follow.
inline void setParameterAndPoll (SynthAudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    ParameterPoller::shared()->pollNow();
}

// Every component under root (root excluded), depth first.
inline std::vector<juce::Component*> descendantsOf (juce::Component& root)
{
    std::vector<juce::Component*> all;
    for (auto* child : root.getChildren())
    {
        all.push_back (child);
        for (auto* below : descendantsOf (*child))
            all.push_back (below);
    }
    return all;
}

// The strip text after the user moves a knob to a value while on it: the knob first goes to
// the other end of its range, so that the value is always a change.
inline juce::String stripAfterUserMoves (SynthAudioProcessorEditor& editor, juce::Slider& knob, double value)
{
    editor.userIsOn = [&knob] (juce::Component& c) { return &c == &knob; };
    const bool nearTop = value > 0.5 * (knob.getMinimum() + knob.getMaximum());
    knob.setValue (nearTop ? knob.getMinimum() : knob.getMaximum(), juce::sendNotificationSync);
    knob.setValue (value, juce::sendNotificationSync);
    editor.userIsOn = [] (juce::Component&) { return false; };
    return editor.getStripText();
}
