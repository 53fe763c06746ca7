#include "engine/oscillator/WavetableOscillator.h"

#include "engine/ChoiceTypes.h"
#include "engine/oscillator/OscillatorMath.h"
#include "engine/oscillator/WaveReadKernels.h"
#include "engine/oscillator/WavetableBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using OscillatorMath::pi;
using WaveReadKernels::ReadKind;

namespace
{
constexpr int pulseTable = (int) WavetableId::pulse;
constexpr int syncTable = (int) WavetableId::sync;
constexpr int topLevel = WavetableBank::numLevels - 1;
constexpr int lastFrame = WavetableBank::framesPerSlot - 1;
constexpr double audibleWeight = 1e-6;

// The value of x, loaded on its own: the empty statement hides it from the compiler, which can
// then not merge the load with its neighbours'.
int loadedAlone (const int& x) noexcept
{
    int v = x;
    asm("" : "+r"(v));
    return v;
}

float loadedAlone (const float& x) noexcept
{
    float v = x;
#if defined(__SSE2__)
    asm("" : "+x"(v));
#endif
    return v;
}

// Clamp that also maps NaN to the lower bound, so a bad value cannot poison the smoothing.
float clampUnit (float x) noexcept { return x >= 0.0f ? (x <= 1.0f ? x : 1.0f) : 0.0f; }

} // namespace

WavetableOscillator::WavetableOscillator()
    : bank (&WavetableBank::getInstance())
{
    tableWeights[0] = 1.0;
}

void WavetableOscillator::startNote() noexcept
{
    const int table = std::clamp (tableId, 0, numTables - 1);
    tableWeights.fill (0.0);
    tableWeights[(std::size_t) table] = 1.0;
    audibleTables = 1u << table;
    settledTable = table;
    atRest = false;
    settledButPosition = false;
    fadeInRamp = 0.0;
    smoothedPosition = position;
}

// Every weight moves by (0 - w) g, two at a time: the compiler's own vector loop spends more on
// its set-up than on the thirteen weights.
inline void WavetableOscillator::moveWeightsTowardsZero (double g) noexcept
{
    const DoublePair pairG = { g, g };
    constexpr DoublePair zero = { 0.0, 0.0 };
    std::size_t t = 0;
    for (; t + 1 < tableWeights.size(); t += 2)
    {
        DoublePair w = loadPair (tableWeights.data() + t);
        w += (zero - w) * pairG;
        std::memcpy (tableWeights.data() + t, &w, sizeof w);
    }
    for (; t < tableWeights.size(); ++t)
        tableWeights[t] += (0.0 - tableWeights[t]) * g;
}

// Inlined into prepareSample, which runs it every sample during a crossfade.
inline void WavetableOscillator::advanceCrossfade (int targetTable) noexcept
{
    auto& target = tableWeights[(std::size_t) targetTable];
    if (settledTable == targetTable && target == 1.0)
        return; // settled: the update below would leave every weight as it is

    // Every weight moves towards 0 and the target's towards 1; the target is done apart so the
    // loop has no select in it and runs as vector code.
    const double g = smoothingCoefficient;
    const double targetBefore = target;
    moveWeightsTowardsZero (g);
    target = targetBefore + (1.0 - targetBefore) * g;

    // Only the target's weight can rise, and g lies in [0, 1], so a table that has fallen to the
    // threshold stays there while another table is the target: only the tables audible before
    // and the target need the test.
    const unsigned targetBit = 1u << targetTable;
    unsigned audible = 0;
    for (unsigned candidates = audibleTables | targetBit; candidates != 0; candidates &= candidates - 1)
    {
        const int table = __builtin_ctz (candidates);
        if (tableWeights[(std::size_t) table] > audibleWeight)
            audible |= 1u << table;
    }
    audibleTables = audible;

    settledTable = -1;
    if (target > 0.999999)
    {
        tableWeights.fill (0.0);
        target = 1.0;
        audibleTables = targetBit;
        settledTable = targetTable;
    }
}

void WavetableOscillator::prepareSample (int table, float newPosition, double sampleRate, double cyclesPerSample,
                                         bool willBeRead) noexcept
{
    const int targetTable = std::clamp (table, 0, numTables - 1);
    const float clampedPosition = clampUnit (newPosition);

    // At rest (position smoothing at its fixed point, no crossfade, fade-in done) the same
    // inputs leave every value below as it is; so does a pitch that keeps the read set-up.
    if (atRest && targetTable == restInputs.table && clampedPosition == currentPosition
        && willBeRead == restInputs.willBeRead && sampleRate == cachedSampleRate
        && (cyclesPerSample == restInputs.cyclesPerSample || keepsReadSetUp (cyclesPerSample)))
    {
        restInputs.cyclesPerSample = cyclesPerSample;
        return;
    }

    // Settled but for the position (modulated, or its smoothing still running), at a pitch that
    // keeps the read set-up: of everything below, only the smoothing and the frames move.
    if (settledButPosition && targetTable == restInputs.table && willBeRead == restInputs.willBeRead
        && sampleRate == cachedSampleRate && keepsReadSetUp (cyclesPerSample))
    {
        followPosition (clampedPosition, cyclesPerSample);
        return;
    }

    if (sampleRate != cachedSampleRate && sampleRate > 0.0)
        updateSampleRate (sampleRate);

    const bool crossfadeSettled = settledTable == targetTable && tableWeights[(std::size_t) targetTable] == 1.0;
    const double previousPosition = smoothedPosition;

    currentPosition = clampedPosition;
    smoothedPosition += (currentPosition - smoothedPosition) * smoothingCoefficient;

    advanceCrossfade (targetTable);

    const double r = fadeInRamp;
    fadeInSmoothstep = (3.0 - 2.0 * r) * r * r;
    fadeInRamp = std::min (1.0, r + fadeInStep);

    atRest = crossfadeSettled && r == 1.0 && smoothedPosition == previousPosition && sampleRate == cachedSampleRate;
    // A pulse or sync read takes its set-up from the position too: those go the whole way.
    settledButPosition = crossfadeSettled && r == 1.0 && sampleRate == cachedSampleRate
        && (audibleTables & ((1u << pulseTable) | (1u << syncTable))) == 0;
    restInputs = { targetTable, cyclesPerSample, willBeRead };

    plan.analyticWeight = tableWeights[0];
    plan.analyticOnly = plan.analyticWeight == 1.0;
    plan.position = currentPosition;
    plan.sineHalf = currentPosition < 0.5f;
    plan.numReads = 0;
    if (plan.analyticOnly || ! willBeRead)
        return;

    updateReadState (cyclesPerSample);
    planReads();
}

// At rest, the pitch reaches the read set-up only through the band-limit level, the high-frequency
// fade and the sync table (nothing at all when no table is read). A drifting or vibrato pitch
// mostly stays inside the stretch of one level choice, well below the fade: then the set-up the
// last pitch made is the one this pitch would make.
bool WavetableOscillator::keepsReadSetUp (double c) const noexcept
{
    if (plan.analyticOnly || ! restInputs.willBeRead)
        return true;

    // Below 0.44 cycles per sample the fade is 1 for certain, for the last pitch as for this one.
    return (audibleTables & (1u << syncTable)) == 0 && c < 0.44 && restInputs.cyclesPerSample < 0.44
        && partialLimit == levelPartialLimit
        && (c == levelCyclesPerSample || (c > steadyLevelLow && c < steadyLevelHigh));
}

void WavetableOscillator::updateSampleRate (double sampleRate) noexcept
{
    cachedSampleRate = sampleRate;
    smoothingCoefficient = 1.0 - std::exp (-1.0 / (sampleRate * 0.005));
    // Partials may pass half the sample rate as long as their alias lands above 20 kHz.
    partialLimit = std::clamp (1.0 - 20000.0 / std::max (1.0, sampleRate), 0.48, 0.6);
    fadeInStep = 1.0 / (sampleRate * 0.003);
}

// What prepareSample does when only the position moves: the weights, the fade-in, the levels and
// the high-frequency fade stay as they are (keepsReadSetUp held), and so do the rows while the
// frames do.
void WavetableOscillator::followPosition (float clampedPosition, double cyclesPerSample) noexcept
{
    const double previousPosition = smoothedPosition;
    currentPosition = clampedPosition;
    smoothedPosition += (currentPosition - smoothedPosition) * smoothingCoefficient;
    atRest = smoothedPosition == previousPosition;
    restInputs.cyclesPerSample = cyclesPerSample;

    plan.position = currentPosition;
    plan.sineHalf = currentPosition < 0.5f;
    plan.numReads = 0;
    if (plan.analyticOnly || ! restInputs.willBeRead)
        return;

    const float frameMix = setFrames (std::clamp (smoothedPosition, 0.0, 1.0));
    const auto& s = readState;
    if (s.frameA != rowsKey.frameA || s.frameB != rowsKey.frameB || bank != rowsKey.bank)
    {
        planReads();
        return;
    }
    plan.numReads = numPlannedReads;
    plan.frameMix = frameMix;
    plan.blendFrames = frameMix > 0.0f;
}

float WavetableOscillator::setFrames (double p) noexcept
{
    auto& s = readState;
    s.frameA = std::min ((int) (16.0 * p), lastFrame); // truncation is the floor: p is not negative
    s.frameB = std::min (s.frameA + 1, lastFrame);
    s.frameMix = (float) (16.0 * p - s.frameA);
    return s.frameMix;
}

void WavetableOscillator::updateReadState (double c) noexcept
{
    auto& s = readState;
    const double p = std::clamp (smoothedPosition, 0.0, 1.0);
    setFrames (p);
    updateLevels (c);

    // Silent from 0.49 cycles per sample; a non-finite pitch is silent too. Below 0.44 the ramp
    // is clamped to 1 for certain, and the division is skipped.
    if (c < 0.44)
        s.highFrequencyFade = 1.0f;
    else
        s.highFrequencyFade = c < 0.49 ? (float) std::clamp ((0.49 - c) / 0.04, 0.0, 1.0) : 0.0f;

    if ((audibleTables & (1u << pulseTable)) != 0)
        updatePulse (p);

    if ((audibleTables & (1u << syncTable)) != 0)
    {
        // The slave saw stays at or under 0.45 of the sample rate.
        // Well below 0.45 cycles per sample at the highest ratio, the position alone sets it.
        const double highest = 1.0 + 7.0 * p;
        const double ratio =
            c > 0.0 && c * highest < 0.45 * (1.0 - 1e-9) ? highest : std::min (std::max (1.0, 0.45 / c), highest);
        s.syncRatio = ratio;
        s.cyclesPerSample = c;
        const double partial = ratio - std::floor (ratio);
        s.syncResetHeight = partial > 0.0 ? partial : 1.0;
        s.updateSyncGain (ratio);
    }
}

void WavetableOscillator::updatePulse (double p) noexcept
{
    if (p == pulsePosition)
        return;
    pulsePosition = p;
    auto& s = readState;
    const double w = 0.5 - 0.46 * p;
    s.pulseWidth = w;
    s.pulseGain = std::min (1.0 / (1.0 - w), 0.7071067811865476 / std::max (1e-6, 2.0 * std::sqrt (w * (1.0 - w))));
}

// Picks the level for the pitch: the top quarter octave of each level crossfades into the next.
// The level is ceil (log2 (y)) with y = c * 1024 / partialLimit. Away from the level edges and
// from the start of the crossfade quarter, y's binary exponent alone decides it with no blend,
// so the logarithm is only taken where its value matters.
void WavetableOscillator::updateLevels (double c) noexcept
{
    if (partialLimit == levelPartialLimit && (c == levelCyclesPerSample || (c > steadyLevelLow && c < steadyLevelHigh)))
        return;
    levelCyclesPerSample = c;
    levelPartialLimit = partialLimit;
    steadyLevelLow = steadyLevelHigh = 0.0; // empty until a choice without blend sets it

    const double y = std::max (c, 1e-9) * 1024.0 / partialLimit;
    if (y >= 0x1p-1000 && y <= 0x1p1000) // normal and finite; false for NaN
    {
        std::uint64_t bits;
        std::memcpy (&bits, &y, sizeof bits);
        const int exponent = (int) ((bits >> 52) & 0x7ff) - 1022; // y = m 2^exponent, m in [0.5, 1)
        bits = (bits & 0x800fffffffffffffULL) | 0x3fe0000000000000ULL;
        double m;
        std::memcpy (&m, &bits, sizeof m);

        // log2 (y) lies well inside (exponent - 1, exponent - 0.25): level = exponent, no blend.
        constexpr double lowestMantissa = 0.5 * (1.0 + 1e-9);
        constexpr double highestMantissa = 0.8408964152537145 * (1.0 - 1e-9); // 2^-0.25
        if (m > lowestMantissa && m < highestMantissa)
        {
            // Every pitch whose y lies inside the same stretch gets the same choice. The bounds
            // are drawn in by far more than the rounding of y, so a pitch between them is
            // certain to land inside it.
            const double unit = std::ldexp (partialLimit / 1024.0, exponent);
            steadyLevelLow = std::max (lowestMantissa * unit * (1.0 + 1e-12), 1e-9);
            steadyLevelHigh = highestMantissa * unit * (1.0 - 1e-12);

            auto& s = readState;
            s.levelMix = 0.0f;
            if (exponent < 0)
            {
                s.levelA = 0;
                s.levelB = 1;
            }
            else if (exponent < topLevel)
            {
                s.levelA = exponent;
                s.levelB = exponent + 1;
            }
            else
            {
                s.levelA = topLevel;
                s.levelB = topLevel;
            }
            return;
        }
    }
    levelsFromLog2 (y);
}

void WavetableOscillator::levelsFromLog2 (double y) noexcept
{
    auto& s = readState;
    const double x = std::log2 (y);
    const double level = std::ceil (x);
    if (level < 0.0)
    {
        s.levelA = 0;
        s.levelB = 1;
        s.levelMix = 0.0f;
    }
    else if (level < (double) topLevel)
    {
        s.levelA = (int) level;
        s.levelB = s.levelA + 1;
        s.levelMix = level - x < 0.25 ? (float) (1.0 - 4.0 * (level - x)) : 0.0f;
    }
    else
    {
        s.levelA = topLevel;
        s.levelB = topLevel;
        s.levelMix = 0.0f;
    }
}

// Lists the tables that sound this sample with their rows looked up. Nothing is listed when
// every table read would be multiplied by zero (faded out above 0.49 cycles per sample, or the
// first sample of a note's fade-in). The rows are looked up again only when the sounding tables,
// frames or levels change; the gains follow the weights every sample.
void WavetableOscillator::planReads() noexcept
{
    const auto& s = readState;
    if (s.highFrequencyFade <= 0.0f || fadeInSmoothstep == 0.0)
        return;

    // Table 0 is computed, not read.
    const unsigned mask = audibleTables & ~1u;

    // The frames and levels were stored one by one just before: read one by one too, since a
    // wider load spanning several fresh stores would wait for them to reach the cache.
    const RowsKey key{
        bank, mask, loadedAlone (s.frameA), loadedAlone (s.frameB), loadedAlone (s.levelA), loadedAlone (s.levelB)
    };
    if (! (key == rowsKey))
    {
        rowsKey = key;
        lookUpRows (mask);
    }

    plan.numReads = numPlannedReads;
    const float levelMix = loadedAlone (s.levelMix), frameMix = loadedAlone (s.frameMix);
    plan.levelMix = levelMix;
    plan.frameMix = frameMix;
    plan.blendLevels = levelMix > 0.0f;
    plan.blendFrames = frameMix > 0.0f;
    plan.fade = s.highFrequencyFade;
    // Only a pulse or sync read uses its set-up.
    if ((mask & (1u << pulseTable)) != 0)
    {
        plan.pulseWidth = s.pulseWidth;
        plan.pulseGain = s.pulseGain;
    }
    if ((mask & (1u << syncTable)) != 0)
    {
        plan.syncRatio = s.syncRatio;
        plan.syncCyclesPerSample = s.cyclesPerSample;
        plan.syncResetHeight = s.syncResetHeight;
        plan.syncOffset = s.syncOffset;
        plan.syncGain = s.syncGain;
    }
    for (int i = 0; i < numPlannedReads; ++i)
    {
        auto& read = plan.reads[i];
        read.gain = tableWeights[(std::size_t) read.table] * fadeInSmoothstep;
    }
}

void WavetableOscillator::lookUpRows (unsigned tableMask) noexcept
{
    const auto& s = readState;
    const auto& b = *bank;
    numPlannedReads = 0;
    for (int table = 1; table < numTables; ++table)
    {
        if ((tableMask & (1u << table)) == 0)
            continue;

        auto& read = plan.reads[numPlannedReads++];
        read.table = table;

        if (table == syncTable)
        {
            read.kind = ReadKind::sync;
            continue;
        }

        if (table == pulseTable)
        {
            read.kind = ReadKind::pulse;
            read.rows[0][0] = b.getCycle (WavetableBank::sawFrameIndex, s.levelA);
            read.rows[0][1] = b.getCycle (WavetableBank::sawFrameIndex, s.levelB);
            continue;
        }

        const int slot = WavetableBank::slotMap[(std::size_t) table - 1];
        const int frameA = WavetableBank::frameIndex (slot, s.frameA);
        const int frameB = WavetableBank::frameIndex (slot, s.frameB);
        read.kind = ReadKind::bankFrames;
        read.rows[0][0] = b.getCycle (frameA, s.levelA);
        read.rows[0][1] = b.getCycle (frameA, s.levelB);
        read.rows[1][0] = b.getCycle (frameB, s.levelA);
        read.rows[1][1] = b.getCycle (frameB, s.levelB);
    }
}

double WavetableOscillator::readSample (double at) const noexcept { return WaveReadKernels::readPoint (plan, at); }

void WavetableOscillator::readSamples (const double* phases, double* out, int count) const noexcept
{
    using WaveReadKernels::capacity;
    const auto& kernels = WaveReadKernels::active();
    for (int first = 0; first < count; first += capacity)
    {
        // Whole groups are read in place; a last partial group goes through a padded buffer.
        const int n = std::min (capacity, count - first);
        const WaveReadKernels::PhaseList list{ phases[first], phases + first + 1, n - 1, nullptr, 0 };
        if (n % WaveReadKernels::groupSize == 0)
        {
            kernels.read (plan, list, out + first);
            continue;
        }
        double padded[capacity];
        kernels.read (plan, list, padded);
        std::copy (padded, padded + n, out + first);
    }
}

// Four bands of two copies each fade in one after the other as fat rises, so the copies that
// sound are always the first ones.
void WavetableOscillator::setFatWeights (float fatAmount) const noexcept
{
    auto& w = fatWeights;
    w.amount = fatAmount;
    w.norm = 1.0;
    w.numCopies = 0;
    if (fatAmount >= 0.001f)
    {
        double bands[4];
        double sumOfSquares = 0.0;
        for (int band = 0; band < 4; ++band)
        {
            const double b = std::clamp (4.0 * ((double) fatAmount - 0.25 * band), 0.0, 1.0);
            bands[band] = b < 0.05 ? 0.0 : b;
            sumOfSquares += bands[band] * bands[band];
        }
        w.norm = std::sqrt (1.0 + 2.0 * sumOfSquares);
        for (int band = 0; band < 4 && bands[band] != 0.0; ++band)
        {
            w.weights[++w.numCopies] = bands[band];
            w.weights[++w.numCopies] = bands[band];
        }
    }
}
