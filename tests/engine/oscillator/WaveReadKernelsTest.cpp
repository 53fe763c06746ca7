/*
 * Checks that each runnable version of the wave-read kernels gives the same results, bit for bit,
 * as the scalar path and as the other versions, and stays within 1e-6 of the plain reference. The
 * first test checks phase wrapping and point location lane by lane. The second drives
 * WavetableOscillator and the reference with the same inputs and compares reads across versions.
 * The third compares batched runs with single reads, and the last writes the fat mix out by hand.
 * KernelsInUse switches the process-wide active kernel set for one scope and puts the earlier set
 * back when it ends.
 */
#include "engine/ChoiceTypes.h"
#include "engine/oscillator/WaveReadKernels.h"
#include "engine/oscillator/WavetableOscillator.h"
#include "ReferenceWavetableOscillator.h"

#include "support/KernelVersions.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using reference::twoPi;

// Every version of the read loops this processor can run, by name.
std::vector<std::pair<const char*, const WaveReadKernels::Kernels*>> runnableKernels()
{
    // Yields name and kernel-set pairs; every test loops over them and tags failures with the
    // name.
    return runnableVersions (WaveReadKernels::portable(), WaveReadKernels::avx2(), WaveReadKernels::avx512());
}

// Makes the oscillator read through one version and restores the chosen one afterwards.
class KernelsInUse
{
public:
    explicit KernelsInUse (const WaveReadKernels::Kernels& kernels) { WaveReadKernels::setActive (kernels); }
    ~KernelsInUse() { WaveReadKernels::setActive (previous); }

private:
    // A member initialiser runs before the constructor body, so this captures the set active
    // before setActive replaces it.
    const WaveReadKernels::Kernels& previous = WaveReadKernels::active();
};

// Phases outside the cycle, on its edges and non-finite take the slow wrap; all must land on
// the same points in every version, inside the stored cycle.
TEST (WaveReadKernels, PointsMatchTheScalarWrapInEveryVersion)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Covers signed zeros, values just under and at twoPi, several turns, small and large
    // negatives, a huge value, NaN and both infinities.
    const double phases[] = { 0.0,
                              -0.0,
                              1.0,
                              std::nextafter (twoPi, 0.0),
                              twoPi,
                              twoPi + 0.5,
                              2.0 * twoPi + 0.1,
                              -1e-12,
                              -7.5,
                              1e300,
                              std::nan (""),
                              inf,
                              -inf,
                              3.0 };
    constexpr int numPhases = (int) (sizeof (phases) / sizeof (phases[0]));

    for (const auto& [name, kernels] : runnableKernels())
        for (int first = 0; first < numPhases; ++first)
        {
            // Batches of up to 11 starting at every index, so each phase is tried in different
            // lanes and batch lengths.
            const int count = std::min (11, numPhases - first);
            WaveReadKernels::ReadPoints points;
            kernels->wrapPhases (phases + first, count, points);
            kernels->locatePoints (points);
            ASSERT_EQ (points.padded % WaveReadKernels::groupSize, 0);

            for (int j = 0; j < points.padded; ++j)
            {
                WaveReadKernels::ReadPoints expected;
                // Padding lanes past count must match a wrapped phase of 0.0.
                expected.phaseInCycle[0] = j < count ? OscillatorMath::wrapPhase (phases[first + j]) : 0.0;
                WaveReadKernels::locatePoint (expected, 0);
                EXPECT_TRUE (sameBits (points.phaseInCycle[j], expected.phaseInCycle[0])) << name << " lane " << j;
                EXPECT_TRUE (sameBits (points.cycle[j], expected.cycle[0])) << name << " lane " << j;
                EXPECT_TRUE (sameBits (points.fraction[j], expected.fraction[0])) << name << " lane " << j;
                EXPECT_EQ (points.index[j], expected.index[0]) << name << " lane " << j;
                // The index must stay inside the cycle even for NaN and infinite phases.
                EXPECT_GE (points.index[j], 0);
                EXPECT_LT (points.index[j], WavetableBank::cycleLength);
            }
        }
}

// A crossfading, morphing oscillator with "Fat" copies and unison layers at phases that leave the
// cycle, read through every version: the same bits in each, and the plain reference's values.
TEST (WaveReadKernels, OscillatorReadsMatchTheReferenceInEveryVersion)
{
    // Shared by every version, so its miss count accumulates across all of them.
    const reference::CheckedBank bank;
    const double rate = 48000.0;
    const float fats[] = { 0.0f, 0.2f, 0.55f, 1.0f };
    const WavetableId tableSequence[] = { WavetableId::metal,    WavetableId::sync,  WavetableId::wavefold,
                                          WavetableId::original, WavetableId::pulse, WavetableId::vowels,
                                          WavetableId::reed };
    std::vector<double> firstVersionReads;

    for (const auto& [name, kernels] : runnableKernels())
    {
        const KernelsInUse use (*kernels);
        // Reseeded for each version so that every version sees the same cycles and copy phases,
        // which the cross-version bit comparison at the end needs.
        juce::Random random (77);
        std::vector<double> reads;
        double largest = 0.0;

        for (const float fat : fats)
        {
            WavetableOscillator osc;
            reference::Oscillator ref;
            osc.tableId = ref.tableId = (int) tableSequence[0];
            osc.position = ref.position = 0.2f;
            osc.startNote();
            ref.startNote();

            double phase = 0.3;
            double copies[WavetableOscillator::numFatCopies]{};
            for (int s = 0; s < 2400; ++s)
            {
                // Switches table every 300 samples through all seven, while the position sweeps
                // slowly between 0 and 1.
                const int table = (int) tableSequence[(s / 300) % 7];
                const float position = 0.5f + 0.5f * (float) std::sin (s * 0.003);
                // Steps every 200 samples through 0.0005, 0.0205, 0.0405, 0.0605 and 0.0805
                // cycles, plus up to 0.001 of jitter.
                const double cycles = 0.0005 + 0.02 * (double) ((s / 200) % 5) + 0.001 * random.nextDouble();
                osc.prepareSample (table, position, rate, cycles);
                ref.prepareSample (table, position, rate, cycles);

                phase = OscillatorMath::wrapPhase (phase + twoPi * cycles);
                for (int c = 1; c < WavetableOscillator::numFatCopies; ++c)
                    copies[c] = phase + 0.37 * c + 0.01 * random.nextDouble();
                // One layer can fall below 0 and the other lies past twoPi, exercising the wrap in
                // the optimised read.
                const double layers[2] = { phase - 0.6, phase + twoPi * 1.3 };

                const auto got = osc.readFat (phase, copies, fat, layers);
                double wrappedCopies[WavetableOscillator::numFatCopies];
                // The reference assumes angles inside [0, twoPi), so it is given wrapped copies
                // and layers, while the oscillator under test gets the raw ones.
                for (int c = 0; c < WavetableOscillator::numFatCopies; ++c)
                    wrappedCopies[c] = reference::wrap (copies[c]);
                const double expected[3] = { ref.readFat (phase, wrappedCopies, fat, bank),
                                             ref.readFat (reference::wrap (layers[0]), wrappedCopies, fat, bank),
                                             ref.readFat (reference::wrap (layers[1]), wrappedCopies, fat, bank) };
                const double values[3] = { got.own, got.layers[0], got.layers[1] };
                for (int k = 0; k < 3; ++k)
                {
                    ASSERT_NEAR (values[k], expected[k], 1e-6) << name << " fat " << fat << " sample " << s;
                    largest = std::max (largest, std::abs (values[k] - expected[k]));
                    reads.push_back (values[k]);
                }

                double batch[3];
                // A three-phase batch including an unwrapped copy and layer must match three
                // single reads.
                const double batchPhases[3] = { phase, copies[3], layers[1] };
                osc.readSamples (batchPhases, batch, 3);
                for (int k = 0; k < 3; ++k)
                    ASSERT_TRUE (sameBits (batch[k], osc.readSample (batchPhases[k]))) << name << " sample " << s;
            }
        }
        EXPECT_EQ (bank.outOfRangeReads, 0);
        std::printf ("%s: largest difference from the reference %.3g\n", name, largest);

        // The first version's reads become the baseline, and every later version must reproduce
        // them exactly.
        if (firstVersionReads.empty())
            firstVersionReads = reads;
        else
            for (size_t i = 0; i < reads.size(); ++i)
                ASSERT_TRUE (sameBits (reads[i], firstVersionReads[i])) << name << " read " << i;
    }
}
} // namespace

namespace
{
// Runs of any length (steady stretches read a whole run of phases at once) give, in every
// version, exactly the single read at each phase: the table 0 shapes alone, crossfades through
// bank, "Pulse" and "Sync" tables with level and frame blends, and phases outside the cycle.
TEST (WaveReadKernels, RunsOfReadsMatchSingleReadsBitForBit)
{
    struct Case
    {
        WavetableId from, to;
        float position;
        double cycles;
        // The number of prepareSample calls made before reading.
        int samplesBefore; // into the crossfade and fade-in
    };
    const Case cases[] = {
        { WavetableId::original, WavetableId::original, 0.2f, 0.01, 10 }, // sine to saw, computed only
        { WavetableId::original, WavetableId::original, 0.8f, 0.01, 10 }, // saw to square
        { WavetableId::original, WavetableId::pulse, 0.37f, 0.004, 40 }, // computed and read
        { WavetableId::metal, WavetableId::sync, 0.61f, 0.02, 100 }, // bank frames into sync
        { WavetableId::sync, WavetableId::vowels, 0.5f, 0.0031, 1 }, // first sample of the fade-in
        { WavetableId::pulse, WavetableId::wavefold, 0.93f, 0.15, 300 }, // blended levels
        { WavetableId::reed, WavetableId::reed, 0.0f, 0.3, 5 }, // high: faded out
    };
    // Seeded once, so each version gets different phases; each version is compared only with its
    // own single reads.
    juce::Random random (5);
    for (const auto& [name, kernels] : runnableKernels())
    {
        const KernelsInUse use (*kernels);
        for (const auto& c : cases)
        {
            WavetableOscillator osc;
            osc.tableId = (int) c.from;
            osc.position = c.position;
            osc.startNote();
            for (int s = 0; s < c.samplesBefore; ++s)
                osc.prepareSample ((int) c.to, c.position + 0.001f * (float) s, 48000.0, c.cycles);

            std::vector<double> phases (41);
            for (auto& p : phases)
                p = (random.nextDouble() * 2.2 - 0.1) * twoPi;
            phases[7] = -0.0;
            phases[13] = std::nan ("");
            phases[20] = twoPi;
            // Every length from 1 to 41, so runs end at each lane offset within a group.
            for (int count = 1; count <= (int) phases.size(); ++count)
            {
                // Pre-filled with -99 so that a lane left unwritten shows up in the comparison.
                std::vector<double> out ((size_t) count, -99.0);
                osc.readSamples (phases.data(), out.data(), count);
                for (int j = 0; j < count; ++j)
                    ASSERT_TRUE (sameBits (out[(size_t) j], osc.readSample (phases[(size_t) j])))
                        << name << " table " << (int) c.to << " count " << count << " lane " << j;
            }
        }
    }
}
} // namespace

// The fat mix, written out one read and one division at a time: each copy's band weight times its
// read over the normalisation, summed in copy order, added to the own or layer read over the
// normalisation. The oscillator's paired divisions must give these bits.
TEST (WaveReadKernels, FatMixMatchesOneDivisionAtATimeBitForBit)
{
    WavetableOscillator osc;
    osc.tableId = (int) WavetableId::classic;
    osc.startNote();
    // No prepareSample runs inside the loops below, so every read sees this one fixed state.
    for (int s = 0; s < 400; ++s)
        osc.prepareSample (osc.tableId, 0.4f, 48000.0, 0.003);

    juce::Random random (7);
    // 0.0005 is below the 0.001 threshold (norm 1, no copies); 0.51 gives bands 1, 1, 0, 0 because
    // 4 * 0.01 = 0.04 is under 0.05.
    for (float fat : { 0.0005f, 0.06f, 0.3f, 0.51f, 0.77f, 0.9f, 1.0f })
    {
        auto band = [] (double x)
        {
            const double b = std::clamp (x, 0.0, 1.0);
            return b < 0.05 ? 0.0 : b;
        };
        const double f = fat;
        const double bands[4] = { band (4 * f), band (4 * (f - 0.25)), band (4 * (f - 0.5)), band (4 * (f - 0.75)) };
        const double sumOfSquares =
            bands[0] * bands[0] + bands[1] * bands[1] + bands[2] * bands[2] + bands[3] * bands[3];
        const double norm = fat >= 0.001f ? std::sqrt (1.0 + 2.0 * sumOfSquares) : 1.0;

        for (int trial = 0; trial < 50; ++trial)
        {
            double copies[WavetableOscillator::numFatCopies]{};
            for (auto& c : copies)
                c = twoPi * random.nextDouble();
            const double layers[2] = { twoPi * random.nextDouble(), twoPi * random.nextDouble() };
            const double own = twoPi * random.nextDouble();

            double copySum = 0.0;
            // Summed in copy order, dividing each term by norm before adding, which fixes the
            // rounding the oscillator must reproduce.
            for (int c = 1; c < WavetableOscillator::numFatCopies && fat >= 0.001f; ++c)
                if (bands[(c - 1) / 2] != 0.0)
                    copySum += bands[(c - 1) / 2] * osc.readSample (copies[c]) / norm;

            // Reads both without and with layers; the own result must be the same either way.
            for (const double* layerPhases : { (const double*) nullptr, layers })
            {
                const auto got = osc.readFat (own, copies, fat, layerPhases);
                // The own read over norm is added to copySum last, matching the order described
                // above the test.
                ASSERT_TRUE (sameBits (got.own, osc.readSample (own) / norm + copySum)) << fat;
                if (layerPhases != nullptr)
                {
                    for (int k = 0; k < 2; ++k)
                        ASSERT_TRUE (sameBits (got.layers[k], osc.readSample (layers[k]) / norm + copySum)) << fat;
                }
            }
        }
    }
}
