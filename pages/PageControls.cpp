/*
 * Builds and places the knobs that several pages share, and reports whether the current theme is
 * red metal.
 */
#include "pages/PageControls.h"

#include "editor/PageLayout.h"
#include "editor/ThemeManager.h"

void buildCaptionedKnob (juce::Component& page, juce::LookAndFeel& look, juce::AudioProcessorValueTreeState& tree,
                         juce::Slider& slider, juce::Label& caption, std::unique_ptr<SliderAttachment>& slot,
                         const juce::String& parameterId, const juce::String& captionText)
{
    styleKnob (slider);
    slider.setComponentID (parameterId);
    slider.setLookAndFeel (&look);
    page.addAndMakeVisible (slider);
    styleCaptionLabel (caption, captionText);
    page.addAndMakeVisible (caption);
    slot = makeSliderAttachment (tree, parameterId, slider);
}

void placeCentreVolumeKnob (const TabLayoutMetrics& m, juce::Slider& knob, juce::Label& caption, bool redMetal)
{
    const float s = m.scale;
    const int k = m.knobSize;
    // cx lies 4.5 cells from the origin and is the centre line that the knob and its caption
    // share.
    const int cx = juce::roundToInt ((float) m.originX + 4.5f * (float) m.cellWidth);
    const int y0 = m.originY + 2 * m.cellHeight + juce::roundToInt (10.0f * s) + juce::roundToInt (4.0f * s);
    if (redMetal)
    {
        const int size = juce::roundToInt (76.0f * s);
        // d keeps the centre: with k 64 at scale 1 the knob is 76 wide and d is -6, so it grows 6
        // pixels on each side.
        const int d = (k - size) / 2;
        knob.setBounds (cx - k / 2 + d, y0 + d, size, size);
    }
    else
    {
        knob.setBounds (cx - k / 2, y0, k, k);
    }
    const int drop = redMetal ? juce::roundToInt (3.0f * s) : 0;
    caption.setBounds (cx - k / 2, y0 + k + drop + juce::roundToInt (2.0f * s), k, m.labelHeight);
}

void widenCaptionToCell (const TabLayoutMetrics& m, juce::Label& caption)
{
    // Assumes the caption is knobSize wide: with a 60-pixel knob and a 90-pixel cell, the caption
    // moves 15 left and becomes 90 wide.
    caption.setBounds (caption.getX() + (m.knobSize - m.cellWidth) / 2, caption.getY(), m.cellWidth,
                       caption.getHeight());
}

bool isRedMetalTheme() { return ThemeManager::getInstance()->themeId == ThemeIds::veduvOzuze; }
