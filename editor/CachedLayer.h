#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A drawing that stays put (the faceplate, a page's panels, a grid), kept as an image at the
// screen's own pixel size so that painting it again is a copy instead of a redraw. It covers the
// component's local bounds and is drawn anew only when what it depends on changes: the
// component's size, the pixel scale and the sub-pixel offset it lands on, the theme, the caller's
// own key, or invalidate().
//
// The image is drawn on the same pixel grid as the drawing itself would be, so the copy matches
// it pixel for pixel (within a rounding step where translucent layers are composed).
// Message thread only.
class CachedLayer
{
public:
    using Painter = std::function<void (juce::Graphics&)>;

    // Draws the layer of `component` into g (which paints that component), first drawing it
    // into the cache with `paint` when the cache is stale. `key` is whatever else the drawing
    // depends on (a flag, a mode).
    void draw (juce::Graphics& g, const juce::Component& component, juce::int64 key, const Painter& paint);

    // The next draw renders the layer again.
    void invalidate() noexcept { image = {}; }

    // How often the layer has been rendered into the cache, for tests.
    int getRenderCount() const noexcept { return renders; }

private:
    struct Key
    {
        int width = 0, height = 0;
        float scale = 0.0f;
        juce::Point<float> offset;
        int theme = 0;
        juce::int64 caller = 0;
        bool operator== (const Key& other) const noexcept;
    };

    juce::Image image;
    Key cachedKey;
    int renders = 0;
};

// Where the component's origin lands in the device pixels of a context of the given physical
// scale: its position in its top-level window, scaled.
juce::Point<float> devicePositionOf (const juce::Component& component, float physicalScale);
