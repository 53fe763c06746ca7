#include "processor/StateChunk.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>

namespace
{
constexpr juce::uint32 xmlChunkMagic = 0x21324356;
constexpr int chunkHeaderBytes = 8;

const juce::Identifier parameterType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// Index just past the first occurrence of terminator at or after from, or the text's end.
int skipPast (const juce::String& text, int from, const char* terminator)
{
    const auto found = text.indexOf (from, terminator);
    return found < 0 ? text.length() : found + (int) std::strlen (terminator);
}

// Index of the '>' closing the tag that starts at from, ignoring any inside quoted values.
int endOfTag (const juce::String& text, int from)
{
    juce::juce_wchar quote = 0;

    for (int i = from; i < text.length(); ++i)
    {
        const auto c = text[i];

        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            return i;
        }
    }

    return text.length();
}
} // namespace

int xmlElementDepth (const juce::String& text)
{
    int depth = 0, deepest = 0;

    for (int i = text.indexOfChar ('<'); i >= 0 && i < text.length(); i = text.indexOfChar (i, '<'))
    {
        if (text.substring (i, i + 4) == "<!--")
            i = skipPast (text, i, "-->");
        else if (text.substring (i, i + 9) == "<![CDATA[")
            i = skipPast (text, i, "]]>");
        else if (text[i + 1] == '?')
            i = skipPast (text, i, "?>");
        else if (text[i + 1] == '!')
            i = skipPast (text, i, ">");
        else if (text[i + 1] == '/')
        {
            depth = juce::jmax (0, depth - 1);
            i = skipPast (text, i, ">");
        }
        else
        {
            const auto end = endOfTag (text, i + 1);
            deepest = juce::jmax (deepest, ++depth);

            if (end < text.length() && text[end - 1] == '/')
                --depth; // an empty element closes itself

            i = end + 1;
        }
    }

    return deepest;
}

std::unique_ptr<juce::XmlElement> readStateChunkXml (const void* data, int sizeInBytes, StateChunkLimits limits)
{
    if (data == nullptr || sizeInBytes <= chunkHeaderBytes
        || juce::ByteOrder::littleEndianInt (data) != xmlChunkMagic)
        return {};

    const auto declaredLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredLength == 0 || declaredLength > (juce::uint32) limits.maxTextBytes
        || declaredLength > (juce::uint32) (sizeInBytes - chunkHeaderBytes))
        return {};

    auto* bytes = static_cast<const char*> (data) + chunkHeaderBytes;
    const auto numBytes = (int) declaredLength;

    // The framework's writer ends the text with a zero byte (outside the length); a zero inside
    // it cuts the text short, which the parse below then refuses unless it is complete XML.
    const auto textBytes = (int) ::strnlen (bytes, (size_t) numBytes);

    if (! juce::CharPointer_UTF8::isValidString (bytes, textBytes))
        return {};

    const auto text = juce::String::fromUTF8 (bytes, textBytes);

    // A DOCTYPE can declare entities that expand without bound; our chunk never has one.
    if (text.containsIgnoreCase ("<!DOCTYPE") || xmlElementDepth (text) > limits.maxElementDepth)
        return {};

    return juce::parseXML (text);
}

std::optional<double> parseFiniteNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return {};

    // Only the characters of a decimal number; this refuses "nan", "inf" and hexadecimal forms.
    if (! trimmed.containsOnly ("0123456789+-.eE"))
        return {};

    auto position = trimmed.getCharPointer();
    const auto value = juce::CharacterFunctions::readDoubleValue (position);

    if (! position.isEmpty() || ! std::isfinite (value) || std::abs (value) > (double) FLT_MAX)
        return {};

    return value;
}

void cleanRestoredParameterTree (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state)
{
    std::set<juce::String> seen;

    for (int i = 0; i < tree.getNumChildren();)
    {
        const auto child = tree.getChild (i);
        const auto id = child.getProperty (idProperty).toString();
        const auto value = parseFiniteNumber (child.getProperty (valueProperty).toString());

        const bool keep = child.hasType (parameterType)
                       && state.getParameter (id) != nullptr
                       && value.has_value()
                       && seen.insert (id).second;

        if (keep)
            ++i;
        else
            tree.removeChild (i, nullptr);
    }

    for (auto* parameter : state.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr || seen.count (ranged->getParameterID()) > 0)
            continue;

        juce::ValueTree entry (parameterType);
        entry.setProperty (idProperty, ranged->getParameterID(), nullptr);
        entry.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getDefaultValue()), nullptr);
        tree.appendChild (entry, nullptr);
    }
}
