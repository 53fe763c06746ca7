#pragma once

#include "../editor/EditorTestSupport.h"
#include "editor/HelpMessage.h"
#include "editor/ParameterAttachments.h"
#include "pages/PageControls.h"

#include <gtest/gtest.h>

#include <vector>

// Helpers for tests of the editor's pages, which live inside an open editor.

// Sets a parameter to a plain value as the host would, and lets the controls follow.
inline void setParameterAndPoll (SynthAudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    ParameterPoller::shared()->pollNow();
}

// A parameter's plain value as the processor reads it.
inline float plainOf (SynthAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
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

// The knob among a page's knobs (and its extra ones) bound to the parameter id; the first with a
// test failure when there is none.
template <typename Knobs>
CaptionedKnob& knobOf (Knobs& knobs, const juce::String& id, std::initializer_list<CaptionedKnob*> extra = {})
{
    for (auto* k : extra)
        if (k->slider.getComponentID() == id)
            return *k;
    for (auto& k : knobs)
        if (k.slider.getComponentID() == id)
            return k;
    ADD_FAILURE() << "no knob " << id;
    return *std::begin (knobs);
}

// The strip text when the user moves a knob to a value: its message joined with the help of
// its parameter id.
struct ValueMessageCase
{
    const char* id;
    double value;
    const char* message;
};

template <typename FindKnob>
void expectValueMessages (SynthAudioProcessorEditor& editor, FindKnob&& find,
                          std::initializer_list<ValueMessageCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (stripAfterUserMoves (editor, find (c.id), c.value), joinedHelpText (c.message, c.id))
            << c.id << " at " << c.value;
}
