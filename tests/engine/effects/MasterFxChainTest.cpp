/*
 * Runs MasterFxChain through a rig that calls its modulation, delay, grit and reverb stages in
 * that order on each 512-sample block. The rig owns the delay line and the modulation values that
 * every stage reads. The tests check exact passthrough at zero settings and stereo-to-mono
 * agreement. They also check that a type switch or an off-and-on grit sounds like a fresh chain,
 * that feedback stays bounded under full modulation, and the delay's length in samples for any
 * rate, tempo and division.
 */
#include <gtest/gtest.h>
#include "engine/ChoiceTypes.h"
#include "engine/effects/MasterFxChain.h"
#include "EffectTestSignals.h"

#include <array>
#include <memory>

using namespace effecttest;

namespace
{
constexpr int blockSize = 512;

struct ChainRig
{
    explicit ChainRig (double rate)
        : sampleRate (rate)
    {
        chain.prepare (sampleRate, blockSize);
        // The chain does not own the delay line; it is sized from the chain's own capacity rule
        // and cleared before the first block.
        delayLine.setMaximumDelayInSamples (MasterFxChain::delayLineCapacityFor (sampleRate));
        delayLine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        delayLine.reset();
    }

    void run (juce::AudioBuffer<float>& buffer, const FxParams& params, double tempo = 120.0)
    {
        processInBlocks (buffer, blockSize,
                         [&] (juce::AudioBuffer<float>& block)
                         {
                             chain.processModulation (block, 0, params, fxMod);
                             chain.processDelay (block, delayLine, params, fxMod, sampleRate, tempo);
                             chain.processGrit (block, params, fxMod);
                             chain.processReverb (block, params, fxMod);
                         });
    }

    double sampleRate;
    MasterFxChain chain;
    juce::dsp::DelayLine<float> delayLine;
    // Default modulation values are shared by every stage on each block; a test may write into
    // them before running.
    FxModValues fxMod;
};

// Rate, depth, tone and delay stay fixed, so any two calls with the same type, mix and feedback
// give identical settings, which the comparisons against fresh chains rely on.
FxParams modulationParams (ModFxType type, float mix, float feedback)
{
    FxParams p;
    p.modEnable = true;
    p.modType = static_cast<int> (type);
    p.modRate = 0.7f;
    p.modDepth = 1.0f;
    p.modFeedback = feedback;
    p.modMix = mix;
    p.modTone = 0.5f;
    p.modDelay = 0.4f;
    return p;
}
} // namespace

class ModulationTypes : public ::testing::TestWithParam<ModFxType>
{
};

TEST_P (ModulationTypes, MixZeroIsBitExactPassthrough)
{
    ChainRig rig (48000.0);
    const auto input = makeNoise (2, 8 * blockSize);
    auto output = input;
    // Feedback 0.95 alongside mix 0 shows that the feedback path must not leak into the output
    // when no wet signal is mixed in.
    rig.run (output, modulationParams (GetParam(), 0.0f, 0.95f));
    EXPECT_TRUE (bitIdentical (input, output));
}

TEST_P (ModulationTypes, MonoBufferIsProcessedLikeTheLeftChannel)
{
    ChainRig stereoRig (48000.0), monoRig (48000.0);
    const auto stereoInput = makeNoise (2, 4 * blockSize);
    juce::AudioBuffer<float> mono (1, stereoInput.getNumSamples());
    mono.copyFrom (0, 0, stereoInput, 0, 0, stereoInput.getNumSamples());
    auto stereo = stereoInput;
    // Both stereo channels carry the mono signal, so the left output must match the mono output
    // sample for sample.
    stereo.copyFrom (1, 0, stereoInput, 0, 0, stereoInput.getNumSamples());

    const auto params = modulationParams (GetParam(), 0.8f, 0.5f);
    stereoRig.run (stereo, params);
    monoRig.run (mono, params);

    for (int i = 0; i < mono.getNumSamples(); ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i)) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (MasterFxChain, ModulationTypes,
                          ::testing::Values (ModFxType::chorus, ModFxType::flanger, ModFxType::phaser));

TEST (MasterFxChain, TypeSwitchMatchesFreshChain)
{
    const std::array<std::pair<ModFxType, ModFxType>, 4> switches{ {
        { ModFxType::chorus, ModFxType::flanger },
        { ModFxType::flanger, ModFxType::phaser },
        { ModFxType::phaser, ModFxType::chorus },
        { ModFxType::chorus, ModFxType::chorus }, // via a different type in between
    } };

    for (const auto& [before, after] : switches)
    {
        ChainRig used (48000.0), fresh (48000.0);
        auto warmUp = makeNoise (2, 6 * blockSize, 1.0f, 3);
        used.run (warmUp, modulationParams (before, 0.9f, 0.8f));
        if (before == after)
        {
            auto between = makeNoise (2, blockSize, 1.0f, 4);
            used.run (between, modulationParams (ModFxType::phaser, 0.9f, 0.8f));
        }

        const auto input = makeNoise (2, 4 * blockSize, 1.0f, 5);
        auto a = input, b = input;
        used.run (a, modulationParams (after, 0.6f, 0.4f));
        fresh.run (b, modulationParams (after, 0.6f, 0.4f));
        EXPECT_TRUE (bitIdentical (a, b)) << static_cast<int> (before) << " -> " << static_cast<int> (after);
    }
}

TEST (MasterFxChain, ChorusWetReturnCarriesNoDrySignalAfterPrepare)
{
    // Prepared for blocks smaller than the chorus chunk; the host then sends a bigger block.
    MasterFxChain chain;
    // With blocks prepared at 8 but 200 samples sent, the chorus must not leave stale or dry data
    // in its wet path beyond the prepared size.
    chain.prepare (48000.0, 8);

    juce::AudioBuffer<float> buffer (2, 200);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    chain.processModulation (buffer, 0, modulationParams (ModFxType::chorus, 1.0f, 0.0f), FxModValues{});

    // The chorus delays by at least 5 ms (240 samples), so nothing but the dry impulse may show.
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (buffer.getSample (ch, 0), 1.0f);
        for (int i = 1; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (ch, i), 0.0f) << "channel " << ch << " sample " << i;
    }
}

TEST (MasterFxChain, MaximumFeedbackStaysBounded)
{
    struct Case
    {
        const char* name;
        FxParams params;
    };
    FxParams flanger = modulationParams (ModFxType::flanger, 1.0f, 0.95f);
    FxParams phaser = modulationParams (ModFxType::phaser, 1.0f, 0.95f);
    FxParams delay;
    delay.delayEnable = true;
    delay.delayDivision = static_cast<int> (DelayDivision::sixteenth);
    delay.delayFeedback = 0.95f;
    delay.delayMix = 1.0f;
    FxParams shimmer;
    shimmer.reverbEnable = true;
    shimmer.reverbMode = static_cast<int> (ReverbMode::shimmer);
    shimmer.reverbShimmer = 1.0f;
    shimmer.reverbSize = 1.0f;
    shimmer.reverbDecay = 1.0f;
    shimmer.reverbMix = 1.0f;

    for (const auto& c :
         { Case{ "flanger", flanger }, Case{ "phaser", phaser }, Case{ "delay", delay }, Case{ "shimmer", shimmer } })
    {
        ChainRig rig (48000.0);
        for (auto field : FxModValues::fields)
            rig.fxMod.*field = 1.0f; // modulation pushes every setting past its top
        auto buffer = makeNoise (2, 10 * 48000);
        rig.run (buffer, c.params);
        const auto peak = peakOrInfinity (buffer);
        EXPECT_LT (peak, 50.0f) << c.name;
    }
}

TEST (MasterFxChain, DelayEchoLandsOnTheExactSample)
{
    struct Case
    {
        double sampleRate;
        double tempo;
        DelayDivision division;
        int expected;
    };
    // Echo times in samples: at 120 BPM a quarter is 0.5 s, so 48000 × 0.5 = 24000; at 100 BPM a
    // whole is 4 × 0.6 s = 2.4 s, so 96000 × 2.4 = 230400.
    for (const auto& c : { Case{ 48000.0, 120.0, DelayDivision::quarter, 24000 },
                           Case{ 96000.0, 100.0, DelayDivision::whole, 230400 } })
    {
        ChainRig rig (c.sampleRate);
        FxParams p;
        p.delayEnable = true;
        p.delayDivision = static_cast<int> (c.division);
        p.delayFeedback = 0.0f;
        p.delayMix = 1.0f;

        juce::AudioBuffer<float> buffer (2, c.expected + 2000);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        rig.run (buffer, p, c.tempo);

        for (int ch = 0; ch < 2; ++ch)
        {
            // The search starts at sample 1 to skip the dry impulse; at mix 1 and feedback 0 the
            // echo keeps unit height to within 1e-4.
            EXPECT_EQ (indexOfPeak (buffer, ch, 1), c.expected) << c.sampleRate;
            EXPECT_NEAR (buffer.getSample (ch, c.expected), 1.0f, 1.0e-4f);
        }
    }
}

TEST (MasterFxChain, DelayLengthIsSafeForAnyTempoAndRate)
{
    struct Case
    {
        double sampleRate;
        double tempo;
        int division;
        int lineCapacity;
        int expected;
    };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // A line capacity of 0 leaves only the 4 s ceiling, as in 44100 × 4 = 176400. A tempo of 1e9
    // still gives 720 samples (15 ms at 48 kHz) rather than next to nothing, and division -3 lands
    // on 6000, an eighth of a second at 120 BPM.
    for (const auto& c :
         { Case{ 44100.0, 30.0, 11, 0, 176400 }, // 8 s asked, 4 s given
           Case{ 48000.0, 0.0, 11, 192000, 192000 }, // tempo 0 from a stopped host
           Case{ 48000.0, -5.0, 0, 0, 192000 }, Case{ 48000.0, nan, 6, 0, 24000 }, // unknown tempo reads as 120
           Case{ 48000.0, 1.0e9, 0, 0, 720 }, Case{ 192000.0, 20.0, 99, 192000, 192000 }, // line smaller than 4 s
           Case{ 48000.0, 120.0, -3, 0, 6000 } })
    {
        EXPECT_EQ (MasterFxChain::delayLengthInSamples (c.sampleRate, c.tempo, c.division, c.lineCapacity), c.expected)
            << c.sampleRate << " Hz, " << c.tempo << " BPM";
    }
    // At 96 kHz the line must hold at least the 4 s ceiling: 384000 samples.
    EXPECT_GE (MasterFxChain::delayLineCapacityFor (96000.0), 4 * 96000);
}

TEST (MasterFxChain, GritAtZeroPassesAndFullCrushHoldsOneBitSteps)
{
    ChainRig rig (48000.0);
    FxParams p;
    p.gritEnable = true;
    const auto input = makeNoise (2, 2 * blockSize);
    auto output = input;
    rig.run (output, p);
    // Grit enabled with warm, tube and crush at their defaults must not change a single bit.
    EXPECT_TRUE (bitIdentical (input, output));

    ChainRig crushRig (48000.0);
    p.gritCrush = 1.0f;
    auto crushed = makeNoise (1, 32 * 20, 0.9f);
    crushRig.run (crushed, p);
    // Noise at 0.9 crushed to 1 bit can only read -1, 0 or 1. From sample 31 on, new holds may
    // start only at 31, 63, 95 and so on, and every other sample repeats the one before.
    for (int i = 31; i < crushed.getNumSamples(); ++i)
    {
        const auto x = crushed.getSample (0, i);
        EXPECT_EQ (x, std::round (x)) << i; // 1 bit: steps of 1.0
        if ((i - 31) % 32 != 0)
        {
            EXPECT_EQ (x, crushed.getSample (0, i - 1)) << i; // held for 32 samples
        }
    }
}

// Switching the grit off and on again through the chain's settings: it comes back as a chain that
// never had it on, with nothing of the crushed passage from before held over.
TEST (MasterFxChain, GritSwitchedOnAgainStartsClean)
{
    FxParams crushed;
    crushed.gritEnable = true;
    crushed.gritWarm = 0.6f;
    crushed.gritCrush = 0.9f;

    ChainRig again (48000.0), fresh (48000.0);
    auto loud = makeNoise (2, blockSize + 100, 0.9f); // leaves the hold mid-count
    again.run (loud, crushed);
    auto off = makeNoise (2, blockSize, 0.9f);
    FxParams none;
    // Default FxParams turn the grit off for a whole block, between the crushed passage and the
    // light one.
    again.run (off, none);

    FxParams light = crushed;
    light.gritWarm = 0.0f;
    light.gritCrush = 0.2f;
    auto quiet = makeNoise (2, 3 * blockSize, 0.05f);
    auto expected = quiet;
    again.run (quiet, light);
    fresh.run (expected, light);
    // The light settings must give the same bits as a chain that never had grit on, so no held
    // sample, hold count or smoothed amount survives being switched off.
    EXPECT_TRUE (bitIdentical (quiet, expected));
}
