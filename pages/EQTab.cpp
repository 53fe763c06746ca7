#include "pages/EQTab.h"

EQTab::EQTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e) : processor (p), editor (e)
{
    juce::ignoreUnused (processor, editor);
    setLookAndFeel (&lookAndFeel);
}

EQTab::~EQTab() { setLookAndFeel (nullptr); }

void EQTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void EQTab::showValue (juce::Component&, const juce::String&, float, const juce::String&, const juce::String&, int) {}

void EQTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void EQTab::resized() { metrics = TabLayoutMetrics::forPage (getWidth(), getHeight()); }
