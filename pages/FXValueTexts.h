#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The value messages of the FX page's knobs, as pure functions of the knob's parameter id, its
// value and (where the decimals are automatic) its step.

// The modulation rate curve: v^2 x k + 0.01 Hz, k = 2.99 for Chorus and Flanger (type index 0
// and 1, or no type) and 9.99 for Phaser (2).
double modRateHz (double knobValue, int modTypeIndex);

// The fewest decimals (0 to 6) that show one knob step of the rate at this value: the step
// below v, or above it at v = 0.
int modRateDecimals (double knobValue, double interval, int modTypeIndex);

// The message of the page's knob on parameterId at value: label, ": ", value and unit
// ("Mod Depth: 0.60", "Mod Rate: 0.49 Hz", "Final Volume (after FX and EQ): Mute"). knob gives
// the step for automatic decimals; modTypeIndex is the Type box's item index (-1 for none).
// Empty for an id that has no knob on the page.
juce::String fxValueMessage (const juce::String& parameterId, const juce::Slider& knob, double value, int modTypeIndex);
