/*
 * Checks the random LFO shapes from the hash of a seed and a step up to whole voices.
 * randomStepValue gives one value per step and shape, and RandomLfoState.getValue blends those
 * values at a fractional position. LfoState drives that position from wholeCycles and phase, and
 * restartLfos must make any voice replay the same sequence from its start.
 */
#include "engine/ChoiceTypes.h"
#include "engine/modulation/LfoState.h"
#include "engine/modulation/RandomLfo.h"
#include "engine/modulation/VoiceModulation.h"
#include "tests/engine/modulation/SampleBySampleModulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The top 24 bits of the hash as the value in [-1, 1).
constexpr double fromTopBits (double top24) { return top24 / 8388608.0 - 1.0; }

// Shapes as plain ints, the form randomStepValue, getValue and LfoState.wave take.
constexpr auto sampleAndHold = (int) LfoWave::sampleAndHold;
constexpr auto randomRamp = (int) LfoWave::randomRamp;
constexpr auto drift = (int) LfoWave::drift;
constexpr auto smoothRandom = (int) LfoWave::smoothRandom;
} // namespace

TEST (RandomStepValue, MatchesHandComputedHashes)
{
    const struct
    {
        std::uint32_t seed, step;
        double expected;
    } cases[] = {
        { 0, 0, fromTopBits (130277) },
        { 0, 1, fromTopBits (10811273) },
        { 1, 0, fromTopBits (325842) },
        { 3, 0xFFFFFFFFu, fromTopBits (16146934) }, // step -1 of LFO 4: needs unsigned wrap-around
        { 2, 12345, fromTopBits (15375235) },
    };

    // Sample-and-hold, random ramp and smooth random share the same step value for each seed and
    // step.
    for (const auto& c : cases)
        for (int shape : { sampleAndHold, randomRamp, smoothRandom })
            EXPECT_EQ (randomStepValue (shape, c.step, c.seed), (float) c.expected)
                << "seed " << c.seed << " step " << c.step;
}

TEST (RandomStepValue, DriftIsAMovingSumOfEightSteps)
{
    EXPECT_NEAR (randomStepValue (drift, 3, 0), -0.07827497124671937, 1.0e-7);
    // Step 0 sums steps 0 and the seven before it, which wrap to 0xFFFFFFF9 through 0xFFFFFFFF.
    EXPECT_NEAR (randomStepValue (drift, 0, 1), 0.05771698355674744, 1.0e-7); // reaches back below 0

    // Rebuilds drift as 0.05 times the sample-and-hold values of steps 93 to 100.
    double sum = 0.0;
    for (std::uint32_t i = 0; i < 8; ++i)
        sum += randomStepValue (sampleAndHold, 100 - i, 2);
    EXPECT_NEAR (randomStepValue (drift, 100, 2), 0.05 * sum, 1.0e-7);
}

TEST (RandomStepValue, StaysInRange)
{
    for (std::uint32_t seed = 0; seed < 4; ++seed)
        for (std::uint32_t step = 0; step < 2000; ++step)
        {
            // Multiplying the step wraps it around, scattering the checked steps over the whole
            // unsigned range.
            const float v = randomStepValue (sampleAndHold, step * 2654435761u, seed);
            ASSERT_GE (v, -1.0f);
            ASSERT_LT (v, 1.0f);
            // Eight values in [-1, 1) scaled by 0.05 stay within 8 * 0.05 = 0.4.
            const float d = randomStepValue (drift, step * 2654435761u, seed);
            ASSERT_LE (std::abs (d), 0.4f);
        }
}

TEST (RandomLfoShape, InterpolatesBetweenStepValues)
{
    RandomLfoState state;
    const float r0 = randomStepValue (randomRamp, 5, 1);
    const float r1 = randomStepValue (randomRamp, 6, 1);
    // Sample-and-hold uses the step below the position, so 5.75 reads step 5.
    EXPECT_EQ (state.getValue (sampleAndHold, 5.75, 1), randomStepValue (sampleAndHold, 5, 1));
    // Random ramp is linear between steps: at 5.25 it lies a quarter of the way from step 5 to
    // step 6.
    EXPECT_NEAR (state.getValue (randomRamp, 5.25, 1), r0 + (r1 - r0) * 0.25f, 1.0e-6);

    // Smooth random passes through the step values at whole positions.
    EXPECT_NEAR (state.getValue (smoothRandom, 9.0, 2), randomStepValue (smoothRandom, 9, 2), 1.0e-6);

    // Drift runs four steps per cycle, with a smoothstep between them.
    const float d0 = randomStepValue (drift, 6, 0);
    const float d1 = randomStepValue (drift, 7, 0);
    // Four steps per cycle puts position 1.5 on step 6 and 1.625 on step 6.5, where the smoothstep
    // is exactly 0.5.
    EXPECT_NEAR (state.getValue (drift, 1.5, 0), d0, 1.0e-6);
    EXPECT_NEAR (state.getValue (drift, 1.5 + 0.125, 0), d0 + (d1 - d0) * 0.5f, 1.0e-6);

    // Negative positions (a start phase never makes them, but stay defined).
    EXPECT_EQ (state.getValue (sampleAndHold, -0.5, 3), randomStepValue (sampleAndHold, 0xFFFFFFFFu, 3));
}

TEST (RandomLfoShape, SampleAndHoldChangesOnlyAtCycleBoundaries)
{
    LfoState lfo;
    lfo.wave = sampleAndHold;
    lfo.mode = (int) LfoMode::retrigger;
    lfo.seed = 2;
    lfo.rate = 7.3;

    float previous = lfo.evaluate();
    double previousCycles = lfo.wholeCycles;
    int changes = 0;
    for (int i = 0; i < 5000; ++i)
    {
        lfo.advance (1000.0);
        const float v = lfo.evaluate();
        // Within one whole cycle the held value must not move at all.
        if (lfo.wholeCycles == previousCycles)
            ASSERT_EQ (v, previous) << "sample " << i;
        else
        {
            EXPECT_EQ (v, randomStepValue (sampleAndHold, (std::uint32_t) lfo.wholeCycles, 2));
            // Counts only real changes, since two steps may hash to the same value.
            changes += v != previous ? 1 : 0;
        }
        previous = v;
        previousCycles = lfo.wholeCycles;
    }
    EXPECT_GT (changes, 30);
}

TEST (RandomLfoShape, DriftChangesCourseFourTimesPerCycle)
{
    LfoState lfo;
    lfo.wave = drift;
    lfo.rate = 1.0;
    // The smoothstep has zero slope at each step boundary: quarter positions are the step values.
    for (int quarter = 0; quarter < 8; ++quarter)
    {
        // Quarter 5 gives one whole cycle plus phase pi/2, so position 1.25 and drift step 5.
        lfo.wholeCycles = quarter / 4;
        lfo.phase = (quarter % 4) * 3.14159265358979323846 / 2.0;
        EXPECT_NEAR (lfo.getValue(), randomStepValue (drift, (std::uint32_t) quarter, 0), 1.0e-6);
    }
}

TEST (RandomLfoShape, TwoVoicesReplayTheSameSequence)
{
    for (int wave : { sampleAndHold, randomRamp, drift, smoothRandom })
    {
        auto voiceA = makeVoiceLfos();
        auto voiceB = makeVoiceLfos();
        for (auto* lfos : { &voiceA, &voiceB })
            for (auto& lfo : *lfos)
            {
                lfo.wave = wave;
                lfo.mode = (int) LfoMode::retrigger;
                lfo.rate = 13.0;
            }

        // Voice B has been playing another note for a while before both start this one.
        for (int i = 0; i < 777; ++i)
            advanceLfos (voiceB, false, 1000.0), voiceB[1].evaluate();
        restartLfos (voiceA);
        restartLfos (voiceB);

        for (int i = 0; i < 2000; ++i)
        {
            // Every LFO of both voices must agree on every sample, bit for bit.
            for (size_t k = 0; k < voiceA.size(); ++k)
                ASSERT_EQ (voiceA[k].evaluate(), voiceB[k].evaluate()) << "wave " << wave << " lfo " << k;
            advanceLfos (voiceA, false, 1000.0);
            advanceLfos (voiceB, false, 1000.0);
        }

        // Each LFO has its own sequence.
        EXPECT_NE (voiceA[0].evaluate(), voiceA[1].evaluate());
    }
}
