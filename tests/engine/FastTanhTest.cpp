#include "engine/FastTanh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
double relativeError (double x)
{
    const double exact = std::tanh (x);
    return exact == 0.0 ? std::abs (fastTanh (x)) : std::abs (fastTanh (x) - exact) / std::abs (exact);
}
} // namespace

// Dense sweeps over the fitted range (where the error lives), a logarithmic sweep over every
// magnitude a double can take, and both signs.
TEST (FastTanh, RelativeErrorStaysBelowOneTenMillionthEverywhere)
{
    double worst = 0.0;
    for (int i = 0; i <= 1500000; ++i)
    {
        const double x = 15.0 * i / 1500000.0;
        worst = std::max ({ worst, relativeError (x), relativeError (-x) });
    }
    for (double x = 1e-300; x < 1e300; x *= 1.001)
        worst = std::max ({ worst, relativeError (x), relativeError (-x) });

    EXPECT_LT (worst, 1e-9);   // the design bound; the required bound is 1e-7
    EXPECT_GT (worst, 0.0);
}

TEST (FastTanh, IsOddSaturatesAndPassesNaN)
{
    for (double x : { 0.1, 0.7, 2.5, 9.0, 11.0, 30.0 })
        EXPECT_EQ (fastTanh (-x), -fastTanh (x));

    EXPECT_EQ (fastTanh (0.0), 0.0);
    EXPECT_NEAR (fastTanh (std::numeric_limits<double>::infinity()), 1.0, 1e-9);
    EXPECT_NEAR (fastTanh (-std::numeric_limits<double>::infinity()), -1.0, 1e-9);
    EXPECT_NEAR (fastTanh (std::numeric_limits<double>::max()), 1.0, 1e-9);
    EXPECT_TRUE (std::isnan (fastTanh (std::numeric_limits<double>::quiet_NaN())));
}

// The two-at-once form must give exactly what the single form gives, lane by lane, including the
// clamp edges, signed zeros, infinities and NaN.
TEST (FastTanh, PairEqualsSingleBitForBit)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> inputs { 0.0, -0.0, 11.0, -11.0, 11.000000000000002, 1e-300, inf, -inf,
                                 std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min() };
    for (int i = 0; i <= 200000; ++i)
        inputs.push_back (-13.0 + 26.0 * i / 200000.0);

    for (size_t i = 0; i + 1 < inputs.size(); ++i)
    {
        const double x[2] = { inputs[i], -inputs[i + 1] };
        double y[2];
        fastTanhPair (x, y);
        for (int lane = 0; lane < 2; ++lane)
        {
            const double single = fastTanh (x[lane]);
            ASSERT_EQ (std::memcmp (&y[lane], &single, sizeof (double)), 0) << x[lane];
        }
    }

    const double nan[2] = { std::numeric_limits<double>::quiet_NaN(), 0.5 };
    double y[2];
    fastTanhPair (nan, y);
    EXPECT_TRUE (std::isnan (y[0]));
    EXPECT_EQ (y[1], fastTanh (0.5));
}
