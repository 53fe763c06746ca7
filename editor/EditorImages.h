#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>

// The embedded images of the theme-3 look.
enum class EditorImage
{
    faceplate,
    dialBody,
    button80Unlit,
    button80Lit,
    button60Unlit,
    button60Lit
};

// The decoded embedded images, shared by every editor and look-and-feel of the process.
// Each image is decoded once, on first use, and kept while anybody holds the holder, so
// painting never decodes (the faceplate takes a fifth of a second). The last holder to let go
// frees the images. Message thread only.
class EditorImages
{
public:
    using Ptr = std::shared_ptr<EditorImages>;

    // The holder of the process; a new one (nothing decoded) when nobody holds one.
    static Ptr acquire();

    // The decoded image, decoded now if this is its first use; invalid if it cannot be decoded.
    const juce::Image& get (EditorImage which);

    // True when the image has been decoded (or tried) by this holder.
    bool isDecoded (EditorImage which) const noexcept;

    // How many decodes the process has done so far: lets tests prove painting decodes nothing.
    static int decodeCount() noexcept;

    EditorImages() = default;

private:
    static constexpr int imageCount = 6;
    std::array<juce::Image, imageCount> images;
    std::array<bool, imageCount> decoded{};
};
