/*
 * Reads and writes preset documents: a JSON object whose "presets" array holds records carrying an
 * id, a name, a description, a version and a parameters object of numbers. Every read goes through
 * the untrusted-JSON limits, and cleanRecord strips parameter values that are not numbers.
 * PresetDocumentReader remembers the last document it read and the parsed form of each record's
 * text, so a re-read reparses only the records that changed. For any other layout it parses the
 * whole document instead. Writing lays the records out and replaces the file through a backup, and
 * keeps the new file only if its bytes read back to the same number of records.
 */
#include "processor/PresetDocument.h"
#include "processor/JsonLayoutWriter.h"
#include "processor/UntrustedJson.h"
#include "resources/BinaryData.h"

#include <cstring>
#include <vector>

namespace
{
const juce::Identifier presetsKey ("presets");
const juce::Identifier idKey ("id");
const juce::Identifier nameKey ("name");
const juce::Identifier descriptionKey ("description");
const juce::Identifier versionKey ("version");
const juce::Identifier parametersKey ("parameters");

// A user file holds about 5 kB per preset, so this leaves room for thousands of presets.
constexpr std::size_t maxDocumentBytes = 32 * 1024 * 1024;

// Booleans count as numbers, so a switch stored as true or false survives cleaning.
bool isNumber (const juce::var& value)
{
    return value.isInt() || value.isInt64() || value.isDouble() || value.isBool();
}

// A value that cannot be a parameter value goes now, so nothing downstream has to check it.
void cleanRecord (juce::var& record)
{
    auto* object = record.getDynamicObject();

    // A record that is not an object, or has no parameters, is left as it is and is still added by
    // the caller.
    if (object == nullptr || ! object->hasProperty (parametersKey))
        return;

    auto* parameters = object->getProperty (parametersKey).getDynamicObject();

    // When parameters is not an object, the key is removed, so presetRecordParameters later gives
    // null rather than a malformed value.
    if (parameters == nullptr)
    {
        object->removeProperty (parametersKey);
        return;
    }

    auto& values = parameters->getProperties();

    // Walks backwards so that removing an entry does not shift the entries still to be visited.
    for (int i = values.size(); --i >= 0;)
        if (! isNumber (values.getValueAt (i)))
            values.remove (values.getName (i));
}
} // namespace

// Appends to records without clearing them. Returns false only when the document is not an object
// holding a presets array, and in that case adds nothing.
bool readPresetDocument (const void* data, std::size_t numBytes, juce::Array<juce::var>& records)
{
    UntrustedJsonLimits limits;
    limits.maxBytes = maxDocumentBytes;

    const auto document = parseUntrustedJson (data, numBytes, limits);
    auto* presets = document.isObject() ? document.getProperty (presetsKey, {}).getArray() : nullptr;

    if (presets == nullptr)
        return false;

    for (auto record : *presets)
    {
        cleanRecord (record);
        records.add (record);
    }

    return true;
}

namespace
{
enum class FileBytes
{
    missing,
    unreadable,
    loaded
};

// Missing and unreadable stay apart so that callers can treat a file not yet created as an empty
// success.
FileBytes loadPresetFileBytes (const juce::File& file, juce::MemoryBlock& bytes)
{
    if (! file.exists())
        return FileBytes::missing;

    // The size is checked before loading, so an oversized file is never read into memory; a
    // directory at the path also counts as unreadable.
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxDocumentBytes || ! file.loadFileAsData (bytes))
        return FileBytes::unreadable;

    return FileBytes::loaded;
}

bool isLayoutSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text of each record of a document laid out as {"presets": [{...}, {...}]}, found by
// bracket matching outside strings as jsonNestingDepth counts, and the document's nesting depth.
// False for any other layout (another key, a record that is not an object, a trailing comma,
// anything after the end), which the caller then parses whole.
struct RecordTexts
{
    // Each pair is a record's byte offset and its length, including both braces.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    int nesting = 0;
};

bool splitIntoRecordTexts (const char* data, std::size_t numBytes, RecordTexts& texts)
{
    constexpr int envelopeDepth = 2; // the document's object and its array
    std::size_t i = 0;
    const auto skipSpace = [&]
    {
        while (i < numBytes && isLayoutSpace (data[i]))
            ++i;
    };
    const auto atEnd = [&]
    {
        skipSpace();
        return i == numBytes;
    };
    const auto expect = [&] (const char* token)
    {
        skipSpace();
        const auto length = std::strlen (token);
        // Comparing the remaining length first keeps memcmp inside the buffer, since i never
        // passes numBytes.
        if (numBytes - i < length || std::memcmp (data + i, token, length) != 0)
            return false;
        i += length;
        return true;
    };

    if (! (expect ("{") && expect ("\"presets\"") && expect (":") && expect ("[")))
        return false;

    // Nesting starts at the envelope's two levels; for example, a record {"parameters":{}} reaches
    // depth 2 inside it and raises nesting to 4.
    texts.nesting = envelopeDepth;
    skipSpace();
    if (i < numBytes && data[i] == ']')
    {
        ++i;
        return expect ("}") && atEnd();
    }

    for (;;)
    {
        skipSpace();
        if (i >= numBytes || data[i] != '{')
            return false;

        const auto start = i;
        int depth = 0;
        char quote = 0;

        for (; i < numBytes; ++i)
        {
            const char c = data[i];

            if (quote != 0)
            {
                // A backslash skips the next byte, so an escaped quote does not end the string.
                if (c == '\\')
                    ++i;
                else if (c == quote)
                    quote = 0;

                continue;
            }

            switch (c)
            {
                case '"':
                case '\'': quote = c; break;
                case '{':
                case '[': texts.nesting = juce::jmax (texts.nesting, envelopeDepth + ++depth); break;
                case '}':
                case ']': --depth; break;
                default: break;
            }

            // The record's first byte is '{', so depth first reaches 1 and returns to 0 only at
            // the brace that closes that record.
            if (depth == 0)
                break;
        }

        // A record left unclosed at the end of the data is not a layout this splitter accepts.
        if (i >= numBytes)
            return false;

        // The pre-increment steps past the closing brace, so the range ends just after it.
        texts.ranges.emplace_back (start, ++i - start);
        skipSpace();

        if (i < numBytes && data[i] == ',')
        {
            ++i;
            continue;
        }

        // After a comma the loop expects '{', so a trailing comma followed by ']' fails there.
        return expect ("]") && expect ("}") && atEnd();
    }
}
} // namespace

bool readPresetFile (const juce::File& file, juce::Array<juce::var>& records)
{
    juce::MemoryBlock bytes;
    const auto state = loadPresetFileBytes (file, bytes);
    // A missing file adds no records and still succeeds; an unreadable or unparsable one fails.
    return state == FileBytes::missing
        || (state == FileBytes::loaded && readPresetDocument (bytes.getData(), bytes.getSize(), records));
}

bool PresetDocumentReader::readFile (const juce::File& file, juce::Array<juce::var>& records)
{
    juce::MemoryBlock bytes;
    const auto state = loadPresetFileBytes (file, bytes);
    return state == FileBytes::missing
        || (state == FileBytes::loaded && read (bytes.getData(), bytes.getSize(), records));
}

bool PresetDocumentReader::read (const void* data, std::size_t numBytes, juce::Array<juce::var>& records)
{
    // Byte-identical input to the last successful read returns its records without parsing. Empty
    // input never takes this path.
    if (lastBytes.getSize() == numBytes && numBytes > 0 && std::memcmp (lastBytes.getData(), data, numBytes) == 0)
    {
        records.addArray (lastRecords);
        return true;
    }

    juce::Array<juce::var> parsed;
    auto* bytes = static_cast<const char*> (data);
    auto size = numBytes;
    UntrustedJsonLimits limits;
    limits.maxBytes = maxDocumentBytes;

    if (! checkUntrustedJsonEncoding (bytes, size, limits) || ! readRecordByRecord (bytes, size, limits, parsed))
        return false;

    // The cache changes only after a successful read, so a failed read leaves the previous
    // document cached.
    lastBytes = juce::MemoryBlock (data, numBytes);
    lastRecords = parsed;
    records.addArray (parsed);
    return true;
}

// Parsing a record alone gives what parsing it inside its document gives: the framework's
// parser reads each value without regard to what surrounds it.
bool PresetDocumentReader::readRecordByRecord (const char* data, std::size_t numBytes, UntrustedJsonLimits limits,
                                               juce::Array<juce::var>& records)
{
    RecordTexts texts;

    if (! splitIntoRecordTexts (data, numBytes, texts))
    {
        // The per-record cache is dropped because the whole-document parse does not fill it.
        recordsByText.clear();
        return readPresetDocument (data, numBytes, records);
    }

    // Checked on the whole document before any record is parsed, because a record parsed alone
    // would not count the envelope's two levels.
    if (texts.nesting > limits.maxNesting)
        return false;

    std::unordered_map<std::string, juce::var> parsed;
    parsed.reserve (texts.ranges.size());

    for (const auto& [start, length] : texts.ranges)
    {
        std::string text (data + start, length);
        // A record whose text matches one from the previous read reuses that parsed and cleaned
        // value.
        auto known = recordsByText.find (text);
        juce::var record;

        if (known != recordsByText.end())
        {
            record = known->second;
        }
        else
        {
            record = parseCheckedJson (text.c_str(), text.size(), &parser);

            // Results already gathered are discarded, so a failed record leaves records exactly as
            // the whole-document parse makes them.
            if (! record.isObject()) // the whole document decides how it fails
            {
                records.clearQuick();
                recordsByText.clear();
                return readPresetDocument (data, numBytes, records);
            }

            cleanRecord (record);
        }

        records.add (record);
        parsed.emplace (std::move (text), record);
    }

    // Only this read's texts are kept, so records that have been removed stop taking up the cache.
    recordsByText = std::move (parsed);
    return true;
}

juce::Array<juce::var> readFactoryPresets()
{
    // Parsed once per process: every instance shares the same read-only records, so a session
    // with many instances does not parse the bank again for each.
    static const juce::Array<juce::var> records = []
    {
        juce::Array<juce::var> parsed;
        readPresetDocument (BinaryData::synth_presets_system_json,
                            (std::size_t) BinaryData::synth_presets_system_jsonSize, parsed);
        return parsed;
    }();

    return records;
}

juce::String presetRecordName (const juce::var& record)
{
    const auto& name = record.getProperty (nameKey, {});
    // A name that is not a string shows the fallback name; presetRecordId gives an empty string in
    // the same case.
    return name.isString() ? name.toString() : juce::String (PresetDocument::fallbackName);
}

juce::String presetRecordId (const juce::var& record)
{
    const auto& id = record.getProperty (idKey, {});
    return id.isString() ? id.toString() : juce::String();
}

juce::DynamicObject* presetRecordParameters (const juce::var& record)
{
    return record.getProperty (parametersKey, {}).getDynamicObject();
}

juce::var createPresetRecord (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    juce::DynamicObject::Ptr values (new juce::DynamicObject());

    // Only ranged parameters are stored, each as its plain value converted from the normalised
    // one.
    for (auto* parameter : parameters)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values->setProperty (ranged->getParameterID(), (double) ranged->convertFrom0to1 (ranged->getValue()));

    juce::DynamicObject::Ptr record (new juce::DynamicObject());
    record->setProperty (versionKey, PresetDocument::recordVersion);
    record->setProperty (parametersKey, juce::var (values.get()));
    return juce::var (record.get());
}

void setUserPresetIdentity (juce::var& record, const juce::String& id, const juce::String& name)
{
    if (auto* object = record.getDynamicObject())
    {
        object->setProperty (idKey, id);
        object->setProperty (nameKey, name);
        object->setProperty (descriptionKey, PresetDocument::userPresetDescription);
    }
}

juce::String makePresetId (juce::Random& random)
{
    // Padded to at least eight hex digits and then cut to the first eight, so the id always has
    // eight characters; for example, 0x1a2b gives "00001a2b".
    return juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8).substring (0, 8);
}

juce::MemoryBlock presetDocumentBytes (const juce::Array<juce::var>& records)
{
    juce::DynamicObject::Ptr document (new juce::DynamicObject());
    document->setProperty (presetsKey, juce::var (records));

    return writeJsonLayout (juce::var (document.get()));
}

bool writePresetFile (const juce::File& file, const juce::Array<juce::var>& records, const FileBytesWriter& writer,
                      PresetDocumentReader* reader)
{
    const auto bytes = presetDocumentBytes (records);

    // A reader that is passed in also reads the written bytes, which leaves its caches holding the
    // new document.
    const auto parsesBack = [expected = records.size(), reader] (const juce::MemoryBlock& written)
    {
        juce::Array<juce::var> readBack;
        const auto ok = reader != nullptr ? reader->read (written.getData(), written.getSize(), readBack)
                                          : readPresetDocument (written.getData(), written.getSize(), readBack);
        return ok && readBack.size() == expected;
    };

    return replaceFileSafely (file, bytes, presetBackupFile (file), writer, parsesBack);
}

// The backup sits beside the file, so presets.json is backed up as presets.json.bak.
juce::File presetBackupFile (const juce::File& file) { return file.getSiblingFile (file.getFileName() + ".bak"); }

juce::File userPresetFileIn (const juce::File& applicationDataFolder)
{
    return applicationDataFolder.getChildFile ("Fennmoor")
        .getChildFile ("Tarnwick")
        .getChildFile ("synth_presets_user.json");
}

juce::File defaultUserPresetFile()
{
    return userPresetFileIn (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}
