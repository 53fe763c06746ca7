/*
 * Tests how each LFO mode shapes gain over whole cycles, how one-shots stop and hold, which LFOs a
 * note start restarts, and how shared LFOs follow a block clock. The helpers drive a 10 Hz
 * free-running LFO one sample at a time: evaluate, then advance only when the LFO runs its own
 * clock. Cycle counts come from wholeCycles, which the helpers loop on until the target count is
 * reached.
 */
#include "engine/ChoiceTypes.h"
#include "engine/modulation/LfoState.h"
#include "engine/modulation/VoiceModulation.h"
#include "tests/engine/modulation/SampleBySampleModulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double sampleRate = 1000.0;

// An LFO of 10 Hz at 1 kHz: exactly 100 samples per cycle (up to rounding of the wraps).
LfoState makeLfo (LfoMode mode, LfoWave wave = LfoWave::sine)
{
    LfoState lfo;
    lfo.mode = (int) mode;
    lfo.wave = (int) wave;
    lfo.sync = false;
    lfo.speed = 10.0f;
    // With sync off the tempo passed here does not matter, and the rate becomes the speed, so each
    // cycle takes 1000 / 10 = 100 samples.
    lfo.updateRate (120.0);
    return lfo;
}

// Evaluates and advances one sample, as the voice loop does; returns the value.
float tick (LfoState& lfo)
{
    const float v = lfo.evaluate();
    // Passing false means no block clock is attached, so shared-mode LFOs also advance here.
    if (lfo.runsOwnClock (false))
        lfo.advance (sampleRate);
    return v;
}

// Runs until `cycles` cycles have completed; returns the gain seen at the first sample after.
float gainAfterCycles (LfoState& lfo, int cycles)
{
    while (lfo.wholeCycles < cycles)
        tick (lfo);
    // One more evaluation refreshes displayGain for the first sample after the last completed
    // cycle.
    lfo.evaluate();
    return lfo.displayGain;
}
} // namespace

TEST (LfoMode, FadeReachesZeroAfterItsCyclesAndStaysThere)
{
    const struct
    {
        LfoMode mode;
        int cycles;
    } cases[] = {
        { LfoMode::fade1x, 1 },
        { LfoMode::fade2x, 2 },
        { LfoMode::fade4x, 4 },
        { LfoMode::fade8x, 8 },
    };

    for (const auto& c : cases)
    {
        auto lfo = makeLfo (c.mode);
        EXPECT_GT (gainAfterCycles (lfo, c.cycles - 1), 0.0f) << (int) c.mode;
        // The fade is linear in cycles: fade4x after 3 of its 4 cycles should show 1 - 3/4 = 0.25.
        EXPECT_NEAR (lfo.displayGain, 1.0f - (float) (c.cycles - 1) / (float) c.cycles, 0.02f);
        EXPECT_EQ (gainAfterCycles (lfo, c.cycles), 0.0f) << (int) c.mode;
        EXPECT_EQ (gainAfterCycles (lfo, c.cycles + 3), 0.0f) << (int) c.mode;
        EXPECT_EQ (lfo.displayValue, 0.0f);
    }
}

TEST (LfoMode, RiseReachesFullGainAfterFourCycles)
{
    auto lfo = makeLfo (LfoMode::rise4x, LfoWave::square);
    lfo.evaluate();
    EXPECT_EQ (lfo.displayGain, 0.0f);
    // Rise is the mirror of fade: halfway through its 4 cycles, at cycle 2, the gain is 2/4 = 0.5.
    EXPECT_NEAR (gainAfterCycles (lfo, 2), 0.5f, 0.01f);
    EXPECT_LT (gainAfterCycles (lfo, 3), 1.0f);
    EXPECT_EQ (gainAfterCycles (lfo, 4), 1.0f);
    EXPECT_EQ (gainAfterCycles (lfo, 6), 1.0f);
    EXPECT_EQ (lfo.displayValue, 1.0f); // square at the start of a cycle, full gain
}

TEST (LfoMode, OtherModesHaveUnitGain)
{
    for (auto mode : { LfoMode::shared, LfoMode::retrigger, LfoMode::oneShot })
    {
        auto lfo = makeLfo (mode);
        for (int i = 0; i < 250; ++i)
        {
            tick (lfo);
            ASSERT_EQ (lfo.displayGain, 1.0f);
        }
    }
}

TEST (LfoMode, OneShotHoldsTheValueJustAfterItsFirstWrap)
{
    auto lfo = makeLfo (LfoMode::oneShot);
    int samples = 0;
    for (; ! lfo.finished && samples < 1000; ++samples)
        tick (lfo);
    EXPECT_EQ (lfo.wholeCycles, 1.0) << "one cycle, not more";
    // At 100 samples per cycle, the first wrap comes after about 100 ticks, give or take one for
    // rounding.
    EXPECT_NEAR (samples, 100, 1);

    const double phaseAfterWrap = lfo.phase;
    // One sample moves the phase by 2·pi·10/1000 ≈ 0.0628, so just after the wrap the phase is
    // below one step.
    EXPECT_LT (phaseAfterWrap, 2.0 * pi * 10.0 / sampleRate);
    EXPECT_EQ (lfo.heldValue, (float) std::sin (phaseAfterWrap));
    // The held value is sin of a phase under 0.0628, so it stays within 0.07 of zero.
    EXPECT_NEAR (lfo.heldValue, 0.0f, 0.07f);

    for (int i = 0; i < 300; ++i)
        EXPECT_EQ (tick (lfo), lfo.heldValue);
    EXPECT_EQ (lfo.phase, phaseAfterWrap); // stopped
    EXPECT_EQ (lfo.wholeCycles, 1.0);

    lfo.restart();
    EXPECT_FALSE (lfo.finished);
    EXPECT_EQ (lfo.heldValue, 0.0f);
    EXPECT_EQ (lfo.phase, 0.0);
}

TEST (LfoMode, NoteStartRestartsAllButSharedLfos)
{
    auto lfos = makeVoiceLfos();
    lfos[0].mode = (int) LfoMode::shared;
    lfos[1].mode = (int) LfoMode::fade2x;
    for (auto& lfo : lfos)
    {
        lfo.sync = false;
        lfo.speed = 7.0f;
        lfo.updateRate (120.0);
    }
    // At 7 Hz and 1 kHz, 333 samples make 2.331 cycles, which leaves a nonzero phase inside the
    // third cycle.
    for (int i = 0; i < 333; ++i)
        advanceLfos (lfos, false, sampleRate);

    restartLfos (lfos);
    EXPECT_GT (lfos[0].phase, 0.0);
    EXPECT_EQ (lfos[0].wholeCycles, 2.0);
    EXPECT_EQ (lfos[1].phase, 0.0);
    EXPECT_EQ (lfos[1].wholeCycles, 0.0);
    EXPECT_EQ (lfos[1].cycleCount, 0);
}

TEST (LfoClock, SharedLfosFollowTheBlockClockWhenAttached)
{
    auto lfos = makeVoiceLfos();
    lfos[1].mode = (int) LfoMode::retrigger;
    for (auto& lfo : lfos)
        lfo.rate = 5.0;

    SharedLfoPhases clock;
    clock.phase[0] = 3.25;
    clock.increment[0] = 0.01;
    clock.phase[1] = 7.5; // LFO 2 is not shared: ignored

    // Clock phase is counted in cycles: 3.25 + 25 × 0.01 = 3.5, which gives 3 whole cycles and
    // half a cycle, that is a phase of pi.
    applySharedLfoPhases (lfos, &clock, 25);
    EXPECT_EQ (lfos[0].wholeCycles, 3.0);
    EXPECT_NEAR (lfos[0].phase, 0.5 * 2.0 * pi, 1.0e-12);
    EXPECT_EQ (lfos[1].phase, 0.0);

    const double sharedPhase = lfos[0].phase;
    // True marks the clock as attached, so shared LFOs are left to the clock and only the
    // retrigger LFO moves.
    advanceLfos (lfos, true, sampleRate);
    EXPECT_EQ (lfos[0].phase, sharedPhase); // the clock moves it, not the voice
    EXPECT_GT (lfos[1].phase, 0.0);

    advanceLfos (lfos, false, sampleRate); // no clock: the voice runs it
    EXPECT_GT (lfos[0].phase, sharedPhase);

    applySharedLfoPhases (lfos, nullptr, 0); // no clock: phases untouched
    EXPECT_GT (lfos[0].phase, sharedPhase);
}

TEST (LfoClock, SeedsAreTheLfoNumbers)
{
    const auto lfos = makeVoiceLfos();
    // Each voice LFO's seed equals its index, 0 for the first.
    for (int i = 0; i < numVoiceLfos; ++i)
        EXPECT_EQ (lfos[(size_t) i].seed, i);
}
