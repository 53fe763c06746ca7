#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// Tempo-synced echo on a delay line that its owner keeps (sized with delayLineCapacityFor):
// out = (1 - mix) x dry + mix x echo, with the echo fed back into the line. Mix and feedback
// glide over 10 ms per channel; switching off clears the line.
class DelayFx
{
public:
    static constexpr double maxDelaySeconds = 4.0;

    struct Settings
    {
        bool enabled = false;
        int division = 0; // DelayDivision
        float mix = 0.0f; // 0..1
        float feedback = 0.0f; // 0..0.95
        double tempoBpm = 120.0;
        double sampleRate = 0.0; // of this block; 0 or less: the prepared rate
    };

    // Capacity the delay line needs so the longest echo fits at this rate.
    static int delayLineCapacityFor (double sampleRate) noexcept;

    // Samples of delay for one division at a tempo; the tempo is clamped to a sane range, the
    // result to 4 s and to the line's capacity (maxDelay, 0 for no limit).
    static int delayLengthInSamples (double sampleRate, double tempoBpm, int delayDivision, int maxDelay) noexcept;

    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer, juce::dsp::DelayLine<float>& delayLine, const Settings& settings);

private:
    bool active = false;
    float mix[2]{}, feedback[2]{};
    double sampleRate = 44100.0;
};
