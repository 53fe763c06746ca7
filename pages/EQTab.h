#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "editor/CustomLookAndFeel.h"
#include "editor/PageLayout.h"
#include "pages/PageControls.h"

class SynthAudioProcessor;
class SynthAudioProcessorEditor;

// The "EQ" page: the output equaliser and the final output volume. The low and high bands
// (each with its cut) sit in the left and right panels, the two mid bands along the bottom
// row, the volume knob in the middle column below the editor's display, which draws the
// response. The four bands have on/off switches; the two cuts have none.
//
// Every control carries its parameter id as component id. Knobs register no help: their value
// message is their hover help. Message thread only.
class EQTab : public juce::Component
{
public:
    EQTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~EQTab() override;

    // Re-colours the page's look-and-feel and children, then lays out and repaints.
    void refreshTheme();
    // The value message of a control: caption, ": ", value and unit, keyed by the parameter id;
    // shown only while the user is on the control (the editor decides that).
    void showValue (juce::Component& control, const juce::String& label, float value, const juce::String& helpKey,
                    const juce::String& suffix, int decimals);

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int numBandKnobs = 14;
    static constexpr int numBands = 4;

    // Controls (public for the editor's tests): the band knobs in the order they are built, the
    // volume knob, and the band switches Low, Mid 1, High, Mid 2 with their captions.
    std::array<CaptionedKnob, numBandKnobs> knobs;
    CaptionedKnob volumeKnob;
    std::array<juce::ToggleButton, numBands> bandSwitches;
    std::array<juce::Label, numBands> bandCaptions;

private:
    void setupKnob (juce::Slider& slider, juce::Label& caption, std::unique_ptr<SliderAttachment>& slot, int index,
                    const juce::String& captionText, const juce::String& messageLabel, const juce::String& suffix,
                    int decimals);
    void setupBandToggle (juce::ToggleButton& toggle, std::unique_ptr<ButtonAttachment>& slot, int index);

    SynthAudioProcessor& processor;
    SynthAudioProcessorEditor& editor;
    CustomLookAndFeel lookAndFeel;
    TabLayoutMetrics metrics;
    PageBackground background;

    // Bindings after the controls: destroyed first.
    std::array<std::unique_ptr<ButtonAttachment>, numBands> switchAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQTab)
};
