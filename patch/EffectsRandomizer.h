#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "patch/RandomSource.h"

// The effect part of the editor's "Randomize" and "Mutate": modulation effect, delay, grit,
// reverb and the final volume. Message thread only. Parameters are written one at a time and
// notify the host, without gestures. Draws happen in exactly the order of the code (each into
// its own named local), so a scripted source reproduces a run; a parameter the tree lacks is
// skipped but its draws are still made.

// Resets the effects to a plain base setting, then switches each effect on by chance and draws
// its settings: the modulation with one of its types' settings, the delay with a division near
// 1/8, grit as warm, tube and crush shares, the reverb with a mode and all its dials. When no
// effect came on, the 1/8 delay does, and half the time a small reverb. The volume falls with
// the grit drive: 0.8 - 0.25 x (warm + tube).
void randomizeEffects (juce::AudioProcessorValueTreeState& tree, RandomSource& random);

// Applies the mutate step to the settings of the effects that are on (only the dial that the
// modulation type or reverb mode uses of those that share a cell). When no setting moved, one
// of them takes a step. Switches, type, mode, delay time and volume never move.
void mutateEffects (juce::AudioProcessorValueTreeState& tree, RandomSource& random);
