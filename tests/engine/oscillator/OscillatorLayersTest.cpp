#include "ReferenceWavetableOscillator.h"

#include "engine/ChoiceTypes.h"
#include "engine/oscillator/FatCopyKernels.h"
#include "engine/oscillator/OscillatorLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using reference::twoPi;

double noteIncrement (double note, double sampleRate)
{
    return twoPi * 440.0 * std::pow (2.0, (note - 69.0) / 12.0) / sampleRate;
}

// The optimised oscillators and the plain reference, driven with the same values.
struct VoicePair
{
    OscillatorLayers::Oscillators oscillators;
    OscillatorLayers layers;
    reference::Voice plain;
    juce::Random randomA{ 1234 }, randomB{ 1234 };
    double sampleRate = 48000.0;

    void setTable (int k, int table)
    {
        oscillators[(size_t) k].tableId = table;
        plain.osc[k].tableId = table;
    }

    void setIncrement (int k, double increment)
    {
        oscillators[(size_t) k].nextIncrement = increment;
        plain.osc[k].nextIncrement = increment;
    }

    void startNote (const std::array<double, 3>& startPhases, const OscillatorSampleValues& values)
    {
        for (int k = 0; k < 3; ++k)
        {
            oscillators[(size_t) k].phase = plain.osc[k].phase = startPhases[(size_t) k];
            oscillators[(size_t) k].position = plain.osc[k].position = values.position[(size_t) k];
        }
        layers.startNote (oscillators);
        plain.startNote();
    }

    // Renders one sample on both sides; returns the optimised output.
    double render (const OscillatorSampleValues& values, double& plainOut)
    {
        layers.prepareSample (oscillators, values, sampleRate);
        const double out = layers.mixOscillators (oscillators, values);
        layers.advanceOscillatorPhases (oscillators, values, randomA);
        plainOut = plain.render (values, sampleRate, randomB);
        return out;
    }

    // One sample that must stay bounded, match the reference and leave every phase in its cycle.
    void renderBoundedSample (const OscillatorSampleValues& values)
    {
        double expected = 0.0;
        const double out = render (values, expected);
        ASSERT_TRUE (std::isfinite (out) && std::abs (out) < 12.0) << out;
        ASSERT_NEAR (out, expected, 1e-6);
        ASSERT_TRUE (allPhasesInCycle());
    }

    bool allPhasesInCycle()
    {
        auto inCycle = [] (double p) { return p >= 0.0 && p < twoPi; };
        for (int k = 0; k < 3; ++k)
        {
            if (! inCycle (oscillators[(size_t) k].phase))
                return false;
            for (int i = 0; i < OscillatorLayers::numFatCopies; ++i)
                if (! inCycle (layers.getFatPhases (k)[i]))
                    return false;
            for (int j = 0; j < OscillatorLayers::numUnisonLayers; ++j)
                if (! inCycle (layers.getUnisonPhases (k)[j]))
                    return false;
        }
        return true;
    }
};

OscillatorSampleValues randomValues (juce::Random& r)
{
    auto pickFat = [&r]
    {
        const float choices[] = { 0.0f, 0.0005f, 0.01f, 0.25f, 0.6f, 0.85f, 1.0f };
        return r.nextBool() ? choices[r.nextInt (7)] : r.nextFloat();
    };
    OscillatorSampleValues v;
    for (size_t k = 0; k < 3; ++k)
    {
        v.position[k] = r.nextInt (4) == 0 ? (float) r.nextInt (2) : r.nextFloat();
        v.mix[k] = r.nextInt (4) == 0 ? 0.0f : r.nextFloat();
        v.fat[k] = pickFat();
        v.coarseModulation[k] = r.nextBool() ? 0.0f : (r.nextFloat() * 2.0f - 1.0f) * 24.0f;
        v.fineModulation[k] = r.nextBool() ? 0.0f : (r.nextFloat() * 2.0f - 1.0f) * 50.0f;
        v.driftFactor[k] = r.nextBool() ? 1.0 : std::exp2 ((r.nextDouble() * 2.0 - 1.0) * 3.0 / 1200.0);
    }
    v.octaveModulation = r.nextBool() ? 0.0f : (r.nextFloat() * 4.0f - 2.0f);
    const float unisonChoices[] = { 0.0f, 0.0008f, 0.03f, 0.5f, 1.0f };
    v.unison = r.nextBool() ? unisonChoices[r.nextInt (5)] : r.nextFloat();
    return v;
}

// Randomised sounds, each with a table switch, a retune and new modulation halfway through.
TEST (OscillatorLayers, MatchesThePlainReferenceOverRandomSettings)
{
    juce::Random r (20240611);
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    double largest = 0.0;

    for (int trial = 0; trial < 24; ++trial)
    {
        VoicePair voice;
        voice.sampleRate = rates[r.nextInt (3)];
        auto values = randomValues (r);
        for (int k = 0; k < 3; ++k)
        {
            voice.setTable (k, r.nextInt (13));
            voice.setIncrement (k, noteIncrement (24 + r.nextInt (104), voice.sampleRate));
        }
        voice.startNote ({ r.nextDouble() * twoPi, r.nextDouble() * twoPi, 0.0 }, values);

        for (int s = 0; s < 1200; ++s)
        {
            if (s == 400)
                for (int k = 0; k < 3; ++k)
                    voice.setTable (k, r.nextInt (13));
            if (s == 700)
            {
                values = randomValues (r);
                for (int k = 0; k < 3; ++k)
                    voice.setIncrement (k, noteIncrement (24 + r.nextInt (104), voice.sampleRate));
            }
            double expected = 0.0;
            const double out = voice.render (values, expected);
            largest = std::max (largest, std::abs (out - expected));
            ASSERT_NEAR (out, expected, 1e-6) << "trial " << trial << " sample " << s;
        }
        ASSERT_EQ (voice.plain.bank.outOfRangeReads, 0) << "trial " << trial;
    }
    std::printf ("largest difference from the reference: %.3g\n", largest);
}

// Settled oscillators (table held, fade-in over) under a pitch, a position or both moving every
// sample (drift, vibrato, a modulated position): a set-up that holds is skipped or only follows
// the position, and everything else must still be made anew. Wide sweeps carry each pitch across
// band-limit levels and their blend quarters, into the high-frequency fade and across the sync
// table's pitch limit, and each position across frames.
TEST (OscillatorLayers, PitchOrPositionMovingUnderSettledOscillatorsMatchesTheReference)
{
    constexpr double rate = 48000.0;
    const int tables[] = { (int) WavetableId::original, (int) WavetableId::classic,  (int) WavetableId::pulse,
                           (int) WavetableId::sync,     (int) WavetableId::wavefold, (int) WavetableId::vowels };
    // Cycles per sample: low, mid-range, and near the fade from 0.44.
    const double pitches[] = { 0.0011, 0.021, 0.40 };
    struct Movement
    {
        bool pitch, position;
    };
    const Movement movements[] = { { true, false }, { false, true }, { true, true } };

    for (const auto movement : movements)
        for (const int table : tables)
        {
            SCOPED_TRACE (testing::Message() << "table " << table << " pitch moves " << movement.pitch
                                             << " position moves " << movement.position);
            VoicePair voice;
            voice.sampleRate = rate;
            OscillatorSampleValues values;
            for (int k = 0; k < 3; ++k)
            {
                const auto i = (size_t) k;
                voice.setTable (k, table);
                voice.setIncrement (k, twoPi * pitches[i]);
                values.position[i] = 0.15f + 0.3f * (float) k;
                values.mix[i] = 0.5f;
            }
            voice.startNote ({ 0.0, 1.0, 2.0 }, values);

            for (int s = 0; s < 6000; ++s)
            {
                // Held still for the fade-in, then slow sweeps (pitch about +-0.4 octaves, position
                // across a few frames), each oscillator at its own speed, with stretches where the
                // value repeats.
                for (size_t k = 0; k < 3; ++k)
                {
                    const double t = s < 400 ? 0.0 : (double) ((s - 400) / (2 + (int) k));
                    if (movement.pitch)
                        values.driftFactor[k] = std::exp2 (0.4 * std::sin (t * 0.003 * (double) (k + 1)));
                    if (movement.position)
                        values.position[k] =
                            0.15f + 0.3f * (float) k + 0.12f * (float) std::sin (t * 0.002 * (double) (k + 2));
                }
                double expected = 0.0;
                const double out = voice.render (values, expected);
                ASSERT_NEAR (out, expected, 1e-6) << "sample " << s;
            }
            ASSERT_EQ (voice.plain.bank.outOfRangeReads, 0);
        }
}

// A unison layer starts pi/6 before its oscillator; with the oscillator at phase 0 (no phase
// randomisation) that start is negative and used to be read before the start of the table.
TEST (OscillatorLayers, UnisonLayerBeforePhaseZeroStaysInsideTheCycle)
{
    VoicePair voice;
    OscillatorSampleValues values;
    values.unison = 1.0f;
    values.fat = { 0.5f, 0.0f, 1.0f };
    values.mix = { 1.0f, 1.0f, 1.0f };
    values.position = { 0.7f, 0.3f, 0.5f };
    const int tables[] = { (int) WavetableId::sync, (int) WavetableId::pulse, (int) WavetableId::classic };
    for (int k = 0; k < 3; ++k)
    {
        voice.setTable (k, tables[k]);
        voice.setIncrement (k, noteIncrement (60 + 7 * k, voice.sampleRate));
    }
    voice.startNote ({ 0.0, 0.0, 0.0 }, values);
    ASSERT_TRUE (voice.allPhasesInCycle());
    EXPECT_DOUBLE_EQ (voice.layers.getUnisonPhases (0)[2], twoPi - reference::pi / 6.0);

    for (int s = 0; s < 2000; ++s)
    {
        ASSERT_NO_FATAL_FAILURE (voice.renderBoundedSample (values)) << "sample " << s;
    }
    EXPECT_EQ (voice.plain.bank.outOfRangeReads, 0);

    // The bounds check does catch the unwrapped start.
    voice.plain.osc[2].weights[0] = 0.0;
    voice.plain.osc[2].weights[1] = 1.0;
    voice.plain.osc[2].readSample (-reference::pi / 6.0, voice.plain.bank);
    EXPECT_GT (voice.plain.bank.outOfRangeReads, 0);
}

// Note 127 two octaves up and bent up runs above the sample rate: the increment exceeds 2 pi,
// which a single subtraction of 2 pi per sample could never catch up with.
TEST (OscillatorLayers, OscillatorAboveTheSampleRateStaysBoundedAndInRange)
{
    VoicePair voice;
    voice.sampleRate = 44100.0;
    OscillatorSampleValues values;
    values.unison = 1.0f;
    values.fat = { 1.0f, 0.3f, 0.0f };
    values.mix = { 1.0f, 1.0f, 1.0f };
    values.octaveModulation = 2.0f;
    values.coarseModulation = { 2.0f, 2.0f, 2.0f };
    const int tables[] = { (int) WavetableId::original, (int) WavetableId::sync, (int) WavetableId::metal };
    for (int k = 0; k < 3; ++k)
    {
        voice.setTable (k, tables[k]);
        voice.setIncrement (k, noteIncrement (127.0 + 2.0, voice.sampleRate)); // bend +2
    }
    voice.startNote ({ 1.0, 2.0, 3.0 }, values);

    for (int s = 0; s < 3000; ++s)
    {
        if (s == 1500) // bend back down to the plain note
        {
            values.octaveModulation = 0.0f;
            values.coarseModulation = {};
            for (int k = 0; k < 3; ++k)
                voice.setIncrement (k, noteIncrement (127.0 - 2.0, voice.sampleRate));
        }
        ASSERT_NO_FATAL_FAILURE (voice.renderBoundedSample (values)) << "sample " << s;
    }
    EXPECT_EQ (voice.plain.bank.outOfRangeReads, 0);
}

// Blocks that skip the set-up once everything has settled render exactly what set-up on every
// sample renders: random settings held for a few blocks each, with pitch changes between them.
TEST (OscillatorLayers, SteadyStretchesRenderAsEverySampleSetUp)
{
    struct Side
    {
        OscillatorLayers::Oscillators oscillators;
        OscillatorLayers layers;
        juce::Random random{ 99 };
    };
    juce::Random r (7);
    constexpr double rate = 48000.0;
    int steadySamples = 0;

    for (int trial = 0; trial < 12; ++trial)
    {
        Side everySample, steady;
        // Every other trial reads own phases only (no fat, no unison), the plainest steady stretch;
        // high notes make the unread copies and layers catch up on their summed advance.
        const bool ownPhasesOnly = trial % 2 == 0;
        const double noteOffset = 40.0 * (trial % 3);
        auto drawValues = [&r, ownPhasesOnly]
        {
            auto v = randomValues (r);
            if (ownPhasesOnly)
            {
                v.fat = {};
                v.unison = 0.0f;
            }
            return v;
        };
        auto values = drawValues();
        for (auto* side : { &everySample, &steady })
            for (size_t k = 0; k < 3; ++k)
            {
                side->oscillators[k].tableId = (trial + 4 * (int) k) % 13;
                side->oscillators[k].position = values.position[k];
                side->oscillators[k].phase = 0.3 * (double) k;
                side->oscillators[k].nextIncrement = noteIncrement (noteOffset + 40.0 + 5.0 * (double) k, rate);
            }
        everySample.layers.startNote (everySample.oscillators);
        steady.layers.startNote (steady.oscillators);

        for (int block = 0; block < 24; ++block)
        {
            if (block % 6 == 5)
            {
                // New values at the same positions: a position change smooths for thousands of samples.
                const auto positions = values.position;
                values = drawValues();
                values.position = positions;
            }
            if (block % 4 == 3)
                for (auto* side : { &everySample, &steady })
                    for (size_t k = 0; k < 3; ++k)
                        side->oscillators[k].nextIncrement =
                            noteIncrement (noteOffset + 30.0 + block + 3.0 * (double) k, rate);

            // The steady side renders ahead in chunks of varying length once settled.
            bool settled = false;
            double ahead[64];
            int rendered = 0, read = 0;
            for (int s = 0; s < 64; ++s)
            {
                everySample.layers.prepareSample (everySample.oscillators, values, rate);
                const double expected = everySample.layers.mixOscillators (everySample.oscillators, values);
                everySample.layers.advanceOscillatorPhases (everySample.oscillators, values, everySample.random);

                if (! settled)
                {
                    steady.layers.prepareSample (steady.oscillators, values, rate);
                    settled = steady.layers.beginSteady (steady.oscillators, values);
                }
                double out;
                if (settled)
                {
                    if (read == rendered)
                    {
                        rendered = std::min (1 + (s + block) % 23, 64 - s);
                        read = 0;
                        steady.layers.renderSteady (steady.oscillators, values, steady.random, ahead, rendered);
                    }
                    out = ahead[read++];
                    ++steadySamples;
                }
                else
                {
                    out = steady.layers.mixOscillators (steady.oscillators, values);
                    steady.layers.advanceOscillatorPhases (steady.oscillators, values, steady.random);
                }
                ASSERT_EQ (out, expected) << "trial " << trial << " block " << block << " sample " << s;
            }
        }

        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ (steady.oscillators[(size_t) k].phase, everySample.oscillators[(size_t) k].phase);
            for (int i = 0; i < OscillatorLayers::numFatCopies; ++i)
                EXPECT_EQ (steady.layers.getFatPhases (k)[i], everySample.layers.getFatPhases (k)[i]);
            for (int j = 0; j < OscillatorLayers::numUnisonLayers; ++j)
                EXPECT_EQ (steady.layers.getUnisonPhases (k)[j], everySample.layers.getUnisonPhases (k)[j]);
        }
    }
    EXPECT_GT (steadySamples, 12 * 24 * 64 / 2) << "most samples run steady";
}

TEST (OscillatorLayers, SilentOscillatorsKeepAdvancing)
{
    VoicePair voice;
    OscillatorSampleValues values;
    values.mix = { 0.0f, 0.0f, 1.0f };
    values.fat = { 0.9f, 0.9f, 0.9f }; // jitter draws from the shared generator
    for (int k = 0; k < 3; ++k)
    {
        voice.setTable (k, 3);
        voice.setIncrement (k, noteIncrement (50.0, voice.sampleRate));
    }
    voice.startNote ({ 0.5, 0.5, 0.5 }, values);
    for (int s = 0; s < 200; ++s)
    {
        double expected = 0.0;
        const double o = voice.render (values, expected);
        ASSERT_NEAR (o, expected, 1e-9) << "sample " << s;
    }
    EXPECT_DOUBLE_EQ (voice.oscillators[0].phase, voice.plain.osc[0].phase);
    for (int i = 0; i < OscillatorLayers::numFatCopies; ++i)
        EXPECT_NEAR (voice.layers.getFatPhases (0)[i], voice.plain.fatPhases[0][i], 1e-12);
}
// The phase advance of oscillators whose copies move every sample (jittering, or read at a fat
// amount below the jitter), against the advance written plainly: one generator call per copy in
// oscillator order, the library's 2^x for the tuning and spread. Phases and the generator's seed
// must match bit for bit, with every version of the copy kernels.
TEST (OscillatorLayers, AdvanceMatchesThePlainAdvanceBitForBit)
{
    std::vector<const FatCopyKernels::Kernels*> versions{ &FatCopyKernels::portable() };
    for (const auto* fast : { FatCopyKernels::avx2(), FatCopyKernels::avx512() })
        if (fast != nullptr)
            versions.push_back (fast);
    const auto& chosen = FatCopyKernels::active();
    auto sameBits = [] (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0; };

    for (const auto* kernels : versions)
    {
        FatCopyKernels::setActive (*kernels);
        juce::Random r (555);
        OscillatorLayers::Oscillators oscillators;
        OscillatorLayers layers;
        juce::Random random (8642), plainRandom (8642);
        std::array<double, 3> ownPhases{}, increments{};
        std::array<std::array<double, OscillatorLayers::numFatCopies>, 3> copyPhases{};

        for (size_t k = 0; k < 3; ++k)
        {
            oscillators[k].phase = ownPhases[k] = r.nextDouble() * twoPi;
            oscillators[k].nextIncrement = noteIncrement (30.0 + 25.0 * (double) k, 48000.0);
        }
        layers.startNote (oscillators);
        for (int k = 0; k < 3; ++k)
            for (size_t c = 0; c < copyPhases[0].size(); ++c)
                copyPhases[(size_t) k][c] = layers.getFatPhases (k)[c];

        OscillatorSampleValues values;
        for (int sample = 0; sample < 4000; ++sample)
        {
            if (sample % 250 == 0)
            {
                // Jittering fat amounts (some silent oscillators among them) or read ones below.
                for (size_t k = 0; k < 3; ++k)
                {
                    const bool jitter = r.nextInt (4) != 0;
                    values.fat[k] = jitter ? 0.81f + 0.19f * r.nextFloat() : 0.05f + 0.7f * r.nextFloat();
                    values.mix[k] = jitter && r.nextBool() ? 0.0f : 0.2f + 0.8f * r.nextFloat();
                    values.coarseModulation[k] = r.nextBool() ? 0.0f : (r.nextFloat() * 2.0f - 1.0f) * 24.0f;
                    oscillators[k].nextIncrement = noteIncrement (20.0 + r.nextInt (100), 48000.0);
                }
                values.octaveModulation = r.nextBool() ? 0.0f : r.nextFloat() * 4.0f - 2.0f;
                values.unison = r.nextFloat();
            }
            for (size_t k = 0; k < 3; ++k)
            {
                values.fineModulation[k] = (r.nextFloat() * 2.0f - 1.0f) * 50.0f; // modulated every sample
                values.driftFactor[k] = std::exp2 ((r.nextDouble() * 2.0 - 1.0) * 3.0 / 1200.0);
            }
            layers.advanceOscillatorPhases (oscillators, values, random);

            const double octaves =
                values.octaveModulation == 0.0f ? 0.0 : std::round ((double) values.octaveModulation);
            for (size_t k = 0; k < 3; ++k)
            {
                const double tune = std::exp2 (values.coarseModulation[k] / 12.0) * std::exp2 (octaves)
                    * std::exp2 (values.fineModulation[k] / 1200.0);
                ownPhases[k] = OscillatorMath::wrapPhase (ownPhases[k] + values.driftFactor[k] * increments[k] * tune);
                increments[k] = oscillators[k].nextIncrement;
                const double step = values.driftFactor[k] * increments[k] * tune;
                const double fat = values.fat[k];
                const double jitter = std::clamp ((fat - 0.8) * 5.0, 0.0, 1.0);
                for (size_t c = 0; c < copyPhases[k].size(); ++c)
                {
                    double factor = std::exp2 (OscillatorLayers::fatDetunePattern[c] * fat * 40.0 / 1200.0);
                    if (c > 0 && jitter > 0.01)
                        factor *=
                            OscillatorMath::smallExp2 ((2.0 * plainRandom.nextFloat() - 1.0) * jitter * 10.0 / 1200.0);
                    copyPhases[k][c] = OscillatorMath::wrapPhase (copyPhases[k][c] + factor * step);
                }
            }

            ASSERT_EQ (random.getSeed(), plainRandom.getSeed()) << "sample " << sample;
            for (int k = 0; k < 3; ++k)
            {
                ASSERT_TRUE (sameBits (oscillators[(size_t) k].phase, ownPhases[(size_t) k])) << "sample " << sample;
                for (size_t c = 0; c < copyPhases[0].size(); ++c)
                    ASSERT_TRUE (sameBits (layers.getFatPhases (k)[c], copyPhases[(size_t) k][c]))
                        << "sample " << sample << " oscillator " << k << " copy " << c;
            }
        }
    }
    FatCopyKernels::setActive (chosen);
}
} // namespace
