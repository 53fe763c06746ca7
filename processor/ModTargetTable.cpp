#include "processor/ModTargetTable.h"

namespace ModTargetTable
{
// The help key is the id of the modulated parameter, except for "Off" and the filter-type and
// saturation targets, whose two filters share one help text per kind.
const std::array<ModTargetInfo, ModTargetRange::count> entries{ {
    { "OFF", "Off", "targetOff" }, // 0
    { "O1_WV", "Osc 1 - Position", "osc1Wave" }, // 1
    { "O1_CO", "Osc 1 - Coarse", "osc1Coarse" }, // 2
    { "O1_FN", "Osc 1 - Fine", "osc1Fine" }, // 3
    { "O1_FT", "Osc 1 - Fat", "osc1Unison" }, // 4
    { "O1_MX", "Osc 1 - Mix", "osc1Mix" }, // 5
    { "O2_WV", "Osc 2 - Position", "osc2Wave" }, // 6
    { "O2_CO", "Osc 2 - Coarse", "osc2Coarse" }, // 7
    { "O2_FN", "Osc 2 - Fine", "osc2Fine" }, // 8
    { "O2_FT", "Osc 2 - Fat", "osc2Unison" }, // 9
    { "O2_MX", "Osc 2 - Mix", "osc2Mix" }, // 10
    { "O3_WV", "Osc 3 - Position", "osc3Wave" }, // 11
    { "O3_CO", "Osc 3 - Coarse", "osc3Coarse" }, // 12
    { "O3_FN", "Osc 3 - Fine", "osc3Fine" }, // 13
    { "O3_FT", "Osc 3 - Fat", "osc3Unison" }, // 14
    { "O3_MX", "Osc 3 - Mix", "osc3Mix" }, // 15
    { "NS_TY", "Noise Osc - Type", "noiseType" }, // 16
    { "NS_FL", "Noise Osc - Filter", "noiseHighpass" }, // 17
    { "NS_AT", "Noise Osc - Attack", "noiseAttack" }, // 18
    { "NS_DC", "Noise Osc - Decay", "noiseDecay" }, // 19
    { "NS_MX", "Noise Osc - Mix", "noiseMix" }, // 20
    { "AM_AT", "Amp - Attack", "ampAttack" }, // 21
    { "AM_DC", "Amp - Decay", "ampDecay" }, // 22
    { "AM_SU", "Amp - Sustain", "ampSustain" }, // 23
    { "AM_RL", "Amp - Release", "ampRelease" }, // 24
    { "AN_DR", "Analog - Drift", "drift" }, // 25
    { "AN_PH", "Analog - Phase", "phaseRandom" }, // 26
    { "AN_UN", "Analog - Unison", "unison" }, // 27
    { "GL_OC", "Global - Octave", "globalOctave" }, // 28
    { "GL_VL", "Global - Volume", "volume" }, // 29
    { "F1_TY", "Filter 1 - Type", "targetFilterType" }, // 30
    { "F1_CF", "Filter 1 - Cutoff", "f1Cutoff" }, // 31
    { "F1_RS", "Filter 1 - Resonance", "f1Resonance" }, // 32
    { "F1_FB", "Filter 1 - Feedback", "f1Feedback" }, // 33
    { "F1_DV", "Filter 1 - Drive", "drive" }, // 34
    { "F1_SA", "Filter 1 - Saturation", "filterSaturation" }, // 35
    { "F1_EN", "Filter 1 - Env Mod", "f1EnvMod" }, // 36
    { "F1_AT", "Filter 1 - Attack", "f1Attack" }, // 37
    { "F1_DC", "Filter 1 - Decay", "f1Decay" }, // 38
    { "F1_SU", "Filter 1 - Sustain", "f1Sustain" }, // 39
    { "F1_RL", "Filter 1 - Release", "f1Release" }, // 40
    { "F2_TY", "Filter 2 - Type", "targetFilterType" }, // 41
    { "F2_CF", "Filter 2 - Cutoff", "f2Cutoff" }, // 42
    { "F2_RS", "Filter 2 - Resonance", "f2Resonance" }, // 43
    { "F2_FB", "Filter 2 - Feedback", "f2Feedback" }, // 44
    { "F2_DV", "Filter 2 - Drive", "f2Drive" }, // 45
    { "F2_SA", "Filter 2 - Saturation", "filterSaturation" }, // 46
    { "F2_EN", "Filter 2 - Env Mod", "f2EnvMod" }, // 47
    { "F2_AT", "Filter 2 - Attack", "f2Attack" }, // 48
    { "F2_DC", "Filter 2 - Decay", "f2Decay" }, // 49
    { "F2_SU", "Filter 2 - Sustain", "f2Sustain" }, // 50
    { "F2_RL", "Filter 2 - Release", "f2Release" }, // 51
    { "FL_MX", "Filters - Mix", "filterMix" }, // 52
    { "FX_MR", "FX - Mod Rate", "modRate" }, // 53
    { "FX_MD", "FX - Mod Depth", "modDepth" }, // 54
    { "FX_MF", "FX - Mod Feedback", "modFeedback" }, // 55
    { "FX_MM", "FX - Mod Mix", "modMix" }, // 56
    { "FX_MT", "FX - Mod Tone", "modTone" }, // 57
    { "FX_ML", "FX - Mod Delay", "modDelay" }, // 58
    { "FX_DF", "FX - Delay Feedback", "delayFeedback" }, // 59
    { "FX_DM", "FX - Delay Mix", "delayMix" }, // 60
    { "FX_GW", "FX - Grit Warm", "gritWarm" }, // 61
    { "FX_GT", "FX - Grit Tube", "gritTube" }, // 62
    { "FX_GC", "FX - Grit Crush", "gritCrush" }, // 63
    { "FX_RS", "FX - Reverb Size", "reverbSize" }, // 64
    { "FX_RD", "FX - Reverb Decay", "reverbDecay" }, // 65
    { "FX_RW", "FX - Reverb Width", "reverbWidth" }, // 66
    { "FX_RM", "FX - Reverb Mix", "reverbMix" }, // 67
    { "FX_RP", "FX - Reverb Pre Delay", "reverbPreDelay" }, // 68
    { "FX_RA", "FX - Reverb Amount", "reverbShimmer" }, // 69
    { "FX_RU", "FX - Reverb Ducking", "reverbDuck" }, // 70
    { "FX_RH", "FX - Reverb Hold", "reverbGate" }, // 71
    { "EQ_HP", "EQ - Low Cut", "eqHpFreq" }, // 72
    { "EQ_LF", "EQ - Low Frequency", "eqLowFreq" }, // 73
    { "EQ_LG", "EQ - Low Gain", "eqLowGain" }, // 74
    { "EQ_LQ", "EQ - Low Q", "eqLowQ" }, // 75
    { "EQ_1F", "EQ - Mid 1 Frequency", "eqMidFreq" }, // 76
    { "EQ_1G", "EQ - Mid 1 Gain", "eqMidGain" }, // 77
    { "EQ_1Q", "EQ - Mid 1 Q", "eqMidQ" }, // 78
    { "EQ_2F", "EQ - Mid 2 Frequency", "eqMid2Freq" }, // 79
    { "EQ_2G", "EQ - Mid 2 Gain", "eqMid2Gain" }, // 80
    { "EQ_2Q", "EQ - Mid 2 Q", "eqMid2Q" }, // 81
    { "EQ_HF", "EQ - High Frequency", "eqHighFreq" }, // 82
    { "EQ_HG", "EQ - High Gain", "eqHighGain" }, // 83
    { "EQ_HQ", "EQ - High Q", "eqHighQ" }, // 84
    { "EQ_LP", "EQ - High Cut", "eqLpFreq" }, // 85
} };

const ModTargetInfo& get (int id) noexcept { return entries[(size_t) juce::jlimit (0, ModTargetRange::count - 1, id)]; }
} // namespace ModTargetTable

juce::StringArray makeModTargetNames()
{
    juce::StringArray names;
    names.ensureStorageAllocated (ModTargetRange::count);

    for (const auto& entry : ModTargetTable::entries)
        names.add (entry.displayName);

    return names;
}

juce::String modTargetHelpKey (int id)
{
    if (id < 0)
        return "targetOff";

    return ModTargetTable::get (id).helpKey;
}

void fillModTargetComboBox (juce::ComboBox& box)
{
    box.clear (juce::sendNotificationAsync);

    for (int id = 0; id < ModTargetRange::count; ++id)
        box.addItem (ModTargetTable::entries[(size_t) id].displayName, id + 1);
}
