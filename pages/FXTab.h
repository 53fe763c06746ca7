#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/CustomLookAndFeel.h"
#include "editor/PageLayout.h"

class SynthAudioProcessor;
class SynthAudioProcessorEditor;

// The page of the master effects: modulation effect, delay, grit and reverb. For now it paints
// the shared page background and offers the editor's page operations as hooks that do nothing
// yet.
class FXTab : public juce::Component
{
public:
    FXTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~FXTab() override;

    // Re-colours the page's look-and-feel and children, then lays out and repaints.
    void refreshTheme();
    // Draw a new setting of the page's parameters, or jitter the current one.
    void randomize() {}
    void mutate() {}
    // Moves the page's controls to the current parameter values without notification.
    void syncFromParameters() {}
    // The value message of a control: caption, ": ", value and unit, keyed by the parameter id.
    void showValue (juce::Component& control, const juce::String& label, float value, const juce::String& helpKey,
                    const juce::String& suffix, int decimals);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    SynthAudioProcessor& processor;
    SynthAudioProcessorEditor& editor;
    CustomLookAndFeel lookAndFeel;
    TabLayoutMetrics metrics;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXTab)
};
