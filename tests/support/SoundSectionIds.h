#pragma once

#include <array>

// The parameters a sound consists of: the oscillators without their tables, noise, drift, phase
// random, unison, both filters with their routing, and the amp envelope. Written out by hand, apart
// from the parameter table, for the tests of what resets with a sound and what randomize draws anew.
inline constexpr std::array<const char*, 52> soundSectionIds{
    "osc1Wave",    "osc1Coarse", "osc1Fine",    "osc1Unison",    "osc1Mix",       "osc2Wave",     "osc2Coarse",
    "osc2Fine",    "osc2Unison", "osc2Mix",     "osc3Wave",      "osc3Coarse",    "osc3Fine",     "osc3Unison",
    "osc3Mix",     "noiseType",  "noiseAttack", "noiseDecay",    "noiseHighpass", "noiseMix",     "ampAttack",
    "ampDecay",    "ampSustain", "ampRelease",  "drift",         "phaseRandom",   "unison",       "f1Cutoff",
    "f1Resonance", "f1EnvMod",   "f1Type",      "f1Feedback",    "drive",         "f1Saturation", "f1Attack",
    "f1Decay",     "f1Sustain",  "f1Release",   "filterRouting", "filterMix",     "f1Accent",     "f2Cutoff",
    "f2Resonance", "f2EnvMod",   "f2Type",      "f2Feedback",    "f2Drive",       "f2Saturation", "f2Attack",
    "f2Decay",     "f2Sustain",  "f2Release",
};
