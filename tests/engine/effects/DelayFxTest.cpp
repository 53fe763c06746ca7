/*
 * Drives DelayFx one block at a time with a delay line that the test owns and passes in on every
 * call, with settings chosen per block. The tests check that a disabled delay passes audio
 * untouched and drops every echo, and that the echo time follows the block's own sample rate, or
 * the prepared rate when that one is not positive.
 */
#include <gtest/gtest.h>
#include "engine/ChoiceTypes.h"
#include "engine/effects/DelayFx.h"
#include "EffectTestSignals.h"

using namespace effecttest;

namespace
{
constexpr int blockSize = 512;

struct DelayRig
{
    explicit DelayRig (double rate)
    {
        delay.prepare (rate);
        // The line takes its size from the effect's capacity rule for this rate, and is then
        // prepared and reset so it starts empty.
        line.setMaximumDelayInSamples (DelayFx::delayLineCapacityFor (rate));
        line.prepare ({ rate, (juce::uint32) blockSize, 2 });
        line.reset();
    }

    void run (juce::AudioBuffer<float>& buffer, const DelayFx::Settings& settings)
    {
        processInBlocks (buffer, blockSize,
                         [&] (juce::AudioBuffer<float>& block) { delay.process (block, line, settings); });
    }

    DelayFx delay;
    juce::dsp::DelayLine<float> line;
};

DelayFx::Settings echoes()
{
    DelayFx::Settings s;
    s.enabled = true;
    s.division = static_cast<int> (DelayDivision::sixteenth);
    s.mix = 0.5f;
    // Feedback 0.9 keeps echoes ringing long after the input, so any that are left in the line
    // would show up in the later silence.
    s.feedback = 0.9f;
    return s;
}
} // namespace

TEST (DelayFx, SwitchedOffAndOnAgainCarriesNoOldEchoes)
{
    DelayRig rig (48000.0);
    auto loud = makeNoise (2, 20 * blockSize);
    rig.run (loud, echoes());

    auto off = echoes();
    off.enabled = false;
    auto passed = makeNoise (2, blockSize, 1.0f, 7);
    const auto dry = passed;
    rig.run (passed, off);
    EXPECT_TRUE (bitIdentical (passed, dry));

    juce::AudioBuffer<float> silence (2, 20 * blockSize);
    silence.clear();
    rig.run (silence, echoes());
    EXPECT_EQ (peakIn (silence, 0), 0.0f);
}

TEST (DelayFx, BlockRateZeroFallsBackToThePreparedRate)
{
    struct Case
    {
        double preparedRate;
        double blockRate;
        int expected;
    };
    // Each expected echo time is 0.125 s at the governing rate: 48000 × 0.125 = 6000, and 44100 ×
    // 0.125 = 5512.5, which lands on 5512. Block rates 0 and -1 both fall back to the prepared
    // rate.
    for (const auto& c : { Case{ 48000.0, 0.0, 6000 }, Case{ 48000.0, 44100.0, 5512 }, Case{ 44100.0, -1.0, 5512 } })
    {
        DelayRig rig (c.preparedRate);
        auto settings = echoes();
        settings.mix = 1.0f;
        settings.feedback = 0.0f;
        settings.sampleRate = c.blockRate;
        juce::AudioBuffer<float> buffer (2, 8000);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        rig.run (buffer, settings);

        SCOPED_TRACE (testing::Message() << c.preparedRate << " Hz prepared, " << c.blockRate << " Hz block");
        EXPECT_GT (buffer.getSample (0, c.expected), 0.9f);
        EXPECT_EQ (peakIn (buffer, 1, c.expected), 0.0f);
    }
}
