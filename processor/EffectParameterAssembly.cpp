/*
 * Translates the flat array of raw parameter values, indexed by ParameterIndex, into the effect
 * and equaliser settings structures. Switches count as on above 0.5, choices become truncated
 * indices, and the other effect values are copied unchanged. The equaliser's frequencies, Q values
 * and gains are also moved by per-band modulation values and then clamped to the range that
 * parameterSpec gives for that parameter.
 */
#include "processor/EffectParameterAssembly.h"
#include "processor/ParameterTable.h"

#include <juce_core/juce_core.h>
#include <cmath>

namespace
{
bool isOn (float value) noexcept { return value > 0.5f; }

// Choice values are truncated; anything that is not a finite number picks the first item.
int choiceIndex (float value) noexcept
{
    // The clamp keeps the float-to-int conversion inside int's range, where an out-of-range value
    // would be undefined; 2.9 gives 2, -0.7 gives 0 and 1e9 gives 1000.
    return std::isfinite (value) ? static_cast<int> (juce::jlimit (-1000.0f, 1000.0f, value)) : 0;
}

// A modulated equaliser setting stays inside its parameter's range.
float clampedTo (int index, float value) noexcept
{
    const auto& range = parameterSpec (index).range;
    return juce::jlimit (range.minimum, range.maximum, value);
}

// Per unit of modulation a frequency moves four octaves, a Q two octaves and a gain 15 dB.
float scaledFrequency (const float* s, int index, float mod) noexcept
{
    // With 1000 Hz, a modulation of 0.5 gives 1000 × 2^2 = 4000 Hz and -0.25 gives 500 Hz, each
    // then clamped.
    return clampedTo (index, s[index] * std::exp2 (4.0f * mod));
}

float scaledQ (const float* s, int index, float mod) noexcept
{
    // A Q of 0.7 with a modulation of 0.5 doubles to 1.4.
    return clampedTo (index, s[index] * std::exp2 (2.0f * mod));
}

// The gain offset is added, so 3 dB with a modulation of -0.2 gives 0 dB before clamping.
float offsetGain (const float* s, int index, float mod) noexcept { return clampedTo (index, s[index] + 15.0f * mod); }
} // namespace

FxParams makeFxParams (const float* s) noexcept
{
    FxParams p;
    // Every switch and choice here reads its parameter directly; in this file, only makeEqParams
    // applies FxModValues.
    p.modEnable = isOn (s[ParameterIndex::modEnable]);
    p.modType = choiceIndex (s[ParameterIndex::modType]);
    p.modRate = s[ParameterIndex::modRate];
    p.modDepth = s[ParameterIndex::modDepth];
    p.modFeedback = s[ParameterIndex::modFeedback];
    p.modMix = s[ParameterIndex::modMix];
    p.modTone = s[ParameterIndex::modTone];
    p.modDelay = s[ParameterIndex::modDelay];

    p.delayEnable = isOn (s[ParameterIndex::delayEnable]);
    p.delayDivision = choiceIndex (s[ParameterIndex::delayTime]);
    p.delayFeedback = s[ParameterIndex::delayFeedback];
    p.delayMix = s[ParameterIndex::delayMix];

    p.gritEnable = isOn (s[ParameterIndex::gritEnable]);
    p.gritWarm = s[ParameterIndex::gritWarm];
    p.gritTube = s[ParameterIndex::gritTube];
    p.gritCrush = s[ParameterIndex::gritCrush];

    p.reverbMode = choiceIndex (s[ParameterIndex::reverbMode]);
    p.reverbPreDelay = s[ParameterIndex::reverbPreDelay];
    p.reverbShimmer = s[ParameterIndex::reverbShimmer];
    p.reverbDuck = s[ParameterIndex::reverbDuck];
    p.reverbHold = s[ParameterIndex::reverbGate];
    p.reverbEnable = isOn (s[ParameterIndex::reverbEnable]);
    p.reverbSize = s[ParameterIndex::reverbSize];
    p.reverbDecay = s[ParameterIndex::reverbDecay];
    p.reverbMix = s[ParameterIndex::reverbMix];
    p.reverbWidth = s[ParameterIndex::reverbWidth];

    p.outputVolume = s[ParameterIndex::outputVolume];
    return p;
}

EqParams makeEqParams (const float* s, const FxModValues& fx) noexcept
{
    EqParams p;
    // The band switches take no modulation; only the band values below do.
    p.lowOn = isOn (s[ParameterIndex::eqLowEnable]);
    p.mid2On = isOn (s[ParameterIndex::eqMid2Enable]);
    p.midOn = isOn (s[ParameterIndex::eqMidEnable]);
    p.highOn = isOn (s[ParameterIndex::eqHighEnable]);

    // Low cut and high cut use the same four-octave frequency scaling as the band centres.
    p.lowCut = scaledFrequency (s, ParameterIndex::eqHpFreq, fx.eqHpFreq);
    p.lowFreq = scaledFrequency (s, ParameterIndex::eqLowFreq, fx.eqLowFreq);
    p.lowGain = offsetGain (s, ParameterIndex::eqLowGain, fx.eqLowGain);
    p.lowQ = scaledQ (s, ParameterIndex::eqLowQ, fx.eqLowQ);
    p.midFreq = scaledFrequency (s, ParameterIndex::eqMidFreq, fx.eqMidFreq);
    p.midGain = offsetGain (s, ParameterIndex::eqMidGain, fx.eqMidGain);
    p.midQ = scaledQ (s, ParameterIndex::eqMidQ, fx.eqMidQ);
    p.mid2Freq = scaledFrequency (s, ParameterIndex::eqMid2Freq, fx.eqMid2Freq);
    p.mid2Gain = offsetGain (s, ParameterIndex::eqMid2Gain, fx.eqMid2Gain);
    p.mid2Q = scaledQ (s, ParameterIndex::eqMid2Q, fx.eqMid2Q);
    p.highFreq = scaledFrequency (s, ParameterIndex::eqHighFreq, fx.eqHighFreq);
    p.highGain = offsetGain (s, ParameterIndex::eqHighGain, fx.eqHighGain);
    p.highQ = scaledQ (s, ParameterIndex::eqHighQ, fx.eqHighQ);
    p.highCut = scaledFrequency (s, ParameterIndex::eqLpFreq, fx.eqLpFreq);
    return p;
}
