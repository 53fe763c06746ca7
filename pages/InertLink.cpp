/*
 * Draws a hyperlink button's text in its text colour, at 40% alpha when disabled, and ignores the
 * hover and press state; the constructor sets the normal pointer instead of a link cursor.
 */
#include "pages/InertLink.h"

InertLink::InertLink() { setMouseCursor (juce::MouseCursor::NormalCursor); }

void InertLink::setTextFont (const juce::Font& newFont)
{
    textFont = newFont;
    setFont (newFont, false, juce::Justification::centredLeft);
}

void InertLink::paintButton (juce::Graphics& g, bool, bool)
{
    const auto colour = findColour (textColourId);
    g.setColour (isEnabled() ? colour : colour.withMultipliedAlpha (0.4f));
    g.setFont (textFont);
    g.drawText (getButtonText(), getLocalBounds().reduced (1, 0), juce::Justification::centredLeft, true);
}
