#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>
#include <vector>

// Lock-free stereo FIFO that carries the output to the spectrum analyser: the audio thread is
// the single writer, the display panel (message thread) the single reader.
class DisplayFifo
{
public:
    static constexpr int capacity = 16384;

    DisplayFifo();

    // Audio thread. Writes as many frames as fit while enabled; the rest are dropped.
    void push (const juce::AudioBuffer<float>& buffer) noexcept;

    // Reader side. Copies up to maxFrames frames out and returns how many were read.
    int pull (float* leftOut, float* rightOut, int maxFrames) noexcept;

    // Set by the reader while it shows the spectrum; nothing is written while false.
    std::atomic<bool> enabled{ false };
    juce::AbstractFifo fifo{ capacity };
    std::vector<float> left, right;
};
