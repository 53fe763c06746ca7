#include "engine/OscillatorLayers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

using OscillatorMath::smallExp2;
using OscillatorMath::twoPi;
using OscillatorMath::wrapPhase;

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

double OscillatorLayers::mixOscillators (const Oscillators& oscillators,
                                         const OscillatorSampleValues& values) const noexcept
{
    const double unison = values.unison;
    const bool unisonOn = unison > 0.001;
    const double spread = std::min (unison, 1.0);
    const bool layersSound = spread >= 0.05;
    const double layerWeight = layersSound ? spread : 0.0;
    const double layerNorm = 1.0 / std::sqrt (1.0 + 2.0 * layerWeight * layerWeight);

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
            const double layerGain = spread * layerNorm;
            layered += layerGain * reads.layers[0];
            layered += layerGain * reads.layers[1];
        }
        output += layered * mix;
    }
    return output;
}

void OscillatorLayers::advanceOscillatorPhases (Oscillators& oscillators, const OscillatorSampleValues& values,
                                                juce::Random& fatRandom) noexcept
{
    const double octaves = roundedOctaves (values.octaveModulation);

    for (int k = 0; k < numOscillators; ++k)
    {
        const auto i = (std::size_t) k;
        auto& osc = oscillators[i];
        auto& cache = tuning[i];
        const double drift = values.driftFactor[i];
        const double octaveFactor = cache.octave (octaves);
        const double tune = cache.coarse (values.coarseModulation[i] / 12.0) * octaveFactor
                            * cache.fine (values.fineModulation[i] / 1200.0);

        osc.phase = wrapPhase (osc.phase + drift * osc.increment * tune);
        osc.increment = osc.nextIncrement;

        // Layers and copies move at the new increment, each at its own pitch factor. Unheard ones
        // at unchanged factors only sum their advance.
        const double step = drift * osc.increment * tune;
        if ((double) values.unison == layerFactorsUnison[i] && ! readsLayers (values, i))
            addPendingAdvance (pendingLayerAdvance[i], step, [this, i] { catchUpLayers (i); });
        else
            advanceUnisonLayers (i, step, values.unison, readsLayers (values, i));

        if ((double) values.fat[i] == cache.copyFactorsFat && ! jitters (values.fat[i]) && ! readsCopies (values, i))
            addPendingAdvance (pendingCopyAdvance[i], step, [this, i] { catchUpCopies (i); });
        else
            advanceFatCopies (i, step, values.fat[i], readsCopies (values, i), fatRandom);
    }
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
        jittered = cache.copyFactors;
        for (std::size_t c = 1; c < (std::size_t) numFatCopies; ++c)
            jittered[c] *= smallExp2 ((2.0 * fatRandom.nextFloat() - 1.0) * jitter * 10.0 / 1200.0);
        factors = jittered.data();
    }

    // Branch-free passes over all copies, so they run as vector code; only a copy that ran more
    // than a cycle ahead (an increment above 2 pi) needs the floor-based wrap.
    auto& phases = fatPhases[i];
    alignas (32) std::array<double, numFatCopies> advanced;
    for (std::size_t c = 0; c < (std::size_t) numFatCopies; ++c)
        advanced[c] = phases[c] + factors[c] * step;

    int outOfRange = 0;
    for (std::size_t c = 0; c < (std::size_t) numFatCopies; ++c)
    {
        const double wrapped = advanced[c] >= twoPi ? advanced[c] - twoPi : advanced[c];
        outOfRange |= (wrapped >= 0.0 && wrapped < twoPi) ? 0 : 1;
        phases[c] = wrapped;
    }

    if (outOfRange != 0)
        for (std::size_t c = 0; c < (std::size_t) numFatCopies; ++c)
            phases[c] = wrapPhase (advanced[c]);
}
