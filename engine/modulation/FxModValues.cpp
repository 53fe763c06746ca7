#include "engine/modulation/FxModValues.h"

#include "engine/modulation/ModTargetRanges.h"

namespace
{
struct FxRoute
{
    float FxModValues::*field;
    float scale;
};

// Index = target id - 53.
constexpr FxRoute routes[ModTargetRange::lastFx - ModTargetRange::firstFx + 1]{
    { &FxModValues::modRate, 1.0f }, // 53
    { &FxModValues::modDepth, 0.5f }, // 54
    { &FxModValues::modFeedback, 0.5f }, // 55
    { &FxModValues::modMix, 0.5f }, // 56
    { &FxModValues::modTone, 1.0f }, // 57
    { &FxModValues::modDelay, 0.5f }, // 58
    { &FxModValues::delayFeedback, 0.5f }, // 59
    { &FxModValues::delayMix, 0.5f }, // 60
    { &FxModValues::gritWarm, 0.5f }, // 61
    { &FxModValues::gritTube, 0.5f }, // 62
    { &FxModValues::gritCrush, 0.5f }, // 63
    { &FxModValues::reverbSize, 0.5f }, // 64
    { &FxModValues::reverbDecay, 0.5f }, // 65
    { &FxModValues::reverbWidth, 0.5f }, // 66
    { &FxModValues::reverbMix, 0.5f }, // 67
    { &FxModValues::reverbPreDelay, 100.0f }, // 68, milliseconds
    { &FxModValues::reverbShimmer, 0.5f }, // 69
    { &FxModValues::reverbDuck, 0.5f }, // 70
    { &FxModValues::reverbGate, 240.0f }, // 71, milliseconds
    { &FxModValues::eqHpFreq, 1.0f }, // 72
    { &FxModValues::eqLowFreq, 1.0f }, // 73
    { &FxModValues::eqLowGain, 1.0f }, // 74
    { &FxModValues::eqLowQ, 1.0f }, // 75
    { &FxModValues::eqMidFreq, 1.0f }, // 76
    { &FxModValues::eqMidGain, 1.0f }, // 77
    { &FxModValues::eqMidQ, 1.0f }, // 78
    { &FxModValues::eqMid2Freq, 1.0f }, // 79
    { &FxModValues::eqMid2Gain, 1.0f }, // 80
    { &FxModValues::eqMid2Q, 1.0f }, // 81
    { &FxModValues::eqHighFreq, 1.0f }, // 82
    { &FxModValues::eqHighGain, 1.0f }, // 83
    { &FxModValues::eqHighQ, 1.0f }, // 84
    { &FxModValues::eqLpFreq, 1.0f }, // 85
};
} // namespace

float FxModValues::*const FxModValues::fields[numFields]{
    &FxModValues::modRate,       &FxModValues::modDepth,   &FxModValues::modFeedback, &FxModValues::modMix,
    &FxModValues::delayFeedback, &FxModValues::delayMix,   &FxModValues::gritWarm,    &FxModValues::gritTube,
    &FxModValues::gritCrush,     &FxModValues::reverbSize, &FxModValues::reverbDecay, &FxModValues::reverbMix,
    &FxModValues::reverbWidth,   &FxModValues::modTone,    &FxModValues::modDelay,    &FxModValues::reverbPreDelay,
    &FxModValues::reverbShimmer, &FxModValues::reverbDuck, &FxModValues::reverbGate,  &FxModValues::eqHpFreq,
    &FxModValues::eqLowFreq,     &FxModValues::eqLowGain,  &FxModValues::eqLowQ,      &FxModValues::eqMidFreq,
    &FxModValues::eqMidGain,     &FxModValues::eqMidQ,     &FxModValues::eqMid2Freq,  &FxModValues::eqMid2Gain,
    &FxModValues::eqMid2Q,       &FxModValues::eqHighFreq, &FxModValues::eqHighGain,  &FxModValues::eqHighQ,
    &FxModValues::eqLpFreq,
};

float FxModValues::*FxModValues::fieldForTarget (int target) noexcept
{
    return ModTargetRange::isFxTarget (target) ? routes[target - ModTargetRange::firstFx].field : nullptr;
}

float FxModValues::scaleForTarget (int target) noexcept
{
    return ModTargetRange::isFxTarget (target) ? routes[target - ModTargetRange::firstFx].scale : 0.0f;
}

void FxModValues::add (int target, float value) noexcept
{
    if (! ModTargetRange::isFxTarget (target))
        return;

    const auto& route = routes[target - ModTargetRange::firstFx];
    this->*(route.field) += value * route.scale;
}

void FxModValues::addScaled (const FxModValues& other, float weight) noexcept
{
    for (auto field : fields)
        this->*field += weight * (other.*field);
}
