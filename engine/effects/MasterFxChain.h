#pragma once

#include "engine/modulation/FxModValues.h"
#include "engine/effects/ChorusFx.h"
#include "engine/effects/DelayFx.h"
#include "engine/effects/FlangerPhaserFx.h"
#include "engine/effects/FxParams.h"
#include "engine/effects/GritFx.h"
#include "engine/effects/ReverbFx.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <array>

// The effect block run on the summed voices once per block: a modulation effect (chorus,
// flanger or phaser), a tempo-synced delay, "Grit" distortion and the reverb, in that order.
// Each stage is its own class; the chain adds the effect modulation of the block to the
// parameter values, clamps the sums and hands each stage its settings. Every stage smooths
// its settings per sample. Works in place on a mono or stereo buffer.
class MasterFxChain
{
public:
    static constexpr int numSlots = 4;
    static constexpr int ringLength = FlangerPhaserFx::ringLength; // per channel, flanger and phaser
    static constexpr int chorusChunk = ChorusFx::chunkLength; // chorus centre delay is updated this often
    static constexpr double maxDelaySeconds = DelayFx::maxDelaySeconds;

    // Capacity the processor's delay line needs so the longest echo fits at this rate.
    static int delayLineCapacityFor (double sampleRate) noexcept;

    // Samples of delay for one division at a tempo; the tempo is clamped to a sane range, the
    // result to 4 s and to the line's capacity (maxDelay, 0 for no limit).
    static int delayLengthInSamples (double sampleRate, double tempoBpm, int delayDivision, int maxDelay) noexcept;

    void prepare (double sampleRate, int maximumBlockSize);
    void reset();
    void resetSlot (int slot);

    void processModulation (juce::AudioBuffer<float>& buffer, int slot, const FxParams& params, const FxModValues& fx);
    void processDelay (juce::AudioBuffer<float>& buffer, juce::dsp::DelayLine<float>& delayLine, const FxParams& params,
                       const FxModValues& fx, double sampleRate, double tempoBpm);
    void processGrit (juce::AudioBuffer<float>& buffer, const FxParams& params, const FxModValues& fx);
    void processReverb (juce::AudioBuffer<float>& buffer, const FxParams& params, const FxModValues& fx);

private:
    // A slot runs one modulation type at a time; changing the type resets the slot, so no
    // state of one type carries over into another.
    struct ModSlot
    {
        ChorusFx chorus;
        FlangerPhaserFx flangerPhaser;
        int type = -1; // ModFxType, -1 after a reset
    };

    std::array<ModSlot, numSlots> slots;
    DelayFx delay;
    GritFx grit;
    ReverbFx reverb;
};
