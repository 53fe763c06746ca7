/*
 * Forwards the voice's per-sample modulation to the free functions of VoiceModulation.h, passing
 * its LFOs, shared phase clock, modulation envelopes and target sums. Each sample either evaluates
 * modulation or, when no source modulates the voice, only steps the unheard sources; LFO phases
 * then advance.
 */
#include "engine/SynthVoice.h"

void SynthVoice::evaluateModulation (int samplePosition, bool lastSampleOfBlock) noexcept
{
    applySharedLfoPhases (lfos, sharedLfoPhases, samplePosition, lastSampleOfBlock);
    accumulateModulation (lfos, modEnvelopes, mod, lastSampleOfBlock);
}

void SynthVoice::stepUnheardModulationSources (int samplePosition, bool lastSampleOfBlock) noexcept
{
    stepUnheardModulation (lfos, sharedLfoPhases, modEnvelopes, samplePosition, lastSampleOfBlock);
}

void SynthVoice::advanceLfoPhases() noexcept
{
    advanceLfos (lfos, sharedLfoPhases != nullptr, sampleRate);
}

FxModValues SynthVoice::getSharedLfoFxModulation() const noexcept
{
    return sharedLfoFxModulation (lfos, sharedLfoPhases);
}

FxModValues SynthVoice::getVoiceFxModulation() const noexcept
{
    return voiceFxModulation (lfos, modEnvelopes);
}
