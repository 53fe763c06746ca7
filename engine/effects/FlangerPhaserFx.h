#pragma once

#include "engine/effects/ToneTilt.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

// "Flanger" and "Phaser" modulation effects, swept by one sine LFO: the flanger reads a ring
// 0.5 to 5 ms behind the input, the phaser runs four all-pass stages between 200 and 1600 Hz.
// The toned wet signal is added to the dry signal, which stays at full level. Rate, depth,
// feedback and mix glide over 2 ms and start at their targets after a reset.
class FlangerPhaserFx
{
public:
    static constexpr int ringLength = 4410; // per channel

    struct Settings
    {
        float rate = 0.0f, depth = 0.0f, mix = 0.0f; // 0..1
        float feedback = 0.0f; // 0..0.95
        float toneGain = 1.0f; // tilt gain, 0.5 to 2
        bool phaser = false; // false: flanger
    };

    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer, const Settings& settings);

private:
    float rate = 0.0f, depth = 0.0f, feedback = 0.0f, mix = 0.0f;
    bool started = false;

    ToneTilt tone;
    ToneTilt::State toneState[2];

    double lfoPhase = 0.0; // cycles
    float allpass[2][4]{};
    float phaserFeedback[2]{};
    int writeIndex = 0;
    std::vector<float> ring; // two channels of ringLength, sized in prepare

    double sampleRate = 44100.0;
    float k = 0.0f; // 2 ms smoothing
};
