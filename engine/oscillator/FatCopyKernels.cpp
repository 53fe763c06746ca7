#include "engine/oscillator/FatCopyKernels.h"
#include "engine/math/KernelChoice.h"
#include "engine/math/Lanes.h"
#include "engine/oscillator/OscillatorMath.h"
#include "engine/oscillator/PhaseWrapLanes.h"

#include <limits>

namespace FatCopyKernels
{
namespace
{
using OscillatorMath::wrapPhase;

constexpr int maxDraws = maxOscillators * drawsPerOscillator;
constexpr std::uint64_t seedMask = 0xffffffffffffULL; // the generator keeps 48 bits

// The generator's state k + 1 draws after state s is multiplier[k] * s + increment[k] mod 2^48, so
// every draw of a sample follows from the seed the sample starts with and none waits for the one
// before it.
struct Jumps
{
    alignas (64) std::uint64_t multiplier[maxDraws]{};
    alignas (64) std::uint64_t increment[maxDraws]{};
};

constexpr Jumps makeJumps() noexcept
{
    constexpr std::uint64_t step = 0x5deece66dULL, add = 11;
    Jumps jumps;
    std::uint64_t a = step, c = add;
    for (int k = 0; k < maxDraws; ++k)
    {
        jumps.multiplier[k] = a;
        jumps.increment[k] = c;
        a = (a * step) & seedMask;
        c = (c * step + add) & seedMask;
    }
    return jumps;
}

constexpr Jumps jumps = makeJumps();

std::int64_t seedAfterDraws (std::int64_t seed, int count) noexcept
{
    if (count <= 0)
        return seed;
    const std::uint64_t state = jumps.multiplier[count - 1] * (std::uint64_t) seed + jumps.increment[count - 1];
    return (std::int64_t) (state & seedMask);
}

constexpr float belowOne = 1.0f - std::numeric_limits<float>::epsilon();

// Lanes of phases advanced by factors x step and wrapped as wrapPhase wraps them.
template <typename L>
TARNWICK_LANES_INLINE void advanceLanes (double* phases, const typename L::Double& factors,
                                         const typename L::Double& step) noexcept
{
    typename L::Double advanced, wrapped;
    L::load (phases, advanced);
    advanced += factors * step;
    wrapPhaseLanes<L> (advanced, wrapped);
    L::store (wrapped, phases);
}

// juce::Random::nextFloat of draws first .. first + lanes - 1 of a sample starting at seed, as
// doubles. The state's bits 16..47 go to double exactly, scaling by 2^-32 is exact, and the
// conversion to float is the one rounding nextFloat makes; a value rounded up to 1 is the only one
// above belowOne.
template <typename L>
TARNWICK_LANES_INLINE void unitValues (const typename L::UInt64& seed, int first, typename L::Double& unit) noexcept
{
    using Double = typename L::Double;
    using UInt64 = typename L::UInt64;
    UInt64 multiplier, increment;
    std::memcpy (&multiplier, jumps.multiplier + first, sizeof multiplier);
    std::memcpy (&increment, jumps.increment + first, sizeof increment);
    const UInt64 state = multiplier * seed + increment;
    const UInt64 value = (state << 16) >> 32; // bits 16..47

    // A value below 2^52 placed in the mantissa of 2^52, minus 2^52, is that value as a double.
    Double twoTo52, highest;
    L::splat (4503599627370496.0, twoTo52);
    L::splat ((double) belowOne, highest);
    const Double exact = (Double) (value | (UInt64) twoTo52) - twoTo52;
    Double rounded;
    L::roundToFloat (exact * (1.0 / 4294967296.0), rounded);
    L::min (rounded, highest, unit);
}

// A copy's pitch factor for a unit value: up to +-10 cents at full jitter.
template <typename L>
TARNWICK_LANES_INLINE void jitterFactors (const typename L::Double& unit, const typename L::Double& jitter,
                                          typename L::Double& factor) noexcept
{
    const typename L::Double exponent = (2.0 * unit - 1.0) * jitter * 10.0 / 1200.0;
    OscillatorMath::smallExp2Into (exponent, factor);
}

template <typename L>
TARNWICK_LANES_INLINE void advanceBody (const CopyAdvance& copies) noexcept
{
    copies.phases[0] = wrapPhase (copies.phases[0] + copies.factors[0] * copies.step);
    typename L::Double step;
    L::splat (copies.step, step);
    for (int c = 1; c < numCopies; c += L::size)
    {
        typename L::Double factors;
        L::load (copies.factors + c, factors);
        advanceLanes<L> (copies.phases + c, factors, step);
    }
}

template <typename L>
TARNWICK_LANES_INLINE std::int64_t advanceJitteredBody (const CopyAdvance* oscillators, int count,
                                                        std::int64_t seed) noexcept
{
    const typename L::UInt64 start = ((std::uint64_t) seed & seedMask) + typename L::UInt64{};
    for (int o = 0; o < count; ++o)
    {
        const auto& copies = oscillators[o];
        copies.phases[0] = wrapPhase (copies.phases[0] + copies.factors[0] * copies.step);
        typename L::Double step, jitter;
        L::splat (copies.step, step);
        L::splat (copies.jitter, jitter);
        for (int c = 1; c < numCopies; c += L::size)
        {
            typename L::Double unit, jittered, factors;
            unitValues<L> (start, o * drawsPerOscillator + c - 1, unit);
            jitterFactors<L> (unit, jitter, jittered);
            L::load (copies.factors + c, factors);
            advanceLanes<L> (copies.phases + c, factors * jittered, step);
        }
    }
    return seedAfterDraws (seed, count * drawsPerOscillator);
}

// The eight jittering copies of an oscillator go in two four-lane groups, or one of eight.
static_assert (numCopies - 1 == 8);

using PortableLanes = Lanes<KernelTarget::baseline, 4>;
void advancePortable (const CopyAdvance& copies) noexcept { advanceBody<PortableLanes> (copies); }
std::int64_t advanceJitteredPortable (const CopyAdvance* oscillators, int count, std::int64_t seed) noexcept
{
    return advanceJitteredBody<PortableLanes> (oscillators, count, seed);
}
constexpr Kernels portableKernels{ &advancePortable, &advanceJitteredPortable };

#if TARNWICK_X86_KERNELS
using Avx2Lanes = Lanes<KernelTarget::avx2, 4>;
TARNWICK_TARGET_AVX2 void advanceAvx2 (const CopyAdvance& copies) noexcept { advanceBody<Avx2Lanes> (copies); }
TARNWICK_TARGET_AVX2 std::int64_t advanceJitteredAvx2 (const CopyAdvance* oscillators, int count,
                                                       std::int64_t seed) noexcept
{
    return advanceJitteredBody<Avx2Lanes> (oscillators, count, seed);
}
constexpr Kernels avx2Kernels{ &advanceAvx2, &advanceJitteredAvx2 };

using Avx512Lanes = Lanes<KernelTarget::avx512, 8>;
TARNWICK_TARGET_AVX512 void advanceAvx512 (const CopyAdvance& copies) noexcept { advanceBody<Avx512Lanes> (copies); }
TARNWICK_TARGET_AVX512 std::int64_t advanceJitteredAvx512 (const CopyAdvance* oscillators, int count,
                                                           std::int64_t seed) noexcept
{
    return advanceJitteredBody<Avx512Lanes> (oscillators, count, seed);
}
constexpr Kernels avx512Kernels{ &advanceAvx512, &advanceJitteredAvx512 };

KernelChoice<Kernels> choice{ portableKernels, &avx2Kernels, &avx512Kernels };
#else
KernelChoice<Kernels> choice{ portableKernels, nullptr, nullptr };
#endif

// Picks the fastest version once, before any voice can advance.
[[maybe_unused]] const bool fastestChosen = choice.chooseFastest();
} // namespace

const Kernels& portable() noexcept { return choice.portable; }
const Kernels* avx2() noexcept { return choice.version (KernelTarget::avx2); }
const Kernels* avx512() noexcept { return choice.version (KernelTarget::avx512); }
const Kernels& active() noexcept { return choice.get(); }
void setActive (const Kernels& kernels) noexcept { choice.set (kernels); }
} // namespace FatCopyKernels
