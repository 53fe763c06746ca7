/*
 * Appends the key's long help, if any, to the message text.
 */
#include "editor/HelpMessage.h"

#include "editor/HelpTexts.h"

juce::String joinedHelpText (const juce::String& text, const juce::String& helpKey)
{
    auto help = lookupHelpText (helpKey);
    return help.isEmpty() ? text : text + " - " + help;
}
