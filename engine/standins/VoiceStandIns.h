#pragma once

// Temporary minimal versions of the voice's building blocks that are being written
// alongside the voice (noise, filters, drive); the oscillator is the real one.
// They keep the names, fields and call shapes the voice uses, so each one is replaced by
// including the real header instead. Everything here is deliberately simple.

#include "engine/WavetableOscillator.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

// ---- Noise source: white noise only ----------------------------------------------------
struct NoiseSource
{
    juce::Random random;

    void reset() noexcept {}

    // The coloured, high-passed noise times the mix (the caller applies the envelope);
    // nothing at a mix of 0.01 or less.
    double process (float mix, float, float, double) noexcept
    {
        if (mix <= 0.01f)
            return 0.0;
        return mix * (2.0 * random.nextFloat() - 1.0);
    }
};

// ---- Voice filter and drive: pass-through ----------------------------------------------
struct VoiceFilterFrame
{
    double cutoff = 20000.0;
    double resonance = 0.0;
    float feedback = 0.0f;
    int type = 0;
    double drive = 0.0;
};

struct VoiceFilter
{
    void prepare (double) noexcept {}
    void reset() noexcept {}
    double process (double x, const VoiceFilterFrame&, double) noexcept { return x; }
};

struct VoiceDrive
{
    static double process (double x, float, int, double&, double) noexcept { return x; }
};
