#include "engine/effects/DcBlocker.h"

#include <algorithm>
#include <cmath>

namespace
{
// Below this the remaining tail of a silent buffer is dropped, so silence becomes exact again.
constexpr double restLevel = 1.0e-9;
} // namespace

void DcBlocker::prepare (double sampleRate) noexcept
{
    pole = std::exp (-juce::MathConstants<double>::twoPi * cornerHz / sampleRate);
    gain = 0.5 * (1.0 + pole);
    reset();
}

void DcBlocker::reset() noexcept { channels.fill ({}); }

bool DcBlocker::isAtRest() const noexcept
{
    return std::all_of (channels.begin(), channels.end(),
                        [] (const ChannelState& s) { return s.previousInput == 0.0 && s.previousOutput == 0.0; });
}

void DcBlocker::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), maxChannels);
    const int numSamples = buffer.getNumSamples();

    if (buffer.hasBeenCleared())
    {
        // The tail of a high-pass decays exponentially without end: once it is inaudibly small
        // the state is dropped and the silent buffer stays untouched.
        bool quiet = true;
        for (int ch = 0; ch < numChannels; ++ch)
            quiet = quiet && std::abs (channels[(size_t) ch].previousInput) < restLevel
                && std::abs (channels[(size_t) ch].previousOutput) < restLevel;
        if (quiet)
        {
            reset();
            return;
        }
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& state = channels[(size_t) ch];
        float* samples = buffer.getWritePointer (ch);
        double x1 = state.previousInput, y1 = state.previousOutput;
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = (double) samples[i];
            const double y = gain * (x - x1) + pole * y1;
            x1 = x;
            y1 = y;
            samples[i] = (float) y;
        }
        state.previousInput = x1;
        state.previousOutput = y1;
    }
}
