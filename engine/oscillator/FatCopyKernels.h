#pragma once

#include <cstdint>

// The per-sample advance of the oscillators' "Fat" copies: each copy moves by its oscillator's step
// times its spread factor and wraps into [0, 2 pi). Above fat 0.8 the factor of every copy but the
// first is also moved by up to +-10 cents, by a fresh unit value per copy and sample from the voice's
// generator: juce::Random's 48-bit congruential sequence, taken as nextFloat takes it.
//
// The advance is written once over a lane type (engine/math/Lanes.h) and built for the baseline
// x86-64 processor and AVX2 (four copies per vector) and for AVX-512 (all eight jittering copies in
// one); the fastest one the processor runs is chosen once at start-up. All do the same double-precision operations in the same order
// without fused multiply-adds and draw the same values, so they give the same phases and leave the
// same seed, bit for bit.
namespace FatCopyKernels
{
constexpr int numCopies = 9; // copy 0 runs at the oscillator's own pitch
constexpr int drawsPerOscillator = numCopies - 1; // copy 0 never jitters
constexpr int maxOscillators = 3;

// One oscillator's copies in one sample. No member initialisers: the voice fills the fields of a
// local array each sample, and zeroing it first costs more than the advance of a copy.
struct CopyAdvance
{
    double* phases; // numCopies phases, advanced and wrapped in place
    const double* factors; // numCopies spread factors
    double step; // radians at the oscillator's own pitch
    double jitter; // 0..1, the share of ten cents a draw may move a copy (jittered only)
};

struct Kernels
{
    // Advances one oscillator's copies at their spread factors.
    void (*advance) (const CopyAdvance& copies) noexcept;
    // Advances count (at most maxOscillators) oscillators' copies with jitter. The generator at seed
    // gives copies 1..8 of the first oscillator their values in turn, then those of the next; returns
    // the seed after the last draw, as the generator would hold it.
    std::int64_t (*advanceJittered) (const CopyAdvance* oscillators, int count, std::int64_t seed) noexcept;
};

const Kernels& portable() noexcept;
const Kernels* avx2() noexcept; // nullptr when the processor cannot run it
const Kernels* avx512() noexcept; // the same
const Kernels& active() noexcept;
void setActive (const Kernels& kernels) noexcept; // for tests that compare the versions
} // namespace FatCopyKernels
