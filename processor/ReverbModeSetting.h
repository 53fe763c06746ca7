#pragma once

#include "engine/ChoiceTypes.h"
#include "processor/ParameterIndex.h"

// The one reverb setting that depends on the mode: Width for Hall to Bright, and each later mode
// its own dial (Amount for Shimmer, Ducking for Ducked, Hold for Gated). The FX page shows only
// this setting's knob; mutate moves only it, and modulating one of the other three is silent.
constexpr int reverbModeSettingIndex (int mode) noexcept
{
    switch (mode)
    {
        case (int) ReverbMode::shimmer: return ParameterIndex::reverbShimmer;
        case (int) ReverbMode::ducked: return ParameterIndex::reverbDuck;
        case (int) ReverbMode::gated: return ParameterIndex::reverbGate;
        default: return ParameterIndex::reverbWidth;
    }
}

// The settings reverbModeSettingIndex chooses among.
constexpr int reverbModeSettingIndices[] = { ParameterIndex::reverbWidth, ParameterIndex::reverbShimmer,
                                             ParameterIndex::reverbDuck, ParameterIndex::reverbGate };
