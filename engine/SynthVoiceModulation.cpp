#include "engine/SynthVoice.h"

#include <cmath>

void SynthVoice::evaluateModulation (int samplePosition) noexcept
{
    if (sharedLfoPhases != nullptr)
        for (int i = 0; i < 4; ++i)
            if (lfos[(size_t) i].isShared())
                lfos[(size_t) i].setSharedPhase (sharedLfoPhases->cyclesAt (i, samplePosition));

    mod.clear();
    for (auto& lfo : lfos)
    {
        const float v = lfo.evaluate();
        if (std::abs (lfo.depth) > ModTargets::depthThreshold)
            mod.addLfo (lfo.target, v, lfo.depth);
    }
    for (auto& slot : modEnvelopes)
    {
        const float v = slot.step();
        if (std::abs (slot.depth) > ModTargets::depthThreshold)
            mod.addModEnvelope (slot.target, v, slot.depth);
    }
}

void SynthVoice::advanceLfoPhases() noexcept
{
    const bool clockAttached = sharedLfoPhases != nullptr;
    for (auto& lfo : lfos)
        if (lfo.runsOwnClock (clockAttached))
            lfo.advance (sampleRate);
}

FxModValues SynthVoice::getSharedLfoFxModulation() const noexcept
{
    FxModValues values;
    if (sharedLfoPhases == nullptr)
        return values;

    for (int i = 0; i < 4; ++i)
    {
        if (! lfos[(size_t) i].isShared())
            continue;
        LfoState copy = lfos[(size_t) i];
        copy.setSharedPhase (sharedLfoPhases->phase[i]);
        values.add (copy.target, copy.evaluate() * copy.depth);
    }
    return values;
}

FxModValues SynthVoice::getVoiceFxModulation() const noexcept
{
    FxModValues values;
    for (const auto& lfo : lfos)
        if (! lfo.isShared())
            values.add (lfo.target, lfo.displayValue * lfo.depth);
    for (const auto& slot : modEnvelopes)
        values.add (slot.target, slot.value * slot.depth);
    return values;
}
