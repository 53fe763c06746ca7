#pragma once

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

inline SinCos fastSinCos (double x) noexcept
{
    constexpr double quarterPi = 0.78539816339744830962;
    constexpr double halfPiHigh = 1.5707963267948965580; // the double nearest pi/2
    constexpr double halfPiLow = 6.123233995736766036e-17; // pi/2 minus halfPiHigh

    const bool reflected = x > quarterPi;
    // Exact subtraction: x and halfPiHigh are within a factor of two of one another.
    const double r = reflected ? (halfPiHigh - x) + halfPiLow : x;
    const double r2 = r * r;

    const double s = r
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
    const double c = 1.0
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

    return reflected ? SinCos{ c, s } : SinCos{ s, c };
}
