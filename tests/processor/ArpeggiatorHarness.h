/*
 * Drives an Arpeggiator one MIDI block at a time and records each note-on and note-off it emits as
 * an ArpNote stamped on an absolute sample clock. The constructor prepares the arpeggiator and
 * configure writes its settings. block is the one path through process: it copies every output
 * event into lastOutput, appends note events to notes, then advances now. run, press and release
 * are built on block, and onsFrom and offsFrom filter the accumulated record by kind and start
 * time.
 */
#pragma once

#include "processor/Arpeggiator.h"
#include "engine/ChoiceTypes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// Drives an Arpeggiator block by block and records its note output on an absolute sample clock.
struct ArpNote
{
    // Absolute sample: the clock at the block's start plus the event's position inside that block.
    std::int64_t time;
    bool on;
    int channel;
    int note;
    // Zero for every note-off, whatever release velocity the message carries.
    int velocity;
};

class ArpHarness
{
public:
    // The default 997 does not divide the 6000-sample step of a 1/16 at 120 BPM and 48 kHz, so
    // steps fall inside blocks rather than on their edges.
    explicit ArpHarness (double sampleRateToUse = 48000.0, int blockSizeToUse = 997)
        : sampleRate (sampleRateToUse)
        , blockSize (blockSizeToUse)
    {
        arp.prepare (sampleRate, blockSize);
    }

    void configure (ArpMode mode, ArpChord chord = ArpChord::singleNote, int octaves = 1,
                    ArpRhythm rhythm = ArpRhythm::straight, ArpRate rate = ArpRate::sixteenth, float gate = 0.5f,
                    bool latch = false)
    {
        arp.enabled = true;
        arp.mode = (int) mode;
        arp.chord = (int) chord;
        arp.octaves = octaves;
        arp.rhythm = (int) rhythm;
        arp.rate = (int) rate;
        arp.gate = gate;
        arp.latch = latch;
    }

    // One block; the input's positions are relative to the block start.
    const juce::MidiBuffer& block (int numSamples, const juce::MidiBuffer& input = {})
    {
        const auto& out = arp.process (input, numSamples, tempo, sampleRate);
        lastOutput.clear();

        for (const auto event : out)
        {
            const auto m = event.getMessage();
            lastOutput.add (m);
            if (m.isNoteOnOrOff())
                notes.push_back ({ now + event.samplePosition, m.isNoteOn(), m.getChannel(), m.getNoteNumber(),
                                   m.isNoteOn() ? m.getVelocity() : 0 });
        }

        // A zero-length block leaves the clock where it was.
        now += numSamples;
        return out;
    }

    // Blocks of the harness's size until the clock has moved by numSamples.
    void run (std::int64_t numSamples)
    {
        for (std::int64_t done = 0; done < numSamples;)
        {
            // The last block is shortened to what remains: run (6000) with 997-sample blocks gives
            // six blocks of 997 and one of 18.
            const auto n = (int) std::min<std::int64_t> (blockSize, numSamples - done);
            block (n);
            done += n;
        }
    }

    void press (std::initializer_list<int> keys, int velocity = 100, int channel = 1)
    {
        juce::MidiBuffer in;
        for (auto k : keys)
            in.addEvent (juce::MidiMessage::noteOn (channel, k, (juce::uint8) velocity), 0);
        // The keys land at position 0 and the clock moves on by a whole blockSize, so later
        // timings are measured from there.
        block (blockSize, in);
    }

    void release (std::initializer_list<int> keys, int channel = 1)
    {
        juce::MidiBuffer in;
        for (auto k : keys)
            in.addEvent (juce::MidiMessage::noteOff (channel, k), 0);
        block (blockSize, in);
    }

    std::vector<ArpNote> onsFrom (std::int64_t start = 0) const
    {
        std::vector<ArpNote> result;
        for (const auto& n : notes)
            if (n.on && n.time >= start)
                result.push_back (n);
        return result;
    }

    std::vector<ArpNote> offsFrom (std::int64_t start = 0) const
    {
        std::vector<ArpNote> result;
        for (const auto& n : notes)
            if (! n.on && n.time >= start)
                result.push_back (n);
        return result;
    }

    Arpeggiator arp;
    double sampleRate;
    int blockSize;
    double tempo = 120.0;
    std::int64_t now = 0;
    std::vector<ArpNote> notes;
    juce::Array<juce::MidiMessage> lastOutput;
};
