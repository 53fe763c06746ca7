/*
 * Builds the identifier table, the file-name table and a table of byte-array addresses and sizes
 * from one resource-list macro, so all three share one order. Lookups scan for an exact
 * identifier, and index i in any table names the same resource.
 */
#include "resources/BinaryData.h"

#include <cstring>
#include <iterator>

namespace BinaryData
{
#define TARNWICK_IDENTIFIER(identifier, fileName) #identifier,
const char* const namedResourceList[namedResourceListSize] = { TARNWICK_FOR_EACH_RESOURCE (TARNWICK_IDENTIFIER) };
#undef TARNWICK_IDENTIFIER

#define TARNWICK_FILE_NAME(identifier, fileName) fileName,
const char* const originalFilenames[namedResourceListSize] = { TARNWICK_FOR_EACH_RESOURCE (TARNWICK_FILE_NAME) };
#undef TARNWICK_FILE_NAME

namespace
{
struct Bytes
{
    const char* const* data; // the generated array's pointer, read at lookup time
    int size;
};

#define TARNWICK_BYTES(identifier, fileName) { &identifier, identifier##Size },
constexpr Bytes bytes[] = { TARNWICK_FOR_EACH_RESOURCE (TARNWICK_BYTES) };
#undef TARNWICK_BYTES

static_assert (std::size (bytes) == (size_t) namedResourceListSize,
               "the resource list and the generated arrays disagree on the number of files");

// Only an exact identifier finds its resource.
int indexOf (const char* identifier)
{
    if (identifier == nullptr)
        return -1;

    // strcmp is case-sensitive and exact, so "Faceplate_png" or "faceplate.png" finds nothing.
    for (int i = 0; i < namedResourceListSize; ++i)
        if (std::strcmp (identifier, namedResourceList[i]) == 0)
            return i;

    return -1;
}
} // namespace

const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    const auto index = indexOf (resourceNameUTF8);
    if (index < 0)
    {
        // A miss still sets the size out-parameter, so it is written on every path.
        dataSizeInBytes = 0;
        return nullptr;
    }

    dataSizeInBytes = bytes[index].size;
    return *bytes[index].data;
}

const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8)
{
    const auto index = indexOf (resourceNameUTF8);
    return index < 0 ? nullptr : originalFilenames[index];
}
} // namespace BinaryData
