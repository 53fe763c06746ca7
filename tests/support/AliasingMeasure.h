#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The strongest partial between 100 Hz and 20 kHz that lies off every harmonic of f0, against the
// fundamental, in dB, from a Blackman-Harris-windowed spectrum of 2^15 samples starting 0.3 s into
// x (a held note). "Off" is farther than 40 Hz plus 7 cents of the harmonic (the leads detune
// their second oscillator by up to 10 cents); at C6 and 48 kHz the folded partials land 139 Hz
// from the harmonics.
inline double aliasingDb (const std::vector<float>& x, double f0, double rate)
{
    constexpr int order = 15;
    constexpr int size = 1 << order;
    const int from = (int) (0.3 * rate);
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    for (int i = 0; i < size; ++i)
    {
        const double t = 2.0 * juce::MathConstants<double>::pi * i / size;
        const double w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2 * t) - 0.01168 * std::cos (3 * t);
        data[(size_t) i] = (float) (w * x[(size_t) (from + i)]);
    }
    fft.performFrequencyOnlyForwardTransform (data.data());

    const double binHz = rate / size;
    double fundamental = 0.0, strongest = 1.0e-30;
    for (int b = 1; b < size / 2; ++b)
    {
        const double hz = b * binHz;
        const double p = (double) data[(size_t) b] * data[(size_t) b];
        const double n = std::round (hz / f0);
        if (std::abs (hz - f0) < 20.0)
            fundamental = std::max (fundamental, p);
        else if (hz > 100.0 && hz < 20000.0 && (n < 1.0 || std::abs (hz - n * f0) > 40.0 + 0.004 * n * f0))
            strongest = std::max (strongest, p);
    }
    return 10.0 * std::log10 (strongest / std::max (fundamental, 1.0e-30));
}
