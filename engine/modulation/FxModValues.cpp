/*
 * Routes FX modulation target ids to FxModValues fields, each with a scale. routes is indexed by
 * target minus firstFx and is checked at compile time. add scales a value by its route and adds it
 * to the field. fields lists every field so that addScaled can sum whole sets. fieldForTarget and
 * scaleForTarget expose the same table, returning nullptr or 0 for targets outside the FX range.
 */
#include "engine/modulation/FxModValues.h"

#include "engine/modulation/ModTargetRanges.h"

#include <iterator>

namespace
{
namespace F = FxModTarget;

// A modulation value is multiplied by scale before it is added to field. Example: 0.5 on
// reverbPreDelay adds 50 ms, 0.5 on reverbGate adds 120 ms, and 0.5 on most others adds 0.25.
struct FxRoute
{
    int target;
    float FxModValues::*field;
    float scale;
};

// One row per target, in id order (checked below, so a row out of place fails the build).
constexpr FxRoute routes[ModTargetRange::lastFx - ModTargetRange::firstFx + 1]{
    { F::modRate, &FxModValues::modRate, 1.0f },
    { F::modDepth, &FxModValues::modDepth, 0.5f },
    { F::modFeedback, &FxModValues::modFeedback, 0.5f },
    { F::modMix, &FxModValues::modMix, 0.5f },
    { F::modTone, &FxModValues::modTone, 1.0f },
    { F::modDelay, &FxModValues::modDelay, 0.5f },
    { F::delayFeedback, &FxModValues::delayFeedback, 0.5f },
    { F::delayMix, &FxModValues::delayMix, 0.5f },
    { F::gritWarm, &FxModValues::gritWarm, 0.5f },
    { F::gritTube, &FxModValues::gritTube, 0.5f },
    { F::gritCrush, &FxModValues::gritCrush, 0.5f },
    { F::reverbSize, &FxModValues::reverbSize, 0.5f },
    { F::reverbDecay, &FxModValues::reverbDecay, 0.5f },
    { F::reverbWidth, &FxModValues::reverbWidth, 0.5f },
    { F::reverbMix, &FxModValues::reverbMix, 0.5f },
    { F::reverbPreDelay, &FxModValues::reverbPreDelay, 100.0f }, // milliseconds
    { F::reverbShimmer, &FxModValues::reverbShimmer, 0.5f },
    { F::reverbDuck, &FxModValues::reverbDuck, 0.5f },
    { F::reverbGate, &FxModValues::reverbGate, 240.0f }, // milliseconds
    { F::eqHpFreq, &FxModValues::eqHpFreq, 1.0f },
    { F::eqLowFreq, &FxModValues::eqLowFreq, 1.0f },
    { F::eqLowGain, &FxModValues::eqLowGain, 1.0f },
    { F::eqLowQ, &FxModValues::eqLowQ, 1.0f },
    { F::eqMidFreq, &FxModValues::eqMidFreq, 1.0f },
    { F::eqMidGain, &FxModValues::eqMidGain, 1.0f },
    { F::eqMidQ, &FxModValues::eqMidQ, 1.0f },
    { F::eqMid2Freq, &FxModValues::eqMid2Freq, 1.0f },
    { F::eqMid2Gain, &FxModValues::eqMid2Gain, 1.0f },
    { F::eqMid2Q, &FxModValues::eqMid2Q, 1.0f },
    { F::eqHighFreq, &FxModValues::eqHighFreq, 1.0f },
    { F::eqHighGain, &FxModValues::eqHighGain, 1.0f },
    { F::eqHighQ, &FxModValues::eqHighQ, 1.0f },
    { F::eqLpFreq, &FxModValues::eqLpFreq, 1.0f },
};

// Each row's target must equal firstFx plus its index. That is what lets add and the lookups reach
// a row by plain offset with no search.
constexpr bool routesInTargetOrder()
{
    for (int i = 0; i < (int) std::size (routes); ++i)
        if (routes[i].target != ModTargetRange::firstFx + i)
            return false;
    return true;
}
static_assert (routesInTargetOrder(), "routes[i] is the route of target 53 + i");
} // namespace

// There are 33 entries, one per routes row, but in a different order. addScaled only iterates over
// them, so the order does not change its result.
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
    // The range check guards the array index. Callers must handle the nullptr returned for any
    // other target.
    return ModTargetRange::isFxTarget (target) ? routes[target - ModTargetRange::firstFx].field : nullptr;
}

float FxModValues::scaleForTarget (int target) noexcept
{
    // A target outside the range gets scale 0, so value times scale contributes nothing.
    return ModTargetRange::isFxTarget (target) ? routes[target - ModTargetRange::firstFx].scale : 0.0f;
}

void FxModValues::add (int target, float value) noexcept
{
    // Targets outside the FX range are dropped without any effect.
    if (! ModTargetRange::isFxTarget (target))
        return;

    const auto& route = routes[target - ModTargetRange::firstFx];
    // Example: target reverbGate with value 0.25 adds 0.25 × 240 = 60 ms to reverbGate.
    this->*(route.field) += value * route.scale;
}

void FxModValues::addScaled (const FxModValues& other, float weight) noexcept
{
    // Every field is added at the same weight. A weight of 1 is a plain sum, and -1 takes the
    // other set away.
    for (auto field : fields)
        this->*field += weight * (other.*field);
}
