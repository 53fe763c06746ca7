#include "engine/oscillator/OscillatorLayers.h"
#include "engine/oscillator/FatCopyKernels.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

using OscillatorMath::smallExp2;
using OscillatorMath::twoPi;
using OscillatorMath::wrapPhase;

static_assert (OscillatorLayers::numFatCopies == FatCopyKernels::numCopies);

namespace
{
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
            unisonPhases[(std::size_t) k][(std::size_t) j] =
                wrapPhase (osc.phase + unisonStartOffsets[(std::size_t) j]);
    }
}

void OscillatorLayers::scatterFatPhases (juce::Random& random) noexcept
{
    for (std::size_t k = 0; k < (std::size_t) numOscillators; ++k)
    {
        for (auto& p : fatPhases[k])
            p = (double) random.nextFloat() * twoPi;
        pendingCopyAdvance[k] = 0.0;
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
            auto& cache = tuning[i];
            const float coarse = values.coarseModulation[i];
            // The divisions are kept while their inputs hold.
            if (! (coarse == cache.levelCoarse))
            {
                cache.levelCoarse = coarse;
                cache.levelCoarseOctaves = coarse / 12.0;
            }
            const float fine = values.fineModulation[i], fat = values.fat[i], unison = values.unison;
            if (! (fine == cache.levelFine && fat == cache.levelFat && unison == cache.levelUnison))
            {
                cache.levelFine = fine;
                cache.levelFat = fat;
                cache.levelUnison = unison;
                cache.levelCentsOctaves = (fine + 50.0 * fat + 10.0 * unison) / 1200.0;
            }
            const double ratio = cache.levelRatio (octaves + cache.levelCoarseOctaves + cache.levelCentsOctaves);
            // The pitch only picks the level, so the multiplication's rounding is of no account.
            cyclesPerSample = values.driftFactor[i] * osc.increment * ratio * OscillatorMath::inverseTwoPi;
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

forcedinline double OscillatorLayers::mixWith (const Oscillators& oscillators, const OscillatorSampleValues& values,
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

forcedinline double OscillatorLayers::tuneFactor (std::size_t k, double octaves,
                                                  const OscillatorSampleValues& values) noexcept
{
    auto& cache = tuning[k];
    const float coarse = values.coarseModulation[k], fine = values.fineModulation[k];
    if (octaves != cache.tuneOctaves || coarse != cache.tuneCoarse || fine != cache.tuneFine)
    {
        cache.tuneOctaves = octaves;
        cache.tuneCoarse = coarse;
        cache.tuneFine = fine;
        const double octaveFactor = cache.octave (octaves);
        cache.tune = cache.coarse (coarse / 12.0) * octaveFactor * cache.fine (fine / 1200.0);
    }
    return cache.tune;
}

// Unheard layers and copies at unchanged factors only sum their advance. Whether they are read
// decides most samples, so it is asked first.
forcedinline void OscillatorLayers::decideAdvance (PhaseAdvance& advance, std::size_t i,
                                                   const OscillatorSampleValues& values) const noexcept
{
    const bool layersRead = readsLayers (values, i);
    advance.layersRead[i] = layersRead;
    advance.layersPending[i] = ! layersRead && (double) values.unison == layerFactorsUnison[i];

    const bool copiesRead = readsCopies (values, i);
    advance.copiesRead[i] = copiesRead;
    advance.copiesPending[i] =
        ! copiesRead && (double) values.fat[i] == tuning[i].copyFactorsFat && ! jitters (values.fat[i]);
}

// Inlined into both callers, once per sample. The jittering copies of all oscillators advance in
// one kernel call, which draws their values from the generator in oscillator order.
forcedinline void OscillatorLayers::advanceCopiesAndLayers (const PhaseAdvance& advance,
                                                            const OscillatorSampleValues& values,
                                                            juce::Random& fatRandom) noexcept
{
    const auto& kernels = FatCopyKernels::active();
    FatCopyKernels::CopyAdvance jittered[numOscillators]; // left unset: filled before use
    int numJittered = 0;

    for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
    {
        const double step = advance.step[i];
        if (advance.layersPending[i])
            addPendingAdvance (pendingLayerAdvance[i], step, [this, i] { catchUpLayers (i); });
        else
            advanceUnisonLayers (i, step, values.unison, advance.layersRead[i]);

        if (advance.copiesPending[i])
        {
            addPendingAdvance (pendingCopyAdvance[i], step, [this, i] { catchUpCopies (i); });
            continue;
        }
        const float fat = values.fat[i];
        const double jitter = jitterAmount (fat);
        const bool jittering = jitter > jitterThreshold;
        if (copiesAdvanceNow (i, step, fat, jittering || advance.copiesRead[i]))
        {
            // Filled in place: the next free slot is kept only by jittering copies.
            auto& copies = jittered[numJittered];
            copies.phases = fatPhases[i].data();
            copies.factors = tuning[i].copyFactors.data();
            copies.step = step;
            copies.jitter = jitter;
            if (jittering)
                ++numJittered;
            else
                kernels.advance (copies);
        }
    }

    if (numJittered > 0)
        fatRandom.setSeed (kernels.advanceJittered (jittered, numJittered, fatRandom.getSeed()));
}

void OscillatorLayers::advanceOscillatorPhases (Oscillators& oscillators, const OscillatorSampleValues& values,
                                                juce::Random& fatRandom) noexcept
{
    const double octaves = roundedOctaves (values.octaveModulation);
    PhaseAdvance advance;

    for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
    {
        auto& osc = oscillators[i];
        const double drift = values.driftFactor[i];
        const double tune = tuneFactor (i, octaves, values);

        osc.phase = wrapPhase (osc.phase + drift * osc.increment * tune);
        osc.increment = osc.nextIncrement;

        // Layers and copies move at the new increment, each at its own pitch factor.
        advance.step[i] = drift * osc.increment * tune;
        decideAdvance (advance, i, values);
    }
    advanceCopiesAndLayers (advance, values, fatRandom);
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
        decideAdvance (steady.advance, i, values);
        steady.advance.step[i] = values.driftFactor[i] * osc.increment * tuneFactor (i, octaves, values);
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
        for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
            oscillators[i].phase = wrapPhase (oscillators[i].phase + steady.advance.step[i]);
        advanceCopiesAndLayers (steady.advance, values, fatRandom);
    }
}

bool OscillatorLayers::steadyReadsOwnPhasesOnly() const noexcept
{
    for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
        if (! steady.advance.layersPending[i] || ! steady.advance.copiesPending[i])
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
    std::array<double, numOscillators> phases{};
    for (std::size_t i = 0; i < (std::size_t) numOscillators; ++i)
        phases[i] = oscillators[i].phase;
    const auto steps = steady.advance.step;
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

forcedinline void OscillatorLayers::advanceUnisonLayers (std::size_t k, double step, double unison, bool eager) noexcept
{
    auto& factors = layerFactors[k];
    if (unison != layerFactorsUnison[k])
    {
        const auto& detune = unisonDetuneFor (unison);
        if (factors[1] != detune.down || factors[2] != detune.up)
        {
            catchUpLayers (k); // at the factors the pending advance was summed with
            factors = { 1.0, detune.down, detune.up };
        }
        layerFactorsUnison[k] = unison;
    }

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

forcedinline const OscillatorLayers::UnisonDetune& OscillatorLayers::unisonDetuneFor (double unison) noexcept
{
    if (unison != unisonDetune.amount)
    {
        unisonDetune.amount = unison;
        unisonDetune.down = smallExp2 (unison * unisonDetuneFactors[1] * 10.0 / 1200.0);
        unisonDetune.up = smallExp2 (unison * unisonDetuneFactors[2] * 10.0 / 1200.0);
    }
    return unisonDetune;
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

forcedinline bool OscillatorLayers::copiesAdvanceNow (std::size_t i, double step, float fat, bool eager) noexcept
{
    auto& cache = tuning[i];
    if ((double) fat != cache.copyFactorsFat)
    {
        catchUpCopies (i); // at the spread the pending advance was summed with
        cache.copyFactorsFat = fat;
        for (std::size_t c = 0; c < (std::size_t) numFatCopies; ++c)
            cache.copyFactors[c] = fastExp2 (fatDetunePattern[c] * (double) fat * 40.0 / 1200.0);
    }

    if (! eager)
    {
        addPendingAdvance (pendingCopyAdvance[i], step, [this, i] { catchUpCopies (i); });
        return false;
    }
    catchUpCopies (i);
    return true;
}
