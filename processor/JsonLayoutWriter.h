#pragma once

#include <juce_core/juce_core.h>

// The framework's multi-line JSON layout (juce::JSON::writeToStream with allOnOneLine false:
// two-space indentation, its number format, every character outside printable ASCII escaped)
// with CRLF line ends, byte for byte, in time proportional to the text. The framework's own
// writer builds a string object per number, which made saving a large preset library slow.
// Values the layout cannot hold as JSON (methods, binary data) are written as the framework
// writes them.
juce::MemoryBlock writeJsonLayout (const juce::var& value);

// One number as the framework's JSON writer prints a double.
juce::String jsonLayoutNumber (double value);
