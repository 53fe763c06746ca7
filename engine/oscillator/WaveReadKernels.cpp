/*
 * Vector kernels that turn oscillator phases into wave samples: wrapping phases into the cycle,
 * locating them in a cycle table as index and fraction, and reading a ReadPlan's tables (bank
 * frames, pulses, sync saws) plus an analytic table-0 shape for up to maxGroups groups of lanes.
 * Each body is a template over a lane set L, built for a portable target and, with x86 kernels,
 * for AVX2 and AVX-512, and each target's three entry points form one Kernels set. readGroups
 * first fills one sum per group with the analytic part and the group's cycle points, then adds
 * each table read over all groups, then stores the sums. A KernelChoice holds the sets and picks
 * one while static objects are initialised.
 */
#include "engine/oscillator/WaveReadKernels.h"
#include "engine/math/KernelChoice.h"
#include "engine/math/Lanes.h"
#include "engine/oscillator/PhaseWrapLanes.h"

namespace WaveReadKernels
{
namespace
{
using OscillatorMath::inversePi;
using OscillatorMath::inverseTwoPi;
using OscillatorMath::pi;

// Sizes the per-call point and sum arrays in readGroups; its store switch requires exactly three
// groups.
constexpr int maxGroups = capacity / groupSize;

// Index and fraction of cycle positions, as cyclePoint computes them. The clamps keep the operand
// order of std::max (x, 0) and std::min (x, 1).
template <typename L>
TARNWICK_LANES_INLINE void locate (const typename L::Double& cycle, int* index, typename L::Double& fraction) noexcept
{
    using Double = typename L::Double;
    using Int32 = typename L::Int32;
    // Clamping to [0, 1] and then limiting the index to cycleLength - 1 means a cycle of exactly 1
    // gives the last index with fraction 1, so interpolation still reads only row[index] and
    // row[index + 1]. A cycle of 0.25 gives q = cycleLength / 4 with fraction 0 when that is
    // whole.
    const Double zero{};
    Double one, raised, clamped, whole;
    L::splat (1.0, one);
    L::max (zero, cycle, raised);
    L::min (one, raised, clamped);
    const Double q = clamped * (double) WavetableBank::cycleLength;
    Int32 i;
    L::truncate (q, i);
    const Int32 last = Int32{} + (WavetableBank::cycleLength - 1);
    L::min (i, last, i);
    L::toDouble (i, whole);
    fraction = q - whole;
    // The index vector is copied out as plain ints; index must have room for L::size of them.
    std::memcpy (index, &i, sizeof i);
}

template <typename L>
TARNWICK_LANES_INLINE void wrapPhasesBody (const double* phases, int count, ReadPoints& points) noexcept
{
    // Lanes past count start from a zero phase and wrap to 0, so the padded entries hold valid
    // phases for locatePointsBody, which runs over all padded entries; each output array needs
    // padded slots.
    points.count = count;
    points.padded = paddedCount (count);
    for (int g = 0; g < points.padded; g += L::size)
    {
        typename L::Double p{}, wrapped;
        for (int lane = 0; lane < L::size && g + lane < count; ++lane)
            p[lane] = phases[g + lane];
        wrapPhaseLanes<L> (p, wrapped);
        L::store (wrapped, points.phaseInCycle + g);
    }
}

template <typename L>
TARNWICK_LANES_INLINE void locatePointsBody (ReadPoints& points) noexcept
{
    for (int g = 0; g < points.padded; g += L::size)
    {
        typename L::Double inCycle, fraction;
        L::load (points.phaseInCycle + g, inCycle);
        // Multiplying by the inverse of 2 pi, not dividing, turns the wrapped phase into a cycle
        // position in [0, 1).
        const typename L::Double cycle = inCycle * inverseTwoPi;
        L::store (cycle, points.cycle + g);
        locate<L> (cycle, points.index + g, fraction);
        L::store (fraction, points.fraction + g);
    }
}

// Returns the bits of row[i] and row[i + 1] as one double-sized value, not a number;
// interpolateRow widens those bits back into the two floats.
inline double sampleAndNext (const float* row, int i) noexcept
{
    double bits;
    std::memcpy (&bits, row + i, sizeof bits);
    return bits;
}

// row[i] + (row[i + 1] - row[i]) x f at four points, from one 64-bit load per point: the pairs of
// points 0 and 2 and of points 1 and 3 widen to doubles, and the samples and their successors are
// picked from those.
template <typename L>
TARNWICK_LANES_INLINE void interpolateRow (const float* row, const int* i, const typename L::Double& f,
                                           typename L::Double& out) noexcept
{
    static_assert (L::size == 4);
    using Pairs = LaneTypes<2>::Double;
    typename L::Double even, odd; // r[i0], r[i0 + 1], r[i2], r[i2 + 1] and the same for i1, i3
    // Each pair of 64-bit loads is viewed as four floats and widened to four doubles.
    L::widen ((typename L::Float) Pairs{ sampleAndNext (row, i[0]), sampleAndNext (row, i[2]) }, even);
    L::widen ((typename L::Float) Pairs{ sampleAndNext (row, i[1]), sampleAndNext (row, i[3]) }, odd);
    // Shuffle index k below 4 picks even[k], 4 + k picks odd[k]: 0, 4, 2, 6 yield r[i0], r[i1],
    // r[i2], r[i3] in point order, and 1, 5, 3, 7 yield their successors.
    const typename L::Double sample = __builtin_shufflevector (even, odd, 0, 4, 2, 6);
    const typename L::Double next = __builtin_shufflevector (even, odd, 1, 5, 3, 7);
    out = sample + (next - sample) * f;
}

// Where one group of points falls in the cycle.
template <typename L>
struct GroupPoints
{
    typename L::Double cycle;
    typename L::Double fraction;
    alignas (32) int index[L::size];
};

template <typename L, bool blendLevels>
TARNWICK_LANES_INLINE void readLevels (const float* const* rows, const int* index, const typename L::Double& fraction,
                                       double levelMix, typename L::Double& out) noexcept
{
    // rows[0] and rows[1] are two rows read at the same points; with blendLevels they are mixed by
    // levelMix, otherwise only rows[0] is read.
    interpolateRow<L> (rows[0], index, fraction, out);
    if constexpr (blendLevels)
    {
        typename L::Double other;
        interpolateRow<L> (rows[1], index, fraction, other);
        out = out + (other - out) * levelMix;
    }
}

template <typename L, bool blendLevels, bool blendFrames>
TARNWICK_LANES_INLINE void addFrames (const ReadPlan& plan, const TableRead& read, const GroupPoints<L>* points,
                                      typename L::Double* sums, int groups) noexcept
{
    for (int g = 0; g < groups; ++g)
    {
        const auto& p = points[g];
        typename L::Double v;
        // One frame, or two mixed by frameMix, each possibly blended across two rows; the result
        // is scaled by fade and the read's gain and added to the group's sum.
        readLevels<L, blendLevels> (read.rows[0], p.index, p.fraction, plan.levelMix, v);
        if constexpr (blendFrames)
        {
            typename L::Double w;
            readLevels<L, blendLevels> (read.rows[1], p.index, p.fraction, plan.levelMix, w);
            v = v + (w - v) * plan.frameMix;
        }
        sums[g] = sums[g] + read.gain * (v * plan.fade);
    }
}

// A pulse is the difference of two saws a pulse width apart.
template <typename L, bool blendLevels>
TARNWICK_LANES_INLINE void addPulse (const ReadPlan& plan, const TableRead& read, const GroupPoints<L>* points,
                                     typename L::Double* sums, int groups) noexcept
{
    for (int g = 0; g < groups; ++g)
    {
        const auto& p = points[g];
        typename L::Double shifted = p.cycle - plan.pulseWidth, whole, otherFraction, saw, otherSaw;
        // Subtracting the floor wraps the shifted position into [0, 1): cycle 0.1 with pulse width
        // 0.3 gives -0.2, floor -1, so the second saw is read at 0.8.
        L::floor (shifted, whole);
        shifted = shifted - whole;
        alignas (32) int otherIndex[L::size];
        locate<L> (shifted, otherIndex, otherFraction);
        readLevels<L, blendLevels> (read.rows[0], p.index, p.fraction, plan.levelMix, saw);
        readLevels<L, blendLevels> (read.rows[0], otherIndex, otherFraction, plan.levelMix, otherSaw);
        // Only rows[0] of the read is used here, so a pulse read never blends frames.
        const typename L::Double v = ((saw - otherSaw) * plan.pulseGain) * plan.fade;
        sums[g] = sums[g] + read.gain * v;
    }
}

template <typename L>
TARNWICK_LANES_INLINE void blep (const typename L::Double& x, typename L::Double& out) noexcept
{
    const typename L::Double twoX = 2.0 * x, square = x * x;
    typename L::Mask after;
    L::atLeast (x, typename L::Double{}, after);
    // A two-sided polynomial step: (x + 1)^2 for x in [-1, 0) and -(1 - x)^2 for x in [0, 1], zero
    // at both ends and jumping by 2 at x = 0, which is subtracted to smooth a saw's drop from 1 to
    // -1.
    L::select (after, (twoX - square) - 1.0, (square + twoX) + 1.0, out);
}

// readSync at every lane: both corrections are computed in every lane and kept where they apply.
template <typename L>
TARNWICK_LANES_INLINE void addSync (const ReadPlan& plan, const TableRead& read, const GroupPoints<L>* points,
                                    typename L::Double* sums, int groups) noexcept
{
    using Double = typename L::Double;
    using Int64 = typename L::Int64;
    using Mask = typename L::Mask;
    const double ratio = plan.syncRatio;
    const double c = plan.syncCyclesPerSample;
    // h = ratio x cycle runs ratio times per master cycle, so slaveStep is how far h moves in one
    // sample.
    const double slaveStep = ratio * c;
    Double one, ratios, cs, slaveSteps, lastSteps;
    L::splat (1.0, one);
    L::splat (ratio, ratios);
    L::splat (c, cs);
    L::splat (slaveStep, slaveSteps);
    L::splat (1.0 - c, lastSteps);

    for (int g = 0; g < groups; ++g)
    {
        const Double cycle = points[g].cycle;
        const Double h = ratio * cycle;
        Double whole, wrap, correction;
        L::floor (h, whole);
        // The plain saw over each whole step of h, from -1 up to 1: ratio 2.5 at cycle 0.6 gives h
        // = 1.5 and n = 0.
        Double n = 2.0 * (h - whole) - 1.0;

        L::floor (h + 0.5, wrap);
        const Double sinceWrap = h - wrap;
        // The cast reinterprets the lane bits as integers and the mask clears the sign bit, so
        // magnitude is |sinceWrap|.
        const Double magnitude = (Double) ((Int64) sinceWrap & INT64_MAX);
        Mask pastFirst, beforeLast, close, nearWrap;
        // Only wraps at whole values from 1 up to below ratio are smoothed here; the wraps at
        // cycle 0 and at the cycle end come from the reset below. A lane counts as near one only
        // within one slave step of it.
        L::atLeast (wrap, one, pastFirst);
        L::lessThan (wrap, ratios, beforeLast);
        L::lessThan (magnitude, slaveSteps, close);
        L::both (pastFirst, beforeLast, nearWrap);
        L::both (nearWrap, close, nearWrap);
        blep<L> (sinceWrap / slaveStep, correction);
        L::select (nearWrap, n - correction, n, n);

        Mask afterReset, beforeReset, nearReset;
        // The reset lies within one master step c after the cycle start or before its end;
        // fromReset then runs over [0, 1) after it or (-1, 0) before it, and the step is scaled by
        // syncResetHeight.
        L::lessThan (cycle, cs, afterReset);
        L::lessThan (lastSteps, cycle, beforeReset);
        L::either (afterReset, beforeReset, nearReset);
        Double fromReset;
        L::select (afterReset, cycle / c, (cycle - 1.0) / c, fromReset);
        blep<L> (fromReset, correction);
        L::select (nearReset, n - correction * plan.syncResetHeight, n, n);

        // syncOffset is subtracted before gain and fade, so the sync read's level is centred by
        // the plan.
        const Double v = ((n - plan.syncOffset) * plan.syncGain) * plan.fade;
        sums[g] = sums[g] + read.gain * v;
    }
}

// OscillatorMath::sineOfWrappedPhase at every lane.
template <typename L>
TARNWICK_LANES_INLINE void sineOfWrappedPhase (const typename L::Double& phase, typename L::Double& out) noexcept
{
    constexpr double halfPi = 0.5 * pi;
    using Double = typename L::Double;
    // Same fold and Horner steps, in the same order, as the scalar OscillatorMath version; halfPi
    // < x is the same test as x > halfPi.
    Double x = pi - phase, halfPis, minusHalfPis;
    L::splat (halfPi, halfPis);
    L::splat (-halfPi, minusHalfPis);
    typename L::Mask beyond;
    L::lessThan (halfPis, x, beyond);
    L::select (beyond, pi - x, x, x);
    L::lessThan (x, minusHalfPis, beyond);
    L::select (beyond, -pi - x, x, x);
    const Double x2 = x * x;
    Double p;
    L::splat (OscillatorMath::sineSeries[0], p);
    for (std::size_t i = 1; i < std::size (OscillatorMath::sineSeries); ++i)
        p = p * x2 + OscillatorMath::sineSeries[i];
    out = x + (x * x2) * p;
}

// Table 0 at every lane, as sineToSaw and sawToSquare compute it.
template <typename L>
TARNWICK_LANES_INLINE void analytic (const ReadPlan& plan, const typename L::Double& phase,
                                     typename L::Double& out) noexcept
{
    using Double = typename L::Double;
    // A saw from -1 at phase 0 to just below 1 at 2 pi.
    const Double saw = phase * inversePi - 1.0;
    if (plan.sineHalf)
    {
        const double twoPosition = 2.0 * plan.position;
        Double sine;
        sineOfWrappedPhase<L> (phase, sine);
        // Blends sine into saw: position 0.25 weights each by one half.
        out = (1.0 - twoPosition) * sine + twoPosition * saw;
        return;
    }
    Double one, minusOne, pis, square;
    L::splat (1.0, one);
    L::splat (-1.0, minusOne);
    L::splat (pi, pis);
    typename L::Mask firstHalf;
    L::lessThan (phase, pis, firstHalf);
    L::select (firstHalf, minusOne, one, square);
    // Blends saw into a square that is -1 over the first half cycle and +1 over the second:
    // position 0.75 gives d = 0.5.
    const double d = 2.0 * (plan.position - 0.5);
    out = (1.0 - d) * saw + d * square;
}

// The phases of lanes firstLane .. firstLane + size - 1. A group inside rest is one load; the
// caller has stored those phases a sample earlier, so the wide load does not wait for narrow
// stores.
template <typename L>
TARNWICK_LANES_INLINE void loadGroup (const PhaseList& phases, int firstLane, typename L::Double& out) noexcept
{
    // rest holds lane n at rest[n - 1], so a group lying wholly within lanes 1 .. restCount is one
    // load; any other group, such as one holding lane 0, is gathered lane by lane through at().
    if (firstLane >= 1 && firstLane + L::size - 1 <= phases.restCount)
    {
        L::load (phases.rest + firstLane - 1, out);
        return;
    }
    for (int lane = 0; lane < L::size; ++lane)
        out[lane] = phases.at (firstLane + lane);
}

// Every table in turn over all groups, each table's set-up once.
template <typename L, bool blendLevels, bool blendFrames>
TARNWICK_LANES_INLINE void addTables (const ReadPlan& plan, const GroupPoints<L>* points, typename L::Double* sums,
                                      int groups) noexcept
{
    for (int r = 0; r < plan.numReads; ++r)
    {
        const auto& read = plan.reads[r];
        switch (read.kind)
        {
            case ReadKind::bankFrames: addFrames<L, blendLevels, blendFrames> (plan, read, points, sums, groups); break;
            case ReadKind::pulse: addPulse<L, blendLevels> (plan, read, points, sums, groups); break;
            // Sync, and any kind not listed above, go to addSync.
            case ReadKind::sync:
            default: addSync<L> (plan, read, points, sums, groups); break;
        }
    }
}

// Groups of lanes from firstLane on; out[0] is the plan read at firstLane.
template <typename L>
TARNWICK_LANES_INLINE void readGroups (const ReadPlan& plan, const PhaseList& phases, int firstLane, int groups,
                                       double* out) noexcept
{
    using Double = typename L::Double;
    GroupPoints<L> points[maxGroups];
    Double sums[maxGroups];

    // With analyticOnly or no reads, no points are located and the analytic sum is the output.
    const bool readsTables = ! plan.analyticOnly && plan.numReads > 0;
    for (int g = 0; g < groups; ++g)
    {
        Double p, inCycle;
        loadGroup<L> (phases, firstLane + g * L::size, p);
        wrapPhaseLanes<L> (p, inCycle);
        Double sum{};
        // A zero analyticWeight skips the shape; analyticOnly keeps it unweighted, otherwise it is
        // scaled before the table reads add to it.
        if (plan.analyticWeight != 0.0)
        {
            analytic<L> (plan, inCycle, sum);
            if (! plan.analyticOnly)
                sum = sum * plan.analyticWeight;
        }
        sums[g] = sum;
        if (! readsTables)
            continue;
        points[g].cycle = inCycle * inverseTwoPi;
        locate<L> (points[g].cycle, points[g].index, points[g].fraction);
    }

    if (readsTables)
    {
        // The two blend flags choose one of four instantiations, so the inner loops carry no blend
        // branches.
        if (plan.blendLevels)
            plan.blendFrames ? addTables<L, true, true> (plan, points, sums, groups)
                             : addTables<L, true, false> (plan, points, sums, groups);
        else
            plan.blendFrames ? addTables<L, false, true> (plan, points, sums, groups)
                             : addTables<L, false, false> (plan, points, sums, groups);
    }

    // Stored group by group: written as a loop, the compiler turns the stores into a library copy.
    static_assert (maxGroups == 3);
    switch (groups)
    {
        case 3: L::store (sums[2], out + 2 * L::size); [[fallthrough]];
        case 2: L::store (sums[1], out + L::size); [[fallthrough]];
        case 1: L::store (sums[0], out); break;
        default: break;
    }
}

// Four-lane groups, up to capacity.
template <typename L>
TARNWICK_LANES_INLINE void readBody (const ReadPlan& plan, const PhaseList& phases, double* out) noexcept
{
    // Groups are ceil(count / groupSize), capped at maxGroups: 10 phases in groups of 4 give 3
    // groups and 12 outputs, so out needs room for groups x groupSize values and any phases past
    // maxGroups groups are not read.
    readGroups<L> (plan, phases, 0, std::min ((phases.count() + groupSize - 1) / groupSize, maxGroups), out);
}

using PortableLanes = Lanes<KernelTarget::baseline, groupSize>;
void wrapPhasesPortable (const double* phases, int count, ReadPoints& points) noexcept
{
    wrapPhasesBody<PortableLanes> (phases, count, points);
}
void locatePointsPortable (ReadPoints& points) noexcept { locatePointsBody<PortableLanes> (points); }
void readPortable (const ReadPlan& plan, const PhaseList& phases, double* out) noexcept
{
    readBody<PortableLanes> (plan, phases, out);
}
// Each Kernels set holds, in order, the phase wrap, the point location and the read.
constexpr Kernels portableKernels{ &wrapPhasesPortable, &locatePointsPortable, &readPortable };

#if TARNWICK_X86_KERNELS
using Avx2Lanes = Lanes<KernelTarget::avx2, groupSize>;
TARNWICK_TARGET_AVX2 void wrapPhasesAvx2 (const double* phases, int count, ReadPoints& points) noexcept
{
    wrapPhasesBody<Avx2Lanes> (phases, count, points);
}
TARNWICK_TARGET_AVX2 void locatePointsAvx2 (ReadPoints& points) noexcept { locatePointsBody<Avx2Lanes> (points); }
TARNWICK_TARGET_AVX2 void readAvx2 (const ReadPlan& plan, const PhaseList& phases, double* out) noexcept
{
    readBody<Avx2Lanes> (plan, phases, out);
}
constexpr Kernels avx2Kernels{ &wrapPhasesAvx2, &locatePointsAvx2, &readAvx2 };

// Four-lane groups here too: written over eight lanes, the reads measured slower than the
// four-lane groups built for this target.
TARNWICK_TARGET_AVX512 void readAvx512 (const ReadPlan& plan, const PhaseList& phases, double* out) noexcept
{
    readBody<Lanes<KernelTarget::avx512, groupSize>> (plan, phases, out);
}
// The AVX-512 set reuses the AVX2 wrap and location and only reads with its own build.
constexpr Kernels avx512Kernels{ &wrapPhasesAvx2, &locatePointsAvx2, &readAvx512 };

KernelChoice<Kernels> choice{ portableKernels, &avx2Kernels, &avx512Kernels };
#else
KernelChoice<Kernels> choice{ portableKernels, nullptr, nullptr };
#endif

// Picks the fastest version once, before any voice can read.
[[maybe_unused]] const bool fastestChosen = choice.chooseFastest();
} // namespace

const Kernels& portable() noexcept { return choice.portable; }
const Kernels* avx2() noexcept { return choice.version (KernelTarget::avx2); }
const Kernels* avx512() noexcept { return choice.version (KernelTarget::avx512); }
// The set every read goes through: the one chosen at start-up, or the last one passed to
// setActive.
const Kernels& active() noexcept { return choice.get(); }
void setActive (const Kernels& kernels) noexcept { choice.set (kernels); }
} // namespace WaveReadKernels
