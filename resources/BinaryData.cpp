#include "resources/BinaryData.h"

#include <cstdint>
#include <cstring>

namespace BinaryData
{
namespace
{
constexpr const char* identifiers[namedResourceListSize] = {
    "faceplate_png",
    "dial_body_reference_png",
    "button_80_unlit4x_png",
    "button_80_lit4x_png",
    "button_60_unlit4x_png",
    "button_60_lit4x_png",
    "help_json",
    "synth_presets_system_json",
};

constexpr std::uint32_t hashIdentifier (const char* text)
{
    std::uint32_t hash = 0;

    while (*text != 0)
        hash = 31u * hash + (std::uint32_t) (unsigned char) *text++;

    return hash;
}

// The switch picks the candidate by hash; the comparison afterwards keeps an unrelated name
// that happens to share a hash from being answered with a resource.
int indexOf (const char* identifier)
{
    if (identifier == nullptr)
        return -1;

    int index = -1;

    switch (hashIdentifier (identifier))
    {
        case hashIdentifier (identifiers[0]): index = 0; break;
        case hashIdentifier (identifiers[1]): index = 1; break;
        case hashIdentifier (identifiers[2]): index = 2; break;
        case hashIdentifier (identifiers[3]): index = 3; break;
        case hashIdentifier (identifiers[4]): index = 4; break;
        case hashIdentifier (identifiers[5]): index = 5; break;
        case hashIdentifier (identifiers[6]): index = 6; break;
        case hashIdentifier (identifiers[7]): index = 7; break;
        default: return -1;
    }

    return std::strcmp (identifier, identifiers[index]) == 0 ? index : -1;
}

const char* resourceAt (int index, int& size)
{
    switch (index)
    {
        case 0: size = faceplate_pngSize; return faceplate_png;
        case 1: size = dial_body_reference_pngSize; return dial_body_reference_png;
        case 2: size = button_80_unlit4x_pngSize; return button_80_unlit4x_png;
        case 3: size = button_80_lit4x_pngSize; return button_80_lit4x_png;
        case 4: size = button_60_unlit4x_pngSize; return button_60_unlit4x_png;
        case 5: size = button_60_lit4x_pngSize; return button_60_lit4x_png;
        case 6: size = help_jsonSize; return help_json;
        case 7: size = synth_presets_system_jsonSize; return synth_presets_system_json;
        default: size = 0; return nullptr;
    }
}
} // namespace

static_assert (TarnwickResourceData::namedResourceListSize == namedResourceListSize,
               "cmake/Resources.cmake and the catalogue list different numbers of files");

const char* const namedResourceList[namedResourceListSize] = {
    identifiers[0], identifiers[1], identifiers[2], identifiers[3],
    identifiers[4], identifiers[5], identifiers[6], identifiers[7],
};

const char* const originalFilenames[namedResourceListSize] = {
    "faceplate.png",
    "dial_body_reference.png",
    "button_80_unlit@4x.png",
    "button_80_lit@4x.png",
    "button_60_unlit@4x.png",
    "button_60_lit@4x.png",
    "help.json",
    "synth_presets_system.json",
};

const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    return resourceAt (indexOf (resourceNameUTF8), dataSizeInBytes);
}

const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8)
{
    const auto index = indexOf (resourceNameUTF8);
    return index < 0 ? nullptr : originalFilenames[index];
}
} // namespace BinaryData
