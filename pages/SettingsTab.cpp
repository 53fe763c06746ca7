#include "pages/SettingsTab.h"

SettingsTab::SettingsTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e) : processor (p), editor (e)
{
    juce::ignoreUnused (processor, editor);
    setLookAndFeel (&lookAndFeel);
}

SettingsTab::~SettingsTab() { setLookAndFeel (nullptr); }

void SettingsTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void SettingsTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void SettingsTab::resized() { metrics = TabLayoutMetrics::forPage (getWidth(), getHeight()); }
