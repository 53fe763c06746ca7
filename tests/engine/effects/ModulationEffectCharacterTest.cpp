#include <gtest/gtest.h>
#include "engine/ChoiceTypes.h"
#include "engine/effects/MasterFxChain.h"
#include "EffectTestSignals.h"

#include <cmath>
#include <complex>
#include <string>

// What the modulation effects and the delay sound like, beyond passing and staying bounded: the
// tone tilts the wet signal, the flanger's and phaser's responses with feedback follow their
// structure, and the delay's modulators reach only their own part of the echo.
using namespace effecttest;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double pi = juce::MathConstants<double>::pi;

juce::AudioBuffer<float> sine (double hz, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, 0.25f * (float) std::sin (2.0 * pi * hz * i / rate));
    return buffer;
}

// The component of channel 0 at one frequency over [from, end), Hann-windowed.
std::complex<double> componentAt (const juce::AudioBuffer<float>& b, double hz, int from)
{
    const int n = b.getNumSamples() - from;
    std::complex<double> sum;
    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * i / n);
        sum += w * (double) b.getSample (0, from + i) * std::polar (1.0, -2.0 * pi * hz * (from + i) / rate);
    }
    return sum;
}

FxParams modulation (ModFxType type, float tone, float feedback, float depth)
{
    FxParams p;
    p.modEnable = true;
    p.modType = (int) type;
    p.modRate = 0.3f;
    p.modDepth = depth;
    p.modFeedback = feedback;
    p.modMix = 1.0f;
    p.modTone = tone;
    p.modDelay = 0.3f;
    return p;
}

// The effect's output for a sine, after the smoothers have settled.
juce::AudioBuffer<float> throughModulation (const FxParams& p, double hz, int numSamples = 48000)
{
    MasterFxChain chain;
    chain.prepare (rate, blockSize);
    auto buffer = sine (hz, numSamples);
    const FxModValues none;
    processInBlocks (buffer, blockSize,
                     [&] (juce::AudioBuffer<float>& block) { chain.processModulation (block, 0, p, none); });
    return buffer;
}

// The wet level: every type adds its wet signal on top of the full dry signal.
double wetDb (const FxParams& p, double hz)
{
    const auto out = throughModulation (p, hz);
    const auto dry = sine (hz, out.getNumSamples());
    double sum = 0.0;
    const int from = out.getNumSamples() / 2;
    for (int i = from; i < out.getNumSamples(); ++i)
    {
        const double w = (double) out.getSample (0, i) - dry.getSample (0, i);
        sum += w * w;
    }
    return 10.0 * std::log10 (sum / (out.getNumSamples() - from));
}
} // namespace

class ModulationEffectTone : public ::testing::TestWithParam<ModFxType>
{
};

namespace
{
// The tone stage's gain on the wet signal: toned = (w - lp) G + lp / G, with lp a one-pole
// low-pass at 1 kHz and G = 10^(6 tone / 20).
double toneGainDb (double hz, double tone)
{
    const double c = std::exp (-2.0 * pi * 1000.0 / rate);
    const auto lowpass = (1.0 - c) / (1.0 - c * std::polar (1.0, -2.0 * pi * hz / rate));
    const double g = std::pow (10.0, 6.0 * tone / 20.0);
    return 20.0 * std::log10 (std::abs ((1.0 - lowpass) * g + lowpass / g));
}
} // namespace

// Tone +1 lifts the wet highs and lowers its lows (a tilt about 1 kHz, up to 6 dB each way); -1
// the other way round. Dry stays as it is.
TEST_P (ModulationEffectTone, TiltsTheWetSignal)
{
    const auto type = GetParam();
    const auto tilt = [type] (float tone, double hz)
    { return wetDb (modulation (type, tone, 0.0f, 0.5f), hz) - wetDb (modulation (type, 0.0f, 0.0f, 0.5f), hz); };

    for (float tone : { 1.0f, -1.0f })
        for (double hz : { 150.0, 6000.0 })
        {
            const auto measured = tilt (tone, hz);
            EXPECT_NEAR (measured, toneGainDb (hz, tone), 0.3) << hz << " Hz, tone " << tone;
            EXPECT_GT (measured * tone * (hz > 1000.0 ? 1.0 : -1.0), 3.0) << hz << " Hz, tone " << tone;
        }
}

namespace
{
std::string typeName (const ::testing::TestParamInfo<ModFxType>& type)
{
    const char* names[] = { "Chorus", "Flanger", "Phaser" };
    return names[(size_t) type.param];
}
} // namespace

INSTANTIATE_TEST_SUITE_P (AllTypes, ModulationEffectTone,
                          ::testing::Values (ModFxType::chorus, ModFxType::flanger, ModFxType::phaser), typeName);

namespace
{
// Reference models of the two structures with their sweep held still (depth 0), at mix 1 and
// tone 0: out = x + 0.5 wet.
// Flanger: a comb with its delay in the loop, D = 2.75 ms: wet = z^-D / (1 - 0.9 fb z^-D).
std::complex<double> flangerResponse (double hz, double feedback)
{
    const double delay = 0.5 * (0.005 * rate - 0.0005 * rate) + 0.0005 * rate;
    const auto zD = std::polar (1.0, -2.0 * pi * hz * delay / rate);
    return 1.0 + 0.5 * zD / (1.0 - 0.9 * feedback * zD);
}

// Phaser: four first-order all-passes A = (z^-1 - K) / (1 - K z^-1) tuned to 900 Hz, their
// output fed back one sample later: wet = A^4 / (1 - 0.7 fb z^-1 A^4).
std::complex<double> phaserResponse (double hz, double feedback)
{
    const double g = std::tan (pi * 900.0 / rate);
    const double K = (1.0 - g) / (1.0 + g);
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / rate);
    const auto a4 = std::pow ((z1 - K) / (1.0 - K * z1), 4);
    return 1.0 + 0.5 * a4 / (1.0 - 0.7 * feedback * z1 * a4);
}

struct ResponseCase
{
    ModFxType type;
    double hz;
    float feedback;
};
} // namespace

TEST (ModulationEffectFeedback, FlangerAndPhaserResponsesMatchTheirStructure)
{
    std::vector<ResponseCase> cases;
    for (auto type : { ModFxType::flanger, ModFxType::phaser })
        for (float feedback : { 0.3f, 0.6f, 0.9f })
            for (double hz : { 181.8, 363.6, 520.0, 900.0, 2000.0 })
                cases.push_back ({ type, hz, feedback });

    for (const auto& c : cases)
    {
        const auto out = throughModulation (modulation (c.type, 0.0f, c.feedback, 0.0f), c.hz);
        const int from = out.getNumSamples() / 2;
        const auto in = sine (c.hz, out.getNumSamples());
        const auto measured = std::abs (componentAt (out, c.hz, from)) / std::abs (componentAt (in, c.hz, from));
        const auto model = std::abs (c.type == ModFxType::flanger ? flangerResponse (c.hz, c.feedback)
                                                                  : phaserResponse (c.hz, c.feedback));
        EXPECT_NEAR (20.0 * std::log10 (measured), 20.0 * std::log10 (model), 0.05)
            << (c.type == ModFxType::flanger ? "flanger" : "phaser") << " at " << c.hz << " Hz, feedback "
            << c.feedback;
    }
}

namespace
{
// An impulse through the delay alone (120 BPM, "1/4": 24000 samples), after the smoothers have
// settled on a stretch of silence: the dry sample, the first echo and the second.
struct Echoes
{
    double dry, first, second;
};

Echoes echoes (const FxModValues& fx)
{
    MasterFxChain chain;
    chain.prepare (rate, blockSize);
    juce::dsp::DelayLine<float> line;
    line.setMaximumDelayInSamples (MasterFxChain::delayLineCapacityFor (rate));
    line.prepare ({ rate, (juce::uint32) blockSize, 2 });
    line.reset();

    FxParams p;
    p.delayEnable = true;
    p.delayDivision = (int) DelayDivision::quarter;
    p.delayFeedback = 0.3f;
    p.delayMix = 0.3f;

    constexpr int settle = 4800, period = 24000;
    juce::AudioBuffer<float> buffer (2, settle + 2 * period + 100);
    buffer.clear();
    buffer.setSample (0, settle, 1.0f);
    buffer.setSample (1, settle, 1.0f);
    processInBlocks (buffer, blockSize,
                     [&] (juce::AudioBuffer<float>& block) { chain.processDelay (block, line, p, fx, rate, 120.0); });
    return { buffer.getSample (0, settle), buffer.getSample (0, settle + period),
             buffer.getSample (0, settle + 2 * period) };
}
} // namespace

// Mix 0.3 and feedback 0.3: the echo is 0.3 of the impulse, each repeat 0.3 of the one before. A
// modulator on the mix (+0.5 x 0.6 = +0.3) moves the echo to 0.6, the repeats keep their ratio;
// one on the feedback moves only the ratio of the repeats. The dry sample follows the mix as a
// crossfade does (1 - mix).
TEST (DelayModulation, MixModulatorMovesTheEchoLevelAndFeedbackModulatorTheRepeats)
{
    const auto plain = echoes ({});
    EXPECT_NEAR (plain.first, 0.3, 1.0e-4);
    EXPECT_NEAR (plain.second / plain.first, 0.3, 1.0e-4);

    FxModValues mixModulated;
    mixModulated.add (60, 0.6f);
    const auto mix = echoes (mixModulated);
    EXPECT_NEAR (mix.first, 0.6, 1.0e-4);
    EXPECT_NEAR (mix.second / mix.first, 0.3, 1.0e-4);
    EXPECT_NEAR (mix.dry, 0.4, 1.0e-4);

    FxModValues feedbackModulated;
    feedbackModulated.add (59, 0.6f);
    const auto feedback = echoes (feedbackModulated);
    EXPECT_NEAR (feedback.dry, plain.dry, 1.0e-6);
    EXPECT_NEAR (feedback.first, plain.first, 1.0e-6);
    EXPECT_NEAR (feedback.second / feedback.first, 0.6, 1.0e-4);
}
