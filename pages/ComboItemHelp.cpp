/*
 * Makes help-message factories for combo box items: each returned function captures its strings by
 * value and turns an item's text into a HelpMessage with text prefix + item.
 */
#include "pages/ComboItemHelp.h"

#include "editor/HelpTexts.h"

std::function<HelpMessage (const juce::String&)> optionItemHelp (const juce::String& prefix,
                                                                 const juce::String& keyPrefix)
{
    return [prefix, keyPrefix] (const juce::String& item) {
        // The key is built per item, so each option gets its own help entry.
        return HelpMessage{ prefix + item, optionHelpKey (keyPrefix, item) };
    };
}

std::function<HelpMessage (const juce::String&)> itemHelp (const juce::String& prefix, const juce::String& key)
{
    return [prefix, key] (const juce::String& item) { return HelpMessage{ prefix + item, key }; };
}
