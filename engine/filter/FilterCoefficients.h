#pragma once

#include "engine/math/FastSinCos.h"
#include "engine/math/SafeClamp.h"

// Coefficients of the state-variable and TPT filters that depend on the cutoff alone. The filters
// keep the last values while the cutoff holds, and work them out for a whole run of samples while
// it moves; both go through these functions, so both give the same bits.
namespace FilterCoefficients
{
struct OfCutoff
{
    double tan; // tan (pi fc / rate)
    double stableSin; // 2 sin (pi fc / rate), clamped to 0..1: the stable state-variable loop's f
};

inline OfCutoff ofCutoff (double fc, double sampleRate) noexcept
{
    constexpr double pi = 3.14159265358979323846;
    const auto sc = fastSinCos (pi * fc / sampleRate); // fc <= 0.45 rate: the angle is below pi/2
    return { sc.sin / sc.cos, safeClamp (2.0 * sc.sin, 0.0, 1.0) };
}

// 1 / (1 + sqrt 2 g + g^2), the gain of the Butterworth sections that follow the state-variable low.
inline double cascadeGain (double g) noexcept { return 1.0 / (1.0 + 1.4142135623730951 * g + g * g); }
} // namespace FilterCoefficients
