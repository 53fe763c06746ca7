#pragma once

#include <juce_core/juce_core.h>

// The knobs of the oscillator page, as far as their value messages differ.
enum class OscKnob
{
    position,
    coarse,
    fine,
    fat,
    mix, // per oscillator
    noiseType,
    noiseAttack,
    noiseDecay,
    noiseFilter,
    noiseMix,
    volume,
    drift,
    phaseRandom,
    unison,
    ampAttack,
    ampDecay,
    ampSustain,
    ampRelease
};

// A knob's value message for the strip. named: the text names a state (a wave shape, a noise
// colour, "Off", the filter frequency) and is shown whenever the editor's own rule allows;
// numeric texts (the volume's "Mute" too) also need the user on the knob.
struct OscValueText
{
    juce::String text;
    juce::String helpKey; // the knob's parameter id
    bool named = false;
};

// The message of knob kind of oscillator (1 to 3; ignored by the other knobs) at value, the
// knob's plain value. tableIndex is the oscillator's table choice (0 "Original" or less: no
// selection), used by Position only. The decimals follow the parameters' steps (0.01 -> 2,
// 0.001 -> 3, 1 -> none).
OscValueText oscValueText (OscKnob kind, int oscillator, float value, int tableIndex);

// The parameter id a knob is bound to.
juce::String oscKnobParameterId (OscKnob kind, int oscillator);
