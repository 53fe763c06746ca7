#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

#include "engine/ChoiceTypes.h"
#include "patch/ModulationTargets.h"
#include "patch/ModulatorParameters.h"
#include "patch/RandomSource.h"

// The LFO and modulation-envelope share of the editor's "Randomize" and "Mutate", and the
// evolve step that ends every "Mutate". Free functions over the processor's parameter tree,
// message thread only; every change is one setValueNotifyingHost without a gesture.
//
// Every operation skips a field the modulator lacks (see ModulatorParameters.h).
//
// Draws happen in the written order, each into its own named local (C++ leaves the order of
// operands open), so a scripted source reproduces a run. The re-draw operations take two
// sources: their own draws, and the shared one the target choice uses.

// The LfoSyncRate indices a re-drawn LFO mostly takes ("2/1", "1/1", "1/2", "1/3", "1/4").
constexpr std::array<int, 5> lfoRandomRates{ (int) LfoSyncRate::two, (int) LfoSyncRate::whole, (int) LfoSyncRate::half,
                                             (int) LfoSyncRate::third, (int) LfoSyncRate::quarter };
// The sources of a page's Randomize and of a re-draw: a randomly seeded generator of their own,
// and the shared system generator that target choices draw from.
struct FreshModulatorDraws
{
    juce::Random own;
    JuceRandomSource random{ own };
    JuceRandomSource shared{ juce::Random::getSystemRandom() };
};

// Sync (70 %), a speed of 0.1 to 8 Hz, and on.
void randomizeLfoTiming (juce::AudioProcessorValueTreeState& tree, int number, RandomSource& random);

// Re-draw one modulator (number outside 1..4 does nothing).
void randomizeLfo (juce::AudioProcessorValueTreeState& tree, int number, RandomSource& random,
                   RandomSource& targetRandom);
void randomizeEnvelope (juce::AudioProcessorValueTreeState& tree, int number, RandomSource& random,
                        RandomSource& targetRandom);

// A page's Randomize: all four reset, then LFO 1 (envelope 1) drawn, and each next one with
// probability 0.5 (0.3) until the first miss; drawn modulators get different targets.
void randomizeLfos (juce::AudioProcessorValueTreeState& tree, RandomSource& random, RandomSource& targetRandom);
void randomizeEnvelopes (juce::AudioProcessorValueTreeState& tree, RandomSource& random, RandomSource& targetRandom);

// Moves a non-zero depth by 0.01 to 0.2 in magnitude, held to 0.01..1 and never across zero (a
// step into a bound turns round). Unless forced it happens half the time. Returns whether it wrote.
bool mutateModulatorDepth (juce::AudioProcessorValueTreeState& tree, const juce::String& depthId, RandomSource& random,
                           bool force);

// With the given probability moves a choice of count items one step up or down, held to its range.
void mutateChoiceParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, const juce::String& id,
                            int count, float probability);

// A page's Mutate: nudges the active modulators (on, depth not zero); at least one depth moves
// when any is active. Targets, switches, timing, phase and mode stay.
void mutateLfos (juce::AudioProcessorValueTreeState& tree, RandomSource& random);
void mutateEnvelopes (juce::AudioProcessorValueTreeState& tree, RandomSource& random);

// Re-aims an active modulator at a movable target nobody uses, with at most 0.15 depth; an
// envelope needs room in its depth's direction. False (and no change) when none is free.
bool retargetModulator (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, RandomSource& random);

// The evolve step of "Mutate".
struct ModulatorSlot
{
    bool isLfo = true;
    int number = 0; // 1..4
};

enum class EvolveAction
{
    none,
    silence, // depth 0
    redraw, // a spare modulator drawn anew
    retarget, // an active modulator re-aimed
};

struct EvolveStep
{
    EvolveAction action = EvolveAction::none;
    ModulatorSlot slot;
};

// Active: |depth| > 0.001, a target, on. Spare: the inactive ones of a kind with fewer than two
// active, LFOs first.
std::vector<ModulatorSlot> activeModulatorSlots (juce::AudioProcessorValueTreeState& tree);
std::vector<ModulatorSlot> spareModulatorSlots (juce::AudioProcessorValueTreeState& tree);

// Decides the evolve step: 7 % of the time something happens (silence 1 %, re-draw 4 %,
// retarget 2 %), to a slot drawn from the list the action works on; none when that is empty.
EvolveStep chooseEvolveStep (juce::AudioProcessorValueTreeState& tree, RandomSource& random);

// Chooses the evolve step and carries it out. The choice, a retarget and a re-drawn modulator's
// target draw from random; the re-drawn modulator's own settings from redrawRandom.
EvolveStep evolveModulators (juce::AudioProcessorValueTreeState& tree, RandomSource& random,
                             RandomSource& redrawRandom);
