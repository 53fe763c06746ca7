/*
 * Writes a juce::var as indented JSON into one std::string, matching the framework's multi-line
 * layout. LayoutWriter::write dispatches on the var's kind. It recurses into arrays and objects,
 * adding two spaces of indentation per level and a CRLF at each line end, and quotes strings and
 * keys through writeQuoted. Doubles go through appendNumber, which picks fixed or scientific
 * printing and the precision, prints with to_chars, and trims the digits with appendReduced.
 * writeJsonLayout copies the text into a MemoryBlock without a terminating zero; jsonLayoutNumber
 * returns the number format alone.
 */
#include "processor/JsonLayoutWriter.h"

#include <charconv>
#include <cmath>
#include <string>

namespace
{
constexpr int indentSize = 2;

// The framework's trimming of a printed number: trailing zeros of the fraction go (one zero
// stays after the point), and so do a "+" and leading zeros of the exponent, or the whole
// exponent when it is zero. Mirrors its logic step for step, on a plain character range.
void appendReduced (std::string& out, const char* start, const char* end)
{
    // [trimStart, trimEnd) is the run of fraction zeros to drop, and [exponentTrimStart,
    // exponentTrimEnd) is the exponent's sign and leading zeros to drop. Equal pointers mean
    // nothing to drop.
    auto trimStart = end, trimEnd = end;
    auto exponentTrimStart = end, exponentTrimEnd = end;
    char currentChar = 0;

    // The scan walks backwards from the last character and stops at the point. The first character
    // is never examined.
    for (auto c = end - 1; c > start; --c)
    {
        currentChar = *c;

        if (currentChar == '0' && c + 1 == trimStart)
        {
            --trimStart;
        }
        else if (currentChar == '.')
        {
            // When every fraction digit was a zero, one zero is kept. For example, "2.000" becomes
            // "2.0".
            if (trimStart == c + 1 && trimStart != end && *trimStart == '0')
                ++trimStart;

            break;
        }
        else if (currentChar == 'e' || currentChar == 'E')
        {
            auto next = c + 1;

            if (next != end)
            {
                // A minus sign is kept, because the drop range starts after it. A plus sign is
                // inside the range and goes. For example, "e-05" becomes "e-5".
                if (*next == '-')
                    ++next;

                exponentTrimStart = next;

                if (next != end && *next == '+')
                    ++next;

                exponentTrimEnd = next;
            }

            while (next != end && *next++ == '0')
                exponentTrimEnd = next;

            // An all-zero exponent drops from the "e" onward. For example, 0 prints as
            // "0.000000000000000e+00" and comes out as "0.0".
            if (exponentTrimEnd == end)
                exponentTrimStart = c;

            // Fraction trimming then restarts just before the "e". For example,
            // "1.500000000000000e+03" becomes "1.5" + "e" + "3", which is "1.5e3".
            trimStart = c;
            trimEnd = trimStart;
        }
    }

    // The text is only rewritten when the scan reached a point and found zeros to trim, or when
    // the exponent has something to drop. Otherwise it is copied as printed.
    if ((trimStart != trimEnd && currentChar == '.') || exponentTrimStart != exponentTrimEnd)
    {
        if (trimStart == trimEnd)
        {
            out.append (start, exponentTrimStart).append (exponentTrimEnd, end);
        }
        else if (exponentTrimStart == exponentTrimEnd)
        {
            out.append (start, trimStart).append (trimEnd, end);
        }
        else if (trimEnd == exponentTrimStart)
        {
            out.append (start, trimStart).append (exponentTrimEnd, end);
        }
        else
        {
            out.append (start, trimStart).append (trimEnd, exponentTrimStart).append (exponentTrimEnd, end);
        }

        return;
    }

    out.append (start, end);
}

// The framework prints through a stream with fixed or scientific precision, which is printf's
// "%.*f" or "%.*e"; to_chars with a precision gives the same digits without a stream.
struct Printed
{
    // Fixed printing is only used below 10^6, with at most 20 places, and scientific printing uses
    // 15. So 64 bytes holds every output here. The text is not zero-terminated, and end marks
    // where it stops.
    char text[64];
    const char* end;

    Printed (double value, int places, bool scientific)
    {
        end = std::to_chars (text, text + sizeof (text), value,
                             scientific ? std::chars_format::scientific : std::chars_format::fixed, places)
                  .ptr;
    }
};

// Decimal places the framework prints a number of this size with.
int decimalPlacesFor (double magnitude)
{
    // Smaller magnitudes get more places. For example, 0.05 gets 17 places and 123.4 gets 13.
    if (magnitude < 1.0)
    {
        if (magnitude >= 1.0e-1)
            return 16;
        if (magnitude >= 1.0e-2)
            return 17;
        if (magnitude >= 1.0e-3)
            return 18;
        if (magnitude >= 1.0e-4)
            return 19;
        return 20;
    }

    if (magnitude < 1.0e1)
        return 15;
    if (magnitude < 1.0e2)
        return 14;
    if (magnitude < 1.0e3)
        return 13;
    if (magnitude < 1.0e4)
        return 12;
    if (magnitude < 1.0e5)
        return 11;
    return 10;
}

void appendNumber (std::string& out, double value)
{
    // NaN and the infinities have no JSON form and are written as null.
    if (! std::isfinite (value))
    {
        out += "null";
        return;
    }

    const auto magnitude = std::abs (value);

    // Very large and very small magnitudes, and zero itself, go to scientific notation.
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
    {
        const Printed printed (value, 15, true);
        appendReduced (out, printed.text, printed.end);
    }
    else if ((double) (int) value == value)
    {
        const Printed printed (value, 1, false);
        out.append (printed.text, printed.end);
    }
    else
    {
        // For example, 0.25 prints as "0.2500000000000000" with 16 places, and trimming leaves
        // "0.25".
        const Printed printed (value, decimalPlacesFor (magnitude), false);
        appendReduced (out, printed.text, printed.end);
    }
}

class LayoutWriter
{
public:
    std::string text;

    void write (const juce::var& value, int indent)
    {
        // Strings are tested first. Void, undefined and bool follow, and only then the number
        // kinds.
        if (value.isString())
            writeQuoted (value.toString().getCharPointer());
        else if (value.isVoid())
            text += "null";
        else if (value.isUndefined())
            text += "undefined";
        else if (value.isBool())
            text += static_cast<bool> (value) ? "true" : "false";
        else if (value.isDouble())
            appendNumber (text, static_cast<double> (value));
        else if (value.isInt())
            appendInteger ((juce::int64) static_cast<int> (value));
        else if (value.isInt64())
            appendInteger (static_cast<juce::int64> (value));
        else if (auto* array = value.getArray())
            writeArray (*array, indent);
        else if (auto* object = value.getDynamicObject())
            writeObject (*object, indent);
        else
            text += juce::JSON::toString (value, false).toStdString();
    }

private:
    void newLine() { text += "\r\n"; }
    void spaces (int count) { text.append ((size_t) count, ' '); }

    void appendInteger (juce::int64 number)
    {
        char buffer[32];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), number);
        text.append (buffer, result.ptr);
    }

    void writeArray (const juce::Array<juce::var>& array, int indent)
    {
        text += '[';

        // An empty array stays on one line as "[]". Otherwise each element gets its own line at
        // indent + 2, with a comma after every element but the last.
        if (! array.isEmpty())
        {
            newLine();

            for (int i = 0; i < array.size(); ++i)
            {
                spaces (indent + indentSize);
                write (array.getReference (i), indent + indentSize);

                if (i < array.size() - 1)
                    text += ',';

                newLine();
            }

            spaces (indent);
        }

        text += ']';
    }

    void writeObject (juce::DynamicObject& object, int indent)
    {
        const auto& properties = object.getProperties();
        text += '{';
        // Unlike arrays, an object always breaks the line, so an empty object at indent 0 is "{",
        // CRLF, "}".
        newLine();

        for (int i = 0; i < properties.size(); ++i)
        {
            spaces (indent + indentSize);
            writeQuoted (properties.getName (i).getCharPointer());
            text += ": ";
            write (properties.getValueAt (i), indent + indentSize);

            if (i < properties.size() - 1)
                text += ',';

            newLine();
        }

        spaces (indent);
        text += '}';
    }

    void escaped (juce::juce_wchar unit)
    {
        static const char* const hex = "0123456789abcdef";
        const auto value = (unsigned int) (unsigned short) unit;
        char buffer[6] = { '\\',           'u', hex[(value >> 12) & 15], hex[(value >> 8) & 15], hex[(value >> 4) & 15],
                           hex[value & 15] };
        text.append (buffer, 6);
    }

    // As the framework escapes a string: the named escapes, printable ASCII as it is, every
    // other character as \uXXXX (as a UTF-16 pair beyond the first plane).
    void writeQuoted (juce::CharPointer_UTF8 source)
    {
        text += '"';

        for (;;)
        {
            const auto c = source.getAndAdvance();

            switch (c)
            {
                // The string's zero terminator closes the quote and ends the loop.
                case 0: text += '"'; return;
                case '\"': text += "\\\""; break;
                case '\\': text += "\\\\"; break;
                case '\a': text += "\\a"; break;
                case '\b': text += "\\b"; break;
                case '\f': text += "\\f"; break;
                case '\t': text += "\\t"; break;
                case '\r': text += "\\r"; break;
                case '\n': text += "\\n"; break;
                default:
                    if (c >= 32 && c < 127)
                    {
                        text += (char) c;
                    }
                    else if (juce::CharPointer_UTF16::getBytesRequiredFor (c) > 2)
                    {
                        juce::CharPointer_UTF16::CharType units[2];
                        juce::CharPointer_UTF16 utf16 (units);
                        utf16.write (c);
                        escaped ((juce::juce_wchar) units[0]);
                        escaped ((juce::juce_wchar) units[1]);
                    }
                    else
                    {
                        escaped (c);
                    }
                    break;
            }
        }
    }
};
} // namespace

juce::MemoryBlock writeJsonLayout (const juce::var& value)
{
    LayoutWriter writer;
    writer.write (value, 0);
    return juce::MemoryBlock (writer.text.data(), writer.text.size());
}

juce::String jsonLayoutNumber (double value)
{
    std::string text;
    appendNumber (text, value);
    // The std::string becomes a juce::String on return.
    return text;
}
