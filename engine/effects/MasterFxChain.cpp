/*
 * Turns the block's parameter snapshot plus effect modulation into settings for each stage,
 * clamping every sum to that stage's range. It owns the stages: four modulation slots, a delay,
 * the grit and the reverb. prepare replaces a non-positive sample rate with 44100 Hz and then
 * resets everything. The caller drives the stages through the process methods and supplies the
 * delay line, which must be sized with delayLineCapacityFor. A slot is reset whenever its
 * modulation type changes or the effect is switched off.
 */
#include "engine/effects/MasterFxChain.h"
#include "engine/ChoiceTypes.h"

#include <cmath>

using fxsmoothing::clamp01;

// Forwards to DelayFx, which holds the sizing rule.
int MasterFxChain::delayLineCapacityFor (double sampleRate) noexcept
{
    return DelayFx::delayLineCapacityFor (sampleRate);
}

int MasterFxChain::delayLengthInSamples (double sampleRate, double tempoBpm, int delayDivision, int maxDelay) noexcept
{
    return DelayFx::delayLengthInSamples (sampleRate, tempoBpm, delayDivision, maxDelay);
}

void MasterFxChain::prepare (double newSampleRate, int maximumBlockSize)
{
    const auto sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;

    for (auto& slot : slots)
    {
        slot.chorus.prepare (sampleRate);
        slot.flangerPhaser.prepare (sampleRate);
    }
    delay.prepare (sampleRate);
    grit.prepare (sampleRate);
    reverb.prepare (sampleRate, maximumBlockSize);

    reset();
}

void MasterFxChain::reset()
{
    for (int n = 0; n < numSlots; ++n)
        resetSlot (n);
    delay.reset();
    grit.reset();
    reverb.reset();
}

void MasterFxChain::resetSlot (int slotIndex)
{
    // An out-of-range index is clamped to the first or last slot.
    auto& slot = slots[(size_t) juce::jlimit (0, numSlots - 1, slotIndex)];
    slot.chorus.reset();
    slot.flangerPhaser.reset();
    // A type of -1 makes the next enabled block register a type change and reset the slot again
    // before use.
    slot.type = -1;
}

void MasterFxChain::processModulation (juce::AudioBuffer<float>& buffer, int slotIndex, const FxParams& params,
                                       const FxModValues& fx)
{
    const auto n = juce::jlimit (0, numSlots - 1, slotIndex);
    auto& slot = slots[(size_t) n];

    if (! params.modEnable)
    {
        // The reset happens once, on switch-off; later disabled blocks return at once.
        if (slot.type != -1)
            resetSlot (n);
        return;
    }

    if (params.modType != slot.type)
    {
        // A switch between flanger and phaser also resets, because both share one FlangerPhaserFx.
        resetSlot (n);
        slot.type = params.modType;
    }

    const auto rate = clamp01 (params.modRate + fx.modRate);
    const auto depth = clamp01 (params.modDepth + fx.modDepth);
    const auto mix = clamp01 (params.modMix + fx.modMix);
    const auto tone = juce::jlimit (-1.0f, 1.0f, params.modTone + fx.modTone);
    // A tone of 1 gives about 1.995, -1 gives about 0.501 and 0 gives 1.
    const auto toneGain = std::pow (10.0f, 6.0f * tone / 20.0f); // +-6 dB

    switch (slot.type)
    {
        case static_cast<int> (ModFxType::chorus):
            slot.chorus.process (buffer, { rate, depth, clamp01 (params.modDelay + fx.modDelay), mix, toneGain });
            break;
        case static_cast<int> (ModFxType::flanger):
        case static_cast<int> (ModFxType::phaser):
            // The braced values fill Settings in declaration order: rate, depth, mix, feedback,
            // toneGain, then the phaser flag.
            slot.flangerPhaser.process (buffer,
                                        { rate, depth, mix,
                                          juce::jlimit (0.0f, 0.95f, params.modFeedback + fx.modFeedback), toneGain,
                                          slot.type == static_cast<int> (ModFxType::phaser) });
            break;
        // Any other type leaves the buffer unchanged.
        default: break;
    }
}

void MasterFxChain::processDelay (juce::AudioBuffer<float>& buffer, juce::dsp::DelayLine<float>& delayLine,
                                  const FxParams& params, const FxModValues& fx, double blockSampleRate,
                                  double tempoBpm)
{
    DelayFx::Settings settings;
    settings.enabled = params.delayEnable;
    settings.division = params.delayDivision;
    settings.mix = clamp01 (params.delayMix + fx.delayMix);
    settings.feedback = juce::jlimit (0.0f, 0.95f, params.delayFeedback + fx.delayFeedback);
    settings.tempoBpm = tempoBpm;
    // A block rate of 0 or less makes DelayFx use its prepared rate.
    settings.sampleRate = blockSampleRate;
    delay.process (buffer, delayLine, settings);
}

void MasterFxChain::processGrit (juce::AudioBuffer<float>& buffer, const FxParams& params, const FxModValues& fx)
{
    GritFx::Settings settings;
    settings.enabled = params.gritEnable;
    settings.warm = clamp01 (params.gritWarm + fx.gritWarm);
    settings.tube = clamp01 (params.gritTube + fx.gritTube);
    settings.crush = clamp01 (params.gritCrush + fx.gritCrush);
    grit.process (buffer, settings);
}

void MasterFxChain::processReverb (juce::AudioBuffer<float>& buffer, const FxParams& params, const FxModValues& fx)
{
    ReverbFx::Settings settings;
    settings.size = clamp01 (params.reverbSize + fx.reverbSize);
    settings.decay = clamp01 (params.reverbDecay + fx.reverbDecay);
    settings.mix = clamp01 (params.reverbMix + fx.reverbMix);
    settings.width = clamp01 (params.reverbWidth + fx.reverbWidth);
    // Pre-delay is held to 0..200 ms.
    settings.preDelayMs = juce::jlimit (0.0f, 200.0f, params.reverbPreDelay + fx.reverbPreDelay);
    settings.shimmer = clamp01 (params.reverbShimmer + fx.reverbShimmer);
    settings.duck = clamp01 (params.reverbDuck + fx.reverbDuck);
    // The hold time takes the reverbGate modulation and is clamped to 20..500 ms.
    settings.holdMs = juce::jlimit (20.0f, 500.0f, params.reverbHold + fx.reverbGate);
    settings.mode = params.reverbMode;
    settings.enabled = params.reverbEnable;
    reverb.process (buffer, settings);
}
