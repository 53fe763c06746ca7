#include "ProcessorHarness.h"

#include "engine/modulation/ModTargetRanges.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace audioMeasures;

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
    { return swingAcrossHalfCycles (x, [&x] (size_t a, size_t b) { return brightness (x, a, b); }); };

    EXPECT_LT (measure (renderWithLfo (VoiceModTarget::f1Cutoff, 0.0f, sawThroughOpenFilter)), 1.05);
    EXPECT_GT (measure (renderWithLfo (VoiceModTarget::f1Cutoff, 1.0f, sawThroughOpenFilter)), 5.0);
}

TEST (LfoThroughProcessor, CoarseTargetMovesThePitchAnOctaveEachWay)
{
    const auto sine = [] (ProcessorHarness&) {}; // the test sound: "Original" at position 0, no filter
    const auto measure = [] (const std::vector<float>& x)
    { return swingAcrossHalfCycles (x, [&x] (size_t a, size_t b) { return (double) risingZeroCrossings (x, a, b); }); };

    EXPECT_NEAR (measure (renderWithLfo (VoiceModTarget::osc1Coarse, 0.0f, sine)), 1.0, 0.05);
    EXPECT_NEAR (measure (renderWithLfo (VoiceModTarget::osc1Coarse, 1.0f, sine)), 4.0, 0.2);
}
