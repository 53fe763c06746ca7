/*
 * Checks every built version of TanhLadderKernel's solver against plainSolve, a stage-by-stage
 * rewrite of the Newton passes in the same operation order, and requires identical bits.
 * startingPoints builds 4000 loop states, each with its own target, k and g1. Every version must
 * agree with plainSolve on whether the loop was solved, and when it was, on y and on the updated
 * input, shaped and slope arrays. A separate test requires a NaN target to be reported as
 * unsolved.
 */
#include "engine/FastTanh.h"
#include "engine/TanhLadderKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using TanhLadderKernel::Loop;
using Quad = std::array<double, 4>;

// Holds whether the passes converged, the loop state at convergence, and the four stage outputs.
struct Outcome
{
    bool solved = false;
    Loop loop;
    Quad y {};
};

// fastTanh's rational function split into its numerator and denominator (tanh = n / q).
struct Rational
{
    double n, q;
};

// Clamps to ±limit, then evaluates the odd numerator c * P(t) and the denominator Q(t) in t = c^2,
// grouped through t2 and t4. plainSolve checks that n / q equals fastTanh exactly, so the grouping
// must round the same way fastTanh does.
Rational tanhParts (double x)
{
    using namespace fastTanhCoefficients;
    const double c = x < -limit ? -limit : (x > limit ? limit : x);
    const double t = c * c;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    return { c * ((p0 + p1 * t) + t2 * (p2 + p3 * t) + t4 * (p4 + p5 * t)),
             (1.0 + q1 * t) + t2 * (q2 + q3 * t) + t4 * (q4 + q5 * t) };
}

// The grouping is fixed as (x0 x1)(x2 x3). Another order can round differently and break the
// bit-for-bit comparison.
double productOf (const Quad& x) { return (x[0] * x[1]) * (x[2] * x[3]); }

// The all-stage Newton passes written plainly, one stage at a time, in the kernel's operation order.
Outcome plainSolve (Loop loop, const Quad& s, double target, double k, double g1)
{
    Outcome result;
    result.loop = loop;
    Quad u = loop.input, t = loop.shaped, d = loop.slope;

    Quad held;
    for (size_t j = 0; j < 4; ++j)
        held[j] = s[j] - g1 * s[j];
    const double kg4 = k * ((g1 * g1) * (g1 * g1));
    // -1 / (1 + k g1^4 d_0 d_1 d_2 d_3), the loop's pivot.
    double negatedPivotReciprocal = -1.0 / (1.0 + kg4 * productOf (d));

    for (int pass = 0; pass < TanhLadderKernel::loopPasses; ++pass)
    {
        Quad gain, error, a, b, c;
        for (size_t j = 0; j < 4; ++j)
            gain[j] = g1 * d[j];
        error[0] = ((held[3] * k - target) + u[0] * 1.0) + (g1 * k) * t[3];
        for (size_t j = 1; j < 4; ++j)
            error[j] = ((held[j - 1] * 1.0 - 0.0) + u[j] * -1.0) + (g1 * 1.0) * t[j - 1];

        // Forward substitution along the chain. Each step c[j] is a[j] + b[j] * x, where x is the
        // first stage's step: a carries the accumulated errors and b the product of gains. The
        // feedback sum and the pivot then give x.
        a[0] = 0.0;
        b[0] = 1.0;
        a[1] = error[1];
        b[1] = gain[0];
        for (size_t j = 2; j < 4; ++j)
        {
            a[j] = error[j] + gain[j - 1] * a[j - 1];
            b[j] = gain[j - 1] * b[j - 1];
        }
        const double kGain = k * gain[3];
        const double sum = (error[0] + kGain * error[3]) + (kGain * gain[2]) * a[2];

        for (size_t j = 0; j < 4; ++j)
            c[j] = a[j] + b[j] * negatedPivotReciprocal * sum;
        // Written as a negated less-than so that a NaN step also fails the check and the case is
        // handed over with solved still false.
        if (! (std::abs (c[0]) < TanhLadderKernel::maxStep))
            return result;

        double largest = 0.0;
        for (size_t j = 0; j < 4; ++j)
            largest = std::max (largest, std::abs (c[j]));
        // Converged once all four steps are below loopTolerance. y and the saved loop use the last
        // u, t and d, and add gain * c as a final linear correction.
        if (largest < TanhLadderKernel::loopTolerance)
        {
            for (size_t j = 0; j < 4; ++j)
                result.y[j] = (held[j] + g1 * t[j]) + gain[j] * c[j];
            result.loop = { u, t, d };
            result.solved = true;
            return result;
        }

        Quad qSquared, rest;
        for (size_t j = 0; j < 4; ++j)
        {
            u[j] += c[j];
            const auto parts = tanhParts (u[j]);
            t[j] = parts.n / parts.q;
            EXPECT_EQ (t[j], fastTanh (u[j]));
            d[j] = 1.0 - t[j] * t[j];
            qSquared[j] = parts.q * parts.q;
            rest[j] = qSquared[j] - parts.n * parts.n;
        }
        // Since d = 1 - n^2/q^2 = rest/q^2, the pivot -1 / (1 + kg4 * prod d) equals -prod q^2 /
        // (prod q^2 + kg4 * prod rest), computed here without dividing per stage.
        negatedPivotReciprocal = -productOf (qSquared) / (productOf (qSquared) + kg4 * productOf (rest));
    }
    // Reached when every pass runs without converging: the case is handed over.
    return result;
}

bool sameBits (const Quad& a, const Quad& b) { return std::memcmp (a.data(), b.data(), sizeof (a)) == 0; }

// Starting points near and far from the solution, over the working range of states, gains and
// loop targets (hard-driven inputs included), and a few that must be handed over.
std::vector<std::pair<Loop, Quad>> startingPoints (std::vector<Quad>& settings)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<double> unit (-1.0, 1.0);
    std::vector<std::pair<Loop, Quad>> cases;
    for (int i = 0; i < 4000; ++i)
    {
        // One case in four starts up to 3 away from the stage values, far from the solution, and
        // one in three uses level 12 for a hard-driven input.
        const double spread = i % 4 == 0 ? 3.0 : 0.05;
        const double level = i % 3 == 0 ? 12.0 : 1.5;
        Quad stage, input;
        for (size_t j = 0; j < 4; ++j)
        {
            stage[j] = level * 0.5 * unit (random);
            input[j] = stage[j] + spread * unit (random);
        }
        Loop loop { input, {}, {} };
        for (size_t j = 0; j < 4; ++j)
        {
            loop.shaped[j] = fastTanh (input[j]);
            loop.slope[j] = 1.0 - loop.shaped[j] * loop.shaped[j];
        }
        cases.push_back ({ loop, stage });
        // The settings are a target within ±level, k in [0, 6] and g1 in [0.01, 0.46]. The fourth
        // entry is not read.
        settings.push_back ({ level * unit (random), 6.0 * (0.5 + 0.5 * unit (random)), 0.01 + 0.45 * (0.5 + 0.5 * unit (random)), 0.0 });
    }
    return cases;
}
} // namespace

TEST (TanhLadderKernel, EveryVersionGivesThePlainPassesBitForBit)
{
    // The portable version is always tested, and avx2 only when it returns a function. active must
    // equal the last entry, which is avx2 whenever that is present.
    std::vector<TanhLadderKernel::Solve> versions { TanhLadderKernel::portable() };
    if (auto* wide = TanhLadderKernel::avx2())
        versions.push_back (wide);
    EXPECT_EQ (TanhLadderKernel::active(), versions.back());

    std::vector<Quad> settings;
    const auto cases = startingPoints (settings);
    int solved = 0, handedOver = 0;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& [start, stage] = cases[i];
        const double target = settings[i][0], k = settings[i][1], g1 = settings[i][2];
        const auto expected = plainSolve (start, stage, target, k, g1);
        (expected.solved ? solved : handedOver)++;

        for (auto* solve : versions)
        {
            Loop loop = start;
            Quad y {};
            ASSERT_EQ (solve (loop, stage, target, k, g1, y), expected.solved) << i;
            // When plainSolve hands a case over, only the returned flag is compared.
            if (! expected.solved)
                continue;
            ASSERT_TRUE (sameBits (y, expected.y)) << i;
            ASSERT_TRUE (sameBits (loop.input, expected.loop.input)) << i;
            ASSERT_TRUE (sameBits (loop.shaped, expected.loop.shaped)) << i;
            ASSERT_TRUE (sameBits (loop.slope, expected.loop.slope)) << i;
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT (solved, 1000);
    EXPECT_GT (handedOver, 10);
}

TEST (TanhLadderKernel, NanTargetIsHandedOver)
{
    Loop loop { { 0.1, 0.1, 0.1, 0.1 }, {}, {} };
    for (size_t j = 0; j < 4; ++j)
    {
        loop.shaped[j] = fastTanh (0.1);
        loop.slope[j] = 1.0 - loop.shaped[j] * loop.shaped[j];
    }
    Quad y {};
    // In the plain passes a NaN target makes error[0], and so every step, NaN, which the step
    // check rejects. The active kernel must give the same answer.
    EXPECT_FALSE (TanhLadderKernel::active() (loop, { 0.0, 0.0, 0.0, 0.0 }, std::nan (""), 2.0, 0.2, y));
}
