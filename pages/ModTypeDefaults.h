#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The settings a modulation type starts from when the user picks it: plain rate, depth and
// feedback, and for the chorus also its delay (the others keep the delay as it is).
struct ModTypeDefaults
{
    float rate, depth, feedback;
    std::optional<float> delay;
};

// The defaults of type index 0 (Chorus), 1 (Flanger) or 2 (Phaser); none for another index.
std::optional<ModTypeDefaults> modTypeDefaults (int typeIndex);

// Writes the defaults of a type as plain values, each through its parameter's range and
// notifying the host; an id the tree lacks is skipped, an unknown type writes nothing. Only
// for the user's own choice of type: a type that comes from the host or a preset arrives with
// the settings that belong to it.
void writeModTypeDefaults (juce::AudioProcessorValueTreeState& tree, int typeIndex);
