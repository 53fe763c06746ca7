#pragma once

#include <juce_core/juce_core.h>

// A message for the strip: a short text and the key of its long help text (empty for none).
struct HelpMessage
{
    juce::String text;
    juce::String helpKey;
};

// The text the strip shows for a message: text + " - " + the long help of the key, or the text
// alone when the key has no help.
juce::String joinedHelpText (const juce::String& text, const juce::String& helpKey);

inline juce::String joinedHelpText (const HelpMessage& message)
{
    return joinedHelpText (message.text, message.helpKey);
}
