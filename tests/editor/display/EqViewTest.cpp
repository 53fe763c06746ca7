/*
 * Checks the drawn equaliser response against the equaliser it depicts. measuredLevelDb pushes a
 * sine through a real OutputEq and returns its level change in dB, and the first test compares
 * that with EqViewResponse::levelDbAt for four band settings at 48 and 32 kHz. Further tests pin
 * the corner limiting shared with OutputEq::limitFrequency, the flat result and false return of
 * eqViewLevels when no band is on, the floor on drawn levels and the rate fallback of
 * eqViewSampleRate.
 */
#include <gtest/gtest.h>
#include "editor/display/EqView.h"
#include "engine/effects/OutputEq.h"

#include <cmath>

namespace
{
// Level of the equaliser itself for a sine, once its filters have settled.
double measuredLevelDb (const EqParams& params, double fs, double frequency)
{
    OutputEq eq;
    constexpr int block = 512;
    eq.prepare (fs, block, 1);
    juce::AudioBuffer<float> buffer (1, block);
    // The signal runs 0.6 s in 512-sample blocks, and only blocks starting at or after 0.3 s are
    // measured. At 48 kHz that cut is at 14400 samples, so the first measured block starts at 29 ×
    // 512 = 14848.
    const auto total = (int) (fs * 0.6);
    const auto measureFrom = (int) (fs * 0.3);
    double in = 0.0, out = 0.0;
    for (int start = 0; start < total; start += block)
    {
        for (int i = 0; i < block; ++i)
            buffer.setSample (0, i,
                              (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (start + i) / fs));
        // Input energy is summed before process because process writes its output into the same
        // buffer.
        if (start >= measureFrom)
            for (int i = 0; i < block; ++i)
                in += buffer.getSample (0, i) * buffer.getSample (0, i);
        eq.process (buffer, params);
        if (start >= measureFrom)
            for (int i = 0; i < block; ++i)
                out += buffer.getSample (0, i) * buffer.getSample (0, i);
    }
    // The ratio of output to input energy in dB, so the sine's own amplitude cancels out.
    return 10.0 * std::log10 (out / in);
}

EqParams lowBand()
{
    EqParams p;
    p.lowOn = true;
    p.lowCut = 60.0f;
    p.lowFreq = 150.0f;
    p.lowGain = 6.0f;
    p.lowQ = 0.707f;
    return p;
}
EqParams midBands()
{
    EqParams p;
    p.midOn = true;
    p.midFreq = 1000.0f;
    p.midGain = 9.0f;
    p.midQ = 2.0f;
    p.mid2On = true;
    p.mid2Freq = 3000.0f;
    p.mid2Gain = -6.0f;
    p.mid2Q = 0.7f;
    return p;
}
// Both corners lie above 0.45 of 32 kHz (14400 Hz) but below 0.45 of 48 kHz (21600 Hz), so only
// the lower rate limits them.
EqParams highBandAboveTheLowRatesBand()
{
    EqParams p;
    p.highOn = true;
    p.highFreq = 18000.0f;
    p.highGain = 9.0f;
    p.highQ = 0.707f;
    p.highCut = 19000.0f;
    return p;
}
EqParams highCut()
{
    EqParams p;
    p.highOn = true;
    p.highFreq = 5000.0f;
    p.highGain = -8.0f;
    p.highQ = 1.2f;
    p.highCut = 12000.0f;
    return p;
}
} // namespace

TEST (EqView, MatchesTheEqualiserMeasuredWithSines)
{
    const EqParams settings[] = { lowBand(), midBands(), highBandAboveTheLowRatesBand(), highCut() };
    const double frequencies[] = { 40.0, 150.0, 700.0, 1000.0, 3000.0, 7000.0, 11000.0, 14000.0, 15500.0 };

    for (const auto fs : { 48000.0, 32000.0 })
        for (size_t s = 0; s < std::size (settings); ++s)
        {
            const EqViewResponse view (settings[s], fs);
            for (const auto f : frequencies)
            {
                const auto drawn = view.levelDbAt (f);
                // Points at or within 1 dB of the floor are skipped, since the drawn level stops
                // there while the measured level does not.
                if (drawn <= EqViewResponse::floorDb + 1.0)
                    continue; // below the drawing's floor
                // The drawing may differ from the measured equaliser by at most 0.5 dB.
                EXPECT_NEAR (drawn, measuredLevelDb (settings[s], fs, f), 0.5)
                    << "setting " << s << " at " << fs << " Hz, " << f << " Hz";
            }
        }
}

TEST (EqView, CornersAreHeldBelowTheRatesUsableBand)
{
    // A shelf asked for at 18 kHz at 32 kHz is designed at 0.45 of the rate, as the equaliser does.
    const auto limited = highBandAboveTheLowRatesBand();
    auto atLimit = limited;
    atLimit.highFreq = 14400.0f;
    atLimit.highCut = 14400.0f;
    // Both settings must draw alike at 32 kHz, because 18000 and 19000 Hz are each held to 0.45 ×
    // 32000 = 14400 Hz.
    const EqViewResponse a (limited, 32000.0), b (atLimit, 32000.0);
    for (const auto f : { 1000.0, 8000.0, 15000.0 })
    {
        EXPECT_DOUBLE_EQ (a.levelDbAt (f), b.levelDbAt (f));
        EXPECT_TRUE (std::isfinite (a.levelDbAt (f)));
    }
    EXPECT_FLOAT_EQ (OutputEq::limitFrequency (18000.0f, 32000.0), 14400.0f);
}

TEST (EqView, AllBandsOffIsFlatEvenWithTheCutsSet)
{
    EqParams p;
    p.lowCut = 500.0f;
    p.highCut = 2000.0f;
    std::array<float, EqViewResponse::numPoints> levels{};
    // With no band on, eqViewLevels reports false and fills every point with 0 dB, even though
    // both cuts are set.
    EXPECT_FALSE (eqViewLevels (p, 48000.0, levels));
    for (const auto l : levels)
        ASSERT_EQ (l, 0.0f);

    // The cuts follow their band switches: the mid band on leaves both cuts out.
    p.midOn = true;
    EXPECT_TRUE (eqViewLevels (p, 48000.0, levels));
    EXPECT_NEAR (levels[0], 0.0f, 1e-4f);
    EXPECT_NEAR (levels[159], 0.0f, 1e-4f);
}

TEST (EqView, LevelsHaveAFloorAndTheRateFallsBackTo48k)
{
    EqParams p;
    p.highOn = true;
    p.highCut = 1000.0f;
    std::array<float, EqViewResponse::numPoints> levels{};
    // With the high band on, a 1000 Hz high cut pulls point 159 down to exactly floorDb at 44.1
    // kHz.
    eqViewLevels (p, 44100.0, levels);
    EXPECT_EQ (levels[159], EqViewResponse::floorDb);

    // A rate of 0 or 7999 falls back to 48 kHz, while 22050 is kept as given.
    EXPECT_EQ (eqViewSampleRate (0.0), 48000.0);
    EXPECT_EQ (eqViewSampleRate (7999.0), 48000.0);
    EXPECT_EQ (eqViewSampleRate (22050.0), 22050.0);
}
