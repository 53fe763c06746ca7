#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

class SynthVoice;

// The processor's synthesiser. On top of the framework's voice allocation it keeps a table of
// held notes per channel, which drives a monophonic legato mode (voice 0 always plays the newest
// held note, handing over with glide) and survives switching between poly and mono. Once per
// block the processor applies the voice limit, the mono switch and the glide time.
class PerformanceSynth : public juce::Synthesiser
{
public:
    struct NoteSlot
    {
        uint64_t order = 0; // 0 when not held, else the note counter at its last note-on
        float velocity = 0.0f; // last note-on velocity, 0..1
        bool keyDown = false; // the key is physically down
    };

    static constexpr int numChannels = 16;
    static constexpr int numSlots = numChannels * 128;

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;
    void allNotesOff (int midiChannel, bool allowTailOff) override;
    void handleSustainPedal (int midiChannel, bool isDown) override;

    // voiceLimit 1..16, slide in milliseconds. Takes the synthesiser's lock.
    void applyVoiceSettings (int voiceLimit, bool mono, double slideMs);

    // Puts voice 0 on the newest held note (mono mode). Call with the lock held.
    void retriggerNewestHeldNote();

    static int slotIndex (int midiChannel, int midiNoteNumber) noexcept
    {
        return (midiChannel - 1) * 128 + midiNoteNumber;
    }
    const NoteSlot& getNoteSlot (int midiChannel, int midiNoteNumber) const noexcept
    {
        return noteSlots[(size_t) slotIndex (midiChannel, midiNoteNumber)];
    }
    bool isMono() const noexcept { return mono; }
    int getMonoNote() const noexcept { return monoNote; }

protected:
    // Marks a sounding voice that is about to be taken over, so its restart fades from the old
    // level instead of being cut by the framework's hard stop.
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound*, int midiChannel, int midiNoteNumber,
                                           bool stealIfNoneAvailable) const override;

    // The framework's choice of a voice to steal, made without its per-call list on the heap
    // (stealing happens on the audio thread whenever every voice is busy).
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound*, int midiChannel,
                                              int midiNoteNumber) const override;

    // The voices render side by side, chunk by chunk, rather than one whole block after another.
    void renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples) override;
    using juce::Synthesiser::renderVoices;

    // Voices the allocation-free stealing can choose among; the processor has 16.
    static constexpr int maxStealableVoices = 32;

private:
    static bool isValidChannel (int midiChannel) noexcept { return midiChannel >= 1 && midiChannel <= numChannels; }
    static bool isValidNote (int midiNoteNumber) noexcept { return midiNoteNumber >= 0 && midiNoteNumber < 128; }

    SynthVoice* synthVoice (int index) const noexcept;
    void startVoiceTakingOver (juce::SynthesiserVoice*, int midiChannel, int midiNoteNumber, float velocity,
                               bool legato);
    void chooseMonoVoice();
    int channelOf (const juce::SynthesiserVoice&) const noexcept;

    std::array<NoteSlot, numSlots> noteSlots{};
    std::array<bool, numChannels> pedalDown{};
    uint64_t noteCounter = 0;
    bool mono = false;
    int monoNote = -1;
};
