/*
 * Checks the colour contrast helpers against fixed numbers: contrast ratios of known colour pairs,
 * how readableBehind moves an accent only until the text on it reaches a ratio, and that each
 * palette's text selection colour keeps typed text readable.
 */
#include <gtest/gtest.h>

#include "editor/ColourContrast.h"
#include "editor/CustomLookAndFeel.h"

using ColourContrast::contrastRatio;
using ColourContrast::readableBehind;
using ColourContrast::relativeLuminance;

TEST (ColourContrast, RatiosOfKnownPairs)
{
    // Each row pairs two ARGB colours with the expected ratio; the 0.01 tolerance keeps 4.54 and
    // 4.48 on opposite sides of 4.5.
    const struct
    {
        juce::uint32 a, b;
        double ratio;
    } cases[] = {
        { 0xff000000, 0xffffffff, 21.0 },
        { 0xffffffff, 0xff000000, 21.0 }, // order does not matter
        { 0xff336699, 0xff336699, 1.0 },
        { 0xff767676, 0xffffffff, 4.54 }, // the lightest grey that still reads on white
        { 0xff777777, 0xffffffff, 4.48 },
        { 0xffff0000, 0xffffffff, 4.0 },
        { 0x00000000, 0xffffffff, 21.0 }, // alpha is ignored
    };
    for (const auto& c : cases)
        EXPECT_NEAR (contrastRatio (juce::Colour (c.a), juce::Colour (c.b)), c.ratio, 0.01)
            << juce::String::toHexString (c.a) << " on " << juce::String::toHexString (c.b);

    EXPECT_NEAR (relativeLuminance (juce::Colour (0xff00ff00)), 0.7152, 1e-4);
}

TEST (ColourContrast, AnAccentIsMovedAwayFromTheTextOnlyAsFarAsNeeded)
{
    const auto black = juce::Colours::black, white = juce::Colours::white;
    // The first argument is the text colour: the ratio checks below measure against it.
    EXPECT_EQ (readableBehind (white, black, black, 4.5), black) << "already readable: kept";

    const juce::Colour cyan (0xff00d4ff), blue (0xff2070d0);
    const auto underLight = readableBehind (juce::Colour (0xffc8c8d8), cyan, juce::Colour (0xff3a3a5c), 4.5);
    EXPECT_LT (relativeLuminance (underLight), relativeLuminance (cyan)) << "darkened under light text";
    const auto underDark = readableBehind (juce::Colour (0xff1f3a5c), blue, white, 4.5);
    EXPECT_GT (relativeLuminance (underDark), relativeLuminance (blue)) << "lightened under dark text";
    // The moved accent must reach the asked ratio yet stay under 6.0, so an accent pushed far past
    // what was needed fails.
    EXPECT_GE (contrastRatio (juce::Colour (0xff1f3a5c), underDark), 4.5);
    EXPECT_LT (contrastRatio (juce::Colour (0xff1f3a5c), underDark), 6.0) << "not moved further than needed";
}

// The selection behind typed text in each palette: the text reads on it at full strength and at
// half strength over the field (how an unfocused field draws it).
TEST (ColourContrast, EveryPaletteGivesAReadableTextSelection)
{
    for (const auto& palette : { makeDarkJuicePalette(), makeLightPalette() })
    {
        const auto selection = CustomLookAndFeel::textSelectionColour (palette);
        EXPECT_GE (contrastRatio (palette.c6, selection), CustomLookAndFeel::minimumTextContrast) << palette.name;
        // An equal blend of the field colour c3 and the selection stands for the selection drawn
        // at half strength.
        EXPECT_GE (contrastRatio (palette.c6, palette.c3.interpolatedWith (selection, 0.5f)),
                   CustomLookAndFeel::minimumTextContrast)
            << palette.name;
        // A selection equal to the field would pass both ratios yet show nothing.
        EXPECT_NE (selection, palette.c3) << palette.name;
    }
}
