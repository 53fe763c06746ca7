#pragma once

#include "engine/ChoiceTypes.h"
#include "engine/math/FastTanh.h"
#include "engine/math/SafeClamp.h"

#include <limits>

// Per-filter saturation stage of a voice ("Warm", "Tube", "Hard", "Fold", "Rectify", "Crush").
// Holds the only state a drive needs: the 10 Hz smoothing of the rectified signal.
class VoiceDrive
{
public:
    VoiceDrive();

    // Sets the 10 Hz rectify smoothing coefficient; rates of 0 or less (or not finite) are ignored.
    void setSampleRate (double sampleRate) noexcept;
    void reset() noexcept { rectifyState = 0.0; }

    // The drive runs only from this amount up; below it the stage is skipped entirely.
    static constexpr float minimumAmount = 0.001f;
    static bool isActive (float amount) noexcept { return amount >= minimumAmount; }

    static constexpr int lastType = (int) SaturationType::count - 1;

    // Modulated amount: clamp(amount + mod, 0, 1).
    static float resolveAmount (float amount, float modulation) noexcept
    {
        return safeClamp (amount + modulation, 0.0f, 1.0f);
    }
    // Modulated type: clamp(saturation + round(mod x 5), 0, 5).
    static int resolveType (int saturation, float modulation) noexcept
    {
        return roundedChoice (saturation, modulation, 5, 0, lastType);
    }

    // Shapes one sample. amount is clamped to 0..1 and type to 0..5. Every type but "Rectify"
    // clears the rectify state, so the smoothing restarts from 0 when "Rectify" returns.
    // Defined below: "Warm" and "Tube" inline into the voice loop, which runs two drives a sample.
    double process (double x, float amount, int type) noexcept;

    double getRectifyState() const noexcept { return rectifyState; }

private:
    double rectifyState = 0.0;
    double rectifyCoefficient;

    // The clamped amount and the gains derived from it, for the amount they were worked out for
    // (none at first: NaN equals nothing). Amounts mostly hold for a block.
    struct AmountGains
    {
        float amount = std::numeric_limits<float>::quiet_NaN();
        double a = 0.0;
        double b = 1.0; // 3 a + 1
        double c = 1.0; // 1 + 0.4 a
    };
    AmountGains gains;
    const AmountGains& gainsFor (float amount) noexcept
    {
        if (! (amount == gains.amount))
            setGains (amount);
        return gains;
    }
    void setGains (float amount) noexcept;

    // The types that call library functions or keep state, out of line.
    double processOther (double x, const AmountGains& g, int type) noexcept;

    // "Crush" levels for the amount they were last worked out for (amounts hold for a block).
    double crushAmount = -1.0, crushLevels = 0.0;
};

inline double VoiceDrive::process (double x, float amountIn, int typeIn) noexcept
{
    const auto& g = gainsFor (amountIn);
    const int type = typeIn < 0 ? 0 : (typeIn > 5 ? 5 : typeIn);

    if (type == static_cast<int> (SaturationType::warm))
    {
        rectifyState = 0.0;
        const double d = safeClamp (x, -1.25, 1.25);
        return g.c * fastTanh ((d + 0.4 * d * d) * g.b);
    }
    if (type == static_cast<int> (SaturationType::tube))
    {
        rectifyState = 0.0;
        const double d = safeClamp (x, -1.25, 1.25);
        const double f = fastTanh ((d + 0.15 * d * d) * (5.0 * g.a + 1.0));
        return g.c * (f - 0.2 * f * f * f);
    }
    return processOther (x, g, type);
}
