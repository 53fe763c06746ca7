#include <gtest/gtest.h>

#include "support/SynthRig.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
}

TEST (SynthVoice, HardStopSilencesAtOnceWhileTailOffRunsTheRelease)
{
    SynthRig rig (kRate, 1);
    auto* v = rig.voice (0);
    rig.render (64, { SynthRig::on (60) });

    v->stopNote (0.0f, true);
    EXPECT_TRUE (v->isVoiceActive());
    auto tail = rig.render (48); // 10 ms release = 480 samples
    EXPECT_GT (std::abs (tail.back()), 0.8f);
    rig.render (480);
    EXPECT_TRUE (v->isVoiceActive()) << "freed only at the start of a later render call";
    EXPECT_TRUE (v->getAmpEnvelope().isIdle());
    rig.render (1);
    EXPECT_FALSE (v->isVoiceActive());

    rig.render (64, { SynthRig::on (62) });
    v->stopNote (0.0f, false);
    EXPECT_FALSE (v->isVoiceActive());
    for (float s : rig.render (16))
        EXPECT_EQ (s, 0.0f);
}

TEST (SynthVoice, LegatoGlideReachesTheTargetExactlyAfterTheGlideLength)
{
    SynthRig rig (kRate, 16);
    rig.synth.applyVoiceSettings (16, true, 10.0); // 10 ms slide
    rig.render (32, { SynthRig::on (60) });
    auto* v = rig.voice (0);
    EXPECT_EQ (v->getCurrentNote(), 60.0);

    rig.send ({ SynthRig::on (64) }); // the hand-over plus one glide step
    const int glideLength = (int) std::floor (kRate * 0.010);
    EXPECT_EQ (v->getTargetNote(), 64.0);
    EXPECT_EQ (v->getGlideStepsLeft(), glideLength - 1);

    rig.render (glideLength - 2);
    EXPECT_NE (v->getCurrentNote(), 64.0);
    EXPECT_NEAR (v->getCurrentNote(), 64.0, 4.0 / glideLength + 1e-9);
    rig.render (1);
    EXPECT_EQ (v->getCurrentNote(), 64.0);
    EXPECT_EQ (v->getGlideStepsLeft(), 0);
}

TEST (SynthVoice, LegatoWithoutGlideJumpsAndNormalStartNeverGlides)
{
    SynthRig rig (kRate, 16);
    rig.synth.applyVoiceSettings (16, true, 0.0);
    rig.render (32, { SynthRig::on (60) });
    rig.send ({ SynthRig::on (67) });
    EXPECT_EQ (rig.voice (0)->getCurrentNote(), 67.0);

    rig.synth.applyVoiceSettings (16, false, 50.0);
    rig.render (32, { SynthRig::on (72) });
    auto* fresh = rig.voice (1);
    EXPECT_EQ (fresh->getCurrentNote(), 72.0);
    EXPECT_EQ (fresh->getGlideStepsLeft(), 0);
}

// A note that takes over a sounding voice (poly stealing, or a mono fresh start) blends from the
// old amplitude level to the new envelope over exactly 64 samples instead of cutting to 0.
TEST (SynthVoice, StealFadeRunsOverExactly64SamplesThroughNoteOns)
{
    struct Case
    {
        const char* name;
        bool mono;
    };
    for (auto c : { Case{ "poly stealing with one voice", false }, Case{ "mono fresh start", true } })
    {
        SynthRig rig (kRate, c.mono ? 16 : 1);
        rig.forEachVoice ([] (SynthVoice& v) { v.setAmpEnvelope (0.0f, 0.0f, 0.8f, 0.01f); });
        rig.synth.applyVoiceSettings (c.mono ? 16 : 1, c.mono, 0.0);

        rig.render (100, { SynthRig::on (60) });
        rig.render (240, { SynthRig::off (60) }); // half-way through the 480-sample release
        auto* v = rig.voice (0);
        ASSERT_TRUE (v->isVoiceActive()) << c.name;
        const float from = v->getAmpEnvelope().level;
        ASSERT_NEAR (from, 0.4f, 0.01f) << c.name;

        auto out = rig.render (80, { SynthRig::on (64) });
        EXPECT_EQ (rig.activeVoices(), 1) << c.name;
        for (int k = 0; k < 80; ++k)
        {
            const float r = k < 64 ? (float) (64 - k) / 64.0f : 0.0f;
            const float expected = r * from + (1.0f - r) * 0.8f;
            EXPECT_NEAR (std::abs (out[(size_t) k]), expected, 1e-5f) << c.name << " sample " << k;
        }
        EXPECT_FALSE (v->isStealFadeActive()) << c.name;
    }
}

TEST (SynthVoice, PitchBendRangeChangeRebendsTheHeldNote)
{
    SynthRig rig (kRate, 1);
    rig.render (16, { SynthRig::on (69), juce::MidiMessage::pitchWheel (1, 16383) });
    auto* v = rig.voice (0);
    const double twoSemitones = v->getBendFactor();
    EXPECT_NEAR (twoSemitones, std::pow (2.0, (8191.0 / 8192.0) * 2.0 / 12.0), 1e-12);
    v->setPitchBendRange (2);
    EXPECT_EQ (v->getBendFactor(), twoSemitones);
    v->setPitchBendRange (12);
    EXPECT_NEAR (v->getBendFactor(), std::pow (2.0, (8191.0 / 8192.0)), 1e-12);
}

TEST (SynthVoice, ScopeBufferFollowsTheNewestNoteAndIsReleasedOnStop)
{
    ScopeBuffer scope;
    SynthRig rig (kRate, 4);
    rig.forEachVoice ([&] (SynthVoice& v) { v.scopeBuffer = &scope; });

    rig.render (100, { SynthRig::on (60) });
    EXPECT_EQ (scope.owner.load(), rig.voice (0));
    EXPECT_EQ (scope.writeIndex.load(), 100u);
    rig.render (10, { SynthRig::on (64) });
    EXPECT_EQ (scope.owner.load(), rig.voice (1));
    EXPECT_EQ (scope.writeIndex.load(), 110u);

    rig.voice (1)->stopNote (0.0f, false);
    EXPECT_EQ (scope.owner.load(), nullptr);
    EXPECT_EQ (scope.displayFrequency.load(), 0.0f);
    rig.render (10);
    EXPECT_EQ (scope.owner.load(), rig.voice (0)) << "a sounding voice takes the free buffer";
}

// A one-shot LFO plays its cycle once from the note start and then holds where that cycle ended,
// whether it moves something in the voice, an effect, or nothing at all (each renders another way).
TEST (SynthVoice, OneShotLfoRunsOneCycleThenHolds)
{
    struct Case
    {
        const char* name;
        LfoWave wave;
        int target;
        float depth;
    };
    const Case cases[] = {
        { "sine on the cutoff", LfoWave::sine, VoiceModTarget::f1Cutoff, 0.5f },
        { "sample and hold on the cutoff", LfoWave::sampleAndHold, VoiceModTarget::f1Cutoff, 0.5f },
        { "ramp on an effect", LfoWave::rampUp, ModTargetRange::firstFx, 0.5f },
        { "triangle without depth", LfoWave::triangle, VoiceModTarget::f1Cutoff, 0.0f },
    };
    constexpr int block = 512; // 10 Hz at 48 kHz: the cycle ends in the tenth block

    for (const auto& c : cases)
    {
        SynthRig rig (kRate, 1);
        rig.forEachVoice (
            [&] (SynthVoice& v)
            { v.setLfo (0, 6, (int) c.wave, 0, c.depth, c.target, (int) LfoMode::oneShot, false, 10.0f); });
        const auto& lfo = rig.voice (0)->getLfo (0);

        rig.render (block, { SynthRig::on (60) });
        for (int b = 1; b < 9; ++b)
            rig.render (block);
        EXPECT_FALSE (lfo.finished) << c.name;
        EXPECT_EQ (lfo.wholeCycles, 0.0) << c.name;

        rig.render (block);
        ASSERT_TRUE (lfo.finished) << c.name;
        EXPECT_EQ (lfo.wholeCycles, 1.0) << c.name;
        const double phase = lfo.phase;
        const float value = lfo.displayValue;
        EXPECT_LT (phase, 2.0 * 3.14159265358979 * 10.0 / kRate) << c.name << ": stops just after its wrap";

        for (int b = 0; b < 30; ++b)
            rig.render (block);
        EXPECT_EQ (lfo.wholeCycles, 1.0) << c.name << ": one cycle only";
        EXPECT_EQ (lfo.phase, phase) << c.name;
        EXPECT_EQ (lfo.displayValue, value) << c.name << ": holds its value";
    }
}

// The scope shows a sounding voice: when the note it shows dies away at the end of its release, a
// voice still sounding takes the display over, and its sound runs on in the ring.
TEST (SynthVoice, ScopeBufferMovesOnWhenItsVoiceDiesAway)
{
    ScopeBuffer scope;
    SynthRig rig (kRate, 4);
    rig.forEachVoice ([&] (SynthVoice& v) { v.scopeBuffer = &scope; });

    rig.render (64, { SynthRig::on (60) });
    rig.render (64, { SynthRig::on (72) });
    ASSERT_EQ (scope.owner.load(), rig.voice (1));

    rig.render (64, { SynthRig::off (72) });
    rig.render (1000); // past the 10 ms release
    rig.render (64); // the voice is freed at the start of this call; the display passes on
    rig.render (64);
    EXPECT_EQ (scope.owner.load(), rig.voice (0));
    EXPECT_NEAR (scope.displayFrequency.load(), 261.63f, 0.01f);

    const auto before = scope.writeIndex.load();
    const auto out = rig.render (100);
    EXPECT_EQ (scope.writeIndex.load(), before + 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (scope.ring[(size_t) ((before + (uint64_t) i) & ScopeBuffer::ringMask)].load(), out[(size_t) i]) << i;
}

// A voice that plays a bank table fades each of its notes in anew, whatever it played before.
TEST (SynthVoice, EveryNoteOnABankTableFadesInAgain)
{
    SynthRig rig (kRate, 1);
    rig.forEachVoice ([] (SynthVoice& v) { v.oscillators[0].tableId = (int) WavetableId::glass; });
    const auto rms = [] (const std::vector<float>& x, size_t from, size_t to)
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i)
            sum += (double) x[i] * x[i];
        return std::sqrt (sum / (double) (to - from));
    };

    constexpr int c6 = 84; // half a cycle in the first half millisecond
    for (int note = 1; note <= 3; ++note)
    {
        SCOPED_TRACE (note);
        const auto onset = rig.render (480, { SynthRig::on (c6) });
        // The first half millisecond lies low on the 3 ms smoothstep (7 % at its end); the amp
        // envelope has no attack.
        EXPECT_LT (rms (onset, 0, 24), 0.15 * rms (onset, 240, 480));
        rig.render (4800, { SynthRig::off (c6) });
        rig.render (1); // the voice is freed at the start of a render call after its release
        ASSERT_EQ (rig.activeVoices(), 0);
    }
}
