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
    // The bilinear transform of the analogue fourth-order Butterworth high-pass, its corner
    // pre-warped: two sections whose Q come from the Butterworth pole angles (22.5 and 67.5 deg).
    const double k = std::tan (juce::MathConstants<double>::pi * cornerHz / sampleRate);
    for (int s = 0; s < numSections; ++s)
    {
        const double angle = juce::MathConstants<double>::pi * (2.0 * s + 1.0) / (4.0 * numSections);
        const double kOverQ = 2.0 * k * std::sin (angle);
        const double norm = 1.0 / (1.0 + kOverQ + k * k);
        sections[(size_t) s] = { norm, 2.0 * (k * k - 1.0) * norm, (1.0 - kOverQ + k * k) * norm };
    }
    reset();
}

void DcBlocker::reset() noexcept { channels.fill ({}); }

bool DcBlocker::isQuietBelow (double level) const noexcept
{
    return std::all_of (channels.begin(), channels.end(),
                        [level] (const ChannelState& channel)
                        {
                            return std::all_of (channel.begin(), channel.end(),
                                                [level] (const SectionState& s)
                                                {
                                                    return std::abs (s.x1) <= level && std::abs (s.x2) <= level
                                                        && std::abs (s.y1) <= level && std::abs (s.y2) <= level;
                                                });
                        });
}

bool DcBlocker::isAtRest() const noexcept { return isQuietBelow (0.0); }

void DcBlocker::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), maxChannels);
    const int numSamples = buffer.getNumSamples();

    // The tail of a high-pass decays without end: once it is inaudibly small the state is dropped
    // and a silent buffer stays untouched.
    if (buffer.hasBeenCleared() && isQuietBelow (restLevel))
    {
        reset();
        return;
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* samples = buffer.getWritePointer (ch);
        auto& channel = channels[(size_t) ch];
        const auto& [b0, a1, a2] = sections[0];
        const auto& [d0, c1, c2] = sections[1];
        auto [x1, x2, y1, y2] = channel[0];
        auto [u1, u2, v1, v2] = channel[1];
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = (double) samples[i];
            const double y = b0 * (x - 2.0 * x1 + x2) - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            const double v = d0 * (y - 2.0 * u1 + u2) - c1 * v1 - c2 * v2;
            u2 = u1;
            u1 = y;
            v2 = v1;
            v1 = v;
            samples[i] = (float) v;
        }
        channel[0] = { x1, x2, y1, y2 };
        channel[1] = { u1, u2, v1, v2 };
    }
}
