#include "engine/filter/TanhLadderKernel.h"
#include "engine/math/CpuFeatures.h"

#include "engine/math/FastTanh.h"

#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
 #define TARNWICK_AVX2_LADDER 1
 #define KERNEL_INLINE inline __attribute__ ((always_inline))
#else
 #define KERNEL_INLINE inline
#endif

namespace TanhLadderKernel
{
namespace
{
// Four doubles; the compiler maps each operation to the widest registers the function's target has.
using Lanes = double __attribute__ ((vector_size (32)));
using Bits = std::int64_t __attribute__ ((vector_size (32)));

KERNEL_INLINE void load (const std::array<double, 4>& from, Lanes& to) noexcept { std::memcpy (&to, from.data(), sizeof (to)); }
KERNEL_INLINE void store (const Lanes& from, std::array<double, 4>& to) noexcept { std::memcpy (to.data(), &from, sizeof (from)); }

// The product of all four lanes, in every lane (the same bits in each: (x0 x1)(x2 x3)).
KERNEL_INLINE void productOfLanes (const Lanes& x, Lanes& product) noexcept
{
    const Lanes pairs = x * __builtin_shufflevector (x, x, 1, 0, 3, 2);
    product = pairs * __builtin_shufflevector (pairs, pairs, 2, 3, 0, 1);
}

// The shaped point of one pass: tanh and slope of each stage input, and -1 / D, where
// D = 1 + k g1^4 d_0 d_1 d_2 d_3 is the loop's pivot in the linear solve.
struct Shaped
{
    Lanes t, d, negatedPivotReciprocal;
};

// Shapes the inputs with fastTanh bit for bit (NaN and signed zeros pass the clamps exactly as in
// fastTanh). The square is clamped directly instead of squared after clamping: min (x^2, 121)
// equals the clamped input squared, since 11^2 is exact and rounding is monotonic, and this keeps
// the clamp of the input off the chain.
// The pivot is computed from the rational function's numerator n and denominator q
// (1 - t^2 = (q^2 - n^2) / q^2), so its division runs alongside tanh's own instead of after it.
KERNEL_INLINE void shape (const Lanes& x, double kg4, Shaped& shaped) noexcept
{
    using namespace fastTanhCoefficients;
    const Lanes low = Lanes {} - limit, high = Lanes {} + limit, highSquared = Lanes {} + limit * limit;
    const Lanes raised = low > x ? low : x;
    const Lanes c = high < raised ? high : raised;
    const Lanes square = x * x;
    const Lanes t = highSquared < square ? highSquared : square;
    const Lanes t2 = t * t;
    const Lanes t4 = t2 * t2;
    const Lanes p = ((p0 + p1 * t) + t2 * (p2 + p3 * t)) + t4 * (p4 + p5 * t);
    const Lanes q = ((1.0 + q1 * t) + t2 * (q2 + q3 * t)) + t4 * (q4 + q5 * t);
    const Lanes n = c * p;
    shaped.t = n / q;
    shaped.d = 1.0 - shaped.t * shaped.t;

    const Lanes qSquared = q * q;
    Lanes qProduct, restProduct;
    productOfLanes (qSquared, qProduct);
    productOfLanes (qSquared - n * n, restProduct);
    shaped.negatedPivotReciprocal = (Lanes {} - qProduct) / (qProduct + kg4 * restProduct);
}

// True when every lane's magnitude is below the limit (false for NaN lanes).
KERNEL_INLINE bool allSmallerThan (const Lanes& x, double limit) noexcept
{
    const Lanes magnitude = (Lanes) ((Bits) x & INT64_MAX);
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
    Lanes g, rotatedHeldScale, rotatedGain;
    double k, kgg, kg4;

    KERNEL_INLINE Equations (double feedback, double g1) noexcept
        : g (Lanes {} + g1),
          rotatedHeldScale (Lanes { (1.0 - g1) * feedback, 1.0 - g1, 1.0 - g1, 1.0 - g1 }),
          rotatedGain (Lanes { g1 * feedback, g1, g1, g1 }),
          k (feedback),
          kgg (feedback * (g1 * g1)),
          kg4 (feedback * ((g1 * g1) * (g1 * g1)))
    {
    }
};

// One pass's Newton step c of all four inputs, and the inputs moved by it. The stage equations make
// c_j = a_j + b_j c_0 and the loop equation then fixes c_0. Its sum is taken in pairs, the factors
// that need only slopes come from the slopes directly, and the inputs add a before the last product
// arrives: all to keep the chain from the shaped values to the next inputs short.
KERNEL_INLINE void correction (const Equations& eq, const Lanes& rotatedBase, const Lanes& u, const Shaped& at,
                               Lanes& gain, Lanes& c, Lanes& next) noexcept
{
    const Lanes offset = rotatedBase + u * Lanes { 1.0, -1.0, -1.0, -1.0 };
    const Lanes e = offset + eq.rotatedGain * __builtin_shufflevector (at.t, at.t, 3, 0, 1, 2);
    gain = eq.g * at.d;
    const Lanes slopePairs = at.d * __builtin_shufflevector (at.d, at.d, 1, 0, 3, 2);

    const double g0 = gain[0], g1 = gain[1], g2 = gain[2];
    const double kg3 = eq.rotatedGain[0] * at.d[3];   // k g1 d_3
    const double kg3g2 = eq.kgg * slopePairs[2];      // k g1^2 d_2 d_3
    const double a2 = e[2] + g1 * e[1];
    const double a3 = e[3] + g2 * a2;
    const double b2 = g1 * g0;
    const double sum = (e[0] + kg3 * e[3]) + kg3g2 * a2;

    const Lanes a { 0.0, e[1], a2, a3 };
    const Lanes b { 1.0, g0, b2, g2 * b2 };
    const Lanes scaledSum = b * at.negatedPivotReciprocal * sum;
    c = a + scaledSum;
    next = (u + a) + scaledSum;
}

KERNEL_INLINE int solve (Loop& loop, std::array<double, 4>& stage, const double* targets, int count, double k,
                         double g1, std::array<double, 4>* y) noexcept
{
    Lanes s, u;
    Shaped at;
    load (stage, s);
    load (loop.input, u);
    load (loop.shaped, at.t);
    load (loop.slope, at.d);

    const Equations eq (k, g1);

    // The kept point's pivot from its slopes; later sub-samples start where the last one's passes
    // ended, whose pivot is known (k and g1 are the same).
    Lanes slopeProduct;
    productOfLanes (at.d, slopeProduct);
    at.negatedPivotReciprocal = -1.0 / (1.0 + eq.kg4 * slopeProduct);

    int solved = 0;
    for (; solved < count; ++solved)
    {
        const Lanes rotatedBase = __builtin_shufflevector (s, s, 3, 0, 1, 2) * eq.rotatedHeldScale
                                  - Lanes { targets[solved], 0.0, 0.0, 0.0 };
        bool converged = false;

        for (int pass = 0; pass < loopPasses; ++pass)
        {
            Lanes gain, c, next;
            correction (eq, rotatedBase, u, at, gain, c, next);

            // Also catches a NaN correction.
            if (! (c[0] < maxStep && c[0] > -maxStep))
                break;

            if (allSmallerThan (c, loopTolerance))
            {
                // The outputs move to the corrected inputs to first order; the states step on by
                // twice that move (s = 2 y - s).
                const Lanes out = s * (1.0 - g1) + eq.g * at.t;
                const Lanes move = gain * c;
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

#if TARNWICK_AVX2_LADDER
// The target has no FMA, so no multiply-add can be fused and the results match the baseline.
__attribute__ ((target ("avx2"))) int solveAvx2 (Loop& loop, std::array<double, 4>& stage, const double* targets,
                                                int count, double k, double g1, std::array<double, 4>* y) noexcept
{
    return solve (loop, stage, targets, count, k, g1, y);
}

#endif
} // namespace

Solve portable() noexcept { return &solvePortable; }

Solve avx2() noexcept
{
#if TARNWICK_AVX2_LADDER
    static const bool available = processorRunsAvx2();
    return available ? &solveAvx2 : nullptr;
#else
    return nullptr;
#endif
}

// Chosen once at start-up, before any voice can run.
static const Solve fastest = avx2() != nullptr ? avx2() : portable();

Solve active() noexcept { return fastest; }
} // namespace TanhLadderKernel
