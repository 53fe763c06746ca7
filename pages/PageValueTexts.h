#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The value messages the pages show in the message strip, as pure functions of the value (and
// of the control's step where the decimals are automatic).

// label + ": " + the value (formatValueText) + suffix; "Cutoff: 440 Hz".
juce::String valueMessage (const juce::String& label, const juce::Component* control, double value,
                           const juce::String& suffix, int decimals);

// The final output volume as a level: "Mute" at 0 or below, else decibels with one decimal
// ("-1.9 dB" for 0.8; anything that rounds to zero is "0.0 dB").
juce::String outputVolumeText (double gain);

// The two filters' shares of the parallel mix, filter 1 first: "Filter Mix: 75% / 25%".
juce::String filterMixMessage (double mix);
