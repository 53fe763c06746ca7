#pragma once

#include "engine/effects/FxSmoothing.h"

// Tilt around 1 kHz on the wet signal of the modulation effects: a gain above 1 raises the
// highs and lowers the lows by the same factor. The gain glides over 20 ms, one state per
// channel.
class ToneTilt
{
public:
    struct State
    {
        float lowpass = 0.0f;
        float gain = 1.0f;
    };

    void prepare (double sampleRate) noexcept
    {
        lowpassCoeff = static_cast<float> (std::exp (-juce::MathConstants<double>::twoPi * 1000.0 / sampleRate));
        gainCoeff = fxsmoothing::coefficient (0.02, sampleRate);
    }

    float process (float wet, State& state, float targetGain) const noexcept
    {
        state.lowpass = wet + (state.lowpass - wet) * lowpassCoeff;
        state.gain = fxsmoothing::step (state.gain, targetGain, gainCoeff);
        return (wet - state.lowpass) * state.gain + state.lowpass / state.gain;
    }

private:
    float lowpassCoeff = 0.0f, gainCoeff = 0.0f;
};
