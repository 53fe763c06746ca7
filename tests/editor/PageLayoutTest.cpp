/*
 * Pins down the page grid metrics and the helpers that place, format and paint page controls.
 * TabLayoutMetrics::recompute turns a page size into a scale and pixel sizes, and the placement
 * helpers read those metrics to set knob, combo and toggle cell bounds. Cells on a red-metal
 * surface get a bigger knob and lower row 3. Other tests cover value text formatting, silent
 * slider updates from parameters, label and knob styles, and a page background that is flat in
 * ordinary themes and one metal panel when the red-metal surface is marked.
 */
#include <gtest/gtest.h>

#include "editor/PageLayout.h"
#include "editor/ThemeManager.h"
#include "support/LayoutHostProcessor.h"
#include "support/ScopedTheme.h"

#include <cmath>

namespace
{
TabLayoutMetrics page (int width, int height)
{
    // Every case shares these fixed arguments, so only the page size varies; the cases show the
    // scale held between 0.96525 and 1.5.
    return TabLayoutMetrics::recompute (width, height, 700.0f, 400.0f, 45, 0.9f, 0.96525f, 1.5f);
}
} // namespace

TEST (PageLayout, RecomputeGivesTheEdgeCaseMetrics)
{
    struct Case
    {
        int width, height;
        float scale;
        int cell, gap, knob, label, comboW, comboH, toggle, knobTop, comboTop, labelTop, inset, originX, originY;
    };
    // Expected sizes match the scale-1 defaults times the scale, rounded: cell 100 × 0.96525 =
    // 96.5 → 97, inset 20 → 19.3 → 19, label top 75 → 72.4 → 72; at 1.5 the cell is 150 and the
    // inset 30.
    const Case cases[] = {
        // Below the floor: the vertical excess is negative and clamps to 0.
        { 865, 400, 0.96525f, 97, 5, 58, 19, 77, 24, 23, 14, 31, 72, 19, 94, 45 },
        // At the ceiling: 22.5 and 112.5 round to the even neighbour, 7.5 to 8.
        { 2000, 1200, 1.5f, 150, 8, 90, 30, 120, 38, 36, 22, 48, 112, 30, 475, 322 },
        // No width: the floor, and a negative origin.
        { 0, 434, 0.96525f, 97, 5, 58, 19, 77, 24, 23, 14, 31, 72, 19, -338, 46 },
        // The editor's page area.
        { 897, 434, 0.96525f, 97, 5, 58, 19, 77, 24, 23, 14, 31, 72, 19, 110, 46 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto m = page (c.width, c.height);
        EXPECT_FLOAT_EQ (m.scale, c.scale);
        EXPECT_EQ (m.cellWidth, c.cell);
        // cellHeight is checked against the same value as cellWidth, so cells stay square at every
        // scale.
        EXPECT_EQ (m.cellHeight, c.cell);
        EXPECT_EQ (m.gap, c.gap);
        EXPECT_EQ (m.knobSize, c.knob);
        EXPECT_EQ (m.labelHeight, c.label);
        EXPECT_EQ (m.comboWidth, c.comboW);
        EXPECT_EQ (m.comboHeight, c.comboH);
        EXPECT_EQ (m.toggleSize, c.toggle);
        EXPECT_EQ (m.knobTop, c.knobTop);
        EXPECT_EQ (m.comboTop, c.comboTop);
        EXPECT_EQ (m.labelTop, c.labelTop);
        EXPECT_EQ (m.knobInset, c.inset);
        EXPECT_EQ (m.originX, c.originX);
        EXPECT_EQ (m.originY, c.originY);
    }
}

TEST (PageLayout, PagesPutTheGridAtTheirTopLeftCorner)
{
    // forPage uses its own arguments rather than page(), so the same 897 by 434 area gets a
    // different origin than the last recompute case; nine cells from x 11 end at 884.
    const auto m = TabLayoutMetrics::forPage (897, 434);
    EXPECT_EQ (m.originX, 11);
    EXPECT_EQ (m.originY, -2);
    EXPECT_EQ (m.cellWidth, 97);
    EXPECT_EQ (m.originX + 9 * m.cellWidth, 884) << "the right panel ends where the top bar does";
}

TEST (PageLayout, DefaultsAreTheUnscaledGrid)
{
    const TabLayoutMetrics m;
    EXPECT_EQ (m.scale, 1.0f);
    EXPECT_EQ (m.cellWidth, 100);
    EXPECT_EQ (m.knobInset, 20);
    EXPECT_EQ (m.labelTop, 75);
    EXPECT_EQ (m.originX, 0);
}

TEST (PageLayout, CellPlacementsFlatAndOnRedMetal)
{
    const auto m = page (865, 400); // scale 0.96525: cell 97, knob 58, inset 19, originX 94, originY 45
    juce::Slider knob;
    juce::Label label;
    juce::ComboBox box;
    juce::ToggleButton toggle;

    struct Case
    {
        int column, row;
        bool red;
        juce::Rectangle<int> knob, knobLabel;
    };
    const Case cases[] = {
        { 0, 0, false, { 94 + 19, 45 + 14, 58, 58 }, { 94 + 19, 45 + 72, 58, 19 } },
        // Red metal: 73 px, 7 px up and left of the flat corner; the label keeps its width, 3 px lower.
        { 2, 1, true, { 94 + 194 + 19 - 7, 45 + 97 + 14 - 7, 73, 73 }, { 94 + 194 + 19, 45 + 97 + 72 + 3, 58, 19 } },
        // Row 3: the knob 5 px lower, the label 8 px lower.
        { 1,
          3,
          true,
          { 94 + 97 + 19 - 7, 45 + 291 + 14 - 7 + 5, 73, 73 },
          { 94 + 97 + 19, 45 + 291 + 72 + 8, 58, 19 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.column) + "," + juce::String (c.row) + (c.red ? " red" : ""));
        // The same knob and label are reused across cases, so each placement must overwrite all
        // earlier bounds.
        placeKnobCell (m, knob, label, c.column, c.row, c.red);
        EXPECT_EQ (knob.getBounds(), c.knob);
        EXPECT_EQ (label.getBounds(), c.knobLabel);
    }

    // The box centres in its cell, (97 − 77) / 2 = 10 from the column edge and 31 px down, and its
    // label takes the box width with row 3's 8 px drop.
    placeComboCell (m, box, label, 1, 3, true);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (94 + 97 + 10, 45 + 291 + 31, 77, 24));
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (94 + 97 + 10, 45 + 291 + 72 + 8, 77, 19));
    // placeComboCell also flags the box so its selected text is clipped.
    EXPECT_TRUE ((bool) box.getProperties()["clipSelectedText"]);

    placeToggleCell (m, toggle, label, 0, 3, true);
    // The toggle centres across the cell, (97 − 23) / 2 = 37, sits 17 px below the knob top plus 5
    // on red row 3, and its label spans the whole 97 px cell.
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (94 + 37, 45 + 291 + 14 + 17 + 5, 23, 23));
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (94, 45 + 291 + 72 + 8, 97, 19));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    // On flat row 0 the extra 5 px is gone.
    placeToggleCell (m, toggle, label, 0, 0, false);
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (94 + 37, 45 + 14 + 17, 23, 23));
}

TEST (PageLayout, PanelEdgesRunOneGapOutsideTheBand)
{
    const auto m = page (897, 434); // cx = 110 + 436.5 = 546.5, halfBand 94.5, yTop 51, yBottom 337
    // The edge sits one 5 px gap outside the band, from the top half-width 191.5 and the bottom
    // 94.5, so the panel narrows downward.
    EXPECT_FLOAT_EQ (m.panelEdgeX (false, 51.0f), (float) (juce::roundToInt (546.5f - 191.5f) - 5));
    EXPECT_FLOAT_EQ (m.panelEdgeX (false, 337.0f), (float) (juce::roundToInt (546.5f - 94.5f) - 5));
    EXPECT_FLOAT_EQ (m.panelEdgeX (true, 51.0f), (float) (juce::roundToInt (546.5f + 191.5f) + 5));
    // Halfway down, y 194 between 51 and 337, the right edge is the mean of 743 and 646, so it
    // runs straight between top and bottom.
    EXPECT_FLOAT_EQ (m.panelEdgeX (true, 194.0f), 0.5f * (743.0f + 646.0f));

    // The middle path covers the band's full top width and height, with no gap.
    const auto middle = panelMiddlePath (m).getBounds();
    EXPECT_FLOAT_EQ (middle.getX(), 546.5f - 191.5f);
    EXPECT_FLOAT_EQ (middle.getRight(), 546.5f + 191.5f);
    EXPECT_FLOAT_EQ (middle.getY(), 51.0f);
    EXPECT_FLOAT_EQ (middle.getBottom(), 337.0f);

    // The side panels never reach into the band, and the lower ones sit one gap below it.
    const auto left = panelSidePath (m, false).getBounds();
    const auto right = panelSidePath (m, true).getBounds();
    EXPECT_FLOAT_EQ (left.getX(), 115.0f);
    EXPECT_LT (left.getRight(), 546.5f);
    EXPECT_FLOAT_EQ (right.getRight(), (float) (110 + 9 * 97));
    EXPECT_GT (right.getX(), 546.5f);
    // The left panel's bottom lies 5 + 92 px below the band's bottom.
    EXPECT_FLOAT_EQ (left.getBottom(), 337.0f + 5.0f + 92.0f);
}

TEST (PageLayout, FormatValueTextTable)
{
    juce::Slider hundredths, quarters, thirds, whole;
    hundredths.setRange (0.0, 1.0, 0.01);
    quarters.setRange (0.0, 1.0, 0.25);
    thirds.setRange (0.0, 1.0, 1.0 / 3.0);
    whole.setRange (0.0, 100.0, 1.0);
    juce::Label notASlider;

    struct Case
    {
        const juce::Component* component;
        double value;
        const char* suffix;
        int decimals;
        const char* expected;
    };
    // Decimals −1 lets the function choose: two for a 0.01 step, six for a third, none for a whole
    // step, "50" with "%", and three when the component is no slider or null; the suffix never
    // appears in the result.
    const Case cases[] = {
        { &hundredths, 0.5, "", -1, "0.50" },      { &hundredths, 50.0, "%", -1, "50" },
        { &quarters, 0.25, "", -1, "0.25" },       { &quarters, 0.5, " degrees", -1, "0.5" }, // 22.5 degrees per step
        { &thirds, 1.0, "", -1, "1.000000" },      { &whole, 440.0, " Hz", -1, "440" },
        { &notASlider, 1.5, "", -1, "1.500" },     { nullptr, 2.0, "", -1, "2.000" },
        { &hundredths, -0.004, "", 2, "0.00" },    { &hundredths, -0.006, "", 2, "-0.01" },
        { &hundredths, 0.12345, "", 4, "0.1235" },
    };
    // With fixed decimals the value rounds first: −0.004 to two places prints 0.00 without a minus
    // sign, −0.006 prints −0.01.
    for (const auto& c : cases)
        EXPECT_EQ (formatValueText (c.component, c.value, c.suffix, c.decimals), juce::String (c.expected))
            << c.value << " " << c.suffix << " " << c.decimals;
}

TEST (PageLayout, SetSliderFromParameterMovesWithoutNotifyingAndIgnoresUnknownIds)
{
    LayoutHostProcessor host;
    auto* cutoff = host.apvts.getParameter ("f1Cutoff");
    ASSERT_NE (cutoff, nullptr);
    cutoff->setValueNotifyingHost (0.5f);

    juce::Slider slider;
    // The wide range keeps the plain cutoff value from being clamped by the slider.
    slider.setRange (-100000.0, 100000.0);
    int notifications = 0;
    slider.onValueChange = [&] { ++notifications; };

    // An unknown id leaves the slider at its starting 0.
    setSliderFromParameter (host.apvts, slider, "noSuchParameter");
    EXPECT_EQ (slider.getValue(), 0.0);

    setSliderFromParameter (host.apvts, slider, "f1Cutoff");
    // The slider gets the normalised 0.5 mapped through the parameter's range to a plain value,
    // and onValueChange never fires.
    EXPECT_NEAR (slider.getValue(), cutoff->getNormalisableRange().convertFrom0to1 (cutoff->getValue()), 1e-3);
    EXPECT_EQ (notifications, 0);
}

TEST (PageLayout, ParamIdAtReadsTheIdTable)
{
    EXPECT_EQ (paramIdAt (0), "f1Cutoff");
    EXPECT_EQ (paramIdAt (86), "outputVolume");
}

TEST (PageLayout, CaptionAndKnobStyles)
{
    ScopedTheme light (ThemeIds::light);
    juce::Label label;
    styleCaptionLabel (label, "Cutoff");
    EXPECT_EQ (label.getText(), "Cutoff");
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    // The caption colour is the light palette's c6, read while ScopedTheme holds that theme.
    EXPECT_EQ (label.findColour (juce::Label::textColourId), ThemeManager::getInstance()->palette.c6);

    juce::Slider knob;
    styleKnob (knob);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
}

TEST (PageLayout, PageBackgroundIsFlatPanelsOrTheRedMetalPanel)
{
    juce::Component editorLike, pageComponent;
    editorLike.addAndMakeVisible (pageComponent);
    // The marker sits on the parent, so paintPageBackground has to look above the page it paints.
    editorLike.getProperties().set ("redMetalSurface", true);
    pageComponent.setBounds (0, 0, 897, 434);
    const auto m = page (897, 434);

    const auto render = [&]
    {
        juce::Image image (juce::Image::ARGB, 897, 434, true);
        juce::Graphics g (image);
        paintPageBackground (g, pageComponent, m);
        return image;
    };

    {
        ScopedTheme dark (ThemeIds::dark);
        const auto image = render();
        const auto& p = ThemeManager::getInstance()->palette;
        EXPECT_EQ (image.getPixelAt (2, 2), p.c1) << "page colour around the panels";
        EXPECT_EQ (image.getPixelAt (546, 200), p.c2) << "middle band fill";
        EXPECT_EQ (image.getPixelAt (200, 200), p.c2) << "left panel fill";
    }
    {
        ScopedTheme red (ThemeIds::veduvOzuze);
        const auto image = render();
        // In the red theme only the central panel is painted, leaving the corner and the former
        // side panels fully transparent.
        EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << "the faceplate shows around the red-metal panel";
        EXPECT_EQ (image.getPixelAt (200, 200).getAlpha(), 0) << "no flat side panels";
        const auto centre = image.getPixelAt (546, 200);
        EXPECT_EQ (centre.getAlpha(), 255);
        EXPECT_GT (centre.getRed(), centre.getBlue()) << "a warm, dark metal fill";
    }
}

TEST (PageLayout, RedMetalSurfaceOnlyInThemeThreeAndBelowTheMarkedComponent)
{
    juce::Component top, middle, leaf, elsewhere;
    top.addChildComponent (middle);
    middle.addChildComponent (leaf);
    top.getProperties().set ("redMetalSurface", true);

    // Ordinary themes ignore the marker, even on the marked component itself.
    for (const auto id : { ThemeIds::dark, ThemeIds::light })
    {
        ScopedTheme scope (id);
        EXPECT_FALSE (isOnRedMetalSurface (&leaf));
        EXPECT_FALSE (isOnRedMetalSurface (&top));
    }
    ScopedTheme red (ThemeIds::veduvOzuze);
    // In the red theme the marked component and anything below it qualify, an unattached component
    // does not, and clearing the property switches it off.
    EXPECT_TRUE (isOnRedMetalSurface (&top));
    EXPECT_TRUE (isOnRedMetalSurface (&leaf));
    EXPECT_FALSE (isOnRedMetalSurface (&elsewhere));
    top.getProperties().set ("redMetalSurface", false);
    EXPECT_FALSE (isOnRedMetalSurface (&leaf));
}
