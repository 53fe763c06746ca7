#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// Removes the DC that asymmetric drive shapes leave in the summed voices, before the master
// effects: DC would take the limiter's headroom, thump at note starts and ends and feed the
// delay and reverb. A first-order high-pass per channel with its corner at 3 Hz, scaled to unity
// gain at Nyquist; it passes 30 Hz within 0.05 dB and 20 Hz within 0.1 dB.
//
// Audio thread only; allocation-free. The processor resets it with the effects.
class DcBlocker
{
public:
    static constexpr double cornerHz = 3.0;
    static constexpr int maxChannels = 8;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // In place over the buffer's first maxChannels channels. A cleared buffer stays cleared once
    // the filter has come to rest.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // Whether every channel's state is zero (nothing left to ring out).
    bool isAtRest() const noexcept;

private:
    struct ChannelState
    {
        double previousInput = 0.0, previousOutput = 0.0;
    };

    double pole = 0.0, gain = 1.0;
    std::array<ChannelState, maxChannels> channels{};
};
