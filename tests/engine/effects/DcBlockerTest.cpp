#include <gtest/gtest.h>
#include "engine/effects/DcBlocker.h"
#include "EffectTestSignals.h"
#include "support/AllocationCounter.h"

#include <cmath>

using namespace effecttest;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

juce::AudioBuffer<float> sine (double hz, int numSamples, float offset = 0.0f)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i,
                              offset + 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));
    return buffer;
}

void run (DcBlocker& blocker, juce::AudioBuffer<float>& buffer)
{
    processInBlocks (buffer, blockSize, [&] (juce::AudioBuffer<float>& block) { blocker.process (block); });
}

double rmsOf (const juce::AudioBuffer<float>& b, int ch, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
    return std::sqrt (sum / (to - from));
}

double meanOf (const juce::AudioBuffer<float>& b, int ch, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += b.getSample (ch, i);
    return sum / (to - from);
}
} // namespace

// Low notes pass: the blocker takes the DC, not the bass. Gains are measured after the filter
// has settled, over whole periods.
TEST (DcBlocker, PassesLowFrequenciesWithinATenthOfADecibel)
{
    for (double hz : { 20.0, 30.0, 100.0, 1000.0 })
    {
        DcBlocker blocker;
        blocker.prepare (rate);
        auto buffer = sine (hz, (int) rate * 2);
        const auto before = rmsOf (buffer, 0, (int) rate, (int) rate * 2);
        run (blocker, buffer);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto gainDb = 20.0 * std::log10 (rmsOf (buffer, ch, (int) rate, (int) rate * 2) / before);
            EXPECT_LT (std::abs (gainDb), hz >= 30.0 ? 0.05 : 0.1) << hz << " Hz, channel " << ch;
        }
    }
}

// A steady offset, and one that glides as a drive's DC follows its filter envelope and the notes
// held: neither leaves a remainder, as a first-order blocker would behind the glide (its time
// constant times the glide's slope). The two channels carry opposite offsets.
TEST (DcBlocker, RemovesSteadyAndGlidingOffsetsOnEachChannel)
{
    struct Case
    {
        const char* name;
        float offset, glidePerSecond;
    };
    for (const auto& c : { Case{ "steady", 0.3f, 0.0f }, Case{ "gliding", 0.0f, 0.2f } })
    {
        DcBlocker blocker;
        blocker.prepare (rate);
        auto buffer = sine (110.0, (int) rate * 2);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i,
                                  buffer.getSample (ch, i)
                                      + (ch == 0 ? 1.0f : -1.0f) * (c.offset + c.glidePerSecond * (float) (i / rate)));
        run (blocker, buffer);
        const int from = (int) (0.5 * rate), to = from + 4800; // 11 whole periods of 110 Hz
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_LT (std::abs (meanOf (buffer, ch, from, to)), 1.0e-3 * rmsOf (buffer, ch, from, to))
                << c.name << ", channel " << ch;
    }
}

TEST (DcBlocker, ResetForgetsThePastAndSilenceSettlesToExactSilence)
{
    DcBlocker blocker;
    blocker.prepare (rate);
    auto offset = sine (0.0, blockSize, 0.5f);
    blocker.process (offset);
    EXPECT_FALSE (blocker.isAtRest());

    // Without a reset, a silent block still carries the high-pass tail of the offset.
    juce::AudioBuffer<float> silent (2, blockSize);
    silent.clear();
    blocker.process (silent);
    EXPECT_GT (peakIn (silent, 0), 0.01f);

    blocker.reset();
    EXPECT_TRUE (blocker.isAtRest());
    silent.clear();
    blocker.process (silent);
    EXPECT_TRUE (silent.hasBeenCleared());

    // After the tail has died away, silence stays exact (and marked clear).
    blocker.process (offset);
    for (int i = 0; i < 2000; ++i)
    {
        silent.clear();
        blocker.process (silent);
    }
    EXPECT_TRUE (blocker.isAtRest());
    EXPECT_TRUE (silent.hasBeenCleared());
}

TEST (DcBlocker, AllocatesNothing)
{
    DcBlocker blocker;
    blocker.prepare (rate);
    auto buffer = sine (55.0, blockSize, 0.2f);
    AllocationCounter::Scope scope;
    for (int i = 0; i < 16; ++i)
        blocker.process (buffer);
    blocker.reset();
    const auto allocations = scope.count();
    SKIP_WITHOUT_ALLOCATION_COUNTING();
    EXPECT_EQ (allocations, 0u);
}
