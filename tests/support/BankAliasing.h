#pragma once

#include "support/BankRender.h"

#include <juce_core/juce_core.h>

#include <vector>

// Aliasing of the factory bank where it lands (see FoldedPartials.h): each preset plays one note
// at C6, high enough that the folds of its drives, shapers and raw tables fall in the audible band.
namespace bankRender
{
constexpr int aliasingProbeKey = 84; // C6

// The record as the aliasing probe plays it: without arpeggiator, modulators and time effects,
// and with every oscillator on its own pitch (no fine tuning, Fat, unison or drift), so that each
// partial and each fold sits on a line that can be predicted. Spreading copies of a partial moves
// where its folds land, not how much folds. Each oscillator starts at a random phase: detuned
// oscillators pass through every phase relation while a note is held, and the strikes draw them.
juce::var forAliasingProbe (const juce::var& record);

// The pitches of the record's sounding oscillators at the probe's key.
std::vector<double> probeFundamentals (const juce::var& record);

// Per preset in bank order, the folded partials' energy against the note's (dB) on every strike;
// presets the filter leaves out get no strikes.
std::vector<OverStrikes> foldedPartialsAtC6 (const NameFilter& include = {});
} // namespace bankRender
