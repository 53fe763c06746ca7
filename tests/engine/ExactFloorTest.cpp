/*
 * Checks that exactFloor gives the same bits as std::floor for every value tried. Raw 64-bit
 * patterns are compared, so a wrong sign on zero counts as a failure, while NaN only needs to stay
 * NaN. One test walks edge values and both neighbours of each. The other tries 200000 uniform
 * values in ±5000 and 200000 arbitrary bit patterns.
 */
#include "engine/ExactFloor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace
{
std::uint64_t bitsOf (double x)
{
    std::uint64_t u;
    // memcpy reads the double's bits without breaking aliasing rules. 0.0 and -0.0 compare equal
    // but have different bits here.
    std::memcpy (&u, &x, sizeof u);
    return u;
}

void expectSameBitsAsLibrary (double x)
{
    const double expected = std::floor (x), actual = exactFloor (x);
    if (std::isnan (expected))
        EXPECT_TRUE (std::isnan (actual)) << x;
    else
        EXPECT_EQ (bitsOf (actual), bitsOf (expected)) << x;
}
} // namespace

// Signed zeros, whole numbers and their neighbours, the 2^52 and 2^63 edges, the largest values,
// infinities and NaN.
TEST (ExactFloor, EdgeValuesMatchTheLibraryBitForBit)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // From 2^52 up every double is a whole number, and 2^63 is the first magnitude past the int64
    // range.
    const double two52 = 4503599627370496.0, two63 = 9223372036854775808.0;
    for (double x : { 0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 2.0, -2.0, 1e-300, -1e-300,
                      std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                      two52, -two52, two52 - 0.5, -(two52 - 0.5), two63, -two63, 1e300, -1e300,
                      std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), inf, -inf,
                      std::numeric_limits<double>::quiet_NaN() })
    {
        expectSameBitsAsLibrary (x);
        expectSameBitsAsLibrary (std::nextafter (x, inf));
        expectSameBitsAsLibrary (std::nextafter (x, -inf));
    }
}

// LFO positions (cycles, thousands of them) and random doubles of every magnitude.
TEST (ExactFloor, RandomValuesMatchTheLibraryBitForBit)
{
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> cycles (-5000.0, 5000.0);
    for (int i = 0; i < 200000; ++i)
    {
        expectSameBitsAsLibrary (cycles (random));
        // Raw random bits reach every exponent, including subnormals, infinities and NaNs.
        std::uint64_t bits = random();
        double any;
        std::memcpy (&any, &bits, sizeof any);
        expectSameBitsAsLibrary (any);
    }
}
