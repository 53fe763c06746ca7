#pragma once

#include "processor/ModTargetTable.h"

#include <cstring>
#include <stdexcept>
#include <string>

// A modulation target's id, found by its code in the target table: tests name targets as the
// table does instead of by number. An unknown code throws, so a misspelt code fails its test.
inline int modTargetIdOf (const char* code)
{
    for (size_t id = 0; id < ModTargetTable::entries.size(); ++id)
        if (std::strcmp (ModTargetTable::entries[id].code, code) == 0)
            return (int) id;
    throw std::runtime_error (std::string ("no modulation target ") + code);
}

// What each effect and equaliser target moves, written out once and independently of the code:
// row i is target ModTargetRange::firstFx + i, with its code, the name the target lists show and
// the parameter it moves.
struct EffectTargetRow
{
    const char* code;
    const char* displayName;
    const char* parameterId;
};

inline constexpr EffectTargetRow effectTargetRows[] = {
    { "FX_MR", "FX - Mod Rate", "modRate" },
    { "FX_MD", "FX - Mod Depth", "modDepth" },
    { "FX_MF", "FX - Mod Feedback", "modFeedback" },
    { "FX_MM", "FX - Mod Mix", "modMix" },
    { "FX_MT", "FX - Mod Tone", "modTone" },
    { "FX_ML", "FX - Mod Delay", "modDelay" },
    { "FX_DF", "FX - Delay Feedback", "delayFeedback" },
    { "FX_DM", "FX - Delay Mix", "delayMix" },
    { "FX_GW", "FX - Grit Warm", "gritWarm" },
    { "FX_GT", "FX - Grit Tube", "gritTube" },
    { "FX_GC", "FX - Grit Crush", "gritCrush" },
    { "FX_RS", "FX - Reverb Size", "reverbSize" },
    { "FX_RD", "FX - Reverb Decay", "reverbDecay" },
    { "FX_RW", "FX - Reverb Width", "reverbWidth" },
    { "FX_RM", "FX - Reverb Mix", "reverbMix" },
    { "FX_RP", "FX - Reverb Pre Delay", "reverbPreDelay" },
    { "FX_RA", "FX - Reverb Amount", "reverbShimmer" },
    { "FX_RU", "FX - Reverb Ducking", "reverbDuck" },
    { "FX_RH", "FX - Reverb Hold", "reverbGate" },
    { "EQ_HP", "EQ - Low Cut", "eqHpFreq" },
    { "EQ_LF", "EQ - Low Frequency", "eqLowFreq" },
    { "EQ_LG", "EQ - Low Gain", "eqLowGain" },
    { "EQ_LQ", "EQ - Low Q", "eqLowQ" },
    { "EQ_1F", "EQ - Mid 1 Frequency", "eqMidFreq" },
    { "EQ_1G", "EQ - Mid 1 Gain", "eqMidGain" },
    { "EQ_1Q", "EQ - Mid 1 Q", "eqMidQ" },
    { "EQ_2F", "EQ - Mid 2 Frequency", "eqMid2Freq" },
    { "EQ_2G", "EQ - Mid 2 Gain", "eqMid2Gain" },
    { "EQ_2Q", "EQ - Mid 2 Q", "eqMid2Q" },
    { "EQ_HF", "EQ - High Frequency", "eqHighFreq" },
    { "EQ_HG", "EQ - High Gain", "eqHighGain" },
    { "EQ_HQ", "EQ - High Q", "eqHighQ" },
    { "EQ_LP", "EQ - High Cut", "eqLpFreq" },
};

// The effect or equaliser target that moves a parameter; throws for a parameter no target moves.
inline int effectTargetMoving (const juce::String& parameterId)
{
    for (const auto& row : effectTargetRows)
        if (parameterId == row.parameterId)
            return modTargetIdOf (row.code);
    throw std::runtime_error (("no effect target moves " + parameterId).toStdString());
}
