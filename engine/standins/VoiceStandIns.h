#pragma once

// Temporary minimal version of the voice's oscillator, which is being written alongside the
// voice.
// It keeps the names, fields and call shapes the voice uses, so it is replaced by
// including the real header instead. Everything here is deliberately simple.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

// ---- WavetableOscillator: the analytic table only --------------------------------------
struct WavetableOscillator
{
    int tableId = 0;
    std::array<double, 13> tableWeights { 1.0 };
    double smoothedPosition = 0.5;
    double fadeInRamp = 0.0;
    double phase = 0.0;
    double increment = 0.0;
    double nextIncrement = 0.0;
    float position = 0.5f;
    int coarse = 0;
    float fine = 0.0f;
    float fat = 0.0f;
    float mix = 0.0f;

    float positionThisSample = 0.5f;

    // Resets the table crossfade to the current table alone and restarts its fade-in.
    void startNote() noexcept
    {
        tableWeights.fill (0.0);
        tableWeights[(size_t) std::clamp (tableId, 0, 12)] = 1.0;
        fadeInRamp = 0.0;
        smoothedPosition = position;
    }

    void prepareSample (int, float positionNow, double, double) noexcept { positionThisSample = positionNow; }

    float readSample (double phi) const noexcept
    {
        const double p = positionThisSample;
        const double saw = phi / juce::MathConstants<double>::pi - 1.0;
        if (p < 0.5)
            return (float) ((1.0 - 2.0 * p) * std::sin (phi) + 2.0 * p * saw);
        const double square = phi < juce::MathConstants<double>::pi ? -1.0 : 1.0;
        const double d = 2.0 * (p - 0.5);
        return (float) ((1.0 - d) * saw + d * square);
    }

    float readFat (double ownPhase, const double*, float) const noexcept { return readSample (ownPhase); }
};
