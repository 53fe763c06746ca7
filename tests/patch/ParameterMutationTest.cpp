/*
 * Checks mutateParameter and setParameterPlain against host processors. ScriptedRandomSource feeds
 * fixed draws, so each case traces one mutation exactly. JuceRandomSource with a fixed seed checks
 * the bounds over many presses. A one-parameter host isolates the mutation arithmetic, while the
 * LayoutHostProcessor layout covers skewed, integer and choice parameters for plain-value writes.
 */
#include <gtest/gtest.h>

#include "patch/ParameterMutation.h"
#include "support/LayoutHostProcessor.h"
#include "support/ScriptedRandomSource.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout continuousLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The range is 0..1 with no interval, so the normalised value equals the plain one and the
    // expected values need no conversion.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ "a", 1 }, "A",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    return layout;
}

// One continuous parameter (no steps), so the mutate step's own arithmetic shows.
struct ContinuousHost : LayoutHostProcessor
{
    ContinuousHost()
        : LayoutHostProcessor (continuousLayout())
    {
    }

    float value() { return apvts.getParameter ("a")->getValue(); }
    void set (float v) { apvts.getParameter ("a")->setValueNotifyingHost (v); }

    juce::AudioProcessorValueTreeState& tree = apvts;
};
} // namespace

TEST (MutateParameter, ScriptedStepsTable)
{
    struct Case
    {
        float start;
        std::vector<float> draws;
        bool moved;
        float expected;
    };
    // The rows show the rule. A first draw below 0.5 skips the mutation. The second draw becomes
    // an offset of (draw*2-1)*0.1, so from 0.4 a draw of 0.0 gives 0.3 and a draw of 0.999 gives
    // 0.4998. A value above 0 is floored at 0.01, 0 may stay at 0, and the result is held at 1.
    const Case cases[] = {
        { 0.4f, { 0.49f }, false, 0.4f }, // skipped: one draw only
        { 0.4f, { 0.5f, 0.5f }, true, 0.4f }, // the middle draw stays
        { 0.4f, { 0.9f, 0.0f }, true, 0.3f }, // largest fall
        { 0.4f, { 0.9f, 0.999f }, true, 0.4998f }, // largest rise
        { 0.005f, { 0.9f, 0.0f }, true, 0.01f }, // above 0 never falls below 0.01
        { 0.0f, { 0.9f, 0.0f }, true, 0.0f }, // 0 may stay 0
        { 0.0f, { 0.9f, 0.999f }, true, 0.0998f }, { 0.95f, { 0.9f, 0.999f }, true, 1.0f }, // held at 1
    };
    for (const auto& c : cases)
    {
        ContinuousHost host;
        host.set (c.start);
        ScriptedRandomSource random (c.draws, -1.0f);
        EXPECT_EQ (mutateParameter (host.tree, random, "a"), c.moved) << c.start;
        EXPECT_NEAR (host.value(), c.expected, 1e-5f) << c.start;
        // A skipped mutation takes one draw and a moved one takes two, and the count shows no
        // further draws are taken.
        EXPECT_EQ (random.draws, (int) c.draws.size()) << c.start;
    }
}

TEST (MutateParameter, MissingIdTakesTheFirstDrawAndWritesNothing)
{
    ContinuousHost host;
    ScriptedRandomSource random ({ 0.9f, 0.9f });
    EXPECT_FALSE (mutateParameter (host.tree, random, "nothing"));
    // An unknown id still takes the skip-or-move draw, then returns false and leaves the value at
    // its default of 0.5.
    EXPECT_EQ (random.draws, 1);
    EXPECT_FLOAT_EQ (host.value(), 0.5f);
}

TEST (MutateParameter, ManyDrawsStayInsideTheirBounds)
{
    struct Case
    {
        float start, low, high;
    };
    // 0.005: left, or at least 0.01; 0: up to 0.1; 0.95: never above 1.
    const Case cases[] = {
        { 0.005f, 0.01f, 0.105f }, { 0.0f, 0.0f, 0.1f }, { 0.95f, 0.85f, 1.0f }, { 0.5f, 0.4f, 0.6f }
    };
    juce::Random generator (1234);
    JuceRandomSource random (generator);
    for (const auto& c : cases)
    {
        int movedCount = 0;
        for (int i = 0; i < 1000; ++i)
        {
            ContinuousHost host;
            host.set (c.start);
            const bool moved = mutateParameter (host.tree, random, "a");
            movedCount += moved ? 1 : 0;
            const float v = host.value();
            if (moved)
            {
                EXPECT_GE (v, c.low - 1e-6f) << c.start;
                EXPECT_LE (v, c.high + 1e-6f) << c.start;
            }
            else
            {
                EXPECT_EQ (v, c.start);
            }
        }
        // The move-or-skip draw splits near 0.5, so about half of the 1000 presses move, and
        // 400..600 leaves room for chance with this seed.
        EXPECT_GT (movedCount, 400) << c.start;
        EXPECT_LT (movedCount, 600) << c.start;
    }
}

TEST (SetParameterPlain, ConvertsThroughTheParameterRangeAndClamps)
{
    LayoutHostProcessor host;
    auto& tree = host.apvts;
    struct Case
    {
        const char* id;
        float plain, expected;
    };
    const Case cases[] = {
        { "f1Cutoff", 440.0f, 440.0f }, // skewed hertz
        { "ampRelease", 1.234f, 1.234f }, // skewed seconds
        { "osc2Coarse", 7.0f, 7.0f }, // integer semitones
        { "osc1Fine", -4.0f, -4.0f },     { "f1Type", 9.0f, 9.0f }, // choice index
        { "filterRouting", 4.0f, 4.0f },  { "ampAttack", 5.0f, 2.0f }, // above the range: the top
        { "noiseDecay", -1.0f, 0.0f }, // below: the bottom
    };
    for (const auto& c : cases)
    {
        setParameterPlain (tree, c.id, c.plain);
        auto* p = tree.getParameter (c.id);
        // The value is read back in plain units through convertFrom0to1, so skewed ranges compare
        // directly with the written value.
        EXPECT_NEAR (p->convertFrom0to1 (p->getValue()), c.expected, 1e-3f) << c.id;
    }

    // The test asserts nothing for this call, only that it returns.
    setParameterPlain (tree, "noSuchParameter", 1.0f); // nothing happens
}
