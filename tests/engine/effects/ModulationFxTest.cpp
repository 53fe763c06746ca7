#include <gtest/gtest.h>
#include "engine/effects/ChorusFx.h"
#include "engine/effects/FlangerPhaserFx.h"
#include "EffectTestSignals.h"

#include <cmath>

using namespace effecttest;

namespace
{
juce::AudioBuffer<float> impulse (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    return buffer;
}
} // namespace

TEST (ChorusFx, WithoutDepthTheEchoSitsAtTheCentreDelay)
{
    struct Case
    {
        double sampleRate;
        float delay;
        int expected;
    };
    for (const auto& c : { Case{ 48000.0, 0.0f, 240 }, // 5 ms
                           Case{ 48000.0, 1.0f, 1440 }, // 30 ms
                           Case{ 96000.0, 0.4f, 1440 } }) // 15 ms
    {
        ChorusFx chorus;
        chorus.prepare (c.sampleRate);
        auto buffer = impulse (2000);
        chorus.process (buffer, { 0.5f, 0.0f, c.delay, 1.0f, 1.0f });

        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, delay " << c.delay << ", channel " << ch);
            EXPECT_EQ (buffer.getSample (ch, 0), 1.0f);
            EXPECT_EQ (indexOfPeak (buffer, ch, 1), c.expected);
            EXPECT_NEAR (buffer.getSample (ch, c.expected), 0.7f, 0.05f);
        }
    }
}

TEST (FlangerPhaserFx, FlangerWithoutDepthEchoesAtTheMiddleOfItsSweep)
{
    // The sweep runs from 0.5 to 5 ms; without depth it rests in the middle, at 2.75 ms.
    struct Case
    {
        double sampleRate;
        int expected;
    };
    for (const auto& c : { Case{ 48000.0, 132 }, Case{ 96000.0, 264 } })
    {
        FlangerPhaserFx flanger;
        flanger.prepare (c.sampleRate);
        auto buffer = impulse (1000);
        flanger.process (buffer, { 0.3f, 0.0f, 1.0f, 0.0f, 1.0f, false });

        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, channel " << ch);
            EXPECT_EQ (indexOfPeak (buffer, ch, 1), c.expected);
            EXPECT_NEAR (buffer.getSample (ch, c.expected), 0.5f, 0.01f);
        }
    }
}

TEST (FlangerPhaserFx, PhaserWithoutDepthRestsAtNineHundredHertz)
{
    // Without depth the four all-pass stages rest at 900 Hz, where each turns the phase by a
    // quarter cycle: a 900 Hz tone returns in phase (1 + 0.5). Where each stage turns it by an
    // eighth or three eighths, it returns opposite and cancels half of the dry tone.
    struct Case
    {
        double frequency;
        float expectedPeak;
    };
    for (const auto& c : { Case{ 900.0, 1.5f }, Case{ 373.15, 0.5f }, Case{ 2160.79, 0.5f }, Case{ 20.0, 1.5f } })
    {
        const double sampleRate = 48000.0;
        FlangerPhaserFx phaser;
        phaser.prepare (sampleRate);
        juce::AudioBuffer<float> buffer (2, 48000);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i,
                                  (float) std::sin (juce::MathConstants<double>::twoPi * c.frequency * i / sampleRate));

        phaser.process (buffer, { 0.3f, 0.0f, 1.0f, 0.0f, 1.0f, true });
        EXPECT_NEAR (peakIn (buffer, 24000), c.expectedPeak, 0.01f) << c.frequency << " Hz";
    }
}
