#include <gtest/gtest.h>
#include "processor/EffectParameterAssembly.h"
#include "processor/ParameterIndex.h"

#include <array>

namespace
{
    struct Snapshot
    {
        Snapshot() { values.fill (0.0f); }
        float& operator[] (int i) { return values[(size_t) i]; }
        std::array<float, numParameterIndices> values;
    };
}

TEST (EffectParameterAssembly, FxParamsTruncateChoicesAndThresholdSwitches)
{
    Snapshot s;
    s[ParameterIndex::modEnable] = 0.51f;
    s[ParameterIndex::modType] = 2.9f;
    s[ParameterIndex::delayEnable] = 0.5f;   // not above 0.5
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
    mod.eqHighFreq = 0.25f;      // doubles 16 kHz, past the 18 kHz top
    mod.eqMidFreq = -0.25f;      // halves
    mod.eqMidGain = 0.5f;        // +7.5 dB, clamped at 15
    mod.eqMidQ = 0.5f;           // doubles

    const auto p = makeEqParams (s.values.data(), mod);
    EXPECT_TRUE (p.highOn);
    EXPECT_FALSE (p.lowOn);
    EXPECT_FLOAT_EQ (p.highFreq, 18000.0f);
    EXPECT_FLOAT_EQ (p.midFreq, 500.0f);
    EXPECT_FLOAT_EQ (p.midGain, 15.0f);
    EXPECT_FLOAT_EQ (p.midQ, 2.0f);
    EXPECT_FLOAT_EQ (p.lowCut, 20.0f);
    EXPECT_FLOAT_EQ (p.highCut, 20000.0f);

    const auto unmodulated = makeEqParams (s.values.data(), FxModValues {});
    EXPECT_FLOAT_EQ (unmodulated.highFreq, 16000.0f);
    EXPECT_FLOAT_EQ (unmodulated.midGain, 10.0f);
}
