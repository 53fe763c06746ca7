#include <gtest/gtest.h>
#include "engine/effects/OutputEq.h"
#include "EffectTestSignals.h"

#include <array>
#include <cmath>
#include <complex>

using namespace effecttest;

namespace
{
constexpr int blockSize = 512;

void run (OutputEq& eq, juce::AudioBuffer<float>& buffer, const EqParams& params)
{
    processInBlocks (buffer, blockSize, [&] (juce::AudioBuffer<float>& block) { eq.process (block, params); });
}

// Biquad coefficients b0, b1, b2, a0, a1, a2.
using Biquad = std::array<double, 6>;

// The peaking filter worked from its textbook formula (the audio-EQ cookbook's peaking EQ), in
// double precision and without the equaliser's code: A = 10^(dB / 40), so the gain at the centre
// frequency is A^2 = 10^(dB / 20); alpha = sin (w0) / (2 Q).
Biquad peakFilterByHand (double fs, double f0, double q, double decibels)
{
    const double a = std::pow (10.0, decibels / 40.0);
    const double w0 = juce::MathConstants<double>::twoPi * f0 / fs;
    const double alpha = std::sin (w0) / (2.0 * q);
    const double c = -2.0 * std::cos (w0);
    return { 1.0 + alpha * a, c, 1.0 - alpha * a, 1.0 + alpha / a, c, 1.0 - alpha / a };
}

// The magnitude of a biquad's response at a frequency.
double magnitudeAt (const Biquad& k, double hz, double fs)
{
    const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / fs);
    const auto z2 = z1 * z1;
    return std::abs ((k[0] + k[1] * z1 + k[2] * z2) / (k[3] + k[4] * z1 + k[5] * z2));
}

// Plain direct-form biquad in double precision, the reference for the equaliser's filtering.
struct ReferenceBiquad
{
    explicit ReferenceBiquad (const Biquad& c)
    {
        for (int i = 0; i < 6; ++i)
            k[i] = c[(size_t) i] / c[3];
    }

    double process (double x)
    {
        const auto y = k[0] * x + k[1] * x1 + k[2] * x2 - k[4] * y1 - k[5] * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    double k[6]{};
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
} // namespace

TEST (OutputEq, AllBandsOffIsBitExact)
{
    OutputEq eq;
    eq.prepare (48000.0, blockSize, 2);
    EqParams p;
    p.lowCut = 500.0f; // the cuts follow their band switches, so these do nothing either
    p.highCut = 2000.0f;
    const auto input = makeNoise (2, 8 * blockSize);
    auto output = input;
    run (eq, output, p);
    EXPECT_TRUE (bitIdentical (input, output));
}

TEST (OutputEq, PeakBandMatchesReferenceFilterAndMagnitude)
{
    constexpr double fs = 48000.0;
    EqParams p;
    p.mid2On = true;
    p.mid2Freq = 1500.0f;
    p.mid2Gain = 9.0f;
    p.mid2Q = 1.5f;

    OutputEq eq;
    eq.prepare (fs, blockSize, 2);
    const auto input = makeNoise (2, 4 * blockSize);
    auto output = input;
    run (eq, output, p);

    const auto design = peakFilterByHand (fs, 1500.0, 1.5, 9.0);
    ReferenceBiquad reference (design);
    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (0, i), reference.process (input.getSample (0, i)), 2.0e-5) << i;

    // Steady-state sine gain equals the design's magnitude response: at the centre 10^(9 / 20).
    EXPECT_NEAR (magnitudeAt (design, 1500.0, fs), 2.8183829, 1e-6);
    for (const auto freq : { 300.0, 1500.0, 6000.0 })
    {
        OutputEq sineEq;
        sineEq.prepare (fs, blockSize, 1);
        juce::AudioBuffer<float> sine (1, 48000);
        for (int i = 0; i < sine.getNumSamples(); ++i)
            sine.setSample (0, i, (float) std::sin (juce::MathConstants<double>::twoPi * freq * i / fs));
        run (sineEq, sine, p);

        double sumOfSquares = 0.0; // over whole cycles of every test frequency
        for (int i = 24000; i < 48000; ++i)
            sumOfSquares += (double) sine.getSample (0, i) * sine.getSample (0, i);
        const auto measured = std::sqrt (2.0 * sumOfSquares / 24000.0);
        EXPECT_NEAR (measured, magnitudeAt (design, freq, fs), 0.002) << freq << " Hz";
    }
}

TEST (OutputEq, HighBandsAtLowSampleRatesStayFinite)
{
    for (const auto fs : { 22050.0, 32000.0 })
    {
        EqParams p;
        p.lowOn = p.midOn = p.mid2On = p.highOn = true;
        p.highFreq = 18000.0f;
        p.highGain = 15.0f;
        p.highQ = 2.0f;
        p.highCut = 19980.0f;
        p.mid2Freq = p.midFreq = 8000.0f;
        p.midGain = p.mid2Gain = 15.0f;
        p.midQ = p.mid2Q = 6.0f;
        p.lowCut = 1000.0f;

        OutputEq eq;
        eq.prepare (fs, blockSize, 2);
        auto buffer = makeNoise (2, (int) fs * 5, 0.5f);
        run (eq, buffer, p);
        EXPECT_LT (peakOrInfinity (buffer), 100.0f) << fs;
        EXPECT_LT (eq.limitFrequency (20000.0f), fs / 2.0) << fs;
    }
}

TEST (OutputEq, GainFactorIsNeverZero)
{
    EXPECT_GT (OutputEq::gainFactor (-100.0f), 0.0f);
    EXPECT_GT (OutputEq::gainFactor (-1000.0f), 0.0f);
    EXPECT_FLOAT_EQ (OutputEq::gainFactor (6.0f), juce::Decibels::decibelsToGain (6.0f));
}

TEST (OutputEq, BandSwitchedOffAndOnStartsClean)
{
    EqParams on;
    on.midOn = true;
    on.midGain = 12.0f;
    EqParams off;

    OutputEq used, fresh;
    used.prepare (48000.0, blockSize, 2);
    fresh.prepare (48000.0, blockSize, 2);
    auto warmUp = makeNoise (2, 4 * blockSize);
    run (used, warmUp, on);
    auto gap = makeNoise (2, blockSize);
    run (used, gap, off);

    const auto input = makeNoise (2, 4 * blockSize, 1.0f, 9);
    auto a = input, b = input;
    run (used, a, on);
    run (fresh, b, on);
    EXPECT_TRUE (bitIdentical (a, b));
}
