/*
 * Tests VoiceDrive's six curves against fixed values at table points, the rectify type's removal
 * of its slow mean and its reset on a type change, and the static helpers that resolve amount,
 * type and the activity threshold. It also checks that output stays finite for extreme input and
 * matches PlainDrive bit for bit. PlainDrive rewrites each formula per sample, and it runs
 * alongside the real drive over changing, out-of-range and NaN amounts and types.
 */
#include "engine/filter/VoiceDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

TEST (VoiceDrive, CurvesMatchTheirFormulasAtTablePoints)
{
    struct Point
    {
        int type;
        double x;
        float amount;
        double expected;
    };
    // Worked through PlainDrive: Hard at x 0.8 clips to 0.7, and round(0.7·2048) = 1434 gives
    // 1434/2048 = 0.7001953125; Fold at x 0.5, amount 0.2 has phase 0.8π, asin(sin) gives 0.2π,
    // scaled to 0.4, so 0.5 + 0.2(0.4 − 0.5) = 0.48.
    const Point points[] = {
        { 0, 0.5, 0.0f, 0.5370495669980353 }, // "Warm": full curve even at amount 0
        { 0, -0.8, 0.5f, -1.0516716809673874 },
        { 0, 2.0, 1.0f, 1.3999991434737644 }, // input clamped at 1.25
        { 1, 0.5, 0.0f, 0.46740558615587646 }, // "Tube"
        { 1, -0.8, 0.5f, -0.952950514073434 },
        { 1, 2.0, 1.0f, 1.1199999794246334 },
        { 2, 0.5, 0.0f, 0.5 }, // "Hard": on the 12-bit grid already
        { 2, 0.8, 0.0f, 0.7001953125 }, // clips at +0.7, then snaps to the grid
        { 2, -1.0, 0.0f, -0.89990234375 }, // clips at -0.9
        { 2, 0.1, 0.5f, 0.8796875 },
        { 2, -0.3, 1.0f, -1.97978515625 },
        { 2, 0.123456, 0.0f, 0.12353515625 },
        { 3, 0.5, 0.2f, 0.48 }, // "Fold"
        { 3, 0.7, 1.0f, 0.4 },
        { 3, -0.4, 0.6f, 0.416 },
        { 4, 0.5, 0.3f, 0.7932378737177126 }, // "Rectify", first sample from a clear state
        { 4, -0.6, 1.0f, 1.9645487128641625 },
        { 5, 0.3, 0.2f, 0.3288115175689686 }, // "Crush"
        { 5, -0.7, 1.0f, -1.0 }, // two levels per unit at full amount
        { 5, 0.45, 0.5f, 0.63125 },
    };

    for (const auto& p : points)
    {
        // A fresh drive per point, so the rectify state starts at zero.
        VoiceDrive drive;
        EXPECT_NEAR (drive.process (p.x, p.amount, p.type), p.expected, 1e-6)
            << "type " << p.type << " x " << p.x << " amount " << p.amount;
    }
}

TEST (VoiceDrive, RectifyRemovesTheSlowMeanAndRestartsAfterAnotherType)
{
    VoiceDrive drive;
    drive.setSampleRate (48000.0);

    // A constant input settles to 0 once the smoothing has caught up with the rectified level.
    double y = 0.0;
    // 48000 samples is one second, many time constants of the 10 Hz smoothing; with amount 1 the
    // output is 2(r − state), which goes to 0 as the state reaches r.
    for (int n = 0; n < 48000; ++n)
        y = drive.process (0.5, 1.0f, 4);
    EXPECT_NEAR (y, 0.0, 1e-9);
    // The state tends to |tanh(4·0.5)| = tanh 2, near 0.96.
    EXPECT_GT (drive.getRectifyState(), 0.5);

    // Running any other type clears the rectify state.
    drive.process (0.5, 1.0f, 0);
    EXPECT_EQ (drive.getRectifyState(), 0.0);

    VoiceDrive fresh;
    fresh.setSampleRate (48000.0);
    // After that reset the rectify output matches a fresh drive exactly.
    EXPECT_EQ (drive.process (0.5, 1.0f, 4), fresh.process (0.5, 1.0f, 4));
}

TEST (VoiceDrive, ModulationResolvesAndClampsAmountAndType)
{
    // The threshold 0.001 counts as active.
    EXPECT_FALSE (VoiceDrive::isActive (0.0009f));
    EXPECT_TRUE (VoiceDrive::isActive (0.001f));

    // Base plus modulation is clamped to [0, 1], and a NaN base resolves to 0.
    EXPECT_EQ (VoiceDrive::resolveAmount (0.5f, 0.7f), 1.0f);
    EXPECT_EQ (VoiceDrive::resolveAmount (0.5f, -0.7f), 0.0f);
    EXPECT_EQ (VoiceDrive::resolveAmount (std::numeric_limits<float>::quiet_NaN(), 0.0f), 0.0f);

    // As the inline values show, the type modulation is scaled by 5, rounded, added to the base
    // and clamped to 0..5, so +∞ gives 5.
    EXPECT_EQ (VoiceDrive::resolveType (2, 0.2f), 3); // round(1.0)
    EXPECT_EQ (VoiceDrive::resolveType (2, 0.29f), 3); // round(1.45)
    EXPECT_EQ (VoiceDrive::resolveType (2, 0.31f), 4); // round(1.55)
    EXPECT_EQ (VoiceDrive::resolveType (4, 1.0f), 5);
    EXPECT_EQ (VoiceDrive::resolveType (1, -1.0f), 0);
    EXPECT_EQ (VoiceDrive::resolveType (1, std::numeric_limits<float>::infinity()), 5);
}

TEST (VoiceDrive, EveryTypeStaysFiniteForExtremeInput)
{
    // The largest double overflows to infinity once multiplied by any gain above 1.
    const double inputs[] = { 0.0, 1e-300, -1e6, 1e6, std::numeric_limits<double>::max() };
    for (int type = 0; type < 6; ++type)
        for (double x : inputs)
            for (float amount : { 0.0f, 0.5f, 1.0f })
            {
                VoiceDrive drive;
                const double y = drive.process (x, amount, type);
                // At amount 0 Fold gives x + 0·(…), which is x exactly only while the folded term
                // stays finite.
                if (type == 3 && amount == 0.0f)
                    EXPECT_EQ (y, x); // "Fold" at amount 0 passes the signal
                else
                    EXPECT_TRUE (std::isfinite (y)) << type << " " << x;
            }
}

namespace
{
// The drive written plainly, every value worked out afresh each sample.
struct PlainDrive
{
    double rectifyState = 0.0;
    // A one-pole coefficient for 10 Hz at 48000 Hz, the rate the bit-exact test sets.
    double rectifyCoefficient = std::exp (-2.0 * 3.14159265358979323846 * 10.0 / 48000.0);

    double process (double x, float amountIn, int typeIn)
    {
        constexpr double pi = 3.14159265358979323846;
        const double a = safeClamp (amountIn, 0.0f, 1.0f);
        const int type = std::clamp (typeIn, 0, 5);
        const double b = 3.0 * a + 1.0;
        const double c = 1.0 + 0.4 * a;
        // Every type but 4 zeroes the state, so a return to type 4 starts clear.
        if (type != 4)
            rectifyState = 0.0;
        switch (type)
        {
            case 0:
            {
                const double d = safeClamp (x, -1.25, 1.25);
                return c * fastTanh ((d + 0.4 * d * d) * b);
            }
            case 1:
            {
                const double d = safeClamp (x, -1.25, 1.25);
                const double f = fastTanh ((d + 0.15 * d * d) * (5.0 * a + 1.0));
                return c * (f - 0.2 * f * f * f);
            }
            case 2:
            {
                // The gain rises from 1 to 10 with the amount before the uneven clip at −0.9 and
                // +0.7, and the result is snapped to steps of 1/2048.
                const double d = safeClamp ((9.0 * a + 1.0) * x, -0.9, 0.7);
                return (1.0 + 1.2 * a) * (std::round (d * 2048.0) / 2048.0);
            }
            case 3:
            {
                // The phase is clamped so a huge x cannot make it infinite; sin(∞) is NaN, and
                // 0·NaN would spoil the amount-0 pass-through.
                const double phase = safeClamp ((11.0 * a + 1.0) * x * pi * 0.5, -1e9, 1e9);
                return x + a * (std::asin (std::sin (phase)) * 2.0 / pi - x);
            }
            case 4:
            {
                const double r = std::abs (fastTanh (b * x));
                // A one-pole smoothing of r, so r − rectifyState removes its slow mean.
                rectifyState = r + (rectifyState - r) * rectifyCoefficient;
                return x + a * (2.0 * (r - rectifyState) - x);
            }
            default:
            {
                // From 512 levels at amount 0 down to 2 at amount 1.
                const double levels = std::exp2 (9.0 - 8.0 * a);
                return x + a * (std::round (fastTanh (b * x) * levels) / levels - x);
            }
        }
    }
};
} // namespace

// The gains kept from sample to sample must give the very bits of the plain formulas, whether the
// amount holds, changes every sample, or is not a number, and across type changes.
TEST (VoiceDrive, KeptGainsGiveThePlainFormulasBitForBit)
{
    VoiceDrive drive;
    drive.setSampleRate (48000.0);
    PlainDrive plain;
    const float amounts[] = { 0.6f, 0.6f, 0.25f, 1.0f, 1.5f, -0.2f, std::numeric_limits<float>::quiet_NaN(), 0.001f };
    int mismatches = 0;
    for (int n = 0; n < 20000; ++n)
    {
        // Each type holds for 700 samples, cycling through −1..6.
        const int type = (n / 700) % 8 - 1; // -1..6, out-of-range types included
        // Every third 50-sample block holds a listed amount (repeats, out-of-range values, NaN, a
        // near-threshold value); the others step the amount every sample.
        const float amount =
            (n / 50) % 3 == 0 ? amounts[(std::size_t) (n / 150) % std::size (amounts)] : (float) (n % 97) / 96.0f;
        const double x = 1.6 * std::sin (0.0137 * n) + 0.3 * std::sin (0.31 * n);
        const double expected = plain.process (x, amount, type);
        const double actual = drive.process (x, amount, type);
        // Compared by bytes; only the first four mismatches are reported, but all are counted.
        if (std::memcmp (&expected, &actual, sizeof expected) != 0 && ++mismatches < 5)
            ADD_FAILURE() << "sample " << n << " type " << type << " amount " << amount;
    }
    EXPECT_EQ (mismatches, 0);
}
