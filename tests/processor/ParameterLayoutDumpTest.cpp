/*
 * Checks the JSON parameter-layout dump against the host's own parameter list. The dump must list
 * every published parameter in host order with matching ids. A handful of sampled rows must also
 * carry the expected kind, range, step, default and number of choices. When the environment
 * variable holds a path, the same JSON is written there for the generator's check to read.
 */
#include <gtest/gtest.h>

#include "support/LayoutHostProcessor.h"
#include "support/ParameterLayoutDump.h"

// The dump the factory-bank generator is checked against. Run with TARNWICK_LAYOUT_DUMP set to a
// file path, the test also writes the dump there (the build's FactoryBankGeneratorMatchesLayout
// test does so before it runs the generator's check).

namespace
{
// Linear search on "id". Returns a pointer into the array, or nullptr when no entry has that id.
const juce::var* findEntry (const juce::Array<juce::var>& entries, const juce::String& id)
{
    for (const auto& entry : entries)
        if (entry["id"].toString() == id)
            return &entry;
    return nullptr;
}
} // namespace

TEST (ParameterLayoutDump, DescribesEveryPublishedParameterInHostOrder)
{
    LayoutHostProcessor host;
    const auto json = parameterLayoutJson (host);
    const auto document = juce::JSON::parse (json);
    // getArray gives nullptr when "parameters" is missing or is not an array, so the assertion
    // stops the test before any dereference.
    const auto* entries = document["parameters"].getArray();
    ASSERT_NE (entries, nullptr);

    const auto& parameters = host.getParameters();
    ASSERT_EQ (entries->size(), parameters.size());
    // Position i in the dump must name the same parameter as position i in the host list, so the
    // dump keeps host order.
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ ((*entries)[i]["id"].toString(),
                   dynamic_cast<juce::RangedAudioParameter*> (parameters[i])->getParameterID());

    // One sampled row. defaultValue is the plain value, which for a choice is its item index, and
    // numChoices is 0 for any kind without a choice list.
    struct Expected
    {
        const char* id;
        const char* kind;
        double minimum, maximum, interval, defaultValue;
        int numChoices;
    };
    // modTone's interval of 0 marks a continuous range with no step. f2Type's default of 7 is an
    // item index.
    const Expected expected[] = {
        { "osc1Table", "choice", 0.0, 12.0, 1.0, 0.0, 13 }, { "osc3Coarse", "int", -24.0, 24.0, 1.0, -12.0, 0 },
        { "f2Type", "choice", 0.0, 11.0, 1.0, 7.0, 12 },    { "f1Cutoff", "float", 20.0, 20000.0, 1.0, 1000.0, 0 },
        { "mono", "bool", 0.0, 1.0, 1.0, 0.0, 0 },          { "lfo4Target", "choice", 0.0, 85.0, 1.0, 0.0, 86 },
        { "modTone", "float", -1.0, 1.0, 0.0, 0.0, 0 },     { "arpGate", "float", 1.0, 100.0, 1.0, 50.0, 0 },
    };

    for (const auto& row : expected)
    {
        SCOPED_TRACE (row.id);
        const auto* entry = findEntry (*entries, row.id);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ ((*entry)["kind"].toString(), row.kind);
        EXPECT_DOUBLE_EQ ((double) (*entry)["minimum"], row.minimum);
        EXPECT_DOUBLE_EQ ((double) (*entry)["maximum"], row.maximum);
        EXPECT_DOUBLE_EQ ((double) (*entry)["interval"], row.interval);
        EXPECT_NEAR ((double) (*entry)["default"], row.defaultValue, 1.0e-6);

        const auto* choices = (*entry)["choices"].getArray();
        // A missing "choices" array counts as zero items, so rows that are not choices pass with
        // 0.
        EXPECT_EQ (choices == nullptr ? 0 : choices->size(), row.numChoices);
    }

    // f2Type defaults to index 7, and item 7 of its list must read "Comb".
    EXPECT_EQ ((*findEntry (*entries, "f2Type"))["choices"][7].toString(), "Comb");

    const auto path = juce::SystemStats::getEnvironmentVariable ("TARNWICK_LAYOUT_DUMP", {});
    if (path.isNotEmpty())
    {
        // replaceWithText returns false when the file cannot be written, and the failure message
        // shows the path.
        EXPECT_TRUE (juce::File (path).replaceWithText (json)) << path;
    }
}
