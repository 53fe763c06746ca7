#pragma once

#include "engine/effects/ToneTilt.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// "Chorus" modulation effect: the framework's chorus runs on a wet copy of the input and the
// toned wet signal is added to the dry signal, which stays at full level. The centre delay and
// the mix glide over 2 ms and start at their targets after a reset.
class ChorusFx
{
public:
    static constexpr int chunkLength = 16; // the centre delay is updated this often

    struct Settings
    {
        float rate = 0.0f, depth = 0.0f; // 0..1
        float delay = 0.0f; // 0..1, centre delay 5 to 30 ms
        float mix = 0.0f; // 0..1
        float toneGain = 1.0f; // tilt gain, 0.5 to 2
    };

    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer, const Settings& settings);

private:
    juce::dsp::Chorus<float> chorus;
    bool prepared = false;

    float mix = 0.0f;
    bool mixStarted = false;
    float centreDelayMs = 0.0f;
    bool centreDelayStarted = false;

    ToneTilt tone;
    ToneTilt::State toneState[2];
    float k = 0.0f; // 2 ms smoothing
};
