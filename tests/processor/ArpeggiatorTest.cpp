/*
 * Exercises the arpeggiator's behaviour around its steps rather than its patterns. It covers how
 * gate length decides when notes stop, how held keys change hands when the arpeggiator is switched
 * on or off, and where non-note events land. It also covers latch, zero-length blocks, restart
 * requests, and how raw parameter values are rounded and clamped. The last tests run a 128-note
 * chord through many blocks with extreme tempos and setting changes while counting heap
 * allocations.
 */
#include "tests/processor/ArpeggiatorHarness.h"
#include "processor/RoundHalfEven.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr std::int64_t step = 6000; // 1/16 at 120 BPM, 48 kHz, "Straight"

// Counts events in the half-open range from ≤ time < to.
int countAt (const std::vector<ArpNote>& notes, std::int64_t from, std::int64_t to)
{
    int n = 0;
    for (const auto& e : notes)
        n += (e.time >= from && e.time < to) ? 1 : 0;
    return n;
}
} // namespace

TEST (ArpGate, FullGateHoldsNotesThatContinue)
{
    ArpHarness h;
    // In chord mode at full gate the same three notes recur on every step, and the test expects
    // them held across steps rather than restarted.
    h.configure (ArpMode::chord, ArpChord::singleNote, 1, ArpRhythm::straight, ArpRate::sixteenth, 1.0f);
    h.press ({ 60, 64, 67 });
    h.run (5 * step);

    EXPECT_EQ (h.onsFrom().size(), 3u); // only the first step starts notes
    EXPECT_TRUE (h.offsFrom().empty());

    const auto releaseTime = h.now;
    h.release ({ 60, 64, 67 });
    const auto offs = h.offsFrom();
    ASSERT_EQ (offs.size(), 3u);
    // Every off carries the release block's start, since the release was placed at position 0.
    for (const auto& off : offs)
        EXPECT_EQ (off.time, releaseTime);
}

TEST (ArpGate, FullGateStartsTheNextNoteBeforeReleasingTheLastOne)
{
    ArpHarness h;
    h.configure (ArpMode::doubleUp, ArpChord::singleNote, 1, ArpRhythm::straight, ArpRate::sixteenth, 1.0f);
    h.press ({ 60, 64 });
    // doubleUp over 60 and 64 plays 60, 60, 64, 64; at full gate the second 60 continues the
    // first.
    h.run (3 * step);

    // 60 is held over steps 0 and 1; at step 2, 64 starts and then 60 stops.
    ASSERT_GE (h.notes.size(), 3u);
    EXPECT_TRUE (h.notes[0].on);
    EXPECT_EQ (h.notes[0].note, 60);
    EXPECT_EQ (h.notes[0].time, 0);
    EXPECT_TRUE (h.notes[1].on);
    EXPECT_EQ (h.notes[1].note, 64);
    // Record order matters here: the new note-on comes before the old note-off even though both
    // share time 12000.
    EXPECT_EQ (h.notes[1].time, 2 * step);
    EXPECT_FALSE (h.notes[2].on);
    EXPECT_EQ (h.notes[2].note, 60);
    EXPECT_EQ (h.notes[2].time, 2 * step);
}

TEST (ArpGate, ShortGateRestartsARepeatedNote)
{
    ArpHarness h;
    h.configure (ArpMode::up, ArpChord::singleNote, 1, ArpRhythm::straight, ArpRate::sixteenth, 0.5f);
    h.press ({ 60 });
    // With one key and half gate, the steps at 0, 6000, 12000 and 18000 start notes and each stops
    // halfway, at 3000, 9000 and 15000 inside the counted range. The fourth's off at 21000 lies
    // past both the range and the run.
    h.run (3 * step);
    EXPECT_EQ (h.onsFrom().size(), 4u);
    EXPECT_EQ (countAt (h.offsFrom(), 0, 3 * step), 3);
}

TEST (ArpTakeOver, SwitchingOnTakesHeldKeysOverAtPositionZero)
{
    ArpHarness h (48000.0, 512);
    h.configure (ArpMode::up);
    // Disabled after configure, so the first block passes its input through unchanged, keeping
    // channel 3 and position 100.
    h.arp.enabled = false;

    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (3, 62, (juce::uint8) 90), 100);
    in.addEvent (juce::MidiMessage::controllerEvent (3, 1, 64), 200);
    h.block (512, in);

    ASSERT_EQ (h.lastOutput.size(), 2); // passed straight through while off
    ASSERT_EQ (h.notes.size(), 1u);
    EXPECT_EQ (h.notes[0].time, 100);
    EXPECT_EQ (h.notes[0].channel, 3);

    h.arp.enabled = true;
    const auto switchTime = h.now;
    h.block (512);

    ASSERT_EQ (h.notes.size(), 3u);
    EXPECT_FALSE (h.notes[1].on); // the directly played key stops ...
    EXPECT_EQ (h.notes[1].channel, 3);
    EXPECT_EQ (h.notes[1].note, 62);
    EXPECT_EQ (h.notes[1].time, switchTime);
    EXPECT_TRUE (h.notes[2].on); // ... and the arpeggiator starts it on channel 1
    EXPECT_EQ (h.notes[2].channel, 1);
    EXPECT_EQ (h.notes[2].note, 62);
    EXPECT_EQ (h.notes[2].velocity, 90);
    EXPECT_EQ (h.notes[2].time, switchTime);
}

TEST (ArpTakeOver, SwitchingOffHandsHeldKeysBackAtPositionZero)
{
    ArpHarness h (48000.0, 512);
    h.configure (ArpMode::up);
    h.press ({ 62 }, 90, 3);
    h.block (512);

    h.arp.enabled = false;
    const auto switchTime = h.now;
    const auto before = h.notes.size();
    h.block (512);

    ASSERT_EQ (h.notes.size(), before + 2);
    const auto& off = h.notes[before];
    const auto& on = h.notes[before + 1];
    EXPECT_FALSE (off.on);
    EXPECT_EQ (off.channel, 1);
    EXPECT_EQ (off.time, switchTime);
    EXPECT_TRUE (on.on);
    EXPECT_EQ (on.channel, 3);
    EXPECT_EQ (on.note, 62);
    EXPECT_EQ (on.velocity, 90);
    EXPECT_EQ (on.time, switchTime);

    h.run (4 * step);
    // After the hand-back the key sounds directly on channel 3, so four more steps add no events.
    EXPECT_EQ (h.notes.size(), before + 2); // nothing arpeggiated any more
}

TEST (ArpEvents, NonNoteEventsPassAtTheirClampedPosition)
{
    ArpHarness h (48000.0, 512);
    h.configure (ArpMode::up);
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 300);
    in.addEvent (juce::MidiMessage::controllerEvent (1, 74, 10), 5000);
    // 5000 lies past the end of a 512-sample block; the test expects it clamped to 511, the
    // block's last sample, while 300 passes unchanged.
    const auto& out = h.block (512, in);

    std::vector<int> positions;
    for (const auto e : out)
        positions.push_back (e.samplePosition);
    EXPECT_EQ (positions, (std::vector<int>{ 300, 511 }));
}

TEST (ArpLatch, ANewChordReplacesTheLatchedOne)
{
    ArpHarness h;
    h.configure (ArpMode::up, ArpChord::singleNote, 1, ArpRhythm::straight, ArpRate::sixteenth, 0.5f, true);
    h.press ({ 60, 64 });
    h.release ({ 60, 64 });
    // Press and release take a block each, so the run covers 2 × 997 + 24000 samples: steps 0 to
    // 24000, five onsets alternating 60 and 64.
    h.run (4 * step);

    std::vector<int> played;
    for (const auto& n : h.onsFrom())
        played.push_back (n.note);
    EXPECT_EQ (played, (std::vector<int>{ 60, 64, 60, 64, 60 })); // keeps cycling after release

    const auto changeTime = h.now;
    h.press ({ 67 });
    h.run (3 * step);
    for (const auto& n : h.onsFrom (changeTime))
        EXPECT_EQ (n.note, 67);
    EXPECT_GE (h.onsFrom (changeTime).size(), 3u);
}

TEST (ArpLatch, KeysStillDownAddToTheLatchedChord)
{
    ArpHarness h;
    h.configure (ArpMode::up, ArpChord::singleNote, 1, ArpRhythm::straight, ArpRate::sixteenth, 0.5f, true);
    h.press ({ 60 });
    h.press ({ 64 }); // 60 still down: joins
    h.release ({ 60, 64 });
    h.run (4 * step);

    std::vector<int> played;
    for (const auto& n : h.onsFrom())
        played.push_back (n.note);
    EXPECT_EQ (played, (std::vector<int>{ 60, 64, 60, 64, 60 }));
}

TEST (ArpLatch, SwitchingLatchOffDropsReleasedKeys)
{
    ArpHarness h;
    h.configure (ArpMode::up, ArpChord::singleNote, 1, ArpRhythm::straight, ArpRate::sixteenth, 1.0f, true);
    h.press ({ 60, 64 });
    // 64 is released while latch is on, so it stays in the set until latch is switched off; 60 is
    // still down and remains.
    h.release ({ 64 });
    h.run (2 * step);

    h.arp.latch = false;
    const auto switchTime = h.now;
    h.run (4 * step);
    for (const auto& n : h.onsFrom (switchTime))
        EXPECT_EQ (n.note, 60);
}

TEST (ArpBlocks, ZeroLengthBlockTakesItsInputAndCarriesItsOutput)
{
    ArpHarness h (48000.0, 512);
    h.configure (ArpMode::up);
    h.press ({ 60 });

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    const auto& zero = h.block (0, off);
    EXPECT_EQ (zero.getNumEvents(), 1); // the release of the sounding note

    // The same note-off is expected again in the next real block, so the record is cleared first
    // to count it once.
    h.notes.clear();
    h.block (512); // handed over again, because zero samples render no events
    ASSERT_EQ (h.notes.size(), 1u);
    EXPECT_FALSE (h.notes[0].on);
    EXPECT_EQ (h.notes[0].note, 60);

    h.notes.clear();
    h.run (3 * step);
    EXPECT_TRUE (h.notes.empty());

    juce::MidiBuffer on;
    on.addEvent (juce::MidiMessage::noteOn (1, 65, (juce::uint8) 100), 0);
    // A note-on in a zero-sample block starts at the next block's first sample; the clock did not
    // move, so startTime equals the time the note was sent.
    h.block (0, on);
    const auto startTime = h.now;
    h.block (512);
    const auto ons = h.onsFrom();
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].note, 65);
    EXPECT_EQ (ons[0].time, startTime);
}

TEST (ArpRestart, ReleasesEverythingAndForgetsTheKeys)
{
    ArpHarness h (48000.0, 512);
    h.configure (ArpMode::up);
    h.arp.enabled = false;
    h.press ({ 50 }, 100, 2);

    // Restart is requested while disabled; the key passed through on channel 2 is expected to be
    // stopped on that same channel.
    h.arp.restartRequested = true;
    h.notes.clear();
    h.block (512);
    ASSERT_EQ (h.notes.size(), 1u);
    EXPECT_FALSE (h.notes[0].on);
    EXPECT_EQ (h.notes[0].channel, 2);

    h.arp.enabled = true; // nothing left to take over
    h.notes.clear();
    h.run (3 * step);
    EXPECT_TRUE (h.notes.empty());
}

TEST (ArpSettings, RawValuesAreRoundedHalfToEvenAndClamped)
{
    Arpeggiator arp;
    ArpParameterValues v;
    // 0.5 rounds half to even to 0, so enable stays off, while latch 0.51 rounds to 1 and rate 3.5
    // rounds up to 4.
    v.enable = 0.5f;
    v.chord = 2.5f;
    // 12.6 rounds to 13, yet 12 is expected, so mode is clamped at 12; likewise 7 octaves clamp to
    // 5 and a rhythm of -3 clamps to 0.
    v.mode = 12.6f;
    v.rhythm = -3.0f;
    v.rate = 3.5f;
    v.octaves = 7.0f;
    v.gatePercent = 150.0f;
    v.latch = 0.51f;
    arp.setParameters (v);
    EXPECT_FALSE (arp.enabled.load());
    EXPECT_EQ (arp.chord.load(), 2);
    EXPECT_EQ (arp.mode.load(), 12);
    EXPECT_EQ (arp.rhythm.load(), 0);
    EXPECT_EQ (arp.rate.load(), 4);
    EXPECT_EQ (arp.octaves.load(), 5);
    EXPECT_FLOAT_EQ (arp.gate.load(), 1.0f);
    EXPECT_TRUE (arp.latch.load());

    // A zero gate clamps up to 0.01, and 0.4 octaves rounds to 0 and then clamps up to 1.
    v.gatePercent = 0.0f;
    v.octaves = 0.4f;
    arp.setParameters (v);
    EXPECT_FLOAT_EQ (arp.gate.load(), 0.01f);
    EXPECT_EQ (arp.octaves.load(), 1);

    // NaN is expected to give these settings fixed values instead of rounding: a 0.5 gate and
    // chord 0.
    v.gatePercent = std::numeric_limits<float>::quiet_NaN();
    v.chord = std::numeric_limits<float>::quiet_NaN();
    arp.setParameters (v);
    EXPECT_FLOAT_EQ (arp.gate.load(), 0.5f);
    EXPECT_EQ (arp.chord.load(), 0);
}

TEST (ArpSettings, RoundHalfEven)
{
    const std::pair<double, int> cases[] = { { 0.5, 0 },   { 1.5, 2 },   { 2.5, 2 },    { 3.5, 4 },    { -0.5, 0 },
                                             { -1.5, -2 }, { -2.5, -2 }, { 2.4999, 2 }, { 2.5001, 3 }, { -7.2, -7 } };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ (roundHalfEven (x), expected) << x;

    // NaN maps to 0, and values far beyond the int range are expected to stay on their own side of
    // zero with a magnitude above 2e9.
    EXPECT_EQ (roundHalfEven (std::nan ("")), 0);
    EXPECT_GT (roundHalfEven (1.0e300), 2000000000);
    EXPECT_LT (roundHalfEven (-1.0e300), -2000000000);
}

TEST (ArpRealtime, ProcessingAllocatesNothingWith128NotesInChordMode)
{
    Arpeggiator arp;
    arp.prepare (48000.0, 512);
    arp.mode = (int) ArpMode::chord;
    arp.chord = (int) ArpChord::bassAndMajor;
    arp.octaves = 5;
    arp.rate = (int) ArpRate::thirtySecond;
    arp.latch = false;

    juce::MidiBuffer allOn, allOff, empty;
    for (int note = 0; note < 128; ++note)
    {
        // Spreading the keys over 16 channels and positions 0 to 381 puts all 128 note-ons inside
        // the first 512-sample block.
        allOn.addEvent (juce::MidiMessage::noteOn (1 + note % 16, note, (juce::uint8) 100), note * 3);
        allOff.addEvent (juce::MidiMessage::noteOff (1 + note % 16, note), note * 3);
    }

    int maxEvents = 0;
    const auto run = [&] (const juce::MidiBuffer& in, int numSamples, double tempo)
    {
        const auto& out = arp.process (in, numSamples, tempo, 48000.0);
        maxEvents = std::max (maxEvents, out.getNumEvents());
    };

    std::size_t allocations = 0;
    {
        AllocationCounter::Scope scope;

        // Tempos of 1e9, NaN, 999 and -1 push the step length to extremes and invalid values; only
        // the allocation count and the event maximum are checked.
        run (allOn, 512, 1.0e9);
        for (int i = 0; i < 200; ++i)
            run (empty, 512, i % 2 == 0 ? 1.0e9 : std::numeric_limits<double>::quiet_NaN());

        arp.gate = 1.0f;
        arp.rhythm = (int) ArpRhythm::swing;
        for (int i = 0; i < 50; ++i)
            run (empty, 512, 999.0);

        arp.mode = (int) ArpMode::doubleDown; // the pattern is rebuilt once
        arp.gate = 0.3f;
        for (int i = 0; i < 50; ++i)
            run (empty, 512, 1.0e9);

        arp.enabled = false; // every held key handed back ...
        run (empty, 512, 1.0e9);
        arp.enabled = true; // ... and taken over again
        run (empty, 0, 1.0e9);
        run (empty, 512, 1.0e9);

        arp.mode = (int) ArpMode::off;
        run (empty, 512, 1.0e9);
        arp.mode = (int) ArpMode::chord;
        for (int i = 0; i < 20; ++i)
            run (empty, 512, -1.0);

        run (allOff, 512, 1.0e9);
        allocations = scope.count();
    }

    // Expanded over five octaves with bassAndMajor, the chord must have produced at least 256
    // events in a single block.
    EXPECT_GE (maxEvents, 256); // the whole chord really was played

    // maxEvents is checked before this skip, and the allocation count only after it.
    SKIP_WITHOUT_ALLOCATION_COUNTING();
    EXPECT_EQ (allocations, 0u);
}

TEST (ArpRealtime, TheAllocationCounterSeesAllocations)
{
    SKIP_WITHOUT_ALLOCATION_COUNTING();
    AllocationCounter::Scope scope;
    auto values = std::make_unique<std::vector<int>> (100);
    // make_unique allocates the vector object and the vector allocates its 100 ints, hence at
    // least two.
    EXPECT_GE (scope.count(), 2u);
}
