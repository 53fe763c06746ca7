/*
 * Builds a compile-time table of what one unit of modulation adds to each voice target, then
 * scales each source's contribution by it as the source is added.
 */
#include "engine/ModTargets.h"

namespace
{
    using namespace VoiceModTarget;

    constexpr std::array<float, ModTargetRange::lastVoice + 1> makeScales()
    {
        std::array<float, ModTargetRange::lastVoice + 1> s {};
        for (int id = ModTargetRange::firstVoice; id <= ModTargetRange::lastVoice; ++id)
            s[(size_t) id] = 0.5f;

        for (int id : { osc1Coarse, osc2Coarse, osc3Coarse })
            s[(size_t) id] = 12.0f; // semitones
        for (int id : { osc1Fine, osc2Fine, osc3Fine })
            s[(size_t) id] = 50.0f; // cents
        s[noiseDecay] = 1.0f;       // seconds
        s[globalOctave] = 2.0f;     // octaves
        s[f1Cutoff] = s[f2Cutoff] = 3000.0f; // Hz
        s[f1Feedback] = s[f2Feedback] = 0.3f;
        s[f1Drive] = s[f2Drive] = 5.0f;
        return s;
    }

    constexpr auto scales = makeScales();
}

float ModTargets::scale (int target) noexcept
{
    return ModTargetRange::isVoiceTarget (target) ? scales[(size_t) target] : 0.0f;
}

void ModTargets::add (int target, float value, float depth) noexcept
{
    // An ignored source leaves touched alone, so clear() can skip the fill.
    if (! isModulating (target, depth))
        return;

    // For example, an LFO at 0.5 with depth 1 on a coarse target adds 0.5 x 1 x 12 = 6 semitones.
    sums[(size_t) target] += value * depth * scales[(size_t) target];
    touched = true;
}
