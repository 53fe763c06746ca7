/*
 * Shapes one sample with one of six saturation curves, each driven by an amount from 0 to 1. Only
 * "Rectify" keeps a signal state between samples: a one-pole 10 Hz mean of the rectified signal,
 * whose coefficient follows the sample rate. "Crush" caches its level count for the amount it last
 * saw.
 */
#include "engine/VoiceDrive.h"

#include "engine/FastExp2.h"
#include "engine/FastTanh.h"
#include "engine/SafeClamp.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

double rectifyCoefficientFor (double sampleRate) noexcept
{
    // One-pole coefficient exp(-2π·10/fs); at 44100 Hz this is about 0.99858, so each sample moves
    // the mean about 0.14% toward the input.
    return std::exp (-2.0 * pi * 10.0 / sampleRate);
}
} // namespace

// Until setSampleRate supplies a valid rate, the smoothing assumes 44100 Hz.
VoiceDrive::VoiceDrive() : rectifyCoefficient (rectifyCoefficientFor (44100.0)) {}

void VoiceDrive::setSampleRate (double sampleRate) noexcept
{
    if (sampleRate > 0.0 && std::isfinite (sampleRate))
        rectifyCoefficient = rectifyCoefficientFor (sampleRate);
}

double VoiceDrive::process (double x, float amountIn, int typeIn) noexcept
{
    const double a = safeClamp (amountIn, 0.0f, 1.0f);
    const int type = typeIn < 0 ? 0 : (typeIn > 5 ? 5 : typeIn);
    // b is a pre-gain from 1 at amount 0 to 4 at amount 1; c is a make-up gain from 1 to 1.4.
    const double b = 3.0 * a + 1.0;
    const double c = 1.0 + 0.4 * a;

    if (type != static_cast<int> (SaturationType::rectify))
        rectifyState = 0.0;

    switch (type)
    {
        case static_cast<int> (SaturationType::warm):
        {
            const double d = safeClamp (x, -1.25, 1.25);
            return c * fastTanh ((d + 0.4 * d * d) * b);
        }
        case static_cast<int> (SaturationType::tube):
        {
            const double d = safeClamp (x, -1.25, 1.25);
            const double f = fastTanh ((d + 0.15 * d * d) * (5.0 * a + 1.0));
            return c * (f - 0.2 * f * f * f);
        }
        case static_cast<int> (SaturationType::hard):
        {
            // The positive side clips earlier, then the level is held to a 12-bit grid.
            const double d = safeClamp ((9.0 * a + 1.0) * x, -0.9, 0.7);
            // With amount 0.5 the pre-gain is 5.5, so 0.2 becomes 1.1, clips to 0.7, rounds to
            // 1434/2048 and leaves as about 0.7002 × 1.6 ≈ 1.12.
            return (1.0 + 1.2 * a) * (std::round (d * 2048.0) / 2048.0);
        }
        case static_cast<int> (SaturationType::fold):
        {
            // The argument is bounded so that the sine never sees an infinity (which gives NaN).
            const double phase = safeClamp ((11.0 * a + 1.0) * x * pi * 0.5, -1e9, 1e9);
            // asin of sin folds the phase into a triangle between -π/2 and π/2, which the scale
            // maps to -1..1; at amount 0 the blend returns x unchanged.
            const double folded = std::asin (std::sin (phase)) * 2.0 / pi;
            return x + a * (folded - x);
        }
        case static_cast<int> (SaturationType::rectify):
        {
            // The rectified signal minus its slowly varying mean, so no DC builds up.
            const double r = std::abs (fastTanh (b * x));
            rectifyState = r + (rectifyState - r) * rectifyCoefficient;
            return x + a * (2.0 * (r - rectifyState) - x);
        }
        case static_cast<int> (SaturationType::crush):
        default:
        {
            if (a != crushAmount)
            {
                crushAmount = a;
                // Levels run from 2^9 = 512 at amount 0 down to 2 at amount 1. The cache skips the
                // exp2 while the amount stays the same.
                crushLevels = fastExp2 (9.0 - 8.0 * a);
            }
            const double levels = crushLevels;
            return x + a * (std::round (fastTanh (b * x) * levels) / levels - x);
        }
    }
}
