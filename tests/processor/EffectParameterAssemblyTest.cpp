/*
 * Tests makeFxParams and makeEqParams, which turn a flat array of parameter values indexed by
 * ParameterIndex into effect and EQ settings. makeFxParams truncates choice values, turns switches
 * on only above 0.5 and maps a NaN choice to 0. makeEqParams applies the FxModValues offsets to
 * each EQ setting and clamps the result to that setting's parameter range. Snapshot supplies the
 * zeroed value array that both take.
 */
#include <gtest/gtest.h>
#include "processor/EffectParameterAssembly.h"
#include "processor/ParameterIndex.h"

#include <array>

namespace
{
// Every value starts at 0, so a test sets only the parameters it checks, and the rest read as off
// or at zero.
struct Snapshot
{
    Snapshot() { values.fill (0.0f); }
    float& operator[] (int i) { return values[(size_t) i]; }
    std::array<float, numParameterIndices> values;
};
} // namespace

TEST (EffectParameterAssembly, FxParamsTruncateChoicesAndThresholdSwitches)
{
    Snapshot s;
    // 0.51 sits just above 0.5 and the delay switch sits exactly at it, so together they pin the
    // comparison as strictly greater.
    s[ParameterIndex::modEnable] = 0.51f;
    // 2.9 truncates to 2 rather than rounding to 3, and 6.99 for the delay time likewise gives
    // division 6.
    s[ParameterIndex::modType] = 2.9f;
    s[ParameterIndex::delayEnable] = 0.5f; // not above 0.5
    s[ParameterIndex::delayTime] = 6.99f;
    s[ParameterIndex::reverbMode] = 4.0f;
    s[ParameterIndex::reverbGate] = 320.0f;
    s[ParameterIndex::outputVolume] = 0.8f;

    const auto p = makeFxParams (s.values.data());
    EXPECT_TRUE (p.modEnable);
    EXPECT_EQ (p.modType, 2);
    EXPECT_FALSE (p.delayEnable);
    EXPECT_EQ (p.delayDivision, 6);
    EXPECT_EQ (p.reverbMode, 4);
    EXPECT_EQ (p.reverbHold, 320.0f);
    EXPECT_EQ (p.outputVolume, 0.8f);

    // A NaN choice value falls back to the first choice, 0.
    s[ParameterIndex::modType] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (makeFxParams (s.values.data()).modType, 0);
}

TEST (EffectParameterAssembly, EqSettingsAreModulatedAndClamped)
{
    Snapshot s;
    s[ParameterIndex::eqHighEnable] = 1.0f;
    s[ParameterIndex::eqHighFreq] = 16000.0f;
    s[ParameterIndex::eqMidFreq] = 1000.0f;
    s[ParameterIndex::eqMidGain] = 10.0f;
    s[ParameterIndex::eqMidQ] = 1.0f;
    s[ParameterIndex::eqHpFreq] = 20.0f;
    s[ParameterIndex::eqLpFreq] = 20000.0f;
    s[ParameterIndex::eqLowFreq] = 120.0f;
    s[ParameterIndex::eqLowQ] = 0.707f;
    s[ParameterIndex::eqMid2Freq] = 3000.0f;
    s[ParameterIndex::eqMid2Q] = 0.7f;
    s[ParameterIndex::eqHighQ] = 0.707f;

    FxModValues mod;
    mod.eqHighFreq = 0.25f; // doubles 16 kHz, past the 18 kHz top
    mod.eqMidFreq = -0.25f; // halves
    mod.eqMidGain = 0.5f; // +7.5 dB, clamped at 15
    mod.eqMidQ = 0.5f; // doubles

    const auto p = makeEqParams (s.values.data(), mod);
    EXPECT_TRUE (p.highOn);
    // eqLowEnable stays at the snapshot's 0, so the low band is off while the high band is on.
    EXPECT_FALSE (p.lowOn);
    // 16000 doubled is 32000, clamped to 18000. Mid gain 10 + 7.5 = 17.5 is clamped to 15, and mid
    // Q 1.0 doubles to 2.0.
    EXPECT_FLOAT_EQ (p.highFreq, 18000.0f);
    EXPECT_FLOAT_EQ (p.midFreq, 500.0f);
    EXPECT_FLOAT_EQ (p.midGain, 15.0f);
    EXPECT_FLOAT_EQ (p.midQ, 2.0f);
    EXPECT_FLOAT_EQ (p.lowCut, 20.0f);
    EXPECT_FLOAT_EQ (p.highCut, 20000.0f);

    // A default FxModValues passes every setting through unchanged.
    const auto unmodulated = makeEqParams (s.values.data(), FxModValues{});
    EXPECT_FLOAT_EQ (unmodulated.highFreq, 16000.0f);
    EXPECT_FLOAT_EQ (unmodulated.midGain, 10.0f);
}

TEST (EffectParameterAssembly, EveryEqSettingIsHeldToItsParameterRangeUnderAnyModulation)
{
    // Each row pairs a parameter index with its EqParams field and its FxModValues field, through
    // member pointers, and with the range the result must stay within.
    struct Band
    {
        int index;
        float EqParams::*field;
        float FxModValues::*mod;
        float lo, hi;
    };
    const Band bands[] = {
        { ParameterIndex::eqHpFreq, &EqParams::lowCut, &FxModValues::eqHpFreq, 20.0f, 1000.0f },
        { ParameterIndex::eqLowFreq, &EqParams::lowFreq, &FxModValues::eqLowFreq, 40.0f, 500.0f },
        { ParameterIndex::eqLowGain, &EqParams::lowGain, &FxModValues::eqLowGain, -15.0f, 15.0f },
        { ParameterIndex::eqLowQ, &EqParams::lowQ, &FxModValues::eqLowQ, 0.3f, 2.0f },
        { ParameterIndex::eqMidFreq, &EqParams::midFreq, &FxModValues::eqMidFreq, 200.0f, 8000.0f },
        { ParameterIndex::eqMidGain, &EqParams::midGain, &FxModValues::eqMidGain, -15.0f, 15.0f },
        { ParameterIndex::eqMidQ, &EqParams::midQ, &FxModValues::eqMidQ, 0.3f, 6.0f },
        { ParameterIndex::eqMid2Freq, &EqParams::mid2Freq, &FxModValues::eqMid2Freq, 200.0f, 8000.0f },
        { ParameterIndex::eqMid2Gain, &EqParams::mid2Gain, &FxModValues::eqMid2Gain, -15.0f, 15.0f },
        { ParameterIndex::eqMid2Q, &EqParams::mid2Q, &FxModValues::eqMid2Q, 0.3f, 6.0f },
        { ParameterIndex::eqHighFreq, &EqParams::highFreq, &FxModValues::eqHighFreq, 1000.0f, 18000.0f },
        { ParameterIndex::eqHighGain, &EqParams::highGain, &FxModValues::eqHighGain, -15.0f, 15.0f },
        { ParameterIndex::eqHighQ, &EqParams::highQ, &FxModValues::eqHighQ, 0.3f, 2.0f },
        { ParameterIndex::eqLpFreq, &EqParams::highCut, &FxModValues::eqLpFreq, 1000.0f, 20000.0f },
    };

    for (const auto& band : bands)
    {
        // Tags any failure with the band's parameter index.
        SCOPED_TRACE (band.index);
        Snapshot s;
        // From the range's midpoint, a modulation of +4 or -4 pushes past either end. Exact
        // equality with hi and lo then shows the clamp lands on the bound itself.
        s[band.index] = 0.5f * (band.lo + band.hi);

        FxModValues up, down;
        up.*band.mod = 4.0f;
        down.*band.mod = -4.0f;
        EXPECT_EQ (makeEqParams (s.values.data(), up).*band.field, band.hi);
        EXPECT_EQ (makeEqParams (s.values.data(), down).*band.field, band.lo);
    }
}
