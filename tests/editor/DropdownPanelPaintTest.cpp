/*
 * Paints the dropdown panel and the message strip under each theme, taking component snapshots and
 * checking exact palette colours at chosen pixels. PaintedPanel builds a three-row panel under a
 * fixed anchor inside an 897x520 canvas and snapshots it once. The parameterised suite repeats its
 * checks for the dark, light and veduvOzuze themes. ScopedTheme sets the theme for a scope; in
 * PaintedPanel it is the first member, so the theme is in place before the panel is built and
 * painted.
 */
#include <gtest/gtest.h>
#include "editor/DropdownPanel.h"
#include "editor/MessageStrip.h"
#include "support/ScopedTheme.h"

namespace
{
const juce::Colour gold (0xfff2ab52);

// Rows "A - x", "A - y" (the current value), "B - z" (a new group) under an anchor at
// (100, 100, 200, 22): the box is (100, 126, 200, 88), the list (108, 134, 184, 72).
struct PaintedPanel
{
    // Members initialise in declaration order, so scopedTheme has switched the theme before panel
    // is constructed and then snapshotted in the body.
    explicit PaintedPanel (ThemeId theme)
        : scopedTheme (theme)
        , panel ({ { "A - x", 1, false }, { "A - y", 2, false }, { "B - z", 3, true } }, {}, 2, false, false)
    {
        canvas.setBounds (0, 0, 897, 520);
        canvas.addAndMakeVisible (panel);
        panel.setAnchor ({ 100, 100, 200, 22 }, 8, 472);
        // One snapshot is taken at construction. Every later at or rowTextHas call reads this
        // image, not a fresh paint.
        image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    }

    // Coordinates are taken in the panel's own space, as the snapshot covers its local bounds.
    juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

    // Whether any pixel of the row's text area has exactly this colour.
    bool rowTextHas (int row, juce::Colour colour) const
    {
        // Rows are 24 pixels tall from the list top at 134. The scan skips each row's first 5
        // pixel lines and covers x 116 to 159. For row 1 that is y 163 to 181. Matching is exact,
        // so at least one fully covered text pixel must carry the colour.
        for (int y = 134 + 24 * row + 5; y < 134 + 24 * row + 24; ++y)
            for (int x = 116; x < 160; ++x)
                if (at (x, y) == colour)
                    return true;
        return false;
    }

    ScopedTheme scopedTheme;
    juce::Component canvas;
    DropdownPanel panel;
    juce::Image image;
};

class DropdownPanelPaint : public ::testing::TestWithParam<ThemeId>
{
};

TEST_P (DropdownPanelPaint, BoxRowsAndSeparator)
{
    PaintedPanel p (GetParam());
    const auto& palette = ThemeManager::getInstance()->palette;

    // The box is placed 4 pixels below the anchor's bottom (100 + 22 = 122, box at 126).
    EXPECT_EQ (p.panel.getBoxRect(), juce::Rectangle<int> (100, 126, 200, 88));
    EXPECT_EQ (p.at (50, 50).getAlpha(), 0) << "nothing is drawn outside the box";
    EXPECT_EQ (p.at (103, 170), palette.c2) << "box fill";
    EXPECT_EQ (p.at (280, 170), palette.c21) << "the selected row";
    EXPECT_EQ (p.at (280, 145), palette.c2) << "an unselected row";
    EXPECT_EQ (p.at (200, 184), palette.c4) << "the separator above the new group";
    EXPECT_EQ (p.at (110, 184), palette.c2) << "the separator starts 8 pixels in";
}

TEST_P (DropdownPanelPaint, CurrentValueInTheAccent)
{
    PaintedPanel p (GetParam());
    const auto& palette = ThemeManager::getInstance()->palette;
    // The current row's text is gold in veduvOzuze, c10 in light, and c10 brightened by 0.3
    // otherwise. Other rows use gold or c6.
    auto current = GetParam() == ThemeIds::veduvOzuze ? gold
        : GetParam() == ThemeIds::light               ? palette.c10
                                                      : palette.c10.brighter (0.3f);
    auto other = GetParam() == ThemeIds::veduvOzuze ? gold : palette.c6;

    EXPECT_TRUE (p.rowTextHas (1, current));
    EXPECT_TRUE (p.rowTextHas (0, other));
    EXPECT_TRUE (p.rowTextHas (2, other));
    // In veduvOzuze both colours are gold, so the checks that each row lacks the other colour
    // would contradict each other and are skipped.
    if (current != other)
    {
        EXPECT_FALSE (p.rowTextHas (1, other));
        EXPECT_FALSE (p.rowTextHas (0, current));
    }
}

INSTANTIATE_TEST_SUITE_P (Themes, DropdownPanelPaint,
                          ::testing::Values (ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze));

TEST (DropdownPanelPaint, PageButtonsShowTheActivePage)
{
    ScopedTheme theme (ThemeIds::light);
    const auto& palette = ThemeManager::getInstance()->palette;
    juce::Component canvas;
    canvas.setBounds (0, 0, 897, 520);
    // Only the user and system buttons are checked here, through the colours set on them rather
    // than painted pixels.
    DropdownPanel panel ({ { "Init", 0, false } }, {}, 0, true, true);
    canvas.addAndMakeVisible (panel);

    // The page shown is filled with the accent and written in the panel colour (the painted
    // contrast of the two states is measured in ControlContrastTest).
    EXPECT_EQ (panel.getUserButton().findColour (juce::TextButton::buttonColourId), palette.c10);
    EXPECT_EQ (panel.getUserButton().findColour (juce::TextButton::textColourOffId), palette.c2);
    EXPECT_EQ (panel.getSystemButton().findColour (juce::TextButton::buttonColourId), palette.c2);
    EXPECT_EQ (panel.getSystemButton().findColour (juce::TextButton::textColourOffId), palette.c6);
    // Switching pages swaps the fills: the system button takes the accent and the user button
    // drops back to c2.
    panel.setShowingUser (false);
    EXPECT_EQ (panel.getSystemButton().findColour (juce::TextButton::buttonColourId), palette.c10);
    EXPECT_EQ (panel.getUserButton().findColour (juce::TextButton::buttonColourId), palette.c2);
}

TEST (DropdownPanelPaint, EmptyUserPageSaysSo)
{
    ScopedTheme theme (ThemeIds::dark);
    juce::Component canvas;
    canvas.setBounds (0, 0, 897, 520);
    DropdownPanel panel ({ { "Init", 0, false } }, {}, 0, true, true);
    canvas.addAndMakeVisible (panel);
    panel.setAnchor ({ 550, 17, 252, 22 }, 0, 472);
    // Only the list's area is snapshotted, so its pixels are the fill plus whatever text is drawn
    // on the empty user page.
    auto image = panel.createComponentSnapshot (panel.getList().getBounds(), true, 1.0f);
    const auto fill = ThemeManager::getInstance()->palette.c2;

    int textPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            textPixels += image.getPixelAt (x, y) != fill ? 1 : 0;
    // More than 50 pixels that differ from the c2 fill count as written text.
    EXPECT_GT (textPixels, 50) << "\"No user presets yet\" is written in the list's area";
}

TEST (MessageStripPaint, PanelOutsideRedMetalNothingOnIt)
{
    for (auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        ScopedTheme scoped (theme);
        juce::Component editor;
        // The strip's parent carries the red-metal property only under veduvOzuze; the strip draws
        // nothing there and its pixels stay transparent.
        editor.getProperties().set ("redMetalSurface", theme == ThemeIds::veduvOzuze);
        MessageStrip strip;
        editor.addAndMakeVisible (strip);
        strip.setBounds (15, 476, 870, 38);
        auto image = strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f);

        if (theme == ThemeIds::veduvOzuze)
        {
            EXPECT_EQ (image.getPixelAt (400, 3).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        }
        else
        {
            const auto& palette = ThemeManager::getInstance()->palette;
            EXPECT_EQ (image.getPixelAt (400, 3), palette.c2) << theme;
            // The 1-pixel outline is centred on the panel's edge at 1 pixel in: half of it
            // covers the strip's outermost pixels.
            auto edge = image.getPixelAt (0, 19);
            // About half alpha at the outermost pixel matches an outline that half covers it,
            // while red and blue follow c4.
            EXPECT_NEAR (edge.getAlpha(), 128, 4) << theme;
            EXPECT_NEAR (edge.getRed(), palette.c4.getRed(), 3) << theme;
            EXPECT_NEAR (edge.getBlue(), palette.c4.getBlue(), 3) << theme;
        }
    }
}

TEST (MessageStripPaint, TextColourFollowsTheTheme)
{
    // One strip is reused: applyThemeColours after each theme switch must set the label text to
    // that theme's c6.
    MessageStrip strip;
    for (auto theme : { ThemeIds::light, ThemeIds::dark })
    {
        ScopedTheme scoped (theme);
        strip.applyThemeColours();
        EXPECT_EQ (strip.getLabel().findColour (juce::Label::textColourId), ThemeManager::getInstance()->palette.c6);
    }
}
} // namespace
