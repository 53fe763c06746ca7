/*
 * Turns a component size into grid metrics, places controls in cells from those metrics, and draws
 * the page background as panel paths built from the same numbers. paintPageBackground chooses
 * between the flat panels and the red-metal panel, and PageBackground caches what it draws under a
 * key made of the surface and the metrics. The remaining routines style captions and knobs, format
 * values for display, and bind controls to parameters looked up by id, giving nothing or null for
 * an unknown id.
 */
#include "editor/PageLayout.h"

#include "editor/ThemeManager.h"
#include "processor/ParameterLayout.h"

#include <cmath>

namespace
{
int R (float x) { return juce::roundToInt (x); }

// The middle band: cx is its centre x, halfBand its half width at the bottom, and yTop and yBottom
// its vertical span over rows 0 to 2.
struct BandGeometry
{
    float cx, halfBand, yTop, yBottom;
};

BandGeometry bandOf (const TabLayoutMetrics& m)
{
    // At scale 1 on a page (originX 11, originY -2) this gives cx 461, halfBand 97.5, yTop 3 and
    // yBottom 298; the half width is derived from cellHeight, not cellWidth.
    return { (float) m.originX + 4.5f * (float) m.cellWidth, (float) (2 * m.cellHeight - m.gap) * 0.5f,
             (float) (m.originY + m.gap), (float) (m.originY + 3 * m.cellHeight) };
}

const ThemePalette& palette() { return ThemeManager::getInstance()->palette; }
} // namespace

TabLayoutMetrics TabLayoutMetrics::recompute (int width, int height, float designWidth, float designHeight,
                                              int topMargin, float fillFraction, float minScale, float maxScale)
{
    TabLayoutMetrics m;
    if (width > 0 && height > 0)
    {
        const float a = (float) width * fillFraction / designWidth;
        const float b = (float) (height - topMargin) * fillFraction / designHeight;
        m.scale = juce::jmax (juce::jmin (maxScale, juce::jmin (a, b)), minScale);
    }
    else
    {
        // A zero or negative size gets the smallest scale rather than dividing into nothing.
        m.scale = minScale;
    }

    const float s = m.scale;
    m.cellWidth = R (100.0f * s);
    m.cellHeight = R (100.0f * s);
    m.gap = R (5.0f * s);
    m.knobSize = R (60.0f * s);
    m.labelHeight = R (20.0f * s);
    m.comboWidth = R (80.0f * s);
    m.comboHeight = R (25.0f * s);
    m.toggleSize = R (24.0f * s);
    m.knobTop = R (15.0f * s);
    m.comboTop = R (32.0f * s);
    m.labelTop = R (75.0f * s);
    m.knobInset = (m.cellWidth - m.knobSize) / 2;
    // originX goes negative when the scaled design is wider than the component; originY never
    // rises above topMargin because of the jmax.
    m.originX = (width - R (designWidth * s)) / 2;
    m.originY = topMargin + juce::jmax (0, ((height - topMargin) - R (designHeight * s)) / 2);
    return m;
}

TabLayoutMetrics TabLayoutMetrics::forPage (int width, int height)
{
    auto m = recompute (width, height, 700.0f, 400.0f, 45, 0.9f, 0.96525f, 1.5f);
    // The centring done by recompute is discarded here; only the scale and sizes are kept.
    m.originX = 16 - m.gap;
    m.originY = -2;
    return m;
}

// Linear between xA at yTop and xB at yBottom, and extended beyond them for other y. At scale 1 on
// a page the right edge runs from R(658.5) + 5 = 663 at y 3 to R(558.5) + 5 = 563 at y 298.
float TabLayoutMetrics::panelEdgeX (bool rightSide, float y) const
{
    const auto b = bandOf (*this);
    const float outerEdge = b.halfBand + (float) cellWidth;
    const float xA = rightSide ? (float) (R (b.cx + outerEdge) + gap) : (float) (R (b.cx - outerEdge) - gap);
    const float xB = rightSide ? (float) (R (b.cx + b.halfBand) + gap) : (float) (R (b.cx - b.halfBand) - gap);
    return xA + (xB - xA) * (y - b.yTop) / (b.yBottom - b.yTop);
}

//==============================================================================
namespace
{
int cellX (const TabLayoutMetrics& m, int column) { return m.originX + column * m.cellWidth; }
int cellY (const TabLayoutMetrics& m, int row) { return m.originY + row * m.cellHeight; }

// On red metal, labels drop 3 * scale in rows 0 to 2 and 8 * scale in row 3; flat themes never
// move them.
int labelDrop (const TabLayoutMetrics& m, int row, bool redMetal)
{
    return redMetal ? R ((row == 3 ? 8.0f : 3.0f) * m.scale) : 0;
}
} // namespace

void placeKnobCell (const TabLayoutMetrics& m, juce::Slider& knob, juce::Label& label, int column, int row,
                    bool redMetal)
{
    const int x0 = cellX (m, column), y0 = cellY (m, row);
    if (redMetal)
    {
        // The larger red-metal knob is centred on the spot of the normal one: at scale 1 size is
        // 76, d = (60 - 76) / 2 = -8, so it spans x0 + 12 to x0 + 88 around the same centre x0 +
        // 50.
        const int size = R (76.0f * m.scale);
        const int d = (m.knobSize - size) / 2;
        const int lower = row == 3 ? R (5.0f * m.scale) : 0;
        knob.setBounds (x0 + m.knobInset + d, y0 + m.knobTop + d + lower, size, size);
    }
    else
    {
        knob.setBounds (x0 + m.knobInset, y0 + m.knobTop, m.knobSize, m.knobSize);
    }
    // The label keeps the normal knob's width and x even when the knob grows.
    label.setBounds (x0 + m.knobInset, y0 + m.labelTop + labelDrop (m, row, redMetal), m.knobSize, m.labelHeight);
}

void placeComboCell (const TabLayoutMetrics& m, juce::ComboBox& box, juce::Label& label, int column, int row,
                     bool redMetal)
{
    const int x0 = cellX (m, column), y0 = cellY (m, row);
    const int w = m.comboWidth;
    // The box is centred in its cell, x0 + 10 at scale 1, and its label takes the box's x and
    // width.
    const int x = x0 + (m.cellWidth - w) / 2;
    box.getProperties().set ("clipSelectedText", true);
    box.setBounds (x, y0 + m.comboTop, w, m.comboHeight);
    label.setBounds (x, y0 + m.labelTop + labelDrop (m, row, redMetal), w, m.labelHeight);
}

void placeToggleCell (const TabLayoutMetrics& m, juce::Button& toggle, juce::Label& label, int column, int row,
                      bool redMetal)
{
    const int x0 = cellX (m, column), y0 = cellY (m, row);
    label.setJustificationType (juce::Justification::centred);
    // Toggle captions span the full cell width and are centred, unlike knob captions.
    label.setBounds (x0, y0 + m.labelTop + labelDrop (m, row, redMetal), m.cellWidth, m.labelHeight);
    const int lower = redMetal && row == 3 ? R (5.0f * m.scale) : 0;
    // The toggle is centred on where a knob would sit: x0 + 38 and y0 + 33 at scale 1, lowered by
    // 5 * scale more in row 3 on red metal.
    toggle.setBounds (x0 + (m.cellWidth - m.toggleSize) / 2, y0 + m.knobTop + (m.knobSize - m.toggleSize) / 2 + lower,
                      m.toggleSize, m.toggleSize);
}

//==============================================================================
juce::Path panelMiddlePath (const TabLayoutMetrics& m)
{
    const auto b = bandOf (m);
    const float topHalf = b.halfBand + (float) m.cellWidth;
    juce::Path p;
    // The top edge reaches one cellWidth further out on each side than the bottom: at scale 1 on a
    // page, 263.5 to 658.5 at y 3, narrowing to 363.5 to 558.5 at y 298.
    p.startNewSubPath (b.cx - topHalf, b.yTop);
    p.lineTo (b.cx + topHalf, b.yTop);
    p.lineTo (b.cx + b.halfBand, b.yBottom);
    p.lineTo (b.cx - b.halfBand, b.yBottom);
    p.closeSubPath();
    return p;
}

juce::Path panelSidePath (const TabLayoutMetrics& m, bool rightSide)
{
    const auto b = bandOf (m);
    // The outer edge is the grid's far right column edge or one gap in from column 0 on the left.
    const float outer = rightSide ? (float) (m.originX + 9 * m.cellWidth) : (float) (m.originX + m.gap);

    juce::Path p;
    p.startNewSubPath (outer, b.yTop);
    // The inner edge follows panelEdgeX, so the side panel keeps one gap from the slanted band at
    // every height.
    p.lineTo (m.panelEdgeX (rightSide, b.yTop), b.yTop);
    p.lineTo (m.panelEdgeX (rightSide, b.yBottom), b.yBottom);
    p.lineTo (outer, b.yBottom);
    p.closeSubPath();

    // The second sub-path is the lower side panel in row 3: at scale 1 on a page it spans y 303 to
    // 398.
    const float y1 = b.yBottom + (float) m.gap;
    const float y2 = y1 + (float) (m.cellHeight - m.gap);
    const float cr = (float) R (b.cx);
    // Integer halving: R(24 * scale) / 2 truncates, giving 12 at scale 1, so the inner x is cr +-
    // 22, 483 on the right and 439 on the left with cr 461.
    const float notch = (float) (R (24.0f * m.scale) / 2);
    const float inner = rightSide ? cr + notch + 10.0f * m.scale : cr - notch - 10.0f * m.scale;
    // The slant is how far the upper panel's edge moves over the same height, so the lower panel's
    // inner edge runs parallel to it; at scale 1 that is about 100 * 95 / 295 = 32.2.
    const float slant = std::abs (m.panelEdgeX (rightSide, y2) - m.panelEdgeX (rightSide, y1));
    p.startNewSubPath (outer, y1);
    p.lineTo (rightSide ? inner + slant : inner - slant, y1);
    p.lineTo (inner, y2);
    p.lineTo (outer, y2);
    p.closeSubPath();
    return p;
}

void paintPageBackground (juce::Graphics& g, const juce::Component& page, const TabLayoutMetrics& m)
{
    // The page colour is not filled on red metal, so the faceplate shows around the panel.
    if (isOnRedMetalSurface (&page))
    {
        paintRedMetalPanel (g, m);
        return;
    }

    const auto& p = palette();
    g.fillAll (p.c1);
    // Each path is filled and then stroked before the next, and the middle band goes last, so its
    // outline lies over the side panels'.
    for (const auto& path : { panelSidePath (m, false), panelSidePath (m, true), panelMiddlePath (m) })
    {
        g.setColour (p.c2);
        g.fillPath (path);
        g.setColour (p.c4);
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}

void PageBackground::paint (juce::Graphics& g, const juce::Component& page, const TabLayoutMetrics& m)
{
    // The scale enters the key as an integer in units of 1e-5, so a change smaller than that
    // reuses the cached layer.
    const auto key = CachedLayer::keyOf ({ isOnRedMetalSurface (&page) ? 1 : 0, m.originX, m.originY, m.cellWidth,
                                           m.cellHeight, m.gap, juce::roundToInt (m.scale * 1.0e5f) });
    cache.draw (g, page, key, [&page, &m] (juce::Graphics& layer) { paintPageBackground (layer, page, m); });
}

juce::Path redMetalPanelOutline (const TabLayoutMetrics& m, float i)
{
    const auto b = bandOf (m);
    const float s = m.scale;
    const int bandW = 2 * m.cellHeight - m.gap;
    // At scale 1 on a page, bandW is 195, panelTop is -2 + 5 + 10 + R(12.675) = 26 and panelHeight
    // is R(159.9) = 160.
    const float panelTop = (float) (m.originY + m.gap + R (10.0f * s) + R (0.065f * (float) bandW));
    const float panelHeight = (float) juce::jmax (0, R (0.82f * (float) bandW));
    // k is the band's slope, its cellWidth of narrowing over its height of 3 * cellHeight - gap,
    // so the panel's sides stay parallel to the band's.
    const float k = (float) m.cellWidth / (float) (3 * m.cellHeight - m.gap);
    const float halfW = b.halfBand + (float) m.cellWidth;
    const float sideInset = 18.0f * s;

    // The inset i moves the top down, the bottom up and both sides inward by i, and shrinks the
    // corner radii down to floors of 8 and 5 times the scale.
    const float top = panelTop - 3.0f * s + i;
    const float bottom = panelTop + panelHeight + 3.0f * s - i;
    const float rTop = juce::jmax (22.0f * s - i, 8.0f * s);
    const float rBottom = juce::jmax (10.0f * s - i, 5.0f * s);
    const auto half = [&] (float y) { return halfW - (y - b.yTop) * k - sideInset - i; };
    const auto left = [&] (float y) { return b.cx - half (y); };
    const auto right = [&] (float y) { return b.cx + half (y); };

    juce::Path p;
    p.startNewSubPath (left (top) + rTop, top);
    p.lineTo (right (top) - rTop, top);
    // Each curve uses the corner as its control point and ends on the slanted side: rTop lower
    // down, the side has moved rTop * k inward.
    p.quadraticTo (right (top), top, right (top) - rTop * k, top + rTop);
    p.lineTo (right (bottom) + rBottom * k, bottom - rBottom);
    p.quadraticTo (right (bottom), bottom, right (bottom) - rBottom, bottom);
    p.lineTo (left (bottom) + rBottom, bottom);
    p.quadraticTo (left (bottom), bottom, left (bottom) - rBottom * k, bottom - rBottom);
    p.lineTo (left (top) + rTop * k, top + rTop);
    p.quadraticTo (left (top), top, left (top) + rTop, top);
    p.closeSubPath();
    return p;
}

void paintRedMetalPanel (juce::Graphics& g, const TabLayoutMetrics& m)
{
    const float s = m.scale;
    const auto outer = redMetalPanelOutline (m, 0.0f);
    const auto inner = redMetalPanelOutline (m, 3.0f * s);
    // Both gradients span the outer panel's bounds, so the inner fill shares its vertical
    // positions with the outer fill.
    const auto B = outer.getBounds();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4c121c), B.getX(), B.getY(), juce::Colour (0xffd87f7b),
                                             B.getX(), B.getBottom(), false));
    g.fillPath (outer);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff21140d), B.getX(), B.getY(), juce::Colour (0xff593116),
                                             B.getX(), B.getBottom(), false));
    g.fillPath (inner);

    const juce::Colour glow (0xffd97719);
    // The glow is radial, centred at 57 percent of the panel's height and fading out over 0.55 of
    // its width; it is drawn over the inner fill only.
    const juce::Point<float> centre (B.getX() + 0.5f * B.getWidth(), B.getY() + 0.57f * B.getHeight());
    g.setGradientFill (juce::ColourGradient (glow.withAlpha (0.32f), centre, glow.withAlpha (0.0f),
                                             centre.translated (0.55f * B.getWidth(), 0.0f), true));
    g.fillPath (inner);

    g.setColour (juce::Colour (0xff100b08).withAlpha (0.8f));
    g.strokePath (inner, juce::PathStrokeType (1.5f * s));
}

//==============================================================================
void styleCaptionLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, palette().c6);
}

void styleKnob (juce::Slider& slider)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

// No bounds check on the index.
juce::String paramIdAt (int index) { return parameterIds[(size_t) index]; }

juce::String formatValueText (const juce::Component* component, double value, const juce::String& suffix, int decimals)
{
    // Decimals are the number of places needed to make the displayed step a whole number, at most
    // 6: a step of 0.05 with no suffix goes 0.05, 0.5, 5 and gives 2; a step of 0.01 with "%"
    // becomes 1 and gives 0.
    if (decimals < 0)
    {
        double interval = 0.0;
        if (auto* slider = dynamic_cast<const juce::Slider*> (component))
            interval = slider->getInterval();
        if (suffix == "%")
            interval *= 100.0;
        else if (suffix == " degrees")
            interval *= 90.0;

        // A component that is no slider, or a slider with no step, falls back to 3 places.
        if (interval <= 0.0)
        {
            decimals = 3;
        }
        else
        {
            decimals = 0;
            while (decimals < 6 && std::abs (interval - std::round (interval)) > 1e-5)
            {
                ++decimals;
                interval *= 10.0;
            }
        }
    }

    // With 2 decimals anything under 0.005 in size becomes 0, so -0.001 cannot print as a negative
    // zero; with 0 decimals the cutoff is 0.5.
    if (std::abs (value) < 0.5 * std::pow (10.0, -decimals))
        value = 0.0;

    // With 0 decimals the value goes through String's plain double form rather than a fixed count
    // of places.
    return decimals == 0 ? juce::String (value) : juce::String (value, decimals);
}

void setSliderFromParameter (juce::AudioProcessorValueTreeState& tree, juce::Slider& slider,
                             const juce::String& parameterId)
{
    auto* parameter = tree.getParameter (parameterId);
    if (parameter == nullptr)
        return;

    // The parameter's stored value is normalised; it is clamped to 0 to 1 before its own range
    // turns it into the slider's plain value.
    const float normalised = juce::jlimit (0.0f, 1.0f, parameter->getValue());
    slider.setValue (parameter->getNormalisableRange().convertFrom0to1 (normalised), juce::dontSendNotification);
}

std::unique_ptr<SliderAttachment> makeSliderAttachment (juce::AudioProcessorValueTreeState& tree,
                                                        const juce::String& parameterId, juce::Slider& slider)
{
    auto* parameter = tree.getParameter (parameterId);
    return parameter != nullptr ? std::make_unique<SliderAttachment> (*parameter, slider) : nullptr;
}

std::unique_ptr<ComboBoxAttachment> makeComboBoxAttachment (juce::AudioProcessorValueTreeState& tree,
                                                            const juce::String& parameterId, juce::ComboBox& box)
{
    auto* parameter = tree.getParameter (parameterId);
    return parameter != nullptr ? std::make_unique<ComboBoxAttachment> (*parameter, box) : nullptr;
}

std::unique_ptr<ButtonAttachment> makeButtonAttachment (juce::AudioProcessorValueTreeState& tree,
                                                        const juce::String& parameterId, juce::Button& button)
{
    auto* parameter = tree.getParameter (parameterId);
    return parameter != nullptr ? std::make_unique<ButtonAttachment> (*parameter, button) : nullptr;
}
