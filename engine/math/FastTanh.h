#pragma once

#include <algorithm>


// Hyperbolic tangent for the per-sample filter and drive paths.
//
// The ladder filters evaluate dozens of tanh per sample; the library function costs far more than
// the filter arithmetic around it. This is a minimax rational fit of tanh(x) / x in x^2 on
// [0, 11] with a relative error below 5e-10; beyond 11 the true tanh is within 5.6e-10 of +-1, so
// the input is clamped there. The total relative error stays below 1e-9 over the whole double range
// (checked exhaustively on dense grids by the tests). All coefficients are positive, so the Horner
// sums never cancel. NaN input gives NaN.

namespace fastTanhCoefficients
{
constexpr double limit = 11.0;
constexpr double p0 = 0.99999999959137072722, p1 = 0.14023179922794073189;
constexpr double p2 = 0.00432516216246848294502, p3 = 3.97237417766087332771e-05;
constexpr double p4 = 9.71100232815956971406e-08, p5 = 2.85268126921168194759e-11;
constexpr double q1 = 0.473565128624327512548, q2 = 0.0288468780189221615826;
constexpr double q3 = 0.000481581988784987740539, q4 = 2.37090317509409433949e-06;
constexpr double q5 = 2.4450542460126505175e-09;
} // namespace fastTanhCoefficients

inline double fastTanh (double x) noexcept
{
    using namespace fastTanhCoefficients;
    const double c = x < -limit ? -limit : (x > limit ? limit : x);
    const double t = c * c;

    // Estrin's scheme: the pairs evaluate in parallel, which halves the dependency chain of Horner's.
    const double t2 = t * t;
    const double t4 = t2 * t2;

    const double p = (p0 + p1 * t) + t2 * (p2 + p3 * t) + t4 * (p4 + p5 * t);
    const double q = (1.0 + q1 * t) + t2 * (q2 + q3 * t) + t4 * (q4 + q5 * t);

    return c * p / q;
}
