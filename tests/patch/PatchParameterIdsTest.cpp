#include <gtest/gtest.h>

#include "patch/ModulatorParameters.h"
#include "processor/ParameterIndex.h"
#include "support/LayoutHostProcessor.h"

#include <map>
#include <regex>
#include <set>

// The randomize, mutate and evolve operations skip a parameter the tree does not know without a
// word, as they must for the fields some modulators lack. So an id they address wrongly would only
// turn a feature off in silence: these checks make it fail the suite instead.

namespace
{
namespace Field = ModulatorField;

bool inLayout (LayoutHostProcessor& host, const juce::String& id) { return host.apvts.getParameter (id) != nullptr; }

juce::String withoutComments (const juce::String& source)
{
    juce::StringArray lines;
    lines.addLines (source);
    for (auto& line : lines)
        if (line.contains ("//"))
            line = line.upToFirstOccurrenceOf ("//", false, false);
    return lines.joinIntoString ("\n");
}

juce::Array<juce::File> patchSources()
{
    return juce::File (TARNWICK_SOURCE_DIR)
        .getChildFile ("patch")
        .findChildFiles (juce::File::findFiles, false, "*.cpp;*.h");
}

struct FieldCase
{
    const char* field;
    int lfosWithIt; // LFOs 1..n have it
    int envelopesWithIt; // envelopes 1..n have it
};

// Which modulators have which field: LFO 3 and 4 lack Enable, Sync, Rate, Phase and Mode,
// envelopes 3 and 4 lack Enable, Decay and Sustain.
const FieldCase fieldCases[] = {
    { "Enable", 2, 2 }, { "Depth", 4, 4 },   { "Target", 4, 4 },  { "Speed", 4, 0 }, { "Sync", 2, 0 },
    { "Rate", 2, 0 },   { "Wave", 4, 0 },    { "Phase", 2, 0 },   { "Mode", 2, 0 },  { "Attack", 0, 4 },
    { "Decay", 0, 2 },  { "Sustain", 0, 2 }, { "Release", 0, 4 },
};
} // namespace

TEST (PatchParameterIds, EveryModulatorFieldNamesItsParameterWhereTheModulatorHasIt)
{
    LayoutHostProcessor host;
    ASSERT_EQ (std::size (Field::all), std::size (fieldCases));
    for (size_t i = 0; i < std::size (fieldCases); ++i)
    {
        const auto& c = fieldCases[i];
        EXPECT_STREQ (Field::all[i], c.field);
        for (int n = 1; n <= numModulators; ++n)
        {
            EXPECT_EQ (inLayout (host, modulatorParameterId (true, n, Field::all[i])), n <= c.lfosWithIt)
                << "LFO " << n << " " << c.field;
            EXPECT_EQ (inLayout (host, modulatorParameterId (false, n, Field::all[i])), n <= c.envelopesWithIt)
                << "envelope " << n << " " << c.field;
        }
    }
}

// Every parameter patch/ reads or writes is named through ParameterIndex, so a misspelt name does
// not compile; an index that names no parameter (the step-modulator block) would, and is caught here.
TEST (PatchParameterIds, EveryIndexPatchAddressesNamesAParameterOfTheLayout)
{
    LayoutHostProcessor host;
    std::map<juce::String, int> indexOfName;
    for (int i = 0; i < numParameterIndices; ++i)
        indexOfName[parameterIds[(size_t) i]] = i;

    const std::regex named (R"((?:\bP|ParameterIndex)::(\w+))");
    int uses = 0;
    for (const auto& file : patchSources())
    {
        const auto source = withoutComments (file.loadFileAsString()).toStdString();
        for (std::sregex_iterator it (source.begin(), source.end(), named), end; it != end; ++it)
        {
            const juce::String name ((*it)[1].str());
            if (name == "namesParameter" || name == "firstWithoutParameter" || name == "lastWithoutParameter")
                continue;
            ++uses;
            ASSERT_EQ (indexOfName.count (name), 1u) << name << " in " << file.getFileName();
            EXPECT_TRUE (inLayout (host, name)) << name << " in " << file.getFileName() << " names no parameter";
        }
    }
    EXPECT_GT (uses, 100) << "patch/ addresses its parameters through ParameterIndex";
}

// No parameter id is written as text in patch/: the only texts are the modulator id parts.
TEST (PatchParameterIds, PatchWritesNoParameterIdAsText)
{
    std::set<juce::String> allowed{ "lfo", "modEnv" };
    for (const auto* field : Field::all)
        allowed.insert (field);

    const std::regex text (R"re("([^"\\]*)")re");
    for (const auto& file : patchSources())
    {
        juce::StringArray code;
        code.addLines (withoutComments (file.loadFileAsString()));
        for (const auto& line : code)
        {
            if (line.trimStart().startsWith ("#include"))
                continue;
            const auto s = line.toStdString();
            for (std::sregex_iterator it (s.begin(), s.end(), text), end; it != end; ++it)
                EXPECT_EQ (allowed.count ((*it)[1].str()), 1u)
                    << "\"" << (*it)[1].str() << "\" in " << file.getFileName() << ": " << line;
        }
    }
}
