#pragma once

#include "editor/HelpMessage.h"

#include <functional>

// Help for the items of a page's combo boxes: the message is prefix + the item's text.

// Each item has its own help text, keyed by the option ("modType.chorus").
std::function<HelpMessage (const juce::String&)> optionItemHelp (const juce::String& prefix,
                                                                 const juce::String& keyPrefix);

// Every item shares the one help text of the key.
std::function<HelpMessage (const juce::String&)> itemHelp (const juce::String& prefix, const juce::String& key);
