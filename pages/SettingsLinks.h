#pragma once

// The texts of the settings page's information block.
//
// There is no product site and no manual online to send the player to, so the "Website" and
// "Manual" links carry no address: they still show, explain themselves in the message strip
// when hovered or clicked, and a click opens nothing (the framework launches only a well-formed
// address).
namespace SettingsLinks
{
inline constexpr const char* websiteText = "Tarnwick";
inline constexpr const char* manualText = "Read the manual";
inline constexpr const char* versionText = "1.0.4 (325)";
} // namespace SettingsLinks
