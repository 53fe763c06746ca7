#include "pages/PageControls.h"

#include "editor/PageLayout.h"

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
