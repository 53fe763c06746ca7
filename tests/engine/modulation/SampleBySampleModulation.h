#pragma once

#include "engine/modulation/VoiceModulation.h"

// The voice's LFOs and modulation sums stepped one sample at a time, as the voice would without
// rendering its LFOs a stretch ahead: the plain path the tests hold the engine's paths to.

// Start of each sample: Shared LFOs take their phase from the block clock, when attached. One that
// modulates nothing in the voice is only read on the last sample of a block (see
// accumulateModulation), so it takes its phase only there.
inline void applySharedLfoPhases (VoiceLfos& lfos, const SharedLfoPhases* shared, int sampleInBlock,
                                  bool lastSampleOfBlock = true) noexcept
{
    if (shared == nullptr)
        return;

    for (int i = 0; i < numVoiceLfos; ++i)
    {
        auto& lfo = lfos[(size_t) i];
        if (lfo.isShared() && (lastSampleOfBlock || modulatesVoice (lfo)))
            lfo.setSharedPhase (shared->cyclesAt (i, sampleInBlock));
    }
}

// End of each sample: advances every LFO that runs on the voice's own clock.
inline void advanceLfos (VoiceLfos& lfos, bool sharedClockAttached, double sampleRate) noexcept
{
    for (auto& lfo : lfos)
        if (lfo.runsOwnClock (sharedClockAttached))
            lfo.advance (sampleRate);
}

// accumulateModulationWith, evaluating the LFOs here. An LFO that modulates nothing in the voice is
// evaluated only when evaluateAllLfos is set (the last sample of a block): its value is a function of
// its phase alone, so skipping the samples in between changes nothing that is read. The LFOs that do
// modulate the voice refresh their display values only then too.
template <typename ModEnvelopeSlots>
void accumulateModulation (VoiceLfos& lfos, ModEnvelopeSlots& envelopes, ModTargets& targets,
                           bool evaluateAllLfos = true, bool stepUnheardEnvelopes = true) noexcept
{
    if (evaluateAllLfos)
        for (auto& lfo : lfos)
            if (! modulatesVoice (lfo))
                lfo.evaluate();
    accumulateModulationWith (
        lfos,
        [&lfos, evaluateAllLfos] (int i)
        {
            auto& lfo = lfos[(size_t) i];
            return evaluateAllLfos ? lfo.evaluate() : lfo.value();
        },
        envelopes, targets, stepUnheardEnvelopes);
}
