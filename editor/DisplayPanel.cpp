#include "editor/DisplayPanel.h"

DisplayPanel::DisplayPanel (SynthAudioProcessor& p) : processor (p)
{
    juce::ignoreUnused (processor);
    setInterceptsMouseClicks (false, false);
}

void DisplayPanel::setMode (int newMode)
{
    if (newMode == mode)
        return;

    mode = newMode;
    repaint();
}
