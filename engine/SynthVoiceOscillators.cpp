#include "engine/SynthVoice.h"

#include <cmath>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

double wrapOnce (double phase) noexcept
{
    return phase > twoPi ? phase - twoPi : phase;
}
} // namespace

double SynthVoice::mixOscillators (float unisonNow) noexcept
{
    double out = 0.0;
    if (unisonNow <= 0.001f)
    {
        for (size_t k = 0; k < 3; ++k)
            out += (double) oscillators[k].readFat (oscillators[k].phase, fatPhases[k].data(), fatNow[k]) * mixNow[k];
        return out;
    }

    const double c = std::min (unisonNow, 1.0f);
    const bool layersSound = c >= 0.05;
    const double b = layersSound ? c : 0.0;
    const double g = 1.0 / std::sqrt (1.0 + 2.0 * b * b);
    for (size_t k = 0; k < 3; ++k)
    {
        const auto& osc = oscillators[k];
        const double* copies = fatPhases[k].data();
        double o = osc.readFat (osc.phase, copies, fatNow[k]) * g;
        if (layersSound)
            o += c * g * ((double) osc.readFat (unisonPhases[k][1], copies, fatNow[k])
                          + (double) osc.readFat (unisonPhases[k][2], copies, fatNow[k]));
        out += o * mixNow[k];
    }
    return out;
}

void SynthVoice::advanceOscillatorPhases (float unisonNow) noexcept
{
    using namespace VoiceModTarget;
    const double octave = mod.octaveFactor();

    for (size_t k = 0; k < 3; ++k)
    {
        auto& osc = oscillators[k];
        const int base = osc1Wave + 5 * (int) k;
        const double pitch = std::exp2 (mod.get (base + 1) / 12.0) * octave * std::exp2 (mod.get (base + 2) / 1200.0);
        const double drifted = driftFactors[k];

        osc.phase = wrapOnce (osc.phase + drifted * osc.increment * pitch);
        osc.increment = osc.nextIncrement;

        const double step = drifted * osc.increment * pitch;
        for (size_t j = 0; j < 3; ++j)
            unisonPhases[k][j] = wrapOnce (unisonPhases[k][j] + step * std::exp2 (unisonNow * unisonDetunes[j] * 10.0 / 1200.0));

        const float fat = fatNow[k];
        const float jitter = std::clamp ((fat - 0.8f) * 5.0f, 0.0f, 1.0f);
        for (size_t i = 0; i < 9; ++i)
        {
            double cents = (double) fatPattern[i] * fat * 40.0;
            if (i >= 1 && jitter > 0.01f)
                cents += (2.0 * fatRandom.nextFloat() - 1.0) * jitter * 10.0;
            fatPhases[k][i] = wrapOnce (fatPhases[k][i] + std::exp2 (cents / 1200.0) * step);
        }
    }
}
