#include "pages/FilterTab.h"

FilterTab::FilterTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e) : processor (p), editor (e)
{
    juce::ignoreUnused (processor, editor);
    setLookAndFeel (&lookAndFeel);
}

FilterTab::~FilterTab() { setLookAndFeel (nullptr); }

void FilterTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void FilterTab::showValue (juce::Component&, const juce::String&, float, const juce::String&, const juce::String&, int) {}

void FilterTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void FilterTab::resized() { metrics = TabLayoutMetrics::forPage (getWidth(), getHeight()); }
