#pragma once

#include "engine/effects/FxParams.h"

#include <array>

// Magnitude response of the output equaliser as the EQ view draws it, computed from the
// settings with the same band designs the equaliser uses (corners held below 0.45 of the
// sample rate as the equaliser holds them). Nothing is allocated.
class EqViewResponse
{
public:
    static constexpr int numPoints = 160;
    static constexpr float floorDb = -24.0f;

    EqViewResponse (const EqParams& params, double sampleRate) noexcept;

    // True when at least one of the four band switches is on (the cut filters follow the low
    // and high switches).
    bool anyBandOn() const noexcept { return anyOn; }
    double magnitudeAt (double frequency) const noexcept;
    double levelDbAt (double frequency) const noexcept;
    double getSampleRate() const noexcept { return fs; }

private:
    std::array<std::array<double, 6>, 6> sections{};
    int bandCount = 0;
    bool anyOn = false;
    double fs = 48000.0;
};

// Levels in dB of the 160 view points (20 Hz .. 20 kHz, log spaced, held to 0.49 of the rate),
// with the floor at -24 dB. Returns false when every band is off (a flat line is drawn).
bool eqViewLevels (const EqParams& params, double sampleRate,
                   std::array<float, EqViewResponse::numPoints>& levelsDb) noexcept;

// Rate the view designs at: the processor's, or 48 kHz when that is below 8 kHz.
double eqViewSampleRate (double processorRate) noexcept;
