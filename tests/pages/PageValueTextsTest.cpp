/*
 * Checks the plain text helpers for page values with tables of cases: output volume as a level in
 * decibels, the filter mix as two shares that add up to 100 percent, and a label, value and unit
 * joined into a message.
 */
#include <gtest/gtest.h>

#include "pages/PageValueTexts.h"

#include <limits>

TEST (PageValueTexts, OutputVolumeReadsAsALevel)
{
    const struct
    {
        double gain;
        const char* text;
    } cases[] = {
        { 0.0, "Mute" },       { -0.1, "Mute" },     { std::numeric_limits<double>::quiet_NaN(), "Mute" },
        { 0.8, "-1.9 dB" },    { 0.9943, "0.0 dB" }, // -0.0497 dB: no minus sign on a zero
        { 0.9940, "-0.1 dB" }, { 1.0, "0.0 dB" },    { 2.0, "6.0 dB" },
        { 0.001, "-60.0 dB" },
    };
    // Zero, negative and NaN gains all read as Mute. A gain of 0.8 gives 20·log10(0.8) ≈ -1.94,
    // shown as -1.9 dB. A gain of 2.0 gives ≈ 6.02 dB, and 0.001 gives exactly -60 dB.
    for (const auto& c : cases)
        EXPECT_EQ (outputVolumeText (c.gain), c.text) << c.gain;
}

TEST (PageValueTexts, FilterMixSharesAddUpToOneHundred)
{
    const struct
    {
        double mix;
        const char* text;
    } cases[] = {
        { 0.25, "Filter Mix: 75% / 25%" },  { 0.0, "Filter Mix: 100% / 0%" },   { 1.0, "Filter Mix: 0% / 100%" },
        { 0.333, "Filter Mix: 67% / 33%" }, { 0.516, "Filter Mix: 48% / 52%" },
    };
    // 0.333 gives 33.3%, rounded to 33, and the first share is shown as 67 so that the pair still
    // adds to 100. In the same way, 0.516 gives 52 and 48.
    for (const auto& c : cases)
        EXPECT_EQ (filterMixMessage (c.mix), c.text) << c.mix;
}

TEST (PageValueTexts, MessageJoinsLabelValueAndSuffix)
{
    juce::Slider knob;
    knob.setRange (0.0, 5.0, 0.001);
    // With -1, the text follows the knob, here 0.003 at the knob's 0.001 step. A fixed count of 0
    // or 2 decimals gives 440 and 0.71; the 0.71 case has no knob at all.
    EXPECT_EQ (valueMessage ("Filter Attack", &knob, 0.003, " s", -1), "Filter Attack: 0.003 s");
    EXPECT_EQ (valueMessage ("Cutoff", &knob, 440.0, " Hz", 0), "Cutoff: 440 Hz");
    EXPECT_EQ (valueMessage ("EQ Low Q", nullptr, 0.707, "", 2), "EQ Low Q: 0.71");
}
