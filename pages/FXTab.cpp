#include "pages/FXTab.h"

FXTab::FXTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e) : processor (p), editor (e)
{
    juce::ignoreUnused (processor, editor);
    setLookAndFeel (&lookAndFeel);
}

FXTab::~FXTab() { setLookAndFeel (nullptr); }

void FXTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void FXTab::showValue (juce::Component&, const juce::String&, float, const juce::String&, const juce::String&, int) {}

void FXTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void FXTab::resized() { metrics = TabLayoutMetrics::forPage (getWidth(), getHeight()); }
