/*
 * Checks that SynthVoice's setters hold values inside their ranges. A table of cases gives each
 * one a fresh voice, makes one setter call (or a short sequence where order matters), reads back
 * one field and compares it with the clamped value. Two more tests check that LFO and mod-envelope
 * indices outside 0 to 3 change no slot, and that an amp release time set during a release waits
 * for the next startNote.
 */
#include <gtest/gtest.h>

#include "engine/voice/SynthVoice.h"
#include "engine/voice/SynthSound.h"

#include <functional>
#include <limits>

namespace
{
// One row: a label printed on failure, the setter call, the reader of the clamped field, and the
// value that field should hold.
struct ClampCase
{
    const char* name;
    std::function<void (SynthVoice&)> set;
    std::function<double (const SynthVoice&)> read;
    // Float results such as 0.01f are written as float literals, so both sides widen from the same
    // float and the 1e-9 tolerance holds.
    double expected;
};

// Passed to the mix setter to check that NaN lands on 0.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST (SynthVoiceSetters, ClampEveryValueIntoItsRange)
{
    const double halfPi = juce::MathConstants<double>::halfPi;
    const std::vector<ClampCase> cases{
        { "osc position high", [] (SynthVoice& v) { v.setOsc1 (3.0f, 0, 0, 0, 1); },
          [] (auto& v) { return v.oscillators[0].position; }, 1.0 },
        { "osc coarse low", [] (SynthVoice& v) { v.setOsc2 (0.5f, -40, 0, 0, 1); },
          [] (auto& v) { return v.oscillators[1].coarse; }, -24.0 },
        { "osc fine high", [] (SynthVoice& v) { v.setOsc3 (0.5f, 0, 500, 0, 1); },
          [] (auto& v) { return v.oscillators[2].fine; }, 100.0 },
        { "osc fat low", [] (SynthVoice& v) { v.setOsc1 (0.5f, 0, 0, -1, 1); },
          [] (auto& v) { return v.oscillators[0].fat; }, 0.0 },
        { "osc mix not a number", [] (SynthVoice& v) { v.setOsc1 (0.5f, 0, 0, 0, (float) notANumber); },
          [] (auto& v) { return v.oscillators[0].mix; }, 0.0 },
        { "volume high", [] (SynthVoice& v) { v.setVolume (2.0f); }, [] (auto& v) { return v.getVolume(); }, 1.0 },
        { "amp release 0 becomes 10 ms", [] (SynthVoice& v) { v.setAmpEnvelope (0, 0, 1, 0); },
          [] (auto& v) { return v.getAmpEnvelope().releaseTime; }, 0.01f },
        { "amp attack high", [] (SynthVoice& v) { v.setAmpEnvelope (30, 0, 1, 1); },
          [] (auto& v) { return v.getAmpEnvelope().attackTime; }, 10.0 },
        { "amp sustain low", [] (SynthVoice& v) { v.setAmpEnvelope (0, 0, -1, 1); },
          [] (auto& v) { return v.getAmpEnvelope().sustainLevel; }, 0.0 },
        { "lfo depth low", [] (SynthVoice& v) { v.setLfo (0, 6, 0, 0, -3, 1, 1, false, 2); },
          [] (auto& v) { return v.getLfo (0).depth; }, -1.0 },
        { "lfo speed low", [] (SynthVoice& v) { v.setLfo (0, 6, 0, 0, 0, 1, 1, false, 0); },
          [] (auto& v) { return v.getLfo (0).rate; }, 0.05f },
        { "lfo wave high", [] (SynthVoice& v) { v.setLfo (0, 6, 42, 0, 0, 1, 1, false, 2); },
          [] (auto& v) { return v.getLfo (0).wave; }, 9.0 },
        { "lfo target high", [] (SynthVoice& v) { v.setLfo (1, 6, 0, 0, 0, 200, 1, false, 2); },
          [] (auto& v) { return v.getLfo (1).target; }, 85.0 },
        { "lfo mode high", [] (SynthVoice& v) { v.setLfo (1, 6, 0, 0, 0, 1, 12, false, 2); },
          [] (auto& v) { return v.getLfo (1).mode; }, 7.0 },
        { "lfo start phase high", [] (SynthVoice& v) { v.setLfo (0, 6, 0, 9, 0, 1, 1, false, 2); },
          [] (auto& v) { return v.getLfo (0).startPhase; }, 3 * halfPi },
        { "lfo sync rate index high at 120 BPM",
          [] (SynthVoice& v)
          {
              // Synced rate index 99 is held at the slowest division: at 120 BPM the expected 120
              // / (240 * 16) = 0.03125 Hz is one cycle every 32 s.
              v.setTempo (120);
              v.setLfo (0, 99, 0, 0, 0, 1, 1, true, 2);
          },
          [] (auto& v) { return v.getLfo (0).rate; }, 120.0 / (240.0 * 16.0) },
        { "tempo low",
          [] (SynthVoice& v)
          {
              // The LFO is set before the tempo, so the synced rate must be worked out again when
              // the tempo changes; tempo 1 is held at 20 BPM, and index 6 gives 20 / 240 ≈ 0.083
              // Hz.
              v.setLfo (0, 6, 0, 0, 0, 1, 1, true, 2);
              v.setTempo (1);
          },
          [] (auto& v) { return v.getLfo (0).rate; }, 20.0 / 240.0 },
        { "lfo 3 forced free and shared", [] (SynthVoice& v) { v.setLfo (2, 0, 0, 2, 0.5f, 1, 3, true, 4); },
          [] (auto& v) { return v.getLfo (2).rate + v.getLfo (2).mode + v.getLfo (2).startPhase; }, 4.0 },
        { "mod envelope attack low", [] (SynthVoice& v) { v.setModEnvelope (0, 1, 1, 0, 1, 0.5f, 1); },
          [] (auto& v) { return v.getModEnvelope (0).attack; }, 0.001f },
        { "mod envelope release high", [] (SynthVoice& v) { v.setModEnvelope (1, 1, 1, 1, 1, 0.5f, 9); },
          [] (auto& v) { return v.getModEnvelope (1).release; }, 2.0 },
        { "mod envelope 4 holds at full level", [] (SynthVoice& v) { v.setModEnvelope (3, 1, 1, 1, 1, 0.2f, 1); },
          [] (auto& v) { return v.getModEnvelope (3).sustain + v.getModEnvelope (3).decay; }, 1.0f + 0.001f },
        { "octave high",
          [] (SynthVoice& v)
          {
              // Octave 7 is held at +2: the expected 440 * 2^(-9/12) ≈ 261.6 Hz times 4 is about
              // 1046.5 Hz.
              v.setOsc1 (0, 0, 0, 0, 1);
              v.setGlobalOctave (7);
          },
          [] (auto& v) { return v.getDisplayFrequency(); }, 440.0 * std::pow (2.0, -9.0 / 12.0) * 4.0 },
    };

    for (auto& c : cases)
    {
        // A fresh voice per case keeps one case's settings out of the next.
        SynthVoice v;
        c.set (v);
        EXPECT_NEAR (c.read (v), c.expected, 1e-9) << c.name;
    }
}

TEST (SynthVoiceSetters, OutOfRangeSourceIndicesAreIgnored)
{
    SynthVoice v;
    // These are negative and past-the-end indices for the four LFOs and four mod envelopes. Every
    // call passes depth 1, so a stray write into a valid slot would show as a nonzero depth below.
    for (int index : { -1, -100, 4, 99 })
    {
        v.setLfo (index, 0, 3, 1, 1.0f, 5, 2, true, 7.0f);
        v.setModEnvelope (index, 1.0f, 5, 1, 1, 0.5f, 1);
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (v.getLfo (i).depth, 0.0f);
        EXPECT_EQ (v.getModEnvelope (i).depth, 0.0f);
    }
}

TEST (SynthVoiceSetters, AmpReleaseChangedDuringReleaseWaitsForTheNextNote)
{
    SynthVoice v;
    SynthSound sound;
    v.setAmpEnvelope (0, 0, 1, 0.5f);
    v.startNote (60, 1.0f, &sound, 8192);
    // A tail-off stop puts the voice into its release with the 0.5 s time.
    v.stopNote (0.0f, true);
    v.setAmpEnvelope (0, 0, 1, 2.0f);
    // The running release keeps its old time.
    EXPECT_FLOAT_EQ (v.getAmpEnvelope().releaseTime, 0.5f);
    // The new note picks up the pending 2 s release.
    v.startNote (62, 1.0f, &sound, 8192);
    EXPECT_FLOAT_EQ (v.getAmpEnvelope().releaseTime, 2.0f);
}
