#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A link with no address to open. It reads as plain information text: drawn in its text colour
// whether the pointer is away, over it or pressing it, under the ordinary pointer, so nothing
// about it promises a click. It is still a button, so hovering and clicking it can explain it.
class InertLink : public juce::HyperlinkButton
{
public:
    InertLink();

    // The font the text is drawn in, left-aligned and centred vertically, at its own size.
    void setTextFont (const juce::Font& newFont);

    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Font textFont;
};
