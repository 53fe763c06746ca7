/*
 * Stage changes and per-sample rates for AdsrEnvelope. computeRates turns the times and the sample
 * rate into per-sample steps and leaves a stage at once if its time is zero. setPendingTimes and
 * applyPendingTimes decide when new times take over, which is never while the note is released.
 * noteOn starts at the first stage that has time. noteOff moves to release at a rate taken from
 * the current level. step, in the header, calls advanceStage whenever a stage reaches its end.
 */
#include "engine/modulation/AdsrEnvelope.h"

void AdsrEnvelope::computeRates() noexcept
{
    // Example: an attack time of 0.1 s at 44100 Hz gives 1/4410, about 0.000227 per sample, so the
    // level rises from 0 to 1 in 4410 samples. Decay covers 1 - sustain in the same way, and
    // release covers sustain down to 0.
    attackRate = attackTime > 0.0f ? static_cast<float> (1.0 / (attackTime * sampleRate)) : -1.0f;
    decayRate = decayTime > 0.0f ? static_cast<float> ((1.0f - sustainLevel) / (decayTime * sampleRate)) : -1.0f;
    releaseRate = releaseTime > 0.0f ? static_cast<float> (sustainLevel / (releaseTime * sampleRate)) : -1.0f;

    // A stage whose time is zero is left at once, as its end would be reached.
    const bool stageHasNoTime = (stage == EnvelopeStage::attack && attackRate <= 0.0f)
        || (stage == EnvelopeStage::decay && (decayRate <= 0.0f || sustainLevel >= level))
        || (stage == EnvelopeStage::release && releaseRate <= 0.0f);
    // advanceStage moves one stage on, so a zero attack followed by a zero decay goes straight to
    // sustain.
    if (stageHasNoTime)
        advanceStage();
}

void AdsrEnvelope::applyPendingTimes() noexcept
{
    if (released)
        return;

    // Rates are recomputed only on a change, because computeRates can also move the current stage
    // on.
    if (pendingAttack != attackTime || pendingDecay != decayTime || pendingSustain != sustainLevel
        || pendingRelease != releaseTime)
    {
        attackTime = pendingAttack;
        decayTime = pendingDecay;
        sustainLevel = pendingSustain;
        releaseTime = pendingRelease;
        computeRates();
    }
}

void AdsrEnvelope::setPendingTimes (float attack, float decay, float sustain, float release) noexcept
{
    pendingAttack = attack;
    pendingDecay = decay;
    pendingSustain = sustain;
    pendingRelease = release;
    applyPendingTimes();
}

void AdsrEnvelope::noteOn() noexcept
{
    released = false;

    // The stage is chosen afresh below; leaving a release stage first keeps the rate
    // correction from dropping a retriggered envelope to 0 when its times changed.
    if (stage == EnvelopeStage::release)
        stage = EnvelopeStage::idle;

    // This runs after released is cleared, so times that were held back during the release are
    // taken here.
    applyPendingTimes();

    // With no attack time the envelope jumps to full level and decays from there. With no decay
    // time either, it sits at the sustain level.
    if (attackRate > 0.0f)
    {
        stage = EnvelopeStage::attack; // rises from the current level
    }
    else if (decayRate > 0.0f)
    {
        level = 1.0f;
        stage = EnvelopeStage::decay;
    }
    else
    {
        level = sustainLevel;
        stage = EnvelopeStage::sustain;
    }
}

void AdsrEnvelope::noteOff() noexcept
{
    // A second note-off is ignored, so a release already running is not restarted.
    if (released)
        return;

    // An idle envelope stays idle but is still marked released, so new times wait for the next
    // note-on.
    if (stage != EnvelopeStage::idle)
    {
        if (releaseTime > 0.0f)
        {
            stage = EnvelopeStage::release;
            // The rate comes from the current level, not from sustain, so a release that starts
            // mid-attack still takes releaseTime. Example: level 0.4, 0.1 s at 44100 Hz gives
            // 0.4/4410 per sample.
            releaseRate = static_cast<float> (level / (releaseTime * sampleRate));
        }
        else
        {
            level = 0.0f;
            stage = EnvelopeStage::idle;
        }
    }

    released = true;
}

void AdsrEnvelope::advanceStage() noexcept
{
    switch (stage)
    {
        case EnvelopeStage::attack: stage = decayRate > 0.0f ? EnvelopeStage::decay : EnvelopeStage::sustain; break;
        case EnvelopeStage::decay: stage = EnvelopeStage::sustain; break;
        case EnvelopeStage::release:
            level = 0.0f;
            stage = EnvelopeStage::idle;
            break;
        case EnvelopeStage::idle:
        case EnvelopeStage::sustain: break;
    }
}

void AdsrEnvelope::hardStop() noexcept
{
    level = 0.0f;
    released = false;
    stage = EnvelopeStage::idle;
    // released is cleared first so that the pending times are actually applied.
    applyPendingTimes();
}

void AdsrEnvelope::setSampleRate (double newRate) noexcept
{
    // Zero, negative and NaN rates are rejected.
    if (! (newRate > 0.0))
        return;

    sampleRate = newRate;
    // A released envelope keeps the release rate that noteOff took from its level. computeRates
    // would replace it with one based on sustainLevel.
    if (! released)
        computeRates();
}
