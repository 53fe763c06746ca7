/*
 * Implements the out-of-line LFO steps: reading the shape at the current angle or random position,
 * evaluating one sample with the one-shot hold and the fade or rise gain, advancing the phase,
 * rolling cycles over, restarting, and setting the rate from tempo or speed. startNextCycle counts
 * cycles and freezes a one-shot's value, and modeGain depends on that count.
 */
#include "engine/modulation/LfoState.h"

#include "engine/ChoiceTypes.h"
#include "engine/modulation/LfoSyncBeats.h"

#include <algorithm>
#include <cmath>

namespace
{
// modeGain reads cycleCount for Fade and Rise, and a one-shot needs it to know when to finish.
bool countsCycles (int mode) noexcept { return mode == (int) LfoMode::oneShot || LfoState::isFadeOrRise (mode); }
} // namespace

double LfoState::angle() const noexcept
{
    // With both terms below 2pi, one subtraction normally suffices, e.g. phase 5.0 + startPhase
    // 4.712 = 9.712, minus 2pi = 3.429.
    double a = phase + startPhase;
    if (a >= twoPi)
    {
        a -= twoPi;
        if (a >= twoPi) // only with an out-of-range phase; avoids a long or endless loop
            a = std::fmod (a, twoPi);
    }
    return a;
}

float LfoState::getValue() noexcept
{
    if (isPeriodic (wave))
        return periodicValue (wave, angle());
    if (isRandom (wave))
        return random.getValue (wave, randomPosition(), seed);
    return 0.0f;
}

float LfoState::evaluate() noexcept
{
    // A finished one-shot repeats the value taken when its cycle ended instead of reading the
    // shape again.
    float v = (mode == (int) LfoMode::oneShot && finished) ? heldValue : getValue();
    const float g = modeGain();
    v *= g;

    // For example, wholeCycles 3 with phase pi gives 3.5.
    displayPosition = phase / twoPi + wholeCycles;
    displayFraction = (float) (phase / twoPi);
    displayValue = v;
    displayGain = g;
    return v;
}

void LfoState::advanceSamples (int count, bool sharedClockAttached, double sampleRate) noexcept
{
    // The step is computed once, and the loop stops as soon as the LFO stops running its own
    // clock, leaving the remaining samples unadvanced.
    const double step = rate * twoPi / sampleRate;
    for (int i = 0; i < count && runsOwnClock (sharedClockAttached); ++i)
    {
        phase += step;
        if (phase >= twoPi)
            startNextCycle();
    }
}

void LfoState::startNextCycle() noexcept
{
    // Subtracting keeps the overshoot past 2pi, so the new cycle starts where the step landed.
    phase -= twoPi;
    wholeCycles += 1.0;

    if (countsCycles (mode))
        ++cycleCount;

    // cycleCount is already 1 at the first wrap, so a one-shot ends after a single cycle, holding
    // the shape's value at the wrapped phase.
    if (mode == (int) LfoMode::oneShot && cycleCount > 0)
    {
        finished = true;
        heldValue = getValue();
    }
}

void LfoState::restart() noexcept
{
    phase = 0.0;
    wholeCycles = 0.0;
    cycleCount = 0;
    finished = false;
    heldValue = 0.0f;
}

void LfoState::updateRate (double tempo) noexcept
{
    // For example, tempo 120 with index 6 (1.0 whole note) gives 120 / 240 = 0.5 Hz, one cycle per
    // four beats.
    rate = sync ? tempo / (240.0 * lfoSyncBeatsAt (rateIndex)) : (double) speed;
}
