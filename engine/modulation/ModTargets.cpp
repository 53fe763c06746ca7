/*
 * Looks up a voice target's scale; other ids give 0.
 */
#include "engine/modulation/ModTargets.h"

float ModTargets::scale (int target) noexcept
{
    return ModTargetRange::isVoiceTarget (target) ? ModTargetScales::table[(size_t) target] : 0.0f;
}
