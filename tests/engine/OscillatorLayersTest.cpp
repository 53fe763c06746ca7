/*
 * Checks the optimised OscillatorLayers against the plain reference::Voice by driving both with
 * identical settings and comparing every output sample. VoicePair writes each table, increment,
 * phase and position to both sides. Its render runs prepareSample, mixOscillators and
 * advanceOscillatorPhases on the optimised side and plain.render on the reference, each with its
 * own generator seeded alike, so random draws stay in step only while both sides draw in the same
 * order. The tests cover random settings, a unison layer starting before phase zero, increments
 * above 2 pi and silent oscillators. The reference bank's outOfRangeReads count catches any read
 * outside a table.
 */
#include "ReferenceWavetableOscillator.h"

#include "engine/ChoiceTypes.h"
#include "engine/OscillatorLayers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using reference::twoPi;

// Converts a MIDI note to a phase increment in radians per sample, with 440 Hz at note 69 and a
// factor of 2 per 12 notes. Note 69 at 48 kHz gives 2pi * 440 / 48000 ≈ 0.0576.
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
    // Two generators with the same seed, one per side, so jitter on each side comes from the same
    // sequence.
    juce::Random randomA { 1234 }, randomB { 1234 };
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
            // Both sides get the same phase and position before startNote is called on each.
            oscillators[(size_t) k].phase = plain.osc[k].phase = startPhases[(size_t) k];
            oscillators[(size_t) k].position = plain.osc[k].position = values.position[(size_t) k];
        }
        layers.startNote (oscillators);
        plain.startNote();
    }

    // Renders one sample on both sides; returns the optimised output.
    double render (const OscillatorSampleValues& values, double& plainOut)
    {
        // The mix runs before the advance, so this sample's output uses the phases from before
        // this sample's step.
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
        // The output must be finite, below 12 in magnitude, within 1e-6 of the reference, and must
        // leave every phase in [0, 2pi).
        ASSERT_TRUE (std::isfinite (out) && std::abs (out) < 12.0) << out;
        ASSERT_NEAR (out, expected, 1e-6);
        ASSERT_TRUE (allPhasesInCycle());
    }

    bool allPhasesInCycle()
    {
        // A half-open range: exactly 2pi counts as out of the cycle.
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
    // Half the time the amount is one of fixed values, including 0, 1 and tiny amounts; otherwise
    // it is uniform in [0, 1).
    auto pickFat = [&r] {
        const float choices[] = { 0.0f, 0.0005f, 0.01f, 0.25f, 0.6f, 0.85f, 1.0f };
        return r.nextBool() ? choices[r.nextInt (7)] : r.nextFloat();
    };
    OscillatorSampleValues v;
    for (size_t k = 0; k < 3; ++k)
    {
        // One time in four the position sits exactly on an end of its range, 0 or 1.
        v.position[k] = r.nextInt (4) == 0 ? (float) r.nextInt (2) : r.nextFloat();
        v.mix[k] = r.nextInt (4) == 0 ? 0.0f : r.nextFloat();
        v.fat[k] = pickFat();
        v.coarseModulation[k] = r.nextBool() ? 0.0f : (r.nextFloat() * 2.0f - 1.0f) * 24.0f;
        v.fineModulation[k] = r.nextBool() ? 0.0f : (r.nextFloat() * 2.0f - 1.0f) * 50.0f;
        // The drift factor is either exactly 1 or within ±3 cents, that is 2^(±3/1200).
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
            // Notes 24 to 127 (24 + 0..103), with tables 0 to 12.
            voice.setIncrement (k, noteIncrement (24 + r.nextInt (104), voice.sampleRate));
        }
        // The third oscillator always starts at phase 0.
        voice.startNote ({ r.nextDouble() * twoPi, r.nextDouble() * twoPi, 0.0 }, values);

        for (int s = 0; s < 1200; ++s)
        {
            // Mid-note changes: the tables switch at sample 400, and new modulation and increments
            // arrive at 700.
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
        // The reference must never have read outside its tables, or the match would rest on bad
        // reads.
        ASSERT_EQ (voice.plain.bank.outOfRangeReads, 0) << "trial " << trial;
    }
    std::printf ("largest difference from the reference: %.3g\n", largest);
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
    // Oscillator 0's unison layer 2 starts pi/6 before phase 0 and must be wrapped to 2pi - pi/6.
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
        // Note 129 alone is 14080 Hz, an increment of 2pi * 14080 / 44100 ≈ 2.0 rad. The octave
        // and coarse modulation push the increment past 2pi.
        voice.setIncrement (k, noteIncrement (127.0 + 2.0, voice.sampleRate)); // bend +2
    }
    voice.startNote ({ 1.0, 2.0, 3.0 }, values);

    for (int s = 0; s < 3000; ++s)
    {
        if (s == 1500) // bend back down to the plain note
        {
            // From sample 1500 the modulation is cleared and the notes drop to 125, so both sides
            // must follow the increment back down.
            values.octaveModulation = 0.0f;
            values.coarseModulation = {};
            for (int k = 0; k < 3; ++k)
                voice.setIncrement (k, noteIncrement (127.0 - 2.0, voice.sampleRate));
        }
        ASSERT_NO_FATAL_FAILURE (voice.renderBoundedSample (values)) << "sample " << s;
    }
    EXPECT_EQ (voice.plain.bank.outOfRangeReads, 0);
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
    // Oscillator 0 is muted, yet its phase and fat phases must end where the reference's do, so a
    // silent oscillator still advances and still draws its jitter.
    EXPECT_DOUBLE_EQ (voice.oscillators[0].phase, voice.plain.osc[0].phase);
    for (int i = 0; i < OscillatorLayers::numFatCopies; ++i)
        EXPECT_NEAR (voice.layers.getFatPhases (0)[i], voice.plain.fatPhases[0][i], 1e-12);
}
} // namespace
