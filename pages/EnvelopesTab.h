#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "editor/CustomLookAndFeel.h"
#include "editor/PageLayout.h"
#include "editor/PanelComboBox.h"
#include "pages/ModulatorPages.h"

class SynthAudioProcessor;
class SynthAudioProcessorEditor;

// The controls of one modulation envelope, owned by the page (not a component). Envelopes 3
// and 4 have no Enable, and their Decay and Sustain knobs exist unbound and hidden. The
// bindings come last, so they are destroyed before the controls they observe.
struct EnvelopeSection : ModulatorSectionControls
{
    juce::Slider attack;
    juce::Label attackCaption;
    juce::Slider decay;
    juce::Label decayCaption;
    juce::Slider sustain;
    juce::Label sustainCaption;
    juce::Slider release;
    juce::Label releaseCaption;
    std::unique_ptr<SliderAttachment> attackAttachment, decayAttachment, sustainAttachment, releaseAttachment;
};

// The "Envelopes" page: envelopes 1 and 2 in the upper side panels, 3 and 4 in the lower strip.
// A click on a section shows that envelope in the display panel. Message thread only.
class EnvelopesTab : public juce::Component
{
public:
    EnvelopesTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~EnvelopesTab() override;

    // Re-colours the page's look-and-feel and children, then lays out and repaints. The target
    // boxes keep their items: refilling a bound box would drop its modulation.
    void refreshTheme();
    // Draw new envelopes, or nudge the active ones (then sync the knobs).
    void randomize();
    void mutate();
    // Moves the knobs to the current parameter values without notification.
    void syncFromParameters();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

    static constexpr int numSections = 4;
    std::array<EnvelopeSection, numSections> sections;

private:
    void setupEnvelope (int index, int number);

    SynthAudioProcessor& processor;
    SynthAudioProcessorEditor& editor;
    CustomLookAndFeel lookAndFeel;
    TabLayoutMetrics metrics;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopesTab)
};
