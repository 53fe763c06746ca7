/*
 * Builds a process-wide table from key to help text out of the embedded help.json, and looks keys
 * up with a fallback that drops a section prefix. The table is filled once, on the first
 * lookupHelpText call.
 */
#include "editor/HelpTexts.h"
#include "resources/BinaryData.h"

#include <cstring>

namespace
{
juce::String embeddedHelpDocument()
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        // The resource is found by its original file name, not its generated symbol.
        if (std::strcmp (BinaryData::originalFilenames[i], "help.json") != 0)
            continue;

        int size = 0;
        const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);

        if (data == nullptr || size <= 0)
            return {};

        return juce::String::fromUTF8 (data, size);
    }

    return {};
}

bool hasSectionPrefix (const juce::String& key)
{
    // E.g. "e3_filter.cutoff" passes, and lookup then retries "filter.cutoff".
    return key.length() >= 4 && key[0] == 'e' && key[1] >= '0' && key[1] <= '9' && key[2] == '_';
}
} // namespace

HelpTextTable::HelpTextTable() { load (embeddedHelpDocument()); }

HelpTextTable::HelpTextTable (const juce::String& jsonText) { load (jsonText); }

const HelpTextTable& HelpTextTable::getInstance()
{
    static const HelpTextTable table;
    return table;
}

void HelpTextTable::load (const juce::String& jsonText)
{
    juce::var document;

    // Missing or invalid JSON leaves the table empty, so every lookup returns an empty string and
    // messages show their text alone.
    if (jsonText.isEmpty() || juce::JSON::parse (jsonText, document).failed())
        return;

    auto* object = document.getDynamicObject();

    if (object == nullptr)
        return;

    for (const auto& member : object->getProperties())
    {
        const auto name = member.name.toString();

        if (name != "_comment")
            texts.emplace (name.toStdString(), member.value.toString()); // the first of a name stays
    }
}

const juce::String* HelpTextTable::find (juce::StringRef key) const
{
    const auto found = texts.find (std::string (key.text.getAddress()));
    return found == texts.end() ? nullptr : &found->second;
}

juce::String HelpTextTable::lookup (juce::StringRef key) const
{
    if (const auto* text = find (key))
        return *text;

    const juce::String keyText (key);

    if (hasSectionPrefix (keyText))
        if (const auto* text = find (keyText.substring (3)))
            return *text;

    return {};
}

juce::String lookupHelpText (juce::StringRef key)
{
    // An empty key means no help and never touches the table.
    if (key.isEmpty())
        return {};

    return HelpTextTable::getInstance().lookup (key);
}

juce::String optionHelpKey (const juce::String& prefix, const juce::String& optionText)
{
    // E.g. prefix "filter.type" and option "Low Pass" give "filter.type.low-pass"; only spaces are
    // replaced.
    return prefix + "." + optionText.toLowerCase().replace (" ", "-");
}
