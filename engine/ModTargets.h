#pragma once

#include "engine/ModTargetRanges.h"

#include <array>
#include <cmath>

// A voice's per-sample modulation accumulators of the voice targets 1..52.
// Cleared at the start of every sample, then each LFO and modulation envelope adds
// value x depth x the target's scale; the voice loop reads the sums with get().
class ModTargets
{
public:
    // Sources with |depth| at or below this add nothing inside the voice.
    static constexpr float depthThreshold = 0.001f;

    // Amount one unit of modulation adds to each voice target (index 0 and unused: 0).
    static float scale (int target) noexcept;

    // Only sums that a source has added to since the last clear need clearing.
    void clear() noexcept
    {
        if (touched)
            sums.fill (0.0f);
        touched = false;
    }

    // Whether a source at this target and depth adds anything to the accumulators.
    static bool isModulating (int target, float depth) noexcept
    {
        return ModTargetRange::isVoiceTarget (target) && std::abs (depth) > depthThreshold;
    }

    // value -1..1, depth -1..1. Targets 0 and 53..85 are ignored here.
    void addLfo (int target, float value, float depth) noexcept { add (target, value, depth); }
    // value 0..1, depth -1..1.
    void addModEnvelope (int target, float value, float depth) noexcept { add (target, value, depth); }

    float get (int target) const noexcept
    {
        return ModTargetRange::isVoiceTarget (target) ? sums[(size_t) target] : 0.0f;
    }

    // Pitch factor of the octave target: whole octaves only, 2^round(mod).
    double octaveFactor() const noexcept
    {
        return std::exp2 (std::round ((double) get (VoiceModTarget::globalOctave)));
    }

private:
    void add (int target, float value, float depth) noexcept;

    // Index = target id; slot 0 stays 0.
    std::array<float, ModTargetRange::lastVoice + 1> sums {};
    bool touched = false;
};
