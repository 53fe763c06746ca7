#pragma once

#include <cstddef>
#include <vector>

// Aliasing, measured where it lands. A partial at n f above half the sample rate fs is heard at
// |n f - k fs|: for a held tone whose pitches are known, every folded partial sits on a line that
// can be predicted. The measure is the energy on those lines above the floor of the bins around
// them (so noise, reverb-like smear or a played noise source do not count as aliasing), against
// all the tone's energy. Folds that land near a true harmonic cannot be told from it and are left
// out.
namespace foldedPartials
{
struct Lines
{
    std::vector<double> harmonics; // every multiple of every fundamental, up to the top
    std::vector<double> folds; // where partials above fs / 2 land, off every harmonic
};

// The lines of tones at these fundamentals, sampled at sampleRate, between 20 Hz and topHz:
// partials up to folds x sampleRate are folded back.
Lines predictLines (const std::vector<double>& fundamentals, double sampleRate, double topHz, int folds = 3);

struct Figures
{
    double foldedDb = -120.0; // the folded lines' energy above their floor, against all energy (dB)
    double strongestLineDb = -120.0; // the strongest folded line above its floor, against the strongest harmonic
};

// From a held stretch of the tone: the mean power of Blackman-Harris-windowed 16384-sample frames
// from `from` to the end of the signal (at least one frame).
Figures measure (const std::vector<float>& signal, std::size_t from, double sampleRate,
                 const std::vector<double>& fundamentals, double topHz = 20000.0);
} // namespace foldedPartials
