#pragma once

#include "editor/ColourContrast.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// Contrast read off a painted image, the way a player sees it: what a control's edge stands at
// against the background it is painted on, and what its text stands at against its own fill.
namespace PaintedContrast
{
// The colour of median luminance among the pixels of an area that lie in the image: robust
// against a textured background and against a few pixels of a neighbour's edge.
inline juce::Colour medianColour (const juce::Image& image, const std::vector<juce::Point<int>>& points)
{
    std::vector<juce::Colour> colours;
    for (const auto& p : points)
        if (image.getBounds().contains (p))
            colours.push_back (image.getPixelAt (p.x, p.y));
    if (colours.empty())
        return {};
    std::sort (colours.begin(), colours.end(),
               [] (juce::Colour a, juce::Colour b)
               { return ColourContrast::relativeLuminance (a) < ColourContrast::relativeLuminance (b); });
    return colours[colours.size() / 2];
}

// The pixels of a band of the given thickness just outside a rectangle.
inline std::vector<juce::Point<int>> ringOutside (juce::Rectangle<int> r, int distance, int thickness)
{
    std::vector<juce::Point<int>> points;
    const auto outer = r.expanded (distance + thickness), inner = r.expanded (distance);
    for (int y = outer.getY(); y < outer.getBottom(); ++y)
        for (int x = outer.getX(); x < outer.getRight(); ++x)
            if (! inner.contains (x, y))
                points.push_back ({ x, y });
    return points;
}

// The colour most pixels of an area share.
inline juce::Colour commonColour (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    juce::uint32 best = 0;
    int most = -1;
    for (const auto& [argb, count] : counts)
        if (count > most)
        {
            most = count;
            best = argb;
        }
    return juce::Colour (best);
}

// The highest contrast ratio of any pixel of an area against a colour: the strongest ink.
inline double strongestAgainst (const juce::Image& image, juce::Rectangle<int> area, juce::Colour against)
{
    double best = 1.0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::max (best, ColourContrast::contrastRatio (image.getPixelAt (x, y), against));
    return best;
}

// How a rectangular control's edge stands against what lies around it: along the edge, at
// every few pixels (corners left out), the strongest pixel across the edge's width; the edge
// reads as weakly as its weakest tenth. background is the colour around the control.
inline double rectangleEdge (const juce::Image& image, juce::Rectangle<int> r, juce::Colour background,
                             int edgeWidth = 2, int corner = 6)
{
    std::vector<double> readings;
    auto across = [&] (int x, int y, int dx, int dy)
    {
        double best = 1.0;
        for (int i = 0; i < edgeWidth; ++i)
        {
            const juce::Point<int> p (x + i * dx, y + i * dy);
            if (image.getBounds().contains (p))
                best = std::max (best, ColourContrast::contrastRatio (image.getPixelAt (p.x, p.y), background));
        }
        readings.push_back (best);
    };
    for (int x = r.getX() + corner; x < r.getRight() - corner; x += 2)
    {
        across (x, r.getY(), 0, 1);
        across (x, r.getBottom() - 1, 0, -1);
    }
    for (int y = r.getY() + corner; y < r.getBottom() - corner; y += 2)
    {
        across (r.getX(), y, 1, 0);
        across (r.getRight() - 1, y, -1, 0);
    }
    if (readings.empty())
        return 1.0;
    std::sort (readings.begin(), readings.end());
    return readings[readings.size() / 10];
}

// The same for a circle: at every 10 degrees, the strongest pixel from radius - width to
// radius + 1 along the ray; the weakest tenth counts.
inline double circleEdge (const juce::Image& image, juce::Point<float> centre, float radius, juce::Colour background,
                          float width = 2.5f)
{
    std::vector<double> readings;
    for (int degrees = 0; degrees < 360; degrees += 10)
    {
        const float a = juce::degreesToRadians ((float) degrees);
        double best = 1.0;
        for (float d = radius - width; d <= radius + 1.0f; d += 0.5f)
        {
            const auto x = juce::roundToInt (centre.x + d * std::cos (a));
            const auto y = juce::roundToInt (centre.y + d * std::sin (a));
            if (image.getBounds().contains (x, y))
                best = std::max (best, ColourContrast::contrastRatio (image.getPixelAt (x, y), background));
        }
        readings.push_back (best);
    }
    std::sort (readings.begin(), readings.end());
    return readings[readings.size() / 10];
}
} // namespace PaintedContrast
