#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// "Grit" distortion, in double precision per sample: a warm soft clip, a tube-like soft limit to a
// ceiling, bit reduction (16 bits down to 1 as crush rises) and a sample hold of up to 32
// samples. The four amounts glide over 2 ms and start at their targets when switched on.
class GritFx
{
public:
    struct Settings
    {
        bool enabled = false;
        float warm = 0.0f, tube = 0.0f, crush = 0.0f; // 0..1
    };

    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer, const Settings& settings);

private:
    float warm = 0.0f, tube = 0.0f, bits = 16.0f, crush = 0.0f;
    bool started = false;
    float k = 0.0f; // 2 ms smoothing

    double hold[2]{};
    int holdCounter[2]{};
};
