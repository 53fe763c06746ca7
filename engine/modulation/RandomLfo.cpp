/*
 * Produces the random LFO shapes from a stateless hash of step index and seed, so a given position
 * and seed give the same value in any voice. randomValueAt splits a position into a step index and
 * a fraction. It refetches the cached step values in RandomLfoState only when the step, shape or
 * seed changes, then holds, ramps, eases or spline-interpolates between them. getValues runs the
 * same routine over a stretch of positions with the shape fixed at compile time.
 */
#include "engine/modulation/RandomLfo.h"

#include "engine/ChoiceTypes.h"
#include "engine/math/ExactFloor.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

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
    // A top-24-bit value of 0 gives -1, 8388608 gives 0, and 16777215 gives 1 - 2^-23.
    return (double) (lowbias32 (base ^ step) >> 8) * (1.0 / 8388608.0) - 1.0;
}

constexpr int driftSteps = 8;
constexpr int driftStepsPerCycle = 4;
} // namespace

float randomStepValue (int shape, std::uint32_t step, std::uint32_t seed) noexcept
{
    // The multiplier is odd, so distinct seeds give distinct bases modulo 2^32.
    const std::uint32_t base = (seed + 1u) * 0x9E3779B9u;

    if (shape != (int) LfoWave::drift)
        return (float) hashedValue (base, step);

    // Each of the eight values lies in [-1, 1), so 0.05 x the sum stays within ±0.4. Neighbouring
    // drift steps share seven of their eight terms, so they move gradually.
    double sum = 0.0;
    for (std::uint32_t i = 0; i < (std::uint32_t) driftSteps; ++i)
        sum += hashedValue (base, step - i); // unsigned: wraps below step 0 on purpose
    return (float) (0.05 * sum);
}

namespace
{
// Inlined into both callers: a loop over a stretch of positions takes one shape throughout.
[[gnu::always_inline]] inline float randomValueAt (RandomLfoState& state, int shapeToUse, double position,
                                                   int seedToUse) noexcept
{
    auto& stepIndex = state.stepIndex;
    auto& shape = state.shape;
    auto& seed = state.seed;
    auto& r0 = state.r0;
    auto& r1 = state.r1;
    auto& rMinus1 = state.rMinus1;
    auto& r2 = state.r2;

    const bool isDrift = shapeToUse == (int) LfoWave::drift;
    const bool isSmooth = shapeToUse == (int) LfoWave::smoothRandom;

    // Drift takes four steps per cycle and the other shapes one, e.g. position 1.3 gives x 5.2,
    // step 5 and t 0.2 for drift.
    const double x = isDrift ? position * driftStepsPerCycle : position;
    if (! (std::abs (x) < 1.0e15)) // also catches NaN; keeps the step index conversion defined
        return 0.0f;
    const double floorX = exactFloor (x);
    const auto k = (std::int64_t) floorX;
    const double t = x - floorX;

    // Consecutive samples usually fall in the same step, so the hash runs only when a step
    // boundary is crossed or the shape or seed changes.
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
        // Only Smooth Random reads the outer neighbours; the other shapes leave rMinus1 and r2 as
        // they were.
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
        // The factor (3 - 2t)t² runs from 0 at t=0 to 1 at t=1 with zero slope at both ends, e.g.
        // t=0.5 gives the midpoint.
        case (int) LfoWave::drift: return (float) (r0 + (r1 - r0) * (3.0 - 2.0 * t) * t * t);
        case (int) LfoWave::smoothRandom:
        {
            // Catmull-Rom through the four steps around t.
            const double p0 = rMinus1, p1 = r0, p2 = r1, p3 = r2;
            // A Catmull-Rom curve can overshoot its points, so the result is clamped back to
            // -1..1.
            const double v = 0.5
                * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t * t
                   + (3.0 * p1 - p0 - 3.0 * p2 + p3) * t * t * t);
            return (float) std::clamp (v, -1.0, 1.0);
        }
        default: return 0.0f;
    }
}
} // namespace

float RandomLfoState::getValue (int shapeToUse, double position, int seedToUse) noexcept
{
    return randomValueAt (*this, shapeToUse, position, seedToUse);
}

void RandomLfoState::getValues (int shapeToUse, const double* positions, int count, int seedToUse, float* out) noexcept
{
    // The shape arrives as a type, so each case instantiates randomValueAt with a constant shape
    // and its switch resolves at compile time.
    const auto fill = [&] (auto shapeConstant)
    {
        for (int n = 0; n < count; ++n)
            out[n] = randomValueAt (*this, decltype (shapeConstant)::value, positions[n], seedToUse);
    };
    switch (shapeToUse)
    {
        case (int) LfoWave::sampleAndHold: fill (std::integral_constant<int, (int) LfoWave::sampleAndHold>{}); break;
        case (int) LfoWave::randomRamp: fill (std::integral_constant<int, (int) LfoWave::randomRamp>{}); break;
        case (int) LfoWave::drift: fill (std::integral_constant<int, (int) LfoWave::drift>{}); break;
        case (int) LfoWave::smoothRandom: fill (std::integral_constant<int, (int) LfoWave::smoothRandom>{}); break;
        // Unknown shapes take the per-sample call, whose switch default yields 0.
        default:
            for (int n = 0; n < count; ++n)
                out[n] = getValue (shapeToUse, positions[n], seedToUse);
            break;
    }
}
