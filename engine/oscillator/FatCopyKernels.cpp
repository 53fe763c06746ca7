#include "engine/oscillator/FatCopyKernels.h"
#include "engine/math/CpuFeatures.h"
#include "engine/math/KernelChoice.h"
#include "engine/oscillator/OscillatorMath.h"

#include <array>
#include <atomic>
#include <limits>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    #define TARNWICK_AVX2_KERNELS 1
    #include <immintrin.h>
#else
    #define TARNWICK_AVX2_KERNELS 0
#endif

namespace FatCopyKernels
{
namespace
{
using OscillatorMath::twoPi;
using OscillatorMath::wrapPhase;

constexpr int maxDraws = maxOscillators * drawsPerOscillator;
constexpr std::uint64_t seedMask = 0xffffffffffffULL; // the generator keeps 48 bits

// The generator's state k + 1 draws after state s is multiplier[k] * s + increment[k] mod 2^48, so
// every draw of a sample follows from the seed the sample starts with and none waits for the one
// before it. The low and high 32 bits of each multiplier are kept apart for 32-bit lane multiplies.
struct Jumps
{
    alignas (64) std::uint64_t multiplier[maxDraws] {};
    alignas (64) std::uint64_t multiplierLow[maxDraws] {};
    alignas (64) std::uint64_t multiplierHigh[maxDraws] {};
    alignas (64) std::uint64_t increment[maxDraws] {};
};

constexpr Jumps makeJumps() noexcept
{
    constexpr std::uint64_t step = 0x5deece66dULL, add = 11;
    Jumps jumps;
    std::uint64_t a = step, c = add;
    for (int k = 0; k < maxDraws; ++k)
    {
        jumps.multiplier[k] = a;
        jumps.multiplierLow[k] = a & 0xffffffffULL;
        jumps.multiplierHigh[k] = a >> 32;
        jumps.increment[k] = c;
        a = (a * step) & seedMask;
        c = (c * step + add) & seedMask;
    }
    return jumps;
}

constexpr Jumps jumps = makeJumps();

// The state after draw k (0-based) of a sample that starts at seed; only its bits 16..47 are used
// as a value, and the seed the generator keeps is its low 48 bits.
inline std::uint64_t stateAfterDraw (std::uint64_t seed, int k) noexcept
{
    return jumps.multiplier[k] * seed + jumps.increment[k];
}

std::int64_t seedAfterDraws (std::int64_t seed, int count) noexcept
{
    return count > 0 ? (std::int64_t) (stateAfterDraw ((std::uint64_t) seed, count - 1) & seedMask) : seed;
}

constexpr float belowOne = 1.0f - std::numeric_limits<float>::epsilon();

// juce::Random::nextFloat from the state it steps to.
inline float unitFloat (std::uint64_t state) noexcept
{
    constexpr float scale = (float) std::numeric_limits<std::uint32_t>::max() + 1.0f; // 2^32
    const float value = (float) (std::uint32_t) (state >> 16) / scale;
    return value == 1.0f ? belowOne : value;
}

// A copy's pitch factor for a unit value: up to +-10 cents at full jitter. Value is a double or a
// vector of them; every lane goes through the same operations in the same order. Vectors go by
// reference (see smallExp2Into).
template <typename Value>
[[gnu::always_inline]] inline void jitterFactorInto (const Value& unit, const Value& jitter, Value& factor) noexcept
{
    const Value exponent = (2.0 * unit - 1.0) * jitter * 10.0 / 1200.0;
    OscillatorMath::smallExp2Into (exponent, factor);
}

inline double jitterFactor (double unit, double jitter) noexcept
{
    double factor;
    jitterFactorInto (unit, jitter, factor);
    return factor;
}

void advancePortable (const CopyAdvance& copies) noexcept
{
    for (int c = 0; c < numCopies; ++c)
        copies.phases[c] = wrapPhase (copies.phases[c] + copies.factors[c] * copies.step);
}

std::int64_t advanceJitteredPortable (const CopyAdvance* oscillators, int count, std::int64_t seed) noexcept
{
    const auto start = (std::uint64_t) seed;
    for (int o = 0; o < count; ++o)
    {
        const auto& copies = oscillators[o];
        copies.phases[0] = wrapPhase (copies.phases[0] + copies.factors[0] * copies.step);
        for (int c = 1; c < numCopies; ++c)
        {
            const float unit = unitFloat (stateAfterDraw (start, o * drawsPerOscillator + c - 1));
            const double factor = copies.factors[c] * jitterFactor ((double) unit, copies.jitter);
            copies.phases[c] = wrapPhase (copies.phases[c] + factor * copies.step);
        }
    }
    return seedAfterDraws (seed, count * drawsPerOscillator);
}

constexpr Kernels portableKernels { &advancePortable, &advanceJitteredPortable };

#if TARNWICK_AVX2_KERNELS
// Only these functions use AVX2; they run only after the processor has been checked. The target
// does not include FMA, so no multiply-add can be fused and the results match the portable loops.
#define AVX2_FUNCTION __attribute__ ((target ("avx2")))

// Four phases advanced by factors x step and wrapped as wrapPhase wraps them: one cycle off in
// the vector, anything further out (or not finite) lane by lane.
AVX2_FUNCTION inline void advanceFourAvx2 (double* phases, __m256d factors, __m256d step) noexcept
{
    const __m256d cycle = _mm256_set1_pd (twoPi);
    const __m256d advanced = _mm256_add_pd (_mm256_loadu_pd (phases), _mm256_mul_pd (factors, step));
    // Subtracting 0 leaves a phase as it is, so the wrap is a masked subtraction.
    const __m256d wrapped = _mm256_sub_pd (advanced, _mm256_and_pd (_mm256_cmp_pd (advanced, cycle, _CMP_GE_OQ), cycle));
    const __m256d inCycle = _mm256_and_pd (_mm256_cmp_pd (wrapped, _mm256_setzero_pd(), _CMP_GE_OQ),
                                           _mm256_cmp_pd (wrapped, cycle, _CMP_LT_OQ));
    _mm256_storeu_pd (phases, wrapped);

    const int inCycleLanes = _mm256_movemask_pd (inCycle);
    if (inCycleLanes != 0xf)
    {
        alignas (32) double unwrapped[4];
        _mm256_store_pd (unwrapped, advanced);
        for (int lane = 0; lane < 4; ++lane)
            if ((inCycleLanes & (1 << lane)) == 0)
                phases[lane] = wrapPhase (unwrapped[lane]);
    }
}

AVX2_FUNCTION inline __m256i loadJumps (const std::uint64_t* table, int first) noexcept
{
    return _mm256_load_si256 (reinterpret_cast<const __m256i*> (table + first));
}

// unitFloat of draws first..first+3 of a sample starting at the seed given in its 32-bit halves,
// as doubles. The state's bits 16..47 go to double exactly, scaling by 2^-32 is exact, and the
// conversion to float is the one rounding nextFloat makes; a value rounded up to 1 is the only
// one above belowOne.
AVX2_FUNCTION inline __m256d unitValuesAvx2 (__m256i seedLow, __m256i seedHigh, int first) noexcept
{
    const __m256i multiplierLow = loadJumps (jumps.multiplierLow, first);

    // multiplier x seed mod 2^64 from 32 x 32-bit products; the high halves' product only
    // reaches bit 64 and above.
    const __m256i low = _mm256_mul_epu32 (multiplierLow, seedLow);
    const __m256i cross = _mm256_add_epi64 (_mm256_mul_epu32 (multiplierLow, seedHigh),
                                            _mm256_mul_epu32 (loadJumps (jumps.multiplierHigh, first), seedLow));
    const __m256i state = _mm256_add_epi64 (_mm256_add_epi64 (low, _mm256_slli_epi64 (cross, 32)), loadJumps (jumps.increment, first));
    const __m256i value = _mm256_srli_epi64 (_mm256_slli_epi64 (state, 16), 32); // bits 16..47

    // A value below 2^52 placed in the mantissa of 2^52, minus 2^52, is that value as a double.
    const __m256d twoTo52 = _mm256_set1_pd (4503599627370496.0);
    const __m256d exact = _mm256_sub_pd (_mm256_or_pd (_mm256_castsi256_pd (value), twoTo52), twoTo52);
    const __m256d unit = _mm256_cvtps_pd (_mm256_cvtpd_ps (_mm256_mul_pd (exact, _mm256_set1_pd (1.0 / 4294967296.0))));
    return _mm256_min_pd (unit, _mm256_set1_pd ((double) belowOne));
}

AVX2_FUNCTION void advanceAvx2 (const CopyAdvance& copies) noexcept
{
    copies.phases[0] = wrapPhase (copies.phases[0] + copies.factors[0] * copies.step);
    const __m256d step = _mm256_set1_pd (copies.step);
    for (int c = 1; c < numCopies; c += 4)
        advanceFourAvx2 (copies.phases + c, _mm256_loadu_pd (copies.factors + c), step);
}

AVX2_FUNCTION std::int64_t advanceJitteredAvx2 (const CopyAdvance* oscillators, int count, std::int64_t seed) noexcept
{
    const auto start = (std::uint64_t) seed & seedMask;
    const __m256i seedLow = _mm256_set1_epi64x ((long long) (start & 0xffffffffULL));
    const __m256i seedHigh = _mm256_set1_epi64x ((long long) (start >> 32));

    for (int o = 0; o < count; ++o)
    {
        const auto& copies = oscillators[o];
        copies.phases[0] = wrapPhase (copies.phases[0] + copies.factors[0] * copies.step);
        const __m256d step = _mm256_set1_pd (copies.step);
        const __m256d jitter = _mm256_set1_pd (copies.jitter);
        for (int c = 1; c < numCopies; c += 4)
        {
            const __m256d unit = unitValuesAvx2 (seedLow, seedHigh, o * drawsPerOscillator + c - 1);
            __m256d jitterFactors;
            jitterFactorInto (unit, jitter, jitterFactors);
            const __m256d factors = _mm256_mul_pd (_mm256_loadu_pd (copies.factors + c), jitterFactors);
            advanceFourAvx2 (copies.phases + c, factors, step);
        }
    }
    return seedAfterDraws (seed, count * drawsPerOscillator);
}

constexpr Kernels avx2Kernels { &advanceAvx2, &advanceJitteredAvx2 };

// The same with all eight jittering copies of an oscillator in one register. AVX-512 brings FMA
// with it; the build never fuses a multiply and an add (-ffp-contract=off), so every operation
// rounds on its own, as in the other versions.
#define AVX512_FUNCTION __attribute__ ((target ("avx512f,avx512dq")))

AVX512_FUNCTION inline __m512d broadcast8 (double value) noexcept { return _mm512_set1_pd (value); }

AVX512_FUNCTION inline void advanceEightAvx512 (double* phases, __m512d factors, __m512d step) noexcept
{
    const __m512d cycle = broadcast8 (twoPi);
    const __m512d advanced = _mm512_add_pd (_mm512_loadu_pd (phases), _mm512_mul_pd (factors, step));
    const __m512d wrapped = _mm512_mask_sub_pd (advanced, _mm512_cmp_pd_mask (advanced, cycle, _CMP_GE_OQ), advanced, cycle);
    const __mmask8 inCycle = (__mmask8) (_mm512_cmp_pd_mask (wrapped, _mm512_setzero_pd(), _CMP_GE_OQ)
                                         & _mm512_cmp_pd_mask (wrapped, cycle, _CMP_LT_OQ));
    _mm512_storeu_pd (phases, wrapped);

    if (inCycle != 0xff)
    {
        alignas (64) double unwrapped[8];
        _mm512_store_pd (unwrapped, advanced);
        for (int lane = 0; lane < 8; ++lane)
            if ((inCycle & (1 << lane)) == 0)
                phases[lane] = wrapPhase (unwrapped[lane]);
    }
}

// unitFloat of draws first..first+7; see unitValuesAvx2.
AVX512_FUNCTION inline __m512d unitValuesAvx512 (__m512i seed, int first) noexcept
{
    const __m512i state = _mm512_add_epi64 (_mm512_mullo_epi64 (_mm512_load_si512 (jumps.multiplier + first), seed),
                                            _mm512_load_si512 (jumps.increment + first));
    const __m512i value = _mm512_srli_epi64 (_mm512_slli_epi64 (state, 16), 32); // bits 16..47
    const __m512d exact = _mm512_cvtepu64_pd (value);
    const __m512d unit = _mm512_cvtps_pd (_mm512_cvtpd_ps (_mm512_mul_pd (exact, broadcast8 (1.0 / 4294967296.0))));
    return _mm512_min_pd (unit, broadcast8 ((double) belowOne));
}

AVX512_FUNCTION void advanceAvx512 (const CopyAdvance& copies) noexcept
{
    copies.phases[0] = wrapPhase (copies.phases[0] + copies.factors[0] * copies.step);
    advanceEightAvx512 (copies.phases + 1, _mm512_loadu_pd (copies.factors + 1), broadcast8 (copies.step));
}

AVX512_FUNCTION std::int64_t advanceJitteredAvx512 (const CopyAdvance* oscillators, int count, std::int64_t seed) noexcept
{
    const __m512i start = _mm512_set1_epi64 ((long long) ((std::uint64_t) seed & seedMask));
    for (int o = 0; o < count; ++o)
    {
        const auto& copies = oscillators[o];
        copies.phases[0] = wrapPhase (copies.phases[0] + copies.factors[0] * copies.step);
        const __m512d unit = unitValuesAvx512 (start, o * drawsPerOscillator);
        const __m512d jitter = broadcast8 (copies.jitter);
        __m512d jitterFactors;
        jitterFactorInto (unit, jitter, jitterFactors);
        const __m512d factors = _mm512_mul_pd (_mm512_loadu_pd (copies.factors + 1), jitterFactors);
        advanceEightAvx512 (copies.phases + 1, factors, broadcast8 (copies.step));
    }
    return seedAfterDraws (seed, count * drawsPerOscillator);
}


constexpr Kernels avx512Kernels { &advanceAvx512, &advanceJitteredAvx512 };
#endif

KernelChoice<Kernels> choice { portableKernels };

// Picks the fastest version once, before any voice can advance.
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
    return runnableOrNull<avx512Kernels, processorRunsAvx512Dq>();
#else
    return nullptr;
#endif
}

const Kernels& active() noexcept { return choice.get(); }

void setActive (const Kernels& kernels) noexcept { choice.set (kernels); }
} // namespace FatCopyKernels
