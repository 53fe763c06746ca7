/*
 * Implements the out-of-line parts of one saturation stage: the rectify smoothing pole, the
 * amount-derived gains and the hard, fold, rectify and crush shapes. process() fetches gains
 * through gainsFor, which calls setGains only when the amount changes, and hands every type but
 * warm and tube to processOther. rectifyState persists between calls and is zeroed whenever
 * another type runs.
 */
#include "engine/filter/VoiceDrive.h"

#include "engine/math/FastExp2.h"
#include "engine/math/SafeClamp.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// One-pole coefficient for a 10 Hz corner: at 44100 Hz it is exp(-0.001425), about 0.99858.
double rectifyCoefficientFor (double sampleRate) noexcept { return std::exp (-2.0 * pi * 10.0 / sampleRate); }
} // namespace

VoiceDrive::VoiceDrive()
    : rectifyCoefficient (rectifyCoefficientFor (44100.0))
{
}

void VoiceDrive::setSampleRate (double sampleRate) noexcept
{
    if (sampleRate > 0.0 && std::isfinite (sampleRate))
        rectifyCoefficient = rectifyCoefficientFor (sampleRate);
}

void VoiceDrive::setGains (float amount) noexcept
{
    gains.amount = amount;
    gains.a = safeClamp (amount, 0.0f, 1.0f);
    gains.b = 3.0 * gains.a + 1.0;
    gains.c = 1.0 + 0.4 * gains.a;
}

double VoiceDrive::processOther (double x, const AmountGains& g, int type) noexcept
{
    const double a = g.a;
    const double b = g.b;

    if (type != static_cast<int> (SaturationType::rectify))
        rectifyState = 0.0;

    switch (type)
    {
        case static_cast<int> (SaturationType::hard):
        {
            // The positive side clips earlier, then the level is held to a 12-bit grid.
            const double d = safeClamp ((9.0 * a + 1.0) * x, -0.9, 0.7);
            return (1.0 + 1.2 * a) * (std::round (d * 2048.0) / 2048.0);
        }
        case static_cast<int> (SaturationType::fold):
        {
            // The argument is bounded so that the sine never sees an infinity (which gives NaN).
            const double phase = safeClamp ((11.0 * a + 1.0) * x * pi * 0.5, -1e9, 1e9);
            // asin(sin) folds the phase into -pi/2..pi/2, and 2/pi scales that to -1..1. For
            // example, a phase of pi/4 gives 0.5.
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
                // crushAmount starts at -1, so the first call always sets the levels. a = 0 gives
                // 512 levels and a = 1 gives 2.
                crushLevels = fastExp2 (9.0 - 8.0 * a);
            }
            const double levels = crushLevels;
            return x + a * (std::round (fastTanh (b * x) * levels) / levels - x);
        }
    }
}
