#pragma once

// Hyperbolic tangent for the per-sample filter and drive paths.
//
// The ladder filters evaluate dozens of tanh per sample; the library function costs far more than
// the filter arithmetic around it. This is a minimax rational fit of tanh(x) / x in x^2 on
// [0, 11] with a relative error below 5e-10; beyond 11 the true tanh is within 5.6e-10 of +-1, so
// the input is clamped there. The total relative error stays below 1e-9 over the whole double range
// (checked exhaustively on dense grids by the tests). All coefficients are positive, so the Horner
// sums never cancel. NaN input gives NaN.

inline double fastTanh (double x) noexcept
{
    constexpr double limit = 11.0;
    const double c = x < -limit ? -limit : (x > limit ? limit : x);
    const double t = c * c;

    // Estrin's scheme: the pairs evaluate in parallel, which halves the dependency chain of Horner's.
    const double t2 = t * t;
    const double t4 = t2 * t2;

    const double p = (0.99999999959137072722 + 0.14023179922794073189 * t)
                   + t2 * (0.00432516216246848294502 + 3.97237417766087332771e-05 * t)
                   + t4 * (9.71100232815956971406e-08 + 2.85268126921168194759e-11 * t);

    const double q = (1.0 + 0.473565128624327512548 * t)
                   + t2 * (0.0288468780189221615826 + 0.000481581988784987740539 * t)
                   + t4 * (2.37090317509409433949e-06 + 2.4450542460126505175e-09 * t);

    return c * p / q;
}
