/*
 * Hands out one shared set of the editor's embedded PNG images per process and decodes each image
 * the first time it is asked for. acquire keeps only a weak reference, so the images live as long
 * as some caller holds the returned pointer. get maps the enum through embeddedImage to its bytes
 * and remembers, per holder, that it tried.
 */
#include "editor/EditorImages.h"

#include "resources/BinaryData.h"

#include <atomic>
#include <mutex>

namespace
{
// Counts decode attempts across all holders, failed ones included, since it grows whenever get
// first touches an image.
std::atomic<int> decodes{ 0 };

struct EmbeddedImage
{
    const char* data;
    int size;
};

EmbeddedImage embeddedImage (EditorImage which)
{
    switch (which)
    {
        case EditorImage::faceplate: return { BinaryData::faceplate_png, BinaryData::faceplate_pngSize };
        case EditorImage::dialBody:
            return { BinaryData::dial_body_reference_png, BinaryData::dial_body_reference_pngSize };
        case EditorImage::button80Unlit:
            return { BinaryData::button_80_unlit4x_png, BinaryData::button_80_unlit4x_pngSize };
        case EditorImage::button80Lit: return { BinaryData::button_80_lit4x_png, BinaryData::button_80_lit4x_pngSize };
        case EditorImage::button60Unlit:
            return { BinaryData::button_60_unlit4x_png, BinaryData::button_60_unlit4x_pngSize };
        case EditorImage::button60Lit: return { BinaryData::button_60_lit4x_png, BinaryData::button_60_lit4x_pngSize };
    }
    return { nullptr, 0 };
}
} // namespace

EditorImages::Ptr EditorImages::acquire()
{
    static std::mutex mutex;
    // Weak, so this static never keeps the images alive; the mutex stops two first callers from
    // each making a holder.
    static std::weak_ptr<EditorImages> shared;
    const std::lock_guard<std::mutex> lock (mutex);
    auto holder = shared.lock();
    if (holder == nullptr)
    {
        holder = std::make_shared<EditorImages>();
        shared = holder;
    }
    return holder;
}

const juce::Image& EditorImages::get (EditorImage which)
{
    const auto index = static_cast<size_t> (which);
    if (! decoded[index])
    {
        // Set before decoding so an image that fails stays invalid and is not decoded again on
        // every paint.
        decoded[index] = true;
        const auto embedded = embeddedImage (which);
        if (embedded.data != nullptr && embedded.size > 0)
            images[index] = juce::ImageFileFormat::loadFrom (embedded.data, (size_t) embedded.size);
        ++decodes;
    }
    return images[index];
}

bool EditorImages::isDecoded (EditorImage which) const noexcept { return decoded[static_cast<size_t> (which)]; }

int EditorImages::decodeCount() noexcept { return decodes.load(); }
