/*
 * Checks the precomputed wavetable bank by examining each stored cycle in the frequency domain and
 * in the time domain. A 2048-point FFT turns a cycle into per-harmonic amplitudes. A suite
 * parameterised over ten tables checks four things: the closing sample of each cycle, the harmonic
 * ceiling of each level, the shared gain across levels, how display rows relate to level 0, and
 * how samples compare with a double-precision harmonic sum. Plain tests then pin down the saw
 * frame, the first classic frame, the phase sharing in Grain and the singleton instance.
 */
#include "engine/oscillator/WavetableBank.h"
#include "engine/oscillator/WavetableSpectra.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;
// Samples per stored cycle. The FFT below has order 11, so the spectrum helpers assume this is
// 2048.
constexpr int N = WavetableBank::cycleLength;

// Every test reads the same process-wide bank, so it is built only once for the whole run.
const WavetableBank& bank() { return WavetableBank::getInstance(); }

// Complex amplitudes of harmonics 0..1024 of one stored cycle (a sine of amplitude a gives |a|).
std::vector<std::complex<double>> harmonicSpectrum (const float* cycle)
{
    // Static, so the FFT plan is built once and reused for every cycle analysed.
    static const juce::dsp::FFT fft (11);
    std::vector<std::complex<float>> in ((size_t) N), out ((size_t) N);
    for (int t = 0; t < N; ++t)
        in[(size_t) t] = { cycle[t], 0.0f };
    // Forward transform of a real signal. Bins 0..N/2 hold harmonics 0..1024, and the upper half
    // mirrors them.
    fft.perform (in.data(), out.data(), false);
    std::vector<std::complex<double>> spectrum (N / 2 + 1);
    for (int n = 0; n <= N / 2; ++n)
        spectrum[(size_t) n] = std::complex<double> (out[(size_t) n]) * (2.0 / N);
    return spectrum;
}

std::vector<double> harmonicMagnitudes (const float* cycle)
{
    std::vector<double> magnitudes;
    for (const auto& c : harmonicSpectrum (cycle))
        magnitudes.push_back (std::abs (c));
    return magnitudes;
}

// Only samples 0..N-1 are used, so the closing copy at index N is not counted twice.
double rms (const float* cycle)
{
    double sum = 0.0;
    for (int t = 0; t < N; ++t)
        sum += (double) cycle[t] * cycle[t];
    return std::sqrt (sum / N);
}

double peak (const float* cycle)
{
    double p = 0.0;
    for (int t = 0; t < N; ++t)
        p = std::max (p, (double) std::abs (cycle[t]));
    return p;
}

// One table under test. The name is used both in failure output and as the test name.
struct TableCase
{
    WavetableId id;
    const char* name;
    bool displayIsLevelZero; // otherwise drawn from a closed form or the time-domain wave
};

// GoogleTest calls this to print the parameter, so failures show the table name and not raw bytes.
void PrintTo (const TableCase& c, std::ostream* os) { *os << c.name; }

const TableCase tableCases[] = {
    { WavetableId::classic, "Classic", false }, { WavetableId::hollow, "Hollow", false },
    { WavetableId::metal, "Metal", true },      { WavetableId::soft, "Soft", true },
    { WavetableId::grain, "Grain", true },      { WavetableId::reed, "Reed", true },
    { WavetableId::glass, "Glass", true },      { WavetableId::triangle, "Triangle", false },
    { WavetableId::vowels, "Vowels", true },    { WavetableId::wavefold, "Wavefold", false },
};

class WavetableBankTables : public ::testing::TestWithParam<TableCase>
{
protected:
    int frameIndex (int k) const
    {
        // slotMap is indexed by id - 1, so every id listed in tableCases must be at least 1.
        return WavetableBank::frameIndex (WavetableBank::slotMap[(size_t) GetParam().id - 1], k);
    }
};

// Each cycle holds N + 1 samples, and sample N must equal sample 0 so that the stored period
// closes on itself. The same holds for display rows.
TEST_P (WavetableBankTables, EveryStoredCycleRepeatsItsFirstSample)
{
    for (int k = 0; k < WavetableBank::framesPerSlot; ++k)
    {
        for (int level = 0; level < WavetableBank::numLevels; ++level)
        {
            const float* cycle = bank().getCycle (frameIndex (k), level);
            ASSERT_EQ (cycle[N], cycle[0]) << "frame " << k << " level " << level;
        }
        const float* row = bank().getDisplayCycle (frameIndex (k));
        ASSERT_EQ (row[N], row[0]) << "display frame " << k;
    }
}

TEST_P (WavetableBankTables, EachLevelHoldsNothingAboveItsHarmonicLimit)
{
    // Only every fourth frame is checked, which cuts the FFT work to a quarter.
    for (int k = 0; k < WavetableBank::framesPerSlot; k += 4)
    {
        for (int level = 0; level < WavetableBank::numLevels; ++level)
        {
            const auto magnitudes = harmonicMagnitudes (bank().getCycle (frameIndex (k), level));
            const int limit = WavetableBank::harmonicLimit (level);
            // The DC bin starts the out-of-band maximum, so any offset fails the check just as a
            // harmonic above the limit would.
            double inBand = 0.0, above = magnitudes[0]; // no DC either
            for (int n = 1; n <= limit; ++n)
                inBand = std::max (inBand, magnitudes[(size_t) n]);
            for (int n = limit + 1; n <= N / 2; ++n)
                above = std::max (above, magnitudes[(size_t) n]);
            // Each level must still carry something within its band, which rules out an empty or
            // silent level.
            ASSERT_GT (inBand, 1e-3) << "frame " << k << " level " << level;
            // The bound is absolute (1e-4) for in-band peaks up to 1 and relative above that. An
            // in-band peak of 2 allows 2e-4.
            ASSERT_LT (above, 1e-4 * std::max (inBand, 1.0)) << "frame " << k << " level " << level;
        }
    }
}

// The full-band wave sits at rms 0.7071 unless its peak would pass 2; every level carries the
// same gain, so level 10 is the fundamental at the full-band scale.
TEST_P (WavetableBankTables, LevelsShareTheFullBandNormalisation)
{
    for (int k = 0; k < WavetableBank::framesPerSlot; ++k)
    {
        const float* full = bank().getCycle (frameIndex (k), 0);
        const double r = rms (full), p = peak (full);
        EXPECT_LE (r, 0.7072) << "frame " << k;
        EXPECT_LE (p, 2.0001) << "frame " << k;
        // There are two ways to normalise: by rms (0.7071) or, when the wave is peaky, by a peak
        // of exactly 2. One of the two must hold.
        EXPECT_TRUE (std::abs (r - 0.70710678) < 1e-3 || std::abs (p - 2.0) < 1e-3) << "frame " << k;

        // Harmonic 1 has the same magnitude in every level.
        const double fundamental = harmonicMagnitudes (full)[1];
        const float* top = bank().getCycle (frameIndex (k), 10);
        EXPECT_NEAR (harmonicMagnitudes (top)[1], fundamental, 1e-4) << "frame " << k;
        // A pure sine of amplitude A has rms A/√2, so level 10 must hold nothing but harmonic 1.
        EXPECT_NEAR (rms (top), fundamental / std::sqrt (2.0), 1e-4) << "frame " << k;
    }
}

// A drawn shape and the band-limited level 0 share their low harmonics; the drawing only adds
// the corners and jumps that the band limit rounds off (sampled jumps leak about 1e-3).
TEST_P (WavetableBankTables, DisplayRowsAgreeWithLevelZero)
{
    for (int k = 0; k < WavetableBank::framesPerSlot; ++k)
    {
        const float* full = bank().getCycle (frameIndex (k), 0);
        const float* row = bank().getDisplayCycle (frameIndex (k));
        if (GetParam().displayIsLevelZero)
        {
            // Tables flagged this way must match level 0 sample for sample, closing sample
            // included.
            for (int t = 0; t <= N; ++t)
                ASSERT_EQ (row[t], full[t]) << "frame " << k << " sample " << t;
            continue;
        }

        // The complex values are compared, so a harmonic that has the right amplitude but a
        // different phase still fails.
        const auto drawn = harmonicSpectrum (row), banded = harmonicSpectrum (full);
        for (int n = 1; n <= 64; ++n)
            ASSERT_LT (std::abs (drawn[(size_t) n] - banded[(size_t) n]), 5e-3) << "frame " << k << " harmonic " << n;
    }
}

// Rebuilds sample values by summing the harmonics directly in double precision ("Wavefold":
// from its time-domain shape).
TEST_P (WavetableBankTables, CyclesMatchTheirHarmonicRecipe)
{
    const auto id = GetParam().id;
    // e takes the values 0, 0.4375 and 1. These are the first frame, one in the middle and frame
    // 16.
    for (int k : { 0, 7, 16 })
    {
        const double e = k / 16.0;
        std::vector<double> wave ((size_t) N, 0.0);
        if (id == WavetableId::wavefold) // only corners to round off: close to the folded sine
        {
            // Only every fifth sample is computed and compared. The other entries stay zero and
            // are never read.
            for (int t = 0; t < N; t += 5)
                wave[(size_t) t] = WavetableSpectra::wavefoldSample (t, e);
        }
        else
        {
            for (int n = 1; n <= WavetableBank::numHarmonics; ++n)
            {
                const double a = WavetableSpectra::amplitude (id, n, e);
                const double phi = WavetableSpectra::phase (id, n);
                for (int t = 0; t < N; t += 5)
                    wave[(size_t) t] += a * std::sin (2.0 * pi * n * t / N + phi);
            }
        }
        // Wavefold is checked against its unfiltered time-domain shape, whose corners the band
        // limit rounds off, so its tolerance is looser.
        const double tolerance = id == WavetableId::wavefold ? 2e-3 : 1e-5;

        // The stored wave is the summed wave times one gain, and that gain normalises it.
        const float* stored = bank().getCycle (frameIndex (k), 0);
        double cross = 0.0, power = 0.0;
        for (int t = 0; t < N; t += 5)
            cross += stored[t] * wave[(size_t) t], power += wave[(size_t) t] * wave[(size_t) t];
        // This is the least-squares gain that maps the recipe onto the stored wave. For example,
        // stored = 2·wave gives cross = 2·power, so the gain is 2.
        const double gain = cross / power;
        const double r = rms (stored), p = peak (stored);
        EXPECT_TRUE (std::abs (r - 0.70710678) < 1e-3 || std::abs (p - 2.0) < 1e-3);
        for (int t = 0; t < N; t += 5)
            ASSERT_NEAR (stored[t], wave[(size_t) t] * gain, tolerance) << "frame " << k << " sample " << t;
    }
}

// Test names come from TableCase::name, so each name has to be a valid GoogleTest name with no
// spaces.
INSTANTIATE_TEST_SUITE_P (AllBankTables, WavetableBankTables, ::testing::ValuesIn (tableCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (WavetableBank, SawFrameIsAFallingRampWithoutNormalisation)
{
    const float* saw = bank().getCycle (WavetableBank::sawFrameIndex, 0);
    // The saw falls from +1 to -1 over a cycle: +0.5 at a quarter, 0 at the half and -0.5 at three
    // quarters.
    EXPECT_NEAR (saw[N / 4], 0.5, 2e-3);
    EXPECT_NEAR (saw[N / 2], 0.0, 1e-6);
    EXPECT_NEAR (saw[3 * N / 4], -0.5, 2e-3);
    EXPECT_NEAR (peak (saw), 1.0, 0.2); // Gibbs ripple of 1023 harmonics
    // A ramp of peak 1 has harmonic n of amplitude 2/(nπ), so harmonic 3 is 0.2122. Its rms is
    // 1/√3, not 0.7071, which shows that no normalisation was applied.
    EXPECT_NEAR (harmonicMagnitudes (saw)[3], 2.0 / (3.0 * pi), 1e-5);

    const float* row = bank().getDisplayCycle (WavetableBank::sawFrameIndex);
    for (int t = 0; t <= N; ++t)
        ASSERT_EQ (row[t], saw[t]);
}

TEST (WavetableBank, ClassicFrameZeroIsAnInvertedSineAtUnitGain)
{
    // Frame 0 of slot 0. A unit sine already has rms 0.7071, so normalisation leaves its gain at
    // 1.
    const float* cycle = bank().getCycle (WavetableBank::frameIndex (0, 0), 0);
    for (int t = 0; t < N; ++t)
        ASSERT_NEAR (cycle[t], -std::sin (2.0 * pi * t / N), 1e-5);
}

TEST (WavetableBank, GrainFramesShareTheirHarmonicPhases)
{
    const int slot = WavetableBank::slotMap[(size_t) WavetableId::grain - 1];
    const auto a = harmonicSpectrum (bank().getCycle (WavetableBank::frameIndex (slot, 4), 0));
    const auto b = harmonicSpectrum (bank().getCycle (WavetableBank::frameIndex (slot, 12), 0));
    // arg(a·conj(b)) is the phase difference between frames 4 and 12, folded into (-π, π]. It must
    // be near 0 for each of harmonics 1..40.
    for (int n = 1; n <= 40; ++n)
        ASSERT_NEAR (std::arg (a[(size_t) n] * std::conj (b[(size_t) n])), 0.0, 1e-3) << "harmonic " << n;
}

TEST (WavetableBank, IsOneSharedInstance) { EXPECT_EQ (&WavetableBank::getInstance(), &WavetableBank::getInstance()); }
} // namespace
