#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

// Readability of one colour on another, measured as the web's accessibility guidelines do:
// relative luminance from linearised sRGB, and the ratio (L1 + 0.05) / (L2 + 0.05) of the
// lighter to the darker, from 1 (same) to 21 (black on white). Alpha is ignored.
namespace ColourContrast
{
double relativeLuminance (juce::Colour colour);
double contrastRatio (juce::Colour a, juce::Colour b);

// The accent moved, in small steps, towards black under light text and towards white under
// dark text until the text reads on it at minimumRatio or more, both as it is and at half
// strength over the background (a text field draws its selection so while it lacks focus).
juce::Colour readableBehind (juce::Colour text, juce::Colour accent, juce::Colour background, double minimumRatio);

// The colour moved, in small steps, towards target until it stands at minimumRatio or more
// against every one of the backgrounds; target itself when no step gets there. A colour that
// already stands out is kept.
juce::Colour towardsUntilDistinct (juce::Colour colour, juce::Colour target,
                                   std::initializer_list<juce::Colour> backgrounds, double minimumRatio);
} // namespace ColourContrast
