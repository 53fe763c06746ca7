#pragma once

#include <cmath>

// Clamps that also turn NaN into the lower bound, so a bad value from outside can never reach
// filter or drive state.
template <typename T>
inline T safeClamp (T value, T low, T high) noexcept
{
    return value > low ? (value < high ? value : high) : low;
}

// choice + round(modulation x scale), clamped to low..high; the product is bounded before rounding
// so that no modulation value can overflow the integer conversion.
inline int roundedChoice (int choice, float modulation, int scale, int low, int high) noexcept
{
    // Unmodulated (the usual case): skips the library rounding call on the per-sample path.
    if (modulation == 0.0f)
        return choice < low ? low : (choice > high ? high : choice);

    const double offset = safeClamp (static_cast<double> (modulation) * scale, -1000.0, 1000.0);
    const int value = choice + static_cast<int> (std::lround (offset));
    return value < low ? low : (value > high ? high : value);
}
