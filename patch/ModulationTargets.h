#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

#include "engine/ChoiceTypes.h"
#include "patch/ModulatorParameters.h"
#include "patch/RandomSource.h"

// The modulation targets as the randomize, mutate and evolve operations see them: which make
// no sound in the current patch, a weighted random choice among the audible ones, the room a
// modulator has on an amp or filter envelope setting, and the targets a modulator may be moved
// to. Message thread only.

// Shapes gentle enough for a modulator on the amplitude envelope.
constexpr std::array<int, 3> calmLfoWaves{ (int) LfoWave::sine, (int) LfoWave::triangle, (int) LfoWave::smoothRandom };
// The fastest rate allowed on an amplitude-envelope target (a lower index is faster).
constexpr int calmLfoRateIndex = (int) LfoSyncRate::half;
constexpr float calmLfoSpeedHz = 2.0f;
constexpr float calmEnvelopeTimeSeconds = 0.02f;

// A target that moves an amp or filter envelope setting, which has little room to move.
struct EnvelopeTargetLimit
{
    int target;
    int parameter; // ParameterIndex
    bool isLevel; // 0..1, else a time of 0.001..5 s
    bool isAmp; // a modulator on it is calmed
};
extern const std::array<EnvelopeTargetLimit, 14> envelopeTargetLimits;

// A target a retarget may move a modulator to, with the parameter it moves.
struct MovableTarget
{
    int target;
    int parameter; // ParameterIndex
};
extern const std::array<MovableTarget, 13> movableModulationTargets;

// Where target draws come from: A (global volume), B (filter 1 and amp decay), C (a few
// audible sound settings), D (every other target).
std::vector<int> modulationTargetGroup (int group);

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
