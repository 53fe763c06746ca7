#include "engine/oscillator/WaveReadKernels.h"
#include "engine/math/CpuFeatures.h"
#include "engine/math/KernelChoice.h"

#include <atomic>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    #define TARNWICK_AVX2_KERNELS 1
    #include <immintrin.h>
#else
    #define TARNWICK_AVX2_KERNELS 0
#endif

namespace WaveReadKernels
{
namespace
{
void wrapPhasesPortable (const double* phases, int count, ReadPoints& points) noexcept
{
    points.count = count;
    points.padded = paddedCount (count);
    for (int j = 0; j < count; ++j)
        points.phaseInCycle[j] = OscillatorMath::wrapPhase (phases[j]);
    for (int j = count; j < points.padded; ++j)
        points.phaseInCycle[j] = 0.0;
}

void locatePointsPortable (ReadPoints& points) noexcept
{
    for (int j = 0; j < points.padded; ++j)
        locatePoint (points, j);
}

void readPortable (const ReadPlan& plan, const PhaseList& phases, double* out) noexcept
{
    const int count = phases.count();
    for (int j = 0; j < count; ++j)
        out[j] = readPoint (plan, phases.at (j));
}

constexpr Kernels portableKernels { &wrapPhasesPortable, &locatePointsPortable, &readPortable };

#if TARNWICK_AVX2_KERNELS
// Only these functions use AVX2; they run only after the processor has been checked. The target
// does not include FMA, so no multiply-add can be fused and the results match the portable loops.
#define AVX2_FUNCTION __attribute__ ((target ("avx2")))

// The common case of OscillatorMath::wrapPhase on four phases: in the cycle, or one cycle past
// it. Lanes outside that take the scalar wrap of their phase.
AVX2_FUNCTION inline __m256d wrapGroup (__m256d p) noexcept
{
    const __m256d twoPi = _mm256_set1_pd (OscillatorMath::twoPi);
    const __m256d original = p;
    p = _mm256_blendv_pd (p, _mm256_sub_pd (p, twoPi), _mm256_cmp_pd (p, twoPi, _CMP_GE_OQ));
    const __m256d inCycle = _mm256_and_pd (_mm256_cmp_pd (p, _mm256_setzero_pd(), _CMP_GE_OQ), _mm256_cmp_pd (p, twoPi, _CMP_LT_OQ));
    const int inCycleLanes = _mm256_movemask_pd (inCycle);
    if (inCycleLanes == 0xf)
        return p;

    alignas (32) double lanes[groupSize], originals[groupSize];
    _mm256_store_pd (lanes, p);
    _mm256_store_pd (originals, original);
    for (int lane = 0; lane < groupSize; ++lane)
        if ((inCycleLanes & (1 << lane)) == 0)
            lanes[lane] = OscillatorMath::wrapPhase (originals[lane]);
    return _mm256_load_pd (lanes);
}

AVX2_FUNCTION void wrapPhasesAvx2 (const double* phases, int count, ReadPoints& points) noexcept
{
    points.count = count;
    points.padded = paddedCount (count);
    for (int g = 0; g < points.padded; g += groupSize)
    {
        const int left = count - g;
        const __m256d p = _mm256_setr_pd (phases[g], left > 1 ? phases[g + 1] : 0.0, left > 2 ? phases[g + 2] : 0.0,
                                          left > 3 ? phases[g + 3] : 0.0);
        _mm256_store_pd (points.phaseInCycle + g, wrapGroup (p));
    }
}

// Index and fraction of four cycle positions, as cyclePoint computes them. max (0, x) and
// min (1, x) keep the operand order of std::max (x, 0) and std::min (x, 1).
AVX2_FUNCTION inline __m256d locate (__m256d cycle, __m128i& index) noexcept
{
    const __m256d q = _mm256_mul_pd (_mm256_min_pd (_mm256_set1_pd (1.0), _mm256_max_pd (_mm256_setzero_pd(), cycle)),
                                     _mm256_set1_pd ((double) WavetableBank::cycleLength));
    index = _mm_min_epi32 (_mm256_cvttpd_epi32 (q), _mm_set1_epi32 (WavetableBank::cycleLength - 1));
    return _mm256_sub_pd (q, _mm256_cvtepi32_pd (index));
}

AVX2_FUNCTION void locatePointsAvx2 (ReadPoints& points) noexcept
{
    const __m256d twoPi = _mm256_set1_pd (OscillatorMath::twoPi);
    for (int g = 0; g < points.padded; g += groupSize)
    {
        const __m256d cycle = _mm256_div_pd (_mm256_load_pd (points.phaseInCycle + g), twoPi);
        _mm256_store_pd (points.cycle + g, cycle);
        __m128i index;
        _mm256_store_pd (points.fraction + g, locate (cycle, index));
        _mm_store_si128 (reinterpret_cast<__m128i*> (points.index + g), index);
    }
}

inline double sampleAndNext (const float* row, int i) noexcept
{
    double bits;
    std::memcpy (&bits, row + i, sizeof bits);
    return bits;
}

// row[i] + (row[i + 1] - row[i]) x f at four points, from one 64-bit load per point.
AVX2_FUNCTION inline __m256d interpolateRow (const float* row, const int* i, __m256d f) noexcept
{
    const __m128 pairs02 = _mm_castpd_ps (_mm_set_pd (sampleAndNext (row, i[2]), sampleAndNext (row, i[0])));
    const __m128 pairs13 = _mm_castpd_ps (_mm_set_pd (sampleAndNext (row, i[3]), sampleAndNext (row, i[1])));
    const __m256d d02 = _mm256_cvtps_pd (pairs02); // r[i0], r[i0 + 1], r[i2], r[i2 + 1]
    const __m256d d13 = _mm256_cvtps_pd (pairs13);
    const __m256d sample = _mm256_unpacklo_pd (d02, d13); // r[i0], r[i1], r[i2], r[i3]
    const __m256d next = _mm256_unpackhi_pd (d02, d13);
    return _mm256_add_pd (sample, _mm256_mul_pd (_mm256_sub_pd (next, sample), f));
}

AVX2_FUNCTION inline __m256d blend (__m256d from, __m256d to, __m256d mix) noexcept
{
    return _mm256_add_pd (from, _mm256_mul_pd (_mm256_sub_pd (to, from), mix));
}

// Where one group of four points falls in the cycle.
struct GroupPoints
{
    __m256d cycle;
    __m256d fraction;
    alignas (16) int index[groupSize];
};

template <bool blendLevels>
AVX2_FUNCTION inline __m256d readLevelsAvx2 (const float* const* rows, const int* index, __m256d fraction, __m256d levelMix) noexcept
{
    const __m256d sampleA = interpolateRow (rows[0], index, fraction);
    if constexpr (! blendLevels)
        return sampleA;
    else
        return blend (sampleA, interpolateRow (rows[1], index, fraction), levelMix);
}

template <bool blendLevels, bool blendFrames>
AVX2_FUNCTION inline void addFramesAvx2 (const ReadPlan& plan, const TableRead& read, const GroupPoints* points, __m256d* sums,
                                         int groups) noexcept
{
    const __m256d levelMix = _mm256_set1_pd (plan.levelMix);
    const __m256d frameMix = _mm256_set1_pd (plan.frameMix);
    const __m256d fade = _mm256_set1_pd (plan.fade);
    const __m256d gain = _mm256_set1_pd (read.gain);
    for (int g = 0; g < groups; ++g)
    {
        const auto& p = points[g];
        __m256d v = readLevelsAvx2<blendLevels> (read.rows[0], p.index, p.fraction, levelMix);
        if constexpr (blendFrames)
            v = blend (v, readLevelsAvx2<blendLevels> (read.rows[1], p.index, p.fraction, levelMix), frameMix);
        sums[g] = _mm256_add_pd (sums[g], _mm256_mul_pd (gain, _mm256_mul_pd (v, fade)));
    }
}

// A pulse is the difference of two saws a pulse width apart.
template <bool blendLevels>
AVX2_FUNCTION inline void addPulseAvx2 (const ReadPlan& plan, const TableRead& read, const GroupPoints* points, __m256d* sums,
                                        int groups) noexcept
{
    const __m256d levelMix = _mm256_set1_pd (plan.levelMix);
    const __m256d width = _mm256_set1_pd (plan.pulseWidth);
    const __m256d pulseGain = _mm256_set1_pd (plan.pulseGain);
    const __m256d fade = _mm256_set1_pd (plan.fade);
    const __m256d gain = _mm256_set1_pd (read.gain);
    for (int g = 0; g < groups; ++g)
    {
        const auto& p = points[g];
        __m256d shifted = _mm256_sub_pd (p.cycle, width);
        shifted = _mm256_sub_pd (shifted, _mm256_floor_pd (shifted));
        alignas (16) int otherIndex[groupSize];
        __m128i other;
        const __m256d otherFraction = locate (shifted, other);
        _mm_store_si128 (reinterpret_cast<__m128i*> (otherIndex), other);
        const __m256d saws = _mm256_sub_pd (readLevelsAvx2<blendLevels> (read.rows[0], p.index, p.fraction, levelMix),
                                            readLevelsAvx2<blendLevels> (read.rows[0], otherIndex, otherFraction, levelMix));
        const __m256d v = _mm256_mul_pd (_mm256_mul_pd (saws, pulseGain), fade);
        sums[g] = _mm256_add_pd (sums[g], _mm256_mul_pd (gain, v));
    }
}

AVX2_FUNCTION inline __m256d blepAvx2 (__m256d x) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d twoX = _mm256_mul_pd (_mm256_set1_pd (2.0), x);
    const __m256d square = _mm256_mul_pd (x, x);
    const __m256d after = _mm256_sub_pd (_mm256_sub_pd (twoX, square), one);
    const __m256d before = _mm256_add_pd (_mm256_add_pd (square, twoX), one);
    return _mm256_blendv_pd (before, after, _mm256_cmp_pd (x, _mm256_setzero_pd(), _CMP_GE_OQ));
}

// readSync at four points: both corrections are computed in every lane and kept where they apply.
AVX2_FUNCTION inline void addSyncAvx2 (const ReadPlan& plan, const TableRead& read, const GroupPoints* points, __m256d* sums,
                                       int groups) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d ratio = _mm256_set1_pd (plan.syncRatio);
    const __m256d c = _mm256_set1_pd (plan.syncCyclesPerSample);
    const __m256d slaveStep = _mm256_set1_pd (plan.syncRatio * plan.syncCyclesPerSample);
    const __m256d lastStep = _mm256_set1_pd (1.0 - plan.syncCyclesPerSample);
    const __m256d resetHeight = _mm256_set1_pd (plan.syncResetHeight);
    const __m256d offset = _mm256_set1_pd (plan.syncOffset);
    const __m256d syncGain = _mm256_set1_pd (plan.syncGain);
    const __m256d fade = _mm256_set1_pd (plan.fade);
    const __m256d gain = _mm256_set1_pd (read.gain);
    const __m256d magnitude = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffLL));

    for (int g = 0; g < groups; ++g)
    {
        const __m256d cycle = points[g].cycle;
        const __m256d h = _mm256_mul_pd (ratio, cycle);
        __m256d n = _mm256_sub_pd (_mm256_mul_pd (_mm256_set1_pd (2.0), _mm256_sub_pd (h, _mm256_floor_pd (h))), one);

        const __m256d wrap = _mm256_floor_pd (_mm256_add_pd (h, _mm256_set1_pd (0.5)));
        const __m256d sinceWrap = _mm256_sub_pd (h, wrap);
        const __m256d nearWrap = _mm256_and_pd (
            _mm256_and_pd (_mm256_cmp_pd (wrap, one, _CMP_GE_OQ), _mm256_cmp_pd (wrap, ratio, _CMP_LT_OQ)),
            _mm256_cmp_pd (slaveStep, _mm256_and_pd (sinceWrap, magnitude), _CMP_GT_OQ));
        n = _mm256_blendv_pd (n, _mm256_sub_pd (n, blepAvx2 (_mm256_div_pd (sinceWrap, slaveStep))), nearWrap);

        const __m256d afterReset = _mm256_cmp_pd (cycle, c, _CMP_LT_OQ);
        const __m256d beforeReset = _mm256_cmp_pd (cycle, lastStep, _CMP_GT_OQ);
        const __m256d fromReset = _mm256_blendv_pd (_mm256_div_pd (_mm256_sub_pd (cycle, one), c),
                                                    _mm256_div_pd (cycle, c), afterReset);
        n = _mm256_blendv_pd (n, _mm256_sub_pd (n, _mm256_mul_pd (blepAvx2 (fromReset), resetHeight)),
                              _mm256_or_pd (afterReset, beforeReset));

        const __m256d v = _mm256_mul_pd (_mm256_mul_pd (_mm256_sub_pd (n, offset), syncGain), fade);
        sums[g] = _mm256_add_pd (sums[g], _mm256_mul_pd (gain, v));
    }
}

AVX2_FUNCTION inline __m256d hornerStep (__m256d p, __m256d x2, double c) noexcept
{
    return _mm256_add_pd (_mm256_mul_pd (p, x2), _mm256_set1_pd (c));
}

// OscillatorMath::sineOfWrappedPhase at four phases.
AVX2_FUNCTION inline __m256d sineOfWrappedPhaseAvx2 (__m256d phase) noexcept
{
    constexpr double pi = OscillatorMath::pi;
    constexpr double halfPi = 0.5 * pi;
    const __m256d piV = _mm256_set1_pd (pi);
    __m256d x = _mm256_sub_pd (piV, phase);
    x = _mm256_blendv_pd (x, _mm256_sub_pd (piV, x), _mm256_cmp_pd (x, _mm256_set1_pd (halfPi), _CMP_GT_OQ));
    x = _mm256_blendv_pd (x, _mm256_sub_pd (_mm256_set1_pd (-pi), x), _mm256_cmp_pd (x, _mm256_set1_pd (-halfPi), _CMP_LT_OQ));
    const __m256d x2 = _mm256_mul_pd (x, x);
    __m256d p = _mm256_set1_pd (OscillatorMath::sineSeries[0]);
    for (std::size_t i = 1; i < std::size (OscillatorMath::sineSeries); ++i)
        p = hornerStep (p, x2, OscillatorMath::sineSeries[i]);
    return _mm256_add_pd (x, _mm256_mul_pd (_mm256_mul_pd (x, x2), p));
}

AVX2_FUNCTION inline __m256d analyticAvx2 (const ReadPlan& plan, __m256d phase) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d saw = _mm256_sub_pd (_mm256_div_pd (phase, _mm256_set1_pd (OscillatorMath::pi)), one);
    if (plan.sineHalf)
    {
        const __m256d twoPosition = _mm256_set1_pd (2.0 * plan.position);
        return _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (one, twoPosition), sineOfWrappedPhaseAvx2 (phase)),
                              _mm256_mul_pd (twoPosition, saw));
    }
    const __m256d square = _mm256_blendv_pd (one, _mm256_set1_pd (-1.0),
                                             _mm256_cmp_pd (phase, _mm256_set1_pd (OscillatorMath::pi), _CMP_LT_OQ));
    const __m256d d = _mm256_set1_pd (2.0 * (plan.position - 0.5));
    return _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (one, d), saw), _mm256_mul_pd (d, square));
}

// The phases of group g (lanes 4g .. 4g + 3). A group inside rest is one load; the caller has
// stored those phases a sample earlier, so the wide load does not wait for narrow stores.
AVX2_FUNCTION inline __m256d loadGroup (const PhaseList& phases, int g) noexcept
{
    const int lane = g * groupSize;
    if (lane >= 1 && lane + groupSize - 1 <= phases.restCount)
        return _mm256_loadu_pd (phases.rest + lane - 1);
    return _mm256_setr_pd (phases.at (lane), phases.at (lane + 1), phases.at (lane + 2), phases.at (lane + 3));
}

// Every table in turn over all groups, each table's set-up once; the sums stay in registers.
template <bool blendLevels, bool blendFrames>
AVX2_FUNCTION void addTables (const ReadPlan& plan, const GroupPoints* points, __m256d* sums, int groups) noexcept
{
    for (int r = 0; r < plan.numReads; ++r)
    {
        const auto& read = plan.reads[r];
        switch (read.kind)
        {
            case ReadKind::bankFrames: addFramesAvx2<blendLevels, blendFrames> (plan, read, points, sums, groups); break;
            case ReadKind::pulse: addPulseAvx2<blendLevels> (plan, read, points, sums, groups); break;
            case ReadKind::sync:
            default: addSyncAvx2 (plan, read, points, sums, groups); break;
        }
    }
}

// Groups firstGroup .. firstGroup + groups - 1 of the phases; out[0] is the first lane of firstGroup.
AVX2_FUNCTION void readGroupsAvx2 (const ReadPlan& plan, const PhaseList& phases, int firstGroup, int groups, double* out) noexcept
{
    constexpr int maxGroups = capacity / groupSize;
    GroupPoints points[maxGroups];
    __m256d sums[maxGroups];

    const bool readsTables = ! plan.analyticOnly && plan.numReads > 0;
    const __m256d analyticWeight = _mm256_set1_pd (plan.analyticWeight);
    const __m256d twoPi = _mm256_set1_pd (OscillatorMath::twoPi);
    for (int g = 0; g < groups; ++g)
    {
        const __m256d inCycle = wrapGroup (loadGroup (phases, firstGroup + g));
        sums[g] = _mm256_setzero_pd();
        if (plan.analyticWeight != 0.0)
        {
            sums[g] = analyticAvx2 (plan, inCycle);
            if (! plan.analyticOnly)
                sums[g] = _mm256_mul_pd (sums[g], analyticWeight);
        }
        if (! readsTables)
            continue;
        points[g].cycle = _mm256_div_pd (inCycle, twoPi);
        __m128i index;
        points[g].fraction = locate (points[g].cycle, index);
        _mm_store_si128 (reinterpret_cast<__m128i*> (points[g].index), index);
    }

    if (readsTables)
    {
        if (plan.blendLevels)
            plan.blendFrames ? addTables<true, true> (plan, points, sums, groups) : addTables<true, false> (plan, points, sums, groups);
        else
            plan.blendFrames ? addTables<false, true> (plan, points, sums, groups) : addTables<false, false> (plan, points, sums, groups);
    }

    // Stored group by group: written as a loop, the compiler turns the stores into a library copy.
    static_assert (maxGroups == 3);
    switch (groups)
    {
        case 3: _mm256_storeu_pd (out + 2 * groupSize, sums[2]); [[fallthrough]];
        case 2: _mm256_storeu_pd (out + groupSize, sums[1]); [[fallthrough]];
        case 1: _mm256_storeu_pd (out, sums[0]); break;
        default: break;
    }
}

AVX2_FUNCTION void readAvx2 (const ReadPlan& plan, const PhaseList& phases, double* out) noexcept
{
    constexpr int maxGroups = capacity / groupSize;
    readGroupsAvx2 (plan, phases, 0, std::min ((phases.count() + groupSize - 1) / groupSize, maxGroups), out);
}

constexpr Kernels avx2Kernels { &wrapPhasesAvx2, &locatePointsAvx2, &readAvx2 };

// The AVX-512 version reads the first eight points as one group and any further points as one
// four-point group of the AVX2 code. The avx512f target allows fused multiply-adds; the build never
// forms them from separate multiplies and adds (-ffp-contract=off), so every operation rounds as
// in the portable loops.
#define AVX512_FUNCTION __attribute__ ((target ("avx512f")))

constexpr int wideGroupSize = 8;

// OscillatorMath::wrapPhase on eight phases, as wrapGroup does on four.
AVX512_FUNCTION inline __m512d wrapWide (__m512d p) noexcept
{
    const __m512d twoPi = _mm512_set1_pd (OscillatorMath::twoPi);
    const __m512d original = p;
    p = _mm512_mask_sub_pd (p, _mm512_cmp_pd_mask (p, twoPi, _CMP_GE_OQ), p, twoPi);
    const __mmask8 inCycle = (__mmask8) (_mm512_cmp_pd_mask (p, _mm512_setzero_pd(), _CMP_GE_OQ)
                                         & _mm512_cmp_pd_mask (p, twoPi, _CMP_LT_OQ));
    if (inCycle == 0xff)
        return p;

    alignas (64) double lanes[wideGroupSize], originals[wideGroupSize];
    _mm512_store_pd (lanes, p);
    _mm512_store_pd (originals, original);
    for (int lane = 0; lane < wideGroupSize; ++lane)
        if ((inCycle & (1 << lane)) == 0)
            lanes[lane] = OscillatorMath::wrapPhase (originals[lane]);
    return _mm512_load_pd (lanes);
}

// Index and fraction of eight cycle positions, as locate computes them for four.
AVX512_FUNCTION inline __m512d locateWide (__m512d cycle, __m256i& index) noexcept
{
    const __m512d q = _mm512_mul_pd (_mm512_min_pd (_mm512_set1_pd (1.0), _mm512_max_pd (_mm512_setzero_pd(), cycle)),
                                     _mm512_set1_pd ((double) WavetableBank::cycleLength));
    index = _mm256_min_epi32 (_mm512_cvttpd_epi32 (q), _mm256_set1_epi32 (WavetableBank::cycleLength - 1));
    return _mm512_sub_pd (q, _mm512_cvtepi32_pd (index));
}

// row[i] + (row[i + 1] - row[i]) x f at eight points, from one 64-bit load per point (plain loads
// run faster than a gather here).
AVX512_FUNCTION inline __m512d interpolateRowWide (const float* row, __m256i index, __m512d f) noexcept
{
    alignas (32) int i[wideGroupSize];
    _mm256_store_si256 (reinterpret_cast<__m256i*> (i), index);
    const __m256 pairsEven = _mm256_castpd_ps (_mm256_set_pd (sampleAndNext (row, i[6]), sampleAndNext (row, i[4]),
                                                              sampleAndNext (row, i[2]), sampleAndNext (row, i[0])));
    const __m256 pairsOdd = _mm256_castpd_ps (_mm256_set_pd (sampleAndNext (row, i[7]), sampleAndNext (row, i[5]),
                                                             sampleAndNext (row, i[3]), sampleAndNext (row, i[1])));
    const __m512d even = _mm512_cvtps_pd (pairsEven); // r[i0], r[i0 + 1], r[i2], r[i2 + 1], ...
    const __m512d odd = _mm512_cvtps_pd (pairsOdd);
    const __m512d sample = _mm512_unpacklo_pd (even, odd); // r[i0], r[i1], ..., r[i7]
    const __m512d next = _mm512_unpackhi_pd (even, odd);
    return _mm512_add_pd (sample, _mm512_mul_pd (_mm512_sub_pd (next, sample), f));
}

AVX512_FUNCTION inline __m512d blendWide (__m512d from, __m512d to, __m512d mix) noexcept
{
    return _mm512_add_pd (from, _mm512_mul_pd (_mm512_sub_pd (to, from), mix));
}

struct WidePoints
{
    __m512d cycle;
    __m512d fraction;
    __m256i index;
};

template <bool blendLevels>
AVX512_FUNCTION inline __m512d readLevelsWide (const float* const* rows, __m256i index, __m512d fraction, __m512d levelMix) noexcept
{
    const __m512d sampleA = interpolateRowWide (rows[0], index, fraction);
    if constexpr (! blendLevels)
        return sampleA;
    else
        return blendWide (sampleA, interpolateRowWide (rows[1], index, fraction), levelMix);
}

template <bool blendLevels, bool blendFrames>
AVX512_FUNCTION inline __m512d addFramesWide (const ReadPlan& plan, const TableRead& read, const WidePoints& p, __m512d sum) noexcept
{
    const __m512d levelMix = _mm512_set1_pd (plan.levelMix);
    __m512d v = readLevelsWide<blendLevels> (read.rows[0], p.index, p.fraction, levelMix);
    if constexpr (blendFrames)
        v = blendWide (v, readLevelsWide<blendLevels> (read.rows[1], p.index, p.fraction, levelMix), _mm512_set1_pd (plan.frameMix));
    return _mm512_add_pd (sum, _mm512_mul_pd (_mm512_set1_pd (read.gain), _mm512_mul_pd (v, _mm512_set1_pd (plan.fade))));
}

template <bool blendLevels>
AVX512_FUNCTION inline __m512d addPulseWide (const ReadPlan& plan, const TableRead& read, const WidePoints& p, __m512d sum) noexcept
{
    const __m512d levelMix = _mm512_set1_pd (plan.levelMix);
    __m512d shifted = _mm512_sub_pd (p.cycle, _mm512_set1_pd (plan.pulseWidth));
    shifted = _mm512_sub_pd (shifted, _mm512_floor_pd (shifted));
    __m256i other;
    const __m512d otherFraction = locateWide (shifted, other);
    const __m512d saws = _mm512_sub_pd (readLevelsWide<blendLevels> (read.rows[0], p.index, p.fraction, levelMix),
                                        readLevelsWide<blendLevels> (read.rows[0], other, otherFraction, levelMix));
    const __m512d v = _mm512_mul_pd (_mm512_mul_pd (saws, _mm512_set1_pd (plan.pulseGain)), _mm512_set1_pd (plan.fade));
    return _mm512_add_pd (sum, _mm512_mul_pd (_mm512_set1_pd (read.gain), v));
}

AVX512_FUNCTION inline __m512d blepWide (__m512d x) noexcept
{
    const __m512d one = _mm512_set1_pd (1.0);
    const __m512d twoX = _mm512_mul_pd (_mm512_set1_pd (2.0), x);
    const __m512d square = _mm512_mul_pd (x, x);
    const __m512d after = _mm512_sub_pd (_mm512_sub_pd (twoX, square), one);
    const __m512d before = _mm512_add_pd (_mm512_add_pd (square, twoX), one);
    return _mm512_mask_blend_pd (_mm512_cmp_pd_mask (x, _mm512_setzero_pd(), _CMP_GE_OQ), before, after);
}

AVX512_FUNCTION inline __m512d addSyncWide (const ReadPlan& plan, const TableRead& read, const WidePoints& p, __m512d sum) noexcept
{
    const __m512d one = _mm512_set1_pd (1.0);
    const __m512d ratio = _mm512_set1_pd (plan.syncRatio);
    const __m512d c = _mm512_set1_pd (plan.syncCyclesPerSample);
    const __m512d slaveStep = _mm512_set1_pd (plan.syncRatio * plan.syncCyclesPerSample);
    const __m512d cycle = p.cycle;

    const __m512d h = _mm512_mul_pd (ratio, cycle);
    __m512d n = _mm512_sub_pd (_mm512_mul_pd (_mm512_set1_pd (2.0), _mm512_sub_pd (h, _mm512_floor_pd (h))), one);

    const __m512d wrap = _mm512_floor_pd (_mm512_add_pd (h, _mm512_set1_pd (0.5)));
    const __m512d sinceWrap = _mm512_sub_pd (h, wrap);
    const __mmask8 nearWrap = (__mmask8) (_mm512_cmp_pd_mask (wrap, one, _CMP_GE_OQ) & _mm512_cmp_pd_mask (wrap, ratio, _CMP_LT_OQ)
                                          & _mm512_cmp_pd_mask (slaveStep, _mm512_abs_pd (sinceWrap), _CMP_GT_OQ));
    n = _mm512_mask_blend_pd (nearWrap, n, _mm512_sub_pd (n, blepWide (_mm512_div_pd (sinceWrap, slaveStep))));

    const __mmask8 afterReset = _mm512_cmp_pd_mask (cycle, c, _CMP_LT_OQ);
    const __mmask8 beforeReset = _mm512_cmp_pd_mask (cycle, _mm512_set1_pd (1.0 - plan.syncCyclesPerSample), _CMP_GT_OQ);
    const __m512d fromReset = _mm512_mask_blend_pd (afterReset, _mm512_div_pd (_mm512_sub_pd (cycle, one), c), _mm512_div_pd (cycle, c));
    n = _mm512_mask_blend_pd ((__mmask8) (afterReset | beforeReset), n,
                              _mm512_sub_pd (n, _mm512_mul_pd (blepWide (fromReset), _mm512_set1_pd (plan.syncResetHeight))));

    const __m512d v = _mm512_mul_pd (_mm512_mul_pd (_mm512_sub_pd (n, _mm512_set1_pd (plan.syncOffset)), _mm512_set1_pd (plan.syncGain)),
                                     _mm512_set1_pd (plan.fade));
    return _mm512_add_pd (sum, _mm512_mul_pd (_mm512_set1_pd (read.gain), v));
}

AVX512_FUNCTION inline __m512d hornerStepWide (__m512d p, __m512d x2, double c) noexcept
{
    return _mm512_add_pd (_mm512_mul_pd (p, x2), _mm512_set1_pd (c));
}

AVX512_FUNCTION inline __m512d sineOfWrappedPhaseWide (__m512d phase) noexcept
{
    constexpr double pi = OscillatorMath::pi;
    constexpr double halfPi = 0.5 * pi;
    const __m512d piV = _mm512_set1_pd (pi);
    __m512d x = _mm512_sub_pd (piV, phase);
    x = _mm512_mask_blend_pd (_mm512_cmp_pd_mask (x, _mm512_set1_pd (halfPi), _CMP_GT_OQ), x, _mm512_sub_pd (piV, x));
    x = _mm512_mask_blend_pd (_mm512_cmp_pd_mask (x, _mm512_set1_pd (-halfPi), _CMP_LT_OQ), x, _mm512_sub_pd (_mm512_set1_pd (-pi), x));
    const __m512d x2 = _mm512_mul_pd (x, x);
    __m512d p = _mm512_set1_pd (OscillatorMath::sineSeries[0]);
    for (std::size_t i = 1; i < std::size (OscillatorMath::sineSeries); ++i)
        p = hornerStepWide (p, x2, OscillatorMath::sineSeries[i]);
    return _mm512_add_pd (x, _mm512_mul_pd (_mm512_mul_pd (x, x2), p));
}

AVX512_FUNCTION inline __m512d analyticWide (const ReadPlan& plan, __m512d phase) noexcept
{
    const __m512d one = _mm512_set1_pd (1.0);
    const __m512d saw = _mm512_sub_pd (_mm512_div_pd (phase, _mm512_set1_pd (OscillatorMath::pi)), one);
    if (plan.sineHalf)
    {
        const __m512d twoPosition = _mm512_set1_pd (2.0 * plan.position);
        return _mm512_add_pd (_mm512_mul_pd (_mm512_sub_pd (one, twoPosition), sineOfWrappedPhaseWide (phase)),
                              _mm512_mul_pd (twoPosition, saw));
    }
    const __m512d square = _mm512_mask_blend_pd (_mm512_cmp_pd_mask (phase, _mm512_set1_pd (OscillatorMath::pi), _CMP_LT_OQ), one,
                                                 _mm512_set1_pd (-1.0));
    const __m512d d = _mm512_set1_pd (2.0 * (plan.position - 0.5));
    return _mm512_add_pd (_mm512_mul_pd (_mm512_sub_pd (one, d), saw), _mm512_mul_pd (d, square));
}

// Lanes 0 .. 7: the first phase and, when rest holds at least seven, one masked load of them.
AVX512_FUNCTION inline __m512d loadWideGroup (const PhaseList& phases) noexcept
{
    const __m512d first = _mm512_set1_pd (phases.first);
    if (phases.restCount >= wideGroupSize - 1)
    {
        const __m512d rest = _mm512_maskz_loadu_pd (0x7f, phases.rest);
        return _mm512_castsi512_pd (_mm512_alignr_epi64 (_mm512_castpd_si512 (rest), _mm512_castpd_si512 (first), 7));
    }
    alignas (64) double lanes[wideGroupSize];
    for (int lane = 0; lane < wideGroupSize; ++lane)
        lanes[lane] = phases.at (lane);
    return _mm512_load_pd (lanes);
}

template <bool blendLevels, bool blendFrames>
AVX512_FUNCTION __m512d addTablesWide (const ReadPlan& plan, const WidePoints& points, __m512d sum) noexcept
{
    for (int r = 0; r < plan.numReads; ++r)
    {
        const auto& read = plan.reads[r];
        switch (read.kind)
        {
            case ReadKind::bankFrames: sum = addFramesWide<blendLevels, blendFrames> (plan, read, points, sum); break;
            case ReadKind::pulse: sum = addPulseWide<blendLevels> (plan, read, points, sum); break;
            case ReadKind::sync:
            default: sum = addSyncWide (plan, read, points, sum); break;
        }
    }
    return sum;
}

AVX512_FUNCTION void readAvx512 (const ReadPlan& plan, const PhaseList& phases, double* out) noexcept
{
    const int count = phases.count();
    if (count <= groupSize)
    {
        readGroupsAvx2 (plan, phases, 0, 1, out);
        return;
    }

    const __m512d inCycle = wrapWide (loadWideGroup (phases));
    __m512d sum = _mm512_setzero_pd();
    if (plan.analyticWeight != 0.0)
    {
        sum = analyticWide (plan, inCycle);
        if (! plan.analyticOnly)
            sum = _mm512_mul_pd (sum, _mm512_set1_pd (plan.analyticWeight));
    }
    if (! plan.analyticOnly && plan.numReads > 0)
    {
        WidePoints points;
        points.cycle = _mm512_div_pd (inCycle, _mm512_set1_pd (OscillatorMath::twoPi));
        points.fraction = locateWide (points.cycle, points.index);
        if (plan.blendLevels)
            sum = plan.blendFrames ? addTablesWide<true, true> (plan, points, sum) : addTablesWide<true, false> (plan, points, sum);
        else
            sum = plan.blendFrames ? addTablesWide<false, true> (plan, points, sum) : addTablesWide<false, false> (plan, points, sum);
    }
    _mm512_storeu_pd (out, sum);

    if (count > wideGroupSize)
        readGroupsAvx2 (plan, phases, wideGroupSize / groupSize, 1, out + wideGroupSize);
}

#undef AVX512_FUNCTION

constexpr Kernels avx512Kernels { &wrapPhasesAvx2, &locatePointsAvx2, &readAvx512 };

#endif

KernelChoice<Kernels> choice { portableKernels };

// Picks the fastest version once, before any voice can read.
[[maybe_unused]] const bool fastestChosen = choice.chooseFastest (avx2(), avx512());
} // namespace

const Kernels& portable() noexcept { return portableKernels; }

const Kernels* avx2() noexcept
{
#if TARNWICK_AVX2_KERNELS
    return runnableOrNull<avx2Kernels, processorRunsAvx2>();
#else
    return nullptr;
#endif
}

const Kernels* avx512() noexcept
{
#if TARNWICK_AVX2_KERNELS
    return runnableOrNull<avx512Kernels, processorRunsAvx512>();
#else
    return nullptr;
#endif
}

const Kernels& active() noexcept { return choice.get(); }

void setActive (const Kernels& kernels) noexcept { choice.set (kernels); }
} // namespace WaveReadKernels
