/*
 * Tests where MessageStrip places its label and how that label is configured.
 */
#include <gtest/gtest.h>
#include "editor/MessageStrip.h"

namespace
{
using Box = juce::Rectangle<int>;

TEST (MessageStrip, LabelLayout)
{
    struct Case
    {
        Box strip;
        int inset;
        Box label;
    };
    // In an 870 by 38 strip the label is 844 by 26 at 13, 6, and an inset moves it down without
    // resizing it; strips too small for those margins give an empty label at the same corner.
    for (const auto& c :
         { Case{ { 15, 476, 870, 38 }, 0, { 13, 6, 844, 26 } }, Case{ { 15, 476, 870, 38 }, 4, { 13, 10, 844, 26 } },
           Case{ { 0, 0, 3, 3 }, 0, { 13, 6, 0, 0 } }, Case{ { 0, 0, 20, 10 }, 0, { 13, 6, 0, 0 } } })
    {
        MessageStrip strip;
        strip.setBounds (c.strip);
        strip.setLabelInset (c.inset);
        EXPECT_EQ (strip.getLabel().getBounds(), c.label) << c.strip.toString() << " inset " << c.inset;
    }
}

TEST (MessageStrip, InsetChangeLaysOutAgain)
{
    MessageStrip strip;
    strip.setBounds (15, 476, 870, 38);
    strip.setLabelInset (4);
    // Returning to inset 0 restores the original bounds, so each inset change lays out afresh
    // rather than adding to the last offset.
    strip.setLabelInset (0);
    EXPECT_EQ (strip.getLabel().getBounds(), Box (13, 6, 844, 26));
}

TEST (MessageStrip, LabelNeverSqueezesAndIgnoresClicks)
{
    MessageStrip strip;
    // A minimum horizontal scale of 1 keeps long messages from being squeezed to fit.
    EXPECT_EQ (strip.getLabel().getMinimumHorizontalScale(), 1.0f);
    EXPECT_EQ (strip.getLabel().getJustificationType(), juce::Justification::centredLeft);
    bool clicks = true, childClicks = true;
    strip.getLabel().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}
} // namespace
