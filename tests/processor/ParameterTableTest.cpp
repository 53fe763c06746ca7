/*
 * Checks the static parameter table against the id list and the sound-section id list. It confirms
 * that the rows flagged to reset with the sound are exactly the sound section, and that lookup by
 * index and by id agree and turn away out-of-range or unknown input. It also checks that each
 * parameter's unit gives the expected value suffix, and that every choice list has one text for
 * each step of its range.
 */
#include <gtest/gtest.h>

#include "processor/ParameterLayout.h"
#include "processor/ParameterTable.h"
#include "support/SoundSectionIds.h"

#include <set>

TEST (ParameterTable, ResetSoundCoversExactlyTheSoundSection)
{
    // Building a set drops duplicates, so the size check also fails if the sound-section list
    // repeats an id.
    const std::set<std::string> sound (soundSectionIds.begin(), soundSectionIds.end());
    ASSERT_EQ (sound.size(), 52u);

    std::set<std::string> marked;
    // Each flagged row is turned into its id through parameterIds, so comparing the sets catches
    // flagged rows outside the section and section ids that have no flagged row.
    for (const auto& spec : parameterTable)
        if (spec.resetsWithSound)
            marked.insert (parameterIds[(size_t) spec.index]);

    EXPECT_EQ (marked, sound);
}

TEST (ParameterTable, LooksRowsUpByIndexAndById)
{
    for (int index = 0; index < numParameterIndices; ++index)
    {
        SCOPED_TRACE (parameterIds[(size_t) index]);
        const auto* byIndex = findParameterSpec (index);
        const auto* byId = findParameterSpecById (parameterIds[(size_t) index]);
        EXPECT_EQ (byIndex, byId);
        // Indices that namesParameter rejects must have no row, and every index it accepts must
        // have one.
        EXPECT_EQ (byIndex != nullptr, ParameterIndex::namesParameter (index));
        if (byIndex != nullptr)
        {
            EXPECT_EQ (byIndex->index, index);
        }
    }

    EXPECT_EQ (findParameterSpec (-1), nullptr);
    EXPECT_EQ (findParameterSpec (numParameterIndices), nullptr);
    // The real id is "f1Cutoff", so this expects lookup to tell ids apart by case.
    EXPECT_EQ (findParameterSpecById ("f1cutoff"), nullptr);
    EXPECT_EQ (findParameterSpecById (juce::String()), nullptr);
}

TEST (ParameterTable, ValueTextsFollowTheUnits)
{
    const std::pair<const char*, const char*> suffixes[] = {
        { "f1Cutoff", " Hz" },
        { "eqLpFreq", " Hz" },
        { "lfo3Speed", " Hz" },
        { "eqMid2Gain", " dB" },
        { "ampAttack", " s" },
        { "noiseDecay", " s" },
        { "modEnv4Release", " s" },
        { "slide", " ms" },
        { "reverbPreDelay", " ms" },
        { "reverbGate", " ms" },
        { "osc2Coarse", " semitones" },
        { "pitchBendRange", " semitones" },
        { "osc3Fine", " cents" },
        { "globalOctave", " octaves" },
        { "arpGate", "%" },
        { "f1Resonance", "" },
        { "eqHighQ", "" },
        { "volume", "" },
        { "outputVolume", "" },
        { "reverbEnable", "" },
        { "lfo1Rate", "" },
        { "arpOctaves", "" },
    };

    for (const auto& [id, suffix] : suffixes)
    {
        const auto* spec = findParameterSpecById (id);
        ASSERT_NE (spec, nullptr) << id;
        EXPECT_EQ (valueSuffix (spec->unit), suffix) << id;
    }

    // These units have no suffix in the list above, so the unit itself is checked to tell them
    // apart.
    EXPECT_EQ (findParameterSpec (ParameterIndex::outputVolume)->unit, ValueUnit::gainFactor);
    EXPECT_EQ (findParameterSpec (ParameterIndex::arpLatch)->unit, ValueUnit::onOff);
    EXPECT_EQ (findParameterSpec (ParameterIndex::delayTime)->unit, ValueUnit::choice);
}

TEST (ParameterTable, EveryChoiceListHasOneTextPerItem)
{
    for (const auto& spec : parameterTable)
    {
        if (spec.kind != ParameterKind::choice)
            continue;

        SCOPED_TRACE (parameterIds[(size_t) spec.index]);
        const auto items = choiceItems (spec.choices);
        EXPECT_EQ (items.size(), numChoiceItems (spec.choices));
        // A choice parameter's range runs from 0 to its maximum, so a maximum of 3 needs four
        // texts.
        EXPECT_EQ (items.size(), (int) spec.range.maximum + 1);
    }

    EXPECT_TRUE (choiceItems (ChoiceList::none).isEmpty());
    EXPECT_EQ (choiceItems (ChoiceList::modTarget)[0], "Off");
    EXPECT_EQ (choiceItems (ChoiceList::lfoStartPhase)[3], "270");
}
