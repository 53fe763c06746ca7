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
