#pragma once

#include <cmath>

// sin (a) for a in [0, 2 pi), for per-sample values whose latency the rest of the sample waits on
// (an LFO's value feeds the pitch, and the pitch the table reads). The angle is folded into
// [0, pi/4] with pi/2 split into two doubles, then the sine or cosine series is summed in pairs
// (Estrin's scheme), a third of Horner's chain. Within a few parts in 1e16 of the library's sine;
// angles outside the range (and NaN) go to the library.
inline double lowLatencySine (double a) noexcept
{
    constexpr double halfPiHigh = 1.5707963267948965580; // the double nearest pi/2
    constexpr double halfPiLow = 6.123233995736766036e-17; // pi/2 minus halfPiHigh
    constexpr double quarterPi = 0.78539816339744830962;

    if (! (a >= 0.0 && a < 4.0 * halfPiHigh))
        return std::sin (a);

    // Quadrant k and the angle r = a - k pi/2 in it; the subtraction of k x halfPiHigh is exact.
    const int k = a < halfPiHigh ? 0 : (a < 2.0 * halfPiHigh ? 1 : (a < 3.0 * halfPiHigh ? 2 : 3));
    double r = (a - k * halfPiHigh) - k * halfPiLow;
    bool cosine = (k & 1) != 0; // sin of quadrants 1 and 3 is the cosine of r
    if (r > quarterPi)
    {
        r = (halfPiHigh - r) + halfPiLow;
        cosine = ! cosine;
    }
    r = r < 0.0 ? 0.0 : r; // rounding near a quadrant's start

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
