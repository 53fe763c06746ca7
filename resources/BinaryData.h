#pragma once

// The files compiled into the plug-in (resources/, listed in cmake/Resources.cmake): one byte
// array and size per file, the identifier and file-name lists, and a lookup by identifier.
// The build produces the arrays and writes the list out as TarnwickResourceList.h; this
// catalogue publishes the arrays under BinaryData and owns the lookup.

#include "TarnwickResourceData.h"
#include "TarnwickResourceList.h"

namespace BinaryData
{
// faceplate_png and faceplate_pngSize, help_json and help_jsonSize, ... for every file.
#define TARNWICK_PUBLISH_RESOURCE(identifier, fileName) \
    using TarnwickResourceData::identifier; \
    using TarnwickResourceData::identifier##Size;
TARNWICK_FOR_EACH_RESOURCE (TARNWICK_PUBLISH_RESOURCE)
#undef TARNWICK_PUBLISH_RESOURCE

constexpr int namedResourceListSize = TarnwickResourceData::namedResourceListSize;

// Resource identifiers ("faceplate_png", ...) and their source file names ("faceplate.png",
// ...), in catalogue order.
extern const char* const namedResourceList[namedResourceListSize];
extern const char* const originalFilenames[namedResourceListSize];

// The bytes of the resource with this identifier, and their count in dataSizeInBytes.
// Anything else (a file name, an empty or null identifier) gives nullptr and size 0.
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);

// The source file name of the resource with this identifier, or nullptr.
const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8);
} // namespace BinaryData
