#include <gtest/gtest.h>

#include "processor/ParameterLayout.h"
#include "processor/ParameterTable.h"

#include <set>

TEST (ParameterTable, ResetSoundCoversExactlyTheSoundSection)
{
    // Oscillators without their tables, noise, drift, phase random, unison, both filters with
    // their routing, and the amp envelope.
    const std::set<std::string> sound{
        "osc1Wave",    "osc1Coarse", "osc1Fine",    "osc1Unison",    "osc1Mix",       "osc2Wave",     "osc2Coarse",
        "osc2Fine",    "osc2Unison", "osc2Mix",     "osc3Wave",      "osc3Coarse",    "osc3Fine",     "osc3Unison",
        "osc3Mix",     "noiseType",  "noiseAttack", "noiseDecay",    "noiseHighpass", "noiseMix",     "ampAttack",
        "ampDecay",    "ampSustain", "ampRelease",  "drift",         "phaseRandom",   "unison",       "f1Cutoff",
        "f1Resonance", "f1EnvMod",   "f1Type",      "f1Feedback",    "drive",         "f1Saturation", "f1Attack",
        "f1Decay",     "f1Sustain",  "f1Release",   "filterRouting", "filterMix",     "f1Accent",     "f2Cutoff",
        "f2Resonance", "f2EnvMod",   "f2Type",      "f2Feedback",    "f2Drive",       "f2Saturation", "f2Attack",
        "f2Decay",     "f2Sustain",  "f2Release",
    };
    ASSERT_EQ (sound.size(), 52u);

    std::set<std::string> marked;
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
        EXPECT_EQ (byIndex != nullptr, ParameterIndex::namesParameter (index));
        if (byIndex != nullptr)
        {
            EXPECT_EQ (byIndex->index, index);
        }
    }

    EXPECT_EQ (findParameterSpec (-1), nullptr);
    EXPECT_EQ (findParameterSpec (numParameterIndices), nullptr);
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
        EXPECT_EQ (items.size(), (int) spec.range.maximum + 1);
    }

    EXPECT_TRUE (choiceItems (ChoiceList::none).isEmpty());
    EXPECT_EQ (choiceItems (ChoiceList::modTarget)[0], "Off");
    EXPECT_EQ (choiceItems (ChoiceList::lfoStartPhase)[3], "270");
}
