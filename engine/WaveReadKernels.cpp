#include "engine/WaveReadKernels.h"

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

template <bool blendLevels, bool blendFrames>
void addFrameGroups (const FrameRead& read, const ReadPoints& points, double* out) noexcept
{
    for (int g = 0; g < points.padded; g += groupSize)
        addFramesAt<blendLevels, blendFrames> (read, points.index + g, points.fraction + g, out + g, groupSize);
}

void addFramesPortable (const FrameRead& read, const ReadPoints& points, double* out) noexcept
{
    if (read.blendLevels)
        read.blendFrames ? addFrameGroups<true, true> (read, points, out) : addFrameGroups<true, false> (read, points, out);
    else
        read.blendFrames ? addFrameGroups<false, true> (read, points, out) : addFrameGroups<false, false> (read, points, out);
}

constexpr Kernels portableKernels { &wrapPhasesPortable, &locatePointsPortable, &addFramesPortable };

#if TARNWICK_AVX2_KERNELS
// Only these functions use AVX2; they run only after the processor has been checked. The target
// does not include FMA, so no multiply-add can be fused and the results match the portable loops.
#define AVX2_FUNCTION __attribute__ ((target ("avx2")))

AVX2_FUNCTION void wrapPhasesAvx2 (const double* phases, int count, ReadPoints& points) noexcept
{
    points.count = count;
    points.padded = paddedCount (count);
    alignas (32) double in[capacity] {};
    std::memcpy (in, phases, sizeof (double) * (size_t) count);

    const __m256d twoPi = _mm256_set1_pd (OscillatorMath::twoPi);
    const __m256d zero = _mm256_setzero_pd();
    for (int g = 0; g < points.padded; g += groupSize)
    {
        // The common case of OscillatorMath::wrapPhase: in the cycle, or one cycle past it.
        __m256d p = _mm256_load_pd (in + g);
        p = _mm256_blendv_pd (p, _mm256_sub_pd (p, twoPi), _mm256_cmp_pd (p, twoPi, _CMP_GE_OQ));
        const __m256d inCycle = _mm256_and_pd (_mm256_cmp_pd (p, zero, _CMP_GE_OQ), _mm256_cmp_pd (p, twoPi, _CMP_LT_OQ));
        _mm256_store_pd (points.phaseInCycle + g, p);

        const int inCycleLanes = _mm256_movemask_pd (inCycle);
        if (inCycleLanes != 0xf)
            for (int lane = 0; lane < groupSize; ++lane)
                if ((inCycleLanes & (1 << lane)) == 0)
                    points.phaseInCycle[g + lane] = OscillatorMath::wrapPhase (in[g + lane]);
    }
}

AVX2_FUNCTION void locatePointsAvx2 (ReadPoints& points) noexcept
{
    const __m256d twoPi = _mm256_set1_pd (OscillatorMath::twoPi);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d length = _mm256_set1_pd ((double) WavetableBank::cycleLength);
    const __m128i lastIndex = _mm_set1_epi32 (WavetableBank::cycleLength - 1);
    for (int g = 0; g < points.padded; g += groupSize)
    {
        const __m256d cycle = _mm256_div_pd (_mm256_load_pd (points.phaseInCycle + g), twoPi);
        _mm256_store_pd (points.cycle + g, cycle);
        // max (0, x) and min (1, x) keep the operand order of std::max (x, 0) and std::min (x, 1).
        const __m256d q = _mm256_mul_pd (_mm256_min_pd (one, _mm256_max_pd (zero, cycle)), length);
        const __m128i index = _mm_min_epi32 (_mm256_cvttpd_epi32 (q), lastIndex);
        _mm_store_si128 (reinterpret_cast<__m128i*> (points.index + g), index);
        _mm256_store_pd (points.fraction + g, _mm256_sub_pd (q, _mm256_cvtepi32_pd (index)));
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

constexpr Kernels avx2Kernels { &wrapPhasesAvx2, &locatePointsAvx2, &addFramesAvx2 };

bool processorRunsAvx2() noexcept
{
    __builtin_cpu_init(); // may run before the library's own start-up code
    return __builtin_cpu_supports ("avx2");
}
#endif

std::atomic<const Kernels*> activeKernels { &portableKernels };

// Picks the fastest version once, before any voice can read.
[[maybe_unused]] const bool activeKernelsChosen = []
{
    if (const auto* fastest = avx2())
        activeKernels.store (fastest, std::memory_order_relaxed);
    return true;
}();
} // namespace

const Kernels& portable() noexcept { return portableKernels; }

const Kernels* avx2() noexcept
{
#if TARNWICK_AVX2_KERNELS
    static const bool available = processorRunsAvx2();
    return available ? &avx2Kernels : nullptr;
#else
    return nullptr;
#endif
}

const Kernels& active() noexcept { return *activeKernels.load (std::memory_order_relaxed); }

void setActive (const Kernels& kernels) noexcept { activeKernels.store (&kernels, std::memory_order_relaxed); }
} // namespace WaveReadKernels
