#pragma once

#include <array>

// The editor's seven pages, in the order of their tabs (a page's value is its tab index).
enum class MainPage : int
{
    oscillators,
    filters,
    effects,
    eq,
    lfos,
    envelopes,
    settings
};

constexpr int numMainPages = 7;

// The tab names, in page order.
constexpr std::array<const char*, numMainPages> mainPageNames{ "Oscillators", "Filters",   "FX",      "EQ",
                                                               "LFOs",        "Envelopes", "Settings" };

// The page of a tab index; false for an index that is no page (no tab selected).
constexpr bool isMainPage (int tabIndex) noexcept { return tabIndex >= 0 && tabIndex < numMainPages; }

constexpr int tabIndexOf (MainPage page) noexcept { return (int) page; }
