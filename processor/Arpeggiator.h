#pragma once

#include "processor/ArpPattern.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// Raw values of the arpeggiator parameters (arpEnable .. arpLatch) as the parameter tree holds them.
struct ArpParameterValues
{
    float enable = 1.0f;
    float chord = 8.0f;
    float mode = 1.0f;
    float rhythm = 0.0f;
    float rate = 4.0f;
    float octaves = 1.0f;
    float gatePercent = 50.0f;
    float latch = 1.0f;
};

// Turns held notes into a stream of steps. While off it passes every event through and only
// tracks which input notes are held, so that switching on can take them over (and switching off
// can hand them back). Its own notes go out on MIDI channel 1.
//
// Audio thread: prepare() sizes every buffer; process() then never allocates. The events for the
// synthesiser are written into a buffer the arpeggiator owns, so the host's MIDI buffer is never
// used for output and is left empty (the plug-in produces no MIDI). Per block:
//
//     const auto& events = arpeggiator.process (inputMidi, numSamples, tempo, sampleRate);
//     synth.renderNextBlock (buffer, events, 0, numSamples);
//     hostMidi.clear(); // keeps its storage, so this does not free either
class Arpeggiator
{
public:
    Arpeggiator();

    // Reserves the output buffer for blocks of up to maximumBlockSize samples at sampleRate.
    void prepare (double sampleRate, int maximumBlockSize);

    // Rounds (halves to even) and clamps the raw parameter values and stores them by atomic exchange.
    void setParameters (const ArpParameterValues& values) noexcept;

    // Forgets every note and restarts the timeline (keeps the settings).
    void reset() noexcept;

    // Reads the block's input events and returns the events the synthesiser shall play in this
    // block. The returned buffer stays valid until the next call. A block of zero samples still
    // takes in its input; what it outputs is returned again at the start of the next block,
    // because a synthesiser rendering zero samples drops its events.
    const juce::MidiBuffer& process (const juce::MidiBuffer& input, int numSamples, double tempo, double sampleRate);

    const juce::MidiBuffer& getOutput() const noexcept { return output; }

    // Makes the "Random" mode repeatable (renders that must come out the same every time).
    void seedRandom (juce::int64 seed) noexcept { random.setSeed (seed); }

    // Settings, written once per block by the processor (or through setParameters).
    std::atomic<bool> enabled{ true };
    std::atomic<int> chord{ 8 };
    std::atomic<int> mode{ 1 };
    std::atomic<int> rhythm{ 0 };
    std::atomic<int> rate{ 4 };
    std::atomic<float> gate{ 0.5f };
    std::atomic<int> octaves{ 1 };
    std::atomic<bool> latch{ true };
    std::atomic<bool> restartRequested{ false }; // raised by a state restore

private:
    struct BlockSettings
    {
        bool enabled;
        int chord, mode, rhythm, rate, octaves;
        float gate;
        bool latch;
    };

    BlockSettings loadSettings() const noexcept;
    void resetState (bool keepHeldInput) noexcept;
    void switchEnabled (bool nowEnabled, const BlockSettings&);
    void trackHeldInput (const std::uint8_t* data, int size) noexcept;
    void takeNoteEvent (const std::uint8_t* data, int size, const BlockSettings&) noexcept;
    void takeNoteOn (int note, int velocity, const BlockSettings&) noexcept;
    void advance (int offset, int spanLength, double tempo, double sampleRate, const BlockSettings&);
    void passHeldThrough (int position);
    void playNextStep (int offset, int spanLength, double tempo, double sampleRate, const BlockSettings&);
    void startStep (int position, int stepLength, int stepValue, const BlockSettings&);
    void stopTimeline() noexcept;
    const ArpNoteList& currentPattern (const BlockSettings&) noexcept;
    void releaseSoundingNotes (int position);
    void startSounding (int note, int velocity, int position);
    void stopSounding (int note, int position);
    void releaseHeldNotes();
    void addNote (bool on, int channel, int note, int velocity, int position);
    void setHeld (int note, bool isHeld) noexcept;
    void clearHeld() noexcept;
    static std::size_t outputBytesNeeded (int numSamples, double sampleRate, std::size_t inputBytes) noexcept;

    int afterGateSamples = 1;

    std::array<std::array<std::uint8_t, 128>, 16> heldInput{};
    bool wasEnabled = false;
    std::array<bool, 128> held{};
    std::array<bool, 128> down{};
    int downCount = 0;
    bool latchWasOn = false;
    std::array<std::uint8_t, 128> heldVelocity{};
    std::array<std::uint8_t, 128> soundingVelocity{};
    std::array<bool, 128> sounding{};
    int lastVelocity = 100;
    int stepIndex = -1;
    int noteIndex = -1;
    int samplesLeft = 0;
    bool gateOpen = false;
    bool running = false;
    juce::Random random;

    // The pattern is rebuilt only when the held set, the chord, the octaves or the mode change.
    ArpNoteList expanded, pattern;
    std::array<bool, 128> patternMembers{};
    bool patternValid = false;
    int patternChord = -1, patternOctaves = -1, patternMode = -1;

    juce::MidiBuffer output;
    bool carryOutput = false;
    double preparedSampleRate = 44100.0;
};
