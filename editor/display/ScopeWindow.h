#pragma once

#include <array>
#include <cstdint>

struct ScopeBuffer;

// One period of the owning voice's output, triggered on a rising zero crossing, copied out of
// the scope ring while the audio thread keeps writing it.
struct ScopeWindow
{
    // The longest period shown: two periods plus the 64 samples kept behind the writer fit
    // the 8192-sample ring with room to spare.
    static constexpr int maxPeriod = 4032;
    static constexpr int minPeriod = 8;
    static constexpr int writerMargin = 64;

    enum class Status
    {
        flat, // no voice, no rate or too few samples: draw a flat line
        valid, // samples hold the period
        overwritten // the writer passed the window while it was copied: keep the last trace
    };

    Status status = Status::flat;
    int period = 0;
    float peak = 0.0f;
    uint64_t startCount = 0; // sample count of samples[0]
    // period + 2 samples: the view from the trigger's period start to the trigger, plus one
    // for interpolating at the end.
    std::array<float, maxPeriod + 2> samples{};

    // Linear interpolation at t samples from the view's start (0..period).
    float sampleAt (double t) const noexcept;
};

// Reads the ring once. `scratch` receives the copied history (2 x period + 1 samples).
void computeScopeWindow (const ScopeBuffer& buffer, ScopeWindow& window,
                         std::array<float, 2 * ScopeWindow::maxPeriod + 1>& scratch) noexcept;

// Display gain after one paint: jumps to the target at first, then moves 35% towards it.
float nextScopeGain (float gain, float peak, float halfHeight) noexcept;
