#pragma once

#include <juce_core/juce_core.h>
#include <functional>

// Replacing a file the user cannot afford to lose. The framework's replaceWithText ignores
// write and flush errors and renames a partial file over the good one; this path checks every
// step, and the old file stays as it was until the new bytes are known to be on disk.

// Writes bytes into a new file. True only when every write and the flush succeeded.
using FileBytesWriter = std::function<bool (const juce::File& destination, const juce::MemoryBlock& bytes)>;

// The default writer: a file output stream, every write and the flush (an fsync) checked.
bool writeFileBytes (const juce::File& destination, const juce::MemoryBlock& bytes);

// Makes target hold exactly bytes. The bytes go into a temporary file beside the target, which
// is read back and must match byte for byte and pass isAcceptable (when given); only then does
// the previous target, if any, get copied to backup (by the same checked path) and the temporary
// file replace the target by rename. Finally the target is read back once more. The parent
// folders are created first. False whenever the target may not hold exactly bytes; a failure
// before the rename leaves the old target untouched.
bool replaceFileSafely (const juce::File& target, const juce::MemoryBlock& bytes, const juce::File& backup,
                        const FileBytesWriter& writer = writeFileBytes,
                        const std::function<bool (const juce::MemoryBlock&)>& isAcceptable = {});
