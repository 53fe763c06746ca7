#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/PageLayout.h"

// Places a knob and its caption on the page's centre line, below the editor's display: the
// final volume of the FX and EQ pages. With redMetal the knob is the larger red-metal knob
// about the same centre and its caption sits a little lower.
void placeCentreKnob (const TabLayoutMetrics& m, juce::Slider& knob, juce::Label& caption, bool redMetal);
