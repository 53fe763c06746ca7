#pragma once

#include "engine/FxModValues.h"
#include "engine/LfoState.h"
#include "engine/ModTargets.h"
#include "engine/SharedLfoPhases.h"

#include <array>
#include <cmath>

// The per-sample modulation steps of a voice and its once-per-block effect reports,
// over the voice's four LFOs and four modulation envelopes.

constexpr int numVoiceLfos = 4;
constexpr int numModEnvelopes = 4;
using VoiceLfos = std::array<LfoState, numVoiceLfos>;

// Four LFOs with their seeds (the LFO number), as a voice holds them.
VoiceLfos makeVoiceLfos() noexcept;

// Start of each sample: Shared LFOs take their phase from the block clock, when attached. One that
// modulates nothing in the voice is only read on the last sample of a block (see
// accumulateModulation), so it takes its phase only there.
void applySharedLfoPhases (VoiceLfos& lfos, const SharedLfoPhases* shared, int sampleInBlock,
                           bool lastSampleOfBlock = true) noexcept;

// End of each sample: advances every LFO that runs on the voice's own clock.
void advanceLfos (VoiceLfos& lfos, bool sharedClockAttached, double sampleRate) noexcept;

// Normal note start: every LFO but the Shared ones restarts.
void restartLfos (VoiceLfos& lfos) noexcept;

// Effect modulation of the Shared LFOs at the start of the block; zero without a block
// clock. No depth threshold. The processor takes it from the first voice only.
FxModValues sharedLfoFxModulation (const VoiceLfos& lfos, const SharedLfoPhases* shared) noexcept;

// Whether an LFO adds anything inside the voice. One that does not is only read for the display
// and the effect report, which take the last sample of a block.
inline bool modulatesVoice (const LfoState& lfo) noexcept
{
    return ModTargets::isModulating (lfo.target, lfo.depth);
}

// Whether any LFO or modulation envelope adds anything inside the voice. Without one every
// modulation sum stays 0 for the block.
template <typename ModEnvelopeSlots>
bool anySourceModulatesVoice (const VoiceLfos& lfos, const ModEnvelopeSlots& envelopes) noexcept
{
    for (const auto& lfo : lfos)
        if (modulatesVoice (lfo))
            return true;
    for (const auto& slot : envelopes)
        if (ModTargets::isModulating (slot.target, slot.depth))
            return true;
    return false;
}

// Each sample, before anything reads modulation: clears the accumulators, evaluates LFOs 1..4 (gain applied) and
// steps modulation envelopes 1..4, adding each with a non-negligible depth. An LFO that modulates nothing
// in the voice is evaluated only when evaluateAllLfos is set (the last sample of a block): its value is a
// function of its phase alone, so skipping the samples in between changes nothing that is read.
template <typename ModEnvelopeSlots>
void accumulateModulation (VoiceLfos& lfos, ModEnvelopeSlots& envelopes, ModTargets& targets,
                           bool evaluateAllLfos = true) noexcept
{
    targets.clear();

    for (auto& lfo : lfos)
    {
        if (modulatesVoice (lfo))
            targets.addLfo (lfo.target, lfo.evaluate(), lfo.depth);
        else if (evaluateAllLfos)
            lfo.evaluate();
    }

    for (auto& slot : envelopes)
    {
        const float c = slot.step();
        targets.addModEnvelope (slot.target, c, slot.depth);
    }
}

// Each sample of a block in which no source modulates the voice (the sums stay 0): the
// modulation envelopes step, since their values are shown and reported, and the LFOs, which are
// only read at the block end, take their phase and are evaluated on the last sample.
template <typename ModEnvelopeSlots>
void stepUnheardModulation (VoiceLfos& lfos, const SharedLfoPhases* shared, ModEnvelopeSlots& envelopes,
                            int sampleInBlock, bool lastSampleOfBlock) noexcept
{
    if (lastSampleOfBlock)
    {
        applySharedLfoPhases (lfos, shared, sampleInBlock);
        for (auto& lfo : lfos)
            lfo.evaluate();
    }

    for (auto& slot : envelopes)
        slot.step();
}

// Effect modulation of this voice for the block: the last rendered value of every LFO
// not in Shared mode and of every modulation envelope, times depth. The processor
// averages it over the active voices.
template <typename ModEnvelopeSlots>
FxModValues voiceFxModulation (const VoiceLfos& lfos, const ModEnvelopeSlots& envelopes) noexcept
{
    FxModValues fx;

    for (const auto& lfo : lfos)
        if (! lfo.isShared())
            fx.add (lfo.target, lfo.displayValue * lfo.depth);

    for (const auto& slot : envelopes)
        fx.add (slot.target, slot.value * slot.depth);

    return fx;
}
