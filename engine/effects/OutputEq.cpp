/*
 * Runs six IIR bands in series on each channel; each band's coefficient object is shared by that
 * band's per-channel filters, so one redesign updates every channel. In each block, the fourteen
 * band settings glide linearly from where the last block ended toward their targets. The glide
 * length is 10 ms or the block length, whichever is longer, and the filters are redesigned every
 * coefficientInterval samples. prepare sizes one filter per channel per band, and reset drops the
 * glide so the next active block starts at its targets. A band that is switched off is cleared, so
 * it restarts from a zeroed state.
 */
#include "engine/effects/OutputEq.h"

#include <algorithm>
#include <cmath>

namespace
{
using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;

// A low cut at or below 20.5 Hz and a high cut at or above 19990 Hz count as off, so the default
// corners of 20 Hz and 20000 Hz add no filtering.
constexpr float bypassLowCutBelowHz = 20.5f;
constexpr float bypassHighCutAboveHz = 19990.0f;

// Which glide values are kept as natural logarithms (frequencies and Q).
constexpr bool isLogValue[] = {
    true, true, false, true, true, false, true, true, false, true, true, false, true, true
};
} // namespace

OutputEq::OutputEq()
{
    // Second-order pass-through, so filter states are sized once for the band designs used later.
    for (auto& band : bands)
        band.coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

void OutputEq::prepare (double newSampleRate, int /*maximumBlockSize*/, int numChannels)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    const auto channels = static_cast<size_t> (std::max (0, numChannels));

    for (auto& band : bands)
    {
        // Shrinking then growing makes the filter count equal the channel count; new filters share
        // the band's coefficient object.
        band.filters.resize (std::min (band.filters.size(), channels));
        while (band.filters.size() < channels)
            band.filters.emplace_back (band.coefficients);
    }

    reset();
}

void OutputEq::reset()
{
    glideStarted = false;
    designed = false;
    bandWasOn.fill (false);
    for (auto& band : bands)
        clearBand (band);
}

void OutputEq::clearBand (BandFilters& band)
{
    for (auto& filter : band.filters)
        filter.reset();
}

float OutputEq::limitFrequency (float hz, double rate) noexcept
{
    // Corners are held between 1 Hz and 0.45 x rate; at 22050 Hz a request for 12 kHz becomes
    // 9922.5 Hz.
    return juce::jlimit (1.0f, static_cast<float> (maxFrequencyRatio * rate), hz);
}

float OutputEq::gainFactor (float decibels) noexcept
{
    // decibelsToGain returns 0 at or below -100 dB, so the max keeps the factor at 1e-5 or above.
    return std::max (juce::Decibels::decibelsToGain (decibels, -100.0f), minGainFactor);
}

void OutputEq::process (juce::AudioBuffer<float>& buffer, const EqParams& params)
{
    // The cut bands also depend on lowOn and highOn, in the same order as Band.
    const std::array<bool, numBands> on{
        params.lowOn && params.lowCut > bypassLowCutBelowHz,   params.lowOn, params.midOn, params.mid2On, params.highOn,
        params.highOn && params.highCut < bypassHighCutAboveHz
    };

    for (int b = 0; b < numBands; ++b)
    {
        // This runs before the bypass check below, so switching every band off still clears their
        // states.
        if (bandWasOn[(size_t) b] && ! on[(size_t) b])
            clearBand (bands[(size_t) b]);
        bandWasOn[(size_t) b] = on[(size_t) b];
    }

    if (! (params.lowOn || params.midOn || params.mid2On || params.highOn))
    {
        // Forgetting the glide means that reactivation starts at the new targets, not at old
        // values.
        glideStarted = false;
        return;
    }

    const auto numSamples = buffer.getNumSamples();
    const std::array<float, numGlideValues> targetValues{ params.lowCut, params.lowFreq,  params.lowGain,
                                                          params.lowQ,   params.midFreq,  params.midGain,
                                                          params.midQ,   params.mid2Freq, params.mid2Gain,
                                                          params.mid2Q,  params.highFreq, params.highGain,
                                                          params.highQ,  params.highCut };

    // At 48000 Hz with 256-sample blocks the length is 480, so each block covers 256 / 480 of the
    // remaining distance; a block of 10 ms or more reaches the target exactly at its end.
    const auto glideLength = std::max (0.01 * sampleRate, static_cast<double> (numSamples));
    std::array<float, numGlideValues> rate{};
    for (int i = 0; i < numGlideValues; ++i)
    {
        auto target = targetValues[(size_t) i];
        // Guard the logarithm: frequencies and Q are positive by range.
        if (isLogValue[i])
            target = std::log (std::max (target, 0.01f));
        if (! glideStarted)
            glide[(size_t) i] = target;
        // Frequencies and Q glide in the log domain, so a glide from 100 Hz to 1000 Hz passes 316
        // Hz at its halfway point.
        rate[(size_t) i] = static_cast<float> ((target - glide[(size_t) i]) / glideLength);
    }
    glideStarted = true;

    std::array<float, numGlideValues> chunkValues{};
    juce::dsp::AudioBlock<float> block (buffer);

    // The final chunk may be shorter than 16 samples, and the glide advances by the chunk length
    // before each design, so each chunk's coefficients use the values from its end.
    for (int start = 0; start < numSamples; start += coefficientInterval)
    {
        const auto len = std::min (coefficientInterval, numSamples - start);

        for (int i = 0; i < numGlideValues; ++i)
            glide[(size_t) i] += static_cast<float> (len) * rate[(size_t) i];

        // Settled settings give the same designs again: those are kept rather than recomputed.
        if (! designed || glide != designedGlide || on != designedOn)
        {
            for (int i = 0; i < numGlideValues; ++i)
                chunkValues[(size_t) i] = isLogValue[i] ? std::exp (glide[(size_t) i]) : glide[(size_t) i];

            updateCoefficients (on, chunkValues);
            designedGlide = glide;
            designedOn = on;
            designed = true;
        }

        for (int b = 0; b < numBands; ++b)
        {
            if (! on[(size_t) b])
                continue;

            auto& filters = bands[(size_t) b].filters;
            // Channels beyond the prepared filters pass through that band unfiltered.
            const auto channels = std::min (filters.size(), block.getNumChannels());
            for (size_t ch = 0; ch < channels; ++ch)
            {
                auto chunk = block.getSingleChannelBlock (ch).getSubBlock ((size_t) start, (size_t) len);
                // process() also snaps state values within +-1e-8 to zero after the chunk.
                filters[ch].process (juce::dsp::ProcessContextReplacing<float> (chunk));
            }
        }
    }
}

void OutputEq::updateCoefficients (const std::array<bool, numBands>& on, const std::array<float, numGlideValues>& v)
{
    const auto fs = sampleRate;
    // Only enabled bands are redesigned; a band switched back on differs from designedOn, which
    // forces its redesign before it runs.
    auto assign = [this, &on] (Band b, const auto& design)
    {
        if (on[(size_t) b])
            *bands[(size_t) b].coefficients = design();
    };

    assign (
        lowShelfBand,
        [&]
        { return Coefficients::makeLowShelf (fs, limitFrequency (v[gLowFreq]), v[gLowQ], gainFactor (v[gLowGain])); });
    assign (midBand,
            [&] {
                return Coefficients::makePeakFilter (fs, limitFrequency (v[gMidFreq]), v[gMidQ],
                                                     gainFactor (v[gMidGain]));
            });
    assign (mid2Band,
            [&] {
                return Coefficients::makePeakFilter (fs, limitFrequency (v[gMid2Freq]), v[gMid2Q],
                                                     gainFactor (v[gMid2Gain]));
            });
    assign (highShelfBand,
            [&] {
                return Coefficients::makeHighShelf (fs, limitFrequency (v[gHighFreq]), v[gHighQ],
                                                    gainFactor (v[gHighGain]));
            });
    // The cut filters take only a frequency, so they use the library's default Q.
    assign (lowCutBand, [&] { return Coefficients::makeHighPass (fs, limitFrequency (v[gLowCut])); });
    assign (highCutBand, [&] { return Coefficients::makeLowPass (fs, limitFrequency (v[gHighCut])); });
}
