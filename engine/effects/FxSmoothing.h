#pragma once

#include <juce_core/juce_core.h>
#include <cmath>

// One-pole smoothing shared by the effect stages: a smoothed value moves toward its target by
// s = target + (s - target) x c once per sample, with c = exp (-1 / (time x sample rate)).
namespace fxsmoothing
{
inline float coefficient (double seconds, double sampleRate) noexcept
{
    return static_cast<float> (std::exp (-1.0 / (seconds * sampleRate)));
}

inline float step (float current, float target, float coefficient) noexcept
{
    return target + (current - target) * coefficient;
}

inline float clamp01 (float x) noexcept { return juce::jlimit (0.0f, 1.0f, x); }
} // namespace fxsmoothing
