#include <gtest/gtest.h>

#include "support/FoldedPartials.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr double c6 = 1046.5022612023945;
constexpr int length = 72000;
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;

void addSine (std::vector<float>& x, double hz, double amplitude)
{
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += (float) (amplitude * std::sin (twoPi * hz * (double) i / rate + 0.3));
}

// A saw at C6 built from its harmonics below half the rate: nothing folds.
std::vector<float> bandLimitedSaw()
{
    std::vector<float> x (length, 0.0f);
    for (int n = 1; n * c6 < 0.5 * rate; ++n)
        addSine (x, n * c6, 0.5 / n);
    return x;
}

// A saw computed sample by sample: its partials above half the rate fold back.
std::vector<float> naiveSaw()
{
    std::vector<float> x (length);
    for (size_t i = 0; i < x.size(); ++i)
    {
        const auto phase = c6 * (double) i / rate;
        x[i] = (float) (0.5 * (2.0 * (phase - std::floor (phase)) - 1.0));
    }
    return x;
}

std::vector<float> withWhiteNoise (std::vector<float> x, double rms)
{
    juce::Random random (7);
    for (auto& s : x)
        s += (float) (rms * std::sqrt (3.0) * (2.0 * random.nextDouble() - 1.0));
    return x;
}

std::vector<float> withSine (std::vector<float> x, double hz, double amplitude)
{
    addSine (x, hz, amplitude);
    return x;
}

// The band-limited saw's power (0.125 per unit of 1/n^2 summed), so an added sine can be set to a
// share of it.
double sawPower()
{
    double p = 0.0;
    for (int n = 1; n * c6 < 0.5 * rate; ++n)
        p += 0.5 * (0.5 / n) * (0.5 / n);
    return p;
}

double amplitudeForShareDb (double db) { return std::sqrt (2.0 * sawPower() * std::pow (10.0, db / 10.0)); }
} // namespace

// Harmonic 27 of C6 (28256 Hz) is heard at 48000 - 28256 Hz; the first harmonic above half the
// rate lands above 20 kHz, and no fold is counted near a harmonic.
TEST (FoldedPartials, PredictsWhereC6FoldsAt48kHz)
{
    const auto lines = foldedPartials::predictLines ({ c6 }, rate, 20000.0);
    const auto fold27 = rate - 27.0 * c6;
    EXPECT_TRUE (std::any_of (lines.folds.begin(), lines.folds.end(),
                              [fold27] (double hz) { return std::abs (hz - fold27) < 0.01; }));
    for (auto hz : lines.folds)
    {
        EXPECT_LE (hz, 20000.0);
        const auto n = std::round (hz / c6);
        EXPECT_GT (std::abs (hz - n * c6), 25.0) << hz;
    }
}

// Only folded partials count: noise, a stray partial off the lines and the harmonics themselves
// do not, where the earlier measure (everything off the harmonics) counted noise as aliasing.
TEST (FoldedPartials, CountsTheEnergyOnFoldedLinesOnly)
{
    struct Case
    {
        const char* what;
        std::function<std::vector<float>()> signal;
        double atLeastDb, atMostDb;
    };
    const Case cases[] = {
        { "band-limited saw", bandLimitedSaw, -200.0, -90.0 },
        { "naive saw", naiveSaw, -35.0, -10.0 },
        { "saw with white noise 23 dB down", [] { return withWhiteNoise (bandLimitedSaw(), 0.03); }, -200.0, -45.0 },
        { "saw with a partial between harmonics",
          [] { return withSine (bandLimitedSaw(), 3.5 * c6, amplitudeForShareDb (-30.0)); }, -200.0, -70.0 },
        { "saw with a line 36 dB down on harmonic 27's fold",
          [] { return withSine (bandLimitedSaw(), rate - 27.0 * c6, amplitudeForShareDb (-36.0)); }, -37.0, -35.0 },
        { "the same line under noise",
          []
          { return withWhiteNoise (withSine (bandLimitedSaw(), rate - 27.0 * c6, amplitudeForShareDb (-36.0)), 0.01); },
          -37.0, -35.0 },
    };
    for (const auto& c : cases)
    {
        const auto figures = foldedPartials::measure (c.signal(), 14400, rate, { c6 });
        EXPECT_GE (figures.foldedDb, c.atLeastDb) << c.what;
        EXPECT_LE (figures.foldedDb, c.atMostDb) << c.what;
    }
}
