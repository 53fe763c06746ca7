#include "engine/modulation/VoiceModulation.h"

VoiceLfos makeVoiceLfos() noexcept
{
    VoiceLfos lfos;
    for (int i = 0; i < numVoiceLfos; ++i)
        lfos[(size_t) i].seed = i;
    return lfos;
}

void restartLfos (VoiceLfos& lfos) noexcept
{
    for (auto& lfo : lfos)
        if (! lfo.isShared())
            lfo.restart();
}

FxModValues sharedLfoFxModulation (const VoiceLfos& lfos, const SharedLfoPhases* shared) noexcept
{
    FxModValues fx;
    if (shared == nullptr)
        return fx;

    for (int i = 0; i < numVoiceLfos; ++i)
    {
        const auto& lfo = lfos[(size_t) i];
        if (! lfo.isShared())
            continue;

        LfoState atBlockStart = lfo; // evaluating moves the random cache; keep the voice's intact
        atBlockStart.setSharedPhase (shared->phase[i]);
        fx.add (lfo.target, atBlockStart.getValue() * lfo.depth);
    }
    return fx;
}
