#pragma once

#include "EditorTestSupport.h"
#include "editor/HelpTexts.h"

#include <cstdint>

// An open editor whose clock, mouse position and "user is on it" test are the test's: headless,
// nothing is ever under the mouse, and holds must not depend on how fast the test runs.
struct EditorHelpRig
{
    explicit EditorHelpRig (ThemeId theme = ThemeIds::dark)
        : e (theme)
    {
        e->messenger.setClock ([this] { return now; });
        e->componentUnderMouse = [this] { return under; };
        e->userIsOn = [this] (juce::Component& c) { return &c == userOn; };
    }

    SynthAudioProcessorEditor& editor() { return *e; }
    const juce::String& strip() { return e->getStripText(); }

    OpenEditor e;
    std::uint64_t now = 100000;
    juce::Component* under = nullptr;
    juce::Component* userOn = nullptr;
};

// What the strip shows for a message: the text, then " - " and the long help when there is one.
inline juce::String stripTextOf (const juce::String& text, const juce::String& key)
{
    const auto help = lookupHelpText (key);
    return help.isEmpty() ? text : text + " - " + help;
}
