#pragma once

#include "engine/effects/FxParams.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <vector>

// Six-band output equaliser: low cut, low shelf, mid, mid 2, high shelf, high cut. Setting
// changes glide inside the block (frequencies and Q in the log domain, gains in dB) with new
// coefficients every 16 samples.
class OutputEq
{
public:
    static constexpr int numBands = 6;
    static constexpr int coefficientInterval = 16;
    // Highest corner frequency as a fraction of the sample rate: keeps every band's poles
    // inside the unit circle at low sample rates.
    static constexpr double maxFrequencyRatio = 0.45;
    static constexpr float minGainFactor = 1.0e-5f;

    enum Band
    {
        lowCutBand,
        lowShelfBand,
        midBand,
        mid2Band,
        highShelfBand,
        highCutBand
    };

    OutputEq();

    void prepare (double sampleRate, int maximumBlockSize, int numChannels);
    void reset();
    void process (juce::AudioBuffer<float>& buffer, const EqParams& params);

    // Corner frequency actually used for a requested one at the current sample rate.
    float limitFrequency (float hz) const noexcept { return limitFrequency (hz, sampleRate); }
    static float limitFrequency (float hz, double sampleRate) noexcept;
    // Gain factor for a decibel value, never exactly zero (the filter designs divide by it).
    static float gainFactor (float decibels) noexcept;

private:
    enum GlideIndex
    {
        gLowCut,
        gLowFreq,
        gLowGain,
        gLowQ,
        gMidFreq,
        gMidGain,
        gMidQ,
        gMid2Freq,
        gMid2Gain,
        gMid2Q,
        gHighFreq,
        gHighGain,
        gHighQ,
        gHighCut,
        numGlideValues
    };

    struct BandFilters
    {
        juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
        std::vector<juce::dsp::IIR::Filter<float>> filters;
    };

    void updateCoefficients (const std::array<bool, numBands>& on, const std::array<float, numGlideValues>& values);
    void clearBand (BandFilters& band);

    double sampleRate = 44100.0;
    std::array<float, numGlideValues> glide{};
    bool glideStarted = false;
    // Glide values and bands of the coefficients in place (valid once designed).
    std::array<float, numGlideValues> designedGlide{};
    std::array<bool, numBands> designedOn{};
    bool designed = false;
    std::array<bool, numBands> bandWasOn{};
    std::array<BandFilters, numBands> bands;
};
