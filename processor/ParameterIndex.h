/*
 * Turns one X-macro list of 204 (identifier, display name) rows into the unnamed int enum that the
 * rest of the code uses as parameter positions. It also marks the contiguous block of indices that
 * name no published parameter. ParameterLayout.cpp expands the same list with other X macros to
 * build the id and name arrays, so an enumerator's value is also its position in both arrays.
 * namesParameter is the one test for "in range and outside the block". The static_asserts at the
 * end pin the length and a few anchor positions, so some insertions, removals or reorderings stop
 * the build instead of shifting indices silently.
 */
#pragma once

// Positions in the parameter id table. Every part of the plug-in addresses a parameter by
// its index here; the id text and display name live in parameterIds / parameterDisplayNames.
//
// The list below is the single source of the order: the enum, the id table and the name
// table are all generated from it, so an index can never disagree with its id.

// X (id, display name), in index order.
// clang-format off
#define TARNWICK_PARAMETER_TABLE(X) \
    X (f1Cutoff,        "Cutoff")                   /* 0 */ \
    X (f1Resonance,     "Resonance")                /* 1 */ \
    X (f1EnvMod,        "Env Mod")                  /* 2 */ \
    X (f1Accent,        "Accent")                   /* 3 */ \
    X (osc1Table,       "Osc 1 Table")              /* 4 */ \
    X (osc1Wave,        "Osc 1 Position")           /* 5 */ \
    X (osc1Coarse,      "Osc 1 Coarse")             /* 6 */ \
    X (osc1Fine,        "Osc 1 Fine")               /* 7 */ \
    X (osc1Unison,      "Osc 1 Fat")                /* 8 */ \
    X (osc1Mix,         "Osc 1 Mix")                /* 9 */ \
    X (osc2Table,       "Osc 2 Table")              /* 10 */ \
    X (osc2Wave,        "Osc 2 Position")           /* 11 */ \
    X (osc2Coarse,      "Osc 2 Coarse")             /* 12 */ \
    X (osc2Fine,        "Osc 2 Fine")               /* 13 */ \
    X (osc2Unison,      "Osc 2 Fat")                /* 14 */ \
    X (osc2Mix,         "Osc 2 Mix")                /* 15 */ \
    X (osc3Table,       "Osc 3 Table")              /* 16 */ \
    X (osc3Wave,        "Osc 3 Position")           /* 17 */ \
    X (osc3Coarse,      "Osc 3 Coarse")             /* 18 */ \
    X (osc3Fine,        "Osc 3 Fine")               /* 19 */ \
    X (osc3Unison,      "Osc 3 Fat")                /* 20 */ \
    X (osc3Mix,         "Osc 3 Mix")                /* 21 */ \
    X (f1Attack,        "Filter Attack")            /* 22 */ \
    X (f1Decay,         "Filter Decay")             /* 23 */ \
    X (f1Sustain,       "Filter Sustain")           /* 24 */ \
    X (f1Release,       "Filter Release")           /* 25 */ \
    X (f1Feedback,      "Feedback")                 /* 26 */ \
    X (f1Type,          "Filter Type")              /* 27 */ \
    X (filterRouting,   "Filter Routing")           /* 28 */ \
    X (filterMix,       "Filter Mix")               /* 29 */ \
    X (ampAttack,       "Amp Attack")               /* 30 */ \
    X (ampDecay,        "Amp Decay")                /* 31 */ \
    X (ampSustain,      "Amp Sustain")              /* 32 */ \
    X (ampRelease,      "Amp Release")              /* 33 */ \
    X (noiseMix,        "Noise Mix")                /* 34 */ \
    X (noiseType,       "Noise Type")               /* 35 */ \
    X (noiseAttack,     "Noise Attack")             /* 36 */ \
    X (noiseDecay,      "Noise Decay")              /* 37 */ \
    X (noiseHighpass,   "Noise High Pass")          /* 38 */ \
    X (drive,           "Drive")                    /* 39 */ \
    X (volume,          "Volume")                   /* 40 */ \
    X (globalOctave,    "Octave")                   /* 41 */ \
    X (pitchBendRange,  "Pitch Bend")               /* 42 */ \
    X (mono,            "Mono")                     /* 43 */ \
    X (slide,           "Slide")                    /* 44 */ \
    X (drift,           "Drift")                    /* 45 */ \
    X (phaseRandom,     "Phase Random")             /* 46 */ \
    X (unison,          "Unison")                   /* 47 */ \
    X (f1Saturation,    "Saturation")               /* 48 */ \
    X (f2Cutoff,        "Cutoff 2")                 /* 49 */ \
    X (f2Resonance,     "Resonance 2")              /* 50 */ \
    X (f2EnvMod,        "Env Mod 2")                /* 51 */ \
    X (f2Feedback,      "Feedback 2")               /* 52 */ \
    X (f2Drive,         "Drive 2")                  /* 53 */ \
    X (f2Saturation,    "Saturation 2")             /* 54 */ \
    X (f2Type,          "Filter Type 2")            /* 55 */ \
    X (f2Attack,        "Filter Attack 2")          /* 56 */ \
    X (f2Decay,         "Filter Decay 2")           /* 57 */ \
    X (f2Sustain,       "Filter Sustain 2")         /* 58 */ \
    X (f2Release,       "Filter Release 2")         /* 59 */ \
    X (modEnable,       "Mod Enable")               /* 60 */ \
    X (modType,         "Mod Type")                 /* 61 */ \
    X (modRate,         "Mod Rate")                 /* 62 */ \
    X (modDepth,        "Mod Depth")                /* 63 */ \
    X (modFeedback,     "Mod Feedback")             /* 64 */ \
    X (modMix,          "Mod Mix")                  /* 65 */ \
    X (modTone,         "Mod Tone")                 /* 66 */ \
    X (modDelay,        "Mod Delay")                /* 67 */ \
    X (delayEnable,     "Delay Enable")             /* 68 */ \
    X (delayTime,       "Delay Time")               /* 69 */ \
    X (delayFeedback,   "Delay Feedback")           /* 70 */ \
    X (delayMix,        "Delay Mix")                /* 71 */ \
    X (gritEnable,      "Grit Enable")              /* 72 */ \
    X (gritWarm,        "Grit Warm")                /* 73 */ \
    X (gritTube,        "Grit Tube")                /* 74 */ \
    X (gritCrush,       "Grit Crush")               /* 75 */ \
    X (reverbEnable,    "Reverb Enable")            /* 76 */ \
    X (reverbSize,      "Reverb Size")              /* 77 */ \
    X (reverbDecay,     "Reverb Decay")             /* 78 */ \
    X (reverbMix,       "Reverb Level")             /* 79 */ \
    X (reverbWidth,     "Reverb Width")             /* 80 */ \
    X (reverbMode,      "Reverb Mode")              /* 81 */ \
    X (reverbPreDelay,  "Reverb PreDelay")          /* 82 */ \
    X (reverbShimmer,   "Reverb Shimmer")           /* 83 */ \
    X (reverbDuck,      "Reverb Duck")              /* 84 */ \
    X (reverbGate,      "Reverb Gate")              /* 85 */ \
    X (outputVolume,    "Output Volume")            /* 86 */ \
    X (eqLowEnable,     "EQ Low Enable")            /* 87 */ \
    X (eqMid2Enable,    "EQ Mid 2 Enable")          /* 88 */ \
    X (eqMid2Freq,      "EQ Mid 2 Freq")            /* 89 */ \
    X (eqMid2Gain,      "EQ Mid 2 Gain")            /* 90 */ \
    X (eqMid2Q,         "EQ Mid 2 Q")               /* 91 */ \
    X (eqMidEnable,     "EQ Mid Enable")            /* 92 */ \
    X (eqHighEnable,    "EQ High Enable")           /* 93 */ \
    X (eqHpFreq,        "EQ Low Cut")               /* 94 */ \
    X (eqLowFreq,       "EQ Low Freq")              /* 95 */ \
    X (eqLowQ,          "EQ Low Q")                 /* 96 */ \
    X (eqLowGain,       "EQ Low Gain")              /* 97 */ \
    X (eqMidFreq,       "EQ Mid Freq")              /* 98 */ \
    X (eqMidGain,       "EQ Mid Gain")              /* 99 */ \
    X (eqMidQ,          "EQ Mid Q")                 /* 100 */ \
    X (eqHighFreq,      "EQ High Freq")             /* 101 */ \
    X (eqHighQ,         "EQ High Q")                /* 102 */ \
    X (eqHighGain,      "EQ High Gain")             /* 103 */ \
    X (eqLpFreq,        "EQ High Cut")              /* 104 */ \
    X (lfo1Enable,      "LFO 1 Enable")             /* 105 */ \
    X (lfo1Sync,        "LFO 1 Sync")               /* 106 */ \
    X (lfo1Speed,       "LFO 1 Speed")              /* 107 */ \
    X (lfo1Rate,        "LFO 1 Rate")               /* 108 */ \
    X (lfo1Wave,        "LFO 1 Wave")               /* 109 */ \
    X (lfo1Phase,       "LFO 1 Phase")              /* 110 */ \
    X (lfo1Depth,       "LFO 1 Depth")              /* 111 */ \
    X (lfo1Target,      "LFO 1 Target")             /* 112 */ \
    X (lfo1Mode,        "LFO 1 Mode")               /* 113 */ \
    X (lfo2Enable,      "LFO 2 Enable")             /* 114 */ \
    X (lfo2Sync,        "LFO 2 Sync")               /* 115 */ \
    X (lfo2Speed,       "LFO 2 Speed")              /* 116 */ \
    X (lfo2Rate,        "LFO 2 Rate")               /* 117 */ \
    X (lfo2Wave,        "LFO 2 Wave")               /* 118 */ \
    X (lfo2Phase,       "LFO 2 Phase")              /* 119 */ \
    X (lfo2Depth,       "LFO 2 Depth")              /* 120 */ \
    X (lfo2Target,      "LFO 2 Target")             /* 121 */ \
    X (lfo2Mode,        "LFO 2 Mode")               /* 122 */ \
    X (lfo3Speed,       "LFO 3 Speed")              /* 123 */ \
    X (lfo3Wave,        "LFO 3 Wave")               /* 124 */ \
    X (lfo3Depth,       "LFO 3 Depth")              /* 125 */ \
    X (lfo3Target,      "LFO 3 Target")             /* 126 */ \
    X (lfo4Speed,       "LFO 4 Speed")              /* 127 */ \
    X (lfo4Wave,        "LFO 4 Wave")               /* 128 */ \
    X (lfo4Depth,       "LFO 4 Depth")              /* 129 */ \
    X (lfo4Target,      "LFO 4 Target")             /* 130 */ \
    X (modEnv1Enable,   "Env 1 Enable")             /* 131 */ \
    X (modEnv1Depth,    "Mod Env 1 Depth")          /* 132 */ \
    X (modEnv1Target,   "Mod Env 1 Target")         /* 133 */ \
    X (modEnv1Attack,   "Mod Env 1 Attack")         /* 134 */ \
    X (modEnv1Decay,    "Mod Env 1 Decay")          /* 135 */ \
    X (modEnv1Sustain,  "Mod Env 1 Sustain")        /* 136 */ \
    X (modEnv1Release,  "Mod Env 1 Release")        /* 137 */ \
    X (modEnv2Enable,   "Env 2 Enable")             /* 138 */ \
    X (modEnv2Depth,    "Mod Env 2 Depth")          /* 139 */ \
    X (modEnv2Target,   "Mod Env 2 Target")         /* 140 */ \
    X (modEnv2Attack,   "Mod Env 2 Attack")         /* 141 */ \
    X (modEnv2Decay,    "Mod Env 2 Decay")          /* 142 */ \
    X (modEnv2Sustain,  "Mod Env 2 Sustain")        /* 143 */ \
    X (modEnv2Release,  "Mod Env 2 Release")        /* 144 */ \
    X (modEnv3Depth,    "Mod Env 3 Depth")          /* 145 */ \
    X (modEnv3Target,   "Mod Env 3 Target")         /* 146 */ \
    X (modEnv3Attack,   "Mod Env 3 Attack")         /* 147 */ \
    X (modEnv3Release,  "Mod Env 3 Release")        /* 148 */ \
    X (modEnv4Depth,    "Mod Env 4 Depth")          /* 149 */ \
    X (modEnv4Target,   "Mod Env 4 Target")         /* 150 */ \
    X (modEnv4Attack,   "Mod Env 4 Attack")         /* 151 */ \
    X (modEnv4Release,  "Mod Env 4 Release")        /* 152 */ \
    X (stepMod1Step1,   "Step Mod 1 Step 1")        /* 153 */ \
    X (stepMod1Step2,   "Step Mod 1 Step 2")        /* 154 */ \
    X (stepMod1Step3,   "Step Mod 1 Step 3")        /* 155 */ \
    X (stepMod1Step4,   "Step Mod 1 Step 4")        /* 156 */ \
    X (stepMod1Step5,   "Step Mod 1 Step 5")        /* 157 */ \
    X (stepMod1Step6,   "Step Mod 1 Step 6")        /* 158 */ \
    X (stepMod1Step7,   "Step Mod 1 Step 7")        /* 159 */ \
    X (stepMod1Step8,   "Step Mod 1 Step 8")        /* 160 */ \
    X (stepMod1Step9,   "Step Mod 1 Step 9")        /* 161 */ \
    X (stepMod1Step10,  "Step Mod 1 Step 10")       /* 162 */ \
    X (stepMod1Step11,  "Step Mod 1 Step 11")       /* 163 */ \
    X (stepMod1Step12,  "Step Mod 1 Step 12")       /* 164 */ \
    X (stepMod1Step13,  "Step Mod 1 Step 13")       /* 165 */ \
    X (stepMod1Step14,  "Step Mod 1 Step 14")       /* 166 */ \
    X (stepMod1Step15,  "Step Mod 1 Step 15")       /* 167 */ \
    X (stepMod1Step16,  "Step Mod 1 Step 16")       /* 168 */ \
    X (stepMod1Rate,    "Step Mod 1 Rate")          /* 169 */ \
    X (stepMod1Target1, "Step Mod 1 Target 1")      /* 170 */ \
    X (stepMod1Amount1, "Step Mod 1 Amount 1")      /* 171 */ \
    X (stepMod1Target2, "Step Mod 1 Target 2")      /* 172 */ \
    X (stepMod1Amount2, "Step Mod 1 Amount 2")      /* 173 */ \
    X (stepModSmooth,   "Step Mod Smooth")          /* 174 */ \
    X (stepMod2Step1,   "Step Mod 2 Step 1")        /* 175 */ \
    X (stepMod2Step2,   "Step Mod 2 Step 2")        /* 176 */ \
    X (stepMod2Step3,   "Step Mod 2 Step 3")        /* 177 */ \
    X (stepMod2Step4,   "Step Mod 2 Step 4")        /* 178 */ \
    X (stepMod2Step5,   "Step Mod 2 Step 5")        /* 179 */ \
    X (stepMod2Step6,   "Step Mod 2 Step 6")        /* 180 */ \
    X (stepMod2Step7,   "Step Mod 2 Step 7")        /* 181 */ \
    X (stepMod2Step8,   "Step Mod 2 Step 8")        /* 182 */ \
    X (stepMod2Step9,   "Step Mod 2 Step 9")        /* 183 */ \
    X (stepMod2Step10,  "Step Mod 2 Step 10")       /* 184 */ \
    X (stepMod2Step11,  "Step Mod 2 Step 11")       /* 185 */ \
    X (stepMod2Step12,  "Step Mod 2 Step 12")       /* 186 */ \
    X (stepMod2Step13,  "Step Mod 2 Step 13")       /* 187 */ \
    X (stepMod2Step14,  "Step Mod 2 Step 14")       /* 188 */ \
    X (stepMod2Step15,  "Step Mod 2 Step 15")       /* 189 */ \
    X (stepMod2Step16,  "Step Mod 2 Step 16")       /* 190 */ \
    X (stepMod2Rate,    "Step Mod 2 Rate")          /* 191 */ \
    X (stepMod2Target1, "Step Mod 2 Target 1")      /* 192 */ \
    X (stepMod2Amount1, "Step Mod 2 Amount 1")      /* 193 */ \
    X (stepMod2Target2, "Step Mod 2 Target 2")      /* 194 */ \
    X (stepMod2Amount2, "Step Mod 2 Amount 2")      /* 195 */ \
    X (arpEnable,       "Arp On")                   /* 196 */ \
    X (arpChord,        "Arp Chord")                /* 197 */ \
    X (arpMode,         "Arp Mode")                 /* 198 */ \
    X (arpRhythm,       "Arp Rhythm")               /* 199 */ \
    X (arpRate,         "Arp Rate")                 /* 200 */ \
    X (arpOctaves,      "Arp Octaves")              /* 201 */ \
    X (arpGate,         "Arp Gate")                 /* 202 */ \
    X (arpLatch,        "Arp Latch")                /* 203 */
// clang-format on

constexpr int numParameterIndices = 204;

namespace ParameterIndex
{
// Expands each row to its identifier followed by a comma and drops the display name, so the
// enumerators appear in list order starting at 0. The comma after the last row is legal inside an
// enum body. The macro is undefined right after use, so only this enum is built from it and later
// includes do not see the name.
#define TARNWICK_PARAMETER_ENUMERATOR(id, name) id,
// Unnamed, unscoped enum with int as its underlying type. Its enumerators convert implicitly to
// int, so they can be passed straight to functions that take an int index and used in index
// arithmetic. The enclosing namespace keeps short names such as volume, mono or drive from
// colliding with other identifiers; the using-directive in ParameterTable.cpp brings them back
// into scope there only.
enum : int
{
    // Worked positions: f1Cutoff becomes 0, outputVolume 86 and arpLatch 203. Each one matches the
    // slot of the same row in parameterIds and parameterDisplayNames, because those arrays are
    // expanded from this same macro in the same order.
    TARNWICK_PARAMETER_TABLE (TARNWICK_PARAMETER_ENUMERATOR)
};
#undef TARNWICK_PARAMETER_ENUMERATOR

// Indices 153..195 (the step modulators) keep their ids and names but have no parameter:
// nothing creates, publishes, saves or reads them.
constexpr int firstWithoutParameter = stepMod1Step1;
// Both bounds are inclusive. The block spans 195 - 153 + 1 = 43 indices, which leaves 204 - 43 =
// 161 indices that name a parameter. Both ends are taken from enumerators rather than literals, so
// they follow their rows if the list shifts; the static_assert below then holds them to 153 and
// 195.
constexpr int lastWithoutParameter = stepMod2Amount2;

// This is constexpr because the compile-time checks in ParameterTable.cpp call it as well as
// run-time code. Worked cases: 86 (outputVolume) gives true. 153, 170 and 195 give false because
// they lie in the step modulator block. 152 and 196 give true because they sit just outside it. -1
// and 204 give false from the range test alone.
constexpr bool namesParameter (int index) noexcept
{
    // The range test runs first and is measured against numParameterIndices. findParameterSpec
    // relies on it to reject any out-of-range index before that index reaches an array of
    // numParameterIndices entries. The block test then excludes 153..195 only.
    return index >= 0 && index < numParameterIndices && (index < firstWithoutParameter || index > lastWithoutParameter);
}
} // namespace ParameterIndex

// numParameterIndices is a separate literal, not a value derived from the macro. This check ties
// the two together: adding or removing a row without updating the literal makes the last
// enumerator differ from count - 1, and the build stops here.
static_assert (ParameterIndex::arpLatch == numParameterIndices - 1, "parameter table size");
static_assert (ParameterIndex::outputVolume == 86 && ParameterIndex::eqLowEnable == 87
                   && ParameterIndex::arpEnable == 196,
               "parameter table order");
// Holds the non-parameter block at exactly 153..195. If rows moved into or out of that span,
// namesParameter would silently change which indices publish a parameter; this assert fails first.
static_assert (ParameterIndex::firstWithoutParameter == 153 && ParameterIndex::lastWithoutParameter == 195,
               "step modulator block");
