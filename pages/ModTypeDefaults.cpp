/*
 * Gives each modulation type index the plain rate, depth, feedback and optional delay it starts
 * from, and writes them into the tree through setParameterPlain.
 */
#include "pages/ModTypeDefaults.h"

#include "patch/ParameterMutation.h"

std::optional<ModTypeDefaults> modTypeDefaults (int typeIndex)
{
    switch (typeIndex)
    {
        case 0: return ModTypeDefaults{ 0.4f, 0.6f, 0.0f, 0.28f };
        case 1: return ModTypeDefaults{ 0.28f, 0.8f, 0.8f, std::nullopt };
        case 2: return ModTypeDefaults{ 0.14f, 0.8f, 0.8f, std::nullopt };
        default: return std::nullopt;
    }
}

void writeModTypeDefaults (juce::AudioProcessorValueTreeState& tree, int typeIndex)
{
    const auto defaults = modTypeDefaults (typeIndex);
    if (! defaults.has_value())
        return;

    setParameterPlain (tree, "modRate", defaults->rate);
    setParameterPlain (tree, "modDepth", defaults->depth);
    // Only index 0 carries a delay; types 1 and 2 leave modDelay as it is.
    if (defaults->delay.has_value())
        setParameterPlain (tree, "modDelay", *defaults->delay);
    setParameterPlain (tree, "modFeedback", defaults->feedback);
}
