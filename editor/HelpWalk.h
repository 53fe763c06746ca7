#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

// The help text a component shows on its own ("" for none).
using HelpTextSource = std::function<juce::String (juce::Component&)>;

// Hover help: from the component under the mouse upward, the first non-empty text. The walk
// gives nothing once it reaches root, leaves it, or meets a disabled component, so a disabled
// control hides the help of everything around it.
juce::String hoverHelpText (juce::Component* under, juce::Component& root, const HelpTextSource& helpOf);

// Touch help: from the touched component upward to (not including) root, the first non-empty
// text; disabled components do not stop it. Gives nothing for a mouse or pen.
juce::String touchHelpText (juce::Component* touched, bool isTouch, juce::Component& root,
                            const HelpTextSource& helpOf);
