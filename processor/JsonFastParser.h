#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>
#include <string>
#include <unordered_map>

// Parses JSON text into what juce::JSON::parse gives for it, several times faster: the
// framework's parser builds a string object for every key and looks each up in its global
// string pool, and reads white space through the C library's wide-character tests.
//
// Only the common forms are handled (double-quoted strings, numbers written without a space
// after "-", ASCII white space, no trailing commas, an object or array at the top with nothing
// after it but white space). For anything else the result is false, result is left void and
// the caller parses with the framework; whenever the result is true, result is exactly the
// framework's. The text must be valid UTF-8 without zero bytes.
bool parseJsonFast (const char* data, std::size_t numBytes, juce::var& result);

// The same, for many texts with the same keys: the keys it has met stay known between calls.
// The text must be followed by a zero byte (text[numBytes] == 0).
class JsonFastParser
{
public:
    JsonFastParser();
    ~JsonFastParser();
    bool parseTerminated (const char* text, std::size_t numBytes, juce::var& result);

private:
    std::unordered_map<std::string, juce::Identifier> identifiers;
};
