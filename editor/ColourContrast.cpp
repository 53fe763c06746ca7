/*
 * Measures how well two colours read against each other and searches for replacement colours.
 * readableBehind and towardsUntilDistinct both try a fixed number of evenly spaced blends,
 * starting with the unchanged colour, and return the first that passes every contrast test, or a
 * fallback colour when none passes.
 */
#include "editor/ColourContrast.h"

#include <cmath>

namespace ColourContrast
{
namespace
{
double linear (juce::uint8 channel)
{
    const double c = channel / 255.0;
    // The standard sRGB curve: a dark channel such as 10 gives 10 / 255 = 0.0392, which is at most
    // 0.04045, so it is scaled linearly to about 0.00304; 255 maps to exactly 1.
    return c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
}
} // namespace

double relativeLuminance (juce::Colour colour)
{
    return 0.2126 * linear (colour.getRed()) + 0.7152 * linear (colour.getGreen()) + 0.0722 * linear (colour.getBlue());
}

double contrastRatio (juce::Colour a, juce::Colour b)
{
    const double la = relativeLuminance (a), lb = relativeLuminance (b);
    // The lighter luminance always goes on top, so the order of a and b does not matter: white on
    // black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

juce::Colour readableBehind (juce::Colour text, juce::Colour accent, juce::Colour background, double minimumRatio)
{
    const bool lightText = relativeLuminance (text) > relativeLuminance (background);
    const auto away = lightText ? juce::Colours::black : juce::Colours::white;
    const auto opaqueAccent = accent.withAlpha (1.0f);
    const auto opaqueBackground = background.withAlpha (1.0f);

    constexpr int steps = 20;
    // Fractions run from 0 (the accent itself) to 0.95 in steps of 0.05; the pure extreme is
    // reached only by the return after the loop.
    for (int step = 0; step < steps; ++step)
    {
        const auto candidate = opaqueAccent.interpolatedWith (away, (float) step / (float) steps);
        // The halfway blend of background and candidate.
        const auto faint = opaqueBackground.interpolatedWith (candidate, 0.5f);
        if (contrastRatio (text, candidate) >= minimumRatio && contrastRatio (text, faint) >= minimumRatio)
            return candidate;
    }
    return away;
}

juce::Colour towardsUntilDistinct (juce::Colour colour, juce::Colour target,
                                   std::initializer_list<juce::Colour> backgrounds, double minimumRatio)
{
    constexpr int steps = 40;
    for (int step = 0; step < steps; ++step)
    {
        // Fractions run from 0 to 0.975, so step 0 tests the colour unchanged; with an empty
        // background list, distinct stays true and that first step is returned.
        const auto candidate = colour.interpolatedWith (target, (float) step / (float) steps);
        bool distinct = true;
        for (const auto& background : backgrounds)
            distinct = distinct && contrastRatio (candidate, background) >= minimumRatio;
        if (distinct)
            return candidate;
    }
    return target;
}
} // namespace ColourContrast
