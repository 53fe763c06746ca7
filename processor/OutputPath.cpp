#include "processor/PluginProcessor.h"
#include "engine/voice/SynthVoice.h"
#include "processor/EffectParameterAssembly.h"

// Shared LFOs are the same in every voice, so the first voice reports them once; what each voice
// modulates on its own is averaged over the voices that sound.
FxModValues SynthAudioProcessor::gatherFxModulation() const noexcept
{
    FxModValues result;
    FxModValues voiceSum;
    int activeVoices = 0;
    bool first = true;

    for (int v = 0; v < synth.getNumVoices(); ++v)
    {
        auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (v));
        if (voice == nullptr)
            continue;

        if (first)
        {
            result = voice->getSharedLfoFxModulation();
            first = false;
        }

        if (voice->isVoiceActive())
        {
            voiceSum.addScaled (voice->getVoiceFxModulation(), 1.0f);
            ++activeVoices;
        }
    }

    if (activeVoices > 0)
        result.addScaled (voiceSum, 1.0f / (float) activeVoices);

    return result;
}

void SynthAudioProcessor::processEffectsAndOutput (juce::AudioBuffer<float>& buffer)
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    if (numChannels == 0 || numSamples == 0)
        return;

    const auto fxMod = gatherFxModulation();
    const auto fx = makeFxParams (parameterSnapshot.data());

    dcBlocker.process (buffer);
    masterFx.processModulation (buffer, 0, fx, fxMod);
    masterFx.processDelay (buffer, delayLine, fx, fxMod, blockSampleRate(), currentTempo);
    masterFx.processGrit (buffer, fx, fxMod);
    // Only behind the grit: a second high-pass on every sound would take twice its share of the
    // lowest bass.
    if (fx.gritEnable)
        gritDcBlocker.process (buffer);
    else
        gritDcBlocker.reset();
    masterFx.processReverb (buffer, fx, fxMod);

    outputEq.process (buffer, makeEqParams (parameterSnapshot.data(), fxMod));

    if (! buffer.hasBeenCleared())
        buffer.applyGain (fx.outputVolume);

    // Non-finite samples mean an effect state went bad; they are silenced here and the
    // effects start clean in the next block.
    if (outputLimiter.process (buffer, numChannels, numSamples))
        effectsResetRequested.store (true);
}
