/*
 * Tests the modulator randomizer in two ways. Many seeded runs through JuceRandomSource each check
 * rules over snapshots of the parameter values taken before and after a step. Scripted draws
 * through ScriptedRandomSource reach exact branches of randomize, mutate, the envelope-target
 * limiter, retarget and evolve. In the seeded tests one Rig is kept across seeds, so each run
 * starts from whatever the previous one left. inactiveModulationTargets is checked against the
 * mixes, the filter routing and the effects' switches and modes.
 */
#include <gtest/gtest.h>

#include "patch/ModulatorRandomizer.h"
#include "patch/SoundRandomizer.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"
#include "support/ModTargetCodes.h"
#include "support/ParameterAccess.h"
#include "support/ScriptedRandomSource.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The ids at these indices of parameterIds, 48 in all, are the only ones the randomizer may
// change. modulatorIds collects them for those checks.
constexpr int firstModulatorIndex = 105, lastModulatorIndex = 152;

struct Rig : ParameterAccess<Rig>
{
    SynthAudioProcessor processor;
    juce::AudioProcessorValueTreeState& tree = processor.apvts;

    float field (bool isLfo, int n, const char* name) { return plain (modulatorParameterId (isLfo, n, name)); }
    void setField (bool isLfo, int n, const char* name, float v)
    {
        setPlain (modulatorParameterId (isLfo, n, name), v);
    }
    // Not every modulator has every field, so the checks on Rate and on envelope stages ask first.
    // getParameter gives nullptr for a missing id.
    bool has (bool isLfo, int n, const char* name)
    {
        return tree.getParameter (modulatorParameterId (isLfo, n, name)) != nullptr;
    }
    // Sets a choice parameter to the item of that name.
    void choose (const char* id, const char* item)
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
        // A missing id, a parameter that is not a choice, or an unknown item all give -1. That
        // throws, so a renamed item fails the test instead of setting index -1.
        const int index = choice != nullptr ? choice->choices.indexOf (item) : -1;
        if (index < 0)
            throw std::runtime_error (std::string ("no item ") + item + " of " + id);
        setPlain (id, (float) index);
    }

    // Every modulator silent: depth 0, target "Off".
    void silenceModulators()
    {
        // Covers both kinds and numbers 1 to 4: all eight modulators.
        for (const bool isLfo : { true, false })
            for (int n = 1; n <= 4; ++n)
            {
                setField (isLfo, n, "Depth", 0.0f);
                setField (isLfo, n, "Target", 0.0f);
            }
    }
};

std::set<juce::String> modulatorIds()
{
    std::set<juce::String> ids;
    for (int i = firstModulatorIndex; i <= lastModulatorIndex; ++i)
        ids.insert (parameterIds[(size_t) i]);
    return ids;
}

bool contains (const std::vector<int>& list, int v) { return std::find (list.begin(), list.end(), v) != list.end(); }

// Linear search of the limit table. nullptr means the target has no envelope limit, and the checks
// below then skip the limit rules.
const EnvelopeTargetLimit* limitRow (int target)
{
    for (const auto& row : envelopeTargetLimits)
        if (row.target == target)
            return &row;
    return nullptr;
}

bool isMovable (int target)
{
    return std::any_of (movableModulationTargets.begin(), movableModulationTargets.end(),
                        [target] (const MovableTarget& m) { return m.target == target; });
}

// The checks every freshly drawn page must pass.
void expectDrawnPage (Rig& rig, bool isLfo, const std::vector<int>& inactive)
{
    // Collects the targets seen so far, so a second modulator on the same target fails the insert.
    std::set<int> targets;
    for (int n = 1; n <= 4; ++n)
    {
        SCOPED_TRACE ((isLfo ? "LFO " : "Env ") + juce::String (n));
        const int target = (int) rig.field (isLfo, n, "Target");
        const float depth = rig.field (isLfo, n, "Depth");
        // A modulator with target Off needs no other check, whatever its depth.
        if (target == 0)
            continue;

        EXPECT_TRUE (targets.insert (target).second) << "target " << target << " twice";
        EXPECT_FALSE (contains (inactive, target)) << target;
        // Targets 28, 29 and 72 to 85 must never come out of a page draw.
        EXPECT_NE (target, 29);
        EXPECT_NE (target, 28);
        EXPECT_FALSE (target >= 72 && target <= 85) << target;
        // Every aimed modulator has at least one whole 0.01 step of depth. The slack absorbs float
        // rounding.
        EXPECT_GE (std::abs (depth), 0.01f - 1e-6f);

        const auto* row = limitRow (target);
        if (row == nullptr)
            continue;
        // The limiter's budget is at most 0.35, so no depth on a limited target may exceed it.
        EXPECT_LE (std::abs (depth), 0.35f + 1e-6f) << "limited target " << target;
        if (! row->isAmp)
            continue;
        // Amp rows add the calming rules. An LFO keeps to wave 0, 1 or 8, at most 2 on Speed and
        // at least index 4 on Rate. An envelope keeps attack, decay and release at 20 ms or more.
        if (isLfo)
        {
            const int wave = (int) rig.field (true, n, "Wave");
            EXPECT_TRUE (wave == 0 || wave == 1 || wave == 8) << wave;
            EXPECT_LE (rig.field (true, n, "Speed"), 2.0f + 1e-3f);
            if (rig.has (true, n, "Rate"))
            {
                EXPECT_GE (rig.field (true, n, "Rate"), 4.0f);
            }
        }
        else
        {
            for (const auto* stage : { "Attack", "Decay", "Release" })
                if (rig.has (false, n, stage))
                {
                    EXPECT_GE (rig.field (false, n, stage), 0.02f - 1e-3f) << stage;
                }
        }
    }
}
} // namespace

TEST (ModulatorRandomize, ManySeedsDrawDistinctAudibleTargetsWithinLimits)
{
    Rig rig;
    const auto allowed = modulatorIds();
    juce::Random seeds (7177);
    std::map<int, int> lfosDrawn;
    int limitedRows = 0;
    for (int i = 0; i < 400; ++i)
    {
        // Each seed is traced, so a failing run can be repeated from that seed alone.
        const auto seed = seeds.nextInt64();
        SCOPED_TRACE ("seed " + juce::String (seed));
        juce::Random generator (seed);
        JuceRandomSource random (generator);
        // A different sound each time, so that the silent targets differ too.
        randomizeSound (rig.processor, random);
        // Reverb enable and mode are drawn too, with nextInt (7) giving modes 0 to 6. This moves
        // the reverb targets in and out of the inactive set.
        rig.setPlain ("reverbEnable", random.nextBool() ? 1.0f : 0.0f);
        rig.setPlain ("reverbMode", (float) random.nextInt (7));
        // Taken before the pages are drawn, from the same state the randomizer sees.
        const auto inactive = inactiveModulationTargets (rig.tree);
        const auto before = rig.values();

        // One source serves both the main draws and the target draws here, unlike the scripted
        // tests.
        randomizeLfos (rig.tree, random, random);
        expectDrawnPage (rig, true, inactive);
        randomizeEnvelopes (rig.tree, random, random);
        expectDrawnPage (rig, false, inactive);

        for (const auto& id : changedBetween (before, rig.values()))
            EXPECT_EQ (allowed.count (id), 1u) << id;

        int drawn = 0;
        for (int n = 1; n <= 4; ++n)
        {
            // An LFO counts as drawn if it has a depth or a target, since the page leaves undrawn
            // ones at depth 0 and target Off.
            drawn += std::abs (rig.field (true, n, "Depth")) > 0.0f || rig.field (true, n, "Target") > 0.0f ? 1 : 0;
            // Counts targets with an envelope limit on either page.
            limitedRows += limitRow ((int) rig.field (true, n, "Target")) != nullptr ? 1 : 0;
            limitedRows += limitRow ((int) rig.field (false, n, "Target")) != nullptr ? 1 : 0;
        }
        ++lfosDrawn[drawn];
    }
    // The chain: LFO 1 always, then halving odds.
    EXPECT_GT (lfosDrawn[1], lfosDrawn[2]);
    EXPECT_GT (lfosDrawn[2], lfosDrawn[3]);
    EXPECT_GT (limitedRows, 10) << "the limiter checks above ran";
}

TEST (ModulatorRandomize, OneModulatorRedrawTouchesOnlyItsOwnParameters)
{
    Rig rig;
    juce::Random seeds (99);
    for (int i = 0; i < 100; ++i)
    {
        juce::Random generator (seeds.nextInt64());
        JuceRandomSource random (generator);
        // Even steps redraw an LFO and odd steps an envelope. Because n is 1 + i % 4, LFOs 1 and 3
        // and envelopes 2 and 4 are the ones redrawn.
        const bool isLfo = i % 2 == 0;
        const int n = 1 + i % 4;
        const auto before = rig.values();
        if (isLfo)
            randomizeLfo (rig.tree, n, random, random);
        else
            randomizeEnvelope (rig.tree, n, random, random);
        for (const auto& id : changedBetween (before, rig.values()))
            EXPECT_TRUE (id.startsWith (modulatorParameterId (isLfo, n, {}))) << id;
        // An aimed modulator needs at least 0.01 of depth; an unaimed one passes whatever its
        // depth.
        EXPECT_GE (rig.field (isLfo, n, "Target") == 0.0f ? 1.0f : std::abs (rig.field (isLfo, n, "Depth")),
                   0.01f - 1e-6f);
    }

    const auto before = rig.values();
    JuceRandomSource random (juce::Random::getSystemRandom());
    // 0 and 5 lie outside 1 to 4, and neither call may change any parameter.
    randomizeLfo (rig.tree, 0, random, random);
    randomizeEnvelope (rig.tree, 5, random, random);
    EXPECT_TRUE (changedBetween (before, rig.values()).empty());
}

TEST (ModulatorMutate, ManySeedsNudgeOnlyActiveModulatorsALittle)
{
    Rig rig;
    const auto allowed = modulatorIds();
    juce::Random seeds (5150);
    int moves = 0;
    for (int i = 0; i < 400; ++i)
    {
        const auto seed = seeds.nextInt64();
        SCOPED_TRACE ("seed " + juce::String (seed));
        juce::Random generator (seed);
        JuceRandomSource random (generator);
        // Each seed first draws fresh pages, so every mutation starts from drawn modulators.
        randomizeLfos (rig.tree, random, random);
        randomizeEnvelopes (rig.tree, random, random);
        // LFO 1 is disabled at random, and a disabled modulator must not move.
        rig.setField (true, 1, "Enable", random.nextBool() ? 1.0f : 0.0f);
        const auto before = rig.values();
        // Plain values are kept because the sign and step-size checks need real units, not only
        // which ids changed.
        std::map<juce::String, float> plainBefore;
        for (const auto& id : allowed)
            plainBefore[id] = rig.plain (id);

        mutateLfos (rig.tree, random);
        mutateEnvelopes (rig.tree, random);

        const auto changed = changedBetween (before, rig.values());
        moves += (int) changed.size();
        for (const auto& id : changed)
        {
            EXPECT_EQ (allowed.count (id), 1u) << id;
            for (const auto* fixed : { "Target", "Enable", "Sync", "Phase", "Mode" })
                EXPECT_FALSE (id.endsWith (fixed)) << id;
            const float was = plainBefore[id], now = rig.plain (id);
            if (id.endsWith ("Depth"))
            {
                // A depth step turns at its bounds rather than crossing zero. So the sign is kept
                // and the size stays between 0.01 and 1.
                EXPECT_EQ (was < 0.0f, now < 0.0f) << id << " " << was << " -> " << now;
                EXPECT_GE (std::abs (now), 0.01f - 1e-6f) << id;
                EXPECT_LE (std::abs (now), 1.0f) << id;
            }
            if (id.endsWith ("Wave") || id.endsWith ("Rate"))
            {
                // Wave and rate move by at most one index per mutation.
                EXPECT_LE (std::abs (now - was), 1.0f) << id;
            }
        }

        for (const bool isLfo : { true, false })
            for (int n = 1; n <= 4; ++n)
            {
                // A modulator that was off, or silent before the mutation (depth below 0.001),
                // must keep every parameter.
                const bool inactive = ! isModulatorOn (rig.tree, isLfo, n)
                    || std::abs (plainBefore[modulatorParameterId (isLfo, n, "Depth")]) < 0.001f;
                if (inactive)
                {
                    for (const auto& id : changed)
                        EXPECT_FALSE (id.startsWith (modulatorParameterId (isLfo, n, {}))) << id << " is inactive";
                }
            }
    }
    // Over 400 seeds this means more than one change per seed on average.
    EXPECT_GT (moves, 400);
}

TEST (ModulatorMutate, SilentLfosChangeNothingAndForceNoStep)
{
    Rig rig;
    rig.silenceModulators();
    // Aimed but at depth 0, LFO 2 still counts as silent.
    rig.setField (true, 2, "Target", 31.0f); // aimed but at depth 0
    const auto before = rig.values();
    // Empty script. The count of zero draws checked below shows that no forced step was even
    // tried.
    ScriptedRandomSource random ({}, 0.0f);
    mutateLfos (rig.tree, random);
    mutateEnvelopes (rig.tree, random);
    EXPECT_TRUE (changedBetween (before, rig.values()).empty());
    EXPECT_EQ (random.draws, 0);
}

TEST (ModulatorMutate, DepthStepTurnsAtTheBoundsAndKeepsItsSign)
{
    Rig rig;
    const juce::String id = "lfo1Depth";
    // Sets the depth, runs a forced step on the given draws, and returns the new depth.
    const auto stepFrom = [&] (float depth, std::vector<float> script)
    {
        rig.setPlain (id, depth);
        ScriptedRandomSource random (std::move (script));
        EXPECT_TRUE (mutateModulatorDepth (rig.tree, id, random, true));
        return rig.plain (id);
    };

    // Sign draw (below 0.5: up), then the size: 0.01 + 0.19 r.
    const float fromTop = stepFrom (1.0f, { 0.1f, 0.5f });
    EXPECT_LT (fromTop, 1.0f);
    EXPECT_NEAR (fromTop, 0.895f, 0.006f);
    // Size 0.01 + 0.19 × (0.04 / 0.19) = 0.05 takes -0.01 to -0.06.
    EXPECT_NEAR (stepFrom (-0.01f, { 0.9f, 0.04f / 0.19f }), -0.06f, 1e-5f);
    // From the smallest negative depth, no step crosses zero, whatever its direction or size.
    for (const float size : { 0.0f, 0.3f, 0.99f })
        for (const float sign : { 0.1f, 0.9f })
            EXPECT_LT (stepFrom (-0.01f, { sign, size }), 0.0f);

    // Unforced, the first draw decides; a depth of zero never moves.
    rig.setPlain (id, 0.5f);
    ScriptedRandomSource skip ({ 0.2f });
    // Unforced, a first draw of 0.2 skips the step and returns false.
    EXPECT_FALSE (mutateModulatorDepth (rig.tree, id, skip, false));
    rig.setPlain (id, 0.0f);
    ScriptedRandomSource zero ({ 0.9f });
    EXPECT_FALSE (mutateModulatorDepth (rig.tree, id, zero, false));
    EXPECT_EQ (rig.plain (id), 0.0f);
}

TEST (ModulatorMutate, ChoiceStepsStayInRange)
{
    Rig rig;
    struct Case
    {
        float from;
        float direction; // below 0.5: up
        float expected;
    };
    // A first draw of 0.0 is below the odds of 0.05, so every case steps. Stepping down from index
    // 0, or up from 14 (the last of 15), leaves the value where it was, whereas the depth step
    // turns back at its bounds.
    const Case cases[] = { { 0.0f, 0.9f, 0.0f }, { 14.0f, 0.1f, 14.0f }, { 7.0f, 0.1f, 8.0f }, { 7.0f, 0.9f, 6.0f } };
    for (const auto& c : cases)
    {
        rig.setPlain ("lfo1Rate", c.from);
        ScriptedRandomSource random ({ 0.0f, c.direction });
        mutateChoiceParameter (rig.tree, random, "lfo1Rate", 15, 0.05f);
        EXPECT_EQ (rig.plain ("lfo1Rate"), c.expected) << c.from;
    }
    rig.setPlain ("lfo1Rate", 7.0f);
    // 0.05 is exactly the odds, so no step is taken.
    ScriptedRandomSource unlikely ({ 0.05f, 0.1f });
    mutateChoiceParameter (rig.tree, unlikely, "lfo1Rate", 15, 0.05f);
    EXPECT_EQ (rig.plain ("lfo1Rate"), 7.0f);
}

TEST (ModulatorTargets, ChooserWeighsTheGroupsAndSkipsExcludedOnes)
{
    struct Case
    {
        float u;
        float pick;
        std::vector<int> excluded;
        int expected;
    };
    std::vector<int> allButA;
    for (int t = 1; t <= 85; ++t)
        if (t != 29)
            allButA.push_back (t);
    // Weights of 0, 0.4, 0.4 and 0.2 for groups A to D make u below 0.4 pick B, below 0.8 pick C,
    // and anything higher pick D. pick then chooses inside the group, so 0.39 with 0.99 lands on
    // B's last id, 22. Excluding all four of B's ids leaves B weightless, and u of 0 falls to C.
    const Case cases[] = {
        { 0.0f, 0.0f, {}, 31 }, // B first (A weighs 0)
        { 0.39f, 0.99f, {}, 22 }, // the end of B
        { 0.5f, 0.0f, {}, 1 }, // C
        { 0.85f, 0.0f, {}, 2 }, // D, ascending, without the grouped ids
        { 0.0f, 0.0f, { 31, 32, 34, 22 }, 1 }, // an empty B weighs nothing: C takes its share
        { 0.0f, 0.0f, allButA, -1 }, // nothing left
    };
    for (const auto& c : cases)
    {
        ScriptedRandomSource random ({ c.u, c.pick });
        // The last case returns -1 because only the zero-weight group A keeps an id.
        EXPECT_EQ (chooseRandomModulationTarget (random, 0.0f, 0.4f, 0.4f, 0.2f, c.excluded), c.expected) << c.u;
    }
    // Group 3 (D) holds every id from 1 to 85 except the 10 that belong to other groups.
    EXPECT_EQ (modulationTargetGroup (3).size(), 85u - 10u);
}

TEST (ModulatorTargets, SilentDestinationsAreInactive)
{
    Rig rig;
    for (const auto* id : { "osc1Mix", "osc2Mix", "osc3Mix", "noiseMix" })
        rig.setPlain (id, 0.0f);
    rig.setPlain ("filterRouting", 4.0f);
    rig.setPlain ("reverbEnable", 1.0f);
    rig.setPlain ("reverbMode", 4.0f);
    const auto inactive = inactiveModulationTargets (rig.tree);
    // With every mix at 0 and routing index 4, targets 1 to 19, 28 and 30 to 52 are inactive, and
    // 20 to 27 and 29 are not.
    for (int t = 1; t <= 52; ++t)
        EXPECT_EQ (contains (inactive, t), t <= 19 || t == 28 || t >= 30) << t;
    // In this state, with reverb on at mode 4, 66, 70 and 71 are inactive but 69 is not.
    for (const int t : { 66, 70, 71 })
        EXPECT_TRUE (contains (inactive, t)) << t;
    EXPECT_FALSE (contains (inactive, 69));

    juce::Random seeds (12);
    for (int i = 0; i < 200; ++i)
    {
        juce::Random generator (seeds.nextInt64());
        JuceRandomSource random (generator);
        // Every draw, weighted as in the chooser test, must avoid the inactive targets.
        const int t = chooseRandomModulationTarget (random, 0.0f, 0.4f, 0.4f, 0.2f, inactive);
        EXPECT_FALSE ((t >= 1 && t <= 15) || (t >= 30 && t <= 52)) << t;
        EXPECT_NE (t, 66);
    }
}

TEST (ModulatorLimit, AmpSustainAtZeroSilencesAndCalms)
{
    Rig rig;
    rig.silenceModulators();
    rig.setPlain ("ampSustain", 0.0f);
    rig.setField (true, 1, "Target", 23.0f);
    rig.setField (true, 1, "Depth", 0.6f);
    rig.setField (true, 1, "Wave", 5.0f);
    rig.setField (true, 1, "Speed", 8.0f);
    rig.setField (true, 1, "Rate", 0.0f);
    // The share and sign draws come first, then 0.5 to pick the calm wave.
    ScriptedRandomSource random ({ 0.9f, 0.9f, 0.5f });
    limitModulatorOnEnvelopeTarget (rig.tree, true, 1, 23, random);
    // ampSustain at 0 leaves no room, so the depth goes to 0 and the target to Off. The LFO is
    // still calmed: wave 5 becomes index 1 of 0, 1 and 8, speed falls to 2, and rate rises to
    // index 4.
    EXPECT_EQ (rig.field (true, 1, "Depth"), 0.0f);
    EXPECT_EQ (rig.field (true, 1, "Target"), 0.0f);
    EXPECT_EQ (rig.field (true, 1, "Wave"), 1.0f); // calm wave 1 of 3
    EXPECT_NEAR (rig.field (true, 1, "Speed"), 2.0f, 1e-3f);
    EXPECT_EQ (rig.field (true, 1, "Rate"), 4.0f);

    rig.setField (false, 3, "Attack", 0.001f);
    rig.setField (false, 3, "Release", 1.0f);
    ScriptedRandomSource envelopeDraws ({ 0.5f, 0.5f });
    // An envelope on target 21 takes only two draws, with no wave draw. Its 1 ms attack rises to
    // 20 ms, while its 1 s release is kept.
    limitModulatorOnEnvelopeTarget (rig.tree, false, 3, 21, envelopeDraws);
    EXPECT_NEAR (rig.field (false, 3, "Attack"), 0.02f, 1e-3f);
    EXPECT_NEAR (rig.field (false, 3, "Release"), 1.0f, 1e-3f);
}

TEST (ModulatorLimit, OneStepOfBudgetLeavesNothing)
{
    Rig rig;
    rig.silenceModulators();
    rig.setPlain ("f1Sustain", 0.5f); // room 0.1, budget 0.2
    rig.setField (true, 2, "Target", 39.0f);
    rig.setField (true, 2, "Depth", -0.19f); // uses all but 0.01
    for (const float share : { 0.0f, 0.5f, 0.999f })
    {
        // Set again on each pass, because the limiter turned it Off on the previous one.
        rig.setField (false, 1, "Target", 39.0f);
        ScriptedRandomSource random ({ share, 0.9f });
        limitModulatorOnEnvelopeTarget (rig.tree, false, 1, 39, random);
        EXPECT_EQ (rig.field (false, 1, "Depth"), 0.0f) << share;
        EXPECT_EQ (rig.field (false, 1, "Target"), 0.0f) << share;
    }

    // With the other modulator off the full budget is there, at whole steps, sometimes negative.
    rig.setField (true, 2, "Enable", 0.0f);
    rig.setField (false, 1, "Target", 39.0f);
    ScriptedRandomSource random ({ 0.999f, 0.1f });
    limitModulatorOnEnvelopeTarget (rig.tree, false, 1, 39, random);
    EXPECT_NEAR (rig.field (false, 1, "Depth"), -0.19f, 1e-6f);
    EXPECT_EQ (rig.field (false, 1, "Target"), 39.0f);
}

TEST (ModulatorLimit, UnlimitedTargetsAndNoTargetChangeNothing)
{
    Rig rig;
    rig.setField (true, 1, "Depth", 0.7f);
    const auto before = rig.values();
    ScriptedRandomSource random ({});
    // Target -1 and the unlimited target 31 both leave before taking any draw.
    limitModulatorOnEnvelopeTarget (rig.tree, true, 1, -1, random);
    limitModulatorOnEnvelopeTarget (rig.tree, true, 1, 31, random);
    EXPECT_TRUE (changedBetween (before, rig.values()).empty());
    EXPECT_EQ (random.draws, 0);
}

TEST (ModulatorRetarget, EnvelopesNeedRoomAndTargetsStayFree)
{
    Rig rig;
    rig.silenceModulators();
    rig.setField (false, 3, "Depth", -0.6f);
    rig.setField (false, 3, "Target", 31.0f);
    rig.setField (true, 1, "Depth", 0.5f);
    rig.setField (true, 1, "Target", 6.0f);
    rig.setPlain ("osc1Mix", 0.7f);
    rig.setPlain ("osc1Wave", 0.0f); // no room downward
    rig.setPlain ("osc2Wave", 0.5f);
    rig.setPlain ("osc2Mix", 0.5f);
    rig.setPlain ("osc3Wave", 0.5f);
    rig.setPlain ("osc3Mix", 0.5f);
    // ASSERT stops the test here if no target was found, since the checks below read it.
    ScriptedRandomSource first ({ 0.0f });
    ASSERT_TRUE (retargetModulator (rig.tree, false, 3, first));
    const int target = (int) rig.field (false, 3, "Target");
    EXPECT_NE (target, 1) << "osc1Wave sits at its minimum";
    EXPECT_NE (target, 6) << "used by LFO 1";
    EXPECT_NE (target, 31) << "its own";
    EXPECT_EQ (target, 11) << "the only movable target with room and nobody on it";
    // The depth keeps its sign and its size is cut: -0.6 becomes -0.15.
    EXPECT_NEAR (rig.field (false, 3, "Depth"), -0.15f, 1e-6f);

    // No movable target left: nothing changes.
    for (const auto* id : { "osc1Mix", "osc2Mix", "osc3Mix" })
        rig.setPlain (id, 0.0f);
    for (const auto* id : { "modEnable", "delayEnable", "reverbEnable" })
        rig.setPlain (id, 0.0f);
    rig.setPlain ("filterRouting", 4.0f);
    for (const auto* id : { "drift", "phaseRandom", "unison" })
        rig.setPlain (id, 0.0f);
    const auto before = rig.values();
    ScriptedRandomSource second ({ 0.0f });
    EXPECT_FALSE (retargetModulator (rig.tree, false, 3, second));
    // Returning false leaves every parameter as it was.
    EXPECT_TRUE (changedBetween (before, rig.values()).empty());
}

TEST (ModulatorEvolve, ScriptedSlotsFollowTheActions)
{
    Rig rig;
    rig.silenceModulators();
    // Nothing active: only a re-draw can happen.
    for (const float x : { 0.0f, 0.005f, 0.05f, 0.069f })
    {
        ScriptedRandomSource random ({ x, 0.0f });
        EXPECT_EQ (chooseEvolveStep (rig.tree, random).action, EvolveAction::none) << x;
    }
    // 0.02 is in the re-draw band, and 0.99 picks the last spare slot, envelope 4.
    ScriptedRandomSource redraw ({ 0.02f, 0.99f });
    const auto spare = chooseEvolveStep (rig.tree, redraw);
    EXPECT_EQ (spare.action, EvolveAction::redraw);
    EXPECT_FALSE (spare.slot.isLfo);
    EXPECT_EQ (spare.slot.number, 4);

    // Two LFOs and two envelopes active: no spare slot, so never a re-draw.
    for (const bool isLfo : { true, false })
        for (int n = 1; n <= 2; ++n)
        {
            rig.setField (isLfo, n, "Depth", 0.4f);
            // LFOs on 31 and 32 and envelopes on 21 and 22, so no two share a target.
            rig.setField (isLfo, n, "Target", (float) (isLfo ? 30 + n : 20 + n));
        }
    for (const float x : { 0.01f, 0.03f, 0.049f })
    {
        ScriptedRandomSource random ({ x, 0.0f });
        EXPECT_EQ (chooseEvolveStep (rig.tree, random).action, EvolveAction::none) << x;
    }
    // 0.005 is in the silence band. 0.99 picks the last active slot, envelope 2, because LFOs come
    // first.
    ScriptedRandomSource silence ({ 0.005f, 0.99f });
    const auto silenced = chooseEvolveStep (rig.tree, silence);
    EXPECT_EQ (silenced.action, EvolveAction::silence);
    EXPECT_FALSE (silenced.slot.isLfo);
    EXPECT_EQ (silenced.slot.number, 2);
    ScriptedRandomSource retarget ({ 0.06f, 0.0f });
    EXPECT_EQ (chooseEvolveStep (rig.tree, retarget).action, EvolveAction::retarget);
    // 0.07 and above means no action, with one draw only.
    ScriptedRandomSource quiet ({ 0.07f });
    EXPECT_EQ (chooseEvolveStep (rig.tree, quiet).action, EvolveAction::none);
}

TEST (ModulatorEvolve, EvolveChangesAtMostOneModulator)
{
    Rig rig;
    auto& tree = rig.tree;
    const auto values = [&rig] { return rig.values(); };
    // "lfo3" of "lfo3Depth", "modEnv1" of "modEnv1Attack".
    const auto modulatorOf = [] (const juce::String& id)
    {
        // The first digit from 1 to 4 ends the prefix: "lfo3Depth" gives "lfo3", and
        // "modEnv1Attack" gives "modEnv1".
        const int digit = id.indexOfAnyOf ("1234");
        return id.substring (0, digit + 1);
    };

    juce::Random seeds (31337);
    int retargets = 0, actions = 0;
    for (int i = 0; i < 3000; ++i)
    {
        // Every tenth step draws fresh pages, so evolve runs on newly drawn modulators and not
        // only on what earlier steps left.
        if (i % 10 == 0)
        {
            juce::Random generator (seeds.nextInt64());
            JuceRandomSource random (generator);
            randomizeLfos (tree, random, random);
            randomizeEnvelopes (tree, random, random);
        }
        const auto before = values();
        const auto inactive = inactiveModulationTargets (tree);
        std::map<juce::String, int> targetsBefore;
        // Records the target of every active modulator, meaning one that is on with a depth above
        // 0.001.
        for (const bool isLfo : { true, false })
            for (int n = 1; n <= 4; ++n)
                if (isModulatorOn (tree, isLfo, n) && std::abs (modulatorPlainValue (tree, isLfo, n, "Depth")) > 0.001f)
                    targetsBefore[modulatorParameterId (isLfo, n, {})] =
                        (int) modulatorPlainValue (tree, isLfo, n, "Target");

        juce::Random generator (seeds.nextInt64());
        JuceRandomSource random (generator);
        evolveModulators (tree, random, random);

        std::set<juce::String> touched;
        for (const auto& id : changedBetween (before, values()))
            touched.insert (modulatorOf (id));
        // Evolve may change at most one modulator. ASSERT stops the test so that later checks
        // never read a mixed state.
        ASSERT_LE (touched.size(), 1u);
        if (touched.empty())
            continue;
        ++actions;

        const auto prefix = *touched.begin();
        const bool isLfo = prefix.startsWith ("lfo");
        const int n = prefix.getLastCharacters (1).getIntValue();
        const int target = (int) modulatorPlainValue (tree, isLfo, n, "Target");
        const float depth = modulatorPlainValue (tree, isLfo, n, "Depth");
        const bool wasActive = targetsBefore.count (prefix) > 0;
        // Only a modulator that was active, still has a depth and has a new target counts as
        // retargeted. A re-draw of a spare slot, or a silence, is skipped.
        if (! wasActive || depth == 0.0f || target == targetsBefore[prefix])
            continue; // a re-draw or a silence

        ++retargets;
        EXPECT_TRUE (isMovable (target)) << target;
        EXPECT_FALSE (contains (inactive, target)) << target;
        // The new target may not be any target held by an active modulator before the step,
        // including its own old one.
        for (const auto& [other, used] : targetsBefore)
            EXPECT_NE (target, used) << "taken by " << other;
        EXPECT_LE (std::abs (depth), 0.15f + 1e-6f);
    }
    // Over 3000 steps, at least 50 actions and 10 retargets show that both branches ran.
    EXPECT_GT (actions, 50);
    EXPECT_GT (retargets, 10);
}

// Randomize aims modulators only at what the routing lets be heard: a filter's settings while the
// signal passes that filter, the filter mix only in "Parallel".
TEST (ModulatorTargets, EachRoutingOffersTheSettingsOfTheFiltersItUses)
{
    struct Case
    {
        const char* routing;
        bool filter1, filter2, mix;
    };
    const Case cases[] = {
        { "Filter 1 only", true, false, false }, { "Filter 2 only", false, true, false },
        { "Parallel", true, true, true },        { "Serial", true, true, false },
        { "Off", false, false, false },
    };
    // The codes of a filter's settings, after its "F1_" or "F2_".
    const char* const settings[] = { "TY", "CF", "RS", "FB", "DV", "SA", "EN", "AT", "DC", "SU", "RL" };

    Rig rig;
    juce::Random seeds (4343);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.routing);
        rig.choose ("filterRouting", c.routing);

        std::map<int, bool> heard; // every filter target: heard in this routing
        for (const auto* setting : settings)
        {
            // Lists every setting of both filters, marked heard only if its filter is in use.
            heard[modTargetIdOf (("F1_" + std::string (setting)).c_str())] = c.filter1;
            heard[modTargetIdOf (("F2_" + std::string (setting)).c_str())] = c.filter2;
        }
        // The filter mix is heard only in "Parallel".
        heard[modTargetIdOf ("FL_MX")] = c.mix;

        const auto inactive = inactiveModulationTargets (rig.tree);
        for (const auto& [target, isHeard] : heard)
            EXPECT_EQ (contains (inactive, target), ! isHeard) << ModTargetTable::get (target).code;

        // What the pages' Randomize draws: never a filter setting that is not heard, and settings
        // of every filter that is.
        std::set<juce::String> filtersDrawn;
        // 150 page draws per routing. Every drawn filter target must be heard, and across the
        // draws each heard filter must come up at least once.
        for (int i = 0; i < 150; ++i)
        {
            juce::Random generator (seeds.nextInt64());
            JuceRandomSource random (generator);
            randomizeLfos (rig.tree, random, random);
            randomizeEnvelopes (rig.tree, random, random);
            for (const bool isLfo : { true, false })
                for (int n = 1; n <= 4; ++n)
                {
                    const int target = (int) rig.field (isLfo, n, "Target");
                    const auto entry = heard.find (target);
                    if (entry == heard.end())
                        continue;
                    const juce::String code = ModTargetTable::get (target).code;
                    EXPECT_TRUE (entry->second) << code << " drawn";
                    // "F1" or "F2", the first two characters of the target code.
                    filtersDrawn.insert (code.substring (0, 2));
                }
        }
        EXPECT_EQ (filtersDrawn.count ("F1"), c.filter1 ? 1u : 0u);
        EXPECT_EQ (filtersDrawn.count ("F2"), c.filter2 ? 1u : 0u);
    }
}

// A modulator with a depth but target "Off" moves nothing. Evolve never silences or re-aims it,
// and it counts as spare, so a re-draw may give it a target.
TEST (ModulatorEvolve, ADepthWithoutATargetIsSpareNotActive)
{
    const int cutoff = modTargetIdOf ("F1_CF");
    for (const bool isLfo : { true, false })
    {
        SCOPED_TRACE (isLfo ? "LFOs" : "envelopes");
        Rig rig;
        rig.silenceModulators();
        rig.setField (isLfo, 1, "Depth", 0.5f); // no target
        rig.setField (isLfo, 2, "Depth", 0.4f);
        rig.setField (isLfo, 2, "Target", (float) cutoff);

        // Only the aimed modulator is active; the aimless one with depth 0.5 is not.
        const auto active = activeModulatorSlots (rig.tree);
        ASSERT_EQ (active.size(), 1u);
        EXPECT_EQ (active[0].isLfo, isLfo);
        EXPECT_EQ (active[0].number, 2);

        // One active of its kind: the kind's three others are spare, the aimless one among them.
        std::vector<std::pair<bool, int>> expectedSpare;
        // Spare slots are listed as LFOs 1 to 4, then envelopes 1 to 4, skipping the active one.
        for (const bool kind : { true, false })
            for (int n = 1; n <= 4; ++n)
                if (! (kind == isLfo && n == 2))
                    expectedSpare.emplace_back (kind, n);
        std::vector<std::pair<bool, int>> spare;
        for (const auto& slot : spareModulatorSlots (rig.tree))
            spare.emplace_back (slot.isLfo, slot.number);
        EXPECT_EQ (spare, expectedSpare);

        // Silence and retarget go to the active modulator, whichever slot the draw points at.
        for (const float action : { 0.005f, 0.06f })
            for (const float pick : { 0.0f, 0.5f, 0.99f })
            {
                ScriptedRandomSource random ({ action, pick });
                const auto step = chooseEvolveStep (rig.tree, random);
                EXPECT_NE (step.action, EvolveAction::none) << action;
                EXPECT_EQ (step.slot.isLfo, isLfo) << action << " " << pick;
                EXPECT_EQ (step.slot.number, 2) << action << " " << pick;
            }

        // A re-draw that picks the aimless modulator aims it somewhere and touches nothing else.
        const auto index =
            std::find (expectedSpare.begin(), expectedSpare.end(), std::pair (isLfo, 1)) - expectedSpare.begin();
        // Takes the middle of the aimless slot's share. For LFOs it is the first of 7 spare slots,
        // so 0.5 / 7 ≈ 0.071. For envelopes it is the fifth, so 4.5 / 7 ≈ 0.643.
        const float pick = ((float) index + 0.5f) / (float) expectedSpare.size();
        const auto before = rig.values();
        ScriptedRandomSource random ({ 0.02f, pick });
        // The re-draw's own draws come from system randomness, so only which slot changed is
        // checked, not the values.
        JuceRandomSource own (juce::Random::getSystemRandom());
        const auto step = evolveModulators (rig.tree, random, own);
        EXPECT_EQ (step.action, EvolveAction::redraw);
        EXPECT_EQ (step.slot.isLfo, isLfo);
        EXPECT_EQ (step.slot.number, 1);
        EXPECT_GT (rig.field (isLfo, 1, "Target"), 0.0f);
        for (const auto& id : changedBetween (before, rig.values()))
            EXPECT_TRUE (id.startsWith (modulatorParameterId (isLfo, 1, {}))) << id;
    }
}

// The rows of the randomize tables name the setting their target moves, as the target table does.
TEST (ModulatorTargets, TableRowsNameTheSettingTheirTargetMoves)
{
    for (const auto& row : movableModulationTargets)
    {
        // row.parameter indexes parameterIds, and that id must equal the target table's helpKey
        // for row.target.
        const juce::String id = parameterIds[(size_t) row.parameter];
        EXPECT_EQ (juce::String (ModTargetTable::get (row.target).helpKey), id) << row.target;
        if (ModTargetRange::isFxTarget (row.target))
        {
            // For effect targets, effectTargetMoving must map the id back to the same target.
            EXPECT_EQ (row.target, effectTargetMoving (id)) << id;
        }
    }
    // Limit rows must agree with the target table in the same way.
    for (const auto& row : envelopeTargetLimits)
        EXPECT_EQ (juce::String (ModTargetTable::get (row.target).helpKey),
                   juce::String (parameterIds[(size_t) row.parameter]))
            << row.target;
}

// An effect setting is no target while its effect is off, while the effect's type does not use
// it, or (the reverb's mode-dependent dial) while its mode does not show it; the EQ never is.
TEST (ModulatorTargets, EffectSettingsThatAreOffOrNotShownAreNoTargets)
{
    // The dials that are silent in every reverb mode that shows Width; Hall, Room, Plate and
    // Bright use this set here.
    const std::set<juce::String> reverbShowsWidth{ "reverbShimmer", "reverbDuck", "reverbGate" };
    // Merges b into a copy of a.
    const auto with = [] (std::set<juce::String> a, const std::set<juce::String>& b)
    {
        a.insert (b.begin(), b.end());
        return a;
    };
    struct Case
    {
        const char* what;
        std::function<void (Rig&)> change;
        std::set<juce::String> silent;
    };
    const Case cases[] = {
        { "everything on, a flanger, the hall", [] (Rig&) {}, with ({ "modDelay" }, reverbShowsWidth) },
        { "a phaser", [] (Rig& r) { r.choose ("modType", "Phaser"); }, with ({ "modDelay" }, reverbShowsWidth) },
        { "a chorus", [] (Rig& r) { r.choose ("modType", "Chorus"); }, with ({ "modFeedback" }, reverbShowsWidth) },
        { "modulation off", [] (Rig& r) { r.setPlain ("modEnable", 0.0f); },
          with ({ "modRate", "modDepth", "modFeedback", "modMix", "modTone", "modDelay" }, reverbShowsWidth) },
        { "delay off", [] (Rig& r) { r.setPlain ("delayEnable", 0.0f); },
          with ({ "modDelay", "delayFeedback", "delayMix" }, reverbShowsWidth) },
        { "grit off", [] (Rig& r) { r.setPlain ("gritEnable", 0.0f); },
          with ({ "modDelay", "gritWarm", "gritTube", "gritCrush" }, reverbShowsWidth) },
        { "reverb off", [] (Rig& r) { r.setPlain ("reverbEnable", 0.0f); },
          with ({ "modDelay", "reverbSize", "reverbDecay", "reverbMix", "reverbPreDelay" },
                { "reverbWidth", "reverbShimmer", "reverbDuck", "reverbGate" }) },
        { "Room", [] (Rig& r) { r.choose ("reverbMode", "Room"); }, with ({ "modDelay" }, reverbShowsWidth) },
        { "Plate", [] (Rig& r) { r.choose ("reverbMode", "Plate"); }, with ({ "modDelay" }, reverbShowsWidth) },
        { "Bright", [] (Rig& r) { r.choose ("reverbMode", "Bright"); }, with ({ "modDelay" }, reverbShowsWidth) },
        { "Shimmer",
          [] (Rig& r) { r.choose ("reverbMode", "Shimmer"); },
          { "modDelay", "reverbWidth", "reverbDuck", "reverbGate" } },
        { "Ducked",
          [] (Rig& r) { r.choose ("reverbMode", "Ducked"); },
          { "modDelay", "reverbWidth", "reverbShimmer", "reverbGate" } },
        { "Gated",
          [] (Rig& r) { r.choose ("reverbMode", "Gated"); },
          { "modDelay", "reverbWidth", "reverbShimmer", "reverbDuck" } },
    };

    Rig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case resets to every effect on, a flanger and the Hall before applying its one
        // change. So the first case is the base state: a flanger leaves modDelay silent, while a
        // chorus uses it but not modFeedback.
        for (const auto* id : { "modEnable", "delayEnable", "gritEnable", "reverbEnable" })
            rig.setPlain (id, 1.0f);
        rig.choose ("modType", "Flanger");
        rig.choose ("reverbMode", "Hall");
        c.change (rig);

        const auto inactive = inactiveModulationTargets (rig.tree);
        for (const auto& row : effectTargetRows)
        {
            const juce::String parameter = row.parameterId;
            // EQ rows are inactive in every case.
            const bool silent = c.silent.count (parameter) > 0 || parameter.startsWith ("eq");
            EXPECT_EQ (contains (inactive, modTargetIdOf (row.code)), silent) << row.code << " " << row.displayName;
        }
    }
}
