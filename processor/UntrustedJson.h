#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>

class JsonFastParser;

// JSON from outside the plug-in (a user's preset file, a bank) parsed so that no input can
// crash or poison the caller. The framework's parser recurses once per nesting level and has
// no limits of its own, so the text is checked before it gets there.
struct UntrustedJsonLimits
{
    std::size_t maxBytes = 32 * 1024 * 1024;
    int maxNesting = 32;
};

// Parses UTF-8 JSON bytes (a leading byte-order mark is skipped). Gives a void var when the
// bytes are too many, contain a zero byte, are not valid UTF-8, nest deeper than allowed or
// do not parse. Numbers that are not finite as a float are removed from objects and turned
// into null inside arrays, so every number in the result converts to a finite float.
juce::var parseUntrustedJson (const void* data, std::size_t numBytes, UntrustedJsonLimits limits = {});

// The checks parseUntrustedJson makes before parsing. True when the bytes may be parsed; a
// leading byte-order mark is then taken off data and numBytes.
bool checkUntrustedJsonBytes (const char*& data, std::size_t& numBytes, UntrustedJsonLimits limits = {});

// The same checks but for the nesting, for a caller that measures the nesting itself.
bool checkUntrustedJsonEncoding (const char*& data, std::size_t& numBytes, UntrustedJsonLimits limits = {});

// Parses bytes that passed checkUntrustedJsonBytes, as parseUntrustedJson does. With a parser,
// the bytes must be followed by a zero byte; the parser keeps the keys it meets for the next.
juce::var parseCheckedJson (const char* data, std::size_t numBytes, JsonFastParser* parser = nullptr);

// The deepest nesting of brackets and braces outside string literals (both quote styles the
// framework's parser accepts), counted over the raw bytes.
int jsonNestingDepth (const char* data, std::size_t numBytes);
