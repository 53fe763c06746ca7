#pragma once

#include "engine/ChoiceTypes.h"
#include "engine/math/ExactFloor.h"
#include "engine/math/FastSinCos.h"
#include "engine/modulation/RandomLfo.h"

#include <algorithm>
#include <cmath>

// One LFO of a voice: shape, timing, mode and the values the display reads.
// The voice owns four (seed = LFO number 0..3) and drives them once per sample:
// setSharedPhase (Shared LFOs with a block clock), evaluate, then advance. The small per-sample
// members are defined here so that they inline into the voice loop.
struct LfoState
{
    double phase = 0.0; // radians, 0..2pi
    double startPhase = 0.0; // radians: 0, pi/2, pi or 3pi/2
    double rate = 2.0; // Hz

    bool sync = true;
    float speed = 2.0f; // Hz, 0.05..10
    int rateIndex = 6; // LfoSyncRate
    int wave = 0; // LfoWave
    float depth = 0.0f; // -1..1

    double wholeCycles = 0.0; // cycles completed since the last restart
    int seed = 0; // the LFO's number, the same in every voice
    RandomLfoState random;

    int target = 0; // ModTargetId 0..85
    int mode = 0; // LfoMode

    int cycleCount = 0; // cycles completed in One Shot, Fade and Rise modes
    bool finished = false; // the one-shot cycle is over

    // Display values, refreshed by evaluate().
    double displayPosition = 0.0; // whole cycles + fraction
    float displayFraction = 0.0f; // phase / 2pi
    float displayValue = 0.0f; // after the gain
    float displayGain = 1.0f; // fade or rise gain
    float heldValue = 0.0f; // what a finished one-shot LFO keeps

    static constexpr double twoPi = 6.283185307179586476925286766559;
    static constexpr double pi = 3.1415926535897932384626433832795;

    // Shape value (-1..1) at the current phase, start phase included.
    float getValue() noexcept;

    // The angle the shape is read at: phase plus start phase, in one cycle.
    double angle() const noexcept;

    // The shapes that are a function of the angle alone, and their value at an angle in one cycle.
    static bool isPeriodic (int shape) noexcept
    {
        return (shape >= (int) LfoWave::sine && shape <= (int) LfoWave::square) || shape == (int) LfoWave::impulse;
    }
    static float periodicValue (int shape, double a) noexcept
    {
        const double d = a / twoPi;
        switch (shape)
        {
            // Agrees with the library's sine to a few parts in 1e16, far inside a float.
            case (int) LfoWave::sine: return (float) fastSine (a);
            case (int) LfoWave::triangle: return (float) (4.0 * std::abs (d - 0.5) - 1.0);
            case (int) LfoWave::rampUp: return (float) (2.0 * d - 1.0);
            case (int) LfoWave::rampDown: return (float) (1.0 - 2.0 * d);
            case (int) LfoWave::square: return a < pi ? 1.0f : -1.0f;
            case (int) LfoWave::impulse: return (float) (std::sin (8.0 * pi * d + 0.5 * pi) * (1.0 - d));
            default: return 0.0f;
        }
    }

    static bool isRandom (int shape) noexcept
    {
        return shape >= (int) LfoWave::sampleAndHold && shape <= (int) LfoWave::smoothRandom;
    }

    // Where a random shape is read: cycles since the restart, start phase included.
    double randomPosition() const noexcept { return phase / twoPi + wholeCycles + startPhase / twoPi; }

    // Whether value() is the shape at angle() (periodic) or randomPosition() (random) for every
    // phase: read without a one-shot hold or a fade or rise gain.
    bool hasPlainValues() const noexcept
    {
        return (isPeriodic (wave) || isRandom (wave)) && mode != (int) LfoMode::oneShot && ! isFadeOrRise (mode);
    }

    // One sample's output: the held value or the shape, times the fade or rise gain.
    // Refreshes the display values and returns the value (depth not applied).
    float evaluate() noexcept;

    // Phase advance of one sample (for LFOs that run on their own clock), counting
    // cycles and finishing a one-shot cycle.
    void advance (double sampleRate) noexcept
    {
        phase += rate * twoPi / sampleRate;
        if (phase >= twoPi)
            startNextCycle();
    }

    // count advances, each taken while the LFO runs on its own clock (see runsOwnClock).
    void advanceSamples (int count, bool sharedClockAttached, double sampleRate) noexcept;

    // Whether the voice advances this LFO itself: a Shared LFO follows the block clock
    // when there is one, and a finished one-shot stands still.
    bool runsOwnClock (bool sharedClockAttached) const noexcept
    {
        if (isShared())
            return ! sharedClockAttached;
        if (mode == (int) LfoMode::oneShot)
            return ! finished;
        return true;
    }

    // Sets phase and whole cycles of a Shared LFO from a position in cycles.
    void setSharedPhase (double cycles) noexcept
    {
        const double whole = exactFloor (cycles);
        wholeCycles = whole;
        phase = (cycles - whole) * twoPi;
    }

    // Restart at note start (every mode but Shared).
    void restart() noexcept;

    // Rate from the sync setting: tempo / (240 x cycle length in whole notes), or the speed.
    void updateRate (double tempo) noexcept;

    bool isShared() const noexcept { return mode == (int) LfoMode::shared; }

    static bool isFadeOrRise (int m) noexcept { return m >= (int) LfoMode::fade1x && m <= (int) LfoMode::rise4x; }

    // The fade or rise gain of the mode at the current phase (1 for other modes).
    float modeGain() const noexcept
    {
        if (mode >= (int) LfoMode::fade1x && mode <= (int) LfoMode::fade8x)
        {
            const double fadeCycles = (double) (1 << (mode - (int) LfoMode::fade1x));
            return (float) std::max (0.0, 1.0 - cyclesSinceRestart() / fadeCycles);
        }
        if (mode == (int) LfoMode::rise4x)
            return (float) std::clamp (cyclesSinceRestart() / 4.0, 0.0, 1.0);

        return 1.0f;
    }

    // What evaluate() returns, without refreshing the display values: for the samples before the
    // last of a block, whose display values nobody reads.
    float value() noexcept
    {
        const float v = (mode == (int) LfoMode::oneShot && finished) ? heldValue : getValue();
        return v * modeGain();
    }

private:
    double cyclesSinceRestart() const noexcept { return cycleCount + phase / twoPi; }

    // After the phase passed 2 pi: the next cycle, counted, and the end of a one-shot cycle.
    void startNextCycle() noexcept;
};
