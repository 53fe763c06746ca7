#include "engine/TanhLadderKernel.h"
#include "engine/CpuFeatures.h"

#include "engine/FastTanh.h"

#include <algorithm>
#include <cmath>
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

KERNEL_INLINE void load (const std::array<double, 4>& from, Lanes& to) noexcept { std::memcpy (&to, from.data(), sizeof (to)); }
KERNEL_INLINE void store (const Lanes& from, std::array<double, 4>& to) noexcept { std::memcpy (to.data(), &from, sizeof (from)); }

// fastTanh of every lane, operation for operation.
KERNEL_INLINE void fastTanhLanes (const Lanes& x, Lanes& y) noexcept
{
    using namespace fastTanhCoefficients;
    const Lanes low = x < -limit ? Lanes {} - limit : x;
    const Lanes c = low > limit ? Lanes {} + limit : low;
    const Lanes t = c * c;
    const Lanes t2 = t * t;
    const Lanes t4 = t2 * t2;
    const Lanes p = ((p0 + p1 * t) + t2 * (p2 + p3 * t)) + t4 * (p4 + p5 * t);
    const Lanes q = ((1.0 + q1 * t) + t2 * (q2 + q3 * t)) + t4 * (q4 + q5 * t);
    y = c * p / q;
}

// The largest lane, or 0 if larger; NaN lanes are skipped, as by std::max from 0 lane by lane.
KERNEL_INLINE double largestOf (const Lanes& x) noexcept
{
    const Lanes zero {};
    Lanes m = x > zero ? x : zero;
    const Lanes halves = __builtin_shufflevector (m, m, 2, 3, 0, 1);
    m = m > halves ? m : halves;
    const Lanes pairs = __builtin_shufflevector (m, m, 1, 0, 3, 2);
    m = m > pairs ? m : pairs;
    return m[0];
}

KERNEL_INLINE bool solve (Loop& loop, const std::array<double, 4>& stage, double target, double k, double g1,
                          std::array<double, 4>& y) noexcept
{
    Lanes s, u, t, d;
    load (stage, s);
    load (loop.input, u);
    load (loop.shaped, t);
    load (loop.slope, d);

    for (int pass = 0; pass < loopPasses; ++pass)
    {
        // Stage outputs and gains at the current inputs; the errors of the loop and stage equations.
        const Lanes out = s + g1 * (t - s);
        const Lanes gain = g1 * d;
        const double error0 = u[0] - target + k * out[3];

        // Corrections c_j = a_j + b_j c_0 from the stage equations (a_0 = 0, b_0 = 1), then c_0
        // from the loop equation.
        const double a1 = (out[0] - u[1]) + gain[0] * 0.0;
        const double b1 = gain[0] * 1.0;
        const double a2 = (out[1] - u[2]) + gain[1] * a1;
        const double b2 = gain[1] * b1;
        const double a3 = (out[2] - u[3]) + gain[2] * a2;
        const double b3 = gain[2] * b2;

        const double kGain = k * gain[3];
        const double reciprocal = 1.0 / (1.0 + kGain * b3);
        const double c0 = -(error0 + kGain * a3) * reciprocal;

        // Also catches a NaN correction.
        if (! (std::abs (c0) < maxStep))
            return false;

        const Lanes a { 0.0, a1, a2, a3 };
        const Lanes b { 1.0, b1, b2, b3 };
        const Lanes c = a + b * c0;
        const Lanes magnitude = c < 0.0 ? Lanes {} - c : c;
        const double largest = largestOf (magnitude);

        if (largest < newtonTolerance)
        {
            // The outputs move to the corrected inputs to first order.
            store (out + gain * c, y);
            store (u, loop.input);
            store (t, loop.shaped);
            store (d, loop.slope);
            return true;
        }

        u += c;
        fastTanhLanes (u, t);
        d = 1.0 - t * t;
    }
    return false;
}

bool solvePortable (Loop& loop, const std::array<double, 4>& stage, double target, double k, double g1,
                    std::array<double, 4>& y) noexcept
{
    return solve (loop, stage, target, k, g1, y);
}

#if TARNWICK_AVX2_LADDER
// The target has no FMA, so no multiply-add can be fused and the results match the baseline.
__attribute__ ((target ("avx2"))) bool solveAvx2 (Loop& loop, const std::array<double, 4>& stage, double target,
                                                 double k, double g1, std::array<double, 4>& y) noexcept
{
    return solve (loop, stage, target, k, g1, y);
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
