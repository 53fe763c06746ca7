#pragma once

#include "engine/OscillatorMath.h"
#include "engine/WavetableBank.h"

#include <algorithm>
#include <cmath>

// The inner loops of an oscillator's batched table reads. The points of all phases read in one
// sample are laid out as structure of arrays, padded to whole groups of four, so every loop runs
// a fixed number of times per group. There is a portable version of each loop and an AVX2 version
// chosen once at start-up when the processor has it; both do the same double-precision operations
// in the same order without fused multiply-adds, so they give the same results bit for bit.
namespace WaveReadKernels
{
constexpr int groupSize = 4;
constexpr int capacity = 12; // the oscillator, its eight "Fat" copies and two unison layers, padded

constexpr int paddedCount (int count) noexcept { return (count + groupSize - 1) / groupSize * groupSize; }

// Where each phase falls in the stored cycle. Padding lanes hold phase 0, which reads the first
// two samples of a row.
struct ReadPoints
{
    alignas (32) double phaseInCycle[capacity];
    alignas (32) double cycle[capacity];    // phaseInCycle / 2 pi
    alignas (32) double fraction[capacity]; // between samples index and index + 1
    alignas (16) int index[capacity];
    int count = 0;
    int padded = 0;
};

// One bank table in one sample: its four rows and how they blend.
struct FrameRead
{
    const float* rows[2][2]; // [frame][level]
    double levelMix;
    double frameMix;
    double gain;
    double fade;
    bool blendLevels;
    bool blendFrames;
};

// The "Pulse" table in one sample: the saw's two level rows, read at each phase minus the saw
// read a pulse width later.
struct PulseRead
{
    const float* rows[2]; // [level]
    double levelMix;
    double width;
    double pulseGain;
    double gain;
    double fade;
};

// The "Sync" table in one sample: a saw hard-synced at the ratio, centred and levelled.
struct SyncRead
{
    double ratio;
    double cyclesPerSample;
    double resetHeight;
    double offset;
    double syncGain;
    double gain;
    double fade;
};

struct Kernels
{
    // Sets out[0..lanes) to 0; lanes is a whole number of groups.
    void (*clear) (double* out, int lanes) noexcept;
    // Wraps phases[0..count) into one cycle (phaseInCycle), padding the last group.
    void (*wrapPhases) (const double* phases, int count, ReadPoints& points) noexcept;
    // Fills cycle, index and fraction from phaseInCycle for the padded count.
    void (*locatePoints) (ReadPoints& points) noexcept;
    // out[j] += gain x frame read x fade for every padded lane.
    void (*addFrames) (const FrameRead& read, const ReadPoints& points, double* out) noexcept;
    void (*addPulse) (const PulseRead& read, const ReadPoints& points, double* out) noexcept;
    void (*addSync) (const SyncRead& read, const ReadPoints& points, double* out) noexcept;
};

const Kernels& portable() noexcept;
const Kernels* avx2() noexcept; // nullptr when the processor cannot run it
const Kernels& active() noexcept;
void setActive (const Kernels& kernels) noexcept; // for tests that compare the versions

// Integer sample index and fraction of a cycle position in [0, 1]; the index never leaves the
// stored cycle, so index + 1 is at most the guard sample.
struct CyclePoint
{
    int index;
    double fraction;
};

inline CyclePoint cyclePoint (double cycle) noexcept
{
    const double q = std::min (std::max (cycle, 0.0), 1.0) * WavetableBank::cycleLength;
    const int index = std::min ((int) q, WavetableBank::cycleLength - 1);
    return { index, q - index };
}

inline void locatePoint (ReadPoints& points, int j) noexcept
{
    points.cycle[j] = points.phaseInCycle[j] / OscillatorMath::twoPi;
    const auto point = cyclePoint (points.cycle[j]);
    points.index[j] = point.index;
    points.fraction[j] = point.fraction;
}

inline double interpolate (const float* row, int i, double f) noexcept
{
    return row[i] + ((double) row[i + 1] - row[i]) * f;
}

// The plain loop: out[j] += gain x (frame read x fade) for j < count.
template <bool blendLevels, bool blendFrames>
inline void addFramesAt (const FrameRead& read, const int* index, const double* fraction, double* out,
                         int count) noexcept
{
    const double levelMix = read.levelMix;
    const double frameMix = read.frameMix;
    const double fade = read.fade;
    const double gain = read.gain;
    const float* a0 = read.rows[0][0];
    const float* b0 = read.rows[0][1];
    const float* a1 = read.rows[1][0];
    const float* b1 = read.rows[1][1];

    for (int j = 0; j < count; ++j)
    {
        const int i = index[j];
        const double f = fraction[j];
        double v = interpolate (a0, i, f);
        if constexpr (blendLevels)
            v = v + (interpolate (b0, i, f) - v) * levelMix;
        if constexpr (blendFrames)
        {
            double w = interpolate (a1, i, f);
            if constexpr (blendLevels)
                w = w + (interpolate (b1, i, f) - w) * levelMix;
            v += (w - v) * frameMix;
        }
        out[j] += gain * (v * fade);
    }
}

inline void addFramesAt (const FrameRead& read, const int* index, const double* fraction, double* out,
                         int count) noexcept
{
    if (read.blendLevels)
        read.blendFrames ? addFramesAt<true, true> (read, index, fraction, out, count)
                         : addFramesAt<true, false> (read, index, fraction, out, count);
    else
        read.blendFrames ? addFramesAt<false, true> (read, index, fraction, out, count)
                         : addFramesAt<false, false> (read, index, fraction, out, count);
}
inline double readLevels (const float* const* rows, double levelMix, int index, double fraction) noexcept
{
    const double sampleA = interpolate (rows[0], index, fraction);
    if (levelMix <= 0.0)
        return sampleA;
    const double sampleB = interpolate (rows[1], index, fraction);
    return sampleA + (sampleB - sampleA) * levelMix;
}

// A pulse is the difference of two saws a pulse width apart.
inline void addPulseAt (const PulseRead& read, const double* cycle, const int* index, const double* fraction,
                        double* out, int count) noexcept
{
    for (int j = 0; j < count; ++j)
    {
        double shifted = cycle[j] - read.width;
        shifted -= std::floor (shifted);
        const auto other = cyclePoint (shifted);
        const double v = (readLevels (read.rows, read.levelMix, index[j], fraction[j])
                          - readLevels (read.rows, read.levelMix, other.index, other.fraction))
                         * read.pulseGain * read.fade;
        out[j] += read.gain * v;
    }
}

// Polynomial band-limited step residual over one sample either side of a discontinuity.
inline double blep (double x) noexcept { return x >= 0.0 ? 2.0 * x - x * x - 1.0 : x * x + 2.0 * x + 1.0; }

// A saw hard-synced to the oscillator at the sync ratio, with polyBLEP corrections at the
// slave's own wraps and at the master's reset.
inline double readSync (const SyncRead& read, double cycle) noexcept
{
    const double ratio = read.ratio;
    const double c = read.cyclesPerSample;

    const double h = ratio * cycle;
    double n = 2.0 * (h - std::floor (h)) - 1.0;
    const double wrap = std::floor (h + 0.5);
    if (wrap >= 1.0 && wrap < ratio && ratio * c > std::abs (h - wrap))
        n -= blep ((h - wrap) / (ratio * c));

    if (cycle < c)
        n -= blep (cycle / c) * read.resetHeight;
    else if (cycle > 1.0 - c)
        n -= blep ((cycle - 1.0) / c) * read.resetHeight;
    return n;
}

inline void addSyncAt (const SyncRead& read, const double* cycle, double* out, int count) noexcept
{
    for (int j = 0; j < count; ++j)
        out[j] += read.gain * ((readSync (read, cycle[j]) - read.offset) * read.syncGain * read.fade);
}
} // namespace WaveReadKernels
