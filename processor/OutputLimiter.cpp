/*
 * Peak limiter for the output buffer. prepare derives one-pole coefficients and a hold length from
 * the sample rate. process then works one sample frame at a time: it takes the peak across
 * channels, sets a target gain that brings that peak down to threshold, and holds each reduction
 * before releasing it. It smooths downward gain moves and soft-clips any remaining excess with a
 * tanh knee toward ceiling. Non-finite samples are zeroed and reported through the return value.
 * prepare must run before process; resetGain clears the gain state but keeps the coefficients.
 */
#include "OutputLimiter.h"

#include <algorithm>
#include <cmath>

void OutputLimiter::prepare (double sampleRate)
{
    // Each coefficient is 1 − e^(−1/(rate·time)), with 0.2 ms for attack and 150 ms for release.
    // At 48 kHz this gives about 0.099 and 1.4·10⁻⁴.
    attackCoeff = static_cast<float> (1.0 - std::exp (-1.0 / (sampleRate * 0.0002)));
    releaseCoeff = static_cast<float> (1.0 - std::exp (-1.0 / (sampleRate * 0.15)));
    // The hold is 30 ms of samples, which is 1440 at 48 kHz.
    holdSamples = static_cast<int> (std::round (sampleRate * 0.03));
    holdCounter = 0;
    gain = smoothedGain = 1.0;
}

void OutputLimiter::resetGain() noexcept
{
    gain = smoothedGain = 1.0f;
    holdCounter = 0;
}

bool OutputLimiter::process (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    // The counts are clamped to the buffer. Zero channels or samples returns false without
    // touching any state.
    numChannels = std::clamp (numChannels, 0, buffer.getNumChannels());
    numSamples = std::clamp (numSamples, 0, buffer.getNumSamples());
    if (numChannels == 0 || numSamples == 0)
        return false;

    // Since tanh stays below 1, soft-clipped output stays below threshold + knee, which is the
    // ceiling.
    constexpr float knee = ceiling - threshold;
    bool foundNonFinite = false;
    float* const* channels = buffer.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        float peak = 0.0f;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& x = channels[ch][i];
            // NaN would slip through any comparison below and reach the host.
            if (! std::isfinite (x))
            {
                x = 0.0f;
                foundNonFinite = true;
            }
            peak = std::max (peak, std::abs (x));
        }

        // For example, a peak at twice the threshold gives a target gain of 0.5. A peak at or
        // below the threshold gives 1.
        const auto target = peak > threshold ? static_cast<double> (threshold / peak) : 1.0;

        // An equal or deeper reduction is taken at once and restarts the hold.
        if (target <= gain)
        {
            gain = target;
            holdCounter = holdSamples;
        }
        else if (holdCounter < 1)
        {
            // Once the hold has run out, gain moves toward 1 by releaseCoeff each sample. It snaps
            // to 1 above 0.9999 and never rises past the current target.
            auto released = gain + (1.0 - gain) * releaseCoeff;
            if (released > 0.9999)
                released = 1.0;
            gain = std::min (target, released);
        }
        else
        {
            --holdCounter;
        }

        // Drops in gain are smoothed by the attack coefficient, and rises are followed at once. So
        // for a few samples the output can exceed threshold; the tanh stage below shapes that
        // excess.
        if (gain < smoothedGain)
            smoothedGain += (gain - smoothedGain) * attackCoeff;
        else
            smoothedGain = gain;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& x = channels[ch][i];
            const auto y = x * static_cast<float> (smoothedGain);
            const auto magnitude = std::abs (y);
            // Magnitudes above threshold are bent by tanh, and the sign is kept through copysign.
            x = magnitude > threshold ? std::copysign (threshold + knee * std::tanh ((magnitude - threshold) / knee), y)
                                      : y;
        }
    }

    // True only if at least one sample in the processed range was NaN or infinite.
    return foundNonFinite;
}
