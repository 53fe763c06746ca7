#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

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
