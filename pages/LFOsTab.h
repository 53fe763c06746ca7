#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "editor/CustomLookAndFeel.h"
#include "editor/PageLayout.h"
#include "editor/PanelComboBox.h"
#include "pages/ChoiceIdAttachment.h"
#include "pages/ModulatorPages.h"

class SynthAudioProcessor;
class SynthAudioProcessorEditor;

// The controls of one LFO, owned by the page (not a component). LFO 1 and 2 carry every
// field; LFO 3 and 4 only Speed, Wave, Depth and Target, and their Timing, Phase and Mode
// controls exist unbound and hidden. Each binding follows the controls it observes, so it is
// destroyed before them.
struct LfoSection : ModulatorSectionControls
{
    juce::Label rateCaption; // "Rate" over the dial, "Speed" over the Speed knob
    LfoRateDial rate;
    juce::Slider speed, phase;
    PanelComboBox timing;
    juce::Label timingCaption;
    std::unique_ptr<SliderAttachment> rateAttachment, speedAttachment, phaseAttachment;
    std::unique_ptr<ComboBoxAttachment> timingAttachment;
    PanelComboBox wave;
    juce::Label waveCaption, phaseCaption;
    PanelComboBox mode;
    juce::Label modeCaption;
    std::unique_ptr<ChoiceIdAttachment> waveAttachment;
    std::unique_ptr<ComboBoxAttachment> modeAttachment;
};

// The "LFOs" page: LFO 1 and 2 in the upper side panels, LFO 3 and 4 in the lower strip. A
// click on a section shows that LFO in the display panel. Message thread only.
class LFOsTab : public juce::Component
{
public:
    LFOsTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~LFOsTab() override;

    // Re-colours the page's look-and-feel and children, then lays out and repaints. The target
    // boxes keep their items: refilling a bound box would drop its modulation.
    void refreshTheme();
    // Draw new LFOs, or nudge the active ones (then lay out again).
    void randomize();
    void mutate();
    // The page's sync: the Rate dial or the Speed knob follows the current Timing.
    void refreshLayout();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

    static constexpr int numSections = 4;
    std::array<LfoSection, numSections> sections;

private:
    void setupLfo (int index, int number);
    void setupBox (PanelComboBox& box, juce::Label& caption, const juce::String& captionText,
                   const juce::String& parameterId);
    void placeSection (int index, bool redMetal);
    void placeRateCell (LfoSection& section, GridCell cell, bool simple, bool redMetal);
    void narrowTiming (LfoSection& section, bool leftSide);

    SynthAudioProcessor& processor;
    SynthAudioProcessorEditor& editor;
    CustomLookAndFeel lookAndFeel;
    TabLayoutMetrics metrics;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOsTab)
};
