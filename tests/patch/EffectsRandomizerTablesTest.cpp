/*
 * Runs table-driven cases that pin the effects randomizer's thresholds, one scripted draw at a
 * time. Each case swaps one section of an EffectDraws script and leaves the other sections at
 * their defaults. It then builds a fresh Rig, runs randomizeEffects on the joined script, checks
 * that exactly the scripted number of draws was used, and compares the listed parameters. The
 * sections are joined in the order modulation, delay, grit, reverb, fallback, and every table
 * relies on the randomizer drawing in that order.
 */
#include <gtest/gtest.h>

#include "DrawTableSupport.h"

#include "patch/EffectsRandomizer.h"
#include "support/LayoutHostProcessor.h"
#include "support/ScriptedRandomSource.h"

#include <vector>

// The odds of the effects randomizer, draw by draw: each table puts a draw just below a
// threshold and exactly on it, so that moving a threshold fails a case.
namespace
{
// A new Rig is built for each case, so every case starts from the layout's own values and not from
// the previous case's result.
struct Rig : ParameterAccess<Rig>
{
    LayoutHostProcessor host;
    juce::AudioProcessorValueTreeState& tree = host.apvts;
};

// The draws of one randomize, effect by effect. The delay is on ("1/8") so that the fallback
// for "no effect on" stays out of the way; the others are off.
struct EffectDraws
{
    // A single draw of 0.9 is at or above the 0.2 modulation threshold, so modulation stays off
    // and uses no further draws.
    Draws modulation{ 0.9f };
    // 0.1 turns the delay on (below 0.5). The second 0.1 is below 0.6, which picks division 3. The
    // two 0.0 draws are feedback and mix.
    Draws delay{ 0.1f, 0.1f, 0.0f, 0.0f };
    // 0.9 is at or above grit's 0.4 threshold and reverb's 0.5 threshold, so this draw and the
    // reverb draw each turn their effect off with one draw.
    Draws grit{ 0.9f };
    Draws reverb{ 0.9f };
    // Empty because the delay is on by default, so no fallback draws are taken. Cases that turn
    // everything off must fill this in.
    Draws fallback{};

    Draws script() const { return joined ({ modulation, delay, grit, reverb, fallback }); }
};

struct Case
{
    const char* what;
    // Pointer to the EffectDraws member that a case replaces, so one table can target any section.
    Draws EffectDraws::*section;
    Draws draws;
    std::vector<Expect> expects;
};

// base is taken by value and copied again for each case, so one case's replacement never leaks
// into the next.
void runCases (const std::vector<Case>& cases, EffectDraws base = {})
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EffectDraws d = base;
        d.*c.section = c.draws;
        const auto script = d.script();
        Rig rig;
        ScriptedRandomSource random (script, -1.0f);
        randomizeEffects (rig.tree, random);
        // If the randomizer takes more or fewer draws than scripted, every later section would be
        // read out of step. This check catches that before the value checks mislead.
        EXPECT_EQ (random.draws, (int) script.size()) << "the script and the draws fell out of step";
        expectParameters (rig, c.expects);
    }
}
} // namespace

TEST (EffectsRandomizerTables, ModulationOddsAndTypes)
{
    // below(0.2) turns modulation on, 0.5 is the tone draw, and the third draw picks the type.
    const auto on = [] (float type) { return Draws{ below (0.2f), 0.5f, type }; };
    // The types split as follows: below 0.5 gives chorus (0), 0.5 up to just below 0.75 gives type
    // 1, and 0.75 or more gives type 2. Tone maps 0.25 + 0.5·draw, so a tone draw of 0.5 gives
    // 0.5.
    runCases ({
        { "off on the threshold",
          &EffectDraws::modulation,
          { 0.2f },
          { plainIs ("modEnable", 0.0f), normalisedIs ("modTone", 0.5f), normalisedIs ("modMix", 0.8f) } },
        { "chorus",
          &EffectDraws::modulation,
          on (below (0.5f)),
          { plainIs ("modEnable", 1.0f), plainIs ("modType", 0.0f), normalisedIs ("modTone", 0.5f),
            normalisedIs ("modRate", 0.4f), normalisedIs ("modDepth", 0.6f), normalisedIs ("modDelay", 0.28f),
            normalisedIs ("modFeedback", 0.0f) } },
        { "flanger from its threshold",
          &EffectDraws::modulation,
          on (0.5f),
          { plainIs ("modType", 1.0f), normalisedIs ("modRate", 0.28f), normalisedIs ("modDepth", 0.8f),
            normalisedIs ("modFeedback", 0.8f) } },
        { "flanger to its end", &EffectDraws::modulation, on (below (0.75f)), { plainIs ("modType", 1.0f) } },
        { "phaser from its threshold",
          &EffectDraws::modulation,
          on (0.75f),
          { plainIs ("modType", 2.0f), normalisedIs ("modRate", 0.14f), normalisedIs ("modFeedback", 0.8f) } },
        { "tone at its ends",
          &EffectDraws::modulation,
          { 0.0f, 0.999f, 0.0f },
          { normalisedIs ("modTone", 0.25f + 0.5f * 0.999f) } },
    });
}

TEST (EffectsRandomizerTables, DelayOddsAndDivisions)
{
    struct DivisionCase
    {
        Draws choice;
        int division;
    };
    // The first choice draw splits as: below 0.6 gives 3, 0.6 to below 0.8 gives 0, and 0.8 to
    // below 0.9 gives 4. From 0.9 a second draw picks among four: 0.0→1, 0.3→2 (0.3·4 = 1.2),
    // 0.5→5 and 0.999→6.
    const DivisionCase divisions[] = {
        { { below (0.6f) }, 3 }, { { 0.6f }, 0 },         { { below (0.8f) }, 0 },
        { { 0.8f }, 4 },         { { below (0.9f) }, 4 }, { { 0.9f, 0.0f }, 1 },
        { { 0.9f, 0.3f }, 2 },   { { 0.999f, 0.5f }, 5 }, { { 0.999f, 0.999f }, 6 },
    };
    std::vector<Case> cases;
    // The trailing draws 0.0 and 0.999 give feedback 0.05 and mix 0.1 + 0.3·0.999.
    for (const auto& d : divisions)
        cases.push_back (
            { "division",
              &EffectDraws::delay,
              joined ({ { below (0.5f) }, d.choice, { 0.0f, 0.999f } }),
              { plainIs ("delayEnable", 1.0f), plainIs ("delayTime", (float) d.division),
                normalisedIs ("delayFeedback", 0.05f), normalisedIs ("delayMix", 0.1f + 0.3f * 0.999f) } });
    runCases (cases);

    // Off: grit comes on instead, so that no fallback is drawn.
    EffectDraws withGrit;
    // The grit section is 0.0 (on), then a = 0.5, b = 0.5 and c = 0.1. None of the three holds, so
    // the gentle warm is used and no value draws follow. With grit on, turning the delay off does
    // not trigger the fallback.
    withGrit.grit = { 0.0f, 0.5f, 0.5f, 0.1f };
    runCases ({ { "off on the threshold",
                  &EffectDraws::delay,
                  { 0.5f },
                  { plainIs ("delayEnable", 0.0f), plainIs ("delayTime", 3.0f), plainIs ("gritEnable", 1.0f) } } },
              withGrit);
}

// Grit is off at 0.4 or above. Warm holds for a below 0.5, tube for b below 0.5, and crush for c
// below 0.1. The value draws map as warm 0.6·v (0.4→0.24), tube 0.5·v (0.4→0.2) and crush 0.2 +
// 0.5·v (0.5→0.45). outputVolume is 0.8 − 0.25·(warm + tube), so crush alone leaves it at 0.8.
TEST (EffectsRandomizerTables, GritOddsAndShares)
{
    // On, then a, b and c; warm, tube and crush each draw a value only when their own case holds.
    runCases ({
        { "off on the threshold",
          &EffectDraws::grit,
          { 0.4f },
          { plainIs ("gritEnable", 0.0f), plainIs ("outputVolume", 0.8f) } },
        { "warm alone",
          &EffectDraws::grit,
          { below (0.4f), below (0.5f), 0.5f, 0.1f, 0.4f },
          { plainIs ("gritEnable", 1.0f), normalisedIs ("gritWarm", 0.24f), normalisedIs ("gritTube", 0.0f),
            normalisedIs ("gritCrush", 0.0f), plainIs ("outputVolume", 0.8f - 0.25f * 0.24f) } },
        { "neither tube nor crush: the gentle warm",
          &EffectDraws::grit,
          { 0.0f, 0.5f, 0.5f, 0.1f },
          { normalisedIs ("gritWarm", 0.2f), normalisedIs ("gritTube", 0.0f), plainIs ("outputVolume", 0.75f) } },
        { "tube alone",
          &EffectDraws::grit,
          { 0.0f, 0.5f, below (0.5f), 0.1f, 0.4f },
          { normalisedIs ("gritWarm", 0.0f), normalisedIs ("gritTube", 0.2f), normalisedIs ("gritCrush", 0.0f),
            plainIs ("outputVolume", 0.75f) } },
        { "crush alone",
          &EffectDraws::grit,
          { 0.0f, 0.5f, 0.5f, below (0.1f), 0.5f },
          { normalisedIs ("gritWarm", 0.0f), normalisedIs ("gritTube", 0.0f), normalisedIs ("gritCrush", 0.45f),
            plainIs ("outputVolume", 0.8f) } },
        { "all three at their tops",
          &EffectDraws::grit,
          { 0.0f, 0.0f, 0.0f, 0.0f, 0.999f, 0.999f, 0.999f },
          { normalisedIs ("gritWarm", 0.6f * 0.999f), normalisedIs ("gritTube", 0.5f * 0.999f),
            normalisedIs ("gritCrush", 0.2f + 0.5f * 0.999f) } },
    });
}

TEST (EffectsRandomizerTables, ReverbOddsModesAndRanges)
{
    // below(0.5) turns reverb on and the second draw picks the mode. The eight draws after it are
    // the same in every case, so only the mode differs between cases.
    const auto on = [] (float mode)
    { return Draws{ below (0.5f), mode, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.5f, 0.5f }; };
    const std::vector<Expect> dials{ plainIs ("reverbEnable", 1.0f),        normalisedIs ("reverbPreDelay", 0.1f),
                                     normalisedIs ("reverbSize", 0.1f),     normalisedIs ("reverbDecay", 0.2f),
                                     normalisedIs ("reverbWidth", 0.3f),    normalisedIs ("reverbMix", 0.3f),
                                     normalisedIs ("reverbShimmer", 0.45f), normalisedIs ("reverbDuck", 0.5f),
                                     normalisedIs ("reverbGate", 0.35f) };
    // The mode is picked among seven: 0.0→0, 0.5→3 (0.5·7 = 3.5) and 0.999→6.
    runCases ({
        { "off on the threshold", &EffectDraws::reverb, { 0.5f }, { plainIs ("reverbEnable", 0.0f) } },
        { "dials", &EffectDraws::reverb, on (0.0f), dials },
        { "first mode", &EffectDraws::reverb, on (0.0f), { plainIs ("reverbMode", 0.0f) } },
        { "middle mode", &EffectDraws::reverb, on (0.5f), { plainIs ("reverbMode", 3.0f) } },
        { "last mode", &EffectDraws::reverb, on (0.999f), { plainIs ("reverbMode", 6.0f) } },
    });
}

TEST (EffectsRandomizerTables, FallbackReverbOdds)
{
    // Modulation, grit and reverb are off by default, and a delay draw of 0.5 turns the delay off
    // too, so the fallback section is drawn.
    EffectDraws nothingOn;
    nothingOn.delay = { 0.5f };
    // The fallback draws feedback (0.05 + 0.45·d), then mix (0.1 + 0.3·d), then a reverb draw.
    // Below 0.5 that draw adds the small reverb; at 0.5 or above reverb stays off with width 1 and
    // mix 0.3.
    runCases (
        {
            { "with a small reverb",
              &EffectDraws::fallback,
              { 0.0f, 0.0f, below (0.5f) },
              { plainIs ("delayEnable", 1.0f), plainIs ("delayTime", 3.0f), normalisedIs ("delayFeedback", 0.05f),
                normalisedIs ("delayMix", 0.1f), plainIs ("reverbEnable", 1.0f), normalisedIs ("reverbSize", 0.5f),
                normalisedIs ("reverbDecay", 0.5f), normalisedIs ("reverbWidth", 0.0f),
                normalisedIs ("reverbMix", 0.1f) } },
            { "without, on the threshold",
              &EffectDraws::fallback,
              { 0.999f, 0.999f, 0.5f },
              { plainIs ("delayEnable", 1.0f), normalisedIs ("delayFeedback", 0.05f + 0.45f * 0.999f),
                normalisedIs ("delayMix", 0.1f + 0.3f * 0.999f), plainIs ("reverbEnable", 0.0f),
                normalisedIs ("reverbWidth", 1.0f), normalisedIs ("reverbMix", 0.3f) } },
        },
        nothingOn);
}
