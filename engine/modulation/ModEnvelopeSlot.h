#pragma once

// What the display shows of a modulation envelope's progress (stored as an int, as the
// display block carries it).
namespace ModEnvelopeSegment
{
enum : int
{
    rising = 0,
    falling = 1,
    sustaining = 2,
    released = 3
};
}

// Next display segment after one envelope step from `previous` to `current`.
// Reaching the top or starting to fall ends the rise; reaching sustain ends the fall,
// in the same sample when the envelope drops straight to its sustain level.
inline int nextModEnvelopeSegment (int segment, float previous, float current, float sustain) noexcept
{
    if (segment == ModEnvelopeSegment::rising && (current >= 0.99999f || previous > current))
        segment = ModEnvelopeSegment::falling;

    if (segment == ModEnvelopeSegment::falling && current <= sustain + 1.0e-5f)
        segment = ModEnvelopeSegment::sustaining;

    return segment;
}

// One modulation envelope of a voice: the envelope, its base times, where it points
// and what it showed last. `Envelope` is the voice's AdsrEnvelope (step, noteOn and
// noteOff, plus setPendingTimes and hardStop when those are used); the alias
// ModEnvelopeSlot below names the voice's slot.
template <typename Envelope>
struct ModEnvelopeSlotOf
{
    Envelope envelope;
    float attack = 0.1f; // seconds
    float decay = 0.1f; // seconds
    float sustain = 1.0f; // level 0..1
    float release = 0.1f; // seconds
    float depth = 0.0f; // -1..1
    int target = 0; // ModTargetId 0..85
    int segment = ModEnvelopeSegment::rising;
    float noteOffLevel = 0.0f;
    float value = 0.0f;

    // Stores the base times and hands them to the envelope as pending times.
    void setTimes (float attackTime, float decayTime, float sustainLevel, float releaseTime) noexcept
    {
        attack = attackTime;
        decay = decayTime;
        sustain = sustainLevel;
        release = releaseTime;
        envelope.setPendingTimes (attack, decay, sustain, release);
    }

    // Steps the envelope one sample and returns its value (0..1, depth not applied).
    float step() noexcept
    {
        const float current = envelope.step();
        segment = nextModEnvelopeSegment (segment, value, current, sustain);
        value = current;
        return current;
    }

    void noteOn() noexcept
    {
        envelope.noteOn();
        segment = ModEnvelopeSegment::rising;
    }

    void noteOff() noexcept
    {
        envelope.noteOff();
        noteOffLevel = value;
        segment = ModEnvelopeSegment::released;
    }

    // Silences at once (the voice's hard stop).
    void hardStop() noexcept
    {
        envelope.hardStop();
        value = 0.0f;
        noteOffLevel = 0.0f;
    }
};

#if __has_include("engine/modulation/AdsrEnvelope.h")
#include "engine/modulation/AdsrEnvelope.h"
using ModEnvelopeSlot = ModEnvelopeSlotOf<AdsrEnvelope>;
#endif
