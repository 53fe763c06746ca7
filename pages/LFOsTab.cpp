#include "pages/LFOsTab.h"

LFOsTab::LFOsTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e) : processor (p), editor (e)
{
    juce::ignoreUnused (processor, editor);
    setLookAndFeel (&lookAndFeel);
}

LFOsTab::~LFOsTab() { setLookAndFeel (nullptr); }

void LFOsTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void LFOsTab::showValue (juce::Component&, const juce::String&, float, const juce::String&, const juce::String&, int) {}

void LFOsTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void LFOsTab::resized() { metrics = TabLayoutMetrics::forPage (getWidth(), getHeight()); }
