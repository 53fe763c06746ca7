#pragma once

#include <cstdint>

// Value of one random step in [-1, 1), from a stateless hash of the step index and the
// LFO's seed (its number 0..3). Every voice and every note replays the same sequence.
// "Drift" steps are a moving sum of eight hashed steps, so they wander within +-0.4.
float randomStepValue (int shape, std::uint32_t step, std::uint32_t seed) noexcept;

// The random LFO shapes ("Sample & Hold", "Random Ramp", "Drift", "Smooth Random") at a
// position in cycles, with a cache of the step values around the current step.
struct RandomLfoState
{
    std::int64_t stepIndex = 0;
    int shape = -1; // -1: nothing cached yet
    int seed = 0;
    float r0 = 0.0f, r1 = 0.0f;
    float rMinus1 = 0.0f, r2 = 0.0f; // only for "Smooth Random"

    // shape 5..8 (LfoWave), position in cycles since the LFO's restart, seed = LFO number.
    float getValue (int shapeToUse, double position, int seedToUse) noexcept;

    // out[n] = getValue (shapeToUse, positions[n], seedToUse), in order, for a stretch of samples.
    void getValues (int shapeToUse, const double* positions, int count, int seedToUse, float* out) noexcept;
};
