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
    h.set ("f1Type", 11.0f); // "TPT 12 dB"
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

namespace
{
// The pitch in the middle of each half-cycle of the 5 Hz LFO, relative to the note's 440 Hz.
std::vector<double> pitchRatiosByHalfCycle (const std::vector<float>& x)
{
    std::vector<double> ratios;
    for (size_t start = 0; start + 4800 <= x.size(); start += 4800)
        ratios.push_back (fundamentalFrequency (x, start + 1200, 48000.0, 2400) / 440.0);
    return ratios;
}

struct OctaveCase
{
    const char* name;
    float depth;
    double firstRatio, secondRatio; // in the LFO's high and low half-cycles
};
} // namespace

// The square LFO is high in its first half-cycle: the octave target's sum is then +2 x depth and
// the pitch moves by 2^round(2 x depth), whole octaves only.
TEST (LfoThroughProcessor, OctaveTargetMovesThePitchByWholeOctaves)
{
    const OctaveCase cases[] = {
        { "depth +1", 1.0f, 4.0, 0.25 },
        { "depth -1", -1.0f, 0.25, 4.0 },
        { "depth 0.3", 0.3f, 2.0, 0.5 },
        { "depth 0", 0.0f, 1.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        const auto ratios =
            pitchRatiosByHalfCycle (renderWithLfo (VoiceModTarget::globalOctave, c.depth, [] (ProcessorHarness&) {}));
        ASSERT_EQ (ratios.size(), 4u);
        for (size_t i = 0; i < ratios.size(); ++i)
            EXPECT_NEAR (ratios[i], i % 2 == 0 ? c.firstRatio : c.secondRatio, 0.002) << c.name << ", half-cycle " << i;
    }
}

// The octave setting is not a target id: with it at +1, modulating oscillator 1's position changes
// the wave, never the pitch.
TEST (LfoThroughProcessor, PositionModulationNeverMovesThePitchWithTheOctaveSettingRaised)
{
    const auto raisedOctave = [] (ProcessorHarness& h) { h.set ("globalOctave", 1.0f); };
    for (float depth : { 1.0f, -1.0f })
        for (auto ratio : pitchRatiosByHalfCycle (renderWithLfo (VoiceModTarget::osc1Wave, depth, raisedOctave)))
            EXPECT_NEAR (ratio, 2.0, 0.002) << "depth " << depth;
}
