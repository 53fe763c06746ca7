#include "engine/ChoiceTypes.h"
#include "engine/oscillator/OscillatorMath.h"
#include "engine/oscillator/WavetableBank.h"
#include "engine/oscillator/WavetableOscillator.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using OscillatorMath::pi;
using OscillatorMath::twoPi;

// A single oscillator at a steady pitch, advanced the way the voice advances it.
struct Runner
{
    WavetableOscillator osc;
    double sampleRate = 48000.0;
    double cyclesPerSample = 0.001;

    Runner (int table, float position, double rate = 48000.0, double cycles = 0.001)
        : sampleRate (rate)
        , cyclesPerSample (cycles)
    {
        osc.tableId = table;
        osc.position = position;
        osc.startNote();
    }

    double step()
    {
        osc.prepareSample (osc.tableId, osc.position, sampleRate, cyclesPerSample);
        const double out = osc.readSample (osc.phase);
        osc.phase = OscillatorMath::wrapPhase (osc.phase + twoPi * cyclesPerSample);
        return out;
    }

    std::vector<double> render (int n)
    {
        std::vector<double> out ((size_t) n);
        for (auto& x : out)
            x = step();
        return out;
    }

    // Runs until the fade-in and smoothing have settled, then renders one cycle from phase 0.
    std::vector<double> settledCycle()
    {
        render ((int) (sampleRate * 0.1));
        osc.phase = 0.0;
        return render ((int) std::lround (1.0 / cyclesPerSample));
    }
};

double mean (const std::vector<double>& x)
{
    double s = 0.0;
    for (double v : x)
        s += v;
    return s / (double) x.size();
}

double rms (const std::vector<double>& x)
{
    double s = 0.0;
    for (double v : x)
        s += v * v;
    return std::sqrt (s / (double) x.size());
}

struct AnalyticCase
{
    float position;
    double phase;
    double expected;
};

TEST (WavetableOscillator, OriginalTableMorphsSineSawSquare)
{
    const AnalyticCase cases[] = {
        { 0.0f, 0.3, std::sin (0.3) }, { 0.0f, 4.0, std::sin (4.0) }, // pure sine
        { 0.5f, 0.0, -1.0 },           { 0.5f, pi, 0.0 }, // rising saw
        { 0.5f, 1.5 * pi, 0.5 },       { 1.0f, 0.5, -1.0 }, // square, low first
        { 1.0f, pi + 0.1, 1.0 },       { 0.25f, pi / 2, 0.5 * 1.0 + 0.5 * -0.5 },
    };
    for (const auto& c : cases)
    {
        WavetableOscillator osc;
        osc.prepareSample (0, c.position, 48000.0, 0.01);
        EXPECT_NEAR (osc.readSample (c.phase), c.expected, 1e-12) << "position " << c.position << " phase " << c.phase;
    }
}

// Weight of the new table after n samples of 5 ms one-pole smoothing, then an exact snap.
TEST (WavetableOscillator, SineOfTheOriginalTableMatchesTheLibrarySineOverTheCycle)
{
    // The whole cycle, the quadrant edges where the folding switches and the last phase below 2 pi.
    std::vector<double> phases{ 0.5 * pi, std::nextafter (0.5 * pi, 0.0), pi, 1.5 * pi, std::nextafter (twoPi, 0.0) };
    for (int i = 0; i < 100000; ++i)
        phases.push_back (twoPi * i / 100000.0);

    double worst = 0.0;
    for (double phase : phases)
        worst = std::max (worst, std::abs (OscillatorMath::sineOfWrappedPhase (phase) - std::sin (phase)));
    EXPECT_LT (worst, 1e-15);
}

TEST (WavetableOscillator, TableCrossfadeFollowsFiveMillisecondSmoothing)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        Runner run (0, 0.5f, rate);
        run.render (10);
        run.osc.tableId = (int) WavetableId::metal;
        const double g = 1.0 - std::exp (-1.0 / (rate * 0.005));
        const int fiveMs = (int) std::lround (rate * 0.005);
        run.render (fiveMs);
        EXPECT_NEAR (run.osc.tableWeights[3], 1.0 - std::pow (1.0 - g, fiveMs), 1e-9) << rate;
        EXPECT_NEAR (run.osc.tableWeights[3], 1.0 - std::exp (-1.0), 0.01) << rate;
        EXPECT_NEAR (run.osc.tableWeights[0] + run.osc.tableWeights[3], 1.0, 1e-9) << rate;

        const int settle = (int) std::ceil (std::log (1e-6) / std::log (1.0 - g));
        run.render (settle - fiveMs + 2);
        EXPECT_EQ (run.osc.tableWeights[3], 1.0) << rate;
        EXPECT_EQ (run.osc.tableWeights[0], 0.0) << rate;
    }
}

// The tables that sound are tracked as the crossfade moves; they must be exactly those whose
// weight lies above 1e-6, also when a fading table becomes the target again, when switches come
// faster than the crossfade settles, and across a sample rate change.
TEST (WavetableOscillator, AudibleTablesAreThoseAboveTheThreshold)
{
    const int sequence[] = { 3, 0, 12, 3, 7, 12, 11, 0, 3, 3, 5 };
    for (int switchEvery : { 1, 7, 150, 1900, 4000 })
    {
        Runner run (1, 0.4f);
        int mismatches = 0, audibleChecks = 0;
        for (int n = 0; n < 40000; ++n)
        {
            run.osc.tableId = sequence[(n / switchEvery) % (int) std::size (sequence)];
            if (n == 20000)
                run.sampleRate = 96000.0;
            run.step();
            unsigned expected = 0;
            for (int t = 0; t < WavetableOscillator::numTables; ++t)
                if (run.osc.tableWeights[(size_t) t] > 1e-6)
                    expected |= 1u << t;
            mismatches += run.osc.getAudibleTables() != expected ? 1 : 0;
            audibleChecks += __builtin_popcount (expected) > 1 ? 1 : 0;
        }
        EXPECT_EQ (mismatches, 0) << switchEvery;
        EXPECT_GT (audibleChecks, 1000) << switchEvery; // crossfades were under way
    }
}

namespace
{
// Over the 200 samples after a note start, `faded` sounds as `settled` (the same table and
// position, long past its own fade-in, at the same phase) times the 3 ms smoothstep; for the
// analytic table, exactly as `settled`.
void expectFadeInFromNoteStart (Runner& faded, Runner& settled, int table)
{
    faded.osc.phase = settled.osc.phase = 0.0;
    const double step = 1.0 / (48000.0 * 0.003);
    for (int n = 0; n < 200; ++n)
    {
        const double a = faded.step(), b = settled.step();
        const double r = std::min (1.0, n * step);
        const double expected = table == 0 ? 1.0 : (3.0 - 2.0 * r) * r * r;
        ASSERT_NEAR (a, b * expected, 1e-9) << "table " << table << " sample " << n;
    }
}
} // namespace

// Bank tables rise with a 3 ms smoothstep from each note start; the analytic table does not.
TEST (WavetableOscillator, NoteFadeInIsAThreeMillisecondSmoothstep)
{
    for (int table : { (int) WavetableId::soft, (int) WavetableId::sync, (int) WavetableId::original })
    {
        Runner faded (table, 0.4f), settled (table, 0.4f);
        settled.render (1000);
        expectFadeInFromNoteStart (faded, settled, table);
    }
}

// The fade-in starts again at every note start: after the last one has finished, and while it
// still runs.
TEST (WavetableOscillator, EveryNoteStartRestartsTheFadeIn)
{
    const int table = (int) WavetableId::glass;
    for (const int samplesBefore : { 1000, 60 })
    {
        SCOPED_TRACE (samplesBefore);
        Runner played (table, 0.4f), settled (table, 0.4f);
        played.render (samplesBefore);
        settled.render (1000);
        played.osc.startNote();
        expectFadeInFromNoteStart (played, settled, table);
    }
}

TEST (WavetableOscillator, PositionGlidesAndBlendsNeighbouringFrames)
{
    Runner run ((int) WavetableId::soft, 0.0f, 48000.0, 1e-4);
    run.osc.position = 8.5f / 16.0f;
    run.render (240);
    EXPECT_NEAR (run.osc.smoothedPosition, (8.5 / 16.0) * (1.0 - std::exp (-240.0 / 240.0)), 1e-6);

    run.render (48000);
    const auto& bank = WavetableBank::getInstance();
    const int slot = WavetableBank::slotMap[(size_t) WavetableId::soft - 1];
    const float* a = bank.getCycle (WavetableBank::frameIndex (slot, 8), 0);
    const float* b = bank.getCycle (WavetableBank::frameIndex (slot, 9), 0);
    for (int k : { 0, 100, 700, 1500 })
    {
        const double expected = 0.5 * ((double) a[k] + b[k]);
        EXPECT_NEAR (run.osc.readSample (twoPi * k / 2048.0), expected, 1e-6) << k;
    }
}

TEST (WavetableOscillator, PulseWidthFollowsPosition)
{
    // Position 0: a square of rms 0.7071, high in the first half cycle.
    const auto square = Runner ((int) WavetableId::pulse, 0.0f).settledCycle();
    EXPECT_NEAR (mean (square), 0.0, 1e-3);
    EXPECT_NEAR (rms (square), 0.7071, 0.01);
    EXPECT_NEAR (square[250], 0.7071, 0.02);
    EXPECT_NEAR (square[750], -0.7071, 0.02);

    // Position 1: a 4 % pulse reaching 2, still free of DC.
    const auto narrow = Runner ((int) WavetableId::pulse, 1.0f).settledCycle();
    EXPECT_NEAR (mean (narrow), 0.0, 1e-3);
    EXPECT_NEAR (narrow[20], 2.0, 0.05);
    EXPECT_NEAR (narrow[500], -0.0833, 0.01);
    int high = 0;
    for (double v : narrow)
        high += v > 1.0 ? 1 : 0;
    EXPECT_NEAR (high, 40, 2);
}

// A rising saw only falls through zero where it resets.
int countResets (const std::vector<double>& cycle)
{
    int resets = 0;
    for (size_t i = 1; i < cycle.size(); ++i)
        resets += cycle[i - 1] > 0.0 && cycle[i] <= 0.0 ? 1 : 0;
    return resets;
}

TEST (WavetableOscillator, SyncRatioFollowsPositionAndPitch)
{
    // Position 0: ratio 1, a plain rising saw normalised to rms 0.7071.
    const auto plain = Runner ((int) WavetableId::sync, 0.0f).settledCycle();
    EXPECT_NEAR (plain[500], (2.0 * 0.5 - 1.0) * std::sqrt (1.5), 1e-3);
    EXPECT_NEAR (rms (plain), 0.7071, 0.01);

    // Position 1: eight slave ramps per cycle at a low pitch (seven inside, one at the reset).
    Runner low ((int) WavetableId::sync, 1.0f);
    const auto eight = low.settledCycle();
    EXPECT_DOUBLE_EQ (low.osc.readState.syncRatio, 8.0);
    EXPECT_EQ (countResets (eight), 7);

    // A high pitch limits the slave to 0.45 of the sample rate: ratio 0.45 / 0.125 = 3.6.
    Runner high ((int) WavetableId::sync, 1.0f, 48000.0, 0.125);
    high.render (20000);
    EXPECT_NEAR (high.osc.readState.syncRatio, 3.6, 1e-12);
    std::vector<double> cycles = high.render (4000);
    EXPECT_NEAR (mean (cycles), 0.0, 0.02);
    for (double v : cycles)
        ASSERT_LT (std::abs (v), 2.5);

    // Around the pitch where the limit takes over, and at pitch 0, the ratio is exactly the
    // formula's, and so is the high-frequency fade near its own edge.
    const double edge = 0.45 / 8.0;
    for (const double pitch : { 0.0, edge * (1.0 - 1e-8), std::nextafter (edge, 0.0), edge, std::nextafter (edge, 1.0),
                                0.4399999, 0.44, 0.4400001, 0.47 })
    {
        WavetableOscillator osc;
        osc.tableId = (int) WavetableId::sync;
        osc.position = 1.0f;
        osc.startNote();
        osc.prepareSample (osc.tableId, 1.0f, 48000.0, pitch);
        EXPECT_EQ (osc.readState.syncRatio, std::min (std::max (1.0, 0.45 / pitch), 8.0)) << pitch;
        EXPECT_EQ (osc.readState.highFrequencyFade, (float) std::clamp ((0.49 - pitch) / 0.04, 0.0, 1.0)) << pitch;
    }
}

TEST (WavetableOscillator, TablesFadeOutNearHalfTheSampleRate)
{
    for (double cycles : { 0.45, 0.47, 0.49, 0.6, 1.5 })
    {
        Runner run ((int) WavetableId::classic, 0.5f, 48000.0, cycles);
        run.render (2000);
        const double fade = std::clamp ((0.49 - cycles) / 0.04, 0.0, 1.0);
        EXPECT_NEAR (run.osc.readState.highFrequencyFade, fade, 1e-6) << cycles;
        if (fade == 0.0)
            EXPECT_EQ (run.osc.readSample (1.0), 0.0) << cycles;
        else
            EXPECT_NE (run.osc.readSample (1.0), 0.0) << cycles;

        Runner analytic (0, 0.5f, 48000.0, cycles); // the analytic table is never faded
        analytic.render (10);
        EXPECT_NEAR (analytic.osc.readSample (pi / 2.0), -0.5, 1e-12) << cycles;
    }
}

// A high note on bright tables: every component below 20 kHz is a harmonic of the note
// (partials above 20 kHz may alias, but only back above 20 kHz).
TEST (WavetableOscillator, HighNotesOnBrightTablesDoNotAlias)
{
    struct Case
    {
        int table;
        float position;
        double note;
    };
    const Case cases[] = {
        { (int) WavetableId::classic, 0.5f, 100.0 }, { (int) WavetableId::classic, 1.0f, 112.0 },
        { (int) WavetableId::metal, 1.0f, 106.0 },   { (int) WavetableId::pulse, 0.3f, 103.0 },
        { (int) WavetableId::wavefold, 1.0f, 97.0 },
    };
    constexpr int order = 15, size = 1 << order;
    const double rate = 48000.0;
    juce::dsp::FFT fft (order);

    for (const auto& c : cases)
    {
        const double frequency = 440.0 * std::pow (2.0, (c.note - 69.0) / 12.0);
        Runner run (c.table, c.position, rate, frequency / rate);
        run.render (4800);

        std::vector<float> buffer (2 * size, 0.0f);
        for (int n = 0; n < size; ++n)
        {
            const double w = 0.35875 - 0.48829 * std::cos (twoPi * n / size) + 0.14128 * std::cos (2 * twoPi * n / size)
                - 0.01168 * std::cos (3 * twoPi * n / size);
            buffer[(size_t) n] = (float) (run.step() * w);
        }
        fft.performFrequencyOnlyForwardTransform (buffer.data());

        double strongest = 0.0;
        for (int bin = 1; bin < size / 2; ++bin)
            strongest = std::max (strongest, (double) buffer[(size_t) bin]);

        const double binHz = rate / size;
        double worst = 0.0, worstHz = 0.0;
        for (int bin = 8; bin * binHz < 20000.0; ++bin)
        {
            const double hz = bin * binHz;
            const double harmonic = std::round (hz / frequency);
            if (harmonic >= 1.0 && std::abs (hz - harmonic * frequency) < 6.0 * binHz)
                continue;
            if (buffer[(size_t) bin] > worst)
                worst = buffer[(size_t) bin], worstHz = hz;
        }
        EXPECT_LT (20.0 * std::log10 (worst / strongest), -60.0)
            << "table " << c.table << " note " << c.note << " at " << worstHz << " Hz";
    }
}
} // namespace

// The level choice skips the logarithm where the exponent of the scaled pitch decides it; it must
// pick the same levels and blend as the plain formula everywhere, also right at and next to each
// level edge and the start of each crossfade quarter, and for pitches out of range.
TEST (WavetableOscillator, LevelChoiceMatchesTheLogarithmFormula)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        WavetableOscillator osc;
        osc.tableId = (int) WavetableId::classic;
        osc.startNote();
        osc.prepareSample (osc.tableId, 0.5f, rate, 0.001);
        const double limit = osc.partialLimit;

        std::vector<double> pitches{ 0.0,
                                     -1.0,
                                     1e-12,
                                     1e-9,
                                     0.3,
                                     0.49,
                                     0.6,
                                     2.0,
                                     1e300,
                                     std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN() };
        for (int edge = -3; edge <= 12; ++edge)
            for (double offset : { 0.0, -0.25 })
            {
                const double c = std::exp2 (edge + offset) * limit / 1024.0;
                double below = c, above = c;
                for (int i = 0; i < 40; ++i) // the neighbours on either side of the edge
                {
                    pitches.push_back (below), pitches.push_back (above);
                    below = std::nextafter (below, 0.0);
                    above = std::nextafter (above, 1.0);
                }
                for (double r : { 1e-10, 1e-9, 2e-9, 1e-6, 1e-3, 0.1 })
                    pitches.push_back (c * (1.0 + r)), pitches.push_back (c * (1.0 - r));
            }
        for (int i = 0; i < 4000; ++i)
            pitches.push_back (1e-5 * std::pow (1.003, i));

        // In order (neighbours in turn), then jumping about, so that choices carried over from
        // the pitch before are checked against the formula too.
        const std::size_t n = pitches.size();
        for (std::size_t i = 0; i < n; ++i)
            pitches.push_back (pitches[(i * 7919 + (i % 3) * 13) % n]);
        for (double c : pitches)
        {
            osc.prepareSample (osc.tableId, 0.5f, rate, c);
            const double x = std::log2 (std::max (c, 1e-9) * 1024.0 / limit);
            const double level = std::ceil (x);
            int a = 10, b = 10;
            float mix = 0.0f;
            if (level < 0.0)
                a = 0, b = 1;
            else if (level < 10.0)
            {
                a = (int) level, b = a + 1;
                mix = level - x < 0.25 ? (float) (1.0 - 4.0 * (level - x)) : 0.0f;
            }
            const auto& s = osc.readState;
            ASSERT_EQ (s.levelA, a) << c << " at " << rate;
            ASSERT_EQ (s.levelB, b) << c << " at " << rate;
            ASSERT_EQ (s.levelMix, mix) << c << " at " << rate;
        }
    }
}
