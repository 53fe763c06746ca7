/*
 * Drives a PerformanceSynth through SynthRig with MIDI messages and checks which voices sound
 * afterwards. The tests cover mono and legato behaviour on voice 0, glide and velocity on
 * glide-back, per-channel sustain pedals, changes to the voice limit, switching to mono, the order
 * in which voices are stolen, and a randomised check that no note hangs. Each test or case builds
 * its own rig at 48 kHz, so no state carries over from one scenario to the next.
 */
#include <gtest/gtest.h>

#include "support/SynthRig.h"

#include <functional>
#include <string>

namespace
{
constexpr double kRate = 48000.0;
constexpr double kSlideMs = 10.0;
constexpr int kGlideLength = 480; // floor(48000 x 0.010)

// How voice 0 was seen to take its note. none means the case makes no claim, so the check that
// uses it is skipped.
enum class Start
{
    legato,
    fresh,
    none
};

// One mono scenario: the MIDI sent in each step and the state voice 0 must be in afterwards.
struct MonoCase
{
    std::string name;
    std::vector<std::vector<juce::MidiMessage>> steps; // one render call of one sample each
    int note; // voice 0's note (-1: free)
    bool keyDown;
    Start lastStart; // how voice 0 took its note in the last step
    bool released; // amplitude envelope released
};

// Legato shows as a glide just begun (one step taken in the one-sample render); a fresh start
// shows as no glide with the note already there.
Start observedStart (const SynthVoice& v, int note)
{
    // With the glide counter one short of its full length and the target already set, the glide
    // has just started.
    if (v.getGlideStepsLeft() == kGlideLength - 1 && v.getTargetNote() == note)
        return Start::legato;
    if (v.getGlideStepsLeft() == 0 && v.getCurrentNote() == note)
        return Start::fresh;
    return Start::none;
}
} // namespace

TEST (PerformanceSynth, MonoAndLegatoScenariosOnVoiceZero)
{
    using R = SynthRig;
    // Example: in "all-notes-off on one channel…", allOff(2) drops 64, and channel 1's 60 is still
    // held, so voice 0 is expected to start 60 fresh rather than glide to it.
    const std::vector<MonoCase> cases{
        { "second key glides", { { R::on (60) }, { R::on (64) } }, 64, true, Start::legato, false },
        { "releasing the newest glides back",
          { { R::on (60, 1, 40) }, { R::on (64) }, { R::off (64) } },
          60,
          true,
          Start::legato,
          false },
        { "releasing the last key releases with tail",
          { { R::on (60) }, { R::on (64) }, { R::off (64) }, { R::off (60) } },
          60,
          false,
          Start::none,
          true },
        { "new key after release starts fresh",
          { { R::on (60) }, { R::off (60) }, { R::on (64) } },
          64,
          true,
          Start::fresh,
          false },
        { "same key again restarts fresh", { { R::on (60) }, { R::on (60) } }, 60, true, Start::fresh, false },
        { "pedal holds both notes on the newest",
          { { R::pedal (true) }, { R::on (60) }, { R::on (64) }, { R::off (60) }, { R::off (64) } },
          64,
          false,
          Start::none,
          false },
        { "pedal release stops with tail",
          { { R::pedal (true) },
            { R::on (60) },
            { R::on (64) },
            { R::off (60) },
            { R::off (64) },
            { R::pedal (false) } },
          64,
          false,
          Start::none,
          true },
        { "all-notes-off on one channel starts the other channel's note fresh",
          { { R::on (60, 1) }, { R::on (64, 2) }, { R::allOff (2) } },
          60,
          true,
          Start::fresh,
          false },
        { "all-notes-off on another channel leaves voice 0 alone",
          { { R::on (60, 1) }, { R::on (64, 2) }, { R::allOff (1) } },
          64,
          true,
          Start::none,
          false },
        { "newest across channels wins",
          { { R::on (60, 3) }, { R::on (62, 5) }, { R::off (62, 5) } },
          60,
          true,
          Start::legato,
          false },
    };

    for (auto& c : cases)
    {
        SynthRig rig (kRate);
        // 16 voices, mono on and a 10 ms slide, which gives the glide length observedStart
        // compares against.
        rig.synth.applyVoiceSettings (16, true, kSlideMs);
        for (auto& step : c.steps)
        {
            juce::MidiBuffer midi;
            for (auto& m : step)
                midi.addEvent (m, 0);
            // One sample per step, so each step's events take effect and any glide they start
            // advances exactly one step.
            juce::AudioBuffer<float> buffer (2, 1);
            buffer.clear();
            rig.synth.renderNextBlock (buffer, midi, 0, 1);
        }

        auto* v0 = rig.voice (0);
        EXPECT_EQ (v0->getCurrentlyPlayingNote(), c.note) << c.name;
        EXPECT_EQ (v0->isKeyDown(), c.keyDown) << c.name;
        EXPECT_EQ (v0->getAmpEnvelope().released, c.released) << c.name;
        if (c.lastStart != Start::none)
        {
            EXPECT_EQ (observedStart (*v0, c.note), c.lastStart) << c.name;
        }
        // In mono no voice other than voice 0 may sound, so the active count must be 1 if voice 0
        // sounds and 0 if it does not.
        EXPECT_EQ (rig.activeVoices(), v0->isVoiceActive() ? 1 : 0) << c.name << ": only voice 0 plays in mono";
    }
}

TEST (PerformanceSynth, GlideBackUsesTheHeldNotesVelocity)
{
    SynthRig rig (kRate);
    rig.synth.applyVoiceSettings (16, true, kSlideMs);
    rig.send ({ SynthRig::on (60, 1, 40) });
    rig.send ({ SynthRig::on (64, 1, 127) });
    rig.send ({ SynthRig::off (64) });
    // When 64 (struck at 127) is released, voice 0 returns to 60 with 60's own velocity of 40,
    // scaled to 40/127.
    EXPECT_NEAR (rig.voice (0)->getVelocity(), 40.0f / 127.0f, 1e-6f);
}

TEST (PerformanceSynth, SustainPedalKeepsPolyNotesUntilReleased)
{
    SynthRig rig (kRate);
    rig.send ({ SynthRig::pedal (true), SynthRig::on (60), SynthRig::on (64) });
    rig.send ({ SynthRig::off (60), SynthRig::off (64) });
    EXPECT_EQ (rig.activeVoices(), 2);
    EXPECT_FALSE (rig.voice (0)->getAmpEnvelope().released);
    // A non-zero order marks the slot as still held; here the pedal keeps it held after the
    // key-off.
    EXPECT_NE (rig.synth.getNoteSlot (1, 60).order, 0u);

    rig.send ({ SynthRig::pedal (false) });
    EXPECT_TRUE (rig.voice (0)->getAmpEnvelope().released);
    EXPECT_TRUE (rig.voice (1)->getAmpEnvelope().released);
    EXPECT_EQ (rig.synth.getNoteSlot (1, 60).order, 0u);

    // A pedal on channel 2 holds nothing on channel 1.
    rig.send ({ SynthRig::pedal (true, 2), SynthRig::on (67) });
    rig.send ({ SynthRig::off (67) });
    // 67 went to voice 2 and is released at once, because channel 1's pedal is up.
    EXPECT_TRUE (rig.voice (2)->getAmpEnvelope().released);
}

TEST (PerformanceSynth, LoweringTheVoiceLimitStopsVoicesAtOnce)
{
    SynthRig rig (kRate);
    for (int n = 0; n < 6; ++n)
        rig.send ({ SynthRig::on (60 + n) });
    EXPECT_EQ (rig.activeVoices(), 6);

    // Lowering the limit to two voices must stop the other four at once, without waiting for their
    // release.
    rig.synth.applyVoiceSettings (2, false, 0.0);
    EXPECT_EQ (rig.activeVoices(), 2);
    EXPECT_TRUE (rig.voice (0)->isVoiceActive());
    EXPECT_TRUE (rig.voice (1)->isVoiceActive());

    rig.send ({ SynthRig::on (80) }); // steals within the two enabled voices
    EXPECT_EQ (rig.activeVoices(), 2);
    // Voices past the limit must refuse the sound, so they stay out of later allocation.
    for (int i = 2; i < 16; ++i)
        EXPECT_FALSE (rig.voice (i)->canPlaySound (rig.synth.getSound (0).get()));
}

TEST (PerformanceSynth, SwitchingMonoOnKeepsTheNewestHeldNoteOnVoiceZero)
{
    SynthRig rig (kRate);
    for (int note : { 60, 64, 67, 71 })
        rig.send ({ SynthRig::on (note) });
    // The four notes take voices 0 to 3 in order here, so voice 2 holds 67, which becomes the
    // newest held note once 71 is released.
    auto* newest = rig.voice (2);
    rig.send ({ SynthRig::off (71) }); // still sounding in its release, but no longer held

    rig.synth.applyVoiceSettings (16, true, 0.0);
    EXPECT_EQ (rig.synth.getVoice (0), newest);
    EXPECT_EQ (newest->getCurrentlyPlayingNote(), 67);
    EXPECT_FALSE (newest->getAmpEnvelope().released);
    EXPECT_EQ (rig.activeVoices(), 1);
    // The mono note is recorded as the slot index of channel 1, note 67.
    EXPECT_EQ (rig.synth.getMonoNote(), PerformanceSynth::slotIndex (1, 67));
}

// After every note-off (and pedal release) no voice may keep sounding, whatever happened before.
class HungNotes : public ::testing::TestWithParam<int>
{
};

// Runs once for each seed from 1 to 12, since Range excludes its end.
TEST_P (HungNotes, AfterEveryNoteOffNoVoiceIsActive)
{
    SynthRig rig (kRate);
    juce::Random random (GetParam());
    std::vector<std::pair<int, int>> held; // channel, note
    // Indexed by channel 1 or 2; element 0 is unused.
    bool pedal[3]{};

    for (int step = 0; step < 300; ++step)
    {
        const int channel = 1 + random.nextInt (2);
        // Action bands: 0–39 note on, 40–74 note off, 75–84 pedal toggle, 85–94 random voice
        // settings, 95–99 all notes off. A note-off roll with nothing held falls through to the
        // pedal toggle.
        const int action = random.nextInt (100);
        if (action < 40)
        {
            // Notes span only 48 to 59, so the same key on the same channel is often struck again
            // while held.
            const int note = 48 + random.nextInt (12);
            rig.send ({ SynthRig::on (note, channel, (juce::uint8) (1 + random.nextInt (127))) });
            // Duplicate entries are kept, and each note-off removes only one of them.
            held.emplace_back (channel, note);
        }
        else if (action < 75 && ! held.empty())
        {
            const int i = random.nextInt ((int) held.size());
            rig.send ({ SynthRig::off (held[(size_t) i].second, held[(size_t) i].first) });
            held.erase (held.begin() + i);
        }
        else if (action < 85)
        {
            pedal[channel] = ! pedal[channel];
            rig.send ({ SynthRig::pedal (pedal[channel], channel) });
        }
        else if (action < 95)
        {
            // Voice limit 1 to 16, mono chosen at random, and a slide of 0, 20 or 40 ms.
            rig.synth.applyVoiceSettings (1 + random.nextInt (16), random.nextBool(), random.nextInt (3) * 20.0);
        }
        else
        {
            rig.send ({ SynthRig::allOff (channel) });
            held.erase (std::remove_if (held.begin(), held.end(), [&] (auto& h) { return h.first == channel; }),
                        held.end());
            // The model marks this channel's pedal as up, so the next toggle on it sends pedal
            // down.
            pedal[channel] = false;
        }
        // Between 0 and 63 samples are rendered between events, so messages land while voices are
        // in every stage.
        rig.render (random.nextInt (64));
    }

    // Every key still held is released and both pedals are lifted, so nothing left should keep any
    // voice sounding.
    for (auto& h : held)
        rig.send ({ SynthRig::off (h.second, h.first) });
    rig.send ({ SynthRig::pedal (false, 1), SynthRig::pedal (false, 2) });
    rig.render (1000); // the 10 ms release, plus the render call that frees the voices
    rig.render (1);
    EXPECT_EQ (rig.activeVoices(), 0) << "mono " << rig.synth.isMono();
}

INSTANTIATE_TEST_SUITE_P (Seeds, HungNotes, ::testing::Range (1, 13));

// All notes off names a channel; the sustain pedal held on another channel stays down, so keys
// released there, also ones struck after the message, ring until that pedal comes up.
TEST (PerformanceSynthPedal, AllNotesOffOnOneChannelKeepsAnotherChannelsPedal)
{
    SynthRig rig (kRate);
    // Channel 2's pedal is down; 60 plays on channel 2 and 64 plays on channel 1.
    rig.send ({ SynthRig::pedal (true, 2), SynthRig::on (60, 2, 100), SynthRig::on (64, 1, 100) });
    rig.render (64);
    rig.send ({ SynthRig::allOff (1) });
    rig.send ({ SynthRig::on (67, 2, 100) });
    rig.render (64);
    // Both channel 2 keys go up while the channel 2 pedal is still down, so both notes keep
    // sounding.
    rig.send ({ SynthRig::off (60, 2), SynthRig::off (67, 2) });
    rig.render (2000);
    rig.render (1); // frees the voice whose release has ended
    EXPECT_EQ (rig.activeVoices(), 2) << "the notes on channel 2 are held by its pedal";
    rig.send ({ SynthRig::pedal (false, 2) });
    rig.render (1000);
    rig.render (1);
    EXPECT_EQ (rig.activeVoices(), 0);
}

namespace
{
// Returns the first active voice playing this note on this channel, or nullptr if there is none.
const SynthVoice* voicePlaying (const SynthRig& rig, int note, int channel)
{
    for (int i = 0; i < rig.synth.getNumVoices(); ++i)
        if (auto* v = rig.voice (i);
            v->isVoiceActive() && v->getCurrentlyPlayingNote() == note && v->isPlayingChannel (channel))
            return v;
    return nullptr;
}
} // namespace

// Each MIDI channel has its own sustain pedal: lifting it on one channel lets go of that channel's
// sustained notes only; the notes another channel's pedal holds keep sounding until it comes up.
TEST (PerformanceSynthPedal, PedalUpReleasesOnlyItsOwnChannel)
{
    using R = SynthRig;
    // The same script runs in both modes, since the mono path handles the pedal separately from
    // voice allocation.
    for (bool mono : { false, true })
    {
        SCOPED_TRACE (mono ? "mono" : "poly");
        SynthRig rig (kRate);
        rig.synth.applyVoiceSettings (16, mono, 0.0);
        rig.send ({ R::pedal (true, 1), R::pedal (true, 2) });
        rig.send ({ R::on (60, 1) });
        rig.send ({ R::on (64, 2) });
        // Both keys go up while both pedals are down, so both notes are held only by their pedals.
        rig.send ({ R::off (60, 1), R::off (64, 2) });
        rig.render (256);

        rig.send ({ R::pedal (false, 2) });
        EXPECT_EQ (rig.synth.getNoteSlot (2, 64).order, 0u);
        EXPECT_NE (rig.synth.getNoteSlot (1, 60).order, 0u) << "still held by channel 1's pedal";
        const auto* held = voicePlaying (rig, 60, 1);
        ASSERT_NE (held, nullptr) << "channel 1's note sounds on";
        EXPECT_FALSE (held->getAmpEnvelope().released);
        // In mono the single voice moves back to the still-held 60, so a separate released voice
        // for 64 exists only in poly.
        if (! mono)
        {
            const auto* let = voicePlaying (rig, 64, 2);
            ASSERT_NE (let, nullptr);
            EXPECT_TRUE (let->getAmpEnvelope().released) << "channel 2's note is let go";
        }

        rig.render (2000);
        rig.render (1);
        // Once channel 2's release has ended, only channel 1's note should be left.
        ASSERT_EQ (rig.activeVoices(), 1);
        EXPECT_NE (voicePlaying (rig, 60, 1), nullptr);

        rig.send ({ R::pedal (false, 1) });
        const auto* last = voicePlaying (rig, 60, 1);
        ASSERT_NE (last, nullptr);
        EXPECT_TRUE (last->getAmpEnvelope().released);
        EXPECT_EQ (rig.synth.getNoteSlot (1, 60).order, 0u);
    }
}

// With every voice busy a new note takes, of the notes that are not the lowest or highest held, one
// whose sound is already dying away, then one only the pedal still holds, before any note whose key
// is still down, however old that is.
TEST (PerformanceSynthStealing, ReleasedAndPedalHeldNotesGoBeforeKeysStillDown)
{
    using R = SynthRig;
    // One stealing scenario: the steps to play, and the note and channel expected to lose their
    // voice.
    struct Case
    {
        const char* name;
        std::vector<std::vector<juce::MidiMessage>> steps;
        int stolenNote, stolenChannel;
    };
    // First case: 60 is down, 62 is released but held by the pedal, and 48 and 84 are the lowest
    // and highest, so 62 goes. Second case: 60 is pedal-held on channel 1, while 62 was released
    // on channel 2 with no pedal and is dying away, so 62 on channel 2 goes.
    const Case cases[] = {
        { "held by the pedal before a key down",
          { { R::pedal (true) }, { R::on (60) }, { R::on (62) }, { R::off (62) }, { R::on (48) }, { R::on (84) } },
          62,
          1 },
        { "dying away before held by the pedal",
          { { R::pedal (true) },
            { R::on (60) },
            { R::off (60) },
            { R::on (62, 2) },
            { R::off (62, 2) },
            { R::on (48) },
            { R::on (84) } },
          62,
          2 },
    };

    for (const auto& c : cases)
    {
        SynthRig rig (kRate);
        // The long release keeps released notes occupying their voices, so all four stay active
        // and can be stolen.
        rig.forEachVoice ([] (SynthVoice& v) { v.setAmpEnvelope (0.0f, 0.0f, 1.0f, 1.0f); }); // a long tail
        // The limit is four voices, so the four notes in each case fill every voice before note 70
        // arrives.
        rig.synth.applyVoiceSettings (4, false, 0.0);
        for (const auto& step : c.steps)
        {
            juce::MidiBuffer midi;
            for (const auto& m : step)
                midi.addEvent (m, 0);
            juce::AudioBuffer<float> buffer (2, 16);
            buffer.clear();
            rig.synth.renderNextBlock (buffer, midi, 0, 16);
        }
        ASSERT_EQ (rig.activeVoices(), 4) << c.name;

        rig.send ({ R::on (70) });
        EXPECT_EQ (voicePlaying (rig, c.stolenNote, c.stolenChannel), nullptr) << c.name << ": taken by the new note";
        EXPECT_NE (voicePlaying (rig, 70, 1), nullptr) << c.name;
        // Every other note must keep its voice; all of them play on channel 1.
        for (int note : { 48, 60, 62, 84 })
            if (note != c.stolenNote)
            {
                EXPECT_NE (voicePlaying (rig, note, 1), nullptr) << c.name << ": note " << note << " sounds on";
            }
    }
}
