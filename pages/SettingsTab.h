#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "editor/CustomLookAndFeel.h"
#include "editor/PageLayout.h"
#include "editor/PanelComboBox.h"
#include "pages/ChoiceIdAttachment.h"
#include "pages/InertLink.h"
#include "pages/PageControls.h"

class SynthAudioProcessor;
class SynthAudioProcessorEditor;

// The "Settings" page: the global performance settings (final volume, global octave, voice
// limit, slide, pitch-bend range), the arpeggiator, the colour theme, a panic button, the
// website and manual links and the version. The links open nothing (there is no site to send
// the player to): they look like the version text and explain themselves in the strip.
//
// Every knob, toggle and arpeggiator box is bound to its parameter (and carries its id as
// component id) except the Voices knob, which writes the processor's voiceLimit (telling the
// host, which saves it but sees no parameter move): only when the user moves it, never while
// the editor asks what it would say (hover help). A 15 Hz
// timer moves the knob to voiceLimit, which a restored host state may change while the page
// is open. The Theme box drives the ThemeManager and saves the choice. Message thread only.
class SettingsTab : public juce::Component, public juce::Timer
{
public:
    SettingsTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~SettingsTab() override;

    // Re-colours the page's look-and-feel and children, shows the current theme in the Theme
    // box (without choosing it again), then lays out and repaints.
    void refreshTheme();

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Shows voiceLimit on the Voices knob, telling nobody.
    void timerCallback() override;
    // While the editor is hidden the knob is not read back; it catches up when the editor shows.
    void setPaused (bool shouldPause);

    static constexpr int minVoices = 1;
    static constexpr int maxVoices = 16;
    static constexpr int readBackHz = 15;

    enum KnobIndex
    {
        octaveKnob,
        slideKnob,
        pitchBendKnob,
        arpOctavesKnob,
        arpGateKnob,
        numKnobs
    };

    // Controls (public for the editor's tests).
    InertLink websiteLink, manualLink;
    juce::Label websiteLabel, manualLabel, versionLabel, versionText;
    CaptionedKnob volumeKnob;
    PanelComboBox themeBox;
    juce::Label themeCaption;
    juce::TextButton panicButton{ "Panic" };
    juce::Label panicCaption;
    juce::Slider voicesSlider;
    juce::Label voicesCaption;
    std::array<CaptionedKnob, numKnobs> knobs;
    juce::ToggleButton arpToggle, latchToggle;
    juce::Label arpCaption, latchCaption;
    PanelComboBox chordBox, modeBox, rhythmBox, rateBox;
    juce::Label chordCaption, modeCaption, rhythmCaption, rateCaption;

private:
    void buildInformation();
    void buildTheme();
    void buildPanic();
    void buildVoices();
    void buildKnobs();
    void buildArpeggiator();
    void buildArpBox (PanelComboBox& box, juce::Label& caption, const juce::String& captionText,
                      const juce::String& parameterId, const juce::String& messagePrefix,
                      std::unique_ptr<ChoiceIdAttachment>& slot);
    void buildArpToggle (juce::ToggleButton& toggle, juce::Label& caption, const juce::String& captionText,
                         const juce::String& parameterId, std::unique_ptr<ButtonAttachment>& slot);
    void addCaptionedCombo (PanelComboBox& box, juce::Label& caption, const juce::String& captionText);
    void layoutInformation (bool redMetal);
    void styleLink (InertLink& link, bool redMetal);

    SynthAudioProcessor& processor;
    SynthAudioProcessorEditor& editor;
    CustomLookAndFeel lookAndFeel;
    TabLayoutMetrics metrics;
    PageBackground background;

    // Bindings after the controls: destroyed first.
    std::unique_ptr<ButtonAttachment> arpAttachment, latchAttachment;
    std::unique_ptr<ChoiceIdAttachment> chordAttachment, modeAttachment, rhythmAttachment, rateAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsTab)
};
