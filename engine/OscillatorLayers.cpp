#include "engine/OscillatorLayers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

using OscillatorMath::twoPi;
using OscillatorMath::wrapPhase;

namespace
{
// 2^x for |x| <= 1/120 (ten cents) to full double precision: the series of e^(x ln 2) to the
// sixth power, whose remainder is below 1e-17.
double smallExp2 (double x) noexcept
{
    const double y = x * 0.6931471805599453;
    return 1.0 + y * (1.0 + y * (1.0 / 2.0 + y * (1.0 / 6.0 + y * (1.0 / 24.0 + y * (1.0 / 120.0 + y * (1.0 / 720.0))))));
}
} // namespace

void OscillatorLayers::startNote (Oscillators& oscillators) noexcept
{
    for (int k = 0; k < numOscillators; ++k)
    {
        auto& osc = oscillators[(std::size_t) k];
        osc.startNote();
        // The lower layer starts before the oscillator's phase: wrapped, not read outside the cycle.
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
    const double octaves = std::round ((double) values.octaveModulation);
    for (int k = 0; k < numOscillators; ++k)
    {
        const auto i = (std::size_t) k;
        auto& osc = oscillators[i];
        // The level is chosen for the highest copy: +50 cents of fat, +10 cents of unison.
        const double exponent = octaves + values.coarseModulation[i] / 12.0
                                + (values.fineModulation[i] + 50.0 * values.fat[i] + 10.0 * values.unison) / 1200.0;
        const double ratio = tuning[i].levelRatio (exponent);
        const double cyclesPerSample = values.driftFactor[i] * osc.increment * ratio / twoPi;
        osc.prepareSample (osc.tableId, values.position[i], sampleRate, cyclesPerSample, values.mix[i] != 0.0f);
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
        // The copies keep their own phases in every unison layer, so they are read once.
        const auto copies = osc.readFatCopies (fatPhases[i].data(), values.fat[i]);
        const double own = osc.readSample (osc.phase) / copies.norm + copies.copySum;

        if (! unisonOn)
        {
            output += own * mix;
            continue;
        }

        double layered = own * layerNorm;
        if (layersSound)
        {
            const double layerGain = spread * layerNorm;
            layered += layerGain * (osc.readSample (unisonPhases[i][1]) / copies.norm + copies.copySum);
            layered += layerGain * (osc.readSample (unisonPhases[i][2]) / copies.norm + copies.copySum);
        }
        output += layered * mix;
    }
    return output;
}

void OscillatorLayers::advanceOscillatorPhases (Oscillators& oscillators, const OscillatorSampleValues& values,
                                                juce::Random& fatRandom) noexcept
{
    const double octaves = std::round ((double) values.octaveModulation);
    const double unison = values.unison;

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
        const double increment = osc.increment;

        const double layerFactors[numUnisonLayers] = {
            1.0,
            cache.unisonDown (unison * unisonDetuneFactors[1] * 10.0 / 1200.0),
            cache.unisonUp (unison * unisonDetuneFactors[2] * 10.0 / 1200.0),
        };
        for (int j = 0; j < numUnisonLayers; ++j)
        {
            auto& p = unisonPhases[i][(std::size_t) j];
            p = wrapPhase (p + drift * increment * layerFactors[j] * tune);
        }

        advanceFatCopies (k, drift, increment, tune, values.fat[i], fatRandom);
    }
}

void OscillatorLayers::advanceFatCopies (int k, double drift, double increment, double tune, float fat,
                                         juce::Random& fatRandom) noexcept
{
    const auto i = (std::size_t) k;
    auto& cache = tuning[i];
    const double jitter = std::clamp (((double) fat - 0.8) * 5.0, 0.0, 1.0);

    if ((double) fat != cache.copyFactorsFat)
    {
        cache.copyFactorsFat = fat;
        for (std::size_t c = 0; c < (std::size_t) numFatCopies; ++c)
            cache.copyFactors[c] = std::exp2 (fatDetunePattern[c] * (double) fat * 40.0 / 1200.0);
    }

    const double* factors = cache.copyFactors.data();
    alignas (32) std::array<double, numFatCopies> jittered;
    if (jitter > 0.01)
    {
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
        advanced[c] = phases[c] + factors[c] * drift * increment * tune;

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
