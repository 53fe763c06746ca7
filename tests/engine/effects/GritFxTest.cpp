#include <gtest/gtest.h>
#include "engine/effects/GritFx.h"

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
