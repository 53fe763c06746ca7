/*
 * Adds to the framework synthesiser a per-channel table of held notes and a mono mode. Note, pedal
 * and all-notes-off messages first update noteSlots under the lock, then either go to the
 * framework (poly) or call retriggerNewestHeldNote, which moves voice 0 onto the slot with the
 * highest order. Before startVoice, SynthVoice instances are flagged through takeoverPending or
 * legatoNext so a restart fades or hands over instead of cutting. applyVoiceSettings enables the
 * first voiceLimit voices, sets glide and, when mono switches on, first swaps the most recently
 * pressed sounding voice into index 0.
 */
#include "processor/PerformanceSynth.h"

#include "engine/voice/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

SynthVoice* PerformanceSynth::synthVoice (int index) const noexcept
{
    // Null for a voice of another type; callers then fall back to plain framework handling.
    return dynamic_cast<SynthVoice*> (voices[index]);
}

void PerformanceSynth::renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples)
{
    // Voices of another type render alone at once; SynthVoice entries gather in group and render
    // together each time maxSideBySide are collected.
    SynthVoice* group[SynthVoice::maxSideBySide];
    int numInGroup = 0;
    for (int i = 0; i < voices.size(); ++i)
    {
        auto* voice = synthVoice (i);
        if (voice == nullptr)
        {
            voices[i]->renderNextBlock (outputAudio, startSample, numSamples);
            continue;
        }
        group[numInGroup++] = voice;
        if (numInGroup == SynthVoice::maxSideBySide)
        {
            SynthVoice::renderSideBySide (group, numInGroup, outputAudio, startSample, numSamples);
            numInGroup = 0;
        }
    }
    // Renders the leftover partial group; this call also happens when numInGroup is 0.
    SynthVoice::renderSideBySide (group, numInGroup, outputAudio, startSample, numSamples);
}

juce::SynthesiserVoice* PerformanceSynth::findFreeVoice (juce::SynthesiserSound* sound, int midiChannel,
                                                         int midiNoteNumber, bool stealIfNoneAvailable) const
{
    auto* voice = juce::Synthesiser::findFreeVoice (sound, midiChannel, midiNoteNumber, stealIfNoneAvailable);
    // A returned voice that still holds a sound is one the framework is about to steal, so it is
    // flagged for a faded takeover.
    if (auto* sv = dynamic_cast<SynthVoice*> (voice); sv != nullptr && sv->getCurrentlyPlayingSound() != nullptr)
        sv->takeoverPending = true;
    return voice;
}

// The same order of preference as the framework's: the oldest voice already on this note, then
// the oldest released one, the oldest without a key down, the oldest unprotected one, and only
// then the protected highest and lowest held notes.
juce::SynthesiserVoice* PerformanceSynth::findVoiceToSteal (juce::SynthesiserSound* sound, int midiChannel,
                                                            int midiNoteNumber) const
{
    // The fixed array cannot hold more than maxStealableVoices, so larger voice sets use the
    // framework's own version.
    if (voices.size() > maxStealableVoices)
        return juce::Synthesiser::findVoiceToSteal (sound, midiChannel, midiNoteNumber);

    std::array<juce::SynthesiserVoice*, maxStealableVoices> usable{};
    size_t numUsable = 0;
    juce::SynthesiserVoice* low = nullptr; // lowest held note, protected
    juce::SynthesiserVoice* top = nullptr; // highest held note, protected

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (sound))
            continue;

        usable[numUsable++] = voice;

        // Only voices not yet released count toward the protected lowest and highest notes; on
        // equal notes the first one found is kept.
        if (! voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();
            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;
            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // Sorted oldest first, so each preference pass below can return its first match.
    std::sort (usable.begin(), usable.begin() + (std::ptrdiff_t) numUsable,
               [] (const juce::SynthesiserVoice* a, const juce::SynthesiserVoice* b)
               { return a->wasStartedBefore (*b); });

    // Also true when neither is set: both are null and nothing changes.
    if (top == low) // a single held note: the lowest is kept
        top = nullptr;

    const auto oldest = [&] (auto&& accepts) -> juce::SynthesiserVoice*
    {
        for (size_t i = 0; i < numUsable; ++i)
            if (accepts (usable[i]))
                return usable[i];
        return nullptr;
    };
    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    if (auto* found = oldest ([&] (auto* v) { return v->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return found;
    if (auto* found = oldest ([&] (auto* v) { return unprotected (v) && v->isPlayingButReleased(); }))
        return found;
    if (auto* found = oldest ([&] (auto* v) { return unprotected (v) && ! v->isKeyDown(); }))
        return found;
    if (auto* found = oldest ([&] (auto* v) { return unprotected (v); }))
        return found;

    // Every usable voice was protected: the top note is given up before the low one; null only
    // when no voice can play the sound.
    return top != nullptr ? top : low;
}

void PerformanceSynth::startVoiceTakingOver (juce::SynthesiserVoice* voice, int midiChannel, int midiNoteNumber,
                                             float velocity, bool legato)
{
    // Always starts the first sound; with no sound or no voice nothing starts.
    auto* sound = sounds[0].get();
    if (voice == nullptr || sound == nullptr)
        return;

    if (auto* sv = dynamic_cast<SynthVoice*> (voice))
    {
        // Legato takes precedence; takeoverPending is set only when the voice is still sounding.
        if (legato)
            sv->legatoNext = true;
        else if (sv->getCurrentlyPlayingSound() != nullptr)
            sv->takeoverPending = true;
    }
    startVoice (voice, sound, midiChannel, midiNoteNumber, velocity);
}

void PerformanceSynth::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    if (! isValidChannel (midiChannel) || ! isValidNote (midiNoteNumber))
        return;

    const juce::ScopedLock sl (lock);
    const int index = slotIndex (midiChannel, midiNoteNumber);
    auto& slot = noteSlots[(size_t) index];
    // Orders come from an ever-increasing counter, so the newest press has the largest order; a
    // repeated note-on on the same key just refreshes its order and velocity.
    slot.order = ++noteCounter;
    slot.velocity = velocity;
    slot.keyDown = true;

    // In mono, a note-on for the note voice 0 already plays restarts it without legato; any other
    // note goes through retriggerNewestHeldNote, which finds this slot as newest.
    if (! mono)
        juce::Synthesiser::noteOn (midiChannel, midiNoteNumber, velocity);
    else if (index == monoNote)
        startVoiceTakingOver (voices[0], midiChannel, midiNoteNumber, velocity, false);
    else
        retriggerNewestHeldNote();
}

void PerformanceSynth::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    if (! isValidChannel (midiChannel) || ! isValidNote (midiNoteNumber))
        return;

    const juce::ScopedLock sl (lock);
    auto& slot = noteSlots[(size_t) slotIndex (midiChannel, midiNoteNumber)];
    slot.keyDown = false;
    // With the pedal down the slot keeps its order, so the note still counts as held until the
    // pedal comes up.
    if (! pedalDown[(size_t) midiChannel - 1])
        slot.order = 0;

    if (mono)
        retriggerNewestHeldNote();
    else
        juce::Synthesiser::noteOff (midiChannel, midiNoteNumber, velocity, allowTailOff);
}

void PerformanceSynth::handleSustainPedal (int midiChannel, bool isDown)
{
    if (! isValidChannel (midiChannel))
        return;

    const juce::ScopedLock sl (lock);
    pedalDown[(size_t) midiChannel - 1] = isDown;
    // Pedal up drops the notes whose keys were already released, the ones only the pedal was
    // holding.
    if (! isDown)
        for (int note = 0; note < 128; ++note)
        {
            auto& slot = noteSlots[(size_t) slotIndex (midiChannel, note)];
            if (! slot.keyDown)
                slot.order = 0;
        }

    if (mono)
        retriggerNewestHeldNote();

    // The framework gets the pedal in both modes, after mono retriggering.
    juce::Synthesiser::handleSustainPedal (midiChannel, isDown);
}

void PerformanceSynth::allNotesOff (int midiChannel, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    for (int channel = 1; channel <= numChannels; ++channel)
    {
        // Channel 0 clears every channel, any other value only that one.
        if (midiChannel != 0 && midiChannel != channel)
            continue;
        for (int note = 0; note < 128; ++note)
            noteSlots[(size_t) slotIndex (channel, note)] = {};
        pedalDown[(size_t) channel - 1] = false;
    }

    juce::Synthesiser::allNotesOff (midiChannel, allowTailOff);

    // The framework forgets the sustain pedal of every channel, also of channels the message
    // did not name; their pedals are still down. The voices of the named channels let go of it.
    for (int channel = 1; channel <= numChannels; ++channel)
        if (pedalDown[(size_t) channel - 1])
            juce::Synthesiser::handleSustainPedal (channel, true);
    for (auto* voice : voices)
        for (int channel = 1; channel <= numChannels; ++channel)
            if (! pedalDown[(size_t) channel - 1] && voice->isPlayingChannel (channel))
                voice->setSustainPedalDown (false);

    // In mono, the newest note still held on another channel takes voice 0; with none, voice 0 is
    // released.
    if (mono)
        retriggerNewestHeldNote();
}

void PerformanceSynth::retriggerNewestHeldNote()
{
    if (voices.isEmpty())
        return;

    // Scans all 2048 slots; newest stays -1 when no slot is held.
    int newest = -1;
    uint64_t newestOrder = 0;
    for (int i = 0; i < numSlots; ++i)
        if (noteSlots[(size_t) i].order > newestOrder)
        {
            newestOrder = noteSlots[(size_t) i].order;
            newest = i;
        }

    auto* voice0 = voices[0];
    if (newest >= 0)
    {
        const auto& slot = noteSlots[(size_t) newest];
        // Voice 0 restarts only when the newest note differs from its own or it has gone silent;
        // otherwise only its key-down state is refreshed.
        if (newest != monoNote || ! voice0->isVoiceActive())
        {
            // A hand-over keeps the envelopes running, so it only makes sense onto a note that is
            // still held; a voice already released (by an all-notes-off, say) starts fresh.
            const auto* sv0 = synthVoice (0);
            const bool legato = monoNote != -1 && voice0->isVoiceActive() && (sv0 == nullptr || sv0->isHeldForLegato());
            // The slot index decodes back: index 300 gives channel 300 / 128 + 1 = 3 and note 300
            // % 128 = 44.
            startVoiceTakingOver (voice0, newest / 128 + 1, newest % 128, slot.velocity, legato);
        }
        // keyDown is false when the note is held only by the pedal.
        voice0->setKeyDown (slot.keyDown);
    }
    else if (monoNote != -1)
    {
        voice0->setKeyDown (false);
        voice0->stopNote (0.0f, true);
    }

    // The slot voice 0 now plays, or -1 when none is held.
    monoNote = newest;
}

int PerformanceSynth::channelOf (const juce::SynthesiserVoice& voice) const noexcept
{
    for (int channel = 1; channel <= numChannels; ++channel)
        if (voice.isPlayingChannel (channel))
            return channel;
    // 0 when the voice plays none of channels 1..16.
    return 0;
}

void PerformanceSynth::chooseMonoVoice()
{
    int chosen = -1;
    uint64_t chosenOrder = 0;
    for (int i = 0; i < voices.size(); ++i)
    {
        auto* voice = voices[i];
        if (! voice->isVoiceActive())
            continue;
        const int channel = channelOf (*voice);
        const int note = voice->getCurrentlyPlayingNote();
        const uint64_t order = isValidChannel (channel) && isValidNote (note) ? getNoteSlot (channel, note).order : 0;
        // The active voice whose slot has the highest order wins; on equal orders, such as two
        // released notes at 0, the later-started voice wins.
        if (chosen < 0 || order > chosenOrder || (order == chosenOrder && voices[chosen]->wasStartedBefore (*voice)))
        {
            chosen = i;
            chosenOrder = order;
        }
    }

    // Moving it to index 0 lets mono mode carry on with a voice that is already sounding.
    if (chosen > 0)
        voices.swap (chosen, 0);

    monoNote = -1;
    if (! voices.isEmpty() && voices[0]->isVoiceActive())
    {
        const int channel = channelOf (*voices[0]);
        const int note = voices[0]->getCurrentlyPlayingNote();
        // A note no longer held leaves monoNote at -1, so the next retrigger starts fresh rather
        // than legato.
        if (isValidChannel (channel) && isValidNote (note) && getNoteSlot (channel, note).order != 0)
            monoNote = slotIndex (channel, note);
    }
}

void PerformanceSynth::applyVoiceSettings (int voiceLimit, bool newMono, double slideMs)
{
    const juce::ScopedLock sl (lock);

    // Taken before mono is updated, so it is true only on the switch from poly to mono.
    const bool switchedOn = newMono && ! mono;
    if (newMono != mono)
    {
        if (newMono)
            chooseMonoVoice();
        mono = newMono;
    }

    // Mono always uses one voice; otherwise the limit is clamped to 1..voice count, so 20 with 16
    // voices gives 16 and 0 gives 1.
    const int limit = mono ? 1 : std::clamp (voiceLimit, 1, std::max (1, voices.size()));
    // Milliseconds to seconds: 150 becomes 0.15.
    const double glide = slideMs > 0.0 ? slideMs * 0.001 : 0.0; // also catches a value that is not a number
    for (int i = 0; i < voices.size(); ++i)
    {
        auto* sv = synthVoice (i);
        if (sv == nullptr)
            continue;
        const bool enable = i < limit;
        // Voices beyond the limit are cut at once, without tail-off.
        if (sv->enabled && ! enable)
            sv->stopNote (0.0f, false);
        sv->enabled = enable;
        sv->glideTime = glide;
    }

    // After switching on, voice 0 moves to the newest held note, possibly as a legato hand-over
    // from the voice chosen above.
    if (switchedOn)
        retriggerNewestHeldNote();
}
