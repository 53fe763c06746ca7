/*
 * Checks which notes the arpeggiator plays in each mode. A table of held keys and one expected
 * turn per mode is played for two turns. Separate tests cover chord mode, random mode,
 * pass-through when off, a mode change mid-run, and the expansion and pattern building done by
 * expandArpChord and buildArpPattern. Each test presses its keys in one harness block at the
 * clock's start, runs a whole number of steps, and reads back the recorded note-ons.
 */
#include "tests/processor/ArpeggiatorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
struct PatternCase
{
    const char* name;
    ArpMode mode;
    std::vector<int> keys;
    std::vector<int> cycle; // one turn of the pattern, one note per step
};

// The bounce modes do not repeat their turning notes: UpDown over four keys is six steps, 60 64 67
// 71 67 64. With one or two keys the bounce collapses to plain up or down.
const PatternCase patternCases[] = {
    { "Up4", ArpMode::up, { 60, 64, 67, 71 }, { 60, 64, 67, 71 } },
    { "Down4", ArpMode::down, { 60, 64, 67, 71 }, { 71, 67, 64, 60 } },
    { "UpDown4", ArpMode::upDown, { 60, 64, 67, 71 }, { 60, 64, 67, 71, 67, 64 } },
    { "DownUp4", ArpMode::downUp, { 60, 64, 67, 71 }, { 71, 67, 64, 60, 64, 67 } },
    { "OutsideIn4", ArpMode::outsideIn, { 60, 64, 67, 71 }, { 60, 71, 64, 67 } },
    { "InsideOut4", ArpMode::insideOut, { 60, 64, 67, 71 }, { 67, 64, 71, 60 } },
    { "DoubleUp4", ArpMode::doubleUp, { 60, 64, 67, 71 }, { 60, 60, 64, 64, 67, 67, 71, 71 } },
    { "DoubleDown4", ArpMode::doubleDown, { 60, 64, 67, 71 }, { 71, 71, 67, 67, 64, 64, 60, 60 } },
    { "BassAlternate4", ArpMode::bassAlternate, { 60, 64, 67, 71 }, { 60, 64, 60, 67, 60, 71 } },
    { "TopAlternate4", ArpMode::topAlternate, { 60, 64, 67, 71 }, { 71, 67, 71, 64, 71, 60 } },
    { "OutsideIn3", ArpMode::outsideIn, { 60, 64, 67 }, { 60, 67, 64 } },
    { "InsideOut3", ArpMode::insideOut, { 60, 64, 67 }, { 64, 67, 60 } },

    { "Up1", ArpMode::up, { 60 }, { 60 } },
    { "UpDown1", ArpMode::upDown, { 60 }, { 60 } },
    { "DownUp1", ArpMode::downUp, { 60 }, { 60 } },
    { "OutsideIn1", ArpMode::outsideIn, { 60 }, { 60 } },
    { "DoubleUp1", ArpMode::doubleUp, { 60 }, { 60, 60 } },
    { "BassAlternate1", ArpMode::bassAlternate, { 60 }, { 60 } },
    { "TopAlternate1", ArpMode::topAlternate, { 60 }, { 60 } },

    { "Up2", ArpMode::up, { 60, 64 }, { 60, 64 } },
    { "Down2", ArpMode::down, { 60, 64 }, { 64, 60 } },
    { "UpDown2", ArpMode::upDown, { 60, 64 }, { 60, 64 } },
    { "DownUp2", ArpMode::downUp, { 60, 64 }, { 64, 60 } },
    { "OutsideIn2", ArpMode::outsideIn, { 60, 64 }, { 60, 64 } },
    { "InsideOut2", ArpMode::insideOut, { 60, 64 }, { 64, 60 } },
    { "DoubleUp2", ArpMode::doubleUp, { 60, 64 }, { 60, 60, 64, 64 } },
    { "DoubleDown2", ArpMode::doubleDown, { 60, 64 }, { 64, 64, 60, 60 } },
    { "BassAlternate2", ArpMode::bassAlternate, { 60, 64 }, { 60, 64 } },
    { "TopAlternate2", ArpMode::topAlternate, { 60, 64 }, { 64, 60 } },
};

// At 120 BPM a beat lasts 0.5 s and a sixteenth a quarter of that, 0.125 s, which is 6000 samples
// at 48 kHz.
constexpr std::int64_t step = 6000; // 1/16 at 120 BPM, 48 kHz, "Straight"

void pressAll (ArpHarness& h, const std::vector<int>& keys)
{
    juce::MidiBuffer in;
    for (auto k : keys)
        in.addEvent (juce::MidiMessage::noteOn (1, k, (juce::uint8) 100), 0);
    h.block (h.blockSize, in);
}

// Note-ons grouped by the time they start.
std::map<std::int64_t, std::vector<int>> onsByTime (const ArpHarness& h)
{
    std::map<std::int64_t, std::vector<int>> groups;
    for (const auto& n : h.onsFrom())
        groups[n.time].push_back (n.note);
    return groups;
}

class ArpPattern : public ::testing::TestWithParam<PatternCase>
{
};
} // namespace

TEST_P (ArpPattern, PlaysTwoTurnsOfThePattern)
{
    const auto& c = GetParam();
    ArpHarness h;
    h.configure (c.mode);
    pressAll (h, c.keys);
    // With the press block before it, the run spans blockSize plus 2 × cycle steps, so steps 0
    // through 2 × cycle all start inside it and at least 2 × cycle onsets are recorded.
    h.run ((std::int64_t) (2 * c.cycle.size()) * step);

    std::vector<int> played;
    for (const auto& n : h.onsFrom())
        played.push_back (n.note);

    ASSERT_GE (played.size(), 2 * c.cycle.size());
    for (size_t i = 0; i < 2 * c.cycle.size(); ++i)
        EXPECT_EQ (played[i], c.cycle[i % c.cycle.size()]) << "step " << i;
}

INSTANTIATE_TEST_SUITE_P (Table, ArpPattern, ::testing::ValuesIn (patternCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ArpPatternModes, ChordPlaysEveryNoteOnEveryStep)
{
    for (const auto& keys : { std::vector<int>{ 60 }, std::vector<int>{ 60, 64 }, std::vector<int>{ 60, 64, 67, 71 } })
    {
        ArpHarness h;
        h.configure (ArpMode::chord);
        pressAll (h, keys);
        // The 997-sample press block plus 18000 covers the steps at 0, 6000, 12000 and 18000,
        // hence the four groups expected below.
        h.run (3 * step);

        const auto groups = onsByTime (h);
        ASSERT_EQ (groups.size(), 4u);
        for (const auto& [time, notes] : groups)
        {
            EXPECT_EQ (time % step, 0);
            // The notes of a step must come out in the same ascending order in which the keys are
            // listed.
            EXPECT_EQ (notes, keys);
        }
    }
}

TEST (ArpPatternModes, RandomDrawsFromTheHeldNotes)
{
    ArpHarness h;
    h.configure (ArpMode::random);
    pressAll (h, { 60, 64, 67, 71 });
    // Forty steps after the press block reach step 40 as well, so steps 0 to 40 give 41 onsets.
    h.run (40 * step);

    const auto ons = h.onsFrom();
    ASSERT_EQ (ons.size(), 41u);
    std::vector<int> seen;
    for (const auto& n : ons)
    {
        EXPECT_TRUE (n.note == 60 || n.note == 64 || n.note == 67 || n.note == 71);
        if (std::find (seen.begin(), seen.end(), n.note) == seen.end())
            seen.push_back (n.note);
    }
    // Only a loose check that the draws are spread: at least three of the four keys must appear
    // among the 41.
    EXPECT_GE (seen.size(), 3u);
}

TEST (ArpPatternModes, OffPassesTheHeldSetThroughOnChannelOne)
{
    ArpHarness h;
    h.configure (ArpMode::off);
    juce::MidiBuffer in;
    // Keys arrive on channel 5 and out of pitch order; the test expects them back in ascending
    // order, on channel 1, each with its own velocity, and held with no note-off while the keys
    // are down.
    in.addEvent (juce::MidiMessage::noteOn (5, 64, (juce::uint8) 90), 0);
    in.addEvent (juce::MidiMessage::noteOn (5, 60, (juce::uint8) 80), 0);
    h.block (512, in);
    h.run (5 * step);

    const auto ons = h.onsFrom();
    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0].note, 60);
    EXPECT_EQ (ons[0].velocity, 80);
    EXPECT_EQ (ons[0].channel, 1);
    EXPECT_EQ (ons[1].note, 64);
    EXPECT_EQ (h.offsFrom().size(), 0u);

    h.release ({ 60 }, 5);
    const auto offs = h.offsFrom();
    ASSERT_EQ (offs.size(), 1u);
    EXPECT_EQ (offs[0].note, 60);
    EXPECT_EQ (offs[0].channel, 1);
}

// A new mode takes effect at the next step, with the same keys still held: the steps go on through
// the new pattern from the position the old one had reached.
TEST (ArpPatternModes, ModeChangeTakesEffectAtTheNextStepWhileTheSameKeysAreHeld)
{
    struct Case
    {
        const char* name;
        ArpMode from, to;
        std::vector<std::vector<int>> next; // the notes of the four steps after the change
    };
    // Up has played 60 and 64, so position 2 of down's 71 67 64 60 comes next: 64 and 60, then
    // wrapping to 71 and 67.
    const Case cases[] = {
        { "up to down", ArpMode::up, ArpMode::down, { { 64 }, { 60 }, { 71 }, { 67 } } },
        { "up to chord",
          ArpMode::up,
          ArpMode::chord,
          { { 60, 64, 67, 71 }, { 60, 64, 67, 71 }, { 60, 64, 67, 71 }, { 60, 64, 67, 71 } } },
        { "down to outside in", ArpMode::down, ArpMode::outsideIn, { { 64 }, { 67 }, { 60 }, { 71 } } },
        // Chord steps do not move the position in the pattern.
        { "chord to up", ArpMode::chord, ArpMode::up, { { 60 }, { 64 }, { 67 }, { 71 } } },
    };

    for (const auto& c : cases)
    {
        ArpHarness h;
        h.configure (c.from);
        pressAll (h, { 60, 64, 67, 71 });
        // After the 997-sample press block this brings the clock to exactly 12000, the time of
        // step 2, so steps 0 and 1 have played under the old mode.
        h.run (2 * step - h.blockSize); // two steps played, the third due at the next block
        const auto changedAt = h.now;

        h.arp.mode = (int) c.to;
        h.run (4 * step);

        std::vector<std::vector<int>> played;
        // Only steps at or after the change are compared; run (4 * step) from 12000 stops before
        // 36000, so exactly four steps.
        for (const auto& [time, notes] : onsByTime (h))
            if (time >= changedAt)
                played.push_back (notes);
        EXPECT_EQ (played, c.next) << c.name;
    }
}

TEST (ArpChordExpansion, DuplicatesAcrossOctavesCollapse)
{
    std::array<bool, 128> held{};
    held[60] = true;
    ArpNoteList notes;
    expandArpChord (held, (int) ArpChord::bassAndMajor, 2, notes);
    EXPECT_EQ (std::vector<int> (notes.notes.begin(), notes.notes.begin() + notes.size),
               (std::vector<int>{ 48, 60, 64, 67, 72, 76, 79 }));

    ArpHarness h;
    h.configure (ArpMode::up, ArpChord::bassAndMajor, 2);
    pressAll (h, { 60 });
    // Six steps after the press block cover steps 0 to 6: seven onsets, exactly one pass through
    // the seven expanded notes.
    h.run (6 * step);
    std::vector<int> played;
    for (const auto& n : h.onsFrom())
        played.push_back (n.note);
    EXPECT_EQ (played, (std::vector<int>{ 48, 60, 64, 67, 72, 76, 79 }));
}

TEST (ArpChordExpansion, NotesOutsideTheMidiRangeAreDropped)
{
    std::array<bool, 128> held{};
    held[5] = true;
    held[120] = true;
    ArpNoteList notes;
    // With intervals 0, 7, 12 and 16, key 5 gives 5 12 17 21, then 17 24 29 33, then 29 36 41 45,
    // so 17 and 29 appear once each. Key 120 gives 120 and 127, and everything from 132 up is
    // dropped.
    expandArpChord (held, (int) ArpChord::open, 3, notes); // 0, 7, 12, 16 over three octaves
    EXPECT_EQ (std::vector<int> (notes.notes.begin(), notes.notes.begin() + notes.size),
               (std::vector<int>{ 5, 12, 17, 21, 24, 29, 33, 36, 41, 45, 120, 127 }));

    held.fill (true);
    expandArpChord (held, (int) ArpChord::bassAndMinor, 5, notes);
    EXPECT_EQ (notes.size, 128);
    ArpNoteList pattern;
    buildArpPattern (notes, (int) ArpMode::doubleUp, pattern);
    // Double up plays each of the 128 notes twice, so the pattern holds 256 entries.
    EXPECT_EQ (pattern.size, 256);
}
