#pragma once

#include <cmath>
#include <cstdint>

// std::floor without the library call that x86-64's baseline instruction set needs for it (it has
// no rounding instruction): the same result for every input, -0.0, infinities and NaN included.
// For the per-sample phase splits of the LFOs.
inline double exactFloor (double x) noexcept
{
    // From 2^52 up every double is whole; that range, infinities and NaN go to the library.
    if (! (std::abs (x) < 4503599627370496.0))
        return std::floor (x);

    const double truncated = static_cast<double> (static_cast<std::int64_t> (x));
    const double whole = truncated > x ? truncated - 1.0 : truncated;
    // A zero result keeps the sign of the input, as the library's does for -0.0.
    return whole == 0.0 ? std::copysign (whole, x) : whole;
}
