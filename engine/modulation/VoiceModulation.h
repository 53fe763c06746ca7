#pragma once

#include "engine/modulation/AdsrEnvelope.h"
#include "engine/modulation/FxModValues.h"
#include "engine/modulation/LfoState.h"
#include "engine/modulation/ModTargets.h"
#include "engine/modulation/SharedLfoPhases.h"

#include <array>
#include <cmath>

// The per-sample modulation steps of a voice and its once-per-block effect reports,
// over the voice's four LFOs and four modulation envelopes.

constexpr int numVoiceLfos = 4;
constexpr int numModEnvelopes = 4;
using VoiceLfos = std::array<LfoState, numVoiceLfos>;

// Four LFOs with their seeds (the LFO number), as a voice holds them.
VoiceLfos makeVoiceLfos() noexcept;

// Whether an LFO adds anything inside the voice. One that does not is only read for the display
// and the effect report, which take the last sample of a block.
inline bool modulatesVoice (const LfoState& lfo) noexcept { return ModTargets::isModulating (lfo.target, lfo.depth); }

// Normal note start: every LFO but the Shared ones restarts.
void restartLfos (VoiceLfos& lfos) noexcept;

// Effect modulation of the Shared LFOs at the start of the block; zero without a block
// clock. No depth threshold. The processor takes it from the first voice only.
FxModValues sharedLfoFxModulation (const VoiceLfos& lfos, const SharedLfoPhases* shared) noexcept;

// Whether any LFO or modulation envelope adds to a voice target for which isTarget holds.
template <typename ModEnvelopeSlots, typename IsTarget>
bool anySourceModulates (const VoiceLfos& lfos, const ModEnvelopeSlots& envelopes, IsTarget&& isTarget) noexcept
{
    for (const auto& lfo : lfos)
        if (modulatesVoice (lfo) && isTarget (lfo.target))
            return true;
    for (const auto& slot : envelopes)
        if (ModTargets::isModulating (slot.target, slot.depth) && isTarget (slot.target))
            return true;
    return false;
}

// Whether any LFO or modulation envelope adds anything inside the voice. Without one every
// modulation sum stays 0 for the block.
template <typename ModEnvelopeSlots>
bool anySourceModulatesVoice (const VoiceLfos& lfos, const ModEnvelopeSlots& envelopes) noexcept
{
    return anySourceModulates (lfos, envelopes, [] (int) { return true; });
}

// Each sample, before anything reads modulation: clears the accumulators, adds LFOs 1..4 (gain
// applied, lfoValue (i) giving LFO i's value) and steps modulation envelopes 1..4, adding each with a
// non-negligible depth. With stepUnheardEnvelopes false, a modulation envelope that adds nothing
// inside the voice is not stepped here: the caller steps it for the whole block with
// stepUnheardModEnvelopes instead.
template <typename ModEnvelopeSlots, typename LfoValue>
void accumulateModulationWith (const VoiceLfos& lfos, LfoValue&& lfoValue, ModEnvelopeSlots& envelopes,
                               ModTargets& targets, bool stepUnheardEnvelopes) noexcept
{
    targets.clear();

    for (int i = 0; i < numVoiceLfos; ++i)
    {
        const auto& lfo = lfos[(size_t) i];
        if (modulatesVoice (lfo))
            targets.addFromModulatingSource (lfo.target, lfoValue (i), lfo.depth);
    }

    for (auto& slot : envelopes)
    {
        if (ModTargets::isModulating (slot.target, slot.depth))
            targets.addFromModulatingSource (slot.target, slot.step(), slot.depth);
        else if (stepUnheardEnvelopes)
            slot.step();
    }
}

// The LFOs of a stretch of samples rendered ahead of the samples that read them. Nothing in a voice
// moves an LFO but its own clock or the block clock, so each LFO runs the stretch on its own, with
// the calls the samples would make one by one (block clock phase, value, advance), and in the same
// order: values[i][n] is what LFO i adds at sample firstSample + n, for every LFO that modulates the
// voice. The display values are refreshed at lastSampleOfBlock when it lies in the stretch.
constexpr int maxLfoStretch = 64;
using LfoStretchValues = std::array<std::array<float, maxLfoStretch>, numVoiceLfos>;
void renderLfoStretch (VoiceLfos& lfos, const SharedLfoPhases* shared, int firstSample, int count,
                       int lastSampleOfBlock, double sampleRate, LfoStretchValues& values) noexcept;

// count samples of an LFO whose value nothing reads but the display and the effect report: it
// advances every sample and is evaluated at lastSampleOfBlock (when that lies among the samples),
// after taking the block clock's phase there.
void stepUnreadLfo (LfoState& lfo, int index, const SharedLfoPhases* shared, int firstSample, int count,
                    int lastSampleOfBlock, double sampleRate) noexcept;

// Steps a modulation envelope count samples. Idle or sustaining, its level stays put: two steps
// in that stage settle its value and display segment, and the steps after those change nothing.
template <typename ModEnvelopeSlot>
void stepModEnvelopeSamples (ModEnvelopeSlot& slot, int count) noexcept
{
    int stepsAtRest = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto stage = slot.envelope.stage;
        if (stage == EnvelopeStage::idle || stage == EnvelopeStage::sustain)
        {
            if (stepsAtRest == 2)
                return;
            ++stepsAtRest;
        }
        slot.step();
    }
}

// The modulation envelopes that add nothing inside the voice, stepped count samples at once. Nothing
// in the voice reads them: only their values at the end of the block are shown and reported, and
// stepping an envelope depends on nothing but its own state, so the block can be stepped ahead of
// the samples that read the others (see accumulateModulation).
template <typename ModEnvelopeSlots>
void stepUnheardModEnvelopes (ModEnvelopeSlots& envelopes, int count) noexcept
{
    for (auto& slot : envelopes)
        if (! ModTargets::isModulating (slot.target, slot.depth))
            stepModEnvelopeSamples (slot, count);
}

// A whole block (samples startSample..endSample - 1) in which no source modulates the voice (the
// sums stay 0). Nothing in the voice reads these sources meanwhile, so each runs its block on its
// own, with the results of stepping everything sample by sample: the modulation envelopes step
// every sample, since their values are shown and reported; the LFOs advance every sample and are
// evaluated on the last one (their value is only read at the block end), after taking the block
// clock's phase there.
template <typename ModEnvelopeSlots>
void stepUnheardModulationBlock (VoiceLfos& lfos, const SharedLfoPhases* shared, ModEnvelopeSlots& envelopes,
                                 int startSample, int endSample, double sampleRate) noexcept
{
    const int count = endSample - startSample;
    if (count <= 0)
        return;

    for (int i = 0; i < numVoiceLfos; ++i)
        stepUnreadLfo (lfos[(size_t) i], i, shared, startSample, count, endSample - 1, sampleRate);

    for (auto& slot : envelopes)
        stepModEnvelopeSamples (slot, count);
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
