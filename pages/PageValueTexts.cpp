/*
 * Formats the strip messages that the pages share, working from plain values.
 */
#include "pages/PageValueTexts.h"

#include "editor/PageLayout.h"

#include <cmath>

juce::String valueMessage (const juce::String& label, const juce::Component* control, double value,
                           const juce::String& suffix, int decimals)
{
    return label + ": " + formatValueText (control, value, suffix, decimals) + suffix;
}

juce::String outputVolumeText (double gain)
{
    // The negated test also sends NaN to "Mute".
    if (! (gain > 0.0))
        return "Mute";

    double decibels = 20.0 * std::log10 (gain);
    // Snaps levels that would otherwise print as "-0.0" to zero.
    if (std::abs (decibels) < 0.05)
        decibels = 0.0;
    return juce::String (decibels, 1) + " dB";
}

juce::String filterMixMessage (double mix)
{
    // A mix of 0.25 gives 25, so the message reads "75% / 25%".
    const int share2 = juce::roundToInt (mix * 100.0);
    return "Filter Mix: " + juce::String (100 - share2) + "% / " + juce::String (share2) + "%";
}
