#include "engine/filter/TanhLadderKernel.h"
#include "engine/math/KernelChoice.h"
#include "engine/math/Lanes.h"

#include "engine/math/FastTanh.h"

#include <cstdint>
#include <cstring>

namespace TanhLadderKernel
{
namespace
{
// Four doubles; the compiler maps each operation to the widest registers the function's target has.
using Quad = LaneTypes<4>::Double;
using Bits = LaneTypes<4>::Int64;

TARNWICK_LANES_INLINE void load (const std::array<double, 4>& from, Quad& to) noexcept
{
    std::memcpy (&to, from.data(), sizeof (to));
}
TARNWICK_LANES_INLINE void store (const Quad& from, std::array<double, 4>& to) noexcept
{
    std::memcpy (to.data(), &from, sizeof (from));
}

// The product of all four lanes, in every lane (the same bits in each: (x0 x1)(x2 x3)).
TARNWICK_LANES_INLINE void productOfLanes (const Quad& x, Quad& product) noexcept
{
    const Quad pairs = x * __builtin_shufflevector (x, x, 1, 0, 3, 2);
    product = pairs * __builtin_shufflevector (pairs, pairs, 2, 3, 0, 1);
}

// The shaped point of one pass: tanh and slope of each stage input, and -1 / D, where
// D = 1 + k g1^4 d_0 d_1 d_2 d_3 is the loop's pivot in the linear solve.
struct Shaped
{
    Quad t, d, negatedPivotReciprocal;
};

// Shapes the inputs with fastTanh bit for bit (NaN and signed zeros pass the clamps exactly as in
// fastTanh). The square is clamped directly instead of squared after clamping: min (x^2, 121)
// equals the clamped input squared, since 11^2 is exact and rounding is monotonic, and this keeps
// the clamp of the input off the chain.
// The pivot is computed from the rational function's numerator n and denominator q
// (1 - t^2 = (q^2 - n^2) / q^2), so its division runs alongside tanh's own instead of after it.
TARNWICK_LANES_INLINE void shape (const Quad& x, double kg4, Shaped& shaped) noexcept
{
    using namespace fastTanhCoefficients;
    const Quad low = Quad{} - limit, high = Quad{} + limit, highSquared = Quad{} + limit * limit;
    const Quad raised = low > x ? low : x;
    const Quad c = high < raised ? high : raised;
    const Quad square = x * x;
    const Quad t = highSquared < square ? highSquared : square;
    const Quad t2 = t * t;
    const Quad t4 = t2 * t2;
    const Quad p = ((p0 + p1 * t) + t2 * (p2 + p3 * t)) + t4 * (p4 + p5 * t);
    const Quad q = ((1.0 + q1 * t) + t2 * (q2 + q3 * t)) + t4 * (q4 + q5 * t);
    const Quad n = c * p;
    shaped.t = n / q;
    shaped.d = 1.0 - shaped.t * shaped.t;

    const Quad qSquared = q * q;
    Quad qProduct, restProduct;
    productOfLanes (qSquared, qProduct);
    productOfLanes (qSquared - n * n, restProduct);
    shaped.negatedPivotReciprocal = (Quad{} - qProduct) / (qProduct + kg4 * restProduct);
}

// True when every lane's magnitude is below the limit (false for NaN lanes).
TARNWICK_LANES_INLINE bool allSmallerThan (const Quad& x, double limit) noexcept
{
    const Quad magnitude = (Quad) ((Bits) x & INT64_MAX);
    const Bits below = magnitude < limit;
    const Bits pairs = below & __builtin_shufflevector (below, below, 2, 3, 0, 1);
    return (pairs[0] & pairs[1]) != 0;
}

// The parts of one sub-sample's equations that stay fixed while its passes run. The stage outputs
// are out_j = s_j + g1 (t_j - s_j) = held_j + g1 t_j with held_j = (1 - g1) s_j; the errors are
// e_0 = k out_3 + u_0 - target and e_j = out_(j-1) - u_j, kept rotated by one lane so a pass needs
// only the rotated shaped values.
struct Equations
{
    Quad g, rotatedHeldScale, rotatedGain;
    double k, kgg, kg4;

    TARNWICK_LANES_INLINE Equations (double feedback, double g1) noexcept
        : g (Quad{} + g1)
        , rotatedHeldScale (Quad{ (1.0 - g1) * feedback, 1.0 - g1, 1.0 - g1, 1.0 - g1 })
        , rotatedGain (Quad{ g1 * feedback, g1, g1, g1 })
        , k (feedback)
        , kgg (feedback * (g1 * g1))
        , kg4 (feedback * ((g1 * g1) * (g1 * g1)))
    {
    }
};

// One pass's Newton step c of all four inputs, and the inputs moved by it. The stage equations make
// c_j = a_j + b_j c_0 and the loop equation then fixes c_0. Its sum is taken in pairs, the factors
// that need only slopes come from the slopes directly, and the inputs add a before the last product
// arrives: all to keep the chain from the shaped values to the next inputs short.
TARNWICK_LANES_INLINE void correction (const Equations& eq, const Quad& rotatedBase, const Quad& u, const Shaped& at,
                                       Quad& gain, Quad& c, Quad& next) noexcept
{
    const Quad offset = rotatedBase + u * Quad{ 1.0, -1.0, -1.0, -1.0 };
    const Quad e = offset + eq.rotatedGain * __builtin_shufflevector (at.t, at.t, 3, 0, 1, 2);
    gain = eq.g * at.d;
    const Quad slopePairs = at.d * __builtin_shufflevector (at.d, at.d, 1, 0, 3, 2);

    const double g0 = gain[0], g1 = gain[1], g2 = gain[2];
    const double kg3 = eq.rotatedGain[0] * at.d[3]; // k g1 d_3
    const double kg3g2 = eq.kgg * slopePairs[2]; // k g1^2 d_2 d_3
    const double a2 = e[2] + g1 * e[1];
    const double a3 = e[3] + g2 * a2;
    const double b2 = g1 * g0;
    const double sum = (e[0] + kg3 * e[3]) + kg3g2 * a2;

    const Quad a{ 0.0, e[1], a2, a3 };
    const Quad b{ 1.0, g0, b2, g2 * b2 };
    const Quad scaledSum = b * at.negatedPivotReciprocal * sum;
    c = a + scaledSum;
    next = (u + a) + scaledSum;
}

TARNWICK_LANES_INLINE int solve (Loop& loop, std::array<double, 4>& stage, const double* targets, int count, double k,
                                 double g1, std::array<double, 4>* y) noexcept
{
    Quad s, u;
    Shaped at;
    load (stage, s);
    load (loop.input, u);
    load (loop.shaped, at.t);
    load (loop.slope, at.d);

    const Equations eq (k, g1);

    // The kept point's pivot from its slopes; later sub-samples start where the last one's passes
    // ended, whose pivot is known (k and g1 are the same).
    Quad slopeProduct;
    productOfLanes (at.d, slopeProduct);
    at.negatedPivotReciprocal = -1.0 / (1.0 + eq.kg4 * slopeProduct);

    int solved = 0;
    for (; solved < count; ++solved)
    {
        const Quad rotatedBase =
            __builtin_shufflevector (s, s, 3, 0, 1, 2) * eq.rotatedHeldScale - Quad{ targets[solved], 0.0, 0.0, 0.0 };
        bool converged = false;

        for (int pass = 0; pass < loopPasses; ++pass)
        {
            Quad gain, c, next;
            correction (eq, rotatedBase, u, at, gain, c, next);

            // Also catches a NaN correction.
            if (! (c[0] < maxStep && c[0] > -maxStep))
                break;

            if (allSmallerThan (c, loopTolerance))
            {
                // The outputs move to the corrected inputs to first order; the states step on by
                // twice that move (s = 2 y - s).
                const Quad out = s * (1.0 - g1) + eq.g * at.t;
                const Quad move = gain * c;
                store (out + move, y[solved]);
                s = ((out + out) - s) + (move + move);
                converged = true;
                break;
            }

            u = next;
            shape (u, eq.kg4, at);
        }

        if (! converged)
            break;
    }

    store (s, stage);
    store (u, loop.input);
    store (at.t, loop.shaped);
    store (at.d, loop.slope);
    return solved;
}

int solvePortable (Loop& loop, std::array<double, 4>& stage, const double* targets, int count, double k, double g1,
                   std::array<double, 4>* y) noexcept
{
    return solve (loop, stage, targets, count, k, g1, y);
}

constexpr Solve portableSolve = &solvePortable;

#if TARNWICK_X86_KERNELS
TARNWICK_TARGET_AVX2 int solveAvx2 (Loop& loop, std::array<double, 4>& stage, const double* targets, int count,
                                    double k, double g1, std::array<double, 4>* y) noexcept
{
    return solve (loop, stage, targets, count, k, g1, y);
}

constexpr Solve avx2Solve = &solveAvx2;

// Four lanes fill an AVX2 register, so the AVX-512 processors run the AVX2 version.
KernelChoice<Solve> choice{ portableSolve, &avx2Solve, nullptr };
#else
KernelChoice<Solve> choice{ portableSolve, nullptr, nullptr };
#endif

// Chosen once at start-up, before any voice can run.
[[maybe_unused]] const bool fastestChosen = choice.chooseFastest();
} // namespace

Solve portable() noexcept { return choice.portable; }

Solve avx2() noexcept
{
    const Solve* version = choice.version (KernelTarget::avx2);
    return version != nullptr ? *version : nullptr;
}

Solve active() noexcept { return choice.get(); }
} // namespace TanhLadderKernel
