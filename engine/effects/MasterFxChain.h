#pragma once

#include "engine/modulation/FxModValues.h"
#include "engine/effects/FxParams.h"
#include "engine/effects/ReverbFx.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <vector>

// The effect block run on the summed voices once per block: a modulation effect (chorus,
// flanger or phaser), a tempo-synced delay, "Grit" distortion and the reverb, in that order.
// Every stage adds the effect modulation of the block to its settings and smooths them per
// sample. Works in place on a mono or stereo buffer.
class MasterFxChain
{
public:
    static constexpr int numSlots = 4;
    static constexpr int ringLength = 4410;           // per channel, flanger and phaser
    static constexpr int chorusChunk = 16;            // chorus centre delay is updated this often
    static constexpr double maxDelaySeconds = 4.0;

    // Capacity the processor's delay line needs so the longest echo fits at this rate.
    static int delayLineCapacityFor (double sampleRate) noexcept;

    // Samples of delay for one division at a tempo; the tempo is clamped to a sane range, the
    // result to 4 s and to the line's capacity (maxDelay, 0 for no limit).
    static int delayLengthInSamples (double sampleRate, double tempoBpm, int delayDivision, int maxDelay) noexcept;

    void prepare (double sampleRate, int maximumBlockSize);
    void reset();
    void resetSlot (int slot);

    void processModulation (juce::AudioBuffer<float>& buffer, int slot, const FxParams& params, const FxModValues& fx);
    void processDelay (juce::AudioBuffer<float>& buffer, juce::dsp::DelayLine<float>& delayLine,
                       const FxParams& params, const FxModValues& fx, double sampleRate, double tempoBpm);
    void processGrit (juce::AudioBuffer<float>& buffer, const FxParams& params, const FxModValues& fx);
    void processReverb (juce::AudioBuffer<float>& buffer, const FxParams& params, const FxModValues& fx);

private:
    struct ModSlot
    {
        // Flanger and phaser smoothers.
        float rate = 0.0f, depth = 0.0f, feedback = 0.0f, mix = 0.0f;
        bool flangerPhaserStarted = false;

        float chorusMix = 0.0f;
        bool chorusMixStarted = false;
        float centreDelayMs = 0.0f;
        bool centreDelayStarted = false;

        float toneLowpass[2] {};
        float toneGain[2] { 1.0f, 1.0f };

        double lfoPhase = 0.0;
        float allpass[2][4] {};
        float phaserFeedback[2] {};
        int writeIndex = 0;
        std::vector<float> ring;                      // two channels of ringLength, sized in prepare

        int type = -1;
    };

    struct ModSettings
    {
        float rate, depth, mix, delay, feedback, toneGain;
    };

    void processChorus (juce::AudioBuffer<float>& buffer, int slot, const ModSettings& s);
    void processFlangerPhaser (juce::AudioBuffer<float>& buffer, int slot, const ModSettings& s, bool phaser);

    std::array<ModSlot, numSlots> slots;

    // Grit smoothers.
    float gritWarm = 0.0f, gritTube = 0.0f, gritBits = 16.0f, gritCrush = 0.0f;
    bool gritStarted = false;
    float k = 0.0f;                                   // 2 ms smoothing

    ReverbFx reverb;

    bool delayActive = false;
    float delayMix[2] {}, delayFeedback[2] {};

    std::array<juce::dsp::Chorus<float>, numSlots> choruses;

    float toneCoeff = 0.0f, toneGainCoeff = 0.0f;
    double sampleRate = 44100.0;

    double gritHold[2] {};
    int gritHoldCounter[2] {};
};
