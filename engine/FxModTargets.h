#pragma once

// Effect modulation as the master effects read it: 33 already-scaled values, one per
// modulation target 53..85, at position (target - firstFxModTarget).
constexpr int firstFxModTarget = 53;
constexpr int numFxModTargets = 33;

namespace FxModTarget
{
    enum : int
    {
        modRate, modDepth, modFeedback, modMix, modTone, modDelay,
        delayFeedback, delayMix,
        gritWarm, gritTube, gritCrush,
        reverbSize, reverbDecay, reverbWidth, reverbMix, reverbPreDelay, reverbShimmer, reverbDuck, reverbGate,
        eqHpFreq, eqLowFreq, eqLowGain, eqLowQ,
        eqMidFreq, eqMidGain, eqMidQ,
        eqMid2Freq, eqMid2Gain, eqMid2Q,
        eqHighFreq, eqHighGain, eqHighQ, eqLpFreq,
        count
    };
}

static_assert (FxModTarget::count == numFxModTargets, "one entry per effect modulation target");
static_assert (FxModTarget::eqLpFreq + firstFxModTarget == 85, "targets run from 53 to 85");

// Null stands for "no modulation".
inline float fxModValue (const float* fxMod, int index) noexcept
{
    return fxMod != nullptr ? fxMod[index] : 0.0f;
}
