#include <gtest/gtest.h>

#include "support/BankRender.h"

#include <cmath>
#include <functional>

// The pair distance on made-up analyses, where what differs between two sounds is known: each
// way two presets can differ must be heard on its own, and overall level must not count.
namespace
{
using bankRender::Analysis;

constexpr size_t frames = 100; // one second of 10 ms frames
constexpr size_t quarter = 25; // frames in a quarter second
constexpr size_t block = 5; // frames in 50 ms

// The power spectrum of a 220 Hz tone whose harmonics fall by `tiltDb` per octave, normalised to a
// total power of 1.
std::vector<float> toneSpectrum (double tiltDb)
{
    std::vector<float> bins (bankRender::fftSize / 2 + 1, 0.0f);
    double total = 0.0;
    for (int n = 1; n * 220.0 < 16000.0; ++n)
    {
        const auto power = std::pow (10.0, -tiltDb * std::log2 ((double) n) / 10.0);
        bins[(size_t) std::lround (n * 220.0 * (double) bankRender::fftSize / bankRender::sampleRate)] += (float) power;
        total += power;
    }
    for (auto& bin : bins)
        bin = (float) (bin / total);
    return bins;
}

const auto dark = toneSpectrum (18.0);
const auto bright = toneSpectrum (3.0);

std::vector<float> mixOf (const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> mix (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        mix[i] = 0.5f * (a[i] + b[i]);
    return mix;
}

// A sound whose frame f has the given spectrum shape (total power 1) at the given power.
Analysis sound (const std::function<const std::vector<float>&(size_t frame)>& shape,
                const std::function<double (size_t frame)>& power)
{
    Analysis a;
    a.name = "TEST - Sound";
    for (size_t f = 0; f < frames; ++f)
    {
        auto bins = shape (f);
        for (auto& bin : bins)
            bin *= (float) power (f);
        a.spectra.push_back (bins);
        a.levels.push_back (std::sqrt (std::max (power (f), 1.0e-12)));
    }
    return a;
}

double steady (size_t) { return 1.0; }

// The first 100 ms of every quarter second at 2.5 times the power, the rest silent: as much power
// per quarter second as a steady tone, so spectra of quarter seconds cannot tell the two apart.
double gated (size_t f) { return f % quarter < 10 ? 2.5 : 0.0; }

const std::vector<float>& alwaysMixed (size_t)
{
    static const auto mixed = mixOf (dark, bright);
    return mixed;
}

// Brightness that flips every 50 ms: bright, dark, bright, dark, mixed in every quarter second,
// which adds up to the mixed colour over each quarter second.
const std::vector<float>& flickering (size_t f)
{
    const auto step = (f % quarter) / block;
    return step == 4 ? alwaysMixed (f) : (step % 2 == 0 ? bright : dark);
}

const std::vector<float>& alwaysDark (size_t) { return dark; }
const std::vector<float>& alwaysBright (size_t) { return bright; }
} // namespace

TEST (PairDistance, IsHeardInColourEnvelopeAndBrightnessMovementButNotInLevel)
{
    struct Case
    {
        const char* what;
        Analysis a, b;
        bool apart;
    };
    const Case cases[] = {
        { "the same sound", sound (alwaysMixed, steady), sound (alwaysMixed, steady), false },
        { "the same sound 6 dB louder", sound (alwaysMixed, steady), sound (alwaysMixed, [] (size_t) { return 4.0; }),
          false },
        { "held against gated, same colour", sound (alwaysMixed, steady), sound (alwaysMixed, gated), true },
        { "steady against flickering brightness, same colour per quarter second and level", sound (alwaysMixed, steady),
          sound (flickering, steady), true },
        { "dark against bright, both held", sound (alwaysDark, steady), sound (alwaysBright, steady), true },
    };
    for (const auto& c : cases)
    {
        const auto d = bankRender::comparePair (c.a, c.b);
        const auto symmetric = bankRender::comparePair (c.b, c.a);
        EXPECT_NEAR (d.total(), symmetric.total(), 1.0e-9) << c.what;
        if (c.apart)
        {
            EXPECT_GE (bankRender::pairDistance (c.a, c.b), bankRender::twinFloorDb) << c.what;
        }
        else
        {
            EXPECT_LT (bankRender::pairDistance (c.a, c.b), 0.1) << c.what;
        }
    }
}

// Each part answers to its own kind of difference only: a gated copy differs in envelope, a
// flickering one in brightness, a darker one in colour (and so in brightness).
TEST (PairDistance, EachPartMeasuresItsOwnDifference)
{
    const auto envelopeOnly = bankRender::comparePair (sound (alwaysMixed, steady), sound (alwaysMixed, gated));
    EXPECT_GE (envelopeOnly.envelopeDb, bankRender::twinFloorDb);
    EXPECT_LT (envelopeOnly.colourDb, 0.1);
    EXPECT_LT (envelopeOnly.centroidDb, 0.1);

    const auto movementOnly = bankRender::comparePair (sound (alwaysMixed, steady), sound (flickering, steady));
    EXPECT_GE (movementOnly.centroidDb, bankRender::twinFloorDb);
    EXPECT_LT (movementOnly.colourDb, 0.1);
    EXPECT_LT (movementOnly.envelopeDb, 0.1);

    const auto colour = bankRender::comparePair (sound (alwaysDark, steady), sound (alwaysBright, steady));
    EXPECT_GE (colour.colourDb, bankRender::twinFloorDb);
    EXPECT_LT (colour.envelopeDb, 0.1);
}

// Presets are compared strike by strike: strike s of one against strike s of the other, and a
// preset against itself strike s against strike s + 1, the floor a pair must clear.
TEST (PairDistance, OverStrikesComparesStrikeWithStrikeAndFindsTheStrikeFloor)
{
    const auto steadyDark = bankRender::pairFeatures (sound (alwaysDark, steady));
    const auto steadyBright = bankRender::pairFeatures (sound (alwaysBright, steady));
    const auto apart = bankRender::comparePair (steadyDark, steadyBright).total();
    ASSERT_GE (apart, bankRender::twinFloorDb);

    const std::vector<bankRender::PairFeatures> alwaysTheSame{ steadyDark, steadyDark, steadyDark };
    const std::vector<bankRender::PairFeatures> lottery{ steadyDark, steadyBright, steadyDark };

    const auto pair = bankRender::pairDistances (alwaysTheSame, lottery);
    ASSERT_EQ (pair.values.size(), 3u);
    EXPECT_NEAR (pair.values[0], 0.0, 1.0e-9);
    EXPECT_NEAR (pair.values[1], apart, 1.0e-9);
    EXPECT_NEAR (pair.median(), 0.0, 1.0e-9);
    EXPECT_NEAR (pair.highest(), apart, 1.0e-9);

    EXPECT_NEAR (bankRender::selfDistances (alwaysTheSame).highest(), 0.0, 1.0e-9);
    // Dark, bright, dark: two of the three neighbouring strikes differ (the last wraps to the first).
    const auto floor = bankRender::selfDistances (lottery);
    ASSERT_EQ (floor.values.size(), 3u);
    EXPECT_NEAR (floor.median(), apart, 1.0e-9);
    EXPECT_NEAR (floor.lowest(), 0.0, 1.0e-9);
}

// The figures over strikes: the median of an even count is the mean of the middle two; range is
// for figures in dB, ratio for figures in Hz.
TEST (PairDistance, FiguresOverStrikesGiveMedianLowestHighestRangeAndRatio)
{
    struct Case
    {
        std::vector<double> values;
        double median, lowest, highest, range, ratio;
    };
    const Case cases[] = {
        { { 3.0 }, 3.0, 3.0, 3.0, 0.0, 1.0 },
        { { 400.0, 100.0, 200.0 }, 200.0, 100.0, 400.0, 300.0, 4.0 },
        { { 4.0, 1.0, 2.0, 8.0 }, 3.0, 1.0, 8.0, 7.0, 8.0 },
    };
    for (const auto& c : cases)
    {
        const bankRender::OverStrikes over{ c.values };
        EXPECT_DOUBLE_EQ (over.median(), c.median);
        EXPECT_DOUBLE_EQ (over.lowest(), c.lowest);
        EXPECT_DOUBLE_EQ (over.highest(), c.highest);
        EXPECT_DOUBLE_EQ (over.range(), c.range);
        EXPECT_DOUBLE_EQ (over.ratio(), c.ratio);
    }
}
