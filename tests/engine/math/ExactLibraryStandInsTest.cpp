#include "engine/math/ExactFloor.h"
#include "engine/math/FastExp2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

// The inline stand-ins for library functions on the voice's per-sample path, checked bit for bit
// against the library.
namespace
{
std::int64_t bitsOf (double x)
{
    std::int64_t i;
    std::memcpy (&i, &x, sizeof i);
    return i;
}

// NaN counts as equal to NaN; everything else must match in every bit (signed zeros included) or,
// where maxUlps allows, be that many steps away.
void expectSameBits (double expected, double actual, double x, std::int64_t maxUlps = 0)
{
    if (std::isnan (expected))
        EXPECT_TRUE (std::isnan (actual)) << x;
    else if (maxUlps == 0)
        EXPECT_EQ (bitsOf (actual), bitsOf (expected)) << std::hexfloat << x;
    else
        EXPECT_LE (std::abs (bitsOf (actual) - bitsOf (expected)), maxUlps) << std::hexfloat << x;
}

void expectLibraryFloor (double x) { expectSameBits (std::floor (x), exactFloor (x), x); }

// On glibc the library result is the reference bit for bit; elsewhere both are within half an ulp
// or so of the true value, so they may differ by one.
void expectLibraryExp2 (double x)
{
#if defined(__GLIBC__)
    expectSameBits (std::exp2 (x), fastExp2 (x), x);
#else
    expectSameBits (std::exp2 (x), fastExp2 (x), x, 1);
#endif
}
} // namespace

// Signed zeros, whole numbers and their neighbours, the 2^52 and 2^63 edges, the largest values,
// infinities and NaN.
TEST (ExactFloor, EdgeValuesMatchTheLibraryBitForBit)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double two52 = 4503599627370496.0, two63 = 9223372036854775808.0;
    for (double x : { 0.0,
                      -0.0,
                      0.5,
                      -0.5,
                      1.0,
                      -1.0,
                      2.0,
                      -2.0,
                      1e-300,
                      -1e-300,
                      std::numeric_limits<double>::denorm_min(),
                      -std::numeric_limits<double>::denorm_min(),
                      two52,
                      -two52,
                      two52 - 0.5,
                      -(two52 - 0.5),
                      two63,
                      -two63,
                      1e300,
                      -1e300,
                      std::numeric_limits<double>::max(),
                      std::numeric_limits<double>::lowest(),
                      inf,
                      -inf,
                      std::numeric_limits<double>::quiet_NaN() })
    {
        expectLibraryFloor (x);
        expectLibraryFloor (std::nextafter (x, inf));
        expectLibraryFloor (std::nextafter (x, -inf));
    }
}

// LFO positions (cycles, thousands of them) and random doubles of every magnitude.
TEST (ExactFloor, RandomValuesMatchTheLibraryBitForBit)
{
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> cycles (-5000.0, 5000.0);
    for (int i = 0; i < 200000; ++i)
    {
        expectLibraryFloor (cycles (random));
        const std::uint64_t bits = random();
        double any;
        std::memcpy (&any, &bits, sizeof any);
        expectLibraryFloor (any);
    }
}

// The voice's sweep arguments run from 0 to 9 octaves, reached in steps as fine as an envelope
// makes them: a dense grid there, every table entry's neighbourhood, then random arguments of
// every size the fast path takes.
TEST (FastExp2, SweepRangeGivesTheLibraryResult)
{
    for (int i = 0; i <= 900000; ++i)
        expectLibraryExp2 (9.0 * i / 900000.0);

    for (int k = -2000; k <= 2000; ++k)
    {
        const double x = k / 128.0;
        for (double y : { x, x + 1.0 / 256.0, x - 1.0 / 256.0 })
        {
            expectLibraryExp2 (y);
            expectLibraryExp2 (std::nextafter (y, 1e9));
            expectLibraryExp2 (std::nextafter (y, -1e9));
        }
    }

    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> wide (-520.0, 520.0), narrow (-1.0, 1.0);
    std::uniform_int_distribution<int> exponent (-60, 9);
    for (int i = 0; i < 300000; ++i)
    {
        expectLibraryExp2 (wide (random));
        expectLibraryExp2 (std::ldexp (narrow (random), exponent (random)));
    }
}

// The edges of the fast path and the arguments the library handles itself.
TEST (FastExp2, EdgesAndSpecialValuesGiveTheLibraryResult)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (double x : { 0.0, -0.0, 0x1p-54, -0x1p-54, 0x1p-60, 512.0, -512.0, 1023.9, -1022.5, -1074.0, -1080.0, 1024.0,
                      2000.0, -2000.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max() })
    {
        expectLibraryExp2 (x);
        expectLibraryExp2 (std::nextafter (x, inf));
        expectLibraryExp2 (std::nextafter (x, -inf));
    }
}
