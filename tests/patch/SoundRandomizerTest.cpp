/*
 * Tests run randomizeSound and mutateSound both on hundreds of generated seeds and on scripted
 * draws. The seeded runs check broad invariants: only sound-section parameters change, both
 * request flags are set, coarse and fine tunings take their allowed shapes, and mutation moves
 * only audible parameters, each by a small step. The scripted runs trace a few whole paths, namely
 * the sparse branch, the detuned double, the oscillator 3 intervals, the pluck bands, the noise
 * hold and the accent. Rig adds a default check to ParameterAccess, and audibleIds derives from
 * the current mixes and routing which parameters mutation may touch.
 */
#include <gtest/gtest.h>

#include "patch/SoundRandomizer.h"
#include "processor/PluginProcessor.h"
#include "support/ParameterAccess.h"
#include "support/ScriptedRandomSource.h"
#include "support/SoundSectionIds.h"

#include <map>
#include <set>

namespace
{
using Ids = std::set<juce::String>;

// The sound section that randomize draws anew; everything else must keep its value.
const Ids soundIds (soundSectionIds.begin(), soundSectionIds.end());
// The filter 1 settings that mutation may move when routing 0, 2 or 3 sends sound through filter
// 1.
const Ids filter1Ids{ "f1Cutoff", "f1Resonance", "f1Feedback", "drive",     "f1EnvMod",
                      "f1Accent", "f1Attack",    "f1Decay",    "f1Sustain", "f1Release" };
// This list includes f2Type and f2Saturation, which audibleIds leaves out, so it serves only as
// the set that routings 0 and 4 must leave at default.
const Ids filter2Ids{ "f2Cutoff",     "f2Resonance", "f2EnvMod", "f2Type",    "f2Feedback", "f2Drive",
                      "f2Saturation", "f2Attack",    "f2Decay",  "f2Sustain", "f2Release" };
const Ids ampIds{ "ampAttack", "ampDecay", "ampSustain", "ampRelease" };
// Tunings, tables, filter types, saturations, routing, volume and mono: a mutation must never
// change any of these.
const Ids neverMutated{ "osc1Table",     "osc2Table", "osc3Table", "osc1Coarse",   "osc2Coarse",
                        "osc3Coarse",    "f1Type",    "f2Type",    "f1Saturation", "f2Saturation",
                        "filterRouting", "volume",    "mono" };

Ids join (std::initializer_list<Ids> sets)
{
    Ids all;
    for (const auto& s : sets)
        all.insert (s.begin(), s.end());
    return all;
}

// The Rig keeps one processor for its whole lifetime, so the seeded loops below carry each run's
// values into the next.
struct Rig : ParameterAccess<Rig>
{
    SynthAudioProcessor processor;
    juce::AudioProcessorValueTreeState& tree = processor.apvts;

    // Compares normalised values exactly, so a setting only counts as default if it holds the
    // default value itself.
    bool atDefault (const juce::String& id) { return parameter (id).getValue() == parameter (id).getDefaultValue(); }
};

// Exact float equality is enough here because coarse tunings fall on whole semitone steps.
bool isOneOf (float v, std::initializer_list<float> allowed)
{
    for (auto a : allowed)
        if (v == a)
            return true;
    return false;
}

// Settings outside the sound section, away from their defaults.
void moveSettingsOutsideTheSound (Rig& rig)
{
    // Each of these differs from its default, so a randomize that wrote or reset any of them would
    // show in changedBetween.
    rig.setPlain ("osc1Table", 7.0f);
    rig.setPlain ("osc3Table", 12.0f);
    rig.setPlain ("volume", 0.31f);
    rig.setPlain ("mono", 1.0f);
    rig.setPlain ("reverbMix", 0.66f);
    rig.setPlain ("lfo1Depth", -0.4f);
    rig.setPlain ("eqMidGain", 3.0f);
}
} // namespace

TEST (RandomizeSound, ManySeedsKeepTheDrawnShapes)
{
    Rig rig;
    moveSettingsOutsideTheSound (rig);
    std::map<int, int> routings;
    int sparse = 0;

    // Neighbouring seeds start the framework's generator on nearly equal first draws, so the
    // seeds come from a generator of their own.
    juce::Random seeds (2024);
    for (int i = 0; i < 500; ++i)
    {
        const auto seed = seeds.nextInt64();
        SCOPED_TRACE ("seed " + juce::String (seed));
        // The flags are cleared before every seed, so each randomize must set them again rather
        // than pass on a flag left set by an earlier seed.
        rig.processor.releaseNotesRequested.store (false);
        rig.processor.effectsResetRequested.store (false);
        const auto before = rig.values();

        juce::Random generator (seed);
        JuceRandomSource random (generator);
        randomizeSound (rig.processor, random);

        EXPECT_TRUE (rig.processor.releaseNotesRequested.load());
        EXPECT_TRUE (rig.processor.effectsResetRequested.load());
        // Any parameter that changed and lies outside the sound section fails, including those
        // moved by moveSettingsOutsideTheSound.
        for (const auto& id : changedBetween (before, rig.values()))
            EXPECT_EQ (soundIds.count (id), 1u) << id;

        const int routing = (int) rig.plain ("filterRouting");
        ++routings[routing];
        // The rig is reused across seeds, so an earlier seed with routing 1 to 3 has moved filter
        // 2; these defaults therefore require randomize to restore filter 2 whenever it is not
        // drawn.
        if (routing == 0 || routing == 4)
        {
            for (const auto& id : filter2Ids)
                EXPECT_TRUE (rig.atDefault (id)) << id;
        }
        if (routing == 2)
        {
            // The parallel mix is drawn in 0.2 to 0.8, and the 0.005 margin allows for parameter
            // steps.
            EXPECT_GE (rig.plain ("filterMix"), 0.2f - 0.005f);
            EXPECT_LE (rig.plain ("filterMix"), 0.8f + 0.005f);
        }

        // Oscillator 2 only ever lands in unison, a fifth up or an octave up; oscillator 3 adds
        // the sub octaves and the 19 and 24 intervals.
        EXPECT_TRUE (isOneOf (rig.plain ("osc2Coarse"), { 0, 7, 12 })) << rig.plain ("osc2Coarse");
        EXPECT_TRUE (isOneOf (rig.plain ("osc3Coarse"), { -24, -12, 0, 7, 12, 19, 24 })) << rig.plain ("osc3Coarse");
        EXPECT_LE (rig.plain ("f1Resonance"), 1.3f + 1e-4f);

        const float fine1 = rig.plain ("osc1Fine"), fine2 = rig.plain ("osc2Fine");
        // The double detunes oscillator 1 up by 2 to 10 cents and oscillator 2 down by the same,
        // so the signs are fixed and both are zero or both are non-zero.
        EXPECT_TRUE (fine1 == 0.0f || (fine1 >= 2.0f && fine1 <= 10.0f)) << fine1;
        EXPECT_TRUE (fine2 == 0.0f || (fine2 >= -10.0f && fine2 <= -2.0f)) << fine2;
        EXPECT_EQ (fine1 == 0.0f, fine2 == 0.0f);
        // Only the full branch draws the accent (it lands on its default 1 time in 100).
        sparse += rig.atDefault ("f1Accent") ? 1 : 0;
    }

    // Every routing and both branches came up, so the checks above were exercised.
    for (int r = 0; r <= 4; ++r)
        EXPECT_GT (routings[r], 0) << "routing " << r;
    // About a quarter of the 500 seeds, so around 125, should take the sparse branch; the bound of
    // 50 leaves room both for chance and for the rare full-branch accent that lands on its
    // default.
    EXPECT_GT (sparse, 50);
}

// The sparse draws are 13 for the envelopes, cutoff and resonance plus 4 gates, which makes 17.
// With 0.1 the osc1 wave gate and the noise gate each draw a value as well, which gives 19, while
// osc2 and osc3 are muted without a further draw.
TEST (RandomizeSound, SparseBranchKeepsTuningAndMutesOrKeepsMixes)
{
    struct Case
    {
        float thereafter;
        float mixes, osc1Wave, noiseMix;
        int draws;
    };
    // Draw 0.1 picks the sparse branch; every later draw is the constant.
    const Case cases[] = {
        { 0.9f, 0.7f, 0.5f, 0.0f, 17 }, // nothing muted, no noise, wave untouched
        { 0.1f, 0.0f, 0.1f, 0.23f, 19 }, // both muted, noise 0.2 + 0.3 x 0.1, wave drawn
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.thereafter);
        Rig rig;
        ScriptedRandomSource random ({ 0.1f }, c.thereafter);
        randomizeSound (rig.processor, random);

        EXPECT_FLOAT_EQ (rig.plain ("osc2Mix"), c.mixes);
        EXPECT_FLOAT_EQ (rig.plain ("osc3Mix"), c.mixes);
        EXPECT_FLOAT_EQ (rig.plain ("osc1Mix"), 0.7f);
        EXPECT_FLOAT_EQ (rig.plain ("osc1Wave"), c.osc1Wave);
        EXPECT_NEAR (rig.plain ("noiseMix"), c.noiseMix, 1e-6f);
        for (auto* id : { "osc1Coarse", "osc2Coarse", "osc3Coarse", "osc1Fine", "osc2Fine", "osc3Fine" })
            EXPECT_TRUE (rig.atDefault (id)) << id;
        // Both this check and the default check above hold, so osc3Coarse at default is −12; the
        // sparse branch never touches tuning.
        EXPECT_FLOAT_EQ (rig.plain ("osc3Coarse"), -12.0f);
        EXPECT_FLOAT_EQ (rig.normalised ("ampAttack"), c.thereafter);
        // Sparse cutoff is 300 + 500 u, so 0.9 gives 750 Hz, and sparse resonance is 0.7 u.
        EXPECT_NEAR (rig.plain ("f1Cutoff"), 300.0f + 500.0f * c.thereafter, 0.5f);
        EXPECT_NEAR (rig.plain ("f1Resonance"), 0.7f * c.thereafter, 0.005f);
        EXPECT_EQ (random.draws, c.draws);
    }
}

TEST (RandomizeSound, DetunedDoubleMirrorsFineTuningAndPosition)
{
    // Every draw 0.3: full branch, position 0.3 with fat 0.3, oscillator 2 doubles
    // oscillator 1 detuned by 2 + 8 x 0.3 = 4.4 cents (4 on the one-cent steps).
    Rig rig;
    ScriptedRandomSource random ({}, 0.3f);
    randomizeSound (rig.processor, random);

    EXPECT_FLOAT_EQ (rig.plain ("osc1Wave"), 0.3f);
    EXPECT_FLOAT_EQ (rig.plain ("osc2Wave"), rig.plain ("osc1Wave"));
    EXPECT_FLOAT_EQ (rig.plain ("osc1Fine"), 4.0f);
    EXPECT_FLOAT_EQ (rig.plain ("osc2Fine"), -4.0f);
    EXPECT_FLOAT_EQ (rig.plain ("osc2Coarse"), 0.0f);
    // The double draws no mix, so osc2Mix keeps the 0.7 that a fresh processor holds.
    EXPECT_FLOAT_EQ (rig.plain ("osc2Mix"), 0.7f);
    EXPECT_FLOAT_EQ (rig.plain ("osc2Unison"), 0.3f);
    // With 0.3 oscillator 3 turns on and takes the sub gate (0.3 is below 0.6), the octave draw
    // (below 0.9, giving −12) and the wave gate (below 0.5, giving a sine).
    EXPECT_FLOAT_EQ (rig.plain ("osc3Coarse"), -12.0f); // a sub oscillator with a sine
    EXPECT_FLOAT_EQ (rig.plain ("osc3Wave"), 0.0f);
    EXPECT_FLOAT_EQ (rig.plain ("f1Accent"), 0.3f);
}

// An octave-up oscillator 2 uses the same oscillator 3 table as unison, so only the fifth switches
// tables.
TEST (RandomizeSound, Oscillator3IntervalsFollowTheFifthFlag)
{
    struct Case
    {
        float osc2Interval; // 0.45: a fifth up; 0.3: an octave up
        float c;
        float expectedCoarse3;
    };
    const Case cases[] = {
        { 0.45f, 0.5f, 0.0f }, { 0.45f, 0.9f, 12.0f }, { 0.45f, 0.97f, 24.0f }, { 0.3f, 0.5f, 0.0f },
        { 0.3f, 0.7f, 12.0f }, { 0.3f, 0.8f, 24.0f },  { 0.3f, 0.9f, 7.0f },    { 0.3f, 0.97f, 19.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.osc2Interval) + " " + juce::String (c.c));
        Rig rig;
        ScriptedRandomSource random ({ 0.9f, // full branch
                                       0.5f, 0.5f, 0.5f, // amp attack, decay, sustain
                                       0.1f, 0.5f, // short release
                                       0.1f, 0.9f, // position 0.5, no fat
                                       0.1f, 0.9f, // oscillator 2 on, independent
                                       0.5f, 0.5f, // its wave and mix
                                       c.osc2Interval, 0.9f, // its interval, no fat
                                       0.1f, 0.5f, 0.9f, // oscillator 3 on, mix, not a sub
                                       0.5f, c.c }, // its wave, its interval
                                     0.9f);
        randomizeSound (rig.processor, random);
        EXPECT_FLOAT_EQ (rig.plain ("osc2Coarse"), c.osc2Interval > 0.4f ? 7.0f : 12.0f);
        EXPECT_FLOAT_EQ (rig.plain ("osc3Coarse"), c.expectedCoarse3);
        // A mix draw of 0.5 gives 0.2 + 0.5 × 0.5 = 0.45 for each oscillator.
        EXPECT_FLOAT_EQ (rig.plain ("osc2Mix"), 0.45f);
        EXPECT_FLOAT_EQ (rig.plain ("osc3Mix"), 0.45f);
        EXPECT_FLOAT_EQ (rig.plain ("osc1Wave"), 0.5f);
    }
}

// Every draw equals p, so p alone sets the pluck band: 0.3 picks both, 0.55 picks the amplitude
// only, 0.7 picks the sweep only, and 0.9 picks neither.
TEST (RandomizeSound, PluckBandsPickAmplitudeAndFilterSweep)
{
    struct Case
    {
        float p; // every draw
        bool pluckedAmp, sweep;
    };
    const Case cases[] = {
        { 0.3f, true, true }, { 0.55f, true, false }, { 0.7f, false, true }, { 0.9f, false, false }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.p);
        Rig rig;
        ScriptedRandomSource random ({}, c.p);
        randomizeSound (rig.processor, random);

        if (c.pluckedAmp)
        {
            EXPECT_NEAR (rig.plain ("ampAttack"), 0.01f * c.p, 0.0006f);
            EXPECT_NEAR (rig.plain ("ampDecay"), 0.05f + 0.35f * c.p, 0.0006f);
            EXPECT_NEAR (rig.plain ("ampSustain"), 0.15f * c.p, 0.0051f);
            EXPECT_NEAR (rig.plain ("ampRelease"), 0.05f + 0.2f * c.p, 0.0006f);
        }
        else
        {
            EXPECT_FLOAT_EQ (rig.normalised ("ampAttack"), c.p);
        }

        // The sweep sets envMod to 0.7 + 0.3 p; any other path lands at least 0.05 away from that,
        // so the check below tells the paths apart.
        const float sweepEnvMod = 0.7f + 0.3f * c.p;
        if (c.sweep)
        {
            EXPECT_NEAR (rig.plain ("f1EnvMod"), sweepEnvMod, 0.005f);
            EXPECT_NEAR (rig.plain ("f1Cutoff"), 200.0f + 300.0f * c.p, 0.5f);
            EXPECT_NEAR (rig.plain ("f1Attack"), 0.005f * c.p, 0.0006f);
            // A sweep type draw of 0.3 or 0.7 is below 0.75, which gives type 2.
            EXPECT_FLOAT_EQ (rig.plain ("f1Type"), 2.0f);
        }
        else
        {
            EXPECT_GT (std::abs (rig.plain ("f1EnvMod") - sweepEnvMod), 0.05f);
        }
    }
}

// The top of the range is the held noise the oscillator page reads as "Off".
TEST (RandomizeSound, NoiseDecayAtTheTopLandsExactlyOnTheHold)
{
    Rig rig;
    ScriptedRandomSource random ({ 0.9f, 0.5f, 0.5f, 0.5f, 0.1f, 0.5f, // full branch, amp envelope
                                   0.1f, 0.9f, // oscillator 1
                                   0.9f, 0.9f, // oscillators 2 and 3 muted
                                   0.1f, 0.5f, // noise on, mix 0.45
                                   0.9f, 0.9f, // no attack, white
                                   0.55f }, // no decay: 2 s
                                 0.9f);
    randomizeSound (rig.processor, random);
    // The hold band draws no decay value, so the result must be exactly 2 s and not a nearby value
    // drawn from a band.
    EXPECT_FLOAT_EQ (rig.plain ("noiseDecay"), 2.0f);
    EXPECT_FLOAT_EQ (rig.plain ("noiseMix"), 0.45f);
    EXPECT_FLOAT_EQ (rig.plain ("osc2Mix"), 0.0f);
    EXPECT_FLOAT_EQ (rig.plain ("osc3Mix"), 0.0f);
}

TEST (RandomizeSound, AccentWithoutAControlIsDrawnToo)
{
    // f1Accent is audible and used by presets, though no page shows it.
    Rig rig;
    // Every draw is 0.9, so the full branch is taken and the accent takes its draw directly as
    // 0.9.
    ScriptedRandomSource random ({}, 0.9f);
    randomizeSound (rig.processor, random);
    EXPECT_FLOAT_EQ (rig.plain ("f1Accent"), 0.9f);
}

namespace
{
// A mutated parameter moved by at most 0.1 of its range plus half a step, never to 0 from above.
void expectSmallMove (juce::RangedAudioParameter& p, float before, float after)
{
    const auto& range = p.getNormalisableRange();
    // A parameter above 0 may not sink below 0.01 normalised, so a mutation can never silence it;
    // one already at 0 may stay there.
    const float floor = before > 0.0f ? 0.01f : 0.0f;
    // The window is before ±0.1 in normalised terms, mapped to plain values and widened by half an
    // interval for snapping. For example, before 0.05 clamps the low end to 0.01.
    const float lo = range.convertFrom0to1 (juce::jmax (before - 0.1f, floor)) - range.interval * 0.5f;
    const float hi = range.convertFrom0to1 (juce::jmin (before + 0.1f, 1.0f)) + range.interval * 0.5f;
    const float plain = p.convertFrom0to1 (after);
    // The tolerance is 1e-4 of the plain span, to absorb rounding in the conversions.
    const float eps = 1e-4f * (range.end - range.start);
    EXPECT_GE (plain, lo - eps) << p.paramID << " from " << before;
    EXPECT_LE (plain, hi + eps) << p.paramID << " from " << before;
}

// These are the ids mutation may move given the current sound. The amp envelope is always
// included, and an oscillator's, the noise's or a voice setting's ids only when its value is above
// 0. Routing 4 adds no filter, and only routing 2 adds filterMix.
Ids audibleIds (Rig& rig)
{
    Ids ids = ampIds;
    for (int n = 1; n <= 3; ++n)
        if (rig.normalised ("osc" + juce::String (n) + "Mix") > 0.0f)
            for (auto* name : { "Wave", "Fine", "Unison", "Mix" })
                ids.insert ("osc" + juce::String (n) + name);
    if (rig.normalised ("noiseMix") > 0.0f)
        ids.insert ({ "noiseType", "noiseAttack", "noiseDecay", "noiseHighpass", "noiseMix" });
    for (auto* id : { "drift", "phaseRandom", "unison" })
        if (rig.normalised (id) > 0.0f)
            ids.insert (id);
    const int routing = (int) rig.plain ("filterRouting");
    if (routing == 0 || routing == 2 || routing == 3)
        ids.insert (filter1Ids.begin(), filter1Ids.end());
    if (routing == 1 || routing == 2 || routing == 3)
        for (auto* id : { "f2Cutoff", "f2Resonance", "f2Feedback", "f2Drive", "f2EnvMod", "f2Attack", "f2Decay",
                          "f2Sustain", "f2Release" })
            ids.insert (id);
    if (routing == 2)
        ids.insert ("filterMix");
    return ids;
}
} // namespace

TEST (MutateSound, ManySeedsMoveOnlyAudibleParametersALittle)
{
    Rig rig;
    moveSettingsOutsideTheSound (rig);
    int moves = 0;
    juce::Random seeds (4048);
    for (int i = 0; i < 500; ++i)
    {
        const auto seed = seeds.nextInt64();
        SCOPED_TRACE ("seed " + juce::String (seed));
        juce::Random generator (seed);
        JuceRandomSource random (generator);
        // Each seed first draws a fresh sound and then mutates it from the same random source, so
        // mutation sees many mixes and routings.
        randomizeSound (rig.processor, random);

        // Taken before the mutation, because the mutation itself may change the mixes.
        const auto allowed = audibleIds (rig);
        const auto before = rig.values();
        mutateSound (rig.tree, random);
        const auto after = rig.values();

        for (const auto& id : changedBetween (before, after))
        {
            ++moves;
            EXPECT_EQ (allowed.count (id), 1u) << id;
            EXPECT_EQ (neverMutated.count (id), 0u) << id;
            expectSmallMove (rig.parameter (id), before.at (id), after.at (id));
        }
        for (int n = 1; n <= 3; ++n)
        {
            const auto mix = "osc" + juce::String (n) + "Mix";
            // A muted oscillator must stay at exactly 0, as the floor in expectSmallMove requires.
            if (before.at (mix) == 0.0f)
            {
                EXPECT_EQ (after.at (mix), 0.0f) << "a muted oscillator stays muted";
            }
        }
    }
    // More than 2000 changes over 500 seeds, so on average more than four per mutation, which
    // shows that the per-move checks above really ran.
    EXPECT_GT (moves, 2000);
}

TEST (MutateSound, SilentSourcesLeaveOnlyEnvelopeVoiceAndRoutedFilters)
{
    struct Case
    {
        int routing;
        Ids filters;
    };
    const Case cases[] = {
        { 4, {} }, // "Off": neither filter
        { 0, filter1Ids },
        { 3,
          join ({ filter1Ids,
                  { "f2Cutoff", "f2Resonance", "f2Feedback", "f2Drive", "f2EnvMod", "f2Attack", "f2Decay", "f2Sustain",
                    "f2Release" } }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("routing " + juce::String (c.routing));
        Rig rig;
        // With every source and phaseRandom at 0, the allowed set is reduced to the envelope,
        // drift, unison and whichever filters the routing uses.
        for (auto* id : { "osc1Mix", "osc2Mix", "osc3Mix", "noiseMix", "phaseRandom" })
            rig.setPlain (id, 0.0f);
        rig.setPlain ("drift", 0.3f);
        rig.setPlain ("unison", 0.4f);
        rig.setPlain ("filterRouting", (float) c.routing);

        // The check runs both ways: nothing outside this set may move, and everything in it must
        // move at least once in 100 mutations.
        const auto allowed = join ({ ampIds, { "drift", "unison" }, c.filters });
        Ids changed;
        juce::Random generator (77);
        JuceRandomSource random (generator);
        for (int i = 0; i < 100; ++i)
        {
            const auto before = rig.values();
            mutateSound (rig.tree, random);
            for (const auto& id : changedBetween (before, rig.values()))
                changed.insert (id);
        }
        for (const auto& id : changed)
            EXPECT_EQ (allowed.count (id), 1u) << id;
        for (const auto& id : allowed)
            EXPECT_EQ (changed.count (id), 1u) << id << " never moved";
    }
}

TEST (MutateSound, MovesTheAccentThatNoControlShows)
{
    Rig rig;
    // A draw of 0.99 in every step makes each optional step run and each move go upward, so the
    // accent must climb above 0.5.
    ScriptedRandomSource random ({}, 0.99f); // every step runs and rises
    mutateSound (rig.tree, random);
    EXPECT_GT (rig.plain ("f1Accent"), 0.5f);
}
