#pragma once

#include "engine/math/FastExp2.h"

#include <cmath>
#include <cstddef>
#include <iterator>

namespace OscillatorMath
{
constexpr double pi = 3.141592653589793238462643383279502884;
constexpr double twoPi = 2.0 * pi;
// Phases become cycles by a multiplication: a division per read point costs more than the reads.
constexpr double inversePi = 1.0 / pi;
constexpr double inverseTwoPi = 1.0 / twoPi;

// Wraps a phase into [0, 2 pi). A phase that has just completed one cycle loses 2 pi exactly;
// anything further out (a negative start offset, an increment above 2 pi, a non-finite value)
// falls back to the floor-based wrap. Non-finite phases restart at 0.
inline double wrapPhase (double phase) noexcept
{
    if (phase >= twoPi)
        phase -= twoPi;
    if (phase >= 0.0 && phase < twoPi)
        return phase;

    phase -= std::floor (phase / twoPi) * twoPi;
    if (phase < 0.0)
        phase += twoPi;
    return phase < twoPi ? phase : 0.0; // rounding may land on 2 pi; NaN fails the test too
}

// Coefficients of sin (x) = x + x^3 p (x^2), highest power first for Horner's scheme: the Taylor
// series up to x^19, whose remainder on [-pi/2, pi/2] is below 3e-16. The vector read kernels run
// the same steps in the same order.
constexpr double sineSeries[] = { -1.0 / 121645100408832000.0,
                                  1.0 / 355687428096000.0,
                                  -1.0 / 1307674368000.0,
                                  1.0 / 6227020800.0,
                                  -1.0 / 39916800.0,
                                  1.0 / 362880.0,
                                  -1.0 / 5040.0,
                                  1.0 / 120.0,
                                  -1.0 / 6.0 };

// sin (phase) for a phase already wrapped into [0, 2 pi): folded into [-pi/2, pi/2] and summed
// from sineSeries. No library call, and loops over many phases run as vector code.
inline double sineOfWrappedPhase (double phase) noexcept
{
    constexpr double halfPi = 0.5 * pi;
    double x = pi - phase; // sin (pi - x) = sin (x)
    x = x > halfPi ? pi - x : x;
    x = x < -halfPi ? -pi - x : x;
    const double x2 = x * x;
    double p = sineSeries[0];
    for (std::size_t i = 1; i < std::size (sineSeries); ++i)
        p = p * x2 + sineSeries[i];
    return x + x * x2 * p;
}

// 2^x for |x| <= 1/120 (ten cents) to full double precision: the series of e^(x ln 2) to the
// sixth power, whose remainder is below 1e-17. Value may also be a vector of doubles (such as
// __m256d): every lane then goes through the same operations in the same order as a double.
// Vectors are passed by reference and the result written out, so that kernels compiled for a wider
// instruction set than this header can call it.
template <typename Value>
[[gnu::always_inline]] inline void smallExp2Into (const Value& x, Value& result) noexcept
{
    const Value y = x * 0.6931471805599453;
    result =
        1.0 + y * (1.0 + y * (1.0 / 2.0 + y * (1.0 / 6.0 + y * (1.0 / 24.0 + y * (1.0 / 120.0 + y * (1.0 / 720.0))))));
}

inline double smallExp2 (double x) noexcept
{
    double result;
    smallExp2Into (x, result);
    return result;
}

// The library's 2^x bit for bit, inlined: tuning factors change every sample under modulation.
inline double exactExp2 (double x) noexcept { return fastExp2 (x); }

// 2^x that is only recomputed when x changes; tuning factors stay the same for whole blocks.
template <double (*power) (double) noexcept>
class MemoisedPower
{
public:
    double operator() (double exponent) noexcept
    {
        if (exponent != lastExponent)
        {
            lastExponent = exponent;
            lastValue = power (exponent);
        }
        return lastValue;
    }

private:
    double lastExponent = 0.0;
    double lastValue = 1.0;
};

using MemoisedExp2 = MemoisedPower<exactExp2>;
} // namespace OscillatorMath
