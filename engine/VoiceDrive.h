#pragma once

#include "engine/ChoiceTypes.h"
#include "engine/SafeClamp.h"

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

    // Modulated amount: clamp(amount + mod, 0, 1).
    static float resolveAmount (float amount, float modulation) noexcept
    {
        return safeClamp (amount + modulation, 0.0f, 1.0f);
    }
    // Modulated type: clamp(saturation + round(mod x 5), 0, 5).
    static int resolveType (int saturation, float modulation) noexcept
    {
        return roundedChoice (saturation, modulation, 5, 0, 5);
    }

    // Shapes one sample. amount is clamped to 0..1 and type to 0..5. Every type but "Rectify"
    // clears the rectify state, so the smoothing restarts from 0 when "Rectify" returns.
    double process (double x, float amount, int type) noexcept;

    double getRectifyState() const noexcept { return rectifyState; }

private:
    double rectifyState = 0.0;
    double rectifyCoefficient;

    // "Crush" levels for the amount they were last worked out for (amounts hold for a block).
    double crushAmount = -1.0, crushLevels = 0.0;
};
