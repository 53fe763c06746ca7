#include "editor/CachedLayer.h"

#include "editor/ThemeManager.h"

#include <cmath>

bool CachedLayer::Key::operator== (const Key& other) const noexcept
{
    return width == other.width && height == other.height && scale == other.scale && offset == other.offset
        && theme == other.theme && caller == other.caller;
}

juce::Point<float> devicePositionOf (const juce::Component& component, float physicalScale)
{
    const auto* top = component.getTopLevelComponent();
    const auto origin = top->getLocalPoint (&component, juce::Point<float>());
    const auto unitX = top->getLocalPoint (&component, juce::Point<float> (1.0f, 0.0f));
    const auto scaleInTop = origin.getDistanceFrom (unitX);
    return scaleInTop > 0.0f ? origin * (physicalScale / scaleInTop) : origin;
}

bool CachedLayer::clipReachesEdge (juce::Graphics& g, const juce::Component& component)
{
    // The device pixels under the component's outer pixel are the only ones it may cover in
    // part: a clip that touches none of them lies on pixels the component covers whole.
    auto inside = component.getLocalBounds();
    for (const auto& edge : { inside.removeFromLeft (1), inside.removeFromRight (1), inside.removeFromTop (1),
                              inside.removeFromBottom (1) })
        if (g.clipRegionIntersects (edge))
            return true;
    return false;
}

void CachedLayer::draw (juce::Graphics& g, const juce::Component& component, juce::int64 key, const Painter& paint)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (component.getWidth() < 1 || component.getHeight() < 1 || scale <= 0.0f)
        return;

    // The fraction of a device pixel the origin lies past the pixel grid: the cache is drawn with
    // the same fraction, so the copy lands on whole pixels and the drawing on the same grid.
    const auto position = devicePositionOf (component, scale);
    const juce::Point<float> offset (position.x - std::floor (position.x), position.y - std::floor (position.y));

    const Key wanted{
        component.getWidth(), component.getHeight(), scale, offset, ThemeManager::getInstance()->themeId, key
    };
    if (image.isNull() || ! (wanted == cachedKey))
    {
        cachedKey = wanted;
        image =
            juce::Image (juce::Image::ARGB, juce::jmax (1, (int) std::ceil ((float) wanted.width * scale + offset.x)),
                         juce::jmax (1, (int) std::ceil ((float) wanted.height * scale + offset.y)), true);
        juce::Graphics layer (image);
        layer.addTransform (juce::AffineTransform::scale (scale).translated (offset));
        // Clipped as the component's own painting is, so its edge pixels come out the same.
        layer.reduceClipRegion (component.getLocalBounds());
        paint (layer);
        ++renders;
        opaqueCopy = {};
    }

    // Only the pixels under the clip: the renderer's work grows with the image it is given,
    // however little of it the clip lets through.
    const auto clip = g.getClipBounds();
    const auto pixels = (clip.toFloat() * scale + offset)
                            .getSmallestIntegerContainer()
                            .expanded (1)
                            .getIntersection (image.getBounds());
    if (clip.isEmpty() || pixels.isEmpty())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    // Nearly whole-pixel translation only: the low quality makes it a plain copy at the nearest
    // whole pixel instead of a resampling.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f);
    const bool copyOpaque = opaque && ! clipReachesEdge (g, component);
    if (copyOpaque && opaqueCopy.isNull())
        opaqueCopy = image.convertedToFormat (juce::Image::RGB);
    g.drawImageTransformed (
        (copyOpaque ? opaqueCopy : image).getClippedImage (pixels),
        juce::AffineTransform::translation (pixels.getPosition().toFloat() - offset).scaled (1.0f / scale));
}
