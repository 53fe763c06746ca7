#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <cmath>
#include <functional>

namespace effecttest
{
// Deterministic white noise in [-amplitude, amplitude].
inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude = 1.0f, int seed = 1)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// Runs process on consecutive blocks of the buffer, in place.
inline void processInBlocks (juce::AudioBuffer<float>& buffer, int blockSize,
                             const std::function<void (juce::AudioBuffer<float>&)>& process)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto len = std::min (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, len);
        process (block);
    }
}

// Largest magnitude, or infinity when any sample is not finite.
inline float peakOrInfinity (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = buffer.getSample (ch, i);
            if (! std::isfinite (x))
                return std::numeric_limits<float>::infinity();
            peak = std::max (peak, std::abs (x));
        }
    return peak;
}

// Largest magnitude over all channels in [from, to); to < 0 means the end.
inline float peakIn (const juce::AudioBuffer<float>& buffer, int from, int to = -1)
{
    if (to < 0)
        to = buffer.getNumSamples();
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = from; i < to; ++i)
            peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
    return peak;
}

// Sample index of the largest magnitude of one channel in [from, end).
inline int indexOfPeak (const juce::AudioBuffer<float>& buffer, int channel, int from)
{
    int best = from;
    for (int i = from; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > std::abs (buffer.getSample (channel, best)))
            best = i;
    return best;
}

inline bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples())
            != 0)
            return false;
    return true;
}
} // namespace effecttest
