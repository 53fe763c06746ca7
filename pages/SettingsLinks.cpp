/*
 * Checks a link address and turns it into a URL only when it passes the check.
 */
#include "pages/SettingsLinks.h"

namespace SettingsLinks
{
bool isSafeToOpen (const juce::String& address)
{
    const juce::String scheme = "https://";
    // Accepts only an https address with something after the scheme and free of quotes, dollar,
    // backtick, backslash, whitespace and control characters; any other address yields an empty
    // URL.
    if (! address.startsWith (scheme) || address.length() == scheme.length())
        return false;

    for (const auto c : address)
        if (c == '"' || c == '$' || c == '`' || c == '\\' || c == '\'' || juce::CharacterFunctions::isWhitespace (c)
            || c < 0x20 || c == 0x7f)
            return false;

    return true;
}

juce::URL linkTarget (const juce::String& address)
{
    return isSafeToOpen (address) ? juce::URL (address) : juce::URL();
}
} // namespace SettingsLinks
