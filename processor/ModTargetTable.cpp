/*
 * Holds the modulation target list as one constexpr array of rows, each pairing a target id with
 * its code, display name and help key. Compile-time checks require row i to carry id i and the row
 * count to equal ModTargetRange::count. The infos are then copied into entries, which is indexed
 * directly by target id. get clamps any id into the table. The name list, the help-key lookup and
 * the combo-box filler all read entries in id order, so a combo item id is always the target id
 * plus one.
 */
#include "processor/ModTargetTable.h"

#include <iterator>

namespace
{
namespace V = VoiceModTarget;
namespace F = FxModTarget;

// id is only used by the compile-time order check. entries keeps just the info.
struct Row
{
    int id;
    ModTargetInfo info;
};

// The help key is the id of the modulated parameter, except for "Off" and the filter-type and
// saturation targets, whose two filters share one help text per kind. One row per target, in id
// order (checked below, so a row out of place fails the build).
constexpr Row rows[]{
    { ModTargetRange::none, { "OFF", "Off", "targetOff" } },
    { V::osc1Wave, { "O1_WV", "Osc 1 - Position", "osc1Wave" } },
    { V::osc1Coarse, { "O1_CO", "Osc 1 - Coarse", "osc1Coarse" } },
    { V::osc1Fine, { "O1_FN", "Osc 1 - Fine", "osc1Fine" } },
    { V::osc1Unison, { "O1_FT", "Osc 1 - Fat", "osc1Unison" } },
    { V::osc1Mix, { "O1_MX", "Osc 1 - Mix", "osc1Mix" } },
    { V::osc2Wave, { "O2_WV", "Osc 2 - Position", "osc2Wave" } },
    { V::osc2Coarse, { "O2_CO", "Osc 2 - Coarse", "osc2Coarse" } },
    { V::osc2Fine, { "O2_FN", "Osc 2 - Fine", "osc2Fine" } },
    { V::osc2Unison, { "O2_FT", "Osc 2 - Fat", "osc2Unison" } },
    { V::osc2Mix, { "O2_MX", "Osc 2 - Mix", "osc2Mix" } },
    { V::osc3Wave, { "O3_WV", "Osc 3 - Position", "osc3Wave" } },
    { V::osc3Coarse, { "O3_CO", "Osc 3 - Coarse", "osc3Coarse" } },
    { V::osc3Fine, { "O3_FN", "Osc 3 - Fine", "osc3Fine" } },
    { V::osc3Unison, { "O3_FT", "Osc 3 - Fat", "osc3Unison" } },
    { V::osc3Mix, { "O3_MX", "Osc 3 - Mix", "osc3Mix" } },
    { V::noiseType, { "NS_TY", "Noise Osc - Type", "noiseType" } },
    { V::noiseHighpass, { "NS_FL", "Noise Osc - Filter", "noiseHighpass" } },
    { V::noiseAttack, { "NS_AT", "Noise Osc - Attack", "noiseAttack" } },
    { V::noiseDecay, { "NS_DC", "Noise Osc - Decay", "noiseDecay" } },
    { V::noiseMix, { "NS_MX", "Noise Osc - Mix", "noiseMix" } },
    { V::ampAttack, { "AM_AT", "Amp - Attack", "ampAttack" } },
    { V::ampDecay, { "AM_DC", "Amp - Decay", "ampDecay" } },
    { V::ampSustain, { "AM_SU", "Amp - Sustain", "ampSustain" } },
    { V::ampRelease, { "AM_RL", "Amp - Release", "ampRelease" } },
    { V::drift, { "AN_DR", "Analog - Drift", "drift" } },
    { V::phaseRandom, { "AN_PH", "Analog - Phase", "phaseRandom" } },
    { V::unison, { "AN_UN", "Analog - Unison", "unison" } },
    { V::globalOctave, { "GL_OC", "Global - Octave", "globalOctave" } },
    { V::volume, { "GL_VL", "Global - Volume", "volume" } },
    { V::f1Type, { "F1_TY", "Filter 1 - Type", "targetFilterType" } },
    { V::f1Cutoff, { "F1_CF", "Filter 1 - Cutoff", "f1Cutoff" } },
    { V::f1Resonance, { "F1_RS", "Filter 1 - Resonance", "f1Resonance" } },
    { V::f1Feedback, { "F1_FB", "Filter 1 - Feedback", "f1Feedback" } },
    { V::f1Drive, { "F1_DV", "Filter 1 - Drive", "drive" } },
    { V::f1Saturation, { "F1_SA", "Filter 1 - Saturation", "filterSaturation" } },
    { V::f1EnvMod, { "F1_EN", "Filter 1 - Env Mod", "f1EnvMod" } },
    { V::f1Attack, { "F1_AT", "Filter 1 - Attack", "f1Attack" } },
    { V::f1Decay, { "F1_DC", "Filter 1 - Decay", "f1Decay" } },
    { V::f1Sustain, { "F1_SU", "Filter 1 - Sustain", "f1Sustain" } },
    { V::f1Release, { "F1_RL", "Filter 1 - Release", "f1Release" } },
    { V::f2Type, { "F2_TY", "Filter 2 - Type", "targetFilterType" } },
    { V::f2Cutoff, { "F2_CF", "Filter 2 - Cutoff", "f2Cutoff" } },
    { V::f2Resonance, { "F2_RS", "Filter 2 - Resonance", "f2Resonance" } },
    { V::f2Feedback, { "F2_FB", "Filter 2 - Feedback", "f2Feedback" } },
    { V::f2Drive, { "F2_DV", "Filter 2 - Drive", "f2Drive" } },
    { V::f2Saturation, { "F2_SA", "Filter 2 - Saturation", "filterSaturation" } },
    { V::f2EnvMod, { "F2_EN", "Filter 2 - Env Mod", "f2EnvMod" } },
    { V::f2Attack, { "F2_AT", "Filter 2 - Attack", "f2Attack" } },
    { V::f2Decay, { "F2_DC", "Filter 2 - Decay", "f2Decay" } },
    { V::f2Sustain, { "F2_SU", "Filter 2 - Sustain", "f2Sustain" } },
    { V::f2Release, { "F2_RL", "Filter 2 - Release", "f2Release" } },
    { V::filterMix, { "FL_MX", "Filters - Mix", "filterMix" } },
    { F::modRate, { "FX_MR", "FX - Mod Rate", "modRate" } },
    { F::modDepth, { "FX_MD", "FX - Mod Depth", "modDepth" } },
    { F::modFeedback, { "FX_MF", "FX - Mod Feedback", "modFeedback" } },
    { F::modMix, { "FX_MM", "FX - Mod Mix", "modMix" } },
    { F::modTone, { "FX_MT", "FX - Mod Tone", "modTone" } },
    { F::modDelay, { "FX_ML", "FX - Mod Delay", "modDelay" } },
    { F::delayFeedback, { "FX_DF", "FX - Delay Feedback", "delayFeedback" } },
    { F::delayMix, { "FX_DM", "FX - Delay Mix", "delayMix" } },
    { F::gritWarm, { "FX_GW", "FX - Grit Warm", "gritWarm" } },
    { F::gritTube, { "FX_GT", "FX - Grit Tube", "gritTube" } },
    { F::gritCrush, { "FX_GC", "FX - Grit Crush", "gritCrush" } },
    { F::reverbSize, { "FX_RS", "FX - Reverb Size", "reverbSize" } },
    { F::reverbDecay, { "FX_RD", "FX - Reverb Decay", "reverbDecay" } },
    { F::reverbWidth, { "FX_RW", "FX - Reverb Width", "reverbWidth" } },
    { F::reverbMix, { "FX_RM", "FX - Reverb Mix", "reverbMix" } },
    { F::reverbPreDelay, { "FX_RP", "FX - Reverb Pre Delay", "reverbPreDelay" } },
    { F::reverbShimmer, { "FX_RA", "FX - Reverb Amount", "reverbShimmer" } },
    { F::reverbDuck, { "FX_RU", "FX - Reverb Ducking", "reverbDuck" } },
    { F::reverbGate, { "FX_RH", "FX - Reverb Hold", "reverbGate" } },
    { F::eqHpFreq, { "EQ_HP", "EQ - Low Cut", "eqHpFreq" } },
    { F::eqLowFreq, { "EQ_LF", "EQ - Low Frequency", "eqLowFreq" } },
    { F::eqLowGain, { "EQ_LG", "EQ - Low Gain", "eqLowGain" } },
    { F::eqLowQ, { "EQ_LQ", "EQ - Low Q", "eqLowQ" } },
    { F::eqMidFreq, { "EQ_1F", "EQ - Mid 1 Frequency", "eqMidFreq" } },
    { F::eqMidGain, { "EQ_1G", "EQ - Mid 1 Gain", "eqMidGain" } },
    { F::eqMidQ, { "EQ_1Q", "EQ - Mid 1 Q", "eqMidQ" } },
    { F::eqMid2Freq, { "EQ_2F", "EQ - Mid 2 Frequency", "eqMid2Freq" } },
    { F::eqMid2Gain, { "EQ_2G", "EQ - Mid 2 Gain", "eqMid2Gain" } },
    { F::eqMid2Q, { "EQ_2Q", "EQ - Mid 2 Q", "eqMid2Q" } },
    { F::eqHighFreq, { "EQ_HF", "EQ - High Frequency", "eqHighFreq" } },
    { F::eqHighGain, { "EQ_HG", "EQ - High Gain", "eqHighGain" } },
    { F::eqHighQ, { "EQ_HQ", "EQ - High Q", "eqHighQ" } },
    { F::eqLpFreq, { "EQ_LP", "EQ - High Cut", "eqLpFreq" } },
};

// Runs at compile time and compares each row's id with its position. Together with the size check
// below, a missing, extra or swapped row stops the build.
constexpr bool rowsInIdOrder()
{
    for (int i = 0; i < (int) std::size (rows); ++i)
        if (rows[i].id != i)
            return false;
    return true;
}
// Both conditions must hold, so a row added without raising ModTargetRange::count also fails here.
static_assert (std::size (rows) == ModTargetRange::count && rowsInIdOrder(), "rows[i] is the row of target i");

// Built at compile time, this copies only the info of each row. Its position i is the target id,
// because the check above proved rows[i].id == i.
constexpr std::array<ModTargetInfo, ModTargetRange::count> entriesInIdOrder()
{
    std::array<ModTargetInfo, ModTargetRange::count> infos{};
    for (size_t i = 0; i < infos.size(); ++i)
        infos[i] = rows[i].info;
    return infos;
}
} // namespace

namespace ModTargetTable
{
// entries is filled from the compile-time copy. Every reader below indexes it by target id with no
// further search.
const std::array<ModTargetInfo, ModTargetRange::count> entries = entriesInIdOrder();

// jlimit clamps the id. For example, -5 reads row 0 ("Off"), and an id past the end reads the last
// row, "EQ - High Cut".
const ModTargetInfo& get (int id) noexcept { return entries[(size_t) juce::jlimit (0, ModTargetRange::count - 1, id)]; }
} // namespace ModTargetTable

juce::StringArray makeModTargetNames()
{
    juce::StringArray names;
    // Room for every name is reserved up front, since exactly ModTargetRange::count names are
    // added.
    names.ensureStorageAllocated (ModTargetRange::count);

    // Names are added in id order, so the index of a name in the list is its target id.
    for (const auto& entry : ModTargetTable::entries)
        names.add (entry.displayName);

    return names;
}

juce::String modTargetHelpKey (int id)
{
    // A negative id is answered directly with "targetOff", the same key as row 0, and never
    // reaches get.
    if (id < 0)
        return "targetOff";

    // A non-negative id goes through get, so an id past the end gets the last row's key instead of
    // indexing out of range.
    return ModTargetTable::get (id).helpKey;
}

void fillModTargetComboBox (juce::ComboBox& box)
{
    // The clear happens before adding, so calling this again on a filled box leaves no duplicate
    // items.
    box.clear (juce::sendNotificationAsync);

    for (int id = 0; id < ModTargetRange::count; ++id)
        box.addItem (ModTargetTable::entries[(size_t) id].displayName, id + 1);
}
