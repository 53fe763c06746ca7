/*
 * Computes the output EQ's magnitude response for drawing. EqViewResponse turns the enabled bands
 * into a chain of biquad sections made by JUCE's IIR coefficient designers, and the response at a
 * frequency is the product of the sections' magnitudes. eqViewLevels samples that response at
 * log-spaced points from 20 Hz into a dB array, and reports whether any band is on.
 */
#include "editor/display/EqView.h"

#include "engine/effects/OutputEq.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
using Designs = juce::dsp::IIR::ArrayCoefficients<float>;

// The low cut adds a section only above 20.5 Hz and the high cut only below 19990 Hz, so cuts left
// at their extremes add no filter.
constexpr float bypassLowCutBelowHz = 20.5f;
constexpr float bypassHighCutAboveHz = 19990.0f;

std::array<double, 6> toDouble (const std::array<float, 6>& c) noexcept
{
    return { c[0], c[1], c[2], c[3], c[4], c[5] };
}

float viewGain (float decibels) noexcept { return juce::Decibels::decibelsToGain (decibels); }
} // namespace

// Rates below 8 kHz, infinite rates and NaN fall back to 48 kHz.
double eqViewSampleRate (double processorRate) noexcept
{
    return processorRate < 8000.0 || ! std::isfinite (processorRate) ? 48000.0 : processorRate;
}

EqViewResponse::EqViewResponse (const EqParams& p, double sampleRate) noexcept
    : fs (eqViewSampleRate (sampleRate))
{
    anyOn = p.lowOn || p.midOn || p.mid2On || p.highOn;
    auto limit = [this] (float hz) { return OutputEq::limitFrequency (hz, fs); };
    // Coefficients are stored as doubles in the order b0, b1, b2, a0, a1, a2, as magnitudeAt reads
    // them.
    auto add = [this] (const std::array<float, 6>& c) { sections[(size_t) bandCount++] = toDouble (c); };

    if (p.lowOn)
    {
        if (p.lowCut > bypassLowCutBelowHz)
            add (Designs::makeHighPass (fs, limit (p.lowCut)));
        add (Designs::makeLowShelf (fs, limit (p.lowFreq), p.lowQ, viewGain (p.lowGain)));
    }
    if (p.midOn)
        add (Designs::makePeakFilter (fs, limit (p.midFreq), p.midQ, viewGain (p.midGain)));
    if (p.mid2On)
        add (Designs::makePeakFilter (fs, limit (p.mid2Freq), p.mid2Q, viewGain (p.mid2Gain)));
    if (p.highOn)
    {
        add (Designs::makeHighShelf (fs, limit (p.highFreq), p.highQ, viewGain (p.highGain)));
        if (p.highCut < bypassHighCutAboveHz)
            add (Designs::makeLowPass (fs, limit (p.highCut)));
    }
}

double EqViewResponse::magnitudeAt (double frequency) const noexcept
{
    // Evaluates each section's transfer function on the unit circle at z = e^{jw} and multiplies
    // the magnitudes; with no sections the result is 1 (0 dB).
    const auto w = 2.0 * juce::MathConstants<double>::pi * frequency / fs;
    const auto z1 = std::polar (1.0, -w);
    const auto z2 = z1 * z1;
    double magnitude = 1.0;
    for (int i = 0; i < bandCount; ++i)
    {
        const auto& c = sections[(size_t) i];
        magnitude *= std::abs ((c[0] + c[1] * z1 + c[2] * z2) / (c[3] + c[4] * z1 + c[5] * z2));
    }
    return magnitude;
}

double EqViewResponse::levelDbAt (double frequency) const noexcept
{
    const auto magnitude = magnitudeAt (frequency);
    // Zero, negative or non-finite magnitudes give floorDb, as does any level below it.
    if (! (magnitude > 0.0) || ! std::isfinite (magnitude))
        return EqViewResponse::floorDb;
    return std::max (20.0 * std::log10 (magnitude), (double) EqViewResponse::floorDb);
}

bool eqViewLevels (const EqParams& params, double sampleRate,
                   std::array<float, EqViewResponse::numPoints>& levelsDb) noexcept
{
    const EqViewResponse response (params, sampleRate);
    const auto top = 0.49 * response.getSampleRate();
    for (int i = 0; i < EqViewResponse::numPoints; ++i)
    {
        // Points run from 20 Hz towards 20 kHz, capped at 0.49 of the sample rate to stay below
        // Nyquist. Example: at 32 kHz the cap is 15680 Hz.
        const auto f = std::min (20.0 * std::pow (1000.0, i / (double) (EqViewResponse::numPoints - 1)), top);
        levelsDb[(size_t) i] = (float) response.levelDbAt (f);
    }
    return response.anyBandOn();
}
