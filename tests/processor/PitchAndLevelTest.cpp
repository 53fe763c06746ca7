/*
 * Renders one note through ProcessorHarness with the test sound and measures the output. Its pitch
 * is compared with the equal-tempered frequency computed from the octave, coarse, fine and
 * pitch-bend settings, and its RMS level is compared across different velocity, volume and
 * output-volume settings. Each render uses a fresh harness, and the first 50 ms are skipped before
 * anything is measured.
 */
#include <gtest/gtest.h>
#include "ProcessorHarness.h"
#include "support/SignalMeasures.h"

#include <cmath>

// A note's pitch and level through the whole processor. The checks hold for any oscillator
// shape: the frequency is measured by the signal's period (not its zero crossings) and levels
// are compared with each other, never with an absolute value of one table.

namespace
{
using H = ProcessorHarness;
constexpr double rate = 48000.0;
constexpr int note = 57; // 220 Hz
// 0.05 × 48000 = 2400 samples are skipped so the note's start does not distort the measurement.
const size_t settle = (size_t) (0.05 * rate);
// 4800 samples is 100 ms, about 22 periods of a 220 Hz note.
const size_t window = 4800;

double measureFrequency (const std::vector<float>& x, size_t from)
{
    return audioMeasures::fundamentalFrequency (x, from, rate, window);
}

struct PitchCase
{
    const char* name;
    int octave;
    int coarse;
    float fine;
    int bend; // 14-bit wheel position, 8192 centre
    int bendRange; // semitones
};

double expectedFrequency (const PitchCase& c)
{
    // Example: a bend of 12288 is (12288 − 8192) / 8192 = 0.5 of the range, which is 3.5 semitones
    // with a range of 7. A full-up bend of 16383 falls just short of the whole range.
    const double bendSemitones = (double) (c.bend - 8192) / 8192.0 * c.bendRange;
    // For "everything at once": 220 Hz down one octave is 110 Hz, then up 5 − 0.25 + 3.5 = 8.25
    // semitones.
    return 440.0 * std::exp2 ((note - 69) / 12.0) * std::exp2 ((double) c.octave) * std::exp2 (c.coarse / 12.0)
        * std::exp2 (c.fine / 1200.0) * std::exp2 (bendSemitones / 12.0);
}

std::vector<float> playNote (const PitchCase& c, juce::uint8 velocity = 127, float volume = 0.5f)
{
    H h{ rate, 512 };
    h.useTestSound();
    h.set ("globalOctave", (float) c.octave);
    h.set ("osc1Coarse", (float) c.coarse);
    h.set ("osc1Fine", c.fine);
    h.set ("pitchBendRange", (float) c.bendRange);
    h.set ("volume", volume);

    // The wheel message comes before the note-on at the same offset, so the note starts already
    // bent. The render also runs 1200 samples past the measured window.
    return h.run ((int) (settle + window) + 1200,
                  H::midi ({ { juce::MidiMessage::pitchWheel (1, c.bend), 0 }, { H::on (note, velocity), 0 } }));
}

const PitchCase pitchCases[] = {
    { "plain note", 0, 0, 0.0f, 8192, 2 },
    { "octave up", 1, 0, 0.0f, 8192, 2 },
    { "two octaves down", -2, 0, 0.0f, 8192, 2 },
    { "a fifth up", 0, 7, 0.0f, 8192, 2 },
    { "an octave down by coarse", 0, -12, 0.0f, 8192, 2 },
    { "fifty cents up", 0, 0, 50.0f, 8192, 2 },
    { "a semitone down by fine", 0, 0, -100.0f, 8192, 2 },
    { "wheel fully up, range 2", 0, 0, 0.0f, 16383, 2 },
    { "wheel fully down, range 12", 0, 0, 0.0f, 0, 12 },
    { "everything at once", -1, 5, -25.0f, 12288, 7 },
};
} // namespace

TEST (PitchAndLevel, NoteFrequencyFollowsOctaveCoarseFineAndBend)
{
    for (const auto& c : pitchCases)
    {
        const auto out = playNote (c);
        const auto expected = expectedFrequency (c);
        // The measured frequency must be within 0.2 % of the expected one, which is about 3.5
        // cents.
        EXPECT_NEAR (measureFrequency (out, settle) / expected, 1.0, 0.002)
            << c.name << ": expected " << expected << " Hz";
    }
}

TEST (PitchAndLevel, LevelScalesWithVelocityAndVolume)
{
    for (const auto& c : { pitchCases[0], pitchCases[3], pitchCases[7] })
    {
        const auto rmsOf = [] (const std::vector<float>& x) { return H::rms (x, settle, settle + window); };
        const auto full = rmsOf (playNote (c, 127, 0.5f));
        const auto softer = rmsOf (playNote (c, 64, 0.5f));
        const auto quieter = rmsOf (playNote (c, 127, 0.25f));

        ASSERT_GT (full, 0.01) << c.name;
        // Both checks expect linear scaling: velocity 64 against 127 gives 64/127 of the RMS, and
        // halving the volume halves it.
        EXPECT_NEAR (softer / full, 64.0 / 127.0, 0.005) << c.name << ": velocity";
        EXPECT_NEAR (quieter / full, 0.5, 0.005) << c.name << ": volume";
    }
}

TEST (PitchAndLevel, OutputVolumeScalesTheOutputAndBothChannelsCarryTheNote)
{
    const auto render = [] (float outputVolume)
    {
        H h{ rate, 512 };
        h.useTestSound();
        h.set ("outputVolume", outputVolume);
        h.play ({ { H::on (note), 0 } });
        h.run ((int) settle);
        return h.block();
    };

    const auto full = render (1.0f);
    const auto lower = render (0.3f);

    const auto n = full.getNumSamples();
    EXPECT_GT (full.getRMSLevel (0, 0, n), 0.01f);
    // An output volume of 0.3 must give 0.3 of the full-output RMS, so outputVolume acts as a
    // plain linear gain.
    EXPECT_NEAR (lower.getRMSLevel (0, 0, n) / full.getRMSLevel (0, 0, n), 0.3f, 0.005f);
    // The two channels must match sample for sample, so the note reaches left and right
    // identically.
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (full.getSample (0, i), full.getSample (1, i));
}
