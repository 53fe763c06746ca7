#pragma once

#include <cmath>

// Sine and cosine of an angle in 0..pi/2, for filter coefficients that follow a cutoff moving
// every sample. One shared evaluation replaces the library sin and tan calls, which cost more
// than the filters around them.
//
// Angles above pi/4 are reflected (sin x = cos (pi/2 - x)); pi/2 is split into two doubles, so the
// reflection is exact to well below an ulp. On |r| <= pi/4 the Taylor series are cut where the
// next term is below 1e-16 of the result; the results are within a few ulp of the library's
// (checked on dense grids by the tests).
struct SinCos
{
    double sin, cos;
};

namespace FastSinCosDetail
{
constexpr double quarterPi = 0.78539816339744830962;
constexpr double halfPiHigh = 1.5707963267948965580; // the double nearest pi/2
constexpr double halfPiLow = 6.123233995736766036e-17; // pi/2 minus halfPiHigh

// x above pi/4 reflected to pi/2 - x. Exact subtraction: x and halfPiHigh are within a factor of
// two of one another.
inline double reduced (double x, bool reflected) noexcept { return reflected ? (halfPiHigh - x) + halfPiLow : x; }

inline double sineSeries (double r) noexcept
{
    const double r2 = r * r;
    return r
        + r * r2
        * (-1.0 / 6.0
           + r2
               * (1.0 / 120.0
                  + r2
                      * (-1.0 / 5040.0
                         + r2
                             * (1.0 / 362880.0
                                + r2
                                    * (-1.0 / 39916800.0
                                       + r2 * (1.0 / 6227020800.0 + r2 * (-1.0 / 1307674368000.0)))))));
}

inline double cosineSeries (double r) noexcept
{
    const double r2 = r * r;
    return 1.0
        + r2
        * (-0.5
           + r2
               * (1.0 / 24.0
                  + r2
                      * (-1.0 / 720.0
                         + r2
                             * (1.0 / 40320.0
                                + r2
                                    * (-1.0 / 3628800.0
                                       + r2
                                           * (1.0 / 479001600.0
                                              + r2 * (-1.0 / 87178291200.0 + r2 * (1.0 / 20922789888000.0))))))));
}
} // namespace FastSinCosDetail

inline SinCos fastSinCos (double x) noexcept
{
    using namespace FastSinCosDetail;
    const bool reflected = x > quarterPi;
    const double r = reduced (x, reflected);
    const double s = sineSeries (r);
    const double c = cosineSeries (r);
    return reflected ? SinCos{ c, s } : SinCos{ s, c };
}

// sin (a) for a in [0, 2 pi), for an LFO's per-sample value: the quadrant's multiple of pi/2 (split
// into two doubles, so the subtraction is exact) is taken off and the rest goes to fastSinCos.
// Within 2.2e-16 of the library's sine; angles outside the range (and NaN) go to the library.
inline double fastSine (double a) noexcept
{
    constexpr double high[4] = { 0.0, 1.5707963267948966192, 3.1415926535897932385, 4.7123889803846896740 };
    constexpr double low[4] = { 0.0, 6.123233995736766036e-17, 1.2246467991473532072e-16, 1.8369701987210297108e-16 };

    if (! (a >= 0.0 && a < 2.0 * high[2]))
        return std::sin (a);

    const int k = a < high[1] ? 0 : (a < high[2] ? 1 : (a < high[3] ? 2 : 3));
    double r = (a - high[k]) - low[k];
    r = r < 0.0 ? 0.0 : r; // rounding at a quadrant's start
    // Quadrants 1 and 3 follow the cosine; fastSinCos's reflection swaps the two series once more.
    // Only the series that is returned is evaluated.
    using namespace FastSinCosDetail;
    const bool reflected = r > quarterPi;
    const double x = reduced (r, reflected);
    const double v = ((k & 1) != 0) != reflected ? cosineSeries (x) : sineSeries (x);
    return k >= 2 ? -v : v;
}
