/*
 * Checks randomizeEffects and mutateEffects both on seeded juce::Random runs and on exact scripted
 * draws. The seeded runs check rules that must hold for any draw: only effect parameters change,
 * at least one effect is on, the volume follows warm and tube, and the delay index stays in range.
 * The scripted runs pin one path at a time, including how many draws each path uses. The mutate
 * tests check that only the dials of enabled effects, and only the one in use where two share a
 * cell, move by about 0.1 at most.
 */
#include <gtest/gtest.h>

#include "patch/EffectsRandomizer.h"
#include "processor/ParameterIndex.h"
#include "processor/ParameterLayout.h"
#include "support/LayoutHostProcessor.h"
#include "support/ParameterAccess.h"
#include "support/ScriptedRandomSource.h"

#include <map>
#include <set>

namespace
{
using Values = std::map<juce::String, float>; // normalised, by id

struct Rig : ParameterAccess<Rig>
{
    LayoutHostProcessor host;
    juce::AudioProcessorValueTreeState& tree = host.apvts;
};

// Linear scan over the ids from modEnable to outputVolume. It treats every index in that span as
// an effect parameter, so it relies on the effect parameters being contiguous in ParameterIndex.
bool isEffectIndex (const juce::String& id)
{
    for (int i = ParameterIndex::modEnable; i <= ParameterIndex::outputVolume; ++i)
        if (id == parameterIds[(size_t) i])
            return true;
    return false;
}

// Half a step of the parameter's grid, normalised: how far a snapped write may land from the
// value it was given.
float halfStep (juce::RangedAudioParameter& p)
{
    const auto& range = p.getNormalisableRange();
    // Example: an interval of 0.01 over a 0..1 range gives 0.005. A continuous range with interval
    // 0 gives 0, so no snapping slack is allowed.
    return 0.5f * range.interval / (range.end - range.start);
}

// The enable switches, type and mode selectors, delay division and output volume. Mutation is
// checked never to change any of these.
const std::set<juce::String> neverMutated{ "modEnable", "delayEnable", "gritEnable", "reverbEnable",
                                           "modType",   "reverbMode",  "delayTime",  "outputVolume" };

// Dial lists per effect. The mutate test adds an effect's list to the allowed set when that effect
// is switched on.
const char* const modIds[] = { "modTone", "modRate", "modDepth", "modMix", "modFeedback", "modDelay" };
const char* const delayIds[] = { "delayFeedback", "delayMix" };
const char* const gritIds[] = { "gritWarm", "gritTube", "gritCrush" };
const char* const reverbIds[] = { "reverbSize",    "reverbDecay", "reverbMix",  "reverbPreDelay",
                                  "reverbShimmer", "reverbDuck",  "reverbGate", "reverbWidth" };
} // namespace

// One Rig is reused across all 500 seeds, so each randomize starts from the previous seed's result
// rather than from defaults.
TEST (EffectsRandomizer, FiveHundredSeeds)
{
    Rig rig;
    for (int seed = 1; seed <= 500; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto before = rig.values();
        juce::Random generator (seed);
        JuceRandomSource random (generator);
        randomizeEffects (rig.tree, random);

        for (const auto& id : changedBetween (before, rig.values()))
            EXPECT_TRUE (isEffectIndex (id)) << id;

        const bool mod = rig.plain ("modEnable") > 0.5f;
        EXPECT_TRUE (mod || rig.plain ("delayEnable") > 0.5f || rig.plain ("gritEnable") > 0.5f
                     || rig.plain ("reverbEnable") > 0.5f);
        // The 0.01 tolerance covers snapping of outputVolume to its grid.
        EXPECT_NEAR (rig.plain ("outputVolume"), 0.8f - 0.25f * (rig.plain ("gritWarm") + rig.plain ("gritTube")),
                     0.01f);
        const float feedback = rig.plain ("modFeedback");
        // modFeedback may only be 0 or a plain 0.76. Any other value would mean it was drawn
        // freely.
        EXPECT_TRUE (feedback == 0.0f || std::abs (feedback - 0.76f) < 1e-5f) << feedback;
        EXPECT_GE (rig.index ("delayTime"), 0);
        EXPECT_LE (rig.index ("delayTime"), 6);
        // With modulation off, every modulation dial must be back at its base value, whatever an
        // earlier seed left there.
        if (! mod)
        {
            const Values base{ { "modType", 0.0f }, { "modRate", 0.4f },   { "modDepth", 0.6f },
                               { "modTone", 0.5f }, { "modDelay", 0.28f }, { "modFeedback", 0.0f },
                               { "modMix", 0.8f } };
            for (const auto& [id, value] : base)
                EXPECT_NEAR (rig.normalised (id), value, 1e-6f) << id;
        }
    }
}

TEST (EffectsRandomizer, NoEffectDrawnFallsBackToTheEighthNoteDelay)
{
    for (const bool withReverb : { true, false })
    {
        SCOPED_TRACE (withReverb);
        // The four 0.9 draws each land at or above their threshold. Feedback 0.0 gives 0.05 and
        // mix 1.0 gives 0.1 + 0.3 = 0.4. The last draw decides the small reverb: 0.1 is below 0.5,
        // and 0.6 is not.
        Rig rig;
        // Modulation, delay, grit and reverb all off; delay feedback and mix; the reverb draw.
        ScriptedRandomSource random ({ 0.9f, 0.9f, 0.9f, 0.9f, 0.0f, 1.0f, withReverb ? 0.1f : 0.6f }, -1.0f);
        randomizeEffects (rig.tree, random);
        EXPECT_EQ (random.draws, 7);
        EXPECT_EQ (rig.plain ("delayEnable"), 1.0f);
        EXPECT_EQ (rig.index ("delayTime"), 3) << "1/8";
        EXPECT_NEAR (rig.plain ("delayFeedback"), 0.05f, 1e-6f);
        EXPECT_NEAR (rig.plain ("delayMix"), 0.4f, 1e-6f);
        EXPECT_EQ (rig.plain ("reverbEnable"), withReverb ? 1.0f : 0.0f);
        EXPECT_NEAR (rig.plain ("reverbWidth"), withReverb ? 0.0f : 1.0f, 1e-6f);
        EXPECT_NEAR (rig.plain ("reverbMix"), withReverb ? 0.1f : 0.3f, 1e-6f);
        EXPECT_EQ (rig.plain ("modEnable") + rig.plain ("gritEnable"), 0.0f);
        EXPECT_NEAR (rig.plain ("outputVolume"), 0.8f, 1e-6f);
    }
}

TEST (EffectsRandomizer, GritWithNeitherTubeNorCrushEndsWithAGentleWarm)
{
    Rig rig;
    // gritTube is set beforehand so the test shows it is reset to its base value when tube is not
    // chosen.
    rig.setPlain ("gritTube", 0.4f);
    // Modulation and delay off; grit on with a, b, c = 0.7, 0.7, 0.5; reverb off.
    ScriptedRandomSource random ({ 0.9f, 0.9f, 0.1f, 0.7f, 0.7f, 0.5f, 0.9f }, -1.0f);
    randomizeEffects (rig.tree, random);
    // Draws are 0.9 and 0.9 (modulation and delay off), 0.1 (grit on), then 0.7, 0.7 and 0.5, so
    // none of warm, tube or crush holds, and 0.9 for reverb off. The volume is 0.8 − 0.25·0.2 =
    // 0.75.
    EXPECT_EQ (random.draws, 7) << "no fallback: grit counts";
    EXPECT_EQ (rig.plain ("gritEnable"), 1.0f);
    EXPECT_NEAR (rig.plain ("gritWarm"), 0.2f, 1e-6f);
    EXPECT_EQ (rig.plain ("gritTube"), 0.0f) << "the base value";
    EXPECT_EQ (rig.plain ("gritCrush"), 0.0f);
    EXPECT_EQ (rig.plain ("delayEnable"), 0.0f);
    EXPECT_NEAR (rig.plain ("outputVolume"), 0.75f, 1e-6f);
}

TEST (EffectsRandomizer, ScriptedFullDraw)
{
    Rig rig;
    ScriptedRandomSource random (
        {
            0.1f, 0.5f,  0.9f, // modulation on, tone 0.5, Phaser
            0.1f, 0.95f, 0.5f, 0.0f,  1.0f, // delay on, a rare division (nextInt 4 -> 2: 1/8T), feedback, mix
            0.1f, 0.2f,  0.2f, 0.05f, // grit on: a, b, c all low
            0.5f, 0.4f,  0.5f, // warm 0.3, tube 0.2, crush 0.45
            0.1f, 0.95f, // reverb on, mode nextInt 7 -> 6 (Gated)
            0.4f, 0.1f,  0.2f, 0.3f,  0.4f, 0.5f, 0.5f, 0.5f,
        },
        -1.0f);
    // 25 draws are used: modulation 3, delay 5 (0.95 goes to the rare pick, 0.5·4 gives index 2,
    // which is division 5), grit 7 and reverb 10.
    randomizeEffects (rig.tree, random);
    EXPECT_EQ (random.draws, 25);

    EXPECT_EQ (rig.index ("modType"), 2);
    EXPECT_NEAR (rig.normalised ("modTone"), 0.5f, 1e-6f);
    EXPECT_NEAR (rig.normalised ("modRate"), 0.14f, 1e-6f);
    EXPECT_NEAR (rig.plain ("modFeedback"), 0.76f, 1e-5f);
    EXPECT_NEAR (rig.normalised ("modDelay"), 0.28f, 1e-6f) << "the base value";
    EXPECT_EQ (rig.index ("delayTime"), 5);
    EXPECT_NEAR (rig.plain ("delayFeedback"), 0.05f, 1e-6f);
    EXPECT_NEAR (rig.normalised ("delayMix"), 0.4f, 1e-6f);
    // a = 0.2, b = 0.2 and c = 0.05 all hold, so warm 0.5→0.3, tube 0.4→0.2 and crush 0.5→0.45.
    // The volume is 0.8 − 0.25·0.5 = 0.675.
    EXPECT_NEAR (rig.normalised ("gritWarm"), 0.3f, 1e-6f);
    EXPECT_NEAR (rig.normalised ("gritTube"), 0.2f, 1e-6f);
    EXPECT_NEAR (rig.normalised ("gritCrush"), 0.45f, 1e-6f);
    EXPECT_EQ (rig.index ("reverbMode"), 6);
    EXPECT_NEAR (rig.plain ("reverbPreDelay"), 20.0f, 1e-4f);
    EXPECT_NEAR (rig.normalised ("reverbWidth"), 0.3f, 1e-6f);
    EXPECT_NEAR (rig.normalised ("reverbMix"), 0.3f, 1e-6f);
    EXPECT_NEAR (rig.normalised ("reverbGate"), 0.35f, 1.0f / 960.0f);
    EXPECT_NEAR (rig.plain ("outputVolume"), 0.8f - 0.25f * 0.5f, 0.005f + 1e-6f) << "on the volume's 0.01 grid";
}

TEST (EffectsRandomizer, MissingParametersKeepTheirDraws)
{
    // The same script on a tree without any effect parameter draws exactly as often.
    const std::vector<float> script{ 0.1f, 0.5f, 0.9f, 0.1f,  0.95f, 0.5f, 0.0f, 1.0f, 0.1f, 0.2f, 0.2f, 0.05f, 0.5f,
                                     0.4f, 0.5f, 0.1f, 0.95f, 0.4f,  0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.5f, 0.5f };
    Rig full;
    ScriptedRandomSource fullDraws (script, -1.0f);
    randomizeEffects (full.tree, fullDraws);

    juce::AudioProcessorValueTreeState::ParameterLayout none;
    // An empty layout on the same host, so none of the effect ids exist in this tree.
    juce::AudioProcessorValueTreeState bare (full.host, nullptr, "BARE", std::move (none));
    ScriptedRandomSource bareDraws (script, -1.0f);
    randomizeEffects (bare, bareDraws);
    // Equal counts show the randomizer still takes each draw when a parameter is missing, which
    // keeps every later draw in step.
    EXPECT_EQ (bareDraws.draws, fullDraws.draws);
}

TEST (EffectsRandomizer, MutateWithEveryEffectOffChangesNothing)
{
    Rig rig;
    const auto before = rig.values();
    juce::Random generator (7);
    JuceRandomSource random (generator);
    for (int i = 0; i < 20; ++i)
        mutateEffects (rig.tree, random);
    // Starting from the layout's values, where the test expects every effect off, twenty mutations
    // change nothing.
    EXPECT_EQ (rig.values(), before);
}

TEST (EffectsRandomizer, MutateMovesOnlyTheEnabledEffectsSettingsByASmallStep)
{
    Rig rig;
    juce::Random generator (11);
    JuceRandomSource random (generator);
    // The same generator feeds both the randomizer and the nextBool calls below, so the enable
    // choices interleave with the randomizer's draws.
    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE (round);
        // A random sound with a random choice of effects on.
        randomizeEffects (rig.tree, random);
        std::set<juce::String> allowed;
        const auto enable = [&] (const char* id, const auto& ids, bool on)
        {
            // The enable switch is written directly, overriding whatever randomizeEffects chose
            // for it.
            rig.setPlain (id, on ? 1.0f : 0.0f);
            if (on)
                allowed.insert (std::begin (ids), std::end (ids));
        };
        enable ("modEnable", modIds, generator.nextBool());
        enable ("delayEnable", delayIds, generator.nextBool());
        enable ("gritEnable", gritIds, generator.nextBool());
        enable ("reverbEnable", reverbIds, generator.nextBool());
        // Of the dials that share a cell only the one in use may move.
        if (allowed.count ("modRate") != 0)
            allowed.erase (rig.index ("modType") != 0 ? "modDelay" : "modFeedback");
        if (allowed.count ("reverbSize") != 0)
        {
            const int mode = rig.index ("reverbMode");
            // Reverb modes 4, 5 and 6 use shimmer, duck and gate. Every other mode uses width.
            const char* inUse = mode == 4 ? "reverbShimmer"
                : mode == 5               ? "reverbDuck"
                : mode == 6               ? "reverbGate"
                                          : "reverbWidth";
            for (const char* id : { "reverbShimmer", "reverbDuck", "reverbGate", "reverbWidth" })
                if (juce::String (id) != inUse)
                    allowed.erase (id);
        }

        const auto before = rig.values();
        mutateEffects (rig.tree, random);
        const auto changed = changedBetween (before, rig.values());
        for (const auto& id : changed)
        {
            EXPECT_EQ (allowed.count (id), 1u) << id;
            EXPECT_EQ (neverMutated.count (id), 0u) << id;
            // The 0.1 step may land up to half a grid step further once the write snaps, plus a
            // small float slack.
            EXPECT_LE (std::abs (rig.normalised (id) - before.at (id)), 0.1f + halfStep (rig.parameter (id)) + 1e-6f)
                << id;
        }
    }
}

TEST (EffectsRandomizer, MutateWithEverySkipDrawnStepsExactlyOnce)
{
    Rig rig;
    for (const char* id : { "modEnable", "delayEnable", "gritEnable", "reverbEnable" })
        rig.setPlain (id, 1.0f);
    rig.setPlain ("gritWarm", 0.5f);
    rig.setPlain ("gritTube", 0.5f);
    rig.setPlain ("gritCrush", 0.5f);
    const auto before = rig.values();
    // Chorus and Hall: 15 candidates, every skip draw below 0.5; then 0.5 x 15 picks the eighth
    // (gritWarm), and the step draw 0.0 moves it down by 0.1.
    std::vector<float> script (15, 0.25f);
    script.push_back (0.5f);
    script.push_back (0.0f);
    ScriptedRandomSource scripted (script, -1.0f);
    mutateEffects (rig.tree, scripted);
    // 15 skip draws, one pick and one step give 17.
    EXPECT_EQ (scripted.draws, 17);
    const auto changed = changedBetween (before, rig.values());
    ASSERT_EQ (changed.size(), 1u);
    EXPECT_EQ (*changed.begin(), "gritWarm");
    EXPECT_NEAR (rig.normalised ("gritWarm"), 0.4f, 1e-6f);
}
