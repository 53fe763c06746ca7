#include <gtest/gtest.h>

#include "processor/ModTargetTable.h"
#include "support/LayoutHostProcessor.h"

#include <climits>
#include <map>
#include <set>

TEST (ModTargetTable, TargetChoicesListTheEightySixNamesInIdOrder)
{
    const auto names = makeModTargetNames();
    ASSERT_EQ (names.size(), 86);
    EXPECT_EQ (names[0], "Off");
    EXPECT_EQ (names[ModTargetId::FL_MX], "Filters - Mix");
    EXPECT_EQ (names[ModTargetId::FX_MR], "FX - Mod Rate");
    EXPECT_EQ (names[85], "EQ - High Cut");

    LayoutHostProcessor host;
    for (const auto* id : { "lfo1Target", "lfo2Target", "lfo3Target", "lfo4Target",
                            "modEnv1Target", "modEnv2Target", "modEnv3Target", "modEnv4Target" })
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (host.apvts.getParameter (id));
        ASSERT_NE (choice, nullptr) << id;
        EXPECT_EQ (choice->choices, names) << id;
    }
}

TEST (ModTargetTable, HelpKeyIsTheModulatedParameterIdExceptForTheSharedKeys)
{
    const std::map<int, juce::String> exceptions {
        { ModTargetId::OFF, "targetOff" },
        { ModTargetId::F1_TY, "targetFilterType" }, { ModTargetId::F2_TY, "targetFilterType" },
        { ModTargetId::F1_SA, "filterSaturation" }, { ModTargetId::F2_SA, "filterSaturation" },
    };

    LayoutHostProcessor host;
    std::set<juce::String> parameterKeys;

    for (int id = 0; id < ModTargetId::count; ++id)
    {
        const auto key = modTargetHelpKey (id);
        SCOPED_TRACE (ModTargetTable::entries[(size_t) id].code);
        EXPECT_EQ (key, juce::String (ModTargetTable::entries[(size_t) id].helpKey));

        if (auto exception = exceptions.find (id); exception != exceptions.end())
        {
            EXPECT_EQ (key, exception->second);
        }
        else
        {
            EXPECT_NE (host.apvts.getParameter (key), nullptr) << key << " names no parameter";
            EXPECT_TRUE (parameterKeys.insert (key).second) << key << " is used twice";
        }
    }

    // Targets whose parameter id differs from the wording of their display name.
    EXPECT_EQ (modTargetHelpKey (ModTargetId::O1_FT), "osc1Unison");
    EXPECT_EQ (modTargetHelpKey (ModTargetId::NS_FL), "noiseHighpass");
    EXPECT_EQ (modTargetHelpKey (ModTargetId::F1_DV), "drive");
    EXPECT_EQ (modTargetHelpKey (ModTargetId::FX_RA), "reverbShimmer");
    EXPECT_EQ (modTargetHelpKey (ModTargetId::FX_RH), "reverbGate");
    EXPECT_EQ (modTargetHelpKey (ModTargetId::EQ_HP), "eqHpFreq");
}

TEST (ModTargetTable, OutOfRangeIdsAreClamped)
{
    const std::pair<int, const char*> cases[] = {
        { INT_MIN, "targetOff" }, { -1, "targetOff" }, { 0, "targetOff" },
        { 85, "eqLpFreq" }, { 86, "eqLpFreq" }, { 1000, "eqLpFreq" }, { INT_MAX, "eqLpFreq" },
    };
    for (const auto& [id, key] : cases)
        EXPECT_EQ (modTargetHelpKey (id), key) << id;

    EXPECT_STREQ (ModTargetTable::get (-3).code, "OFF");
    EXPECT_STREQ (ModTargetTable::get (86).code, "EQ_LP");
}

TEST (ModTargetTable, CodesAreUniqueAndMatchTheNumericIds)
{
    std::set<std::string> codes;
    for (const auto& entry : ModTargetTable::entries)
        EXPECT_TRUE (codes.insert (entry.code).second) << entry.code;

    EXPECT_STREQ (ModTargetTable::get (ModTargetId::O1_WV).code, "O1_WV");
    EXPECT_STREQ (ModTargetTable::get (ModTargetId::GL_VL).code, "GL_VL");
    EXPECT_STREQ (ModTargetTable::get (ModTargetId::FL_MX).code, "FL_MX");
    EXPECT_STREQ (ModTargetTable::get (ModTargetId::FX_MR).code, "FX_MR");
    EXPECT_STREQ (ModTargetTable::get (ModTargetId::EQ_LP).code, "EQ_LP");
    EXPECT_TRUE (ModTargetId::isVoiceTarget (52) && ! ModTargetId::isVoiceTarget (53) && ! ModTargetId::isVoiceTarget (0));
    EXPECT_TRUE (ModTargetId::isFxTarget (53) && ModTargetId::isFxTarget (85) && ! ModTargetId::isFxTarget (86));
}

TEST (ModTargetTable, FillingAComboBoxReplacesItsItemsWithTheTargets)
{
    juce::ComboBox box;
    box.addItem ("stale", 500);
    fillModTargetComboBox (box);
    fillModTargetComboBox (box);

    ASSERT_EQ (box.getNumItems(), 86);
    EXPECT_EQ (box.getItemText (0), "Off");
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemText (85), "EQ - High Cut");
    EXPECT_EQ (box.getItemId (85), 86);
    for (int i = 0; i < box.getNumItems(); ++i)
        EXPECT_TRUE (box.isItemEnabled (box.getItemId (i)));
}
