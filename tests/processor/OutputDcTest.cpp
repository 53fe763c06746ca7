#include <gtest/gtest.h>
#include "ProcessorHarness.h"
#include "support/SignalMeasures.h"

#include <cmath>

// The asymmetric drive shapes add DC to a voice; the output carries none of it.
namespace
{
using H = ProcessorHarness;

// A bass saw through a low-pass and a hard-driven "Warm" stage, whose squared term leans the
// curve and so adds DC.
void warmDrivenBass (H& h)
{
    h.useTestSound();
    h.set ("osc1Wave", 0.5f);
    h.set ("filterRouting", 0.0f); // "Filter 1 only"
    h.set ("f1Type", 11.0f); // "TPT 12 dB"
    h.set ("f1Cutoff", 800.0f);
    h.set ("f1Resonance", 0.0f);
    h.set ("f1EnvMod", 0.0f);
    h.set ("drive", 0.9f);
    h.set ("f1Saturation", 0.0f); // "Warm"
    h.set ("volume", 0.25f); // below the limiter, whose soft clip is not symmetric on such a wave
}

// The grit's warm and tube shapes lean too: their DC arises after the first blocker.
void throughTheGrit (H& h)
{
    h.set ("drive", 0.0f);
    h.set ("gritEnable", 1.0f);
    h.set ("gritWarm", 0.8f);
    h.set ("gritTube", 0.8f);
}
} // namespace

TEST (OutputDc, DrivenBassesKeepTheirOutputDcBelowATenthOfAPercentOfTheirRms)
{
    for (const bool grit : { false, true })
    {
        H h;
        warmDrivenBass (h);
        if (grit)
            throughTheGrit (h);
        const auto out = h.run (48000, H::midi ({ { H::on (36), 0 } }));

        const size_t from = 24000, to = 48000; // well after the note's start
        const auto rms = H::rms (out, from, to);
        ASSERT_GT (rms, 0.05);
        EXPECT_LT (std::abs (audioMeasures::dcLevel (out, from, to)), 1.0e-3 * rms) << (grit ? "grit" : "drive");
    }
}

TEST (OutputDc, TheBlockerIsResetWithTheEffects)
{
    H h;
    warmDrivenBass (h);
    throughTheGrit (h);
    h.set ("drive", 0.9f);
    h.run (12000, H::midi ({ { H::on (36), 0 } }));
    ASSERT_FALSE (h.processor.dcBlocker.isAtRest());
    ASSERT_FALSE (h.processor.gritDcBlocker.isAtRest());

    // A full reset stops every note at once and resets the effects: nothing rings on, not even
    // the blocker's own decay.
    h.processor.resetRequested.store (true);
    const auto after = h.block();
    EXPECT_TRUE (h.processor.dcBlocker.isAtRest());
    EXPECT_TRUE (h.processor.gritDcBlocker.isAtRest());
    EXPECT_EQ (H::peak (after), 0.0f);
}
