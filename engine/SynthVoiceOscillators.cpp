#include "engine/SynthVoice.h"

// The three oscillators with their "Fat" copies and unison layers, from this sample's values.
double SynthVoice::mixOscillators() const noexcept
{
    return oscillatorLayers.mixOscillators (oscillators, oscillatorValues);
}

void SynthVoice::advanceOscillatorPhases() noexcept
{
    oscillatorLayers.advanceOscillatorPhases (oscillators, oscillatorValues, fatRandom);
}
