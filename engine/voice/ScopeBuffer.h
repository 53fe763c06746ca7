#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class SynthVoice;

// Display block shared by the processor, every voice and the display panel. One voice at a
// time (the owner) writes its output and modulation values here on the audio thread; the
// display reads them on the message thread without a lock. Every field is an atomic with
// relaxed ordering: a reader may see a partly updated buffer, but never a torn value.
struct ScopeBuffer
{
    static constexpr int ringSize = 8192; // a power of two
    static constexpr uint64_t ringMask = ringSize - 1;

    std::array<std::atomic<float>, 4> modEnvLevels{};
    std::array<std::atomic<float>, 4> modEnvNoteOffLevels{};
    std::array<std::atomic<int>, 4> modEnvSegments{};
    std::array<std::atomic<double>, 4> lfoPositions{};
    std::array<std::atomic<float>, 4> lfoFractions{};
    std::array<std::atomic<float>, 4> lfoValues{};
    std::array<std::atomic<float>, 4> lfoGains{};
    std::array<std::atomic<float>, ringSize> ring{};

    // Count of samples written; 64 bits so that differences between two reads never wrap.
    // The slot written is writeIndex AND ringMask.
    std::atomic<uint64_t> writeIndex{ 0 };

    std::atomic<float> displayFrequency{ 0.0f }; // Hz; 0 when no voice owns the buffer
    std::atomic<double> tempo{ 120.0 };
    std::atomic<double> sampleRate{ 44100.0 };
    std::atomic<SynthVoice*> owner{ nullptr };

    ScopeBuffer() noexcept { clear(); }

    void clear() noexcept
    {
        constexpr auto relaxed = std::memory_order_relaxed;
        for (int i = 0; i < 4; ++i)
        {
            modEnvLevels[(std::size_t) i].store (0.0f, relaxed);
            modEnvNoteOffLevels[(std::size_t) i].store (0.0f, relaxed);
            modEnvSegments[(std::size_t) i].store (0, relaxed);
            lfoPositions[(std::size_t) i].store (0.0, relaxed);
            lfoFractions[(std::size_t) i].store (0.0f, relaxed);
            lfoValues[(std::size_t) i].store (0.0f, relaxed);
            lfoGains[(std::size_t) i].store (0.0f, relaxed);
        }
        for (auto& s : ring)
            s.store (0.0f, relaxed);
        writeIndex.store (0, relaxed);
        displayFrequency.store (0.0f, relaxed);
        tempo.store (120.0, relaxed);
        sampleRate.store (44100.0, relaxed);
        owner.store (nullptr);
    }
};
