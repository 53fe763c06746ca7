/*
 * Checks VoiceFilter across type indices 0 to 11 by feeding it one sample at a time through
 * process, whose arguments are the input, two envelope values (1 and 1 give a seven-octave sweep),
 * drive and a VoiceFilterModulation. Filters are built with makeFilter. Linear responses are
 * measured with measureGainDb, a lock-in measurement of a tiny sine. The optimised path is
 * compared sample for sample with ReferenceVoiceFilter, which is configured through its public
 * fields. The remaining tests pin clamping, accent, comb length, state hand-over on type changes
 * and non-finite input, mostly by requiring bit-identical output from two differently configured
 * filters.
 */
#include "engine/filter/VoiceFilter.h"
#include "ReferenceVoiceFilter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Sets the sample rate first and then every setting, so filters that a test compares are
// configured through the same call sequence; the filter is returned by value and each test owns
// its copy.
VoiceFilter makeFilter (double sampleRate, int type, double cutoff, double resonance, float feedback)
{
    VoiceFilter filter;
    filter.setSampleRate (sampleRate);
    filter.setType (type);
    filter.setCutoff (cutoff);
    filter.setResonance (resonance);
    filter.setFeedback (feedback);
    return filter;
}

// Steady-state gain in dB of a sine through the filter (small level, so the saturating types are
// linear), measured over a whole number of periods.
double measureGainDb (VoiceFilter& filter, double frequency, double sampleRate)
{
    const double amplitude = 1e-5;
    // A quarter second of output is discarded so the transient from starting at rest does not
    // enter the measurement.
    const int settle = (int) (0.25 * sampleRate);
    // Two seconds holds 2f whole periods of any frequency f that is a multiple of 0.5 Hz, e.g.
    // 220.5 Hz gives 441, so the sine and cosine sums cancel their cross terms.
    const int length = (int) (2.0 * sampleRate);
    const double w = 2.0 * pi * frequency / sampleRate;
    const VoiceFilterModulation none;

    // The settle loop uses the same sample index as the measurement loop, so the sine continues
    // without a phase jump at n = settle.
    for (int n = 0; n < settle; ++n)
        filter.process (amplitude * std::sin (w * n), 0.0f, 0.0f, 0.0f, none);

    // If y = A·g·sin(wn + φ), the sin sum tends to A·g·N/2·cosφ and the cos sum to A·g·N/2·sinφ,
    // so their magnitude is A·g·N/2 whatever the phase shift.
    double inPhase = 0.0, quadrature = 0.0;
    for (int n = settle; n < settle + length; ++n)
    {
        const double y = filter.process (amplitude * std::sin (w * n), 0.0f, 0.0f, 0.0f, none);
        inPhase += y * std::sin (w * n);
        quadrature += y * std::cos (w * n);
    }
    // Undoes that scaling: 2·(A·g·N/2)/N/A = g, the linear gain at this frequency.
    const double gain = 2.0 * std::sqrt (inPhase * inPhase + quadrature * quadrature) / length / amplitude;
    return 20.0 * std::log10 (gain);
}
} // namespace

TEST (VoiceFilter, StaysFiniteAndBoundedForEveryTypeAndSetting)
{
    const double resonances[] = { 0.0, 1.0, 1.5 };
    const float feedbacks[] = { 0.0f, 1.0f };
    const double sampleRates[] = { 22050.0, 44100.0, 96000.0, 192000.0 };
    const float drives[] = { 0.0f, 1.0f };
    const double amplitudes[] = { 1.0, 10.0 };
    const VoiceFilterModulation none;
    juce::Random random (42);

    // Builds 12 × 4 × 3 × 3 × 2 × 2 × 2 = 3456 fresh filters, each fed 768 samples of uniform
    // noise. The cutoff list reaches 0.45 × rate, the highest cutoff the clamp test accepts. One
    // Random seeded with 42 runs through the whole sweep, so failures reproduce.
    for (int type = 0; type < 12; ++type)
        for (double sampleRate : sampleRates)
            for (double cutoff : { 20.0, 1000.0, 0.45 * sampleRate })
                for (double resonance : resonances)
                    for (float feedback : feedbacks)
                        for (float drive : drives)
                            for (double amplitude : amplitudes)
                            {
                                auto filter = makeFilter (sampleRate, type, cutoff, resonance, feedback);
                                double peak = 0.0;
                                for (int n = 0; n < 768; ++n)
                                {
                                    const double x = amplitude * (2.0 * random.nextDouble() - 1.0);
                                    const double y = filter.process (x, 0.0f, 0.0f, drive, none);
                                    ASSERT_TRUE (std::isfinite (y))
                                        << "type " << type << " rate " << sampleRate << " cutoff " << cutoff
                                        << " resonance " << resonance << " feedback " << feedback << " drive " << drive;
                                    peak = std::max (peak, std::abs (y));
                                }
                                // A loose bound that catches runaway loops rather than exact gain:
                                // at amplitude 10 the peak must stay below 200.
                                EXPECT_LT (peak, 20.0 * amplitude)
                                    << "type " << type << " rate " << sampleRate << " cutoff " << cutoff
                                    << " resonance " << resonance << " feedback " << feedback << " drive " << drive
                                    << " amplitude " << amplitude;
                            }
}

TEST (VoiceFilter, MagnitudeResponsesMatchTheirTransferFunctions)
{
    // One measurement point: type and settings, the test frequency in Hz, and the level in dB the
    // filter must give there to within 0.05 dB.
    struct Case
    {
        int type;
        double cutoff, resonance;
        float feedback;
        double frequency, expectedDb;
    };
    // Expected levels from the closed-form transfer functions of each linearised structure.
    const Case cases[] = {
        { 1, 1000, 0, 0, 100, 0.037 },     { 1, 1000, 0, 0, 1000, -0.000 },     { 1, 1000, 0, 0, 5000, -26.762 },
        { 2, 1000, 0.5, 0, 1000, 3.010 },  { 2, 1000, 0.5, 0, 4000, -47.575 },  { 3, 2000, 0, 0, 8000, -73.485 },
        { 4, 1000, 0.5, 0, 200, -13.677 }, { 4, 1000, 0.5, 0, 1000, 6.021 },    { 5, 1000, 0, 0, 100, -39.948 },
        { 5, 1000, 0, 0, 5000, 0.843 },    { 6, 1000, 0, 0, 200, -0.158 },      { 6, 1000, 0, 0, 1000, -16.933 },
        { 0, 1000, 0, 0, 1000, -3.010 },   { 0, 1000, 0, 0, 5000, -14.500 },    { 0, 1000, 1, 0.5, 1000, 8.129 },
        { 7, 441, 0.75, 0, 441, 0.000 },   { 7, 441, 0.75, 0, 220.5, -9.904 },  { 8, 1000, 0.5, 0, 100, -3.375 },
        { 8, 1000, 0.5, 0, 1000, 6.332 },  { 8, 1000, 0.5, 0, 4000, -18.884 },  { 9, 1000, 0.5, 0, 100, -3.461 },
        { 9, 1000, 0.5, 0, 1000, 0.311 },  { 9, 1000, 0.5, 0, 4000, -43.597 },  { 10, 1000, 0.5, 0, 100, -4.371 },
        { 10, 1000, 0.5, 0, 1000, 0.566 }, { 10, 1000, 0.5, 0, 4000, -27.624 }, { 11, 1000, 0, 0, 1000, 0.000 },
        { 11, 1000, 0, 0, 4000, -24.283 }, { 11, 1000, 1, 0, 1000, 13.380 },
    };

    for (const auto& c : cases)
    {
        auto filter = makeFilter (44100.0, c.type, c.cutoff, c.resonance, c.feedback);
        // Each case gets a fresh filter at 44.1 kHz, so no case inherits state. For example, type
        // 2 with resonance 0.5 at its 1000 Hz cutoff must read 3.010 dB.
        EXPECT_NEAR (measureGainDb (filter, c.frequency, 44100.0), c.expectedDb, 0.05)
            << "type " << c.type << " cutoff " << c.cutoff << " resonance " << c.resonance << " at " << c.frequency;
    }
}

// The optimised filter (fast tanh, early Newton exit, cached coefficients, hand-over on path change)
// against the literal reference, on noise and on a swept sine with moving cutoff and type changes.
TEST (VoiceFilter, MatchesPlainReferenceBelowMinus120Db)
{
    struct Setting
    {
        double resonance;
        float feedback, drive;
    };
    // Runs from a plain setting up to resonance 1.5 with full feedback and drive, the same
    // extremes the bounded test uses.
    const Setting settings[] = { { 0.0, 0.0f, 0.0f }, { 0.7, 0.3f, 0.5f }, { 1.2, 1.0f, 1.0f }, { 1.5, 0.5f, 0.2f } };
    const double sampleRate = 48000.0;
    // 6000 samples is 125 ms at 48 kHz.
    const int length = 6000;

    for (int type = 0; type < 12; ++type)
        for (const auto& s : settings)
            for (int input = 0; input < 2; ++input)
            {
                // Both filters start at 300 Hz with identical settings and then receive identical
                // arguments on every sample.
                auto fast = makeFilter (sampleRate, type, 300.0, s.resonance, s.feedback);
                ReferenceVoiceFilter reference (sampleRate);
                reference.type = type;
                reference.cutoff = 300.0;
                reference.resonance = s.resonance;
                reference.feedback = s.feedback;

                // Reseeded on each run with 7 + type, so every setting and input of a given type
                // sees the same noise.
                juce::Random random (7 + type);
                double worst = 0.0, phase = 0.0;
                for (int n = 0; n < length; ++n)
                {
                    const double progress = (double) n / length;
                    double x;
                    if (input == 0)
                    {
                        x = 2.0 * random.nextDouble() - 1.0;
                    }
                    else
                    {
                        // Accumulates phase at an instantaneous 20 × 1000^progress Hz, an
                        // exponential sweep from 20 Hz towards 20 kHz, which stays below the 24
                        // kHz Nyquist limit. Accumulating keeps the sine continuous while its
                        // frequency changes.
                        phase += 2.0 * pi * 20.0 * std::pow (1000.0, progress) / sampleRate;
                        x = std::sin (phase);
                    }
                    // A raised cosine that goes from 0 to 1 and back three times over the run,
                    // passed as the third argument so the cutoff moves smoothly.
                    const float env = (float) (0.5 - 0.5 * std::cos (2.0 * pi * 3.0 * progress));
                    VoiceFilterModulation mod;
                    // The cutoff modulation swings between -400 and +400 five times over the run.
                    mod.cutoff = (float) (400.0 * std::sin (2.0 * pi * 5.0 * progress));
                    // Brief excursions to neighbouring types exercise the state hand-over.
                    mod.type = (n / 700) % 4 == 3 ? ((n / 700) % 8 == 3 ? 1.0f / 12.0f : -1.0f / 12.0f) : 0.0f;

                    const double a = fast.process (x, 0.8f, env, s.drive, mod);
                    const double b = reference.process (x, 0.8f, env, s.drive, mod);
                    ASSERT_TRUE (std::isfinite (a));
                    // This is an absolute error, so a worst case under 1e-6 means agreement to
                    // about -120 dB of a full-scale input.
                    worst = std::max (worst, std::abs (a - b));
                }
                EXPECT_LT (worst, 1e-6) << "type " << type << " resonance " << s.resonance << " input " << input;
            }
}

TEST (VoiceFilter, AccentAddsTwoOctavesAndResonanceOnlyAboveHalfVelocity)
{
    const VoiceFilterModulation none;
    // With accent and full velocity at an envelope value of 1, a 250 Hz filter must behave within
    // 1e-9 like the unaccented 250 × 4 = 1000 Hz filter with resonance 0.2 + 0.1 = 0.3.
    auto accented = makeFilter (44100.0, 11, 250.0, 0.2, 0.0f);
    accented.setAccent (1.0f);
    accented.setVelocity (1.0f);
    auto plain = makeFilter (44100.0, 11, 1000.0, 0.3, 0.0f);

    // Velocity 0.5 is the threshold: the soft filter must match the unaccented one bit for bit, so
    // the accent contributes exactly nothing there.
    auto soft = makeFilter (44100.0, 11, 250.0, 0.2, 0.0f);
    soft.setAccent (1.0f);
    soft.setVelocity (0.5f);
    auto unaccented = makeFilter (44100.0, 11, 250.0, 0.2, 0.0f);

    juce::Random random (3);
    for (int n = 0; n < 2000; ++n)
    {
        const double x = 2.0 * random.nextDouble() - 1.0;
        ASSERT_NEAR (accented.process (x, 0.0f, 1.0f, 0.0f, none), plain.process (x, 0.0f, 0.0f, 0.0f, none), 1e-9);
        ASSERT_EQ (soft.process (x, 0.0f, 1.0f, 0.0f, none), unaccented.process (x, 0.0f, 1.0f, 0.0f, none));
    }
}

TEST (VoiceFilter, EnvelopeSweepsSevenOctavesAndCutoffIsClampedAfterModulation)
{
    VoiceFilterModulation down;
    down.cutoff = -5000.0f;
    const VoiceFilterModulation none;

    // With both envelope arguments at 1, the 100 Hz cutoff is multiplied by 2^7 = 128 to give
    // 12800 Hz, and the comparison is bit-exact.
    auto swept = makeFilter (44100.0, 11, 100.0, 0.0, 0.0f);
    auto direct = makeFilter (44100.0, 11, 12800.0, 0.0, 0.0f);
    // 1000 Hz pulled down by 5000 must behave exactly like a filter set to 20 Hz, so the floor is
    // applied after modulation.
    auto pulledDown = makeFilter (44100.0, 11, 1000.0, 0.0, 0.0f);
    auto lowest = makeFilter (44100.0, 11, 20.0, 0.0, 0.0f);
    // 20000 Hz at 22050 Hz must be clamped to 0.45 × 22050 = 9922.5 Hz.
    auto tooHigh = makeFilter (22050.0, 11, 20000.0, 0.0, 0.0f);
    auto limit = makeFilter (22050.0, 11, 0.45 * 22050.0, 0.0, 0.0f);

    juce::Random random (5);
    for (int n = 0; n < 2000; ++n)
    {
        const double x = 2.0 * random.nextDouble() - 1.0;
        ASSERT_EQ (swept.process (x, 1.0f, 1.0f, 0.0f, none), direct.process (x, 0.0f, 0.0f, 0.0f, none));
        ASSERT_EQ (pulledDown.process (x, 0.0f, 0.0f, 0.0f, down), lowest.process (x, 0.0f, 0.0f, 0.0f, none));
        ASSERT_EQ (tooHigh.process (x, 0.0f, 0.0f, 0.0f, none), limit.process (x, 0.0f, 0.0f, 0.0f, none));
    }
}

TEST (VoiceFilter, CombDelayIsOnePeriodOfTheCutoff)
{
    auto filter = makeFilter (44100.0, 7, 20.0, 0.0, 0.0f);
    EXPECT_EQ (filter.getCombLength(), 2207); // exactly one 20 Hz period plus interpolation room

    const VoiceFilterModulation none;
    std::vector<double> response;
    for (int n = 0; n < 2300; ++n)
        response.push_back (filter.process (n == 0 ? 1.0 : 0.0, 0.0f, 0.0f, 0.0f, none));

    // The impulse comes out half at once and half exactly 2205 samples later. Because that delay
    // is a whole number of samples, every other output up to 2300 must be exactly zero.
    EXPECT_DOUBLE_EQ (response[0], 0.5);
    EXPECT_DOUBLE_EQ (response[2205], 0.5); // 50 ms later
    for (int n = 1; n < 2300; ++n)
    {
        if (n != 2205)
        {
            EXPECT_EQ (response[(size_t) n], 0.0) << n;
        }
    }
}

TEST (VoiceFilter, TypeModulationIsClampedToTheTypeRange)
{
    VoiceFilterModulation below, above;
    below.type = -1.0f;
    above.type = 1.0f;
    const VoiceFilterModulation none;

    // Type modulation of -1 from type 3 and +1 from type 9 both run past the index range. Their
    // outputs must equal types 0 and 11 bit for bit.
    auto pushedBelow = makeFilter (44100.0, 3, 800.0, 0.9, 0.4f);
    auto bump = makeFilter (44100.0, 0, 800.0, 0.9, 0.4f);
    auto pushedAbove = makeFilter (44100.0, 9, 800.0, 0.9, 0.4f);
    auto tpt = makeFilter (44100.0, 11, 800.0, 0.9, 0.4f);

    juce::Random random (9);
    for (int n = 0; n < 1000; ++n)
    {
        const double x = 2.0 * random.nextDouble() - 1.0;
        ASSERT_EQ (pushedBelow.process (x, 0.0f, 0.0f, 0.0f, below), bump.process (x, 0.0f, 0.0f, 0.0f, none));
        ASSERT_EQ (pushedAbove.process (x, 0.0f, 0.0f, 0.0f, above), tpt.process (x, 0.0f, 0.0f, 0.0f, none));
    }
}

// Switching between ladder types restarts the ladder; switching between state-variable types keeps
// the running states.
TEST (VoiceFilter, TypeChangesHandOverStatesAsDesigned)
{
    const VoiceFilterModulation none;
    juce::Random random (11);
    std::vector<double> input;
    for (int n = 0; n < 1500; ++n)
        input.push_back (2.0 * random.nextDouble() - 1.0);

    // Ladder case: after 1000 samples at type 8, setType(9) must give output identical to a type-9
    // filter that has never run, so the switch discards the loop states.
    auto switched = makeFilter (44100.0, 8, 700.0, 0.8, 0.2f);
    for (int n = 0; n < 1000; ++n)
        switched.process (input[(size_t) n], 0.0f, 0.0f, 0.3f, none);
    switched.setType (9);
    auto fresh = makeFilter (44100.0, 9, 700.0, 0.8, 0.2f);
    for (int n = 1000; n < 1500; ++n)
        ASSERT_EQ (switched.process (input[(size_t) n], 0.0f, 0.0f, 0.3f, none),
                   fresh.process (input[(size_t) n], 0.0f, 0.0f, 0.3f, none));

    // State-variable case: types 1 and 4 are fed the same first 1000 samples.
    auto svfSwitched = makeFilter (44100.0, 1, 700.0, 0.5, 0.0f);
    auto svfFresh = makeFilter (44100.0, 4, 700.0, 0.5, 0.0f);
    auto svfContinuous = makeFilter (44100.0, 4, 700.0, 0.5, 0.0f);
    for (int n = 0; n < 1000; ++n)
    {
        svfSwitched.process (input[(size_t) n], 0.0f, 0.0f, 0.0f, none);
        svfContinuous.process (input[(size_t) n], 0.0f, 0.0f, 0.0f, none);
    }
    // After this switch, the next output must equal that of the filter that was type 4 all along,
    // so the running states carry over. It must also differ from svfFresh, whose first ever sample
    // is input[1001].
    svfSwitched.setType (4);
    EXPECT_EQ (svfSwitched.process (input[1000], 0.0f, 0.0f, 0.0f, none),
               svfContinuous.process (input[1000], 0.0f, 0.0f, 0.0f, none));
    EXPECT_NE (svfSwitched.process (input[1001], 0.0f, 0.0f, 0.0f, none),
               svfFresh.process (input[1001], 0.0f, 0.0f, 0.0f, none));

    // After a reset the filter behaves like a new one.
    svfSwitched.reset();
    // After reset, the same 200 inputs from the start must reproduce a new filter's output
    // exactly.
    auto svfNew = makeFilter (44100.0, 4, 700.0, 0.5, 0.0f);
    for (int n = 0; n < 200; ++n)
        ASSERT_EQ (svfSwitched.process (input[(size_t) n], 0.0f, 0.0f, 0.0f, none),
                   svfNew.process (input[(size_t) n], 0.0f, 0.0f, 0.0f, none));
}

TEST (VoiceFilter, NonFiniteSettingsAndModulationNeverReachTheOutput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int type = 0; type < 12; ++type)
    {
        // Cutoff, resonance and feedback are NaN, and the two later sample rates (-1 and infinity)
        // are invalid. Output must still stay finite with NaN in the second argument, in drive and
        // in all four modulation fields.
        auto filter = makeFilter (44100.0, type, std::numeric_limits<double>::quiet_NaN(), (double) nan, nan);
        filter.setSampleRate (-1.0);
        filter.setSampleRate (std::numeric_limits<double>::infinity());
        VoiceFilterModulation mod{ nan, nan, nan, nan };
        for (int n = 0; n < 100; ++n)
            ASSERT_TRUE (std::isfinite (filter.process (n % 2 ? 0.5 : -0.5, nan, 0.5f, nan, mod))) << type;
    }
}

// The ladder and diode loops against the reference where their solver works hardest: a loud,
// fully driven saw whose jumps throw the loop far from its last solution, ringing impulses at
// self-oscillating resonance, and the cutoff swept over its whole range.
TEST (VoiceFilter, LadderLoopsMatchPlainReferenceUnderHardDrive)
{
    struct Case
    {
        int type;
        double resonance;
        float feedback, drive;
        double amplitude;
    };
    // Types 8, 9 and 10 at amplitude 10 with full drive, plus an undriven case at resonance 1.5
    // and a moderate case at amplitude 3.
    const Case cases[] = { { 8, 1.5, 1.0f, 1.0f, 10.0 },
                           { 9, 1.0, 0.5f, 1.0f, 10.0 },
                           { 10, 1.5, 1.0f, 1.0f, 10.0 },
                           { 9, 1.5, 0.0f, 0.0f, 1.0 },
                           { 10, 0.4, 0.2f, 0.6f, 3.0 } };
    const double sampleRate = 48000.0;
    const int length = 12000;

    for (const auto& c : cases)
        for (int input = 0; input < 2; ++input)
        {
            auto fast = makeFilter (sampleRate, c.type, 100.0, c.resonance, c.feedback);
            ReferenceVoiceFilter reference (sampleRate);
            reference.type = c.type;
            reference.cutoff = 100.0;
            reference.resonance = c.resonance;
            reference.feedback = c.feedback;

            double worst = 0.0, phase = 0.0;
            for (int n = 0; n < length; ++n)
            {
                // Phase counts cycles and is wrapped into [0, 1). Input 0 is a 97 Hz saw from -1
                // to 1; input 1 is a 3-sample pulse every 3000 samples, four in all.
                phase += 97.0 / sampleRate;
                phase -= std::floor (phase);
                const double x = c.amplitude * (input == 0 ? 2.0 * phase - 1.0 : (n % 3000 < 3 ? 1.0 : 0.0));
                const float env = (float) n / (float) length; // sweeps 100 Hz up to the top cutoff

                const VoiceFilterModulation none;
                const double a = fast.process (x, 1.0f, env, c.drive, none);
                const double b = reference.process (x, 1.0f, env, c.drive, none);
                ASSERT_TRUE (std::isfinite (a));
                worst = std::max (worst, std::abs (a - b));
            }
            // The tolerance scales with the input: 1e-5 at amplitude 10.
            EXPECT_LT (worst, 1e-6 * c.amplitude)
                << "type " << c.type << " resonance " << c.resonance << " input " << input;
        }
}
