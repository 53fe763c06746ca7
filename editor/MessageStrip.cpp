/*
 * A panel with one label that ignores clicks: paint draws a rounded fill and outline inset by one
 * pixel unless the strip sits on red metal, and resized fits the label inside with a margin and
 * the current inset.
 */
#include "editor/MessageStrip.h"

#include "editor/ThemeManager.h"

MessageStrip::MessageStrip()
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setMinimumHorizontalScale (1.0f);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
    applyThemeColours();
}

void MessageStrip::setLabelInset (int inset)
{
    if (inset == labelInset)
        return;

    labelInset = inset;
    // The strip's size has not changed, so layout is run directly; nothing else would move the
    // label.
    resized();
}

void MessageStrip::setText (const juce::String& text) { label.setText (text, juce::dontSendNotification); }

void MessageStrip::applyThemeColours()
{
    label.setColour (juce::Label::textColourId, ThemeManager::getInstance()->palette.c6);
}

void MessageStrip::paint (juce::Graphics& g)
{
    // On red metal the faceplate shows through.
    if (isOnRedMetalSurface (this))
        return;

    const auto& palette = ThemeManager::getInstance()->palette;
    auto area = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2),
                                        (float) juce::jmax (0, getHeight() - 2));
    g.setColour (palette.c2);
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (palette.c4);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
}

void MessageStrip::resized()
{
    // A 400 x 30 strip gives the label (13, 6, 374, 18) before the inset is added.
    auto area = getLocalBounds().reduced (1).reduced (12, 5);
    label.setBounds (area.translated (0, labelInset));
}
