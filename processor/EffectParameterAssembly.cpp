#include "EffectParameterAssembly.h"
#include "engine/FxModTargets.h"

#include <juce_core/juce_core.h>
#include <cmath>

namespace
{
    // Positions in the parameter snapshot.
    namespace Index
    {
        constexpr int modEnable = 60, modType = 61, modRate = 62, modDepth = 63, modFeedback = 64,
                      modMix = 65, modTone = 66, modDelay = 67;
        constexpr int delayEnable = 68, delayTime = 69, delayFeedback = 70, delayMix = 71;
        constexpr int gritEnable = 72, gritWarm = 73, gritTube = 74, gritCrush = 75;
        constexpr int reverbEnable = 76, reverbSize = 77, reverbDecay = 78, reverbMix = 79, reverbWidth = 80,
                      reverbMode = 81, reverbPreDelay = 82, reverbShimmer = 83, reverbDuck = 84, reverbGate = 85;
        constexpr int outputVolume = 86;
        constexpr int eqLowEnable = 87, eqMid2Enable = 88, eqMid2Freq = 89, eqMid2Gain = 90, eqMid2Q = 91,
                      eqMidEnable = 92, eqHighEnable = 93, eqHpFreq = 94, eqLowFreq = 95, eqLowQ = 96,
                      eqLowGain = 97, eqMidFreq = 98, eqMidGain = 99, eqMidQ = 100, eqHighFreq = 101,
                      eqHighQ = 102, eqHighGain = 103, eqLpFreq = 104;
    }

    bool isOn (float value) noexcept { return value > 0.5f; }

    // Choice values are truncated; anything that is not a finite number picks the first item.
    int choiceIndex (float value) noexcept
    {
        return std::isfinite (value) ? static_cast<int> (juce::jlimit (-1000.0f, 1000.0f, value)) : 0;
    }

    float scaledFrequency (float value, float mod, float lo, float hi) noexcept
    {
        return juce::jlimit (lo, hi, value * std::exp2 (4.0f * mod));
    }

    float scaledQ (float value, float mod, float lo, float hi) noexcept
    {
        return juce::jlimit (lo, hi, value * std::exp2 (2.0f * mod));
    }

    float offsetGain (float value, float mod) noexcept
    {
        return juce::jlimit (-15.0f, 15.0f, value + 15.0f * mod);
    }
}

FxParams makeFxParams (const float* s) noexcept
{
    FxParams p;
    p.modEnable = isOn (s[Index::modEnable]);
    p.modType = choiceIndex (s[Index::modType]);
    p.modRate = s[Index::modRate];
    p.modDepth = s[Index::modDepth];
    p.modFeedback = s[Index::modFeedback];
    p.modMix = s[Index::modMix];
    p.modTone = s[Index::modTone];
    p.modDelay = s[Index::modDelay];

    p.delayEnable = isOn (s[Index::delayEnable]);
    p.delayDivision = choiceIndex (s[Index::delayTime]);
    p.delayFeedback = s[Index::delayFeedback];
    p.delayMix = s[Index::delayMix];

    p.gritEnable = isOn (s[Index::gritEnable]);
    p.gritWarm = s[Index::gritWarm];
    p.gritTube = s[Index::gritTube];
    p.gritCrush = s[Index::gritCrush];

    p.reverbMode = choiceIndex (s[Index::reverbMode]);
    p.reverbPreDelay = s[Index::reverbPreDelay];
    p.reverbShimmer = s[Index::reverbShimmer];
    p.reverbDuck = s[Index::reverbDuck];
    p.reverbHold = s[Index::reverbGate];
    p.reverbEnable = isOn (s[Index::reverbEnable]);
    p.reverbSize = s[Index::reverbSize];
    p.reverbDecay = s[Index::reverbDecay];
    p.reverbMix = s[Index::reverbMix];
    p.reverbWidth = s[Index::reverbWidth];

    p.outputVolume = s[Index::outputVolume];
    return p;
}

EqParams makeEqParams (const float* s, const float* fxMod) noexcept
{
    auto mod = [fxMod] (int target) { return fxModValue (fxMod, target); };

    EqParams p;
    p.lowOn = isOn (s[Index::eqLowEnable]);
    p.mid2On = isOn (s[Index::eqMid2Enable]);
    p.midOn = isOn (s[Index::eqMidEnable]);
    p.highOn = isOn (s[Index::eqHighEnable]);

    p.lowCut = scaledFrequency (s[Index::eqHpFreq], mod (FxModTarget::eqHpFreq), 20.0f, 1000.0f);
    p.lowFreq = scaledFrequency (s[Index::eqLowFreq], mod (FxModTarget::eqLowFreq), 40.0f, 500.0f);
    p.lowGain = offsetGain (s[Index::eqLowGain], mod (FxModTarget::eqLowGain));
    p.lowQ = scaledQ (s[Index::eqLowQ], mod (FxModTarget::eqLowQ), 0.3f, 2.0f);
    p.midFreq = scaledFrequency (s[Index::eqMidFreq], mod (FxModTarget::eqMidFreq), 200.0f, 8000.0f);
    p.midGain = offsetGain (s[Index::eqMidGain], mod (FxModTarget::eqMidGain));
    p.midQ = scaledQ (s[Index::eqMidQ], mod (FxModTarget::eqMidQ), 0.3f, 6.0f);
    p.mid2Freq = scaledFrequency (s[Index::eqMid2Freq], mod (FxModTarget::eqMid2Freq), 200.0f, 8000.0f);
    p.mid2Gain = offsetGain (s[Index::eqMid2Gain], mod (FxModTarget::eqMid2Gain));
    p.mid2Q = scaledQ (s[Index::eqMid2Q], mod (FxModTarget::eqMid2Q), 0.3f, 6.0f);
    p.highFreq = scaledFrequency (s[Index::eqHighFreq], mod (FxModTarget::eqHighFreq), 1000.0f, 18000.0f);
    p.highGain = offsetGain (s[Index::eqHighGain], mod (FxModTarget::eqHighGain));
    p.highQ = scaledQ (s[Index::eqHighQ], mod (FxModTarget::eqHighQ), 0.3f, 2.0f);
    p.highCut = scaledFrequency (s[Index::eqLpFreq], mod (FxModTarget::eqLpFreq), 1000.0f, 20000.0f);
    return p;
}
