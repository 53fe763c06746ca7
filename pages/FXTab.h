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

// The "FX" page: the master effects. The modulation effect (chorus, flanger or phaser) sits in
// the left panel, the reverb in the right one, grit and delay along the bottom row and the final
// output volume in the middle column below the editor's display.
//
// Choosing a modulation type in its box loads that type's rate, depth, feedback (and, for the
// chorus, delay); a type that arrives from the host, a preset or a restored state never does,
// so a patch keeps its own settings. The modulation Feedback and Delay knobs share a cell (the
// chorus shows Delay, the others Feedback), and so do the reverb's Width, Amount, Ducking and
// Hold (by reverb mode).
//
// Every control carries its parameter id as component id. Knobs register no help: their value
// message is their hover help. Message thread only.
class FXTab : public juce::Component
{
public:
    FXTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~FXTab() override;

    // Re-colours the page's look-and-feel and children, then lays out and repaints.
    void refreshTheme();
    // A new random effect setting (its own freshly seeded generator), or a small step of the
    // enabled effects' settings (the system generator).
    void randomize();
    void mutate();
    // Moves every control to its parameter's value without notification, then re-derives which
    // knobs show.
    void syncFromParameters();
    // The value message of a knob, shown only while the user is on it (the editor decides that).
    void showValue (juce::Component& control, const juce::String& label, float value, const juce::String& helpKey,
                    const juce::String& suffix, int decimals);
    // The Rate knob's message: its value in Hz by the selected type's curve.
    void showModRate();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // A section switch with its section caption.
    struct SectionToggle
    {
        juce::ToggleButton button;
        juce::Label caption;
        std::unique_ptr<ButtonAttachment> attachment;
    };

    struct CaptionedBox
    {
        PanelComboBox box;
        juce::Label caption;
    };

    static constexpr int numKnobs = 19;

    // Controls (public for the editor's tests). Knobs in the order they are built; see
    // knob (id) to find one by parameter id.
    std::array<CaptionedKnob, numKnobs> knobs;
    CaptionedKnob volumeKnob;
    SectionToggle modToggle, delayToggle, gritToggle, reverbToggle;
    CaptionedBox typeBox, timeBox, modeBox;

    // The knob on a parameter (the volume knob included); null for an id without a knob.
    juce::Slider* knob (const juce::String& parameterId);
    juce::Label* captionOf (const juce::String& parameterId);

private:
    void buildControls();
    void addToggle (SectionToggle& toggle, const juce::String& parameterId, const juce::String& section);
    void addBox (CaptionedBox& box, const juce::String& parameterId, const juce::String& caption);
    void addKnob (CaptionedKnob& knob, const juce::String& parameterId, const juce::String& caption);
    void installCallbacks();
    void showKnobValue (juce::Slider& knob);
    juce::String valueMessageOf (const juce::Slider& knob, double value) const;
    void updateModTypeVisibility();
    void updateReverbModeVisibility();
    CaptionedKnob* captionedKnob (const juce::String& parameterId);
    void setKnobVisible (const juce::String& parameterId, bool visible);

    SynthAudioProcessor& processor;
    SynthAudioProcessorEditor& editor;
    CustomLookAndFeel lookAndFeel;
    TabLayoutMetrics metrics;
    PageBackground background;

    // Bindings of the boxes after the controls: destroyed first.
    std::unique_ptr<ChoiceIdAttachment> typeAttachment, timeAttachment;
    std::unique_ptr<ComboBoxAttachment> modeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXTab)
};
