/*
 * Parses JSON text into a juce::var tree by recursive descent over a byte range. It follows the
 * framework's parser on the forms it handles and returns false for anything else. parseDocument
 * requires an object or array at the top. parseValue picks a reader from the first character; each
 * reader moves the shared cursor p past what it consumed and returns false at the first mismatch.
 * Plain ASCII keys are looked up in a text-to-Identifier map owned by JsonFastParser, so a key met
 * before reuses its Identifier. parseTerminated needs a zero byte after the text, and
 * parseJsonFast makes such a copy for one-off calls.
 */
#include "processor/JsonFastParser.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace
{
// parseValue fails once depth passes this limit. Each object or array level adds one, so very deep
// nesting returns false before recursion goes further.
constexpr int maxDepth = 256;
// Integers up to this many digits fit an int64 for sure.
constexpr int maxIntegerDigits = 18;

// Only these four bytes count as white space. Any other byte, such as a form feed, stops
// skipSpace, and the parse then fails.
bool isAsciiSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit (char c) { return c >= '0' && c <= '9'; }

// Every step mirrors the framework's parser on the forms it accepts; a form it would read
// differently, or reject, ends the parse with false.
class FastJsonParser
{
public:
    // text must be followed by a zero byte, which the number reader relies on.
    FastJsonParser (const char* text, std::size_t numBytes,
                    std::unordered_map<std::string, juce::Identifier>& knownIdentifiers)
        : p (text)
        , end (text + numBytes)
        , identifiers (knownIdentifiers)
    {
    }

    // After the single top-level value, trailing white space is skipped and any byte left over
    // makes the result false. For example, "{} x" fails.
    bool parseDocument (juce::var& result)
    {
        skipSpace();

        // A bare string, number or literal at the top is refused here, before any reader runs.
        if (p == end || (*p != '{' && *p != '['))
            return false;

        if (! parseValue (result, 0))
            return false;

        skipSpace();
        return p == end;
    }

private:
    void skipSpace()
    {
        while (p != end && isAsciiSpace (*p))
            ++p;
    }

    bool parseValue (juce::var& result, int depth)
    {
        // The bounds check comes first, so a document cut off in the middle of a value fails here
        // rather than reading past end.
        if (p == end || depth > maxDepth)
            return false;

        switch (*p)
        {
            case '{': ++p; return parseObject (result, depth + 1);
            case '[': ++p; return parseArray (result, depth + 1);
            case '"':
            {
                ++p;
                juce::String text;

                if (! parseString (text))
                    return false;

                result = text;
                return true;
            }
            // The minus sign is consumed here, so parseNumber starts on the first digit and
            // applies the sign afterwards.
            case '-': ++p; return parseNumber (result, true);
            case 't': return parseLiteral ("true", juce::var (true), result);
            case 'f': return parseLiteral ("false", juce::var (false), result);
            case 'n': return parseLiteral ("null", juce::var(), result);
            // Any other first character fails, such as "+", "." or an unquoted word. A digit goes
            // to parseNumber as a positive number.
            default: return isDigit (*p) && parseNumber (result, false);
        }
    }

    bool parseLiteral (const char* word, const juce::var& value, juce::var& result)
    {
        const auto length = (std::size_t) std::strlen (word);

        // The length check keeps memcmp inside the range. For example, "tru" at the end of the
        // text fails instead of comparing past end.
        if ((std::size_t) (end - p) < length || std::memcmp (p, word, length) != 0)
            return false;

        p += length;
        result = value;
        return true;
    }

    // As the framework: an integer that fits 31 bits is an int, a longer one an int64, and a
    // number with a point or an exponent is read by its double reader from the first digit.
    bool parseNumber (juce::var& result, bool isNegative)
    {
        if (p == end || ! isDigit (*p))
            return false; // the framework would allow a space after "-"

        const auto* start = p;
        juce::int64 value = 0;

        // All digits move p forward, but only the first 18 go into value. The full length is still
        // measured for the checks below.
        for (; p != end && isDigit (*p); ++p)
            if (p - start < maxIntegerDigits)
                value = value * 10 + (*p - '0');

        // A point or exponent sends the whole number, from its first digit, to the framework's
        // double reader. That reader stops at the zero byte that follows the text. The check p <=
        // end confirms it stayed inside the range.
        if (p != end && (*p == '.' || *p == 'e' || *p == 'E'))
        {
            juce::CharPointer_UTF8 reader (start);
            const auto number = juce::CharacterFunctions::readDoubleValue (reader);
            p = reader.getAddress();
            result = isNegative ? -number : number;
            return p <= end;
        }

        // More than 18 integer digits are refused rather than risk an int64 overflow.
        if (p - start > maxIntegerDigits)
            return false;

        // An integer must be followed by white space, a comma, a closing bracket or the end. For
        // example, "12x" fails here.
        if (p != end && ! isAsciiSpace (*p) && *p != ',' && *p != '}' && *p != ']')
            return false;

        const auto corrected = isNegative ? -value : value;
        // The shift tests the unsigned magnitude. 2147483647 becomes an int; 2147483648 becomes an
        // int64, and so does -2147483648, whose magnitude is 2^31.
        result = (value >> 31) != 0 ? juce::var (corrected) : juce::var ((int) corrected);
        return true;
    }

    // After the opening quote. Plain ASCII is taken as it is; a string with an escape or any
    // other character goes the framework's way, one character at a time.
    bool parseString (juce::String& text)
    {
        const auto* start = p;

        // The fast scan stops at a quote, a backslash or any byte of 0x80 or above.
        while (p != end && *p != '"' && *p != '\\' && (unsigned char) *p < 0x80)
            ++p;

        if (p != end && *p == '"')
        {
            text = juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (p));
            ++p;
            return true;
        }

        // If an escape or a non-ASCII byte came first, the cursor goes back to the string's start
        // and the character-by-character reader parses the whole string again.
        p = start;
        return parseStringAsFramework (text);
    }

    bool parseStringAsFramework (juce::String& text)
    {
        juce::MemoryOutputStream buffer (256);
        juce::CharPointer_UTF8 reader (p);

        for (;;)
        {
            // getAndAdvance decodes one whole UTF-8 character, so multi-byte characters arrive
            // here as single code points.
            auto c = reader.getAndAdvance();

            if (c == '"')
                break;

            if (c == '\\')
            {
                c = reader.getAndAdvance();

                switch (c)
                {
                    // These escapes keep the escaped character itself. An unknown escape, handled
                    // by default below, keeps its letter as well; for example, "\q" gives "q".
                    case '"':
                    case '\'':
                    case '\\':
                    case '/': break;
                    case 'a': c = '\a'; break;
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'n': c = '\n'; break;
                    case 'r': c = '\r'; break;
                    case 't': c = '\t'; break;
                    case 'u':
                    {
                        c = 0;

                        for (int i = 4; --i >= 0;)
                        {
                            const auto digitValue = juce::CharacterFunctions::getHexDigitValue (reader.getAndAdvance());

                            if (digitValue < 0)
                                return false;

                            c = (juce::juce_wchar) ((c << 4) + static_cast<juce::juce_wchar> (digitValue));
                        }

                        break;
                    }
                    default: break;
                }
            }

            if (c == 0 || reader.getAddress() > end)
                return false;

            buffer.appendUTF8Char (c);
        }

        // p now points past the closing quote that ended the loop.
        p = reader.getAddress();
        text = buffer.toUTF8();
        return p <= end;
    }

    bool parseKey (juce::Identifier& name)
    {
        const auto* start = p;

        while (p != end && *p != '"' && *p != '\\' && (unsigned char) *p < 0x80)
            ++p;

        // The p != start test sends an empty key to the slow path, where text.isEmpty() rejects
        // it. So an empty key always fails.
        if (p != end && *p == '"' && p != start)
        {
            // key is a member, so its buffer is reused from one key to the next.
            key.assign (start, p);
            ++p;
            auto known = identifiers.find (key);

            // On a miss the Identifier is built once and kept in the map. Later documents parsed
            // by the same JsonFastParser find it with a single lookup.
            if (known == identifiers.end())
                known = identifiers.emplace (key, juce::Identifier (juce::String (key))).first;

            name = known->second;
            return true;
        }

        p = start;
        juce::String text;

        if (! parseStringAsFramework (text) || text.isEmpty())
            return false;

        // A key with escapes or non-ASCII characters builds its Identifier directly and is not
        // added to the map.
        name = juce::Identifier (text);
        return true;
    }

    bool parseObject (juce::var& result, int depth)
    {
        // The object is handed to result first, so the var's reference count owns it even when a
        // later step returns false.
        auto* object = new juce::DynamicObject();
        result = juce::var (object);
        auto& properties = object->getProperties();

        skipSpace();
        if (p != end && *p == '}')
        {
            ++p;
            return true;
        }

        for (;;)
        {
            // The loop requires a key at the start of each member. So a trailing comma, as in
            // {"a":1,}, fails here.
            if (p == end || *p != '"')
                return false;

            ++p;
            juce::Identifier name;

            if (! parseKey (name))
                return false;

            skipSpace();
            if (p == end || *p != ':')
                return false;

            ++p;
            skipSpace();
            juce::var value;

            if (! parseValue (value, depth))
                return false;

            // NamedValueSet::set replaces an existing value, so when a key repeats, the last value
            // wins.
            properties.set (name, std::move (value));
            skipSpace();

            if (p != end && *p == '}')
            {
                ++p;
                return true;
            }

            // After a value, only a comma or a closing brace may follow.
            if (p == end || *p != ',')
                return false;

            ++p;
            skipSpace();
        }
    }

    bool parseArray (juce::var& result, int depth)
    {
        // result is given an empty array first, and getArray points into the var's own storage, so
        // elements are added in place.
        result = juce::Array<juce::var>();
        auto* array = result.getArray();

        skipSpace();
        if (p != end && *p == ']')
        {
            ++p;
            return true;
        }

        for (;;)
        {
            juce::var value;

            if (! parseValue (value, depth))
                return false;

            array->add (std::move (value));
            skipSpace();

            if (p != end && *p == ']')
            {
                ++p;
                return true;
            }

            if (p == end || *p != ',')
                return false;

            ++p;
            skipSpace();

            if (p != end && *p == ']')
                return false; // a trailing comma
        }
    }

    // p is the one cursor shared by every reader. end marks the last byte of the text, and the
    // zero byte after it is never counted as content.
    const char* p;
    const char* const end;
    // This refers to the map owned by JsonFastParser, so it grows across every document parsed
    // through that object.
    std::unordered_map<std::string, juce::Identifier>& identifiers;
    std::string key;
};
} // namespace

JsonFastParser::JsonFastParser() = default;
JsonFastParser::~JsonFastParser() = default;

// result is only assigned after a full successful parse, so on failure the caller's value is left
// as it was.
bool JsonFastParser::parseTerminated (const char* text, std::size_t numBytes, juce::var& result)
{
    jassert (text[numBytes] == 0);
    FastJsonParser parser (text, numBytes, identifiers);
    juce::var parsed;

    if (! parser.parseDocument (parsed))
        return false;

    result = std::move (parsed);
    return true;
}

bool parseJsonFast (const char* data, std::size_t numBytes, juce::var& result)
{
    // The readers look one character past a number or a string: a terminated copy gives them
    // the zero byte the framework's own string would have.
    const std::string text (data, numBytes);
    // A new JsonFastParser is made for each call, so no keys are kept between calls to
    // parseJsonFast.
    JsonFastParser parser;
    return parser.parseTerminated (text.c_str(), numBytes, result);
}
