#include "engine/filter/NoiseSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double sampleRate = 44100.0;

// Power of the noise around a frequency: Hann-windowed DFT bins averaged over a band of nine
// bins and over many segments, in dB.
double bandPowerDb (const std::vector<double>& signal, double frequency)
{
    const int size = 2048;
    const int centre = (int) std::lround (frequency * size / sampleRate);
    double total = 0.0;
    int count = 0;
    for (size_t start = 0; start + size <= signal.size(); start += size)
        for (int k = centre - 4; k <= centre + 4; ++k)
        {
            double re = 0.0, im = 0.0;
            for (int n = 0; n < size; ++n)
            {
                const double window = 0.5 - 0.5 * std::cos (2.0 * pi * n / size);
                const double v = signal[start + (size_t) n] * window;
                re += v * std::cos (2.0 * pi * k * n / size);
                im -= v * std::sin (2.0 * pi * k * n / size);
            }
            total += re * re + im * im;
            ++count;
        }
    return 10.0 * std::log10 (total / count);
}

std::vector<double> render (float type, float highpass, int length, juce::int64 seed = 1)
{
    NoiseSource noise (seed);
    noise.setSampleRate (sampleRate);
    std::vector<double> out ((size_t) length);
    for (auto& v : out)
        v = noise.process (1.0f, type, highpass, 1.0f);
    return out;
}

double whiteDraw (juce::Random& random) { return 2.0 * (double) random.nextFloat() - 1.0; }
} // namespace

TEST (NoiseSource, ColoursHaveTheirSpectralShapes)
{
    const int length = 2048 * 48;
    const auto white = render (0.0f, 0.0f, length);
    const auto pink = render (0.5f, 0.0f, length);
    const auto focused = render (1.0f, 0.0f, length);

    EXPECT_NEAR (bandPowerDb (white, 3200.0) - bandPowerDb (white, 200.0), 0.0, 1.0);
    // Pink falls 3 dB per octave: four octaves, 12 dB.
    EXPECT_NEAR (bandPowerDb (pink, 3200.0) - bandPowerDb (pink, 200.0), -12.0, 1.5);
    // "Focused" is a band around 1 kHz.
    const double peak = bandPowerDb (focused, 1050.0);
    EXPECT_GT (peak - bandPowerDb (focused, 150.0), 12.0);
    EXPECT_GT (peak - bandPowerDb (focused, 8000.0), 12.0);
}

// The first samples after a clear state follow directly from the white draws, the colour filters
// and the high-pass coefficient exp(-2 pi fc / rate), fc from 10 Hz to 8 kHz.
TEST (NoiseSource, ColourEndpointsAndHighpassCutoffs)
{
    struct Case
    {
        float type, highpass;
        double firstGain;
        double cutoff;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 1.0, 10.0 }, // plain white
        { 0.0f, 1.0f, 1.0, 8000.0 },
        { 0.5f, 0.0f, 0.11 * 1.6330537, 10.0 }, // the pink filter alone
        { 1.0f, 0.5f, 3.0 * 0.15, 10.0 * std::sqrt (800.0) }, // three times the band-pass
    };

    for (const auto& c : cases)
    {
        NoiseSource noise (77);
        juce::Random draws (77);
        const double w = whiteDraw (draws);
        const double a = std::exp (-2.0 * pi * c.cutoff / sampleRate);
        EXPECT_NEAR (noise.process (1.0f, c.type, c.highpass, 1.0f), a * c.firstGain * w, 1e-12)
            << c.type << " " << c.highpass;
    }

    // White noise stays uniform in -1..1: the second high-pass sample is a (y1 + w2 - w1).
    NoiseSource noise (5);
    juce::Random draws (5);
    const double a = std::exp (-2.0 * pi * 10.0 / sampleRate);
    const double w1 = whiteDraw (draws), w2 = whiteDraw (draws);
    const double y1 = noise.process (1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR (noise.process (1.0f, 0.0f, 0.0f, 1.0f), a * (y1 + w2 - w1), 1e-12);
}

TEST (NoiseSource, HighpassRemovesLowFrequencies)
{
    const int length = 2048 * 32;
    const auto open = render (0.0f, 0.0f, length);
    const auto high = render (0.0f, 1.0f, length);

    // First-order high-pass at 8 kHz: about -19 dB at 800 Hz, little loss at 16 kHz.
    const double at800 = bandPowerDb (high, 800.0) - bandPowerDb (open, 800.0);
    const double at16k = bandPowerDb (high, 16000.0) - bandPowerDb (open, 16000.0);
    const double a = std::exp (-2.0 * pi * 8000.0 / sampleRate);
    auto expected = [a] (double f)
    {
        const double w = 2.0 * pi * f / sampleRate;
        const double num = 2.0 - 2.0 * std::cos (w), den = 1.0 + a * a - 2.0 * a * std::cos (w);
        return 10.0 * std::log10 (a * a * num / den);
    };
    EXPECT_NEAR (at800, expected (800.0), 0.5);
    EXPECT_NEAR (at16k, expected (16000.0), 0.5);
}

TEST (NoiseSource, MixAndEnvelopeScaleTheOutput)
{
    NoiseSource full (9), scaled (9);
    for (int n = 0; n < 500; ++n)
    {
        const double a = full.process (1.0f, 0.3f, 0.2f, 1.0f);
        const double b = scaled.process (0.5f, 0.3f, 0.2f, 0.5f);
        ASSERT_NEAR (b, 0.25 * a, 1e-15);
    }
    NoiseSource clamped (9), unit (9);
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (clamped.process (3.0f, -1.0f, 2.0f, 1.0f), unit.process (1.0f, 0.0f, 1.0f, 1.0f));
}

// A mix of 0.01 or less gives silence, draws nothing and clears the filters, so the noise restarts
// from clean states.
TEST (NoiseSource, LowMixSilencesAndRestartsFromCleanStates)
{
    NoiseSource noise (21);
    juce::Random draws (21);
    for (int n = 0; n < 50; ++n)
    {
        noise.process (1.0f, 0.7f, 0.0f, 1.0f);
        whiteDraw (draws);
    }
    EXPECT_EQ (noise.process (0.01f, 0.7f, 0.0f, 1.0f), 0.0);

    const double w = whiteDraw (draws);
    const double a = std::exp (-2.0 * pi * 10.0 / sampleRate);
    EXPECT_NEAR (noise.process (1.0f, 0.0f, 0.0f, 1.0f), a * w, 1e-12);
}

TEST (NoiseSource, EnvelopeTimesFromSettingsAndModulation)
{
    const auto held = NoiseEnvelopeTimes::fromSettings (0.0f, 2.0f);
    EXPECT_FLOAT_EQ (held.attack, 0.001f);
    EXPECT_FLOAT_EQ (held.decay, 0.0f);
    EXPECT_FLOAT_EQ (held.sustain, 1.0f);
    EXPECT_FLOAT_EQ (held.release, 0.01f);

    const auto shortest = NoiseEnvelopeTimes::fromSettings (0.5f, 0.0f);
    EXPECT_FLOAT_EQ (shortest.attack, 0.5f);
    EXPECT_FLOAT_EQ (shortest.decay, 0.01f);
    EXPECT_FLOAT_EQ (shortest.sustain, 0.0f);

    EXPECT_FALSE (NoiseEnvelopeTimes::isModulated (0.001f, -0.001f));
    EXPECT_TRUE (NoiseEnvelopeTimes::isModulated (0.0f, -0.0011f));

    struct Case
    {
        float attack, decay, attackMod, decayMod, expectAttack, expectDecay, expectSustain;
    };
    const Case cases[] = {
        { 0.2f, 0.5f, 0.3f, -0.6f, 0.5f, 0.01f, 0.0f }, // negative decay: short decay to silence
        { 1.5f, 1.5f, 1.0f, 0.6f, 2.0f, 10.0f, 1.0f }, // decay beyond 1.99 s holds the noise
        { 0.0f, 0.5f, -0.5f, 0.2f, 0.001f, 0.7f, 0.0f },
        { 0.1f, 0.0f, 0.0f, 0.005f, 0.1f, 0.01f, 0.0f },
    };
    for (const auto& c : cases)
    {
        const auto t = NoiseEnvelopeTimes::fromModulation (c.attack, c.decay, c.attackMod, c.decayMod);
        EXPECT_FLOAT_EQ (t.attack, c.expectAttack);
        EXPECT_FLOAT_EQ (t.decay, c.expectDecay);
        EXPECT_FLOAT_EQ (t.sustain, c.expectSustain);
        EXPECT_FLOAT_EQ (t.release, 0.01f);
    }
}
