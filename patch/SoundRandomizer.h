#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "patch/RandomSource.h"

class SynthAudioProcessor;

// The sound part of the editor's "Randomize" and "Mutate": oscillators, noise, amplitude
// envelope, drift, phase randomisation, unison, both voice filters with their envelopes, the
// routing and the filter mix. Message thread only. Parameters are written one at a time and
// notify the host, without gestures and without the block guard: a block rendered meanwhile may
// hear a mix of old and new values. Draws happen in exactly the order of the code (every draw
// goes into its own named local first, since C++ leaves the order of operands open), so a
// scripted source reproduces a run.

// Releases the sounding notes, resets the 52 sound parameters to their defaults, then draws a
// new sound: a sparse quarter of the time (envelopes, a dark filter, maybe fewer oscillators),
// else a full one with shaped oscillator relations, noise, voice settings, filters, routing and
// a chance of a plucked envelope and filter sweep. Tables, volume and mono are kept.
void randomizeSound (SynthAudioProcessor& processor, RandomSource& random);

// Applies the mutate step to what is audible: the sounding oscillators' position, fine tuning,
// fat and mix, the noise when it sounds, the amplitude envelope, the voice settings that are on
// and the filters the routing uses. Tables, coarse tuning, filter and saturation types, the
// routing, volume and mono are never touched.
void mutateSound (juce::AudioProcessorValueTreeState& tree, RandomSource& random);
