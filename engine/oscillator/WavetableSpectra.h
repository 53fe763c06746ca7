#pragma once

#include "engine/ChoiceTypes.h"

// The harmonic recipes of the built-in tables. Each table morphs with e in 0..1; harmonics are
// numbered from 1. Tables with a simple closed form also give their full-band shape directly,
// which draws without the Gibbs ripple of the summed harmonics.
namespace WavetableSpectra
{
// Amplitude of harmonic n (1..1023) of a spectrally defined table ("Classic" .. "Glass",
// "Triangle", "Vowels") at morph e.
double amplitude (WavetableId table, int harmonic, double e) noexcept;

// Start phase of harmonic n in radians: scattered for "Grain", 0 for every other table.
double phase (WavetableId table, int harmonic) noexcept;

// "Wavefold" is defined in the time domain: sample t (0..2047) of its cycle at morph e.
double wavefoldSample (int t, double e) noexcept;

// True for the tables whose display row comes from a closed form instead of level 0.
bool hasClosedFormDisplay (WavetableId table) noexcept;

// Closed-form display shape ("Classic", "Hollow", "Triangle") at cycle position t in [0, 1).
double closedFormDisplaySample (WavetableId table, double t, double e) noexcept;
} // namespace WavetableSpectra
