#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "processor/JsonFastParser.h"
#include "processor/SafeFileReplace.h"
#include "processor/UntrustedJson.h"

// Preset documents: one JSON object {"presets": [record, ...]}. A record is an object with
// "id" (8 lower-case hex digits), "name", "description", "version" (2) and "parameters"
// (parameter id to plain value). The factory bank is embedded; the user's presets live in one
// file that is always rewritten whole.

namespace PresetDocument
{
constexpr int recordVersion = 2;
constexpr const char* userPresetDescription = "User preset";
constexpr const char* fallbackName = "Preset";
} // namespace PresetDocument

// ---- Reading -------------------------------------------------------------------------------

// The records of a document given as UTF-8 bytes. False, with records untouched, unless the
// bytes parse to an object holding a "presets" array (size, nesting and encoding are limited,
// see parseUntrustedJson). On success the records are appended in document order, cleaned:
// numbers that are not finite floats are gone, and in an object record "parameters" keeps only
// numeric and boolean entries ("parameters" of another type is removed). Records that are not
// objects keep their place.
bool readPresetDocument (const void* data, std::size_t numBytes, juce::Array<juce::var>& records);

// A preset file's records. A file that does not exist is an empty document: true, with records
// untouched. A file that exists but cannot be read as a document gives false.
bool readPresetFile (const juce::File& file, juce::Array<juce::var>& records);

// Reads one document again and again, as the preset manager does with the user file, with the
// same result as readPresetDocument but without parsing again what it parsed before: the same
// bytes as last time give the same records at once, and each record of a document laid out as
// {"presets": [{...}, ...]} is remembered by its text, so a document that differs from the
// last one in a few records parses only those. Records may be shared between reads: callers
// never change them.
class PresetDocumentReader
{
public:
    bool read (const void* data, std::size_t numBytes, juce::Array<juce::var>& records);
    // As readPresetFile.
    bool readFile (const juce::File& file, juce::Array<juce::var>& records);

private:
    bool readRecordByRecord (const char* data, std::size_t numBytes, UntrustedJsonLimits limits,
                             juce::Array<juce::var>& records);

    JsonFastParser parser;
    juce::MemoryBlock lastBytes;
    juce::Array<juce::var> lastRecords;
    std::unordered_map<std::string, juce::var> recordsByText;
};

// The factory bank's records, from the embedded resource; empty if it cannot be read. The
// records are parsed once and shared: callers read them and never change them.
juce::Array<juce::var> readFactoryPresets();

// A record's "name" when it is text, else "Preset"; its "id" when it is text, else empty.
juce::String presetRecordName (const juce::var& record);
juce::String presetRecordId (const juce::var& record);

// A record's "parameters" object, or nullptr when it has none.
juce::DynamicObject* presetRecordParameters (const juce::var& record);

// ---- Writing -------------------------------------------------------------------------------

// A new record {"version": 2, "parameters": {...}} holding, for every ranged parameter of the
// list in list order, its id and its current plain value.
juce::var createPresetRecord (const juce::Array<juce::AudioProcessorParameter*>& parameters);

// Appends "id", "name" and "description" ("User preset"), in that order, to a record made by
// createPresetRecord (an existing key keeps its place and takes the new value).
void setUserPresetIdentity (juce::var& record, const juce::String& id, const juce::String& name);

// A new preset id: a random 32-bit number as 8 lower-case hex digits.
juce::String makePresetId (juce::Random& random);

// The document {"presets": records} as the file holds it: the framework's multi-line JSON
// layout with at most 15 decimal places per number and CRLF line ends, in UTF-8 without
// byte-order mark. Takes time in proportion to the document's size.
juce::MemoryBlock presetDocumentBytes (const juce::Array<juce::var>& records);

// Writes the document whole as UTF-8 without byte-order mark, with CRLF line ends, creating
// the parent folders first. The text goes into a temporary file that must read back as the same
// bytes and parse back to the same number of records before it replaces the file; the previous
// file is kept as presetBackupFile (file). False on any failure, and a failure leaves the old
// file as it was. The writer is replaceable so that tests can make the disk fail.
// With a reader, the check reads through it, so that reading the file back afterwards costs
// next to nothing.
bool writePresetFile (const juce::File& file, const juce::Array<juce::var>& records,
                      const FileBytesWriter& writer = writeFileBytes, PresetDocumentReader* reader = nullptr);

// Where writePresetFile keeps the previous version of a file: the same name with ".bak" added.
juce::File presetBackupFile (const juce::File& file);

// ---- The user file -------------------------------------------------------------------------

// <applicationDataFolder>/Fennmoor/Tarnwick/synth_presets_user.json
juce::File userPresetFileIn (const juce::File& applicationDataFolder);

// The user file in the user's application-data folder (~/.config on Linux).
juce::File defaultUserPresetFile();
