#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "editor/CustomLookAndFeel.h"
#include "editor/PageLayout.h"
#include "editor/PanelComboBox.h"
#include "pages/OscValueText.h"
#include "pages/PageControls.h"

class SynthAudioProcessor;
class SynthAudioProcessorEditor;

// The page of the sound sources and the voice: three wavetable oscillators sharing one area
// (an inner tabbed view shows one at a time, a small combo box picks which), the noise source,
// the amplitude envelope, drift, phase randomisation, unison, the volume into the effects and
// mono. Every knob tells the message strip its value; the page also supplies the sound part of
// the editor's Randomize and Mutate. Message thread only.
class OscTab : public juce::Component
{
public:
    OscTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~OscTab() override;

    // Re-colours the page's look-and-feel and children, then lays out and repaints.
    void refreshTheme();
    // Draw a new sound, or jitter the audible part of the current one; both end in a sync.
    void randomize();
    void mutate();
    // Moves the knobs to the current parameter values without notification (tables and mono
    // follow their bindings).
    void syncFromParameters();
    // Sends a knob's value message to the strip: a named text always goes to the editor (whose
    // own rule decides), a numeric one only while the user is on the control.
    void showValue (juce::Component& control, const OscValueText& message);
    // The Position knob's message, which names the analytic table's three shapes.
    void updateWavePositionText (juce::Slider& positionKnob, juce::ComboBox& tableBox, int oscillator);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // A knob with its caption and binding, and what it is on this page.
    struct Knob : CaptionedKnob
    {
        OscKnob kind = OscKnob::mix;
        int oscillator = 0; // 1 to 3 on an oscillator page, else 0
    };

    // One oscillator page and what it holds.
    struct Oscillator
    {
        juce::Component page;
        PanelComboBox table;
        juce::Label tableCaption;
        std::unique_ptr<ComboBoxAttachment> tableAttachment;
    };

    static constexpr int numKnobs = 28;
    // The knob of a kind; oscillator 1 to 3 for the per-oscillator kinds.
    Knob& knob (OscKnob kind, int oscillator = 1);

    // Members in the order they are built. The oscillator pages come before the tabbed view
    // that shows them, so the view lets go of them before they go.
    std::array<Oscillator, 3> oscillators;
    // The inner tabs that show one oscillator at a time; the editor follows their changes.
    juce::TabbedComponent oscPages{ juce::TabbedButtonBar::TabsAtTop };
    PanelComboBox pageSelector;
    // Oscillator 1 Position, Coarse, Fine, Fat, Mix, the same for 2 and 3, noise Type,
    // Attack, Decay, Filter, Mix, Volume, Drift, Phase Rnd, Unison, amp Attack to Release.
    std::array<Knob, numKnobs> knobs;
    juce::Label noiseTitle;
    juce::ToggleButton monoToggle;
    juce::Label monoCaption;
    std::unique_ptr<ButtonAttachment> monoAttachment;

private:
    void buildKnob (Knob& k, OscKnob kind, int oscillator, juce::Component& parent);
    void buildOscillator (int oscillator);
    void buildOscillatorPages();
    void showKnobValue (Knob& k);
    void placeKnob (Knob& k, bool redMetal);
    void placeOscillatorKnobs (int oscillator, bool redMetal);
    void placeVolume (bool redMetal);
    void placeSelectorAndTitle();
    void makeInnerTabsTransparent();

    SynthAudioProcessor& processor;
    SynthAudioProcessorEditor& editor;
    CustomLookAndFeel lookAndFeel;
    TabLayoutMetrics metrics;
    PageBackground background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscTab)
};
