#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/CustomLookAndFeel.h"
#include "editor/PageLayout.h"

class SynthAudioProcessor;
class SynthAudioProcessorEditor;

// The page of the two voice filters, their envelopes and the routing. For now it paints the
// shared page background and offers the editor's page operations as hooks that do nothing yet.
class FilterTab : public juce::Component
{
public:
    FilterTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~FilterTab() override;

    // Re-colours the page's look-and-feel and children, then lays out and repaints.
    void refreshTheme();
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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterTab)
};
