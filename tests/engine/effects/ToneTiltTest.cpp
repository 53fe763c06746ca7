#include <gtest/gtest.h>
#include "engine/effects/ToneTilt.h"

#include <cmath>

namespace
{
// Steady-state peak of the tilt's output for a constant (dc) or an alternating (Nyquist) input.
float settledPeak (float targetGain, bool alternating, double sampleRate)
{
    ToneTilt tilt;
    tilt.prepare (sampleRate);
    ToneTilt::State state;
    float peak = 0.0f;
    const int length = (int) sampleRate;
    for (int i = 0; i < length; ++i)
    {
        const auto in = alternating && (i % 2) != 0 ? -1.0f : 1.0f;
        const auto out = tilt.process (in, state, targetGain);
        if (i > length / 2)
            peak = std::max (peak, std::abs (out));
    }
    return peak;
}

float decibels (float gain) { return 20.0f * std::log10 (gain); }
} // namespace

TEST (ToneTilt, RaisesOneEndAndLowersTheOtherBySixDecibelsAtMost)
{
    // The 1 kHz low-pass still passes a little at the top, so the top end falls short of the full 6 dB.
    struct Case
    {
        float tone;
        float dcDb;
        float topDbAtLeast, topDbAtMost;
    };
    for (const auto& c :
         { Case{ 1.0f, -6.0f, 4.0f, 6.5f }, Case{ 0.0f, 0.0f, -0.01f, 0.01f }, Case{ -1.0f, 6.0f, -6.5f, -4.0f } })
    {
        for (const double rate : { 44100.0, 96000.0 })
        {
            const auto gain = std::pow (10.0f, 6.0f * c.tone / 20.0f);
            SCOPED_TRACE (testing::Message() << "tone " << c.tone << " at " << rate << " Hz");
            EXPECT_NEAR (decibels (settledPeak (gain, false, rate)), c.dcDb, 0.01f);
            const auto top = decibels (settledPeak (gain, true, rate));
            EXPECT_GE (top, c.topDbAtLeast);
            EXPECT_LE (top, c.topDbAtMost);
        }
    }
}

TEST (ToneTilt, GainGlidesInsteadOfJumping)
{
    ToneTilt tilt;
    tilt.prepare (48000.0);
    ToneTilt::State state;
    for (int i = 0; i < 4800; ++i)
        tilt.process (1.0f, state, 1.0f);

    // A jump of the target from 0 dB to +6 dB moves the dc output by less than 1% per sample.
    auto previous = tilt.process (1.0f, state, 1.0f);
    for (int i = 0; i < 2000; ++i)
    {
        const auto out = tilt.process (1.0f, state, 2.0f);
        ASSERT_LT (std::abs (out - previous), 0.01f) << i;
        previous = out;
    }
    EXPECT_LT (previous, 0.6f);
}
