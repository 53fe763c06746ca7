#pragma once

// The files compiled into the plug-in (resources/, listed in cmake/Resources.cmake): one byte
// array and size per file, the identifier and file-name lists, and a lookup by identifier.
// The arrays are produced by the build; this catalogue names them and owns the lookup.

#include "TarnwickResourceData.h"

namespace BinaryData
{
using TarnwickResourceData::faceplate_png;
using TarnwickResourceData::faceplate_pngSize;
using TarnwickResourceData::dial_body_reference_png;
using TarnwickResourceData::dial_body_reference_pngSize;
using TarnwickResourceData::button_80_unlit4x_png;
using TarnwickResourceData::button_80_unlit4x_pngSize;
using TarnwickResourceData::button_80_lit4x_png;
using TarnwickResourceData::button_80_lit4x_pngSize;
using TarnwickResourceData::button_60_unlit4x_png;
using TarnwickResourceData::button_60_unlit4x_pngSize;
using TarnwickResourceData::button_60_lit4x_png;
using TarnwickResourceData::button_60_lit4x_pngSize;
using TarnwickResourceData::help_json;
using TarnwickResourceData::help_jsonSize;
using TarnwickResourceData::synth_presets_system_json;
using TarnwickResourceData::synth_presets_system_jsonSize;

constexpr int namedResourceListSize = 8;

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
