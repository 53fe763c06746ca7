/*
 * Tests the oscillator overview, a trace drawn from the oscillator settings in stages.
 * buildOverviewLayers turns OverviewSettings into per-oscillator stacks of layers, with ratios
 * relative to a reference oscillator and amplitudes. computeOverviewSamples draws those layers
 * into a vector and returns the peak, while advancing the layer phases, phase-offset timer and
 * drift held in OverviewState. nextOverviewGain eases the display gain towards a target set by
 * that peak, overviewWouldMove says whether the next frame could differ, and overviewPointCount
 * sets the trace length.
 */
#include <gtest/gtest.h>
#include "editor/display/OscillatorOverview.h"

#include <cmath>
#include <functional>
#include <memory>

namespace
{
// Only the first oscillator is audible, at mix 0.8 and position 0, with the table given; the
// others are muted by a mix of 0.
OverviewSettings oneOscillator (int table = 0)
{
    OverviewSettings s;
    s.table = { table, 0, 0 };
    s.position = { 0.0f, 0.0f, 0.0f };
    s.mix = { 0.8f, 0.0f, 0.0f };
    return s;
}

// Draws one frame after dt seconds at the given pixel width and returns the samples, dropping the
// peak.
std::vector<float> paint (const OverviewSettings& s, OverviewState& state, double dt, int width = 300)
{
    std::vector<float> samples;
    computeOverviewSamples (s, state, dt, width, samples);
    return samples;
}
} // namespace

TEST (OscillatorOverview, SilenceComputesNothing)
{
    OverviewSettings s;
    auto state = std::make_unique<OverviewState>();
    std::vector<float> samples;
    EXPECT_TRUE (isOverviewSilent (s));
    // Silent settings return a peak of 0, leave the vector empty and do not advance the drift.
    EXPECT_EQ (computeOverviewSamples (s, *state, 0.05, 300, samples), 0.0f);
    EXPECT_TRUE (samples.empty());
    EXPECT_EQ (state->driftAngle, 0.0);
}

TEST (OscillatorOverview, OnePlainOscillatorIsAStillTraceOfTwoCycles)
{
    const auto s = oneOscillator();
    auto state = std::make_unique<OverviewState>();
    const auto first = paint (s, *state, 0.0);
    const auto later = paint (s, *state, 0.1);
    // Width 300 gives 600 points, two per pixel, and with nothing detuned the 0.1 s step leaves
    // the trace unchanged.
    ASSERT_EQ (first.size(), 600u);
    EXPECT_EQ (first, later);

    // A sine at the original table's position 0, two cycles, starting at the phase offset 0.
    const auto n = first.size();
    // The trace spans two cycles over points 0 to n − 1, so point i sits at phase 2i/(n − 1).
    for (size_t i = 0; i < n; i += 25)
        EXPECT_NEAR (first[i],
                     0.8 * std::sin (2.0 * juce::MathConstants<double>::pi * 2.0 * (double) i / (double) (n - 1)),
                     1e-5);
}

TEST (OscillatorOverview, TheOriginalWaveBlendsSineRampAndSquareByPosition)
{
    static constexpr double pi = juce::MathConstants<double>::pi;
    // The wave at phase psi by the table's formula.
    auto original = [] (double a, double psi)
    {
        const auto theta = 2.0 * pi * psi;
        if (a < 0.5)
            return (1.0 - 2.0 * a) * std::sin (theta) + 2.0 * a * (theta / pi - 1.0);
        return (1.0 - 2.0 * (a - 0.5)) * (theta / pi - 1.0) + 2.0 * (a - 0.5) * (theta < pi ? -1.0 : 1.0);
    };

    for (const auto position : { 0.0f, 0.3f, 0.49f, 0.7f })
    {
        auto s = oneOscillator();
        s.position[0] = position;
        s.phaseRandom = 1.0f; // starts the trace at the first oscillator's phase offset
        auto state = std::make_unique<OverviewState>();
        // The offset is read before drawing, and the trace is expected to start from it.
        const auto start = state->phaseOffsets[0];
        const auto samples = paint (s, *state, 0.0, 2048);
        const auto n = samples.size();
        // Width 2048 gives 4096 points.
        ASSERT_EQ (n, 4096u);
        for (size_t i = 0; i < n; i += 7)
        {
            const auto phi = 2.0 * (double) i / (double) (n - 1) + start;
            const auto psi = phi - std::floor (phi);
            // Away from the square's and the ramp's jumps, where rounding may put a point on
            // either side.
            if (std::abs (psi - 0.5) < 1e-6 || psi < 1e-6 || psi > 1.0 - 1e-6)
                continue;
            ASSERT_NEAR (samples[i], 0.8 * original (position, psi), 1e-5) << "position " << position << " point " << i;
        }
    }
}

TEST (OscillatorOverview, FineCountsThreeTimesAndDetunedLayersMove)
{
    auto s = oneOscillator();
    s.mix[1] = 0.5f;
    s.fine[1] = 10.0f;
    // A fine of 10 on the second oscillator counts as 3 × 10 = 30 cents, a ratio of 2^(0.3/12) ≈
    // 1.0175.
    const auto layers = buildOverviewLayers (s);
    ASSERT_EQ (layers.count[1], 1);
    EXPECT_NEAR (layers.layers[1][0].ratio, std::pow (2.0, 0.3 / 12.0), 1e-12);

    auto state = std::make_unique<OverviewState>();
    paint (s, *state, 0.1);
    // 12 x 0.01748 = 0.21 cycles per second.
    EXPECT_NEAR (state->layerPhases[1][0], 0.1 * 12.0 * (std::pow (2.0, 0.3 / 12.0) - 1.0), 1e-12);
    EXPECT_NEAR (state->layerPhases[1][0] / 0.1, 0.21, 0.005);
    EXPECT_EQ (state->layerPhases[0][0], 0.0);
}

TEST (OscillatorOverview, AnOctaveAboveStandsStill)
{
    auto s = oneOscillator();
    s.mix[1] = 0.5f;
    s.coarse[1] = 12.0f;
    const auto layers = buildOverviewLayers (s);
    // A whole ratio of 2 keeps that layer's phase at 0 across frames, so the octave trace stands
    // still.
    EXPECT_DOUBLE_EQ (layers.layers[1][0].ratio, 2.0);
    auto state = std::make_unique<OverviewState>();
    paint (s, *state, 0.1);
    paint (s, *state, 0.1);
    EXPECT_EQ (state->layerPhases[1][0], 0.0);
}

TEST (OscillatorOverview, RatiosAreCappedAt16AndBankWavesThenUse4097Points)
{
    // Oscillator 1 at −24 is the lowest and so the reference. Oscillator 2 at +24 is 48 semitones
    // above it, a ratio of 2^4 = 16, and its fat layers must stay capped at 16.
    auto s = oneOscillator (1);
    s.coarse[0] = -24.0f;
    s.mix[1] = 0.5f;
    s.table[1] = 2;
    s.coarse[1] = 24.0f;
    s.fat[1] = 1.0f;
    const auto layers = buildOverviewLayers (s);
    EXPECT_DOUBLE_EQ (layers.layers[1][0].ratio, 16.0);
    for (int l = 0; l < layers.count[1]; ++l)
        EXPECT_LE (layers.layers[1][(size_t) l].ratio, 16.0);
    // A bank table in use lifts the trace to 4097 points at this width.
    EXPECT_EQ (overviewPointCount (s, layers, 300), 4097);

    // The analytic wave alone keeps to 256 points or two per pixel.
    s.table = { 0, 0, 0 };
    // The analytic table alone uses the larger of 256 and two points per pixel: width 100 gives
    // 256 and width 300 gives 600.
    EXPECT_EQ (overviewPointCount (s, buildOverviewLayers (s), 100), 256);
    EXPECT_EQ (overviewPointCount (s, buildOverviewLayers (s), 300), 600);
}

TEST (OscillatorOverview, FullFatGivesNineLayersAndTwentySevenWithUnison)
{
    auto s = oneOscillator();
    s.fat[0] = 1.0f;
    // Full fat stacks nine layers, and full unison triples them to 27.
    EXPECT_EQ (buildOverviewLayers (s).count[0], 9);
    s.unison = 1.0f;
    const auto layers = buildOverviewLayers (s);
    EXPECT_EQ (layers.count[0], 27);

    // Loudness is shared: the stack's power stays that of the plain oscillator.
    double power = 0.0;
    for (int l = 0; l < layers.count[0]; ++l)
        power += layers.layers[0][(size_t) l].amplitude * layers.layers[0][(size_t) l].amplitude;
    EXPECT_NEAR (power, 0.8f * 0.8f, 1e-6);

    s.fat[0] = 0.3f; // steps 1 and 2 (q2 = 0.2)
    s.unison = 0.0f;
    EXPECT_EQ (buildOverviewLayers (s).count[0], 5);
}

TEST (OscillatorOverview, ReferenceIsTheLowestAudibleOscillator)
{
    auto s = oneOscillator();
    s.coarse = { 0.0f, -12.0f, -24.0f };
    s.mix = { 0.5f, 0.5f, 0.0f };
    const auto layers = buildOverviewLayers (s);
    // Oscillator 3 is at −24 but muted, so oscillator 2 at −12 becomes the reference with ratio
    // 0.5. Oscillator 1 then sits at 1/0.5 = 2, and the muted oscillator gets no layers.
    EXPECT_NEAR (layers.reference, 0.5, 1e-12);
    EXPECT_NEAR (layers.layers[0][0].ratio, 2.0, 1e-12);
    EXPECT_EQ (layers.count[2], 0);
}

TEST (OscillatorOverview, EveryTableDrawsFiniteValuesWithNoise)
{
    // Tables 0 to 12 are drawn with noise, drift and phase randomness all on; each must give
    // finite values and a peak above 0.2.
    for (int table = 0; table <= 12; ++table)
    {
        auto s = oneOscillator (table);
        s.position[0] = 0.7f;
        s.noiseMix = 0.4f;
        s.noiseHighpass = 0.5f;
        s.noiseType = 0.3f;
        s.phaseRandom = 1.0f;
        s.drift = 1.0f;
        auto state = std::make_unique<OverviewState>();
        std::vector<float> samples;
        const auto peak = computeOverviewSamples (s, *state, 0.05, 300, samples);
        EXPECT_GE (peak, 1e-6f);
        for (const auto v : samples)
            ASSERT_TRUE (std::isfinite (v)) << table;
        EXPECT_GT (peak, 0.2f) << table;
    }
}

TEST (OscillatorOverview, PhaseOffsetsChangeEvery08Seconds)
{
    auto s = oneOscillator();
    // Offsets renew once 0.8 s has accumulated. Steps of 0.5 and 0.25 make 0.75 s, so the first
    // offset is kept; 0.0625 more makes 0.8125, after which the timer reads 0 rather than the
    // 0.0125 remainder.
    s.phaseRandom = 0.5f;
    auto state = std::make_unique<OverviewState>();
    paint (s, *state, 0.5);
    paint (s, *state, 0.25);
    EXPECT_DOUBLE_EQ (state->phaseOffsets[0], 0.13);
    paint (s, *state, 0.0625);
    EXPECT_EQ (state->phaseRandomTimer, 0.0);
    // New offsets are drawn in order from a juce::Random with a fixed seed.
    juce::Random expected (39518);
    EXPECT_DOUBLE_EQ (state->phaseOffsets[0], expected.nextDouble());
    EXPECT_DOUBLE_EQ (state->phaseOffsets[1], expected.nextDouble());
}

TEST (OscillatorOverview, TimeStepAndGain)
{
    OverviewState state;
    // The first call has no earlier time and yields 0, and 33 ms later yields 0.033 s. A 967 ms
    // gap is capped at 0.1 s, and a clock that goes back yields 0.
    EXPECT_EQ (state.takeTimeStep (1000.0), 0.0);
    EXPECT_DOUBLE_EQ (state.takeTimeStep (1033.0), 0.033);
    EXPECT_DOUBLE_EQ (state.takeTimeStep (2000.0), 0.1);
    EXPECT_EQ (state.takeTimeStep (1500.0), 0.0);

    // The target gain is 0.85 × height / peak, 85 here. From 0 the gain jumps straight to it, and
    // from below it closes 4 % of the gap, 50 + 35 × 0.04 = 51.4.
    EXPECT_FLOAT_EQ (nextOverviewGain (0.0f, 1.0f, 100.0f), 85.0f);
    EXPECT_FLOAT_EQ (nextOverviewGain (50.0f, 1.0f, 100.0f), 50.0f + 35.0f * 0.04f);
    EXPECT_FLOAT_EQ (nextOverviewGain (90.0f, 1.0f, 100.0f), 85.0f); // drops at once
}

// A frame is skipped when the overview would not move: a wrong "still" would freeze the display.
TEST (OscillatorOverview, MovesExactlyWhenTheNextFrameWouldDiffer)
{
    // Each case alters the single-oscillator settings and states whether the overview should move.
    struct Case
    {
        const char* what;
        std::function<void (OverviewSettings&)> change;
        bool moves;
    };
    const Case cases[] = {
        { "one plain oscillator", [] (OverviewSettings&) {}, false },
        { "an octave above", [] (OverviewSettings& s) { s.mix[1] = 0.5f, s.coarse[1] = 12.0f; }, false },
        { "detuned by fine", [] (OverviewSettings& s) { s.mix[1] = 0.5f, s.fine[1] = -6.0f; }, true },
        { "a fifth above", [] (OverviewSettings& s) { s.mix[1] = 0.5f, s.coarse[1] = 7.0f; }, true },
        { "fat", [] (OverviewSettings& s) { s.fat[0] = 0.3f; }, true },
        { "drift", [] (OverviewSettings& s) { s.drift = 0.2f; }, true },
        { "noise", [] (OverviewSettings& s) { s.noiseMix = 0.2f; }, true },
        { "phase random", [] (OverviewSettings& s) { s.phaseRandom = 0.2f; }, true },
        { "silence", [] (OverviewSettings& s) { s.mix[0] = 0.0f; }, false },
    };
    for (const auto& c : cases)
    {
        auto s = oneOscillator (1);
        c.change (s);
        auto state = std::make_unique<OverviewState>();
        // Frames until the scale has eased in completely.
        float peak = 0.0f;
        // 2000 frames of 1/30 s is about 67 s. The gain is only updated on frames with a peak, so
        // silence leaves it at 0.
        for (int frame = 0; frame < 2000; ++frame)
        {
            std::vector<float> samples;
            peak = computeOverviewSamples (s, *state, 1.0 / 30.0, 300, samples);
            if (peak > 0.0f)
                state->displayGain = nextOverviewGain (state->displayGain, peak, 100.0f);
        }
        EXPECT_EQ (overviewWouldMove (s, *state, peak, 100.0f), c.moves) << c.what;

        if (! c.moves && peak > 0.0f)
        {
            // Still: the next frame draws the very same trace.
            std::vector<float> before, after;
            computeOverviewSamples (s, *state, 1.0 / 30.0, 300, before);
            computeOverviewSamples (s, *state, 1.0 / 30.0, 300, after);
            EXPECT_EQ (before, after) << c.what;
        }
    }

    auto s = oneOscillator (1);
    auto state = std::make_unique<OverviewState>();
    std::vector<float> samples;
    const auto peak = computeOverviewSamples (s, *state, 0.0, 300, samples);
    // Setting the gain to half its eased target must make the overview move, even though the trace
    // itself would stay the same.
    state->displayGain = nextOverviewGain (0.0f, peak, 100.0f) * 0.5f;
    EXPECT_TRUE (overviewWouldMove (s, *state, peak, 100.0f)) << "a scale still easing in";
}
