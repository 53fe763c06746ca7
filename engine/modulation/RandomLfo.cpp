#include "engine/modulation/RandomLfo.h"

#include "engine/ChoiceTypes.h"
#include "engine/math/ExactFloor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t lowbias32 (std::uint32_t x) noexcept
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// The top 24 bits of the hash mapped onto [-1, 1) in steps of 2^-23 (exact in float).
inline double hashedValue (std::uint32_t base, std::uint32_t step) noexcept
{
    return (double) (lowbias32 (base ^ step) >> 8) * (1.0 / 8388608.0) - 1.0;
}

constexpr int driftSteps = 8;
constexpr int driftStepsPerCycle = 4;
} // namespace

float randomStepValue (int shape, std::uint32_t step, std::uint32_t seed) noexcept
{
    const std::uint32_t base = (seed + 1u) * 0x9E3779B9u;

    if (shape != (int) LfoWave::drift)
        return (float) hashedValue (base, step);

    double sum = 0.0;
    for (std::uint32_t i = 0; i < (std::uint32_t) driftSteps; ++i)
        sum += hashedValue (base, step - i); // unsigned: wraps below step 0 on purpose
    return (float) (0.05 * sum);
}

float RandomLfoState::getValue (int shapeToUse, double position, int seedToUse) noexcept
{
    const bool isDrift = shapeToUse == (int) LfoWave::drift;
    const bool isSmooth = shapeToUse == (int) LfoWave::smoothRandom;

    const double x = isDrift ? position * driftStepsPerCycle : position;
    if (! (std::abs (x) < 1.0e15)) // also catches NaN; keeps the step index conversion defined
        return 0.0f;
    const double floorX = exactFloor (x);
    const auto k = (std::int64_t) floorX;
    const double t = x - floorX;

    if (k != stepIndex || shapeToUse != shape || seedToUse != seed)
    {
        stepIndex = k;
        shape = shapeToUse;
        seed = seedToUse;

        // Steps are indexed modulo 2^32, as the hash takes them.
        const auto s = (std::uint32_t) k;
        const auto sd = (std::uint32_t) seedToUse;
        r0 = randomStepValue (shapeToUse, s, sd);
        r1 = randomStepValue (shapeToUse, s + 1u, sd);
        if (isSmooth)
        {
            rMinus1 = randomStepValue (shapeToUse, s - 1u, sd);
            r2 = randomStepValue (shapeToUse, s + 2u, sd);
        }
    }

    switch (shapeToUse)
    {
        case (int) LfoWave::sampleAndHold: return r0;
        case (int) LfoWave::randomRamp: return (float) (r0 + (r1 - r0) * t);
        case (int) LfoWave::drift: return (float) (r0 + (r1 - r0) * (3.0 - 2.0 * t) * t * t);
        case (int) LfoWave::smoothRandom:
        {
            // Catmull-Rom through the four steps around t.
            const double p0 = rMinus1, p1 = r0, p2 = r1, p3 = r2;
            const double v = 0.5
                * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t * t
                   + (3.0 * p1 - p0 - 3.0 * p2 + p3) * t * t * t);
            return (float) std::clamp (v, -1.0, 1.0);
        }
        default: return 0.0f;
    }
}
