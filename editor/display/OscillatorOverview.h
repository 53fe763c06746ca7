#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <tuple>
#include <vector>

// The oscillator page's drawing: two cycles of the lowest audible oscillator with every other
// oscillator, its fat copies, the global unison copies and the noise summed in, computed from
// the settings alone. Detuned layers drift against each other at 12 times their detune so
// that beating is visible.

struct OverviewSettings
{
    std::array<int, 3> table{}; // WavetableId per oscillator
    std::array<float, 3> position{}; // osc wave position 0..1
    std::array<float, 3> coarse{}; // semitones
    std::array<float, 3> fine{}; // cents
    std::array<float, 3> fat{};
    std::array<float, 3> mix{};
    float unison = 0.0f, drift = 0.0f, phaseRandom = 0.0f;
    float noiseMix = 0.0f, noiseType = 0.0f, noiseHighpass = 0.0f;

    bool operator== (const OverviewSettings& o) const noexcept
    {
        return std::tie (table, position, coarse, fine, fat, mix, unison, drift, phaseRandom, noiseMix, noiseType,
                         noiseHighpass)
            == std::tie (o.table, o.position, o.coarse, o.fine, o.fat, o.mix, o.unison, o.drift, o.phaseRandom,
                         o.noiseMix, o.noiseType, o.noiseHighpass);
    }
    bool operator!= (const OverviewSettings& o) const noexcept { return ! (*this == o); }
};

struct OverviewLayer
{
    int slot = 0; // index into the oscillator's layer phases
    double ratio = 1.0; // frequency relative to the reference, at most 16
    double amplitude = 0.0;
};

struct OverviewLayers
{
    static constexpr int maxLayers = 27;
    static constexpr double maxRatio = 16.0;

    std::array<std::array<OverviewLayer, maxLayers>, 3> layers{};
    std::array<int, 3> count{};
    double reference = 1.0;
};

// Layers of every audible oscillator (mix above 0.001).
OverviewLayers buildOverviewLayers (const OverviewSettings& settings) noexcept;

// True when nothing is audible: the drawing is a flat line.
bool isOverviewSilent (const OverviewSettings& settings) noexcept;

// Points drawn across the width: more for high bank-wave layers, up to 4097.
int overviewPointCount (const OverviewSettings& settings, const OverviewLayers& layers, int width) noexcept;

// Animation state kept between paints.
struct OverviewState
{
    std::array<std::array<double, OverviewLayers::maxLayers>, 3> layerPhases{};
    double driftAngle = 0.0;
    std::array<double, 3> phaseOffsets{ 0.13, 0.61, 0.37 };
    double phaseRandomTimer = 0.0;
    juce::Random phaseOffsetRandom{ 39518 };
    double noiseScroll = 0.0;
    double lastPaintTime = 0.0; // ms, 0 meaning none
    float displayGain = 0.0f;

    // Seconds since the previous paint (0 for the first, at most 0.1); remembers `nowMs`.
    double takeTimeStep (double nowMs) noexcept;
    // Called on every mode change: the next paint neither advances nor eases in its scale.
    void restart() noexcept
    {
        lastPaintTime = 0.0;
        displayGain = 0.0f;
    }
};

// Advances the animation by dt seconds and fills `samples` (resized to the point count) for a
// drawing `width` pixels wide. Returns the peak (at least 1e-6), or 0 when silent (nothing
// computed, nothing advanced).
float computeOverviewSamples (const OverviewSettings& settings, OverviewState& state, double dt, int width,
                              std::vector<float>& samples);

// True when the next frame would draw differently from the last one, which had the given peak
// and half height: a layer off a whole ratio, drift, noise or phase randomising moves it, and so
// does a scale still easing in.
bool overviewWouldMove (const OverviewSettings& settings, const OverviewState& state, float peak,
                        float halfHeight) noexcept;

// The scale drops at once and grows slowly towards 85% of the half height over the peak.
float nextOverviewGain (float gain, float peak, float halfHeight) noexcept;
