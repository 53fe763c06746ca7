#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/SignalMeasures.h"
#include "support/SynthRig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// The voice's noise, filters, drives and modulation reach the rendered sound: each case sets the
// voice up through its setters, plays a note through the synthesiser and measures the audio.
namespace
{
using namespace audioMeasures;

constexpr double kRate = 48000.0;

// A bright oscillator: oscillator 1 as a rising saw, unfiltered.
void sawOnly (SynthVoice& v) { v.setOsc1 (0.5f, 0, 0.0f, 0.0f, 1.0f); }

// The saw through filter 1 alone, both filters TPT 12 dB wide open.
void brightSaw (SynthVoice& v)
{
    sawOnly (v);
    v.setFilterRouting ((int) FilterRouting::filter1Only);
    v.setF1Type ((int) FilterType::tpt12);
    v.setF2Type ((int) FilterType::tpt12);
    v.setF1Cutoff (20000.0f);
    v.setF2Cutoff (20000.0f);
}

std::vector<float> play (const std::function<void (SynthVoice&)>& setUp, int note, int numSamples)
{
    SynthRig rig (kRate, 1);
    rig.forEachVoice (setUp);
    return rig.render (numSamples, { SynthRig::on (note) });
}
} // namespace

TEST (SynthVoiceStages, NoiseSoundsAloneAndFollowsItsEnvelope)
{
    const auto noiseOnly = [] (float decay)
    {
        return [decay] (SynthVoice& v)
        {
            v.setOsc1 (1.0f, 0, 0.0f, 0.0f, 0.0f);
            v.setNoiseMix (1.0f);
            v.setNoiseAttack (0.0f);
            v.setNoiseDecay (decay);
        };
    };

    const auto held = play (noiseOnly (2.0f), 60, 4800); // a decay of 2 s holds the noise
    EXPECT_GT (std::sqrt (energy (held, 2400, 4800) / 2400.0), 0.2);
    EXPECT_GT (brightness (held, 0, 4800), 1.0) << "white noise by default";

    const auto decayed = play (noiseOnly (0.0f), 60, 4800); // 10 ms decay to silence
    EXPECT_GT (energy (decayed, 0, 240), 0.0);
    EXPECT_EQ (energy (decayed, 2400, 4800), 0.0);

    const auto silent = play ([] (SynthVoice& v) { v.setOsc1 (1.0f, 0, 0.0f, 0.0f, 0.0f); }, 60, 480);
    EXPECT_EQ (energy (silent, 0, 480), 0.0);
}

// Each routing runs its own filters: filter 1 or 2 is dark at 300 Hz, bright at 20 kHz.
TEST (SynthVoiceStages, RoutingsPickTheirFilters)
{
    struct Case
    {
        const char* name;
        int routing;
        float f1Cutoff, f2Cutoff, mix;
        bool dark;
    };
    const Case cases[]{
        { "filter 1 only, low filter 1", 0, 300.0f, 20000.0f, 0.0f, true },
        { "filter 1 only ignores filter 2", 0, 20000.0f, 300.0f, 0.0f, false },
        { "filter 2 only, low filter 2", 1, 20000.0f, 300.0f, 0.0f, true },
        { "filter 2 only ignores filter 1", 1, 300.0f, 20000.0f, 0.0f, false },
        { "parallel at mix 0 is filter 1", 2, 20000.0f, 300.0f, 0.0f, false },
        { "parallel at mix 1 is filter 2", 2, 20000.0f, 300.0f, 1.0f, true },
        { "serial darkens through filter 2", 3, 20000.0f, 300.0f, 0.0f, true },
        { "serial darkens through filter 1", 3, 300.0f, 20000.0f, 0.0f, true },
        { "off passes both by", 4, 300.0f, 300.0f, 0.0f, false },
    };

    const auto raw = play (brightSaw, 48, 9600);
    const double rawBrightness = brightness (raw, 4800, 9600);

    for (const auto& c : cases)
    {
        const auto out = play (
            [&c] (SynthVoice& v)
            {
                brightSaw (v);
                v.setFilterRouting (c.routing);
                v.setF1Cutoff (c.f1Cutoff);
                v.setF2Cutoff (c.f2Cutoff);
                v.setFilterMix (c.mix);
            },
            48, 9600);
        const double ratio = brightness (out, 4800, 9600) / rawBrightness;
        if (c.dark)
            EXPECT_LT (ratio, 0.05) << c.name;
        else
            EXPECT_GT (ratio, 0.5) << c.name;
    }
}

TEST (SynthVoiceStages, RoutingOffLeavesTheOscillatorsUnfilteredAndUndriven)
{
    const auto raw = play (sawOnly, 48, 4800);
    const auto off = play (
        [] (SynthVoice& v)
        {
            brightSaw (v);
            v.setFilterRouting ((int) FilterRouting::off);
            v.setF1Cutoff (20.0f);
            v.setF2Cutoff (20.0f);
            v.setF1Type ((int) FilterType::comb);
            v.setDrive (1.0f);
            v.setF2Drive (1.0f);
            v.setF1Saturation ((int) SaturationType::fold);
            v.setF2Saturation ((int) SaturationType::crush);
        },
        48, 4800);
    EXPECT_EQ (off, raw);
}

// "Hard" at full amount: gain 10, clipped at +0.7 and -0.9, then 2.2 times louder.
TEST (SynthVoiceStages, DriveFollowsItsFilter)
{
    for (int routing : { 0, 1 })
    {
        const auto out = play (
            [routing] (SynthVoice& v)
            {
                brightSaw (v);
                v.setFilterRouting (routing);
                v.setDrive (routing == 0 ? 1.0f : 0.0f);
                v.setF2Drive (routing == 1 ? 1.0f : 0.0f);
                v.setF1Saturation ((int) SaturationType::hard);
                v.setF2Saturation ((int) SaturationType::hard);
            },
            48, 4800);
        const auto [lo, hi] = std::minmax_element (out.begin(), out.end());
        EXPECT_NEAR (*hi, 2.2f * 0.7f, 0.01f) << "routing " << routing;
        EXPECT_NEAR (*lo, -2.2f * 0.9f, 0.01f) << "routing " << routing;
    }
}

TEST (SynthVoiceStages, FilterEnvelopeSweepsTheCutoff)
{
    const auto out = play (
        [] (SynthVoice& v)
        {
            brightSaw (v);
            v.setF1Cutoff (150.0f);
            v.setF1EnvMod (1.0f); // 7 octaves at full envelope
            v.setF1Envelope (0.0f, 0.05f, 0.0f, 0.0f); // falls to 0 over 50 ms
        },
        48, 14400);
    EXPECT_GT (brightness (out, 0, 480), 20.0 * brightness (out, 9600, 14400));
}

// An LFO square wave at 5 Hz flips its target every 100 ms (4800 samples).
namespace
{
std::vector<float> playWithSquareLfo (int target, float depth, const std::function<void (SynthVoice&)>& setUp)
{
    return play (
        [&] (SynthVoice& v)
        {
            setUp (v);
            v.setLfo (0, 6, (int) LfoWave::square, 0, depth, target, (int) LfoMode::retrigger, false, 5.0f);
        },
        69, 19200);
}

} // namespace

TEST (SynthVoiceStages, LfoOnCutoffMovesTheBrightness)
{
    const auto setUp = [] (SynthVoice& v)
    {
        brightSaw (v);
        v.setF1Cutoff (3000.0f); // +-3000 Hz: from 20 Hz to 6 kHz
    };
    const auto measure = [] (const std::vector<float>& x)
    { return swingAcrossHalfCycles (x, [&x] (size_t a, size_t b) { return brightness (x, a, b); }); };
    EXPECT_LT (measure (playWithSquareLfo (VoiceModTarget::f1Cutoff, 0.0f, setUp)), 1.05);
    EXPECT_GT (measure (playWithSquareLfo (VoiceModTarget::f1Cutoff, 1.0f, setUp)), 5.0);
}

TEST (SynthVoiceStages, LfoOnCoarseMovesThePitchAnOctaveEachWay)
{
    const auto setUp = [] (SynthVoice& v) { v.setOsc1 (0.0f, 0, 0.0f, 0.0f, 1.0f); }; // sine, filters off
    const auto measure = [] (const std::vector<float>& x)
    { return swingAcrossHalfCycles (x, [&x] (size_t a, size_t b) { return (double) risingZeroCrossings (x, a, b); }); };
    EXPECT_NEAR (measure (playWithSquareLfo (VoiceModTarget::osc1Coarse, 0.0f, setUp)), 1.0, 0.05);
    EXPECT_NEAR (measure (playWithSquareLfo (VoiceModTarget::osc1Coarse, 1.0f, setUp)), 4.0, 0.2);
}

// With the filters off, a source on filter 1's cutoff changes nothing that is heard: the voice
// must sound bit for bit as without it, also where it renders steady oscillators ahead (fat copies,
// unison layers, three tables). A source on a target of the oscillators' set-up must move them
// sample by sample, as when an envelope on oscillator 1's mix (at full mix, so it changes nothing)
// makes the voice set the oscillators up every sample. Fat above 0.8 jitters the copies.
TEST (SynthVoiceStages, SourcesOffTheOscillatorsLeaveThemAsUnmodulated)
{
    const auto setUp = [] (int lfoTarget, float depth, bool everySample)
    {
        return [lfoTarget, depth, everySample] (SynthVoice& v)
        {
            v.seedRandomSources (7); // the fat jitter and the start phases drawn alike in every render
            v.setOsc1 (0.3f, 0, 0.0f, 0.6f, 1.0f);
            v.setOsc2 (0.6f, -12, 5.0f, 0.0f, 0.5f);
            v.setOsc3 (0.9f, 7, 0.0f, 0.3f, 0.4f);
            v.setUnison (0.4f);
            v.setFilterRouting ((int) FilterRouting::off);
            v.setLfo (0, 6, (int) LfoWave::sine, 0, depth, lfoTarget, (int) LfoMode::retrigger, false, 3.0f);
            v.setModEnvelope (1, 0.5f * depth, VoiceModTarget::f2Cutoff, 0.01f, 0.1f, 0.5f, 0.1f);
            if (everySample)
                v.setModEnvelope (2, 0.5f, VoiceModTarget::osc1Mix, 0.01f, 0.1f, 0.5f, 0.1f);
        };
    };
    constexpr int length = 9600;
    const auto sameBits = [] (const std::vector<float>& a, const std::vector<float>& b)
    { return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0; };

    const auto plain = play (setUp (VoiceModTarget::f1Cutoff, 0.0f, false), 52, length);
    EXPECT_TRUE (sameBits (plain, play (setUp (VoiceModTarget::f1Cutoff, 0.8f, false), 52, length)));
    EXPECT_TRUE (sameBits (plain, play (setUp (VoiceModTarget::f1Cutoff, 0.8f, true), 52, length)));

    std::vector<int> oscillatorTargets{ VoiceModTarget::drift, VoiceModTarget::phaseRandom, VoiceModTarget::unison,
                                        VoiceModTarget::globalOctave };
    for (const auto& osc : VoiceModTarget::oscillator)
        oscillatorTargets.insert (oscillatorTargets.end(), { osc.position, osc.coarse, osc.fine, osc.fat, osc.mix });
    for (const int target : oscillatorTargets)
    {
        const auto modulated = play (setUp (target, 0.8f, false), 52, length);
        EXPECT_FALSE (sameBits (plain, modulated)) << "target " << target;
        if (target != VoiceModTarget::osc1Mix) // the envelope would add to the source there
        {
            EXPECT_TRUE (sameBits (modulated, play (setUp (target, 0.8f, true), 52, length))) << "target " << target;
        }
    }
}

// "Classic" at position 0 is a bank-stored sine of opposite sign to the analytic table's sine; a
// bank table also fades in over the first 3 ms of the note (144 samples at 48 kHz).
TEST (SynthVoiceStages, OscillatorReadsTheWavetableBank)
{
    const auto sineOn = [] (WavetableId table)
    {
        return [table] (SynthVoice& v)
        {
            v.oscillators[0].tableId = (int) table;
            v.setOsc1 (0.0f, 0, 0.0f, 0.0f, 1.0f);
        };
    };
    const auto analytic = play (sineOn (WavetableId::original), 69, 4800);
    const auto classic = play (sineOn (WavetableId::classic), 69, 4800);

    EXPECT_EQ (classic[0], 0.0f);
    EXPECT_LT (std::abs (classic[20]), std::abs (analytic[20]) * 0.5f);
    for (size_t n = 144; n < classic.size(); ++n)
        ASSERT_NEAR (classic[n], -analytic[n], 1e-4f) << "sample " << n;
}

// Every stage busy at once (bank table, Fat, unison, noise, drives, an LFO sweeping the filter
// types through all twelve, every routing): rendering allocates nothing.
TEST (SynthVoiceStages, RenderingAllocatesNothing)
{
    SynthVoice v;
    SynthSound sound;
    v.setCurrentPlaybackSampleRate (kRate);
    v.oscillators[0].tableId = (int) WavetableId::vowels;
    v.oscillators[1].tableId = (int) WavetableId::sync;
    v.setOsc1 (0.3f, 0, 0.0f, 0.9f, 1.0f);
    v.setOsc2 (0.7f, 7, 5.0f, 0.4f, 0.5f);
    v.setUnison (0.6f);
    v.setNoiseMix (0.5f);
    v.setNoiseType (0.8f);
    v.setDrive (0.5f);
    v.setF2Drive (0.5f);
    v.setF1Saturation ((int) SaturationType::rectify);
    v.setF2Saturation ((int) SaturationType::crush);
    v.setF1Type (6); // the type modulation reaches +-6 types
    v.setF2Type (5);
    v.setLfo (0, 6, (int) LfoWave::rampUp, 0, 1.0f, VoiceModTarget::f1Type, (int) LfoMode::retrigger, false, 10.0f);
    v.setLfo (1, 6, (int) LfoWave::rampUp, 0, 1.0f, VoiceModTarget::f2Type, (int) LfoMode::retrigger, false, 7.0f);
    v.startNote (60, 0.9f, &sound, 8192);

    juce::AudioBuffer<float> buffer (2, 4800);
    for (int routing = 0; routing <= (int) FilterRouting::off; ++routing)
    {
        v.setFilterRouting (routing);
        buffer.clear();
        AllocationCounter::Scope scope;
        v.renderNextBlock (buffer, 0, buffer.getNumSamples());
        const auto allocations = scope.count();
        EXPECT_EQ (allocations, 0u) << "routing " << routing;
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, n))) << "routing " << routing << " sample " << n;
    }

    SKIP_WITHOUT_ALLOCATION_COUNTING(); // the counts above were all 0 there, which proves nothing
}
