#include <gtest/gtest.h>
#include "engine/FxModTargets.h"
#include "processor/EffectParameterAssembly.h"

#include <array>

namespace
{
    struct Snapshot
    {
        Snapshot() { values.fill (0.0f); }
        float& operator[] (int i) { return values[(size_t) i]; }
        std::array<float, 204> values;
    };
}

TEST (EffectParameterAssembly, FxParamsTruncateChoicesAndThresholdSwitches)
{
    Snapshot s;
    s[60] = 0.51f;   // modEnable
    s[61] = 2.9f;    // modType
    s[68] = 0.5f;    // delayEnable, not above 0.5
    s[69] = 6.99f;   // delayTime
    s[81] = 4.0f;    // reverbMode
    s[85] = 320.0f;  // reverbGate
    s[86] = 0.8f;    // outputVolume

    const auto p = makeFxParams (s.values.data());
    EXPECT_TRUE (p.modEnable);
    EXPECT_EQ (p.modType, 2);
    EXPECT_FALSE (p.delayEnable);
    EXPECT_EQ (p.delayDivision, 6);
    EXPECT_EQ (p.reverbMode, 4);
    EXPECT_EQ (p.reverbHold, 320.0f);
    EXPECT_EQ (p.outputVolume, 0.8f);

    s[61] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (makeFxParams (s.values.data()).modType, 0);
}

TEST (EffectParameterAssembly, EqSettingsAreModulatedAndClamped)
{
    Snapshot s;
    s[93] = 1.0f;        // eqHighEnable
    s[101] = 16000.0f;   // eqHighFreq
    s[98] = 1000.0f;     // eqMidFreq
    s[99] = 10.0f;       // eqMidGain
    s[100] = 1.0f;       // eqMidQ
    s[94] = 20.0f;       // eqHpFreq
    s[104] = 20000.0f;   // eqLpFreq
    s[95] = 120.0f; s[96] = 0.707f; s[89] = 3000.0f; s[91] = 0.7f; s[102] = 0.707f;

    std::array<float, numFxModTargets> mod {};
    mod[FxModTarget::eqHighFreq] = 0.25f;      // doubles 16 kHz, past the 18 kHz top
    mod[FxModTarget::eqMidFreq] = -0.25f;      // halves
    mod[FxModTarget::eqMidGain] = 0.5f;        // +7.5 dB, clamped at 15
    mod[FxModTarget::eqMidQ] = 0.5f;           // doubles

    const auto p = makeEqParams (s.values.data(), mod.data());
    EXPECT_TRUE (p.highOn);
    EXPECT_FALSE (p.lowOn);
    EXPECT_FLOAT_EQ (p.highFreq, 18000.0f);
    EXPECT_FLOAT_EQ (p.midFreq, 500.0f);
    EXPECT_FLOAT_EQ (p.midGain, 15.0f);
    EXPECT_FLOAT_EQ (p.midQ, 2.0f);
    EXPECT_FLOAT_EQ (p.lowCut, 20.0f);
    EXPECT_FLOAT_EQ (p.highCut, 20000.0f);

    const auto unmodulated = makeEqParams (s.values.data(), nullptr);
    EXPECT_FLOAT_EQ (unmodulated.highFreq, 16000.0f);
    EXPECT_FLOAT_EQ (unmodulated.midGain, 10.0f);
}
