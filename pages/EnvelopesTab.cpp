#include "pages/EnvelopesTab.h"

EnvelopesTab::EnvelopesTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e) : processor (p), editor (e)
{
    juce::ignoreUnused (processor, editor);
    setLookAndFeel (&lookAndFeel);
}

EnvelopesTab::~EnvelopesTab() { setLookAndFeel (nullptr); }

void EnvelopesTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void EnvelopesTab::showValue (juce::Component&, const juce::String&, float, const juce::String&, const juce::String&, int) {}

void EnvelopesTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void EnvelopesTab::resized() { metrics = TabLayoutMetrics::forPage (getWidth(), getHeight()); }
