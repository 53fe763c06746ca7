#include "engine/oscillator/FatCopyKernels.h"
#include "engine/oscillator/OscillatorMath.h"

#include "support/KernelVersions.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using FatCopyKernels::CopyAdvance;
using OscillatorMath::twoPi;
constexpr int numCopies = FatCopyKernels::numCopies;
using Phases = std::array<double, numCopies>;

std::vector<std::pair<const char*, const FatCopyKernels::Kernels*>> runnableKernels()
{
    return runnableVersions (FatCopyKernels::portable(), FatCopyKernels::avx2(), FatCopyKernels::avx512());
}

// The advance written plainly: one generator call per copy, copy by copy, oscillator by oscillator.
void referenceAdvance (Phases& phases, const Phases& factors, double step, double jitter, juce::Random* random)
{
    for (int c = 0; c < numCopies; ++c)
    {
        double factor = factors[(size_t) c];
        if (random != nullptr && c > 0)
            factor *= OscillatorMath::smallExp2 ((2.0 * random->nextFloat() - 1.0) * jitter * 10.0 / 1200.0);
        phases[(size_t) c] = OscillatorMath::wrapPhase (phases[(size_t) c] + factor * step);
    }
}

Phases spreadFactors (double fat)
{
    constexpr double pattern[numCopies] = { 0.0, -0.25, 0.25, -0.5, 0.5, -0.75, 0.75, -1.0, 1.0 };
    Phases factors{};
    for (int c = 0; c < numCopies; ++c)
        factors[(size_t) c] = std::exp2 (pattern[c] * fat * 40.0 / 1200.0);
    return factors;
}

// The seed from which the generator's draw number (draw + 1) leaves a state whose value is the
// largest 32-bit number, which nextFloat rounds to 1 and replaces by the float below it.
juce::int64 seedDrawingTheTopValueAt (int draw)
{
    constexpr juce::uint64 multiplier = 0x5deece66dULL, mask = 0xffffffffffffULL;
    juce::uint64 inverse = multiplier; // Newton's iteration for the inverse of an odd number mod 2^64
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - multiplier * inverse;
    juce::uint64 state = (0xffffffffULL << 16) | 0x1234;
    for (int k = 0; k <= draw; ++k)
        state = (inverse * (state - 11)) & mask;
    return (juce::int64) state;
}

struct Scenario
{
    const char* name;
    int oscillators; // jittering oscillators per sample; 0: one to three, changing
    juce::int64 seed;
    double stepScale; // steps are up to this many radians
    bool steadyJitter; // jitter held for 500 samples at a time, as a steady fat amount holds it
    int reseedEvery; // the generator is reseeded from outside every so many samples (0: never)
    bool plainToo; // also advances a copy set without jitter each sample
};

// Every kernel against the plain advance, bit for bit, sample after sample: phases of all copies
// and the generator's seed afterwards. Steps and spread change every sample; large steps take the
// slow wrap, seeds beyond 48 bits or negative are reduced as the generator does, and the number of
// jittering oscillators, their jitter and the seed may change between samples.
TEST (FatCopyKernels, MatchThePlainAdvanceBitForBit)
{
    const Scenario scenarios[] = {
        { "three oscillators, jitter changing", 3, 1234, 0.3, false, 0, false },
        { "three oscillators, steady jitter", 3, 1234, 0.3, true, 0, false },
        { "two oscillators with a plain one", 2, 99, 0.5, true, 0, true },
        { "one oscillator", 1, 42, 0.1, true, 0, false },
        { "changing number of oscillators", 0, 4321, 0.3, true, 0, true },
        { "generator reseeded from outside", 0, 777, 0.3, true, 7, false },
        { "seed beyond 48 bits", 3, (juce::int64) 0x7abc123456789abcLL, 0.3, true, 0, false },
        { "negative seed", 3, -987654321012345LL, 0.3, false, 0, true },
        { "steps beyond a cycle", 3, 77, 20.0, true, 0, true },
    };

    for (const auto& [kernelName, kernels] : runnableKernels())
        for (const auto& scenario : scenarios)
        {
            SCOPED_TRACE (std::string (kernelName) + ", " + scenario.name);
            juce::Random settings (31337);
            juce::Random reference (scenario.seed);
            juce::int64 seed = scenario.seed;
            std::array<double, 3> slotJitters{ 0.99, 1.0, 0.5 };
            std::array<Phases, 4> phases{}, expected{};
            for (auto& oscillator : phases)
                for (auto& p : oscillator)
                    p = settings.nextDouble() * twoPi;
            expected = phases;

            for (int sample = 0; sample < 3000; ++sample)
            {
                if (scenario.reseedEvery > 0 && sample % scenario.reseedEvery == scenario.reseedEvery - 1)
                {
                    seed = settings.nextInt64();
                    reference.setSeed (seed);
                }
                if (! scenario.steadyJitter || sample % 500 == 499)
                    for (auto& j : slotJitters)
                        j = 0.01 + 0.99 * settings.nextDouble();
                const int count = scenario.oscillators > 0 ? scenario.oscillators : 1 + settings.nextInt (3);

                std::array<Phases, 4> factors{};
                std::array<CopyAdvance, 3> jittered{};
                for (size_t o = 0; o < 4; ++o)
                {
                    factors[o] = spreadFactors (settings.nextDouble());
                    const double step = settings.nextDouble() * scenario.stepScale;
                    const bool jitters = (int) o < count;
                    if (! jitters && ! (o == 3 && scenario.plainToo))
                        continue;
                    const double jitter = jitters ? slotJitters[o] : 0.0;
                    const CopyAdvance copies{ phases[o].data(), factors[o].data(), step, jitter };
                    if (jitters)
                        jittered[o] = copies;
                    else
                        kernels->advance (copies);
                    referenceAdvance (expected[o], factors[o], step, jitter, jitters ? &reference : nullptr);
                }
                seed = kernels->advanceJittered (jittered.data(), count, seed);

                ASSERT_EQ (seed, reference.getSeed()) << "sample " << sample;
                for (size_t o = 0; o < 4; ++o)
                    for (size_t c = 0; c < (size_t) numCopies; ++c)
                        ASSERT_TRUE (sameBits (phases[o][c], expected[o][c]))
                            << "sample " << sample << " oscillator " << o << " copy " << c << ": " << phases[o][c]
                            << " vs " << expected[o][c];
            }
        }
}

// nextFloat turns the largest values into the float just below 1; every draw position of a sample
// must do the same, and a draw-free call leaves the seed alone.
TEST (FatCopyKernels, TopValueAtEveryDrawPositionMatches)
{
    constexpr int draws = FatCopyKernels::maxOscillators * FatCopyKernels::drawsPerOscillator;
    for (const auto& [kernelName, kernels] : runnableKernels())
    {
        SCOPED_TRACE (kernelName);
        EXPECT_EQ (kernels->advanceJittered (nullptr, 0, 5555), 5555);

        for (int draw = 0; draw < draws; ++draw)
        {
            const auto seed = seedDrawingTheTopValueAt (draw);
            juce::Random probe (seed);
            for (int k = 0; k < draw; ++k)
                probe.nextInt();
            ASSERT_EQ (probe.nextFloat(), 1.0f - std::numeric_limits<float>::epsilon()) << "draw " << draw;

            const auto factors = spreadFactors (1.0);
            std::array<Phases, 3> phases{}, expected{};
            std::array<CopyAdvance, 3> copies{};
            juce::Random reference (seed);
            for (size_t o = 0; o < 3; ++o)
            {
                copies[o] = { phases[o].data(), factors.data(), 0.25, 1.0 };
                referenceAdvance (expected[o], factors, 0.25, 1.0, &reference);
            }
            ASSERT_EQ (kernels->advanceJittered (copies.data(), 3, seed), reference.getSeed());
            for (size_t o = 0; o < 3; ++o)
                for (size_t c = 0; c < (size_t) numCopies; ++c)
                    ASSERT_TRUE (sameBits (phases[o][c], expected[o][c])) << "draw " << draw << " copy " << c;
        }
    }
}

// Phases that are not finite, or steps that are, restart as wrapPhase restarts them.
TEST (FatCopyKernels, NonFinitePhasesRestartAtZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [kernelName, kernels] : runnableKernels())
    {
        SCOPED_TRACE (kernelName);
        Phases phases{ 0.1, nan, 0.3, inf, -inf, 6.28, 1.0, nan, 2.0 };
        const auto factors = spreadFactors (0.5);
        auto expected = phases;
        kernels->advance ({ phases.data(), factors.data(), 0.01, 0.0 });
        referenceAdvance (expected, factors, 0.01, 0.0, nullptr);
        for (size_t c = 0; c < (size_t) numCopies; ++c)
        {
            EXPECT_TRUE (sameBits (phases[c], expected[c])) << "copy " << c;
            EXPECT_TRUE (phases[c] >= 0.0 && phases[c] < twoPi) << "copy " << c;
        }
    }
}
} // namespace
