#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The sounds the benchmark renders: two factory presets and a heaviest patch that keeps every
// stage of the engine busy. Values are plain parameter values (Hertz, seconds, choice indices).

struct ParameterSetting
{
    juce::String id;
    float value = 0.0f;
};

struct BenchPatch
{
    juce::String name;
    std::vector<ParameterSetting> settings;
    // The three oscillators step through the bank tables during the run, so their table
    // crossfades never settle.
    bool cyclesTables = false;
};

namespace BenchPatches
{
// Factory presets measured by name, in this order.
inline const juce::StringArray presetNames{ "INIT - Default", "BASS - Bumblebee" };

constexpr const char* heaviestName = "HEAVIEST";

// Seconds between two table steps of a patch that cycles its tables (a crossfade takes about
// 70 ms, so the next step always starts during the last one).
constexpr double tableStepSeconds = 0.04;

// The table oscillator k reads at table step n: every bank table in turn, the three
// oscillators a third of the bank apart.
int tableAt (int oscillator, int step) noexcept;

// Held notes of a scenario: an A for one note, else notes two semitones apart from 40 up.
std::vector<int> heldNotes (int count);

// Makes every held note its own voice: the arpeggiator and mono mode off.
void addPolyphonicPlay (BenchPatch& patch);

// The patch named presetName from the bank's records, with polyphonic play; false when the
// bank holds no preset of that name.
bool patchFromPresetRecords (const juce::Array<juce::var>& records, const juce::String& presetName, BenchPatch& patch);

// Three oscillators on bank tables crossfading while LFOs move their positions, Fat 1 with
// jitter, unison, drift and phase randomisation, noise, two ladder filters in series with both
// drives, all four LFOs and modulation envelopes on voice targets, every master effect on with
// the reverb in "Shimmer" and every equaliser band on.
BenchPatch heaviestPatch();

// Every preset of the records in bank order, each with polyphonic play.
std::vector<BenchPatch> bankPatches (const juce::Array<juce::var>& records);

// The presets of presetNames from the records (or an error naming the missing one), then the
// heaviest patch.
bool allPatches (const juce::Array<juce::var>& records, std::vector<BenchPatch>& patches, juce::String& error);
} // namespace BenchPatches
