#include "engine/math/FastSinCos.h"

#include <gtest/gtest.h>

#include <cmath>

// Dense sweep over the whole quarter turn, both sides of the reflection at pi/4 included: sine and
// cosine within an ulp or two of the library's, and the filter coefficients made from them (tan
// up to 0.45 pi, the ladder's g / (1 + g) up to 0.2 pi) within a few ulp.
TEST (FastSinCos, MatchesTheLibraryToWithinAFewUlp)
{
    const double pi = 3.14159265358979323846;
    const int steps = 2000000;
    double worstSin = 0.0, worstCos = 0.0, worstTan = 0.0, worstLadder = 0.0;

    for (int i = 1; i < steps; ++i)
    {
        const double x = 0.5 * pi * i / steps;
        const auto sc = fastSinCos (x);
        worstSin = std::max (worstSin, std::abs (sc.sin - std::sin (x)) / std::sin (x));
        worstCos = std::max (worstCos, std::abs (sc.cos - std::cos (x)) / std::cos (x));

        if (x <= 0.45 * pi)
            worstTan = std::max (worstTan, std::abs (sc.sin / sc.cos - std::tan (x)) / std::tan (x));
        if (x <= 0.2 * pi)
        {
            const double g = std::tan (x);
            const double exact = g / (1.0 + g);
            worstLadder = std::max (worstLadder, std::abs (sc.sin / (sc.sin + sc.cos) - exact) / exact);
        }
    }

    EXPECT_LT (worstSin, 5e-16);
    EXPECT_LT (worstCos, 5e-16);
    EXPECT_LT (worstTan, 1e-15);
    EXPECT_LT (worstLadder, 1e-15);

    EXPECT_EQ (fastSinCos (0.0).sin, 0.0);
    EXPECT_EQ (fastSinCos (0.0).cos, 1.0);
}
