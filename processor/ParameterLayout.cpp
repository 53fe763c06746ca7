#include "processor/ParameterLayout.h"

// Placeholder tables until the full layout lands.
const std::array<const char*, numParameterIndices> parameterIds {};
const std::array<const char*, numParameterIndices> parameterDisplayNames {};

juce::StringArray wavetableNames()
{
    return { "Original", "Classic", "Hollow", "Metal", "Soft", "Grain", "Reed",
             "Glass", "Pulse", "Sync", "Triangle", "Vowels", "Wavefold" };
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    return {};
}
