/*
 * Reads the processor's saved state from a host chunk and cleans what it restores. A chunk is an
 * 8-byte header (a magic number, then a little-endian text length) followed by UTF-8 XML.
 * readStateChunkXml checks the header, length, encoding and element depth before the framework
 * parses the text; the depth comes from xmlElementDepth, a scan that needs no parser.
 * cleanRestoredParameterTree then uses parseFiniteNumber to keep only well-formed parameter
 * entries and fills in defaults for the rest.
 */
#include "processor/StateChunk.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

namespace
{
constexpr juce::uint32 xmlChunkMagic = 0x21324356;
constexpr int chunkHeaderBytes = 8;

const juce::Identifier parameterType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// Position just past the first occurrence of terminator at or after from, or the end.
std::size_t skipPast (std::string_view text, std::size_t from, std::string_view terminator)
{
    const auto found = text.find (terminator, from);
    return found == std::string_view::npos ? text.size() : found + terminator.size();
}

// Position of the '>' closing the tag that starts at from, ignoring any inside quoted values.
std::size_t endOfTag (std::string_view text, std::size_t from)
{
    char quote = 0;

    for (auto i = from; i < text.size(); ++i)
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

    return text.size();
}

bool startsWithAt (std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.compare (at, prefix.size(), prefix) == 0;
}
} // namespace

// Counts nesting by scanning for '<'. Each opening tag raises the depth and each closing tag
// lowers it, never below zero; comments, CDATA, processing instructions and declarations are
// skipped whole. Example: "<a><b/></a>" reaches depth 2 at b, drops to 1 as b closes itself, and
// returns 2.
int xmlElementDepth (std::string_view text)
{
    int depth = 0, deepest = 0;

    for (auto i = text.find ('<'); i < text.size(); i = text.find ('<', i))
    {
        if (startsWithAt (text, i, "<!--"))
            i = skipPast (text, i, "-->");
        else if (startsWithAt (text, i, "<![CDATA["))
            i = skipPast (text, i, "]]>");
        else if (startsWithAt (text, i, "<?"))
            i = skipPast (text, i, "?>");
        else if (startsWithAt (text, i, "<!"))
            i = skipPast (text, i, ">");
        else if (startsWithAt (text, i, "</"))
        {
            depth = juce::jmax (0, depth - 1);
            i = skipPast (text, i, ">");
        }
        else
        {
            const auto end = endOfTag (text, i + 1);
            deepest = juce::jmax (deepest, ++depth);

            // An unterminated tag leaves end at the text's size, so it counts as open; "<b/>" has
            // '/' just before its '>'.
            if (end < text.size() && text[end - 1] == '/')
                --depth; // an empty element closes itself

            i = end;
        }
    }

    return deepest;
}

std::unique_ptr<juce::XmlElement> readStateChunkXml (const void* data, int sizeInBytes, StateChunkLimits limits)
{
    if (data == nullptr || sizeInBytes <= chunkHeaderBytes || juce::ByteOrder::littleEndianInt (data) != xmlChunkMagic)
        return {};

    const auto declaredLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    // sizeInBytes is above 8 here, so the subtraction cannot go negative; a 108-byte chunk allows
    // at most 100 text bytes.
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

    // A DOCTYPE can declare entities that expand without bound; our chunk never has one.
    if (xmlElementDepth ({ bytes, (std::size_t) textBytes }) > limits.maxElementDepth)
        return {};

    const auto text = juce::String::fromUTF8 (bytes, textBytes);

    if (text.containsIgnoreCase ("<!DOCTYPE"))
        return {};

    return juce::parseXML (text);
}

// Example: " 0.5 " gives 0.5; "3e40" is refused as beyond the float range, and "12-3" because
// characters remain after the number is read.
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

    // i advances only past a kept child, since removing one moves the next into place i.
    for (int i = 0; i < tree.getNumChildren();)
    {
        const auto child = tree.getChild (i);
        const auto id = child.getProperty (idProperty).toString();
        const auto value = parseFiniteNumber (child.getProperty (valueProperty).toString());

        // seen.insert comes last, so only a kept entry claims its id. An invalid first entry
        // therefore does not block a valid later one with the same id, and of two valid ones the
        // first wins.
        const bool keep = child.hasType (parameterType) && state.getParameter (id) != nullptr && value.has_value()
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
        // The default is stored as a plain value, like the restored entries, not as the normalised
        // 0..1 value.
        entry.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getDefaultValue()), nullptr);
        tree.appendChild (entry, nullptr);
    }
}
