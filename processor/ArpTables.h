#pragma once

#include "engine/ChoiceTypes.h"

#include <cstdint>

// Fixed tables of the arpeggiator and the step-length rule derived from them.

struct ArpChordShape
{
    int numOffsets;
    int offsets[4]; // semitones added to each held note
};

constexpr int arpNumChords = (int) ArpChord::count;
constexpr int arpNumRates = (int) ArpRate::count;
constexpr int arpNumRhythms = (int) ArpRhythm::count;
constexpr int arpMaxRhythmLength = 8;

extern const ArpChordShape arpChordIntervals[arpNumChords];
extern const double arpBeatsPerStep[arpNumRates];
extern const int arpRhythmLengths[arpNumRhythms];
extern const std::uint8_t arpRhythmSteps[arpNumRhythms][arpMaxRhythmLength]; // 0 rest, 1 hit, 2 accent

// Tempo range the step timeline accepts: anything not above 1 BPM (including NaN) counts as
// 120 BPM, and absurd host tempos are capped so steps never shrink to a handful of samples.
constexpr double arpDefaultTempo = 120.0;
constexpr double arpMaximumTempo = 999.0;
double arpEffectiveTempo (double tempo) noexcept;

// Samples of the even (0, 2, ...) and odd (1, 3, ...) steps of a rhythm pattern.
struct ArpStepLengths
{
    int even;
    int odd;
};

ArpStepLengths computeArpStepLengths (int rate, int rhythm, double tempo, double sampleRate) noexcept;

// Velocity of a step with value 1 (hit) or 2 (accent) in the given rhythm.
int arpStepVelocity (int rhythm, int stepValue, int lastVelocity) noexcept;
