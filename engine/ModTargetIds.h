/*
 * Gives each modulation target a fixed id, which is the value every target choice stores. The ids
 * split into the voice range 1..52 and the effect range 53..85, both tested inclusively. Every
 * enumerator carries an explicit number because stored ids must keep their meaning. The closing
 * static_assert checks the range bounds against count.
 */
#pragma once

// Modulation target ids: the value of every LFO and modulation-envelope target choice.
// 0 is no target, 1..52 act inside each voice, 53..85 on the master effects and the
// output equaliser. The enumerators carry the targets' short codes.

namespace ModTargetId
{
enum : int
{
    OFF = 0,
    O1_WV = 1,
    O1_CO = 2,
    O1_FN = 3,
    O1_FT = 4,
    O1_MX = 5,
    O2_WV = 6,
    O2_CO = 7,
    O2_FN = 8,
    O2_FT = 9,
    O2_MX = 10,
    O3_WV = 11,
    O3_CO = 12,
    O3_FN = 13,
    O3_FT = 14,
    O3_MX = 15,
    NS_TY = 16,
    NS_FL = 17,
    NS_AT = 18,
    NS_DC = 19,
    NS_MX = 20,
    AM_AT = 21,
    AM_DC = 22,
    AM_SU = 23,
    AM_RL = 24,
    AN_DR = 25,
    AN_PH = 26,
    AN_UN = 27,
    GL_OC = 28,
    GL_VL = 29,
    F1_TY = 30,
    F1_CF = 31,
    F1_RS = 32,
    F1_FB = 33,
    F1_DV = 34,
    F1_SA = 35,
    F1_EN = 36,
    F1_AT = 37,
    F1_DC = 38,
    F1_SU = 39,
    F1_RL = 40,
    F2_TY = 41,
    F2_CF = 42,
    F2_RS = 43,
    F2_FB = 44,
    F2_DV = 45,
    F2_SA = 46,
    F2_EN = 47,
    F2_AT = 48,
    F2_DC = 49,
    F2_SU = 50,
    F2_RL = 51,
    FL_MX = 52,
    // Effect values are indexed by id minus 53, so FX_DM (60) reads entry 7, which is delayMix.
    FX_MR = 53,
    FX_MD = 54,
    FX_MF = 55,
    FX_MM = 56,
    FX_MT = 57,
    FX_ML = 58,
    FX_DF = 59,
    FX_DM = 60,
    FX_GW = 61,
    FX_GT = 62,
    FX_GC = 63,
    FX_RS = 64,
    FX_RD = 65,
    FX_RW = 66,
    FX_RM = 67,
    FX_RP = 68,
    FX_RA = 69,
    FX_RU = 70,
    FX_RH = 71,
    EQ_HP = 72,
    EQ_LF = 73,
    EQ_LG = 74,
    EQ_LQ = 75,
    EQ_1F = 76,
    EQ_1G = 77,
    EQ_1Q = 78,
    EQ_2F = 79,
    EQ_2G = 80,
    EQ_2Q = 81,
    EQ_HF = 82,
    EQ_HG = 83,
    EQ_HQ = 84,
    EQ_LP = 85,
};

// One past the highest id, so an array indexed by id needs count entries.
constexpr int count = 86;
constexpr int firstVoiceTarget = O1_WV;
constexpr int lastVoiceTarget = FL_MX;
constexpr int firstFxTarget = FX_MR;
constexpr int lastFxTarget = EQ_LP;

// OFF (0) falls in neither range, so no target choice of 0 modulates anything.
constexpr bool isVoiceTarget (int id) noexcept { return id >= firstVoiceTarget && id <= lastVoiceTarget; }
constexpr bool isFxTarget (int id) noexcept { return id >= firstFxTarget && id <= lastFxTarget; }
} // namespace ModTargetId

static_assert (ModTargetId::lastVoiceTarget == 52 && ModTargetId::firstFxTarget == 53
               && ModTargetId::lastFxTarget == ModTargetId::count - 1, "target id ranges");
