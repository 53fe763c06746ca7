#include "processor/PresetDocument.h"
#include "processor/UntrustedJson.h"
#include "resources/BinaryData.h"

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

bool isNumber (const juce::var& value)
{
    return value.isInt() || value.isInt64() || value.isDouble() || value.isBool();
}

// A value that cannot be a parameter value goes now, so nothing downstream has to check it.
void cleanRecord (juce::var& record)
{
    auto* object = record.getDynamicObject();

    if (object == nullptr || ! object->hasProperty (parametersKey))
        return;

    auto* parameters = object->getProperty (parametersKey).getDynamicObject();

    if (parameters == nullptr)
    {
        object->removeProperty (parametersKey);
        return;
    }

    auto& values = parameters->getProperties();

    for (int i = values.size(); --i >= 0;)
        if (! isNumber (values.getValueAt (i)))
            values.remove (values.getName (i));
}

juce::String withCrlfLineEnds (const juce::String& text) { return text.replace ("\r\n", "\n").replace ("\n", "\r\n"); }
} // namespace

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

bool readPresetFile (const juce::File& file, juce::Array<juce::var>& records)
{
    if (! file.exists())
        return true;

    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxDocumentBytes)
        return false;

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return false;

    return readPresetDocument (bytes.getData(), bytes.getSize(), records);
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
    return juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8).substring (0, 8);
}

juce::String presetDocumentText (const juce::Array<juce::var>& records)
{
    juce::DynamicObject::Ptr document (new juce::DynamicObject());
    document->setProperty (presetsKey, juce::var (records));
    return withCrlfLineEnds (juce::JSON::toString (juce::var (document.get()), false, 15));
}

bool writePresetFile (const juce::File& file, const juce::Array<juce::var>& records, const FileBytesWriter& writer)
{
    const auto text = presetDocumentText (records);
    const juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

    const auto parsesBack = [expected = records.size()] (const juce::MemoryBlock& written)
    {
        juce::Array<juce::var> readBack;
        return readPresetDocument (written.getData(), written.getSize(), readBack) && readBack.size() == expected;
    };

    return replaceFileSafely (file, bytes, presetBackupFile (file), writer, parsesBack);
}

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
