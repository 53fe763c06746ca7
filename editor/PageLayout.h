#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/CachedLayer.h"
#include "editor/ParameterAttachments.h"

// What every editor page shares: a grid of nine columns by four rows laid over a 700 x 400
// design area and scaled with the page, three cell placements (knob, combo box, toggle), the
// panel background (three flat panels, or one red-metal panel in theme 3) and a few control
// routines. Message thread only; nothing here keeps state beyond the metrics a page owns.
//
// Rows 0 to 2 hold the left panel, the middle band and the right panel; row 3 holds the two
// lower side panels.
struct TabLayoutMetrics
{
    float scale = 1.0f;
    int originX = 0; // x of column 0 (may be negative on a page narrower than the grid)
    int originY = 0; // y of row 0
    int cellWidth = 100;
    int cellHeight = 100;
    int gap = 5; // between panels
    int knobSize = 60;
    int labelHeight = 20;
    int comboWidth = 80;
    int comboHeight = 25;
    int toggleSize = 24;
    int knobTop = 15; // offsets from the top of a cell
    int comboTop = 32;
    int labelTop = 75;
    int knobInset = 20; // (cellWidth - knobSize) / 2

    // Metrics for a component of width x height. Products are rounded halves-to-even in
    // single precision, halvings of integers truncate toward zero.
    static TabLayoutMetrics recompute (int width, int height, float designWidth, float designHeight, int topMargin,
                                       float fillFraction, float minScale, float maxScale);

    // A page's metrics: recompute with the arguments every caller passes, then the grid moved
    // to the page's top-left corner (originX = 16 - gap, originY = -2) instead of centred.
    static TabLayoutMetrics forPage (int width, int height);

    // The x of the slanted inner edge of the left or right side panel at height y: the middle
    // band's edge moved one gap outward.
    float panelEdgeX (bool rightSide, float y) const;
};

// Each sets the bounds of a control and its caption label in cell (column, row). redMetal is
// true in theme 3, where knobs grow and labels sit lower.
void placeKnobCell (const TabLayoutMetrics& m, juce::Slider& knob, juce::Label& label, int column, int row,
                    bool redMetal);
void placeComboCell (const TabLayoutMetrics& m, juce::ComboBox& box, juce::Label& label, int column, int row,
                     bool redMetal);
void placeToggleCell (const TabLayoutMetrics& m, juce::Button& toggle, juce::Label& label, int column, int row,
                      bool redMetal);

// The upper and lower side panel (two closed sub-paths), and the middle band (a trapezoid
// wider at the top).
juce::Path panelSidePath (const TabLayoutMetrics& m, bool rightSide);
juce::Path panelMiddlePath (const TabLayoutMetrics& m);

// The background every page paints first: on red metal the red-metal panel alone (the
// faceplate shows around it), else three flat panels over the page colour.
void paintPageBackground (juce::Graphics& g, const juce::Component& page, const TabLayoutMetrics& m);
void paintRedMetalPanel (juce::Graphics& g, const TabLayoutMetrics& m);

// A page's background as paintPageBackground draws it, kept in a cache: it is drawn again only
// when the page's size, metrics, theme or surface change, and otherwise copied.
class PageBackground
{
public:
    void paint (juce::Graphics& g, const juce::Component& page, const TabLayoutMetrics& m);
    const CachedLayer& getCache() const noexcept { return cache; }

private:
    CachedLayer cache;
};
// Outline of the red-metal panel, moved inward by inset.
juce::Path redMetalPanelOutline (const TabLayoutMetrics& m, float inset);

void styleCaptionLabel (juce::Label& label, const juce::String& text);
void styleKnob (juce::Slider& slider);

// Id of entry index of the parameter id table; an index of 0 to 203 is the caller's duty.
juce::String paramIdAt (int index);

// A value as the strip shows it. decimals -1 derives them from the slider's interval (3 for a
// component that is no slider); a value that would print as a negative zero prints as zero.
juce::String formatValueText (const juce::Component* component, double value, const juce::String& suffix, int decimals);

// Moves the slider to the parameter's value without notifying anybody; an unknown id does
// nothing.
void setSliderFromParameter (juce::AudioProcessorValueTreeState& tree, juce::Slider& slider,
                             const juce::String& parameterId);

// Bindings of controls to parameters (see ParameterAttachments.h for why they are our own).
// An unknown id gives null.
std::unique_ptr<SliderAttachment> makeSliderAttachment (juce::AudioProcessorValueTreeState& tree,
                                                        const juce::String& parameterId, juce::Slider& slider);
std::unique_ptr<ComboBoxAttachment> makeComboBoxAttachment (juce::AudioProcessorValueTreeState& tree,
                                                            const juce::String& parameterId, juce::ComboBox& box);
std::unique_ptr<ButtonAttachment> makeButtonAttachment (juce::AudioProcessorValueTreeState& tree,
                                                        const juce::String& parameterId, juce::Button& button);
