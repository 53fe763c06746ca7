#pragma once

#include <cmath>

// Rounds to the nearest integer with halves going to the even neighbour, independent of the
// floating-point environment. NaN gives 0; values beyond the int range saturate.
inline int roundHalfEven (double x) noexcept
{
    if (std::isnan (x))
        return 0;

    constexpr double limit = 2147483000.0;
    if (x > limit)
        return (int) limit;
    if (x < -limit)
        return (int) -limit;

    auto below = std::floor (x);
    const auto fraction = x - below;

    if (fraction > 0.5 || (fraction == 0.5 && std::fmod (below, 2.0) != 0.0))
        below += 1.0;

    return (int) below;
}
