#include "engine/OscillatorLayers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

using OscillatorMath::smallExp2;
using OscillatorMath::twoPi;
using OscillatorMath::wrapPhase;

namespace
{
// count values of random.nextFloat() in a row, from the same generator without a call per value:
// the random sequence, and where the generator continues, are exactly those of the calls.
template <std::size_t count>
void drawUnitFloats (juce::Random& random, float (&out)[count]) noexcept
{
    constexpr float scale = (float) std::numeric_limits<juce::uint32>::max() + 1.0f; // 2^32
    constexpr float belowOne = 1.0f - std::numeric_limits<float>::epsilon();
    auto seed = (juce::uint64) random.getSeed();
    alignas (16) juce::uint32 raw[count];
    for (std::size_t i = 0; i < count; ++i)
    {
        seed = (seed * 0x5deece66dULL + 11) & 0xffffffffffffULL;
        raw[i] = (juce::uint32) (seed >> 16);
    }
    random.setSeed ((juce::int64) seed);

    std::size_t first = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Two at a time: the unsigned value goes to double exactly (as a signed one plus 2^31), then
    // to float with the one rounding of the plain conversion; scaling by 2^-32 is exact.
    const __m128i signBit = _mm_set1_epi32 ((int) 0x80000000u);
    const __m128d halfRange = _mm_set1_pd (2147483648.0);
    const __m128 inverseScale = _mm_set1_ps (1.0f / scale);
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 highest = _mm_set1_ps (belowOne);
    for (; first + 2 <= count; first += 2)
    {
        const __m128i signedRaw = _mm_xor_si128 (_mm_loadl_epi64 ((const __m128i*) (raw + first)), signBit);
        const __m128d exact = _mm_add_pd (_mm_cvtepi32_pd (signedRaw), halfRange);
        const __m128 value = _mm_mul_ps (_mm_cvtpd_ps (exact), inverseScale);
        const __m128 isOne = _mm_cmpeq_ps (value, one);
        const __m128 kept = _mm_or_ps (_mm_andnot_ps (isOne, value), _mm_and_ps (isOne, highest));
        _mm_storel_pi ((__m64*) (out + first), kept);
    }
#endif
    for (std::size_t i = first; i < count; ++i)
    {
        const auto value = (float) raw[i] / scale;
        out[i] = value == 1.0f ? belowOne : value;
    }
}

// Whole octaves of the octave modulation; most samples have none, and skip the rounding call.
double roundedOctaves (float octaveModulation) noexcept
{
    return octaveModulation == 0.0f ? 0.0 : std::round ((double) octaveModulation);
}
} // namespace

void OscillatorLayers::startNote (Oscillators& oscillators) noexcept
{
    for (int k = 0; k < numOscillators; ++k)
    {
        auto& osc = oscillators[(std::size_t) k];
        osc.startNote();
        // The lower layer starts before the oscillator's phase: wrapped, not read outside the cycle.
        pendingLayerAdvance[(std::size_t) k] = 0.0;
        for (int j = 0; j < numUnisonLayers; ++j)
            unisonPhases[(std::size_t) k][(std::size_t) j] = wrapPhase (osc.phase + unisonStartOffsets[(std::size_t) j]);
    }
}

void OscillatorLayers::shiftPhases (Oscillators& oscillators, int k, double delta) noexcept
{
    auto& osc = oscillators[(std::size_t) k];
    osc.phase = wrapPhase (osc.phase + delta);
    for (auto& p : fatPhases[(std::size_t) k])
        p = wrapPhase (p + delta);
    for (auto& p : unisonPhases[(std::size_t) k])
        p = wrapPhase (p + delta);
}

void OscillatorLayers::prepareSample (Oscillators& oscillators, const OscillatorSampleValues& values,
                                      double sampleRate) noexcept
{
    const double octaves = roundedOctaves (values.octaveModulation);
    for (int k = 0; k < numOscillators; ++k)
    {
        const auto i = (std::size_t) k;
        auto& osc = oscillators[i];
        if (readsCopies (values, i))
            catchUpCopies (i);
        if (readsLayers (values, i))
            catchUpLayers (i);

        // The level is chosen for the highest copy: +50 cents of fat, +10 cents of unison. A silent
        // oscillator sets up no reads and needs no level.
        const bool read = values.mix[i] != 0.0f;
        double cyclesPerSample = 0.0;
        if (read)
        {
            const double exponent = octaves + values.coarseModulation[i] / 12.0
                                    + (values.fineModulation[i] + 50.0 * values.fat[i] + 10.0 * values.unison) / 1200.0;
            const double ratio = tuning[i].levelRatio (exponent);
            cyclesPerSample = values.driftFactor[i] * osc.increment * ratio / twoPi;
        }
        osc.prepareSample (osc.tableId, values.position[i], sampleRate, cyclesPerSample, read);
    }
}

OscillatorLayers::MixWeights OscillatorLayers::mixWeights (float unisonAmount) noexcept
{
    MixWeights w;
    const double unison = unisonAmount;
    w.unisonOn = unison > 0.001;
    w.spread = std::min (unison, 1.0);
    w.layersSound = w.spread >= 0.05;
    const double layerWeight = w.layersSound ? w.spread : 0.0;
    w.layerNorm = 1.0 / std::sqrt (1.0 + 2.0 * layerWeight * layerWeight);
    w.layerGain = w.spread * w.layerNorm;
    return w;
}

double OscillatorLayers::mixOscillators (const Oscillators& oscillators,
                                         const OscillatorSampleValues& values) const noexcept
{
    return mixWith (oscillators, values, mixWeightsFor (values.unison));
}

const OscillatorLayers::MixWeights& OscillatorLayers::mixWeightsFor (float unison) const noexcept
{
    if (unison != lastMixUnison)
    {
        lastMixUnison = unison;
        lastMixWeights = mixWeights (unison);
    }
    return lastMixWeights;
}

double OscillatorLayers::mixWith (const Oscillators& oscillators, const OscillatorSampleValues& values,
                                  const MixWeights& weights) const noexcept
{
    const bool unisonOn = weights.unisonOn;
    const bool layersSound = weights.layersSound;
    const double layerNorm = weights.layerNorm;

    double output = 0.0;
    for (int k = 0; k < numOscillators; ++k)
    {
        const auto i = (std::size_t) k;
        const double mix = values.mix[i];
        if (mix == 0.0)
            continue; // silent: its phases still advance in advanceOscillatorPhases

        const auto& osc = oscillators[i];
        const bool readsLayerPhases = unisonOn && layersSound;
        if (! readsLayerPhases && values.fat[i] < 0.001f)
        {
            // One read at the oscillator's own phase: no copies, no layers to set up.
            const double own = osc.readSample (osc.phase);
            output += (unisonOn ? own * layerNorm : own) * mix;
            continue;
        }

        const auto reads = osc.readFat (osc.phase, fatPhases[i].data(), values.fat[i],
                                        readsLayerPhases ? unisonPhases[i].data() + 1 : nullptr);
        if (! unisonOn)
        {
            output += reads.own * mix;
            continue;
        }

        double layered = reads.own * layerNorm;
        if (layersSound)
        {
            const double layerGain = weights.layerGain;
            layered += layerGain * reads.layers[0];
            layered += layerGain * reads.layers[1];
        }
        output += layered * mix;
    }
    return output;
}

forcedinline double OscillatorLayers::tuneFactor (std::size_t k, double octaves, const OscillatorSampleValues& values) noexcept
{
    auto& cache = tuning[k];
    const double octaveFactor = cache.octave (octaves);
    return cache.coarse (values.coarseModulation[k] / 12.0) * octaveFactor * cache.fine (values.fineModulation[k] / 1200.0);
}

// Unheard layers and copies at unchanged factors only sum their advance.
bool OscillatorLayers::layersOnlySumAdvance (std::size_t i, const OscillatorSampleValues& values) const noexcept
{
    return (double) values.unison == layerFactorsUnison[i] && ! readsLayers (values, i);
}

bool OscillatorLayers::copiesOnlySumAdvance (std::size_t i, const OscillatorSampleValues& values) const noexcept
{
    return (double) values.fat[i] == tuning[i].copyFactorsFat && ! jitters (values.fat[i]) && ! readsCopies (values, i);
}

// Inlined into both callers: the heavy patches call it three times per sample.
forcedinline void OscillatorLayers::advanceCopiesAndLayers (std::size_t i, double step, const OscillatorSampleValues& values,
                                               bool layersSumOnly, bool copiesSumOnly,
                                               juce::Random& fatRandom) noexcept
{
    if (layersSumOnly)
        addPendingAdvance (pendingLayerAdvance[i], step, [this, i] { catchUpLayers (i); });
    else
        advanceUnisonLayers (i, step, values.unison, readsLayers (values, i));

    if (copiesSumOnly)
        addPendingAdvance (pendingCopyAdvance[i], step, [this, i] { catchUpCopies (i); });
    else
        advanceFatCopies (i, step, values.fat[i], readsCopies (values, i), fatRandom);
}

void OscillatorLayers::advanceOscillatorPhases (Oscillators& oscillators, const OscillatorSampleValues& values,
                                                juce::Random& fatRandom) noexcept
{
    const double octaves = roundedOctaves (values.octaveModulation);

    for (int k = 0; k < numOscillators; ++k)
    {
        const auto i = (std::size_t) k;
        auto& osc = oscillators[i];
        const double drift = values.driftFactor[i];
        const double tune = tuneFactor (i, octaves, values);

        osc.phase = wrapPhase (osc.phase + drift * osc.increment * tune);
        osc.increment = osc.nextIncrement;

        // Layers and copies move at the new increment, each at its own pitch factor.
        advanceCopiesAndLayers (i, drift * osc.increment * tune, values, layersOnlySumAdvance (i, values),
                                copiesOnlySumAdvance (i, values), fatRandom);
    }
}

bool OscillatorLayers::beginSteady (const Oscillators& oscillators, const OscillatorSampleValues& values) noexcept
{
    const double octaves = roundedOctaves (values.octaveModulation);
    for (int k = 0; k < numOscillators; ++k)
    {
        const auto i = (std::size_t) k;
        const auto& osc = oscillators[i];
        // A pitch change taken on this sample's advance would change the next sample's set-up.
        if (! osc.isAtRest() || osc.increment != osc.nextIncrement)
            return false;

        // Copies and layers that only sum their advance now do so for the rest of the block; the
        // others go the usual way, and sum it too from the second sample on when not read.
        steady.layersPending[i] = layersOnlySumAdvance (i, values);
        steady.copiesPending[i] = copiesOnlySumAdvance (i, values);
        steady.step[i] = values.driftFactor[i] * osc.increment * tuneFactor (i, octaves, values);
    }
    steady.weights = mixWeights (values.unison);
    return true;
}

void OscillatorLayers::renderSteady (Oscillators& oscillators, const OscillatorSampleValues& values,
                                     juce::Random& fatRandom, double* out, int count) noexcept
{
    if (steadyReadsOwnPhasesOnly())
    {
        renderSteadyOwnPhases (oscillators, values, out, count);
        return;
    }

    for (int n = 0; n < count; ++n)
    {
        out[n] = mixWith (oscillators, values, steady.weights);
        for (int k = 0; k < numOscillators; ++k)
        {
            const auto i = (std::size_t) k;
            auto& osc = oscillators[i];
            const double step = steady.step[i];
            osc.phase = wrapPhase (osc.phase + step);
            advanceCopiesAndLayers (i, step, values, steady.layersPending[i], steady.copiesPending[i], fatRandom);
        }
    }
}

bool OscillatorLayers::steadyReadsOwnPhasesOnly() const noexcept
{
    for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
        if (! steady.layersPending[i] || ! steady.copiesPending[i])
            return false;
    return true;
}

// Unread copies and layers imply that a sounding oscillator has neither fat nor unison, so its
// share of the mix is one read at its own phase times its mix level (mixWith's simplest case, in
// the same order). The phases of a run of samples are known ahead, so each oscillator's phases
// are stepped first and then read together; the summed advances stay in locals meanwhile.
void OscillatorLayers::renderSteadyOwnPhases (Oscillators& oscillators, const OscillatorSampleValues& values,
                                              double* out, int count) noexcept
{
    std::array<double, numOscillators> phases {};
    for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
        phases[i] = oscillators[i].phase;
    const auto steps = steady.step;
    auto layerSums = pendingLayerAdvance;
    auto copySums = pendingCopyAdvance;

    constexpr int runLength = 64;
    double runPhases[numOscillators][runLength];
    double reads[runLength];
    for (int first = 0; first < count; first += runLength)
    {
        const int n = std::min (runLength, count - first);
        // Each oscillator's phase and summed advances depend on nothing of the others.
        for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
        {
            double phase = phases[i];
            const double step = steps[i];
            for (int s = 0; s < n; ++s)
            {
                runPhases[i][s] = phase;
                phase = wrapPhase (phase + step);
                layerSums[i] += step;
                copySums[i] += step;
                if (layerSums[i] > largestPendingAdvance || copySums[i] > largestPendingAdvance)
                {
                    pendingLayerAdvance[i] = layerSums[i];
                    pendingCopyAdvance[i] = copySums[i];
                    if (layerSums[i] > largestPendingAdvance)
                        catchUpLayers (i);
                    if (copySums[i] > largestPendingAdvance)
                        catchUpCopies (i);
                    layerSums[i] = pendingLayerAdvance[i];
                    copySums[i] = pendingCopyAdvance[i];
                }
            }
            phases[i] = phase;
        }

        double* runOut = out + first;
        std::fill (runOut, runOut + n, 0.0);
        for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
        {
            const double mix = values.mix[i];
            if (mix == 0.0)
                continue;
            oscillators[i].readSamples (runPhases[i], reads, n);
            for (int s = 0; s < n; ++s)
                runOut[s] += reads[s] * mix;
        }
    }

    for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
        oscillators[i].phase = phases[i];
    pendingLayerAdvance = layerSums;
    pendingCopyAdvance = copySums;
}

void OscillatorLayers::advanceUnisonLayers (std::size_t k, double step, double unison, bool eager) noexcept
{
    auto& cache = tuning[k];
    const double down = cache.unisonDown (unison * unisonDetuneFactors[1] * 10.0 / 1200.0);
    const double up = cache.unisonUp (unison * unisonDetuneFactors[2] * 10.0 / 1200.0);
    auto& factors = layerFactors[k];
    if (factors[1] != down || factors[2] != up)
    {
        catchUpLayers (k); // at the factors the pending advance was summed with
        factors = { 1.0, down, up };
    }
    layerFactorsUnison[k] = unison;

    if (! eager)
    {
        addPendingAdvance (pendingLayerAdvance[k], step, [this, k] { catchUpLayers (k); });
        return;
    }

    catchUpLayers (k);
    for (std::size_t j = 0; j < (std::size_t) numUnisonLayers; ++j)
    {
        auto& p = unisonPhases[k][j];
        p = wrapPhase (p + factors[j] * step);
    }
}

void OscillatorLayers::catchUpLayers (std::size_t k) noexcept
{
    auto& pending = pendingLayerAdvance[k];
    if (pending == 0.0)
        return;
    for (std::size_t j = 0; j < (std::size_t) numUnisonLayers; ++j)
    {
        auto& p = unisonPhases[k][j];
        p = wrapPhase (p + layerFactors[k][j] * pending);
    }
    pending = 0.0;
}

void OscillatorLayers::catchUpCopies (std::size_t k) noexcept
{
    auto& pending = pendingCopyAdvance[k];
    if (pending == 0.0)
        return;
    const auto& factors = tuning[k].copyFactors;
    for (std::size_t c = 0; c < (std::size_t) numFatCopies; ++c)
    {
        auto& p = fatPhases[k][c];
        p = wrapPhase (p + factors[c] * pending);
    }
    pending = 0.0;
}

const double* OscillatorLayers::getFatPhases (int k) noexcept
{
    catchUpCopies ((std::size_t) k);
    return fatPhases[(std::size_t) k].data();
}

const double* OscillatorLayers::getUnisonPhases (int k) noexcept
{
    catchUpLayers ((std::size_t) k);
    return unisonPhases[(std::size_t) k].data();
}

void OscillatorLayers::advanceFatCopies (std::size_t i, double step, float fat, bool eager,
                                         juce::Random& fatRandom) noexcept
{
    auto& cache = tuning[i];

    if ((double) fat != cache.copyFactorsFat)
    {
        catchUpCopies (i); // at the spread the pending advance was summed with
        cache.copyFactorsFat = fat;
        for (std::size_t c = 0; c < (std::size_t) numFatCopies; ++c)
            cache.copyFactors[c] = std::exp2 (fatDetunePattern[c] * (double) fat * 40.0 / 1200.0);
    }

    if (! eager && ! jitters (fat))
    {
        addPendingAdvance (pendingCopyAdvance[i], step, [this, i] { catchUpCopies (i); });
        return;
    }
    catchUpCopies (i);

    const double* factors = cache.copyFactors.data();
    alignas (32) std::array<double, numFatCopies> jittered;
    if (jitters (fat))
    {
        const double jitter = jitterAmount (fat);
        // Fresh pitch jitter per copy and sample, drawn copy by copy: the spread factor times a
        // factor of at most +-10 cents.
        float draws[numFatCopies - 1];
        drawUnitFloats (fatRandom, draws);
        jittered = cache.copyFactors;
        for (std::size_t c = 1; c < (std::size_t) numFatCopies; ++c)
            jittered[c] *= smallExp2 ((2.0 * draws[c - 1] - 1.0) * jitter * 10.0 / 1200.0);
        factors = jittered.data();
    }

    // Branch-free passes over all copies, so they run as vector code; only a copy that ran more
    // than a cycle ahead (an increment above 2 pi) needs the floor-based wrap.
    auto& phases = fatPhases[i];
    alignas (32) std::array<double, numFatCopies> advanced;
    for (std::size_t c = 0; c < (std::size_t) numFatCopies; ++c)
        advanced[c] = phases[c] + factors[c] * step;

    // Subtracting 0 leaves a phase as it is, so the wrap is a masked subtraction, and the range
    // test (false for NaN too) is combined without branches.
    // Subtracting 0 leaves a phase as it is, so the wrap is a masked subtraction; the range test
    // fails for NaN too. The compiler does not turn these selects into vector code by itself.
    int outOfRange = 0;
    std::size_t first = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128d cycle = _mm_set1_pd (twoPi);
    const __m128d zero = _mm_setzero_pd();
    __m128d bad = zero;
    for (; first + 2 <= (std::size_t) numFatCopies; first += 2)
    {
        const __m128d a = _mm_load_pd (advanced.data() + first);
        const __m128d wrapped = _mm_sub_pd (a, _mm_and_pd (_mm_cmpge_pd (a, cycle), cycle));
        bad = _mm_or_pd (bad, _mm_or_pd (_mm_cmpnge_pd (wrapped, zero), _mm_cmpnlt_pd (wrapped, cycle)));
        _mm_storeu_pd (phases.data() + first, wrapped);
    }
    outOfRange = _mm_movemask_pd (bad);
#endif
    for (std::size_t c = first; c < (std::size_t) numFatCopies; ++c)
    {
        const double wrapped = advanced[c] >= twoPi ? advanced[c] - twoPi : advanced[c];
        outOfRange |= (wrapped >= 0.0 && wrapped < twoPi) ? 0 : 1;
        phases[c] = wrapped;
    }

    if (outOfRange != 0)
        for (std::size_t c = 0; c < (std::size_t) numFatCopies; ++c)
            phases[c] = wrapPhase (advanced[c]);
}
