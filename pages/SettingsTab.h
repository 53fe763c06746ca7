#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/CustomLookAndFeel.h"
#include "editor/PageLayout.h"

class SynthAudioProcessor;
class SynthAudioProcessorEditor;

// The page of the performance, arpeggiator, theme and links. For now it paints the shared page
// background and offers the editor's page operations as hooks that do nothing yet.
class SettingsTab : public juce::Component
{
public:
    SettingsTab (SynthAudioProcessor& processor, SynthAudioProcessorEditor& editor);
    ~SettingsTab() override;

    // Re-colours the page's look-and-feel and children, then lays out and repaints.
    void refreshTheme();


    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    SynthAudioProcessor& processor;
    SynthAudioProcessorEditor& editor;
    CustomLookAndFeel lookAndFeel;
    TabLayoutMetrics metrics;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsTab)
};
