/*
 * Drives a voice's four LFOs: seeding them, restarting them at note start, reporting the Shared
 * ones' effect modulation, and advancing them over a stretch of samples. renderLfoStretch is the
 * per-stretch entry point. It hands each LFO that adds nothing inside the voice to stepUnreadLfo,
 * and fills per-sample values for the others. Those whose values are plain are first collected as
 * angles or random positions, then turned into values in one pass.
 */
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

void stepUnreadLfo (LfoState& lfo, int index, const SharedLfoPhases* shared, int firstSample, int count,
                    int lastSampleOfBlock, double sampleRate) noexcept
{
    const bool clockAttached = shared != nullptr;
    // For example, firstSample 64, count 64 and lastSampleOfBlock 127 give lastIndex 63. The LFO
    // advances 63 samples, is evaluated, then advances the remaining 1.
    const int lastIndex = lastSampleOfBlock - firstSample;
    if (lastIndex < 0 || lastIndex >= count)
    {
        // The block's last sample is outside this stretch, so nothing is evaluated and the LFO
        // only advances.
        lfo.advanceSamples (count, clockAttached, sampleRate);
        return;
    }
    lfo.advanceSamples (lastIndex, clockAttached, sampleRate);
    if (lfo.isShared() && clockAttached)
        lfo.setSharedPhase (shared->cyclesAt (index, lastSampleOfBlock));
    lfo.evaluate();
    lfo.advanceSamples (count - lastIndex, clockAttached, sampleRate);
}

void renderLfoStretch (VoiceLfos& lfos, const SharedLfoPhases* shared, int firstSample, int count,
                       int lastSampleOfBlock, double sampleRate, LfoStretchValues& values) noexcept
{
    const bool clockAttached = shared != nullptr;
    for (int i = 0; i < numVoiceLfos; ++i)
    {
        auto& lfo = lfos[(size_t) i];
        auto& out = values[(size_t) i];
        const bool read = modulatesVoice (lfo);
        if (! read)
        {
            stepUnreadLfo (lfo, i, shared, firstSample, count, lastSampleOfBlock, sampleRate);
            continue;
        }
        const bool followsClock = lfo.isShared() && clockAttached;
        const bool periodic = LfoState::isPeriodic (lfo.wave);
        const bool plain = lfo.hasPlainValues();
        double at[maxLfoStretch]; // angles of a periodic shape, positions of a random one

        for (int n = 0; n < count; ++n)
        {
            const int s = firstSample + n;
            const bool last = s == lastSampleOfBlock;
            if (followsClock)
                lfo.setSharedPhase (shared->cyclesAt (i, s));
            if (plain)
            {
                at[n] = periodic ? lfo.angle() : lfo.randomPosition();
                if (last)
                    lfo.evaluate(); // the display values
            }
            else
                out[(size_t) n] = last ? lfo.evaluate() : lfo.value();
            // Only an LFO on its own clock advances here; a clock-following one is repositioned
            // each sample instead.
            if (lfo.runsOwnClock (clockAttached))
                lfo.advance (sampleRate);
        }

        // The values depend on nothing but the angle or position (the random shapes' cache only
        // keeps step values), so they are taken together, after the phases: the values value ()
        // takes, times the gain of 1.
        if (plain && periodic)
        {
            const int wave = lfo.wave;
            for (int n = 0; n < count; ++n)
                out[(size_t) n] = LfoState::periodicValue (wave, at[n]);
        }
        else if (plain)
            lfo.random.getValues (lfo.wave, at, count, lfo.seed, out.data());
    }
}
