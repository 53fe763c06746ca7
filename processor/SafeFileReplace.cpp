/*
 * Replaces a file without losing its previous content. replaceFileSafely first copies the current
 * target to the backup, then writes the new bytes. Both steps go through replaceByRename, which
 * writes a hidden temporary file beside its destination, reads it back, and only then renames it
 * into place.
 */
#include "processor/SafeFileReplace.h"

namespace
{
bool holdsExactly (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock actual;
    return file.existsAsFile() && file.loadFileAsData (actual) && actual == bytes;
}

// Temporary file, checked write, read-back, rename. No backup.
bool replaceByRename (const juce::File& target, const juce::MemoryBlock& bytes, const FileBytesWriter& writer,
                      const std::function<bool (const juce::MemoryBlock&)>& isAcceptable)
{
    if (target.isDirectory() || target.getParentDirectory().createDirectory().failed())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    if (! writer (temporary.getFile(), bytes))
        return false;

    {
        juce::MemoryBlock written;

        // Compares what is on disk, not what the writer reported, so a writer that returns true
        // after a short or wrong write still fails here, before the rename.
        if (! temporary.getFile().loadFileAsData (written) || written != bytes)
            return false;

        if (isAcceptable && ! isAcceptable (written))
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary() && holdsExactly (target, bytes);
}
} // namespace

bool writeFileBytes (const juce::File& destination, const juce::MemoryBlock& bytes)
{
    juce::FileOutputStream out (destination);

    // Positioning at zero and truncating means a longer file already at the destination keeps no
    // trailing bytes.
    if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
        return false;

    if (bytes.getSize() > 0 && ! out.write (bytes.getData(), bytes.getSize()))
        return false;

    out.flush();
    return out.getStatus().wasOk();
}

bool replaceFileSafely (const juce::File& target, const juce::MemoryBlock& bytes, const juce::File& backup,
                        const FileBytesWriter& writer,
                        const std::function<bool (const juce::MemoryBlock&)>& isAcceptable)
{
    if (! writer)
        return false;

    if (target.existsAsFile())
    {
        juce::MemoryBlock previous;

        // The backup is written before the target is touched, with no isAcceptable check since
        // these are the old bytes; failing either step returns with the target unchanged.
        if (! target.loadFileAsData (previous) || ! replaceByRename (backup, previous, writer, {}))
            return false;
    }
    else if (target.exists())
    {
        return false; // a folder or something else stands where the file belongs
    }

    return replaceByRename (target, bytes, writer, isAcceptable);
}
