#pragma once

#include "HostedPlugin.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <random>

// What every scenario of the conformance battery checks on every rendered sample: finite, not
// subnormal, never above the limiter's ceiling; and, after the keys are released, silence
// inside the tail the plug-in reports.
namespace battery
{
constexpr float limiterCeiling = 0.891f;
// Below this the output counts as silent (-100 dBFS).
constexpr float silenceLevel = 1.0e-5f;
// How long the output must stay silent for a tail to count as over.
constexpr double silenceConfirmSeconds = 1.0;
// The longest release is as long as the reported tail; the filters and the equaliser after the
// envelope ring on for a few milliseconds below -60 dBFS, which the check allows.
constexpr double ringOutSeconds = 0.02;

// Accumulates the invariants over everything one scenario renders.
struct OutputWatch
{
    void add (const juce::AudioBuffer<float>& buffer);
    // Adds a failure to the test for each broken invariant, naming the scenario.
    void expectClean (const juce::String& scenario) const;

    juce::int64 samples = 0, nonFinite = 0, subnormal = 0;
    float peak = 0.0f;
};

float peakOf (const juce::AudioBuffer<float>& buffer);

// Renders after the last note-off in blocks of blockSize until the output has stayed silent
// for silenceConfirmSeconds; true when that silence began inside the reported tail (plus the
// ring-out). Everything
// rendered goes to the watch; the seconds until silence go to secondsToSilence.
bool tailEndsInSilence (HostedPlugin& plugin, OutputWatch& watch, int blockSize, double* secondsToSilence = nullptr);

// Sets hosted parameters by id to plain values; fails the test for an unknown id.
void setPlain (HostedPlugin& plugin, std::initializer_list<std::pair<const char*, double>> values);

// The arpeggiator as the layout ships it latches held notes; scenarios that test note-offs
// switch the latch off so that a note-off alone must end every note.
void unlatch (HostedPlugin& plugin);

// The hosted parameters that belong to the plug-in (neither bypass nor the controller stand-ins).
std::vector<juce::AudioProcessorParameter*> ownParameters (HostedPlugin& plugin);

// The plug-in's own chunk inside a state the host saved, and a host state carrying other bytes
// as the plug-in's chunk (as a project file with a damaged or older chunk would).
juce::MemoryBlock componentChunk (const juce::MemoryBlock& hostState);
juce::MemoryBlock withComponentChunk (const juce::MemoryBlock& hostState, const juce::MemoryBlock& chunk);

// Plays a held chord for about `seconds` in blocks of blockSize, releases it and renders the
// tail; every sample goes to the watch. The chord must sound; false if the tail never fell silent.
bool playPhrase (HostedPlugin& plugin, OutputWatch& watch, int blockSize, double seconds,
                 std::initializer_list<int> notes = { 48, 60, 64, 67 });

// True when the battery's full sweeps are asked for (TARNWICK_FULL_BATTERY=1).
bool fullSweep();

std::unique_ptr<HostedPlugin> loadOrFail();
} // namespace battery
