#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// Removes the DC that asymmetric drive and distortion shapes leave in the signal: DC would take
// the limiter's headroom, thump at note starts and ends and feed the delay and reverb.
//
// The DC of a drive is rarely constant: it follows the filter envelope and the velocity, and the
// beating of a detuned chord moves it a few times a second. So this is a steep infrasonic
// filter rather than a gentle first-order blocker: a fourth-order Butterworth high-pass per
// channel (two second-order sections) with its corner at 10 Hz. It passes 20 Hz within 0.02 dB
// and takes 2 Hz down by 56 dB.
//
// Audio thread only; allocation-free. The processor resets it with the effects.
class DcBlocker
{
public:
    static constexpr double cornerHz = 10.0;
    static constexpr int maxChannels = 8;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // In place over the buffer's first maxChannels channels. A cleared buffer stays cleared once
    // the filter has come to rest.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // Whether every channel's state is zero (nothing left to ring out).
    bool isAtRest() const noexcept;

private:
    static constexpr int numSections = 2;

    // y = b0 (x - 2 x1 + x2) - a1 y1 - a2 y2: a high-pass section's numerator is b0 (1 - z^-1)^2.
    struct Coefficients
    {
        double b0 = 1.0, a1 = 0.0, a2 = 0.0;
    };
    struct SectionState
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };
    using ChannelState = std::array<SectionState, numSections>;

    bool isQuietBelow (double level) const noexcept;

    std::array<Coefficients, numSections> sections{};
    std::array<ChannelState, maxChannels> channels{};
};
