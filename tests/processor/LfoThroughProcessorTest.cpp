#include "ProcessorHarness.h"

#include "engine/ModTargetRanges.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Mean squared first difference: grows with the share of high frequencies.
double brightness (const std::vector<float>& x, size_t from, size_t to)
{
    double d = 0.0;
    for (size_t n = from + 1; n < to; ++n)
        d += ((double) x[n] - x[n - 1]) * ((double) x[n] - x[n - 1]);
    return d / (double) (to - from);
}

double risingZeroCrossings (const std::vector<float>& x, size_t from, size_t to)
{
    int count = 0;
    for (size_t n = from + 1; n < to; ++n)
        count += (x[n - 1] < 0.0f && x[n] >= 0.0f) ? 1 : 0;
    return count;
}

// Largest over smallest of a measure over the middle half of each 100 ms half-cycle of a 5 Hz LFO.
double swing (const std::vector<float>& x, const std::function<double (size_t, size_t)>& measure)
{
    double lo = 1e300, hi = 0.0;
    for (size_t start = 0; start + 4800 <= x.size(); start += 4800)
    {
        const auto m = measure (start + 1200, start + 3600);
        lo = std::min (lo, m);
        hi = std::max (hi, m);
    }
    return hi / std::max (lo, 1e-30);
}

// LFO 3 (free running on the processor's shared clock, phase 0 after prepare) as a 5 Hz square
// on one target; one held note rendered through the whole processor.
std::vector<float> renderWithLfo (int target, float depth, const std::function<void (ProcessorHarness&)>& sound)
{
    ProcessorHarness h;
    h.useTestSound();
    sound (h);
    h.set ("lfo3Wave", 4.0f); // "Square"
    h.set ("lfo3Speed", 5.0f);
    h.set ("lfo3Depth", depth);
    h.set ("lfo3Target", (float) target);
    return h.run (19200, ProcessorHarness::midi ({ { ProcessorHarness::on (69), 0 } }));
}

void sawThroughOpenFilter (ProcessorHarness& h)
{
    h.set ("osc1Wave", 0.5f);
    h.set ("filterRouting", 0.0f); // "Filter 1 only"
    h.set ("f1Type", 11.0f);       // "TPT 12 dB"
    h.set ("f1Resonance", 0.0f);
    h.set ("f1EnvMod", 0.0f);
    h.set ("f1Accent", 0.0f); // accent would sweep the cutoff with the filter envelope
    h.set ("f1Cutoff", 3000.0f);
}
} // namespace

TEST (LfoThroughProcessor, CutoffTargetMovesTheBrightness)
{
    const auto measure = [] (const std::vector<float>& x)
    { return swing (x, [&x] (size_t a, size_t b) { return brightness (x, a, b); }); };

    EXPECT_LT (measure (renderWithLfo (VoiceModTarget::f1Cutoff, 0.0f, sawThroughOpenFilter)), 1.05);
    EXPECT_GT (measure (renderWithLfo (VoiceModTarget::f1Cutoff, 1.0f, sawThroughOpenFilter)), 5.0);
}

TEST (LfoThroughProcessor, CoarseTargetMovesThePitchAnOctaveEachWay)
{
    const auto sine = [] (ProcessorHarness&) {}; // the test sound: "Original" at position 0, no filter
    const auto measure = [] (const std::vector<float>& x)
    { return swing (x, [&x] (size_t a, size_t b) { return risingZeroCrossings (x, a, b); }); };

    EXPECT_NEAR (measure (renderWithLfo (VoiceModTarget::osc1Coarse, 0.0f, sine)), 1.0, 0.05);
    EXPECT_NEAR (measure (renderWithLfo (VoiceModTarget::osc1Coarse, 1.0f, sine)), 4.0, 0.2);
}
