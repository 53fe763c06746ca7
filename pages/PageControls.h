#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/PageLayout.h"
#include "editor/ParameterAttachments.h"
#include "editor/PanelComboBox.h"

// Controls that pages build many of. Each keeps its binding last, so the binding is destroyed
// before the control it observes.

// A rotary knob with its caption label.
struct CaptionedKnob
{
    juce::Slider slider;
    juce::Label caption;
    std::unique_ptr<SliderAttachment> attachment;
};

// Styles a knob (rotary, no text box, the page's look) and its caption, adds both to the page
// and binds the knob to the parameter, replacing any earlier binding in the slot. The knob
// carries the parameter id as component id.
void buildCaptionedKnob (juce::Component& page, juce::LookAndFeel& look, juce::AudioProcessorValueTreeState& tree,
                         juce::Slider& slider, juce::Label& caption, std::unique_ptr<SliderAttachment>& slot,
                         const juce::String& parameterId, const juce::String& captionText);

// The final-volume knob of the middle column, below the editor's display, and its caption. On
// red metal the knob is larger about the same centre and the caption sits a little lower.
void placeCentreVolumeKnob (const TabLayoutMetrics& m, juce::Slider& knob, juce::Label& caption, bool redMetal);

// A knob caption wider than the knob (placed by placeKnobCell) takes its whole cell instead,
// about the same centre, so that it is neither squeezed nor clipped.
void widenCaptionToCell (const TabLayoutMetrics& m, juce::Label& caption);

// True in theme 3, where knobs grow and captions sit lower.
bool isRedMetalTheme();
