#include "engine/FastExp2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace
{
std::int64_t bitsOf (double x)
{
    std::int64_t i;
    std::memcpy (&i, &x, sizeof i);
    return i;
}

// On glibc the library result is the reference bit for bit; elsewhere both are within half an ulp
// or so of the true value, so they may differ by one.
void expectLibraryResult (double x)
{
    const double expected = std::exp2 (x), actual = fastExp2 (x);
    if (std::isnan (expected))
    {
        EXPECT_TRUE (std::isnan (actual)) << x;
        return;
    }
#if defined(__GLIBC__)
    EXPECT_EQ (bitsOf (actual), bitsOf (expected)) << std::hexfloat << x;
#else
    EXPECT_LE (std::abs (bitsOf (actual) - bitsOf (expected)), 1) << std::hexfloat << x;
#endif
}
} // namespace

// The voice's sweep arguments run from 0 to 9 octaves, reached in steps as fine as an envelope
// makes them: a dense grid there, every table entry's neighbourhood, then random arguments of
// every size the fast path takes.
TEST (FastExp2, SweepRangeGivesTheLibraryResult)
{
    for (int i = 0; i <= 900000; ++i)
        expectLibraryResult (9.0 * i / 900000.0);

    for (int k = -2000; k <= 2000; ++k)
    {
        const double x = k / 128.0;
        for (double y : { x, x + 1.0 / 256.0, x - 1.0 / 256.0 })
        {
            expectLibraryResult (y);
            expectLibraryResult (std::nextafter (y, 1e9));
            expectLibraryResult (std::nextafter (y, -1e9));
        }
    }

    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> wide (-520.0, 520.0), narrow (-1.0, 1.0);
    std::uniform_int_distribution<int> exponent (-60, 9);
    for (int i = 0; i < 300000; ++i)
    {
        expectLibraryResult (wide (random));
        expectLibraryResult (std::ldexp (narrow (random), exponent (random)));
    }
}

// The edges of the fast path and the arguments the library handles itself.
TEST (FastExp2, EdgesAndSpecialValuesGiveTheLibraryResult)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (double x : { 0.0, -0.0, 0x1p-54, -0x1p-54, 0x1p-60, 512.0, -512.0, 1023.9, -1022.5, -1074.0, -1080.0,
                      1024.0, 2000.0, -2000.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max() })
    {
        expectLibraryResult (x);
        expectLibraryResult (std::nextafter (x, inf));
        expectLibraryResult (std::nextafter (x, -inf));
    }
}
