/*
 * Checks that every available version of the tanh ladder kernel (the portable one, plus AVX2 when
 * it exists) gives bit for bit what plainSolve gives: a plain scalar rewrite of the Newton passes
 * that solve a four-stage fastTanh ladder with feedback k and stage gain g1. plainSolve carries
 * the loop's input, shaped and slope values and the stage states from pass to pass and from
 * sub-sample to sub-sample. startingPoints supplies 4000 seeded cases. The main test compares the
 * solved count, the stage states, the outputs and, only when every sub-sample was solved, the loop
 * state. A second test hands over on a NaN target.
 */
#include "engine/math/FastTanh.h"
#include "engine/filter/TanhLadderKernel.h"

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

// solved counts the sub-samples finished before the first hand-over, and y keeps one output per
// solved sub-sample, so count may be at most 2.
struct Outcome
{
    int solved = 0;
    Loop loop;
    Quad stage{};
    Quad y[2]{};
};

// fastTanh's rational function split into its numerator and denominator (tanh = n / q).
struct Rational
{
    double n, q;
};

// Clamps x to ±limit before evaluating, as the quotient must equal fastTanh exactly (checked at
// each use); the polynomial grouping fixes the rounding, so regrouping would change bits.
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

// The pairing (x0 x1)(x2 x3) fixes the rounding of the product.
double productOf (const Quad& x) { return (x[0] * x[1]) * (x[2] * x[3]); }

// The all-stage Newton passes written plainly, one stage at a time, in the kernel's operation order.
Outcome plainSolve (const Loop& start, const Quad& stage, const double* targets, int count, double k, double g1)
{
    Outcome result;
    Quad s = stage, u = start.input, t = start.shaped, d = start.slope;
    // k g1^4, with g1^4 formed as (g1 g1)(g1 g1).
    const double kg4 = k * ((g1 * g1) * (g1 * g1));
    // -1 / (1 + k g1^4 d_0 d_1 d_2 d_3), the loop's pivot.
    double negatedPivotReciprocal = -1.0 / (1.0 + kg4 * productOf (d));

    // Stops at the first sub-sample that fails to converge, so solved is the number converged in a
    // row.
    for (; result.solved < count; ++result.solved)
    {
        const double target = targets[result.solved];
        bool converged = false;
        for (int pass = 0; pass < TanhLadderKernel::loopPasses && ! converged; ++pass)
        {
            Quad gain, error, a, b, c;
            for (size_t j = 0; j < 4; ++j)
                gain[j] = g1 * d[j];
            // The first stage's error takes the feedback from the last stage's state and shaped
            // value, scaled by k, minus the target; multiplying by ±1.0 and subtracting 0.0 are
            // exact, so every stage keeps one expression shape.
            error[0] = ((s[3] * ((1.0 - g1) * k) - target) + u[0] * 1.0) + (g1 * k) * t[3];
            for (size_t j = 1; j < 4; ++j)
                error[j] = ((s[j - 1] * (1.0 - g1) - 0.0) + u[j] * -1.0) + g1 * t[j - 1];

            // Substitutes forward along the ladder: a gathers the errors passed down through each
            // gain, and b the product of the gains, so stage 0 moves by the pivot term alone.
            a[0] = 0.0;
            b[0] = 1.0;
            a[1] = error[1];
            b[1] = gain[0];
            for (size_t j = 2; j < 4; ++j)
            {
                a[j] = error[j] + gain[j - 1] * a[j - 1];
                b[j] = gain[j - 1] * b[j - 1];
            }
            const double kGain = (g1 * k) * d[3];
            const double kGainGain = (k * (g1 * g1)) * (d[2] * d[3]);
            const double sum = (error[0] + kGain * error[3]) + kGainGain * a[2];

            Quad next;
            for (size_t j = 0; j < 4; ++j)
            {
                // next is formed as (u + a) + b·pivot·sum, not as u + c, and the two round
                // differently.
                c[j] = a[j] + b[j] * negatedPivotReciprocal * sum;
                next[j] = (u[j] + a[j]) + b[j] * negatedPivotReciprocal * sum;
            }
            // The negated comparison also catches a NaN step, so a NaN or oversized step leaves
            // this sub-sample unsolved and ends the outer loop.
            if (! (std::abs (c[0]) < TanhLadderKernel::maxStep))
                break;

            double largest = 0.0;
            for (size_t j = 0; j < 4; ++j)
                largest = std::max (largest, std::abs (c[j]));
            // On convergence each output is the old shaped value plus the linear move gain·c, with
            // no fresh tanh evaluation.
            if (largest < TanhLadderKernel::loopTolerance)
            {
                for (size_t j = 0; j < 4; ++j)
                {
                    const double out = s[j] * (1.0 - g1) + g1 * t[j];
                    const double move = gain[j] * c[j];
                    result.y[result.solved][j] = out + move;
                    // Equals 2(out + move) − s, which is twice the output minus the old state,
                    // grouped as written.
                    s[j] = ((out + out) - s[j]) + (move + move);
                }
                converged = true;
                break;
            }

            // Without convergence the new inputs are taken and shaped, and the pivot is rebuilt
            // from the rational parts: d = (q² − n²)/q², so −1/(1 + kg4·∏d) = −∏q² / (∏q² +
            // kg4·∏(q² − n²)).
            Quad qSquared, rest;
            for (size_t j = 0; j < 4; ++j)
            {
                u[j] = next[j];
                const auto parts = tanhParts (u[j]);
                t[j] = parts.n / parts.q;
                EXPECT_EQ (t[j], fastTanh (u[j]));
                d[j] = 1.0 - t[j] * t[j];
                qSquared[j] = parts.q * parts.q;
                rest[j] = qSquared[j] - parts.n * parts.n;
            }
            negatedPivotReciprocal = -productOf (qSquared) / (productOf (qSquared) + kg4 * productOf (rest));
        }
        if (! converged)
            break;
    }
    // States are returned after a hand-over too, and the caller compares the loop only when every
    // sub-sample was solved.
    result.stage = s;
    result.loop = { u, t, d };
    return result;
}

// Compares bytes, so NaNs and signed zeros must match exactly.
bool sameBits (const Quad& a, const Quad& b) { return std::memcmp (a.data(), b.data(), sizeof (a)) == 0; }

struct Case
{
    Loop start;
    Quad stage;
    double targets[2];
    double k, g1;
};

// Starting points near and far from the solution, over the working range of states, gains and
// loop targets (hard-driven inputs included), second sub-samples near and far from the first, and
// a few that must be handed over.
std::vector<Case> startingPoints()
{
    // A fixed seed makes the cases the same on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<double> unit (-1.0, 1.0);
    std::vector<Case> cases;
    for (int i = 0; i < 4000; ++i)
    {
        // Every fourth case starts far (spread 3) from its stage, and every third drives hard at
        // level 12.
        const double spread = i % 4 == 0 ? 3.0 : 0.05;
        const double level = i % 3 == 0 ? 12.0 : 1.5;
        Case c;
        for (size_t j = 0; j < 4; ++j)
        {
            c.stage[j] = level * 0.5 * unit (random);
            c.start.input[j] = c.stage[j] + spread * unit (random);
            c.start.shaped[j] = fastTanh (c.start.input[j]);
            c.start.slope[j] = 1.0 - c.start.shaped[j] * c.start.shaped[j];
        }
        c.targets[0] = level * unit (random);
        // Every fifth case's second target can lie up to a whole level from the first; the others
        // lie within 0.1.
        c.targets[1] = c.targets[0] + (i % 5 == 0 ? level : 0.1) * unit (random);
        // k falls in [0, 6) and g1 in [0.01, 0.46).
        c.k = 6.0 * (0.5 + 0.5 * unit (random));
        c.g1 = 0.01 + 0.45 * (0.5 + 0.5 * unit (random));
        cases.push_back (c);
    }
    return cases;
}
} // namespace

TEST (TanhLadderKernel, EveryVersionGivesThePlainPassesBitForBit)
{
    // The portable version is always tested, avx2 only when it returns a function, and the active
    // one must be the last (widest) one found.
    std::vector<TanhLadderKernel::Solve> versions{ TanhLadderKernel::portable() };
    if (auto* wide = TanhLadderKernel::avx2())
        versions.push_back (wide);
    EXPECT_EQ (TanhLadderKernel::active(), versions.back());

    // Indexed by how many of the two sub-samples the plain passes solved.
    int outcomes[3] = {};
    const auto cases = startingPoints();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        for (int count = 1; count <= 2; ++count)
        {
            const auto expected = plainSolve (c.start, c.stage, c.targets, count, c.k, c.g1);
            if (count == 2)
                outcomes[expected.solved]++;

            for (auto* solve : versions)
            {
                // Each version starts from its own copy of the case, as loop and stage are updated
                // in place.
                Loop loop = c.start;
                Quad stage = c.stage;
                Quad y[2]{};
                ASSERT_EQ (solve (loop, stage, c.targets, count, c.k, c.g1, y), expected.solved) << i;
                ASSERT_TRUE (sameBits (stage, expected.stage)) << i;
                for (int n = 0; n < expected.solved; ++n)
                    ASSERT_TRUE (sameBits (y[n], expected.y[n])) << i;
                if (expected.solved < count)
                    continue; // the caller starts afresh after a hand-over
                ASSERT_TRUE (sameBits (loop.input, expected.loop.input)) << i;
                ASSERT_TRUE (sameBits (loop.shaped, expected.loop.shaped)) << i;
                ASSERT_TRUE (sameBits (loop.slope, expected.loop.slope)) << i;
            }
        }
    }
    // Hand-overs at either sub-sample and full solutions were all exercised.
    EXPECT_GT (outcomes[0], 10);
    EXPECT_GT (outcomes[1], 10);
    EXPECT_GT (outcomes[2], 1000);
}

TEST (TanhLadderKernel, NanTargetIsHandedOverWithTheStatesUntouched)
{
    // A consistent start: every input is 0.1, with its own shaped value and slope.
    Loop loop{ { 0.1, 0.1, 0.1, 0.1 }, {}, {} };
    for (size_t j = 0; j < 4; ++j)
    {
        loop.shaped[j] = fastTanh (0.1);
        loop.slope[j] = 1.0 - loop.shaped[j] * loop.shaped[j];
    }
    const Quad before{ 0.25, -0.5, 0.125, 1.0 };
    Quad stage = before;
    const double targets[2] = { std::nan (""), 0.0 };
    Quad y[2]{};
    // The NaN target makes the first step NaN, which fails the maxStep test, so no sub-sample is
    // solved.
    EXPECT_EQ (TanhLadderKernel::active() (loop, stage, targets, 2, 2.0, 0.2, y), 0);
    EXPECT_TRUE (sameBits (stage, before));
}
