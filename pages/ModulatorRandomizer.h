#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

#include "pages/RandomSource.h"

// The LFO and modulation-envelope share of the editor's "Randomize" and "Mutate", and the
// evolve step that ends every "Mutate". Free functions over the processor's parameter tree,
// message thread only; every change is one setValueNotifyingHost without a gesture.
//
// A modulator is an LFO or a modulation envelope, number 1 to 4. Its parameter ids are "lfo" or
// "modEnv", the number and a field ("lfo3Depth", "modEnv1Enable"); LFO 3 and 4 lack Enable,
// Sync, Rate, Phase and Mode, envelopes 3 and 4 lack Enable, Decay and Sustain. Every operation
// skips a field the modulator lacks.
//
// Draws happen in the written order, each into its own named local (C++ leaves the order of
// operands open), so a scripted source reproduces a run. The re-draw operations take two
// sources: their own draws, and the shared one the target choice uses.

namespace ModulatorTargets
{
constexpr int off = 0;
constexpr int count = 86; // 0 ("Off") to 85
constexpr int globalVolume = 29;
constexpr int globalOctave = 28;
} // namespace ModulatorTargets

// The LfoSyncRate indices a re-drawn LFO mostly takes ("2/1", "1/1", "1/2", "1/3", "1/4").
constexpr std::array<int, 5> lfoRandomRates { 8, 6, 4, 3, 2 };
// Shapes gentle enough for a modulator on the amplitude envelope: Sine, Triangle, Smooth Random.
constexpr std::array<int, 3> calmLfoWaves { 0, 1, 8 };
// The slowest rate index allowed on an amplitude-envelope target ("1/2"; lower is faster).
constexpr int calmLfoRateIndex = 4;
constexpr float calmLfoSpeedHz = 2.0f;
constexpr float calmEnvelopeTimeSeconds = 0.02f;

// A target that moves an amp or filter envelope setting, which has little room to move.
struct EnvelopeTargetLimit
{
    int target;
    const char* parameterId;
    bool isLevel; // 0..1, else a time of 0.001..5 s
    bool isAmp;   // a modulator on it is calmed
};
extern const std::array<EnvelopeTargetLimit, 14> envelopeTargetLimits;

// A target a retarget may move a modulator to, with the parameter it moves.
struct MovableTarget
{
    int target;
    const char* parameterId;
};
extern const std::array<MovableTarget, 13> movableModulationTargets;

// Where target draws come from: A (global volume), B (filter 1 and amp decay), C (a few
// audible sound settings), D (every other target).
std::vector<int> modulationTargetGroup (int group);

// The sources of a page's Randomize and of a re-draw: a randomly seeded generator of their own,
// and the shared system generator that target choices draw from.
struct FreshModulatorDraws
{
    juce::Random own;
    JuceRandomSource random { own };
    JuceRandomSource shared { juce::Random::getSystemRandom() };
};

// The parameter id of a modulator's field.
juce::String modulatorParameterId (bool isLfo, int number, const juce::String& field);

// Depth is given as a plain value (-1..1); every other field as a normalised value, so a choice
// is index / (count - 1). A missing field is skipped.
void setModulatorParameter (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                            float value);

// The plain value of a field, or fallback when the modulator lacks it.
float modulatorPlainValue (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, const juce::String& field,
                           float fallback = 0.0f);

// On: Enable at 0.5 or above, and always without an Enable field.
bool isModulatorOn (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number);

// The targets whose destination makes no sound in the current patch: the octave, the EQ, muted
// oscillators, the noise shape while it is silent, unused filters, the mix outside Parallel and
// effect controls that are off or not shown.
std::vector<int> inactiveModulationTargets (juce::AudioProcessorValueTreeState& tree);

// A weighted draw among the four groups (without the excluded ids; an empty group weighs 0),
// then a uniform draw within the group. -1 when nothing is left.
int chooseRandomModulationTarget (RandomSource& random, float weightA, float weightB, float weightC, float weightD,
                                  const std::vector<int>& excluded);

// Keeps a modulator that was just aimed at an amp or filter envelope setting within the room
// that setting has (shared with the other modulators on it), at whole depth steps, target "Off"
// when nothing is left; a modulator on an amp setting is also calmed (gentle wave, slow speed
// and rate, envelope times of at least 20 ms). Other targets and -1 change nothing.
void limitModulatorOnEnvelopeTarget (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, int target,
                                     RandomSource& random);

// Sync (70 %), a speed of 0.1 to 8 Hz, and on.
void randomizeLfoTiming (juce::AudioProcessorValueTreeState& tree, int number, RandomSource& random);

// Re-draw one modulator (number outside 1..4 does nothing).
void randomizeLfo (juce::AudioProcessorValueTreeState& tree, int number, RandomSource& random, RandomSource& targetRandom);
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
    silence,  // depth 0
    redraw,   // a spare modulator drawn anew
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

// Decides the evolve step: 7 % of the time something happens (silence 1 %, re-draw 2 %,
// retarget 4 %), to a slot drawn from the list the action works on; none when that is empty.
EvolveStep chooseEvolveStep (juce::AudioProcessorValueTreeState& tree, RandomSource& random);
