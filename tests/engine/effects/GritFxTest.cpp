#include <gtest/gtest.h>
#include "engine/effects/GritFx.h"

#include <cmath>

namespace
{
// Output for a constant input, once the amounts rest at their targets.
float shaped (const GritFx::Settings& settings, float input)
{
    GritFx grit;
    grit.prepare (48000.0);
    juce::AudioBuffer<float> buffer (1, 64);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, input);
    grit.process (buffer, settings);
    return buffer.getSample (0, buffer.getNumSamples() - 1);
}
} // namespace

TEST (GritFx, StagesShapeAsTheirCurvesSay)
{
    struct Case
    {
        const char* name;
        float warm, tube, crush;
        float input;
        float expected;
    };
    const Case cases[] = {
        { "warm soft clip", 1.0f, 0.0f, 0.0f, 0.5f, 2.5f / 2.75f * 1.5f },
        { "warm is odd", 1.0f, 0.0f, 0.0f, -0.5f, -2.5f / 2.75f * 1.5f },
        { "tube below the knee", 0.0f, 1.0f, 0.0f, 0.1f, 0.4f * 1.4f },
        { "tube on the knee", 0.0f, 1.0f, 0.0f, 0.2f, 0.8f * 0.85f * 1.4f },
        { "tube ceiling", 0.0f, 1.0f, 0.0f, -0.3f, -0.75f * 1.4f },
        { "crush to 1 bit", 0.0f, 0.0f, 1.0f, 0.6f, 1.0f },
        { "1 bit rounds down below half", 0.0f, 0.0f, 1.0f, 0.4f, 0.0f },
        { "warm before tube", 0.2f, 1.0f, 0.0f, 0.05f, 0.5215f },
    };

    for (const auto& c : cases)
    {
        GritFx::Settings settings;
        settings.enabled = true;
        settings.warm = c.warm;
        settings.tube = c.tube;
        settings.crush = c.crush;
        EXPECT_NEAR (shaped (settings, c.input), c.expected, 0.02f) << c.name;
    }
}

TEST (GritFx, SwitchedOnAgainStartsAtTheNewAmounts)
{
    GritFx grit;
    grit.prepare (48000.0);
    juce::AudioBuffer<float> buffer (1, 256);

    GritFx::Settings heavy;
    heavy.enabled = true;
    heavy.warm = 1.0f;
    buffer.clear();
    grit.process (buffer, heavy);

    grit.process (buffer, GritFx::Settings{});

    // Back on with nothing to do: no glide down from the old warmth, the signal passes.
    GritFx::Settings clean;
    clean.enabled = true;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.25f);
    grit.process (buffer, clean);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.25f) << i;
}

// Switched off and on again the grit sounds exactly as a grit switched on for the first time: no
// held sample, hold count or amount from before it was off reaches the output. Each case plays a
// loud passage, switches off for a block, and comes back on a quiet one.
TEST (GritFx, SwitchedOnAgainSoundsAsSwitchedOnForTheFirstTime)
{
    struct Case
    {
        const char* name;
        GritFx::Settings before, after;
    };
    const auto grit = [] (float warm, float tube, float crush)
    {
        GritFx::Settings s;
        s.enabled = true;
        s.warm = warm;
        s.tube = tube;
        s.crush = crush;
        return s;
    };
    const Case cases[] = {
        { "the same crush", grit (0.0f, 0.0f, 1.0f), grit (0.0f, 0.0f, 1.0f) },
        { "a lighter crush", grit (0.0f, 0.0f, 0.9f), grit (0.0f, 0.0f, 0.3f) },
        { "warm and crushed, then tube", grit (1.0f, 0.0f, 0.8f), grit (0.0f, 0.5f, 0.0f) },
    };

    constexpr int blockLength = 100; // leaves the hold mid-count at the switch
    const auto fill = [] (juce::AudioBuffer<float>& buffer, float level)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, level * (float) std::sin (0.05 * (i + 7 * ch)));
    };

    for (const auto& c : cases)
    {
        GritFx again;
        again.prepare (48000.0);
        juce::AudioBuffer<float> buffer (2, blockLength);
        fill (buffer, 0.95f);
        again.process (buffer, c.before);
        fill (buffer, 0.95f);
        again.process (buffer, GritFx::Settings{});

        GritFx fresh;
        fresh.prepare (48000.0);
        juce::AudioBuffer<float> expected (2, blockLength);
        for (int block = 0; block < 3; ++block)
        {
            fill (buffer, 0.1f);
            fill (expected, 0.1f);
            again.process (buffer, c.after);
            fresh.process (expected, c.after);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockLength; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i))
                        << c.name << ", block " << block << ", channel " << ch << ", sample " << i;
        }
    }
}
