#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>

// A drawing that stays put (the faceplate, a page's panels, a grid), kept as an image at the
// screen's own pixel size so that painting it again is a copy instead of a redraw. It covers the
// component's local bounds and is drawn anew only when what it depends on changes: the
// component's size, the pixel scale and the sub-pixel offset it lands on, the theme, the caller's
// own key, or invalidate().
//
// The image is drawn on the same pixel grid as the drawing itself would be, so the copy matches
// it pixel for pixel (within a couple of rounding steps where translucent layers are composed).
// A context that scales x and y a little differently (a snapshot whose size was rounded) gets
// their mean, so there edges may move by a fraction of a pixel. Message thread only.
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

    // Says that the drawing covers every pixel of the component. Where a paint lies wholly
    // inside the pixels the component covers whole, the layer is then copied from an opaque
    // copy, which costs a fraction of blending it; a paint that reaches its edge pixels, which
    // may lie on fractions of a pixel, blends the original.
    void setOpaque (bool shouldBeOpaque) noexcept { opaque = shouldBeOpaque; }

    // How often the layer has been rendered into the cache, for tests.
    int getRenderCount() const noexcept { return renders; }

    // One key made of several values.
    static juce::int64 keyOf (std::initializer_list<int> values) noexcept
    {
        // Unsigned, so that mixing many values wraps around instead of overflowing.
        juce::uint64 key = 0;
        for (const auto v : values)
            key = key * 1000003u + (juce::uint64) (juce::uint32) v;
        return (juce::int64) key;
    }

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

    static bool clipReachesEdge (juce::Graphics& g, const juce::Component& component);

    juce::Image image, opaqueCopy;
    bool opaque = false;
    Key cachedKey;
    int renders = 0;
};

// Where the component's origin lands in the device pixels of a context of the given physical
// scale: its position in its top-level window, scaled.
juce::Point<float> devicePositionOf (const juce::Component& component, float physicalScale);
