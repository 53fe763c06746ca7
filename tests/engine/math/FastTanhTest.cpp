#include "engine/math/FastTanh.h"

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

    EXPECT_LT (worst, 1e-9); // the design bound; the required bound is 1e-7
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
