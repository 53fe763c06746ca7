#include "engine/modulation/LfoState.h"

#include "engine/ChoiceTypes.h"
#include "engine/modulation/LfoSyncBeats.h"
#include "engine/math/FastSinCos.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.1415926535897932384626433832795;

bool isFadeOrRise (int mode) noexcept { return mode >= (int) LfoMode::fade1x && mode <= (int) LfoMode::rise4x; }

bool countsCycles (int mode) noexcept { return mode == (int) LfoMode::oneShot || isFadeOrRise (mode); }
} // namespace

float LfoState::getValue() noexcept
{
    double a = phase + startPhase;
    if (a >= twoPi)
    {
        a -= twoPi;
        if (a >= twoPi) // only with an out-of-range phase; avoids a long or endless loop
            a = std::fmod (a, twoPi);
    }
    const double d = a / twoPi;

    switch (wave)
    {
        // Agrees with the library's sine to a few parts in 1e16, far inside a float.
        case (int) LfoWave::sine: return (float) fastSine (a);
        case (int) LfoWave::triangle: return (float) (4.0 * std::abs (d - 0.5) - 1.0);
        case (int) LfoWave::rampUp: return (float) (2.0 * d - 1.0);
        case (int) LfoWave::rampDown: return (float) (1.0 - 2.0 * d);
        case (int) LfoWave::square: return a < pi ? 1.0f : -1.0f;
        case (int) LfoWave::impulse: return (float) (std::sin (8.0 * pi * d + 0.5 * pi) * (1.0 - d));
        case (int) LfoWave::sampleAndHold:
        case (int) LfoWave::randomRamp:
        case (int) LfoWave::drift:
        case (int) LfoWave::smoothRandom:
            return random.getValue (wave, phase / twoPi + wholeCycles + startPhase / twoPi, seed);
        default: return 0.0f;
    }
}

float LfoState::evaluate() noexcept
{
    float v = (mode == (int) LfoMode::oneShot && finished) ? heldValue : getValue();
    const float g = modeGain();
    v *= g;

    displayPosition = phase / twoPi + wholeCycles;
    displayFraction = (float) (phase / twoPi);
    displayValue = v;
    displayGain = g;
    return v;
}

void LfoState::advanceSamples (int count, bool sharedClockAttached, double sampleRate) noexcept
{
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
    phase -= twoPi;
    wholeCycles += 1.0;

    if (countsCycles (mode))
        ++cycleCount;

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
    rate = sync ? tempo / (240.0 * lfoSyncBeatsAt (rateIndex)) : (double) speed;
}
