/*
 * Tests the JSON preset document: where the user file lives, how a record is built and in which
 * key order, and the exact bytes the writer produces. It also covers reading back and how the
 * reader copes with bad records, non-finite or out-of-range numbers and hostile text. A fixture
 * supplies a temporary folder and a host whose parameters feed each record. Free helpers read text
 * into records and walk records for numbers that would not fit a float. The reader must either
 * fail or return records whose numbers all convert to finite floats. The writer's bytes must match
 * the earlier JSON-then-CRLF conversion kept near the end.
 */
#include <gtest/gtest.h>
#include "processor/PresetDocument.h"
#include "processor/UntrustedJson.h"
#include "support/LayoutHostProcessor.h"
#include "support/AssertionLogger.h"
#include "support/ScopedTempFolder.h"

#include <cmath>

namespace
{
// Each test gets a fresh temporary folder and a host whose current parameter values become the
// parameters of every record it builds.
class PresetDocumentTest : public ::testing::Test
{
protected:
    // Builds a record from the host's current values, then stamps it with a user id and name.
    juce::var userRecord (const juce::String& id, const juce::String& name)
    {
        auto record = createPresetRecord (host.getParameters());
        setUserPresetIdentity (record, id, name);
        return record;
    }

    ScopedTempFolder scratch{ "presetdoc" };
    // A reference into scratch, which is valid because members initialise in declaration order and
    // scratch is declared first.
    const juce::File& folder = scratch.get();
    LayoutHostProcessor host;
};

// Passes the string's bytes with its explicit size, so embedded zero bytes stay part of the input.
bool readText (const std::string& text, juce::Array<juce::var>& records)
{
    return readPresetDocument (text.data(), text.size(), records);
}

// Property names in insertion order, which lets tests check key order.
juce::StringArray propertyNames (const juce::var& object)
{
    juce::StringArray names;

    if (auto* o = object.getDynamicObject())
        for (const auto& property : o->getProperties())
            names.add (property.name.toString());

    return names;
}

// Every number anywhere in the records converts to a finite float.
void expectOnlyFiniteNumbers (const juce::var& value)
{
    if (value.isDouble())
    {
        // Checked after narrowing to float, because 1e300 is a finite double but becomes infinity
        // as a float.
        EXPECT_TRUE (std::isfinite ((float) static_cast<double> (value)));
    }

    if (auto* array = value.getArray())
        for (const auto& element : *array)
            expectOnlyFiniteNumbers (element);

    if (auto* object = value.getDynamicObject())
        for (const auto& property : object->getProperties())
            expectOnlyFiniteNumbers (property.value);
}

// Two records, the second with its keys in another order; the truncation loop relies on the
// document being complete only at its full length.
const std::string smallDocument = R"({"presets": [
  {"id": "0a1b2c3d", "name": "LEAD - One", "description": "x", "version": 2,
   "parameters": {"f1Cutoff": 440.5, "mono": true, "arpOctaves": 3}},
  {"version": 2, "parameters": {"volume": 0.25}, "id": "ffffffff", "name": "Two", "description": "User preset"}
]})";
} // namespace

TEST_F (PresetDocumentTest, UserFileLivesUnderTheVendorAndProductFolders)
{
    // The user file sits two folders below the given root, vendor first, then product.
    EXPECT_EQ (userPresetFileIn (folder), folder.getChildFile ("Fennmoor/Tarnwick/synth_presets_user.json"));

    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    EXPECT_EQ (defaultUserPresetFile(), userPresetFileIn (appData));
    // Three levels up from the default file is the application data folder, which must not be the
    // home folder itself.
    EXPECT_NE (defaultUserPresetFile().getParentDirectory().getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory));
}

TEST_F (PresetDocumentTest, UserRecordHasItsKeysInWriteOrderAndEveryParameter)
{
    const auto record = userRecord ("0a1b2c3d", "My Bass");
    // Records list version and parameters before the identity keys, and a user record's
    // description is fixed.
    EXPECT_EQ (propertyNames (record), juce::StringArray ({ "version", "parameters", "id", "name", "description" }));
    EXPECT_EQ ((int) record["version"], 2);
    EXPECT_EQ (record["description"].toString(), "User preset");

    juce::StringArray expectedIds;

    for (auto* parameter : host.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            expectedIds.add (ranged->getParameterID());

    // The layout has 161 ranged parameters, and every one is written in the host's parameter
    // order.
    EXPECT_EQ (expectedIds.size(), 161);
    EXPECT_EQ (propertyNames (record["parameters"]), expectedIds);
}

TEST_F (PresetDocumentTest, WriterProducesCrlfUtf8WithoutByteOrderMark)
{
    const auto name = juce::String::fromUTF8 ("Br\xc3\xbc"
                                              "cke \xe2\x80\x94 Pad \"2\"");
    auto record = userRecord ("0a1b2c3d", name);
    const auto file = userPresetFileIn (folder);
    ASSERT_TRUE (writePresetFile (file, { record })); // creates Fennmoor/Tarnwick

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto* raw = static_cast<const char*> (bytes.getData());
    ASSERT_GT (bytes.getSize(), 0u);
    // The first byte is the opening brace, so no byte-order mark comes before it.
    EXPECT_EQ (raw[0], '{');

    int lineEnds = 0;

    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        if (raw[i] == '\n')
        {
            // Each LF must follow a CR and each CR must precede an LF, so no line end is bare.
            ASSERT_TRUE (i > 0 && raw[i - 1] == '\r') << "bare line feed at byte " << i;
            ++lineEnds;
        }
        else if (raw[i] == '\r')
        {
            ASSERT_TRUE (i + 1 < bytes.getSize() && raw[i + 1] == '\n');
        }
    }

    // More line ends than the 161 parameters, which holds only if the document spreads over many
    // lines.
    EXPECT_GT (lineEnds, 161);

    const auto text = juce::String::fromUTF8 (raw, (int) bytes.getSize());
    juce::Array<juce::var> read;
    ASSERT_TRUE (readPresetFile (file, read));
    ASSERT_EQ (read.size(), 1);
    EXPECT_EQ (presetRecordName (read[0]), name);
    // Values keep the float precision they are stored with.
    EXPECT_TRUE (text.contains ("\"f1Resonance\": 0.699999988079071")) << text.substring (0, 400);
    // Key order survives the file.
    EXPECT_LT (text.indexOf ("\"version\""), text.indexOf ("\"parameters\""));
    // A parameter key appears before the id, placing the parameters object ahead of the identity
    // keys.
    EXPECT_LT (text.indexOf ("\"eqLpFreq\""), text.indexOf ("\"id\""));
    EXPECT_LT (text.indexOf ("\"id\""), text.indexOf ("\"name\""));
    EXPECT_LT (text.indexOf ("\"name\""), text.indexOf ("\"description\""));
}

TEST_F (PresetDocumentTest, RecordsSurviveAWriteAndReadRoundTrip)
{
    // One value is moved off its default so the round trip carries a non-default number.
    host.getParameters()[3]->setValue (0.37f);
    const juce::Array<juce::var> written{ userRecord ("0a1b2c3d", "One"), userRecord ("00000007", "Two") };
    const auto file = userPresetFileIn (folder);
    ASSERT_TRUE (writePresetFile (file, written));

    juce::Array<juce::var> read;
    ASSERT_TRUE (readPresetFile (file, read));
    ASSERT_EQ (read.size(), 2);

    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (presetRecordId (read[i]), presetRecordId (written[i]));
        EXPECT_EQ (presetRecordName (read[i]), presetRecordName (written[i]));
        EXPECT_EQ (propertyNames (read[i]), propertyNames (written[i]));

        auto* expected = presetRecordParameters (written[i]);
        auto* actual = presetRecordParameters (read[i]);
        ASSERT_NE (actual, nullptr);
        ASSERT_EQ (actual->getProperties().size(), expected->getProperties().size());

        for (const auto& property : expected->getProperties())
            EXPECT_EQ ((float) actual->getProperty (property.name), (float) property.value) << property.name.toString();
    }

    // Writing again replaces the whole file.
    ASSERT_TRUE (writePresetFile (file, { written[1] }));
    read.clear();
    ASSERT_TRUE (readPresetFile (file, read));
    ASSERT_EQ (read.size(), 1);
    EXPECT_EQ (presetRecordId (read[0]), "00000007");
}

TEST_F (PresetDocumentTest, MissingFileIsAnEmptyDocumentAndABadOneFails)
{
    juce::Array<juce::var> records;
    // A missing file reads as an empty document and succeeds.
    EXPECT_TRUE (readPresetFile (folder.getChildFile ("absent.json"), records));
    EXPECT_TRUE (records.isEmpty());

    const auto corrupt = folder.getChildFile ("corrupt.json");
    // An unclosed array, presets as an object, a bare array, an object without presets and empty
    // text all fail, and a failed read adds no records.
    for (const auto* text : { "{\"presets\": [", "{\"presets\": {}}", "[]", "{}", "" })
    {
        ASSERT_TRUE (corrupt.replaceWithText (text));
        EXPECT_FALSE (readPresetFile (corrupt, records)) << text;
        EXPECT_TRUE (records.isEmpty());
    }

    EXPECT_FALSE (readPresetFile (folder, records)); // a folder where the file should be
}

TEST_F (PresetDocumentTest, FailedWritesReportFailureAndKeepWhatWasThere)
{
    const auto blocker = folder.getChildFile ("plain-file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    // The target's parent path runs through a plain file, so its folders cannot be created.
    EXPECT_FALSE (writePresetFile (blocker.getChildFile ("Tarnwick/synth_presets_user.json"), {}));

    const auto occupied = folder.getChildFile ("occupied.json");
    ASSERT_TRUE (occupied.createDirectory());
    // A folder stands where the file should go; the write fails and leaves the folder in place,
    // whether it is empty or not.
    EXPECT_FALSE (writePresetFile (occupied, {}));
    EXPECT_TRUE (occupied.isDirectory());

    ASSERT_TRUE (occupied.getChildFile ("inside").replaceWithText ("x"));
    EXPECT_FALSE (writePresetFile (occupied, {}));
    EXPECT_TRUE (occupied.isDirectory());
}

TEST_F (PresetDocumentTest, ReaderAppliesItsFallbacksAndDropsWhatDoesNotFit)
{
    juce::Array<juce::var> records;
    // Non-object entries and wrongly typed fields are kept rather than dropped: each becomes a
    // record with the fallback name, an empty id and no parameters.
    ASSERT_TRUE (readText (R"({"presets": [
        1, "text", null, [2],
        {"name": 5, "id": 7},
        {"name": "Odd", "parameters": [1, 2]},
        {"name": "Mixed", "parameters": {"a": "0.5", "b": [1], "c": {}, "d": true, "e": 3, "f": 2.5, "g": null,
                                         "h": 1e999, "i": -1e999, "j": 1e300, "k": -4e38, "l": 3e38}}
    ]})",
                           records));

    // Seven records: five placeholders from 1, "text", null, [2] and the object with a numeric
    // name and id, then Odd and Mixed.
    ASSERT_EQ (records.size(), 7);

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (presetRecordName (records[i]), "Preset");
        EXPECT_EQ (presetRecordId (records[i]), "");
        EXPECT_EQ (presetRecordParameters (records[i]), nullptr);
    }

    EXPECT_EQ (presetRecordName (records[5]), "Odd");
    // Parameters given as an array count as absent.
    EXPECT_EQ (presetRecordParameters (records[5]), nullptr);

    auto* parameters = presetRecordParameters (records[6]);
    ASSERT_NE (parameters, nullptr);
    // Only booleans and finite numbers inside float range survive: true, 3, 2.5 and 3e38 stay.
    // Strings, arrays, objects, null, the infinities from 1e999 and the out-of-range 1e300 and
    // -4e38 are dropped.
    EXPECT_EQ (propertyNames (records[6]["parameters"]), juce::StringArray ({ "d", "e", "f", "l" }));
    EXPECT_EQ ((float) parameters->getProperty ("f"), 2.5f);
}

TEST_F (PresetDocumentTest, HostileInputNeverCrashesOrYieldsNonFiniteNumbers)
{
    ExpectedAssertions malformedJsonAndEmptyKeys;
    // 200000 unclosed brackets, for the nesting limit.
    const std::string deep (200000, '[');
    // The case built with an explicit length of 20 keeps its zero byte and the brackets after it,
    // which a C-string constructor would cut off.
    const std::string cases[] = {
        R"({"presets": [{"parameters": {"x": nan}}]})",
        R"({"presets": [{"parameters": {"x": NaN}}]})",
        R"({"presets": [{"parameters": {"x": inf}}]})",
        R"({"presets": [{"parameters": {"x": -Infinity}}]})",
        R"({"presets": [{"parameters": {"x": 1e99999999999}}]})",
        R"({"presets": [{"parameters": {"x": 99999999999999999999999999999}}]})",
        R"({"presets": [{"parameters": {"x": -}}]})",
        R"({"presets": [{"parameters": {"": 1}}]})",
        R"({"presets": [{"parameters": {"x": "\u12"}}]})",
        deep,
        "{\"presets\": [" + std::string (100000, '{'),
        "{\"presets\": ['\"', " + deep + "]}", // a quote inside a single-quoted string hides nothing
        std::string ("{\"presets\": []}\0[[[[", 20),
        "\xef\xbb\xbf{\"presets\": []}",
        "{\"presets\": [{\"name\": \"\xc3\x28\"}]}", // not UTF-8
        "{\"presets\": [{\"name\": \"\xf0\x9f\x8e\"}]}", // cut inside a character
    };

    for (const auto& text : cases)
    {
        juce::Array<juce::var> records;
        // The result is ignored; only records that come back are checked for non-finite numbers.
        readText (text, records);
        for (const auto& record : records)
            expectOnlyFiniteNumbers (record);
    }

    // Truncated anywhere, a document either fails or yields clean records.
    for (size_t length = 0; length < smallDocument.size(); ++length)
    {
        juce::Array<juce::var> records;
        // Every proper prefix, from empty text up to one byte short, must fail rather than yield
        // partial records.
        EXPECT_FALSE (readText (smallDocument.substr (0, length), records)) << length;
    }

    // Random bytes, and a valid document with random bytes overwritten.
    juce::Random random (1110);

    // Even rounds try up to 299 random bytes; odd rounds replace one to four characters of the
    // small document.
    for (int round = 0; round < 3000; ++round)
    {
        std::string text;

        if (round % 2 == 0)
        {
            text.resize ((size_t) random.nextInt (300));
            for (auto& c : text)
                c = (char) random.nextInt (256);
        }
        else
        {
            text = smallDocument;
            // nextInt(17) can also pick index 16, the literal's terminating zero byte, after the
            // 16 listed characters.
            for (int flips = 1 + random.nextInt (4); --flips >= 0;)
                text[(size_t) random.nextInt ((int) text.size())] = "[]{}\"'\\:,0e9-.\xc3 "[random.nextInt (17)];
        }

        juce::Array<juce::var> records;
        // Only successful reads are checked, since failing is an accepted outcome here.
        if (readText (text, records))
            for (const auto& record : records)
                expectOnlyFiniteNumbers (record);
    }
}

TEST (UntrustedJson, LimitsNestingAndSize)
{
    // Brackets inside double-quoted keys, inside single-quoted strings and after an escaped quote
    // are not counted, so quoted reaches depth 3. Closers with nothing open do not offset the
    // final opener, so unbalanced gives 1.
    const std::string quoted = "[{\"[[[\": ['[[', \"\\\"[\"]}]", unbalanced = "]]]][";
    EXPECT_EQ (jsonNestingDepth (quoted.data(), quoted.size()), 3);
    EXPECT_EQ (jsonNestingDepth (unbalanced.data(), unbalanced.size()), 1);

    UntrustedJsonLimits limits;
    limits.maxNesting = 4;
    const std::string four = "[[[[1]]]]", five = "[[[[[1]]]]]";
    EXPECT_TRUE (parseUntrustedJson (four.data(), four.size(), limits).isArray());
    // With maxNesting 4, four levels parse and five give a void var instead of a partial value.
    EXPECT_TRUE (parseUntrustedJson (five.data(), five.size(), limits).isVoid());

    limits.maxBytes = four.size() - 1;
    // A byte limit one below the text's length (8 for nine bytes) refuses it, and null input with
    // size 0 is refused too.
    EXPECT_TRUE (parseUntrustedJson (four.data(), four.size(), limits).isVoid());
    EXPECT_TRUE (parseUntrustedJson (nullptr, 0).isVoid());
}

TEST (PresetDocumentReader, ReadsTheSmallDocument)
{
    juce::Array<juce::var> records;
    ASSERT_TRUE (readText (smallDocument, records));
    ASSERT_EQ (records.size(), 2);
    EXPECT_EQ (presetRecordName (records[0]), "LEAD - One");
    EXPECT_EQ (presetRecordId (records[1]), "ffffffff");
    EXPECT_EQ ((float) presetRecordParameters (records[0])->getProperty ("f1Cutoff"), 440.5f);
    EXPECT_TRUE ((bool) presetRecordParameters (records[0])->getProperty ("mono"));
}

TEST (PresetDocumentReader, FactoryBankHoldsTheDefaultPreset)
{
    const auto records = readFactoryPresets();
    // 125 factory records; the one with id 3fae9aea is also the preset that a fresh processor's
    // state names.
    ASSERT_EQ (records.size(), 125);
    EXPECT_EQ (presetRecordName (records[0]), "INIT - Default");
    EXPECT_EQ (presetRecordName (records[1]), "BASS - Bumblebee");
    EXPECT_EQ (presetRecordId (records[1]), "3fae9aea");
    EXPECT_EQ (presetRecordName (records[124]), "FX - Metal Conveyor");

    for (const auto& record : records)
    {
        const auto id = presetRecordId (record);
        EXPECT_EQ (id.length(), 8);
        // Every factory id is eight lower-case hex digits, and every factory record has a
        // parameters object.
        EXPECT_TRUE (id.containsOnly ("0123456789abcdef")) << id;
        EXPECT_NE (presetRecordParameters (record), nullptr);
    }
}

TEST (PresetDocumentWriter, NewIdsAreEightLowerCaseHexDigits)
{
    // 200 seeds, each giving one id that is checked for length and alphabet.
    for (juce::int64 seed = 0; seed < 200; ++seed)
    {
        juce::Random random (seed);
        const auto id = makePresetId (random);
        EXPECT_EQ (id.length(), 8);
        EXPECT_TRUE (id.containsOnly ("0123456789abcdef")) << id;
    }
}

namespace
{
// How the document text was made before: the framework's writer, then every line end turned
// into CRLF by replacing in the whole string. Kept as the reference for the bytes of the file.
juce::MemoryBlock documentBytesAsBefore (const juce::Array<juce::var>& records)
{
    juce::DynamicObject::Ptr document (new juce::DynamicObject());
    document->setProperty ("presets", juce::var (records));
    const auto text =
        juce::JSON::toString (juce::var (document.get()), false, 15).replace ("\r\n", "\n").replace ("\n", "\r\n");
    // Raw UTF-8 bytes, with no terminating zero.
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

// A library as players build it: factory presets saved as their own, sounds with every kind of
// value, names in many scripts and with characters JSON must escape, and records read back from
// a file (integers, booleans, a record that is not an object).
TEST_F (PresetDocumentTest, WrittenBytesAreThoseOfTheEarlierConversion)
{
    juce::Array<juce::var> records;
    const auto factory = readFactoryPresets();
    // The first three factory records, saved as they come from the bank.
    for (int i = 0; i < 3; ++i)
        records.add (factory[i]);

    const char* const names[] = { "Plain",
                                  "Br\xc3\xbc"
                                  "cke \xe2\x80\x94 \"2\"",
                                  "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
                                  "\xce\xa9mega \xf0\x9f\x8e\xb9",
                                  "back\\slash\ttab\r\nnew line",
                                  "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
                                  "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7",
                                  "  spaced  " };
    juce::Random random (42);
    for (int i = 0; i < 16; ++i)
    {
        for (auto* parameter : host.getParameters())
            parameter->setValue (i % 4 == 0 ? (float) random.nextInt (2) : random.nextFloat());
        records.add (
            userRecord (makePresetId (random), juce::String::fromUTF8 (names[i % 8]) + " " + juce::String (i)));
    }

    // Reads in a document with integers, a boolean, very small and large numbers and a non-object
    // entry.
    ASSERT_TRUE (readText (R"({"presets": [
        {"id": "00000001", "name": "Read", "version": 2, "parameters": {"arpOctaves": 3, "mono": true,
         "f1Cutoff": 1e-7, "big": 123456789012, "neg": -0.000123}},
        7
    ]})",
                           records));

    const auto expected = documentBytesAsBefore (records);
    // The in-memory bytes and the bytes on disk must both equal the reference conversion.
    EXPECT_EQ (presetDocumentBytes (records), expected);

    const auto file = userPresetFileIn (folder);
    ASSERT_TRUE (writePresetFile (file, records));
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written, expected);
}
