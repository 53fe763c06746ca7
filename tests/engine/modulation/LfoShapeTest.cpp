#include "engine/ChoiceTypes.h"
#include "engine/modulation/LfoState.h"
#include "engine/modulation/LfoSyncBeats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

struct ShapeCase
{
    LfoWave wave;
    int startQuarter; // start phase in quarter cycles
    float expected[4]; // at phase 0, pi/2, pi, 3pi/2
};

const ShapeCase shapeCases[] = {
    { LfoWave::sine, 0, { 0.0f, 1.0f, 0.0f, -1.0f } },
    { LfoWave::triangle, 0, { 1.0f, 0.0f, -1.0f, 0.0f } },
    { LfoWave::rampUp, 0, { -1.0f, -0.5f, 0.0f, 0.5f } },
    { LfoWave::rampDown, 0, { 1.0f, 0.5f, 0.0f, -0.5f } },
    { LfoWave::square, 0, { 1.0f, 1.0f, -1.0f, -1.0f } },
    { LfoWave::impulse, 0, { 1.0f, 0.75f, 0.5f, 0.25f } },
    // Start phases shift the shape; the sum wraps past a full cycle.
    { LfoWave::sine, 1, { 1.0f, 0.0f, -1.0f, 0.0f } },
    { LfoWave::sine, 3, { -1.0f, 0.0f, 1.0f, 0.0f } },
    { LfoWave::triangle, 2, { -1.0f, 0.0f, 1.0f, 0.0f } },
    { LfoWave::rampUp, 3, { 0.5f, -1.0f, -0.5f, 0.0f } },
    { LfoWave::square, 1, { 1.0f, -1.0f, -1.0f, 1.0f } },
    { LfoWave::impulse, 2, { 0.5f, 0.25f, 1.0f, 0.75f } },
};
} // namespace

TEST (LfoShape, QuarterPhaseTable)
{
    for (const auto& c : shapeCases)
    {
        for (int q = 0; q < 4; ++q)
        {
            LfoState lfo;
            lfo.wave = (int) c.wave;
            lfo.startPhase = c.startQuarter * pi / 2.0;
            lfo.phase = q * pi / 2.0;
            EXPECT_NEAR (lfo.getValue(), c.expected[q], 1.0e-6)
                << "wave " << (int) c.wave << " start " << c.startQuarter << " quarter " << q;
        }
    }
}

// The sine wave is summed from a series rather than the library call: across a dense sweep of
// phases and start phases it must round to the library's float, give or take one float step, and
// nearly always exactly.
TEST (LfoShape, SineMatchesTheLibrarySineToTheFloat)
{
    int differing = 0;
    const int steps = 200000;
    for (int n = 0; n < steps; ++n)
    {
        LfoState lfo;
        lfo.wave = (int) LfoWave::sine;
        lfo.phase = 2.0 * pi * n / steps;
        lfo.startPhase = (n % 4) * pi / 2.0;
        double a = lfo.phase + lfo.startPhase;
        if (a >= 2.0 * pi)
            a -= 2.0 * pi;
        const float library = (float) std::sin (a);
        const float value = lfo.getValue();
        // Near the zero crossings the library's rounding of pi shows: there it may differ by 4e-16.
        const float floatStep = std::nextafter (std::abs (library), 2.0f) - std::abs (library);
        ASSERT_LE (std::abs (value - library), std::max (floatStep, 4.0e-16f)) << "phase " << lfo.phase;
        differing += value != library ? 1 : 0;
    }
    EXPECT_LT (differing, steps / 10000);
}

TEST (LfoShape, SquareSwitchesExactlyAtHalfCycle)
{
    LfoState lfo;
    lfo.wave = (int) LfoWave::square;
    lfo.phase = std::nextafter (pi, 0.0);
    EXPECT_EQ (lfo.getValue(), 1.0f);
    lfo.phase = pi;
    EXPECT_EQ (lfo.getValue(), -1.0f);
}

TEST (LfoShape, OutOfRangePhaseStaysFiniteAndTerminates)
{
    LfoState lfo;
    lfo.phase = 1.0e12;
    EXPECT_TRUE (std::isfinite (lfo.getValue()));
}

TEST (LfoRate, SyncedRateFollowsTempoAndCycleLength)
{
    LfoState lfo;
    lfo.sync = true;
    lfo.rateIndex = (int) LfoSyncRate::third; // 0.333 of a whole note
    lfo.updateRate (120.0);
    EXPECT_NEAR (1.0 / lfo.rate, 0.666, 1.0e-12);

    lfo.rateIndex = 99; // clamped to the last item, 16 whole notes
    lfo.updateRate (120.0);
    EXPECT_NEAR (1.0 / lfo.rate, 32.0, 1.0e-12);

    lfo.sync = false;
    lfo.speed = 3.5f;
    lfo.updateRate (120.0);
    EXPECT_EQ (lfo.rate, 3.5);
}
