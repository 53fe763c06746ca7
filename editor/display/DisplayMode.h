#pragma once

#include "editor/MainPages.h"

// What the display panel draws. Each page has its own mode; the values are those the panel has
// always used (0 nothing, 3 to 9 the pages in tab order).
enum class DisplayMode : int
{
    none = 0,
    overview = 3, // "Oscillators": the combined oscillator wave
    filters, // "Filters": the filter curves
    effects, // "FX": the effect chain over the analyser
    eq, // "EQ": the EQ curve over the analyser
    lfo, // "LFOs": one LFO
    envelope, // "Envelopes": one modulation envelope
    scope // "Settings": the oscilloscope
};

constexpr DisplayMode displayModeOf (MainPage page) noexcept
{
    switch (page)
    {
        case MainPage::oscillators: return DisplayMode::overview;
        case MainPage::filters: return DisplayMode::filters;
        case MainPage::effects: return DisplayMode::effects;
        case MainPage::eq: return DisplayMode::eq;
        case MainPage::lfos: return DisplayMode::lfo;
        case MainPage::envelopes: return DisplayMode::envelope;
        case MainPage::settings: return DisplayMode::scope;
    }
    return DisplayMode::none;
}

// The mode of the page at a tab index; none when no page is selected.
constexpr DisplayMode displayModeOfTab (int tabIndex) noexcept
{
    return isMainPage (tabIndex) ? displayModeOf ((MainPage) tabIndex) : DisplayMode::none;
}

// The modes that show the spectrum analyser (and so have the output fed to it).
constexpr bool hasAnalyser (DisplayMode mode) noexcept
{
    return mode == DisplayMode::effects || mode == DisplayMode::eq;
}

// The modes animated at the panel's frame rate.
constexpr bool isAnimated (DisplayMode mode) noexcept
{
    return mode == DisplayMode::overview || hasAnalyser (mode) || mode == DisplayMode::lfo
        || mode == DisplayMode::envelope || mode == DisplayMode::scope;
}

// The modes in which a click on the panel does something.
constexpr bool takesClicks (DisplayMode mode) noexcept
{
    return mode == DisplayMode::effects || mode == DisplayMode::lfo || mode == DisplayMode::envelope;
}
