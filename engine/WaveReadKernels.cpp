/*
 * Runs the batched wavetable reads of one sample, in two sets of loops behind a table of function
 * pointers: portable C++ loops and AVX2 loops, picked once when the program starts. A caller fills
 * ReadPoints with wrapPhases and then locatePoints, clears an output, then adds frame, pulse or
 * sync reads into it. The add kernels read cycle, index and fraction, so locatePoints must run
 * before them. active() returns the current table through an atomic pointer, and setActive swaps
 * that table.
 */
#include "engine/WaveReadKernels.h"
#include "engine/CpuFeatures.h"

#include <atomic>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // The AVX2 loops are built only with GCC-compatible compilers on x86; on other targets avx2()
    // returns nullptr and the portable table stays active.
    #define TARNWICK_AVX2_KERNELS 1
    #include <immintrin.h>
#else
    #define TARNWICK_AVX2_KERNELS 0
#endif

namespace WaveReadKernels
{
namespace
{
// Padding lanes from count up to padded are set to phase 0, so the loops that run over padded
// lanes read the first two samples there. For example, count 9 gives padded 12 and zeroes lanes 9
// to 11.
void wrapPhasesPortable (const double* phases, int count, ReadPoints& points) noexcept
{
    points.count = count;
    points.padded = paddedCount (count);
    for (int j = 0; j < count; ++j)
        points.phaseInCycle[j] = OscillatorMath::wrapPhase (phases[j]);
    for (int j = count; j < points.padded; ++j)
        points.phaseInCycle[j] = 0.0;
}

// Covers the padding lanes as well as count, as the AVX2 groups do, so every lane has a valid
// index and fraction.
void locatePointsPortable (ReadPoints& points) noexcept
{
    for (int j = 0; j < points.padded; ++j)
        locatePoint (points, j);
}

template <bool blendLevels, bool blendFrames>
void addFrameGroups (const FrameRead& read, const ReadPoints& points, double* out) noexcept
{
    // Each call handles one group of four. out must hold padded lanes, and the padding lanes of
    // out are added to as well.
    for (int g = 0; g < points.padded; g += groupSize)
        addFramesAt<blendLevels, blendFrames> (read, points.index + g, points.fraction + g, out + g, groupSize);
}

void addFramesPortable (const FrameRead& read, const ReadPoints& points, double* out) noexcept
{
    // The two flags are resolved once per call, so the inner loops are compiled without per-sample
    // branches.
    if (read.blendLevels)
        read.blendFrames ? addFrameGroups<true, true> (read, points, out) : addFrameGroups<true, false> (read, points, out);
    else
        read.blendFrames ? addFrameGroups<false, true> (read, points, out) : addFrameGroups<false, false> (read, points, out);
}

// Loops over count lanes only; the AVX2 version writes whole groups, padding lanes included.
void addPulsePortable (const PulseRead& read, const ReadPoints& points, double* out) noexcept
{
    addPulseAt (read, points.cycle, points.index, points.fraction, out, points.count);
}

void addSyncPortable (const SyncRead& read, const ReadPoints& points, double* out) noexcept
{
    addSyncAt (read, points.cycle, out, points.count);
}

void clearPortable (double* out, int lanes) noexcept { std::fill (out, out + lanes, 0.0); }

// The order must match the fields of Kernels: clear, wrapPhases, locatePoints, addFrames,
// addPulse, addSync.
constexpr Kernels portableKernels { &clearPortable,    &wrapPhasesPortable, &locatePointsPortable,
                                    &addFramesPortable, &addPulsePortable,   &addSyncPortable };

#if TARNWICK_AVX2_KERNELS
// Only these functions use AVX2; they run only after the processor has been checked. The target
// does not include FMA, so no multiply-add can be fused and the results match the portable loops.
#define AVX2_FUNCTION __attribute__ ((target ("avx2")))

AVX2_FUNCTION void wrapPhasesAvx2 (const double* phases, int count, ReadPoints& points) noexcept
{
    points.count = count;
    points.padded = paddedCount (count);

    const __m256d twoPi = _mm256_set1_pd (OscillatorMath::twoPi);
    const __m256d zero = _mm256_setzero_pd();
    for (int g = 0; g < points.padded; g += groupSize)
    {
        // The caller has just stored the phases one by one, so they are loaded one by one too: a
        // wide load of narrow stores still in flight would wait for them to retire. Lanes past
        // count read as phase 0.
        const int left = count - g;
        __m256d p = _mm256_setr_pd (phases[g], left > 1 ? phases[g + 1] : 0.0, left > 2 ? phases[g + 2] : 0.0,
                                    left > 3 ? phases[g + 3] : 0.0);

        // The common case of OscillatorMath::wrapPhase: in the cycle, or one cycle past it.
        p = _mm256_blendv_pd (p, _mm256_sub_pd (p, twoPi), _mm256_cmp_pd (p, twoPi, _CMP_GE_OQ));
        // A lane is still out of range if it was negative, or two or more cycles past. NaN also
        // counts as out of range, because ordered compares fail on NaN.
        const __m256d inCycle = _mm256_and_pd (_mm256_cmp_pd (p, zero, _CMP_GE_OQ), _mm256_cmp_pd (p, twoPi, _CMP_LT_OQ));
        _mm256_store_pd (points.phaseInCycle + g, p);

        // Mask 0xf means all four lanes are in the cycle. Any other lane is recomputed by the
        // scalar wrapPhase from its original phase. For example, phase 7.0 becomes 0.717 here, but
        // 13.0 leaves 6.717 and falls back. Padding lanes hold 0, so they never fall back and
        // never read past count.
        const int inCycleLanes = _mm256_movemask_pd (inCycle);
        if (inCycleLanes != 0xf)
            for (int lane = 0; lane < groupSize; ++lane)
                if ((inCycleLanes & (1 << lane)) == 0)
                    points.phaseInCycle[g + lane] = OscillatorMath::wrapPhase (phases[g + lane]);
    }
}

// Index and fraction of four cycle positions, as cyclePoint computes them. max (0, x) and
// min (1, x) keep the operand order of std::max (x, 0) and std::min (x, 1).
AVX2_FUNCTION inline __m256d locate (__m256d cycle, int* index) noexcept
{
    // Clamps to [0, 1] and scales like cyclePoint. For example, cycle 1.0 gives q = cycleLength,
    // which is truncated and then clamped to cycleLength - 1 with fraction 1.0, so the read lands
    // on the guard sample.
    const __m256d q = _mm256_mul_pd (_mm256_min_pd (_mm256_set1_pd (1.0), _mm256_max_pd (_mm256_setzero_pd(), cycle)),
                                     _mm256_set1_pd ((double) WavetableBank::cycleLength));
    const __m128i i = _mm_min_epi32 (_mm256_cvttpd_epi32 (q), _mm_set1_epi32 (WavetableBank::cycleLength - 1));
    // The aligned store needs 16-byte alignment. ReadPoints::index is alignas(16) and each group
    // is four ints, and otherIndex in addPulseAvx2 is aligned the same way.
    _mm_store_si128 (reinterpret_cast<__m128i*> (index), i);
    return _mm256_sub_pd (q, _mm256_cvtepi32_pd (i));
}

AVX2_FUNCTION void locatePointsAvx2 (ReadPoints& points) noexcept
{
    const __m256d twoPi = _mm256_set1_pd (OscillatorMath::twoPi);
    for (int g = 0; g < points.padded; g += groupSize)
    {
        // Divides rather than multiplying by a reciprocal, so cycle matches locatePoint bit for
        // bit.
        const __m256d cycle = _mm256_div_pd (_mm256_load_pd (points.phaseInCycle + g), twoPi);
        _mm256_store_pd (points.cycle + g, cycle);
        _mm256_store_pd (points.fraction + g, locate (cycle, points.index + g));
    }
}

inline double sampleAndNext (const float* row, int i) noexcept
{
    double bits;
    // One 8-byte copy fetches row[i] and row[i + 1] together. memcpy avoids reading floats through
    // a double pointer. Since i is at most cycleLength - 1, i + 1 is at most the guard sample.
    std::memcpy (&bits, row + i, sizeof bits);
    return bits;
}

// row[i] + (row[i + 1] - row[i]) x f at four points, from one 64-bit load per point.
AVX2_FUNCTION inline __m256d interpolateRow (const float* row, const int* i, __m256d f) noexcept
{
    // _mm_set_pd takes its high lane first, so the low half holds the pair for i0 and the high
    // half the pair for i2.
    const __m128 pairs02 = _mm_castpd_ps (_mm_set_pd (sampleAndNext (row, i[2]), sampleAndNext (row, i[0])));
    const __m128 pairs13 = _mm_castpd_ps (_mm_set_pd (sampleAndNext (row, i[3]), sampleAndNext (row, i[1])));
    const __m256d d02 = _mm256_cvtps_pd (pairs02); // r[i0], r[i0 + 1], r[i2], r[i2 + 1]
    const __m256d d13 = _mm256_cvtps_pd (pairs13);
    const __m256d sample = _mm256_unpacklo_pd (d02, d13); // r[i0], r[i1], r[i2], r[i3]
    const __m256d next = _mm256_unpackhi_pd (d02, d13);
    // The same order as interpolate: widen to double, then sample + (next - sample) × f.
    return _mm256_add_pd (sample, _mm256_mul_pd (_mm256_sub_pd (next, sample), f));
}

AVX2_FUNCTION inline __m256d blend (__m256d from, __m256d to, __m256d mix) noexcept
{
    // Matches the scalar v + (to - v) × mix, operand for operand.
    return _mm256_add_pd (from, _mm256_mul_pd (_mm256_sub_pd (to, from), mix));
}

template <bool blendLevels, bool blendFrames>
AVX2_FUNCTION void addFrameGroupsAvx2 (const FrameRead& read, const ReadPoints& points, double* out) noexcept
{
    const __m256d levelMix = _mm256_set1_pd (read.levelMix);
    const __m256d frameMix = _mm256_set1_pd (read.frameMix);
    const __m256d fade = _mm256_set1_pd (read.fade);
    const __m256d gain = _mm256_set1_pd (read.gain);
    const float* a0 = read.rows[0][0];
    const float* b0 = read.rows[0][1];
    const float* a1 = read.rows[1][0];
    const float* b1 = read.rows[1][1];

    for (int g = 0; g < points.padded; g += groupSize)
    {
        const int* i = points.index + g;
        const __m256d f = _mm256_load_pd (points.fraction + g);
        __m256d v = interpolateRow (a0, i, f);
        if constexpr (blendLevels)
            v = blend (v, interpolateRow (b0, i, f), levelMix);
        if constexpr (blendFrames)
        {
            __m256d w = interpolateRow (a1, i, f);
            if constexpr (blendLevels)
                w = blend (w, interpolateRow (b1, i, f), levelMix);
            v = blend (v, w, frameMix);
        }
        // gain × (v × fade) keeps the scalar grouping. Loads and stores are unaligned because out
        // carries no alignment promise.
        const __m256d sum = _mm256_add_pd (_mm256_loadu_pd (out + g), _mm256_mul_pd (gain, _mm256_mul_pd (v, fade)));
        _mm256_storeu_pd (out + g, sum);
    }
}

AVX2_FUNCTION void addFramesAvx2 (const FrameRead& read, const ReadPoints& points, double* out) noexcept
{
    if (read.blendLevels)
        read.blendFrames ? addFrameGroupsAvx2<true, true> (read, points, out)
                         : addFrameGroupsAvx2<true, false> (read, points, out);
    else
        read.blendFrames ? addFrameGroupsAvx2<false, true> (read, points, out)
                         : addFrameGroupsAvx2<false, false> (read, points, out);
}

AVX2_FUNCTION inline __m256d readLevelsAvx2 (const PulseRead& read, const int* index, __m256d fraction) noexcept
{
    const __m256d sampleA = interpolateRow (read.rows[0], index, fraction);
    // levelMix is one value for all four lanes, so this branch is uniform, as in readLevels.
    if (read.levelMix <= 0.0)
        return sampleA;
    return blend (sampleA, interpolateRow (read.rows[1], index, fraction), _mm256_set1_pd (read.levelMix));
}

AVX2_FUNCTION void addPulseAvx2 (const PulseRead& read, const ReadPoints& points, double* out) noexcept
{
    const __m256d width = _mm256_set1_pd (read.width);
    const __m256d pulseGain = _mm256_set1_pd (read.pulseGain);
    const __m256d fade = _mm256_set1_pd (read.fade);
    const __m256d gain = _mm256_set1_pd (read.gain);
    for (int g = 0; g < points.padded; g += groupSize)
    {
        __m256d shifted = _mm256_sub_pd (_mm256_load_pd (points.cycle + g), width);
        // Wraps into [0, 1). For example, cycle 0.1 with width 0.3 gives -0.2, then 0.8.
        shifted = _mm256_sub_pd (shifted, _mm256_floor_pd (shifted));
        alignas (16) int otherIndex[groupSize];
        const __m256d otherFraction = locate (shifted, otherIndex);

        const __m256d saw = readLevelsAvx2 (read, points.index + g, _mm256_load_pd (points.fraction + g));
        const __m256d otherSaw = readLevelsAvx2 (read, otherIndex, otherFraction);
        // (saw - otherSaw) × pulseGain × fade is multiplied left to right, as in addPulseAt.
        const __m256d v = _mm256_mul_pd (_mm256_mul_pd (_mm256_sub_pd (saw, otherSaw), pulseGain), fade);
        _mm256_storeu_pd (out + g, _mm256_add_pd (_mm256_loadu_pd (out + g), _mm256_mul_pd (gain, v)));
    }
}

AVX2_FUNCTION inline __m256d blepAvx2 (__m256d x) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d twoX = _mm256_mul_pd (_mm256_set1_pd (2.0), x);
    const __m256d square = _mm256_mul_pd (x, x);
    const __m256d after = _mm256_sub_pd (_mm256_sub_pd (twoX, square), one);
    const __m256d before = _mm256_add_pd (_mm256_add_pd (square, twoX), one);
    // Both polynomials are computed and one is selected on x ≥ 0. Their operand order matches
    // blep: (2x - x²) - 1 and (x² + 2x) + 1.
    return _mm256_blendv_pd (before, after, _mm256_cmp_pd (x, _mm256_setzero_pd(), _CMP_GE_OQ));
}

// readSync at four points: both corrections are computed in every lane and kept where they apply.
AVX2_FUNCTION void addSyncAvx2 (const SyncRead& read, const ReadPoints& points, double* out) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d ratio = _mm256_set1_pd (read.ratio);
    const __m256d c = _mm256_set1_pd (read.cyclesPerSample);
    const __m256d slaveStep = _mm256_set1_pd (read.ratio * read.cyclesPerSample);
    const __m256d lastStep = _mm256_set1_pd (1.0 - read.cyclesPerSample);
    const __m256d resetHeight = _mm256_set1_pd (read.resetHeight);
    const __m256d offset = _mm256_set1_pd (read.offset);
    const __m256d syncGain = _mm256_set1_pd (read.syncGain);
    const __m256d fade = _mm256_set1_pd (read.fade);
    const __m256d gain = _mm256_set1_pd (read.gain);
    // A mask with every bit set except the sign bit; ANDing with it gives |x|.
    const __m256d magnitude = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffLL));

    for (int g = 0; g < points.padded; g += groupSize)
    {
        const __m256d cycle = _mm256_load_pd (points.cycle + g);
        const __m256d h = _mm256_mul_pd (ratio, cycle);
        __m256d n = _mm256_sub_pd (_mm256_mul_pd (_mm256_set1_pd (2.0), _mm256_sub_pd (h, _mm256_floor_pd (h))), one);

        // wrap is the nearest whole slave cycle and sinceWrap the signed distance to it. Requiring
        // 1 ≤ wrap < ratio leaves the cycle ends to the reset correction.
        const __m256d wrap = _mm256_floor_pd (_mm256_add_pd (h, _mm256_set1_pd (0.5)));
        const __m256d sinceWrap = _mm256_sub_pd (h, wrap);
        const __m256d nearWrap = _mm256_and_pd (
            _mm256_and_pd (_mm256_cmp_pd (wrap, one, _CMP_GE_OQ), _mm256_cmp_pd (wrap, ratio, _CMP_LT_OQ)),
            _mm256_cmp_pd (slaveStep, _mm256_and_pd (sinceWrap, magnitude), _CMP_GT_OQ));
        // blepAvx2 runs in every lane, even far from a wrap; the mask keeps it only near one.
        n = _mm256_blendv_pd (n, _mm256_sub_pd (n, blepAvx2 (_mm256_div_pd (sinceWrap, slaveStep))), nearWrap);

        const __m256d afterReset = _mm256_cmp_pd (cycle, c, _CMP_LT_OQ);
        const __m256d beforeReset = _mm256_cmp_pd (cycle, lastStep, _CMP_GT_OQ);
        // afterReset wins where both masks are set, like the if/else if in readSync. For example,
        // with c = 0.01 and cycle 0.995, fromReset = -0.5 and blep gives 0.25.
        const __m256d fromReset = _mm256_blendv_pd (_mm256_div_pd (_mm256_sub_pd (cycle, one), c),
                                                    _mm256_div_pd (cycle, c), afterReset);
        n = _mm256_blendv_pd (n, _mm256_sub_pd (n, _mm256_mul_pd (blepAvx2 (fromReset), resetHeight)),
                              _mm256_or_pd (afterReset, beforeReset));

        const __m256d v = _mm256_mul_pd (_mm256_mul_pd (_mm256_sub_pd (n, offset), syncGain), fade);
        _mm256_storeu_pd (out + g, _mm256_add_pd (_mm256_loadu_pd (out + g), _mm256_mul_pd (gain, v)));
    }
}

// Zeroes with the same width as the loops that add to out load it.
AVX2_FUNCTION void clearAvx2 (double* out, int lanes) noexcept
{
    // lanes must be a multiple of four, or the last store would write past lanes.
    for (int g = 0; g < lanes; g += groupSize)
        _mm256_storeu_pd (out + g, _mm256_setzero_pd());
}

// The same field order as portableKernels.
constexpr Kernels avx2Kernels { &clearAvx2, &wrapPhasesAvx2, &locatePointsAvx2, &addFramesAvx2, &addPulseAvx2, &addSyncAvx2 };

#endif

// Starts at the portable table, so any read before the initialiser below sees a usable table.
std::atomic<const Kernels*> activeKernels { &portableKernels };

// Picks the fastest version once, before any voice can read.
[[maybe_unused]] const bool activeKernelsChosen = []
{
    // avx2() performs the processor check, so the AVX2 table is stored only where it can run.
    if (const auto* fastest = avx2())
        activeKernels.store (fastest, std::memory_order_relaxed);
    return true;
}();
} // namespace

const Kernels& portable() noexcept { return portableKernels; }

const Kernels* avx2() noexcept
{
#if TARNWICK_AVX2_KERNELS
    // The check runs once, on the first call; later calls reuse the stored result.
    static const bool available = processorRunsAvx2();
    return available ? &avx2Kernels : nullptr;
#else
    return nullptr;
#endif
}

// Returns the table current at the call. A caller that keeps the reference goes on using that
// table after a later setActive.
const Kernels& active() noexcept { return *activeKernels.load (std::memory_order_relaxed); }

// Stores only a pointer, so kernels must outlive every use; the two static tables do.
void setActive (const Kernels& kernels) noexcept { activeKernels.store (&kernels, std::memory_order_relaxed); }
} // namespace WaveReadKernels
