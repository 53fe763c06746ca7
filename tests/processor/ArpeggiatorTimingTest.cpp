/*
 * Table-driven tests check arpeggiator timing in samples. Each row presses one note in an
 * ArpHarness, runs it past the last expected note-off, and compares note-on times and note-off
 * minus note-on gaps against the row. Further tests call computeArpStepLengths and arpStepVelocity
 * directly to check how the swing pair is split and how accented rhythms scale velocity.
 */
#include "tests/processor/ArpeggiatorHarness.h"
#include "processor/ArpTables.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// One parameterised case, whose name also becomes the test's name suffix; the two vectors must
// have the same length because the test indexes both with one counter.
struct TimingCase
{
    const char* name;
    ArpRate rate;
    double tempo;
    ArpRhythm rhythm;
    // Fraction of a step the note is held: 0.5 of a 6000-sample step gives 3000.
    float gate;
    double sampleRate;
    std::vector<std::int64_t> onTimes; // first note-ons, starting with step 0 at 0
    std::vector<std::int64_t> gateLengths; // note-off minus note-on of those steps
};

// Used by NaNTempoUses120, which expects exactly the 120 BPM timings.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Worked example for the first row: a sixteenth at 120 BPM and 48000 Hz is 6000 samples, so a pair
// is 12000, and a gate of 0.5 gives 3000. Swing splits the pair 7200/4800 with gates of 3600/2400.
// With rests, hits land on steps 0, 2, 3 and 5, so they alternate even and odd lengths. A whole
// note at 44100 Hz is 88200 samples, and 1% of that is 882. For the second odd pair, 1440000/5627
// BPM makes a beat 11254 samples and the sixteenth pair 5627.
const TimingCase timingCases[] = {
    { "Sixteenth120Straight",
      ArpRate::sixteenth,
      120.0,
      ArpRhythm::straight,
      0.5f,
      48000.0,
      { 0, 6000, 12000, 18000 },
      { 3000, 3000, 3000, 3000 } },
    { "Sixteenth120Swing",
      ArpRate::sixteenth,
      120.0,
      ArpRhythm::swing,
      0.5f,
      48000.0,
      { 0, 7200, 12000, 19200 },
      { 3600, 2400, 3600, 2400 } },
    { "SwingWithRestsSkipsRests",
      ArpRate::sixteenth,
      120.0,
      ArpRhythm::swingWithRests,
      0.5f,
      48000.0,
      { 0, 12000, 19200, 31200 },
      { 3600, 3600, 2400, 2400 } },
    { "ThreeStepsWrapsOnOddLength",
      ArpRate::eighth,
      120.0,
      ArpRhythm::threeSteps,
      0.25f,
      48000.0,
      { 0, 24000, 36000, 60000 },
      { 3000, 3000, 3000, 3000 } },
    { "QuarterGate25",
      ArpRate::quarter,
      120.0,
      ArpRhythm::straight,
      0.25f,
      48000.0,
      { 0, 24000, 48000 },
      { 6000, 6000, 6000 } },
    { "WholeAt44100Gate1Percent",
      ArpRate::whole,
      120.0,
      ArpRhythm::straight,
      0.01f,
      44100.0,
      { 0, 88200, 176400 },
      { 882, 882, 882 } },
    // pair 5625: 2812.5 rounds to 2812 (even), the gate of 2813 (1406.5) to 1406.
    { "OddPairRoundsDown",
      ArpRate::thirtySecond,
      128.0,
      ArpRhythm::straight,
      0.5f,
      48000.0,
      { 0, 2812, 5625, 8437 },
      { 1406, 1406, 1406, 1406 } },
    // pair 5627: 2813.5 rounds up to 2814 (even).
    { "OddPairRoundsUp",
      ArpRate::sixteenth,
      1440000.0 / 5627.0,
      ArpRhythm::straight,
      0.5f,
      48000.0,
      { 0, 2814, 5627, 8441 },
      { 1407, 1406, 1407, 1406 } },
    { "NoTempoUses120",
      ArpRate::sixteenth,
      0.0,
      ArpRhythm::straight,
      0.5f,
      48000.0,
      { 0, 6000, 12000 },
      { 3000, 3000, 3000 } },
    { "NegativeTempoUses120",
      ArpRate::sixteenth,
      -90.0,
      ArpRhythm::straight,
      0.5f,
      48000.0,
      { 0, 6000, 12000 },
      { 3000, 3000, 3000 } },
    { "NaNTempoUses120",
      ArpRate::sixteenth,
      nan,
      ArpRhythm::straight,
      0.5f,
      48000.0,
      { 0, 6000, 12000 },
      { 3000, 3000, 3000 } },
    // Capped at 999 BPM: pair round(1441.44) = 1441, steps 720 and 721.
    { "AbsurdTempoIsCapped",
      ArpRate::sixteenth,
      1.0e12,
      ArpRhythm::straight,
      0.5f,
      48000.0,
      { 0, 720, 1441, 2161 },
      { 360, 360, 360, 360 } },
    { "InfiniteTempoIsCapped",
      ArpRate::sixteenth,
      std::numeric_limits<double>::infinity(),
      ArpRhythm::straight,
      0.5f,
      48000.0,
      { 0, 720, 1441 },
      { 360, 360, 360 } },
    // A pair below 5 samples becomes 4: steps of 2, gates of 1.
    { "ShortestPair", ArpRate::thirtySecond, 999.0, ArpRhythm::swing, 0.5f, 100.0, { 0, 2, 4, 6 }, { 1, 1, 1, 1 } },
};

// Empty fixture needed by TEST_P to receive a TimingCase through GetParam.
class ArpTiming : public ::testing::TestWithParam<TimingCase>
{
};
} // namespace

TEST_P (ArpTiming, StepAndGateLengthsInSamples)
{
    const auto& c = GetParam();
    ArpHarness h (c.sampleRate, 997);
    h.tempo = c.tempo;
    h.configure (ArpMode::up, ArpChord::singleNote, 1, c.rhythm, c.rate, c.gate, false);

    h.press ({ 60 });
    // Runs ten samples past the last expected note-off so that note-off is surely recorded.
    h.run (c.onTimes.back() + c.gateLengths.back() + 10);

    const auto ons = h.onsFrom();
    const auto offs = h.offsFrom();
    // Only lower bounds are checked: later steps may follow, but the indexing below needs at least
    // the expected count.
    ASSERT_GE (ons.size(), c.onTimes.size());
    ASSERT_GE (offs.size(), c.gateLengths.size());

    for (size_t i = 0; i < c.onTimes.size(); ++i)
    {
        EXPECT_EQ (ons[i].time, c.onTimes[i]) << "step " << i;
        // Pairs the i-th note-off with the i-th note-on, which holds here because a single held
        // key plays one note at a time.
        EXPECT_EQ (offs[i].time - ons[i].time, c.gateLengths[i]) << "step " << i;
        EXPECT_EQ (ons[i].channel, 1);
    }
}

// Names each instance after its row, so a failure reads as Table/ArpTiming.NoTempoUses120 and
// similar.
INSTANTIATE_TEST_SUITE_P (Table, ArpTiming, ::testing::ValuesIn (timingCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Both splits sum to the same 12000-sample pair at 120 BPM and 48000 Hz; swing gives 60% to the
// even step and 40% to the odd one.
TEST (ArpStepLengths, SwingSplitsThePairSixtyForty)
{
    const auto straight = computeArpStepLengths ((int) ArpRate::sixteenth, (int) ArpRhythm::straight, 120.0, 48000.0);
    const auto swing = computeArpStepLengths ((int) ArpRate::sixteenth, (int) ArpRhythm::swing, 120.0, 48000.0);
    EXPECT_EQ (straight.even, 6000);
    EXPECT_EQ (straight.odd, 6000);
    EXPECT_EQ (swing.even, 7200);
    EXPECT_EQ (swing.odd, 4800);
}

// The expected times, 12000 apart and starting at 6000, mean a hit on every other 6000-sample step
// from the second on, with velocities alternating full and 72% of the pressed 100.
TEST (ArpRhythm, OffbeatAccentsPlaySoftHitsAt72Percent)
{
    ArpHarness h;
    h.configure (ArpMode::up, ArpChord::singleNote, 1, ArpRhythm::offbeatAccents);
    h.press ({ 60 }, 100);
    h.run (48000);

    const auto ons = h.onsFrom();
    ASSERT_GE (ons.size(), 4u);
    const std::int64_t times[] = { 6000, 18000, 30000, 42000 };
    const int velocities[] = { 100, 72, 100, 72 };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (ons[(size_t) i].time, times[i]);
        EXPECT_EQ (ons[(size_t) i].velocity, velocities[i]);
    }
}

TEST (ArpRhythm, AccentsKeepFullVelocityOutsideAccentRhythms)
{
    // Rhythms 0 and 6..14 play every hit at the input velocity.
    EXPECT_EQ (arpStepVelocity ((int) ArpRhythm::straight, 1, 90), 90);
    EXPECT_EQ (arpStepVelocity ((int) ArpRhythm::galloping, 1, 90), 90);
    EXPECT_EQ (arpStepVelocity ((int) ArpRhythm::swing, 1, 90), 65); // 64.8
    // Only step 1 is scaled here; step 2 keeps the full input velocity.
    EXPECT_EQ (arpStepVelocity ((int) ArpRhythm::swing, 2, 90), 90);
    EXPECT_EQ (arpStepVelocity ((int) ArpRhythm::swing, 1, 1), 1); // never below 1
    EXPECT_EQ (arpStepVelocity ((int) ArpRhythm::swing, 1, 0), 72); // 0 counts as 100
}
