#pragma once

#include <juce_core/juce_core.h>

// The addresses behind the settings page's links and the version it shows.
//
// On Linux the framework opens an address through a shell (xdg-open with the address in double
// quotes), where '"', '$', '`' and '\' still act. So a link only ever carries a constant https
// address free of those characters and of spaces; anything else leaves the link inert.
namespace SettingsLinks
{
inline constexpr const char* websiteAddress = "https://fennmoor.example/tarnwick";
inline constexpr const char* manualAddress = "https://fennmoor.example/tarnwick/manual";
inline constexpr const char* versionText = "1.0.4 (325)";

// True for an https address without quotes, '$', backticks, backslashes or white space.
bool isSafeToOpen (const juce::String& address);

// The URL a link may open: the address when it is safe to open, else an empty URL, which the
// framework never launches.
juce::URL linkTarget (const juce::String& address);
} // namespace SettingsLinks
