#pragma once

#include "editor/ColourContrast.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// What a text field's selection looks like once painted: the colour behind the selected text,
// the darkest or lightest ink on it, and the contrast ratio between the two.
struct SelectionReading
{
    juce::Colour highlight, ink;
    double ratio = 0.0;
};

// Paints the field without its caret (which is no text) and reads its selection box. The
// highlight is the colour most of the box's pixels share; the ink is the pixel there that
// stands out most from it.
inline SelectionReading readSelection (juce::TextEditor& field)
{
    const bool caretShown = field.isCaretVisible();
    field.setCaretVisible (false);
    const auto image = field.createComponentSnapshot (field.getLocalBounds(), true, 1.0f);
    field.setCaretVisible (caretShown);
    const auto box = field.getTextBounds (field.getHighlightedRegion()).getBounds().getIntersection (image.getBounds());

    std::map<juce::uint32, int> counts;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];

    SelectionReading reading;
    int most = 0;
    for (const auto& [argb, count] : counts)
        if (count > most)
        {
            most = count;
            reading.highlight = juce::Colour (argb);
        }

    reading.ink = reading.highlight;
    reading.ratio = 1.0;
    for (const auto& entry : counts)
    {
        const juce::Colour colour (entry.first);
        const double ratio = ColourContrast::contrastRatio (colour, reading.highlight);
        if (ratio > reading.ratio)
        {
            reading.ratio = ratio;
            reading.ink = colour;
        }
    }
    return reading;
}
