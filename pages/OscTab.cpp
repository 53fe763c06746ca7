#include "pages/OscTab.h"

OscTab::OscTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e) : processor (p), editor (e)
{
    juce::ignoreUnused (processor, editor);
    setLookAndFeel (&lookAndFeel);
}

OscTab::~OscTab() { setLookAndFeel (nullptr); }

void OscTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void OscTab::showValue (juce::Component&, const juce::String&, float, const juce::String&, const juce::String&, int) {}

void OscTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void OscTab::resized() { metrics = TabLayoutMetrics::forPage (getWidth(), getHeight()); }
