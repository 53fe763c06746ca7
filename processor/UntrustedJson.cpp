/*
 * Vets JSON bytes from outside the plug-in before parsing, then parses them and strips numbers a
 * float cannot hold. The encoding check and the raw nesting count run first. They take the pointer
 * and length by reference, so a byte-order mark they remove is already gone when parseCheckedJson
 * runs. parseCheckedJson tries the fast parser and uses the framework's parser only if that fails.
 */
#include "processor/UntrustedJson.h"
#include "processor/JsonFastParser.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Only doubles are tested and every other value passes; 1e38 passes, while 1e39 or an infinity
// fails because it lies beyond FLT_MAX.
bool fitsFiniteFloat (const juce::var& value)
{
    if (! value.isDouble())
        return true;

    const auto number = static_cast<double> (value);
    return std::isfinite (number) && std::abs (number) <= (double) FLT_MAX;
}

// Recursion is bounded by the nesting limit checked before parsing.
void dropNonFiniteNumbers (juce::var& value)
{
    if (auto* array = value.getArray())
    {
        // A bad array element becomes void rather than being removed, so the other elements keep
        // their indices.
        for (auto& element : *array)
        {
            if (! fitsFiniteFloat (element))
                element = juce::var();
            else
                dropNonFiniteNumbers (element);
        }
    }
    else if (auto* object = value.getDynamicObject())
    {
        auto& properties = object->getProperties();

        // Walking backwards means removing property i only shifts entries that were already
        // visited.
        for (int i = properties.size(); --i >= 0;)
        {
            if (! fitsFiniteFloat (properties.getValueAt (i)))
                properties.remove (properties.getName (i));
            else if (auto* element = properties.getVarPointerAt (i))
                dropNonFiniteNumbers (*element);
        }
    }
}
} // namespace

int jsonNestingDepth (const char* data, std::size_t numBytes)
{
    int depth = 0, deepest = 0;
    char quote = 0;

    for (std::size_t i = 0; i < numBytes; ++i)
    {
        const char c = data[i];

        // Inside a string only the quote that opened it closes it, so the brackets in "a]b" or
        // 'x{' are not counted, and an unterminated string leaves the rest of the bytes uncounted.
        if (quote != 0)
        {
            if (c == '\\')
                ++i; // the escaped character never ends the string
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '[' || c == '{')
        {
            deepest = juce::jmax (deepest, ++depth);
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            // Reached only when something is open, so a stray closer is ignored and depth never
            // goes below 0; {"a":[1]} gives 2.
            --depth;
        }
    }

    return deepest;
}

bool checkUntrustedJsonBytes (const char*& data, std::size_t& numBytes, UntrustedJsonLimits limits)
{
    return checkUntrustedJsonEncoding (data, numBytes, limits)
        && jsonNestingDepth (data, numBytes) <= limits.maxNesting;
}

bool checkUntrustedJsonEncoding (const char*& data, std::size_t& numBytes, UntrustedJsonLimits limits)
{
    // Lengths above INT_MAX are refused because the UTF-8 check and the string conversion take an
    // int length.
    if (data == nullptr || numBytes == 0 || numBytes > limits.maxBytes
        || numBytes > (std::size_t) std::numeric_limits<int>::max())
        return false;

    if (numBytes >= 3 && std::memcmp (data, "\xef\xbb\xbf", 3) == 0)
    {
        data += 3;
        numBytes -= 3;
    }

    return std::memchr (data, 0, numBytes) == nullptr && juce::CharPointer_UTF8::isValidString (data, (int) numBytes);
}

juce::var parseCheckedJson (const char* data, std::size_t numBytes, JsonFastParser* parser)
{
    juce::var result;

    if (numBytes == 0)
        return {};

    const auto parsedFast =
        parser != nullptr ? parser->parseTerminated (data, numBytes, result) : parseJsonFast (data, numBytes, result);

    if (! parsedFast && juce::JSON::parse (juce::String::fromUTF8 (data, (int) numBytes), result).failed())
        return {};

    dropNonFiniteNumbers (result);
    return result;
}

juce::var parseUntrustedJson (const void* data, std::size_t numBytes, UntrustedJsonLimits limits)
{
    auto* bytes = static_cast<const char*> (data);
    return checkUntrustedJsonBytes (bytes, numBytes, limits) ? parseCheckedJson (bytes, numBytes) : juce::var();
}
