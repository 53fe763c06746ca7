/*
 * Checks the output limiter on synthetic stereo buffers at 48 kHz. A fixture prepares a fresh
 * limiter for each test, the helpers build constant buffers and process a whole buffer in place,
 * and each test reads back both the samples and the limiter's gain state. Spikes of any size must
 * end at or under the ceiling. A sustained loud level must settle the gain at the threshold, hold
 * it for 30 ms, then release to exactly unity. Non-finite samples must be zeroed and reported
 * without moving the gain.
 */
#include <gtest/gtest.h>
#include "processor/OutputLimiter.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;

// Every channel holds the same value in every sample.
juce::AudioBuffer<float> constant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, numSamples);
    return b;
}

// Processes in place over all channels and samples; the returned flag is true when a non-finite
// sample was found.
bool process (OutputLimiter& limiter, juce::AudioBuffer<float>& b)
{
    return limiter.process (b, b.getNumChannels(), b.getNumSamples());
}

struct LimiterFixture : ::testing::Test
{
    void SetUp() override { limiter.prepare (sampleRate); }
    OutputLimiter limiter;
};
} // namespace

TEST_F (LimiterFixture, SpikesNeverPassTheCeiling)
{
    for (const auto spike : { 10.0f, 1.0e3f, 1.0e30f, -10.0f })
    {
        // One limiter serves every spike in the loop, so its gain is reset first; otherwise the
        // gain left by the previous spike would shape this run.
        limiter.resetGain();
        juce::AudioBuffer<float> b (2, 2000);
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, 0.5f * (float) std::sin (0.05 * i));
        // A half-scale sine at 0.05 radians per sample keeps the signal around each spike well
        // under the ceiling.
        b.setSample (0, 1000, spike); // +20 dB and beyond, on one channel
        b.setSample (1, 1001, spike);

        // Finite spikes, however large, are not reported.
        EXPECT_FALSE (process (limiter, b));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                ASSERT_LE (std::abs (b.getSample (ch, i)), OutputLimiter::ceiling) << spike << " at " << i;
    }
}

TEST_F (LimiterFixture, HoldsThenReleasesAndSnapsToUnity)
{
    auto loud = constant (2, 4800, 1.0f);
    process (limiter, loud);
    // 4800 samples are 100 ms. A full-scale constant leaves the smoothed gain at the threshold, so
    // the last output sample is 1.0 times that gain.
    EXPECT_NEAR (limiter.getSmoothedGain(), OutputLimiter::threshold, 1.0e-4f);
    EXPECT_NEAR (loud.getSample (0, 4799), OutputLimiter::threshold, 1.0e-4f);

    const auto heldGain = limiter.getGain();
    // 0.03 × 48000 = 1440 silent samples, exactly the hold time.
    const auto holdSamples = (int) std::round (sampleRate * 0.03);
    auto quiet = constant (2, holdSamples, 0.0f);
    process (limiter, quiet);
    EXPECT_EQ (limiter.getGain(), heldGain); // 30 ms hold

    // One silent sample past the hold is enough for the release to begin.
    auto one = constant (2, 1, 0.0f);
    process (limiter, one);
    EXPECT_GT (limiter.getGain(), heldGain); // release has started
    EXPECT_LT (limiter.getGain(), 1.0f);

    // Two seconds (96000 samples) of silence carry the release to its end, where the gain is set
    // to exactly 1.
    auto tail = constant (2, (int) sampleRate * 2, 0.0f);
    process (limiter, tail);
    EXPECT_EQ (limiter.getGain(), 1.0f); // snapped exactly
    EXPECT_EQ (limiter.getSmoothedGain(), 1.0f);

    auto unity = constant (2, 64, 0.5f);
    process (limiter, unity);
    // With both gains at exactly 1, a half-scale signal passes bit for bit.
    EXPECT_EQ (unity.getSample (1, 63), 0.5f);
}

TEST_F (LimiterFixture, NonFiniteSamplesBecomeSilenceAndAreReported)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    for (const auto bad : { nan, inf, -inf })
    {
        limiter.resetGain();
        auto b = constant (2, 256, 0.25f);
        b.setSample (0, 10, bad);
        b.setSample (1, 200, bad);

        // Each bad value is zeroed in place and reported. The rest of the buffer sees the unmoved
        // gain of 1 and keeps its 0.25.
        EXPECT_TRUE (process (limiter, b));
        EXPECT_EQ (b.getSample (0, 10), 0.0f);
        EXPECT_EQ (b.getSample (1, 200), 0.0f);
        EXPECT_EQ (b.getSample (1, 10), 0.25f); // the other channel is untouched
        EXPECT_EQ (limiter.getGain(), 1.0f); // a bad sample never moves the gain
    }

    // A buffer made only of NaN comes out silent on both channels.
    auto allBad = constant (2, 128, nan);
    EXPECT_TRUE (process (limiter, allBad));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (allBad.getSample (ch, i), 0.0f);
}
