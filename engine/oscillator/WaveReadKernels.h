#pragma once

#include "engine/oscillator/OscillatorMath.h"
#include "engine/oscillator/WavetableBank.h"

#include <algorithm>
#include <cmath>

// The inner loops of an oscillator's table reads. One call reads every point of one oscillator in
// one sample (its own phase, its "Fat" copies, its unison layers, or a run of steady samples) in a
// single pass: each point is wrapped, located in the cycle and read from every sounding table, its
// sum kept in registers. The loops are written once over a lane type (engine/math/Lanes.h), in
// groups of four points, and built three times: for the baseline x86-64 processor, for AVX2 and
// for AVX-512; the fastest the processor runs is chosen once at start-up. All do the same double-precision operations in the same order without
// fused multiply-adds, so they give the same results bit for bit.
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
    alignas (32) double cycle[capacity]; // phaseInCycle / 2 pi
    alignas (32) double fraction[capacity]; // between samples index and index + 1
    alignas (16) int index[capacity];
    int count = 0;
    int padded = 0;
};

enum class ReadKind : unsigned char
{
    bankFrames,
    pulse, // the saw's two level rows, read at each phase minus the saw read a pulse width later
    sync // a saw hard-synced at the ratio, centred and levelled
};

// One table with non-zero weight in this sample, with its rows looked up.
struct TableRead
{
    ReadKind kind = ReadKind::bankFrames;
    int table = 0;
    double gain = 0.0; // table weight x fade-in smoothstep
    const float* rows[2][2] = { { nullptr, nullptr }, { nullptr, nullptr } }; // [frame][level]; pulse: [0][level]
};

// Everything one oscillator reads in one sample.
struct ReadPlan
{
    // Table 0 is computed, not read: its weight (0 leaves it out) and its shape.
    double analyticWeight = 1.0;
    double position = 0.5;
    bool sineHalf = false; // position below 0.5: sine to saw; otherwise saw to square
    bool analyticOnly = true;

    bool blendLevels = false;
    bool blendFrames = false;
    double levelMix = 0.0;
    double frameMix = 0.0;
    double fade = 1.0; // high-frequency fade

    double pulseWidth = 0.5;
    double pulseGain = 1.0;

    double syncRatio = 1.0;
    double syncCyclesPerSample = 0.0;
    double syncResetHeight = 1.0;
    double syncOffset = 0.0;
    double syncGain = 1.0;

    int numReads = 0;
    TableRead reads[12];
};

// The phases of one call: lane 0 reads first, the next restCount lanes rest[], then tailCount
// lanes tail[]. An oscillator with its copies passes its own phase, the copies and the layers.
struct PhaseList
{
    double first = 0.0;
    const double* rest = nullptr;
    int restCount = 0;
    const double* tail = nullptr;
    int tailCount = 0;

    int count() const noexcept { return 1 + restCount + tailCount; }
    double at (int lane) const noexcept
    {
        if (lane == 0)
            return first;
        if (lane <= restCount)
            return rest[lane - 1];
        return lane <= restCount + tailCount ? tail[lane - 1 - restCount] : 0.0;
    }
};

struct Kernels
{
    // Wraps phases[0..count) into one cycle (phaseInCycle), padding the last group.
    void (*wrapPhases) (const double* phases, int count, ReadPoints& points) noexcept;
    // Fills cycle, index and fraction from phaseInCycle for the padded count.
    void (*locatePoints) (ReadPoints& points) noexcept;
    // out[j] is the plan read at phase j, for j < count <= capacity; out must have room for the
    // count padded to a whole group.
    void (*read) (const ReadPlan& plan, const PhaseList& phases, double* out) noexcept;
};

const Kernels& portable() noexcept;
const Kernels* avx2() noexcept; // nullptr when the processor cannot run it
const Kernels* avx512() noexcept; // nullptr when the processor or the system cannot run it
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
    points.cycle[j] = points.phaseInCycle[j] * OscillatorMath::inverseTwoPi;
    const auto point = cyclePoint (points.cycle[j]);
    points.index[j] = point.index;
    points.fraction[j] = point.fraction;
}

// Table 0: sine through rising saw (position 0.5) to square (position 1), in two halves.
inline double sineToSaw (double phase, double position) noexcept
{
    const double saw = phase * OscillatorMath::inversePi - 1.0;
    return (1.0 - 2.0 * position) * OscillatorMath::sineOfWrappedPhase (phase) + 2.0 * position * saw;
}

inline double sawToSquare (double phase, double position) noexcept
{
    const double saw = phase * OscillatorMath::inversePi - 1.0;
    const double square = phase < OscillatorMath::pi ? -1.0 : 1.0;
    const double d = 2.0 * (position - 0.5);
    return (1.0 - d) * saw + d * square;
}

inline double interpolate (const float* row, int i, double f) noexcept
{
    return row[i] + ((double) row[i + 1] - row[i]) * f;
}

inline double readLevels (const float* const* rows, bool blendLevels, double levelMix, int index,
                          double fraction) noexcept
{
    const double sampleA = interpolate (rows[0], index, fraction);
    if (! blendLevels)
        return sampleA;
    const double sampleB = interpolate (rows[1], index, fraction);
    return sampleA + (sampleB - sampleA) * levelMix;
}

inline double readFrames (const ReadPlan& plan, const TableRead& read, int i, double f) noexcept
{
    double v = readLevels (read.rows[0], plan.blendLevels, plan.levelMix, i, f);
    if (plan.blendFrames)
    {
        const double w = readLevels (read.rows[1], plan.blendLevels, plan.levelMix, i, f);
        v += (w - v) * plan.frameMix;
    }
    return v;
}

// A pulse is the difference of two saws a pulse width apart.
inline double readPulse (const ReadPlan& plan, const TableRead& read, double cycle, int i, double f) noexcept
{
    double shifted = cycle - plan.pulseWidth;
    shifted -= std::floor (shifted);
    const auto other = cyclePoint (shifted);
    return readLevels (read.rows[0], plan.blendLevels, plan.levelMix, i, f)
        - readLevels (read.rows[0], plan.blendLevels, plan.levelMix, other.index, other.fraction);
}

// Polynomial band-limited step residual over one sample either side of a discontinuity.
inline double blep (double x) noexcept { return x >= 0.0 ? 2.0 * x - x * x - 1.0 : x * x + 2.0 * x + 1.0; }

// A saw hard-synced to the oscillator at the sync ratio, with polyBLEP corrections at the
// slave's own wraps and at the master's reset.
inline double readSync (const ReadPlan& plan, double cycle) noexcept
{
    const double ratio = plan.syncRatio;
    const double c = plan.syncCyclesPerSample;

    const double h = ratio * cycle;
    double n = 2.0 * (h - std::floor (h)) - 1.0;
    const double wrap = std::floor (h + 0.5);
    if (wrap >= 1.0 && wrap < ratio && ratio * c > std::abs (h - wrap))
        n -= blep ((h - wrap) / (ratio * c));

    if (cycle < c)
        n -= blep (cycle / c) * plan.syncResetHeight;
    else if (cycle > 1.0 - c)
        n -= blep ((cycle - 1.0) / c) * plan.syncResetHeight;
    return n;
}

// The plan read at one phase, in scalar code: the single read, and what every kernel version gives.
inline double readPoint (const ReadPlan& plan, double phase) noexcept
{
    const double inCycle = OscillatorMath::wrapPhase (phase);
    double out = 0.0;
    if (plan.analyticWeight != 0.0)
    {
        out = plan.sineHalf ? sineToSaw (inCycle, plan.position) : sawToSquare (inCycle, plan.position);
        if (plan.analyticOnly)
            return out;
        out *= plan.analyticWeight;
    }
    if (plan.numReads == 0)
        return out;

    const double cycle = inCycle * OscillatorMath::inverseTwoPi;
    const auto point = cyclePoint (cycle);
    const double fade = plan.fade;
    for (int r = 0; r < plan.numReads; ++r)
    {
        const auto& read = plan.reads[r];
        switch (read.kind)
        {
            case ReadKind::bankFrames:
                out += read.gain * (readFrames (plan, read, point.index, point.fraction) * fade);
                break;
            case ReadKind::pulse:
                out += read.gain * (readPulse (plan, read, cycle, point.index, point.fraction) * plan.pulseGain * fade);
                break;
            case ReadKind::sync:
            default: out += read.gain * ((readSync (plan, cycle) - plan.syncOffset) * plan.syncGain * fade); break;
        }
    }
    return out;
}
} // namespace WaveReadKernels
