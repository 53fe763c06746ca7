#pragma once

#include <cmath>

// sin (a) for a in [0, 2 pi), for per-sample values whose latency the rest of the sample waits on
// (an LFO's value feeds the pitch, and the pitch the table reads). The angle is folded into
// [0, pi/4] with the multiples of pi/2 split into two doubles, then the sine or cosine series is
// summed in pairs (Estrin's scheme), a third of Horner's chain. Within a few parts in 1e16 of the
// library's sine; angles outside the range (and NaN) go to the library.
inline double lowLatencySine (double a) noexcept
{
    // k pi/2 for k = 1..3 as the double nearest it plus the remainder; a - high is exact for
    // every a in the quadrant (the two are within a factor of two of one another).
    constexpr double high[4] = { 0.0, 1.5707963267948966192, 3.1415926535897932385, 4.7123889803846896740 };
    constexpr double low[4] = { 0.0, 6.123233995736766036e-17, 1.2246467991473532072e-16, 1.8369701987210297108e-16 };
    constexpr double quarterPi = 0.78539816339744830962;

    if (! (a >= 0.0 && a < 2.0 * high[2]))
        return std::sin (a);

    // Quadrant k and the angle r = a - k pi/2 in it.
    const int k = a < high[1] ? 0 : (a < high[2] ? 1 : (a < high[3] ? 2 : 3));
    double r = (a - high[k]) - low[k];
    bool cosine = (k & 1) != 0; // sin of quadrants 1 and 3 is the cosine of r
    if (r > quarterPi)
    {
        r = (high[1] - r) + low[1];
        cosine = ! cosine;
    }
    r = r < 0.0 ? 0.0 : r; // rounding at a quadrant's start

    const double x2 = r * r, x4 = x2 * x2, x8 = x4 * x4;
    double v;
    if (cosine)
    {
        const double q = (-1.0 / 2.0 + x2 * (1.0 / 24.0)) + x4 * (-1.0 / 720.0 + x2 * (1.0 / 40320.0))
            + x8
                * ((-1.0 / 3628800.0 + x2 * (1.0 / 479001600.0))
                   + x4 * (-1.0 / 87178291200.0 + x2 * (1.0 / 20922789888000.0)));
        v = 1.0 + x2 * q;
    }
    else
    {
        const double p = (-1.0 / 6.0 + x2 * (1.0 / 120.0)) + x4 * (-1.0 / 5040.0 + x2 * (1.0 / 362880.0))
            + x8 * ((-1.0 / 39916800.0 + x2 * (1.0 / 6227020800.0)) + x4 * (-1.0 / 1307674368000.0));
        v = r + r * x2 * p;
    }
    return k >= 2 ? -v : v;
}
