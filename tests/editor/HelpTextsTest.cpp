/*
 * Checks the embedded help document and the lookups built on it. The raw resource must be one JSON
 * object written one member per line with CRLF endings. Every key the editor can ask for must find
 * a text: keys built from option lists, parameter ids, modulation targets and fixed action keys.
 * Small inline documents pin down HelpTextTable's section-prefix fallback and its handling of
 * malformed input, and optionHelpKey's mapping from option names to keys.
 */
#include <gtest/gtest.h>
#include "resources/BinaryData.h"
#include "editor/HelpTexts.h"
#include "processor/ChoiceItems.h"
#include "processor/ModTargetTable.h"
#include "processor/ParameterLayout.h"

#include <cstring>
#include <set>

namespace
{
// Decodes the embedded bytes as UTF-8 with the explicit size, so the text ends at the resource's
// end and not at a terminator.
juce::String helpResourceText() { return juce::String::fromUTF8 (BinaryData::help_json, BinaryData::help_jsonSize); }

// Option lists of the combo boxes whose items carry option keys, by the parameters they set.
struct OptionList
{
    const char* prefix;
    juce::StringArray items;
    std::vector<const char*> parameters;
};

// Each entry pairs a key prefix with its box's item names and lists the parameters those boxes
// set. The coverage test skips those parameters' own keys because their help comes per option
// instead.
std::vector<OptionList> optionLists()
{
    return {
        { "oscTable", wavetableNames(), { "osc1Table", "osc2Table", "osc3Table" } },
        { "filterType", filterTypeNames(), { "f1Type", "f2Type" } },
        { "filterSaturation", saturationTypeNames(), { "f1Saturation", "f2Saturation" } },
        { "filterRouting", filterRoutingNames(), { "filterRouting" } },
        { "modType", modFxTypeNames(), { "modType" } },
        { "lfoWave", lfoWaveNames(), { "lfo1Wave", "lfo2Wave", "lfo3Wave", "lfo4Wave" } },
        { "lfoMode", lfoModeNames(), { "lfo1Mode", "lfo2Mode" } },
    };
}

// The key a knob, switch or box of a parameter shows its help under. The LFO and envelope
// pages share one key per control across their sections: lfo3Depth asks for "lfoDepth".
juce::String helpKeyOfParameter (const juce::String& id)
{
    for (const auto* section : { "lfo", "modEnv" })
    {
        const juce::String prefix (section);

        // Only a digit straight after the section name counts, and exactly one character is
        // dropped: "modEnv2Attack" gives "modEnvAttack", while "lfoSync" or "modEnvEnable" come
        // back unchanged.
        if (id.startsWith (prefix) && juce::CharacterFunctions::isDigit (id[prefix.length()]))
            return prefix + id.substring (prefix.length() + 1);
    }

    return id;
}
} // namespace

TEST (HelpResource, IsOneObjectOfOneLineMembersWithCrlfAndNoByteOrderMark)
{
    const juce::MemoryBlock bytes (BinaryData::help_json, (size_t) BinaryData::help_jsonSize);
    const auto* raw = static_cast<const char*> (bytes.getData());
    ASSERT_GT (bytes.getSize(), 3u);
    EXPECT_NE (std::memcmp (raw, "\xef\xbb\xbf", 3), 0);

    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        if (raw[i] == '\n')
        {
            // ASSERT stops at the first bare line feed; the i > 0 check keeps the first byte from
            // reading before the buffer.
            ASSERT_TRUE (i > 0 && raw[i - 1] == '\r') << "bare line feed at byte " << i;
        }
    }

    juce::StringArray lines;
    // trimEnd drops the final line break so no empty last line is counted: 197 member lines plus
    // the opening and closing braces.
    lines.addLines (helpResourceText().trimEnd());
    ASSERT_EQ (lines.size(), 197 + 2);
    EXPECT_EQ (lines[0], "{");
    EXPECT_EQ (lines[lines.size() - 1], "}");

    // Each member on its own line parses as a one-member object with a text of one line.
    std::set<juce::String> keys;

    for (int i = 1; i < lines.size() - 1; ++i)
    {
        SCOPED_TRACE (lines[i].toStdString());
        // Wrapping one line, less its trailing comma, in braces lets the JSON parser check it
        // alone, which proves no member spans lines.
        const auto member = juce::JSON::parse ("{" + lines[i].trimCharactersAtEnd (",") + "}");
        auto* object = member.getDynamicObject();
        ASSERT_NE (object, nullptr);
        ASSERT_EQ (object->getProperties().size(), 1);

        const auto key = object->getProperties().getName (0).toString();
        const auto text = object->getProperties().getValueAt (0);
        EXPECT_TRUE (keys.insert (key).second) << "duplicate key " << key;
        ASSERT_TRUE (text.isString());
        EXPECT_TRUE (text.toString().isNotEmpty());
        EXPECT_LE (text.toString().length(), 320);
        EXPECT_FALSE (text.toString().containsAnyOf ("\r\n\t"));
    }

    EXPECT_EQ (keys.count ("_comment"), 1u);
    // The 197 members include "_comment", which the table leaves out, so it holds 196 texts.
    EXPECT_EQ (HelpTextTable::getInstance().size(), 196);
}

TEST (HelpResource, HasATextForEveryKeyTheEditorAsksFor)
{
    std::set<juce::String> optionParameters;
    std::vector<juce::String> keys;

    for (const auto& list : optionLists())
    {
        for (const auto& item : list.items)
            keys.push_back (optionHelpKey (list.prefix, item));

        optionParameters.insert (list.parameters.begin(), list.parameters.end());
    }

    // Only indices namesParameter accepts get a key, option-driven parameters are skipped, and lfo
    // and envelope ids map through helpKeyOfParameter so their sections share one text.
    for (int index = 0; index < numParameterIndices; ++index)
        if (ParameterIndex::namesParameter (index) && optionParameters.count (parameterIds[(size_t) index]) == 0)
            keys.push_back (helpKeyOfParameter (parameterIds[(size_t) index]));

    for (int target = 0; target < 86; ++target)
        keys.push_back (modTargetHelpKey (target));

    for (const auto* action :
         { "action.preset", "action.randomize", "action.mutate", "action.previousPreset", "action.nextPreset",
           "action.presetSave", "action.voices", "action.theme", "action.panic", "action.website", "action.manual",
           "lfoSync", "lfoEnable", "modEnvEnable", "targetOff", "filterMix" })
        keys.push_back (action);

    for (const auto& key : keys)
        EXPECT_TRUE (lookupHelpText (key).isNotEmpty()) << "no help text for " << key;
}

TEST (HelpLookup, AnswersFromTheEmbeddedTexts)
{
    EXPECT_EQ (lookupHelpText ("osc1Wave"), "Scans the selected table. Original goes from sine to saw to square.");
    EXPECT_EQ (lookupHelpText ("modType.chorus"), "Thickens and widens the sound with detuned copies.");
    EXPECT_EQ (lookupHelpText ("action.panic"),
               "Immediately cuts notes and effect tails, and clears held and latched notes.");
    // An "e2_" section prefix with no text of its own falls back to the bare key.
    EXPECT_EQ (lookupHelpText ("e2_osc1Wave"), lookupHelpText ("osc1Wave"));
    EXPECT_EQ (lookupHelpText (""), "");
    EXPECT_EQ (lookupHelpText ("_comment"), "");
    EXPECT_EQ (lookupHelpText ("noSuchKey"), "");
}

TEST (HelpLookup, SectionPrefixFallback)
{
    // A tiny inline document isolates the lookup rules from the real resource; size 3 shows
    // "_comment" is not stored.
    const HelpTextTable table (R"({"_comment": "about", "ab": "AB", "x": "X", "e1_ab": "own text"})");
    ASSERT_EQ (table.size(), 3);

    const struct
    {
        const char* key;
        const char* text;
    } cases[] = {
        { "ab", "AB" },     { "e1_ab", "own text" }, // a hit never falls back
        { "e7_ab", "AB" },  { "e9_x", "X" }, // the shortest key that falls back
        { "e1_", "" },      { "e1_zz", "" },         { "ex_ab", "" },
        { "E1_ab", "" },    { "e1-ab", "" },         { "e1_e2_ab", "" }, // one step only
        { "_comment", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (table.lookup (c.key), c.text) << c.key;
}

TEST (HelpLookup, MalformedDocumentsGiveAnEmptyTable)
{
    // Empty input, non-JSON, an array, a truncated object and a bare string all leave the table
    // empty rather than failing.
    for (const auto* text : { "", "not json", "[\"a\", \"b\"]", "{\"a\": ", "\"text\"" })
        EXPECT_EQ (HelpTextTable (text).size(), 0) << text;

    // Values that are not text are shown as their text form.
    EXPECT_EQ (HelpTextTable (R"({"n": 5})").lookup ("n"), "5");
}

TEST (HelpLookup, OptionHelpKeys)
{
    const struct
    {
        const char* prefix;
        const char* option;
        const char* key;
    } cases[] = {
        { "modType", "Chorus", "modType.chorus" },
        { "filterRouting", "Filter 1 only", "filterRouting.filter-1-only" },
        { "filterType", "6 dB Lowpass", "filterType.6-db-lowpass" },
        { "filterType", "TPT 12 dB", "filterType.tpt-12-db" },
        { "lfoWave", "Sample & Hold", "lfoWave.sample-&-hold" },
        { "lfoMode", "Fade 1x", "lfoMode.fade-1x" },
        { "oscTable", "Glass", "oscTable.glass" },
        { "p", "Tab\tStays", "p.tab\tstays" }, // only spaces become dashes
        { "p", "", "p." },
    };

    // Keys are the prefix, a dot, then the option lower-cased with spaces turned into dashes;
    // other characters such as & and tab stay.
    for (const auto& c : cases)
        EXPECT_EQ (optionHelpKey (c.prefix, c.option), c.key);
}
