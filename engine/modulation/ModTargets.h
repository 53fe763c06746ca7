#pragma once

#include "engine/modulation/ModTargetRanges.h"

#include <array>
#include <cmath>

namespace ModTargetScales
{
// Amount one unit of modulation adds to each voice target (index 0: 0). Kept in the header so
// that the per-sample sums inline into the voice loop.
constexpr std::array<float, ModTargetRange::lastVoice + 1> make()
{
    namespace T = VoiceModTarget;
    std::array<float, ModTargetRange::lastVoice + 1> s{};
    for (int id = ModTargetRange::firstVoice; id <= ModTargetRange::lastVoice; ++id)
        s[(size_t) id] = 0.5f;

    for (const auto& osc : T::oscillator)
    {
        s[(size_t) osc.coarse] = 12.0f; // semitones
        s[(size_t) osc.fine] = 50.0f; // cents
    }
    s[T::noiseDecay] = 1.0f; // seconds
    s[T::globalOctave] = 2.0f; // octaves
    s[T::f1Cutoff] = s[T::f2Cutoff] = 3000.0f; // Hz
    s[T::f1Feedback] = s[T::f2Feedback] = 0.3f;
    s[T::f1Drive] = s[T::f2Drive] = 5.0f;
    return s;
}

inline constexpr auto table = make();
} // namespace ModTargetScales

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

    // Only sums that a source has added to since the last clear need clearing: those listed, or
    // all of them once more were added to than the list holds. A few single stores are far
    // cheaper than clearing the whole array every sample.
    void clear() noexcept
    {
        if (numTouched > maxListed)
            sums.fill (0.0f);
        else
            for (int i = 0; i < numTouched; ++i)
                sums[(size_t) touchedTargets[(size_t) i]] = 0.0f;
        numTouched = 0;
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

    // For a source already found modulating (isModulating (target, depth) holds): the same sum,
    // without asking again.
    void addFromModulatingSource (int target, float value, float depth) noexcept { accumulate (target, value, depth); }

private:
    void add (int target, float value, float depth) noexcept
    {
        if (isModulating (target, depth))
            accumulate (target, value, depth);
    }

    void accumulate (int target, float value, float depth) noexcept
    {
        sums[(size_t) target] += value * depth * ModTargetScales::table[(size_t) target];
        if (numTouched < maxListed)
            touchedTargets[(size_t) numTouched++] = (unsigned char) target;
        else
            numTouched = maxListed + 1; // more than listed: clear() clears everything
    }

    // Index = target id; slot 0 stays 0.
    std::array<float, ModTargetRange::lastVoice + 1> sums{};
    // Targets added to since the last clear (a target may be listed twice), as many as the voice's
    // sources per sample: four LFOs and four modulation envelopes.
    static constexpr int maxListed = 8;
    std::array<unsigned char, maxListed> touchedTargets{};
    int numTouched = 0;
};
