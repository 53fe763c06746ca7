#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Fixed safety limiter at the very end of the output path: instant gain reduction above
// 0.794 (about -2 dBFS), 30 ms hold, 150 ms release, and a soft clip that never passes 0.891.
class OutputLimiter
{
public:
    static constexpr float threshold = 0.794f;
    static constexpr float ceiling = 0.891f;

    void prepare (double sampleRate);

    // Gains back to 1 and hold cleared (the effects reset).
    void resetGain() noexcept;

    // Limits the first numChannels channels in place. Non-finite samples are replaced by
    // silence; returns true when any was found, so the caller can reset the effect states
    // that produced them.
    bool process (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    float getGain() const noexcept { return static_cast<float> (gain); }
    float getSmoothedGain() const noexcept { return static_cast<float> (smoothedGain); }

private:
    float attackCoeff = 1.0f;
    float releaseCoeff = 1.0f;
    int holdSamples = 0;
    int holdCounter = 0;
    // Kept in double: in float the release step near unity falls below the rounding step and
    // the gain would stall around 0.9998 instead of reaching the snap to exactly 1.
    double gain = 1.0;
    double smoothedGain = 1.0;
};
