#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "editor/CustomLookAndFeel.h"
#include "editor/PageLayout.h"
#include "editor/PanelComboBox.h"
#include "pages/ChoiceIdAttachment.h"
#include "pages/PageControls.h"

class SynthAudioProcessor;
class SynthAudioProcessorEditor;

// The "Filters" page: the two voice filters side by side (filter 1 in the left panel, filter 2
// in the right) with cutoff, resonance, envelope amount, drive, saturation, feedback, type and
// envelope, and in the middle column the routing and, for the parallel routing only, the mix
// of the two filters. The filter curves above the routing belong to the editor's display.
//
// Every control carries its parameter id as component id. Knobs register no help: their value
// message is their hover help. Message thread only.
class FilterTab : public juce::Component
{
public:
    FilterTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~FilterTab() override;

    // Re-colours the page's look-and-feel and children, then lays out and repaints.
    void refreshTheme();
    // The value message of a control: caption, ": ", value and unit, keyed by the parameter id;
    // shown only while the user is on the control (the editor decides that).
    void showValue (juce::Component& control, const juce::String& label, float value, const juce::String& helpKey,
                    const juce::String& suffix, int decimals);

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int numKnobs = 18;
    static constexpr int parallelRoutingId = 3;

    // Controls (public for the editor's tests); each filter's pair is indexed 0 and 1.
    std::array<CaptionedKnob, numKnobs> knobs;
    std::array<PanelComboBox, 2> typeBoxes, saturationBoxes;
    std::array<juce::Label, 2> typeCaptions, saturationCaptions;
    PanelComboBox routingBox;
    juce::Label routingCaption;
    juce::Slider mixSlider;

private:
    void buildKnobs();
    void buildFilterBoxes (int filter);
    void buildRouting();
    void updateMixVisibility();
    void layoutCentreColumn();

    SynthAudioProcessor& processor;
    SynthAudioProcessorEditor& editor;
    CustomLookAndFeel lookAndFeel;
    TabLayoutMetrics metrics;
    PageBackground background;

    // Bindings after the controls: destroyed first.
    std::array<std::unique_ptr<ChoiceIdAttachment>, 2> typeAttachments;
    std::array<std::unique_ptr<ComboBoxAttachment>, 2> saturationAttachments;
    std::unique_ptr<ComboBoxAttachment> routingAttachment;
    std::unique_ptr<SliderAttachment> mixAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterTab)
};
