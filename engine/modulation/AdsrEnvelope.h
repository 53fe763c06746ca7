#pragma once

// Linear attack-decay-sustain-release envelope with pending times.
// New times take effect at once while the note is held; once the note is released they wait
// for the next note-on (or a hard stop), so a release in progress is never altered.
enum class EnvelopeStage : int
{
    idle = 0,
    attack = 1,
    decay = 2,
    sustain = 3,
    release = 4
};

struct AdsrEnvelope
{
    EnvelopeStage stage = EnvelopeStage::idle;

    float attackTime = 0.1f; // seconds
    float decayTime = 0.1f; // seconds
    float sustainLevel = 1.0f; // 0..1
    float releaseTime = 0.1f; // seconds

    double sampleRate = 44100.0;

    float level = 0.0f;

    // Level change per sample; -1 marks a stage that is skipped.
    float attackRate = -1.0f;
    float decayRate = -1.0f;
    float releaseRate = -1.0f;

    float pendingAttack = 0.1f;
    float pendingDecay = 0.1f;
    float pendingSustain = 1.0f;
    float pendingRelease = 0.1f;

    bool released = false;

    AdsrEnvelope() noexcept { computeRates(); }

    void computeRates() noexcept;
    void noteOn() noexcept;
    void noteOff() noexcept;
    // One sample (defined below: it runs several times per sample in every voice, so it is
    // inlined into the voice loop).
    float step() noexcept;
    void advanceStage() noexcept;

    // Makes the pending times current when they differ, unless the note is released.
    void applyPendingTimes() noexcept;

    // Stores new pending times and applies them by the rule above.
    void setPendingTimes (float attack, float decay, float sustain, float release) noexcept;

    // Silences the envelope at once (level 0, idle, not released) and takes the pending times.
    void hardStop() noexcept;

    // Stores the rate; a held (or idle) envelope recomputes its rates at once so its times stay
    // right at the new rate, a released one keeps the line it is on.
    void setSampleRate (double newRate) noexcept;

    bool isIdle() const noexcept { return stage == EnvelopeStage::idle; }
};

inline float AdsrEnvelope::step() noexcept
{
    switch (stage)
    {
        case EnvelopeStage::idle: return 0.0f;

        case EnvelopeStage::attack:
            level += attackRate;
            if (level >= 1.0f)
            {
                level = 1.0f;
                advanceStage();
            }
            break;

        case EnvelopeStage::decay:
            level -= decayRate;
            if (sustainLevel >= level)
            {
                level = sustainLevel;
                advanceStage();
            }
            break;

        case EnvelopeStage::sustain: level = sustainLevel; break;

        case EnvelopeStage::release:
            level -= releaseRate;
            if (level <= 0.0f)
                advanceStage();
            break;
    }

    return level;
}
