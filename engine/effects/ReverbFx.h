#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <vector>

// Send reverb: the dry signal stays at full level and the reverberated signal is added at the
// (smoothed) mix. Seven modes retune the core and add a shimmer loop, ducking or a gate.
class ReverbFx
{
public:
    struct Settings
    {
        float size = 0.5f, decay = 0.5f, mix = 0.0f, width = 0.0f;
        float preDelayMs = 0.0f;
        float shimmer = 0.0f, duck = 0.0f;
        float holdMs = 150.0f;
        int mode = 0; // ReverbMode
        bool enabled = false;
    };

    void prepare (double sampleRate, int maximumBlockSize);
    void reset();
    void process (juce::AudioBuffer<float>& buffer, const Settings& settings);

private:
    void processChunk (juce::AudioBuffer<float>& buffer, int start, int n, const Settings& settings);
    void runWetPath (int n, const Settings& settings);
    void shimmerRead (int n, float amountStart, float amountEnd, float scale);
    void shimmerWrite (int n, float decay);
    void clearShimmer();

    juce::SmoothedValue<float> shimmerAmount, duckAmount, mixAmount;

    double sampleRate = 44100.0;
    int blockSize = 1;
    bool active = false;
    bool ducked = false, gated = false;

    juce::AudioBuffer<float> wet;
    juce::Reverb core;

    juce::dsp::DelayLine<float> preDelay;
    juce::SmoothedValue<float> preDelaySamples;
    bool preDelayStarted = false;

    std::vector<float> shimmerLeft, shimmerRight;
    std::vector<float> shimmerCos, shimmerSin; // tap cross-fade gains per read counter
    int shimmerLength = 0;
    int shimmerWriteIndex = 0;
    int shimmerReadCounter = 0;
    float shimmerLowpass[2]{}, shimmerPrevIn[2]{}, shimmerPrevHighpass[2]{};
    float c40 = 0.0f;

    int lastMode = -1;
    float brightState[2]{};
    float duckFollower = 0.0f;
    int gateCounter = 0;
    float gateGain = 0.0f;
    std::vector<float> gateGains;
};
