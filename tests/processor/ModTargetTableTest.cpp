/*
 * Checks the modulation target table against the parameter layout and the engine. Every LFO and
 * mod-envelope target choice must list the same 86 names, in target id order. Each target's help
 * key must be a distinct parameter id, apart from a few shared keys. The table is also checked
 * against the hand-written effect rows and the engine's voice numbering, along with clamping of
 * out-of-range ids, unique codes, and filling a combo box. LayoutHostProcessor supplies the
 * parameter tree that the keys are looked up in.
 */
#include <gtest/gtest.h>

#include "processor/ModTargetTable.h"
#include "support/LayoutHostProcessor.h"
#include "support/ModTargetCodes.h"

#include <climits>
#include <iterator>
#include <map>
#include <set>

TEST (ModTargetTable, TargetChoicesListTheEightySixNamesInIdOrder)
{
    // A name's index is its target id: Off at 0, lastVoice closing the voice targets, firstFx
    // opening the effect targets, and the last at 85.
    const auto names = makeModTargetNames();
    ASSERT_EQ (names.size(), 86);
    EXPECT_EQ (names[0], "Off");
    EXPECT_EQ (names[ModTargetRange::lastVoice], "Filters - Mix");
    EXPECT_EQ (names[ModTargetRange::firstFx], "FX - Mod Rate");
    EXPECT_EQ (names[85], "EQ - High Cut");

    LayoutHostProcessor host;
    for (const auto* id : { "lfo1Target", "lfo2Target", "lfo3Target", "lfo4Target", "modEnv1Target", "modEnv2Target",
                            "modEnv3Target", "modEnv4Target" })
    {
        // All eight target parameters must be choices whose lists equal the table's names, so a
        // choice index is the same number as a target id.
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (host.apvts.getParameter (id));
        ASSERT_NE (choice, nullptr) << id;
        EXPECT_EQ (choice->choices, names) << id;
    }
}

TEST (ModTargetTable, HelpKeyIsTheModulatedParameterIdExceptForTheSharedKeys)
{
    // Targets whose help key is shared or is not a parameter id: Off, both filter types and both
    // saturations.
    const std::map<int, juce::String> exceptions{
        { ModTargetRange::none, "targetOff" },
        { VoiceModTarget::f1Type, "targetFilterType" },
        { VoiceModTarget::f2Type, "targetFilterType" },
        { VoiceModTarget::f1Saturation, "filterSaturation" },
        { VoiceModTarget::f2Saturation, "filterSaturation" },
    };

    LayoutHostProcessor host;
    std::set<juce::String> parameterKeys;

    // SCOPED_TRACE tags any failure in this pass with the id being checked.
    for (int id = 0; id < ModTargetRange::count; ++id)
    {
        const auto key = modTargetHelpKey (id);
        SCOPED_TRACE (id);

        if (auto exception = exceptions.find (id); exception != exceptions.end())
        {
            EXPECT_EQ (key, exception->second);
        }
        else
        {
            EXPECT_NE (host.apvts.getParameter (key), nullptr) << key << " names no parameter";
            // insert returns false for a key it already holds, so two targets naming one parameter
            // fail here.
            EXPECT_TRUE (parameterKeys.insert (key).second) << key << " is used twice";
        }
    }
}

// The effect and equaliser targets against the list written out by hand: each at its id, with its
// code, its name in the target lists and the setting it moves as its help key.
TEST (ModTargetTable, EffectTargetsSitAtTheirIdsWithTheirNamesAndSettings)
{
    // The rows must fill the effect range exactly, and the range is inclusive, hence the +1: a
    // range from 53 to 85 would need 33 rows.
    ASSERT_EQ (std::size (effectTargetRows), (size_t) (ModTargetRange::lastFx - ModTargetRange::firstFx + 1));
    const auto names = makeModTargetNames();
    for (size_t i = 0; i < std::size (effectTargetRows); ++i)
    {
        const auto& row = effectTargetRows[i];
        const int id = ModTargetRange::firstFx + (int) i;
        SCOPED_TRACE (id);
        EXPECT_STREQ (ModTargetTable::get (id).code, row.code);
        EXPECT_EQ (names[id], row.displayName);
        EXPECT_EQ (modTargetHelpKey (id), row.parameterId);
    }
}

// The engine numbers the voice targets on its own; both numberings must name the same target.
TEST (ModTargetTable, AgreesWithTheEngineVoiceTargetNumbering)
{
    using namespace VoiceModTarget;
    // Each engine VoiceModTarget constant is paired with the help key it must have, mostly the id
    // of the parameter it moves. Filter drive 1 maps to "drive", and the types and saturations map
    // to the shared keys.
    const std::pair<int, const char*> voiceTargets[] = {
        { osc1Wave, "osc1Wave" },
        { osc1Coarse, "osc1Coarse" },
        { osc1Fine, "osc1Fine" },
        { osc1Unison, "osc1Unison" },
        { osc1Mix, "osc1Mix" },
        { osc2Wave, "osc2Wave" },
        { osc2Coarse, "osc2Coarse" },
        { osc2Fine, "osc2Fine" },
        { osc2Unison, "osc2Unison" },
        { osc2Mix, "osc2Mix" },
        { osc3Wave, "osc3Wave" },
        { osc3Coarse, "osc3Coarse" },
        { osc3Fine, "osc3Fine" },
        { osc3Unison, "osc3Unison" },
        { osc3Mix, "osc3Mix" },
        { noiseType, "noiseType" },
        { noiseHighpass, "noiseHighpass" },
        { noiseAttack, "noiseAttack" },
        { noiseDecay, "noiseDecay" },
        { noiseMix, "noiseMix" },
        { ampAttack, "ampAttack" },
        { ampDecay, "ampDecay" },
        { ampSustain, "ampSustain" },
        { ampRelease, "ampRelease" },
        { drift, "drift" },
        { phaseRandom, "phaseRandom" },
        { unison, "unison" },
        { globalOctave, "globalOctave" },
        { volume, "volume" },
        { f1Type, "targetFilterType" },
        { f1Cutoff, "f1Cutoff" },
        { f1Resonance, "f1Resonance" },
        { f1Feedback, "f1Feedback" },
        { f1Drive, "drive" },
        { f1Saturation, "filterSaturation" },
        { f1EnvMod, "f1EnvMod" },
        { f1Attack, "f1Attack" },
        { f1Decay, "f1Decay" },
        { f1Sustain, "f1Sustain" },
        { f1Release, "f1Release" },
        { f2Type, "targetFilterType" },
        { f2Cutoff, "f2Cutoff" },
        { f2Resonance, "f2Resonance" },
        { f2Feedback, "f2Feedback" },
        { f2Drive, "f2Drive" },
        { f2Saturation, "filterSaturation" },
        { f2EnvMod, "f2EnvMod" },
        { f2Attack, "f2Attack" },
        { f2Decay, "f2Decay" },
        { f2Sustain, "f2Sustain" },
        { f2Release, "f2Release" },
        { filterMix, "filterMix" },
    };
    // The list has 52 pairs, and that count must equal lastVoice, so a voice target added to one
    // numbering but not the other fails here.
    ASSERT_EQ (std::size (voiceTargets), (size_t) ModTargetRange::lastVoice);

    for (const auto& [id, key] : voiceTargets)
        EXPECT_EQ (modTargetHelpKey (id), key) << id;
}

TEST (ModTargetTable, OutOfRangeIdsAreClamped)
{
    // Ids below 0 clamp to Off, and ids above 85 clamp to the last target, whose key is eqLpFreq.
    // INT_MIN and INT_MAX check that the extremes clamp as well.
    const std::pair<int, const char*> cases[] = {
        { INT_MIN, "targetOff" }, { -1, "targetOff" },  { 0, "targetOff" },      { 85, "eqLpFreq" },
        { 86, "eqLpFreq" },       { 1000, "eqLpFreq" }, { INT_MAX, "eqLpFreq" },
    };
    for (const auto& [id, key] : cases)
        EXPECT_EQ (modTargetHelpKey (id), key) << id;

    // ModTargetTable::get clamps the same way: -3 gives the Off entry and 86 gives the last one.
    EXPECT_STREQ (ModTargetTable::get (-3).code, "OFF");
    EXPECT_STREQ (ModTargetTable::get (86).code, "EQ_LP");
}

TEST (ModTargetTable, CodesAreUniqueAndSitAtTheirIds)
{
    std::set<std::string> codes;
    // Each code in entries must appear once.
    for (const auto& entry : ModTargetTable::entries)
        EXPECT_TRUE (codes.insert (entry.code).second) << entry.code;

    // Spot checks that codes sit at the ids the engine and the range bounds use.
    EXPECT_STREQ (ModTargetTable::get (VoiceModTarget::osc1Wave).code, "O1_WV");
    EXPECT_STREQ (ModTargetTable::get (VoiceModTarget::volume).code, "GL_VL");
    EXPECT_STREQ (ModTargetTable::get (ModTargetRange::lastVoice).code, "FL_MX");
    EXPECT_STREQ (ModTargetTable::get (ModTargetRange::firstFx).code, "FX_MR");
    EXPECT_STREQ (ModTargetTable::get (ModTargetRange::lastFx).code, "EQ_LP");
}

TEST (ModTargetTable, FillingAComboBoxReplacesItsItemsWithTheTargets)
{
    // A stale item with id 500 and a second fill check that filling clears the box rather than
    // appending to it.
    juce::ComboBox box;
    box.addItem ("stale", 500);
    fillModTargetComboBox (box);
    fillModTargetComboBox (box);

    // Item ids are target ids plus one, because a ComboBox uses id 0 for no selection: Off is 1
    // and the last target is 86.
    ASSERT_EQ (box.getNumItems(), 86);
    EXPECT_EQ (box.getItemText (0), "Off");
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemText (85), "EQ - High Cut");
    EXPECT_EQ (box.getItemId (85), 86);
    // No target may be left disabled in the box.
    for (int i = 0; i < box.getNumItems(); ++i)
        EXPECT_TRUE (box.isItemEnabled (box.getItemId (i)));
}
