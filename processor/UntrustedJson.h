#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>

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

// The deepest nesting of brackets and braces outside string literals (both quote styles the
// framework's parser accepts), counted over the raw bytes.
int jsonNestingDepth (const char* data, std::size_t numBytes);
