#include <gtest/gtest.h>
#include "processor/PresetDocument.h"
#include "support/LayoutHostProcessor.h"
#include "support/ScopedTempFolder.h"

#include <string>

namespace
{
std::string textOf (const juce::Array<juce::var>& records)
{
    const auto bytes = presetDocumentBytes (records);
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// What a reader gives equals what reading the text afresh gives.
::testing::AssertionResult readsAsAFreshRead (PresetDocumentReader& reader, const std::string& text)
{
    juce::Array<juce::var> fresh, remembered;
    const bool freshOk = readPresetDocument (text.data(), text.size(), fresh);
    remembered.add ("kept"); // what the caller held before stays in front
    const bool rememberedOk = reader.read (text.data(), text.size(), remembered);

    if (freshOk != rememberedOk)
        return ::testing::AssertionFailure() << "reads " << rememberedOk << " where a fresh read gives " << freshOk;

    if (! freshOk)
        return remembered.size() == 1 ? ::testing::AssertionSuccess()
                                      : ::testing::AssertionFailure() << "a failed read added records";

    remembered.remove (0);
    const auto expected = juce::JSON::toString (fresh), actual = juce::JSON::toString (remembered);
    if (expected != actual)
        return ::testing::AssertionFailure() << "records differ:\n" << actual << "\ninstead of\n" << expected;

    return ::testing::AssertionSuccess();
}

class PresetDocumentReaderTest : public ::testing::Test
{
protected:
    juce::Array<juce::var> library (int count, int seed)
    {
        juce::Random random (seed);
        juce::Array<juce::var> records;
        for (int i = 0; i < count; ++i)
        {
            for (auto* parameter : host.getParameters())
                parameter->setValue (random.nextFloat());
            auto record = createPresetRecord (host.getParameters());
            setUserPresetIdentity (record, makePresetId (random), "Preset " + juce::String (i));
            records.add (record);
        }
        return records;
    }

    LayoutHostProcessor host;
    PresetDocumentReader reader;
};
} // namespace

// The user file changes a record at a time; each state reads as a fresh read of it would.
TEST_F (PresetDocumentReaderTest, ASequenceOfChangedDocumentsReadsAsFreshReads)
{
    auto records = library (6, 1);
    const auto more = library (3, 2);

    std::vector<std::string> texts;
    texts.push_back (textOf (records));
    texts.push_back (textOf (records)); // the same bytes again
    records.add (more[0]);
    texts.push_back (textOf (records)); // one added
    records.set (2, more[1]);
    texts.push_back (textOf (records)); // one replaced
    records.remove (0);
    texts.push_back (textOf (records)); // one removed
    texts.push_back (textOf ({}));
    texts.push_back (textOf (records));

    auto changedDigit = texts.back();
    changedDigit[changedDigit.find ("0.") + 3] ^= 1; // one value differs in its third digit
    texts.push_back (changedDigit);

    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_TRUE (readsAsAFreshRead (reader, texts[i])) << "document " << i;
}

// Other layouts and damaged documents: the reader decides as a fresh read does, also right after
// it has read a good document with the same records.
TEST_F (PresetDocumentReaderTest, OtherLayoutsAndDamageGiveWhatAFreshReadGives)
{
    const auto good = textOf (library (3, 3));
    const auto firstRecordEnd = good.find ("\r\n    },") + 7;
    const std::string deep = "{\"presets\": [{\"a\": " + std::string (40, '[') + std::string (40, ']') + "}]}";

    const std::string cases[] = {
        good.substr (0, good.size() / 2), // truncated
        good.substr (0, firstRecordEnd) + "]}", // cut after a record, closed again
        good.substr (0, firstRecordEnd) + ",]}", // a trailing comma
        good + "x", // something after the end
        "{\"other\": 1, \"presets\": [" + good.substr (good.find ('[') + 1), // another key first
        good.substr (0, good.size() - 1) + ", \"presets\": []}", // the key twice
        "{\"presets\": [1, " + good.substr (good.find ('[') + 1), // a record that is not an object
        "{\"presets\": [{\"name\": 'single }'}]}", // a brace inside a single-quoted string
        "{\"presets\": [{\"name\": \"\\\"}\"}]}", // an escaped quote before a brace in a string
        "\xef\xbb\xbf" + good, // a byte-order mark
        " \r\n" + good + " \r\n",
        deep, // nested beyond the limit inside a record
        "not JSON at all",
        "",
    };

    for (const auto& text : cases)
    {
        EXPECT_TRUE (readsAsAFreshRead (reader, good));
        EXPECT_TRUE (readsAsAFreshRead (reader, text)) << text.substr (0, 200);
    }
}

TEST_F (PresetDocumentReaderTest, AFileReadsAsReadPresetFileReadsIt)
{
    ScopedTempFolder scratch{ "presetreader" };
    const auto file = scratch.get().getChildFile ("presets.json");
    juce::Array<juce::var> records;

    EXPECT_TRUE (reader.readFile (file, records)); // missing: an empty document
    EXPECT_TRUE (records.isEmpty());

    ASSERT_TRUE (writePresetFile (file, library (2, 4), writeFileBytes, &reader));
    EXPECT_TRUE (reader.readFile (file, records));
    EXPECT_EQ (records.size(), 2);

    ASSERT_TRUE (file.replaceWithText ("{\"presets\": ["));
    records.clear();
    EXPECT_FALSE (reader.readFile (file, records));
    EXPECT_TRUE (records.isEmpty());
}
