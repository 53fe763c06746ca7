/*
 * Checks each modulator randomizer step against scripted draws. A case builds a draw list and runs
 * one step on a fresh processor's parameter tree. It then checks that exactly the scripted number
 * of draws was taken, and what the parameters became. LfoDraws and EnvelopeDraws hold one plain
 * re-draw, section by section, and join the sections in the order the re-draw takes them, so a
 * case can replace one section and leave the rest in step. Target draws come from a second source,
 * so picking a target never shifts the section draws.
 */
#include <gtest/gtest.h>

#include "DrawTableSupport.h"

#include "patch/ModulatorRandomizer.h"
#include "processor/PluginProcessor.h"
#include "support/ScriptedRandomSource.h"

#include <cmath>
#include <vector>

// The odds and value ranges of the LFO and modulation-envelope randomize, mutate and evolve
// steps, draw by draw: each table puts a draw just below a threshold and exactly on it, so that
// moving a threshold or changing a range fails a case.
namespace
{
// Each case builds its own Rig, so each one starts from the processor's default parameters. field,
// fieldIndex and setField only turn a modulator kind, number and name into a parameter id before
// using the ParameterAccess helpers.
struct Rig : ParameterAccess<Rig>
{
    SynthAudioProcessor processor;
    // Members are initialised in declaration order, so processor must stay above this reference
    // for apvts to exist when it is bound.
    juce::AudioProcessorValueTreeState& tree = processor.apvts;

    float field (bool isLfo, int n, const char* name) { return plain (modulatorParameterId (isLfo, n, name)); }
    int fieldIndex (bool isLfo, int n, const char* name) { return index (modulatorParameterId (isLfo, n, name)); }
    void setField (bool isLfo, int n, const char* name, float v)
    {
        setPlain (modulatorParameterId (isLfo, n, name), v);
    }

    // One modulator aimed at Osc 1 - Coarse (no envelope limit) with a depth of 0.5.
    void activate (bool isLfo, int n, int target = 2)
    {
        setField (isLfo, n, "Depth", 0.5f);
        // Target is a choice, so its index is set as a plain float. The default of 2 matches
        // firstOfGroupDTarget.
        setField (isLfo, n, "Target", (float) target);
    }
};

// A target draw that lands on the first id of group D ("Osc 1 - Coarse", unlimited).
const Draws firstOfGroupD{ 0.9f, 0.0f };
// The id the firstOfGroupD draws lead to. The redraw cases compare Target with it to show that the
// target came from the separate target source.
constexpr int firstOfGroupDTarget = 2;

void expectAllTaken (const ScriptedRandomSource& random, const Draws& script)
{
    // Matching the count catches a step that takes one draw fewer or more than the script, either
    // of which would put later draws on the wrong setting.
    EXPECT_EQ (random.draws, (int) script.size()) << "the script and the draws fell out of step";
}

// The draws of one LFO re-draw, section by section, each at a plain setting.
struct LfoDraws
{
    Draws timing{ 0.1f, 0.5f }; // synced, speed
    Draws depth{ 0.1f, 0.5f }; // positive, 0.65
    Draws rate{ 0.1f, 0.0f }; // a usual rate: "2/1"
    Draws wave{ 0.1f, 0.0f };
    // Phase and mode take a second draw only at 0.8 or above, so a single 0.1 leaves each at index
    // 0.
    Draws phase{ 0.1f }; // 0 degrees
    Draws mode{ 0.1f }; // shared

    // This order must be the order in which the re-draw takes its draws. Swapping two sections
    // would feed one section's draws to another.
    Draws script() const { return joined ({ timing, depth, rate, wave, phase, mode }); }
};

// The page's Randomize draws the wave in bands: 0.1 is a sine, without a further draw.
Draws pageLfoScript()
{
    LfoDraws d;
    d.wave = { 0.1f };
    return d.script();
}

// The draws of one envelope re-draw after its target.
struct EnvelopeDraws
{
    Draws depth{ 0.1f, 0.5f };
    Draws attack{ 0.1f, 0.5f };
    Draws decay{ 0.1f, 0.5f };
    // The sustain level is the mean of its two draws, so 0.5 and 0.5 give 0.5.
    Draws sustain{ 0.5f, 0.5f };
    Draws release{ 0.1f, 0.5f };

    Draws script() const { return joined ({ depth, attack, decay, sustain, release }); }
};

template <typename Sections>
struct SectionCase
{
    const char* what;
    // Pointer to one Draws member of Sections, so a case names the section its draws replace.
    Draws Sections::*section;
    Draws draws;
    std::vector<Expect> expects;
};

// Runs each case's draws in one section of an otherwise plain re-draw of modulator 1, whose
// target comes out as the first id of group D.
template <typename Sections, typename Redraw>
void runRedrawCases (const std::vector<SectionCase<Sections>>& cases, bool isLfo, Redraw redraw)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Rig rig;
        Sections d;
        // Replaces only the chosen section; every other section keeps its plain draws.
        d.*c.section = c.draws;
        const auto script = d.script();
        ScriptedRandomSource random (script, -1.0f);
        // The separate target source means choosing a target cannot use up section draws, and the
        // Target check below shows it came from firstOfGroupD.
        ScriptedRandomSource targets (firstOfGroupD, -1.0f);
        redraw (rig.tree, 1, random, targets);
        expectAllTaken (random, script);
        EXPECT_EQ (rig.fieldIndex (isLfo, 1, "Target"), firstOfGroupDTarget);
        expectParameters (rig, c.expects);
    }
}
} // namespace

// Timing takes two draws. A sync draw below 0.7 syncs the LFO, and 0.7 leaves it free. A speed
// draw r gives 0.1 × 80^r Hz, so 0 gives 0.1 Hz, 0.5 gives 0.1 × sqrt 80 ≈ 0.89 Hz and 0.999 gives
// just under 8 Hz.
TEST (ModulatorRandomizerTables, LfoTimingSyncOddsAndSpeedRange)
{
    struct TimingCase
    {
        float sync, speed;
        float expectedSync, hertz;
    };
    const TimingCase cases[] = {
        { below (0.7f), 0.0f, 1.0f, 0.1f },
        { 0.7f, 0.5f, 0.0f, 0.1f * std::sqrt (80.0f) },
        { 0.0f, 0.999f, 1.0f, 0.1f * std::pow (80.0f, 0.999f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sync);
        Rig rig;
        // Enable starts off, so its value of 1 afterwards shows that the timing step turns the LFO
        // on.
        rig.setField (true, 1, "Enable", 0.0f);
        ScriptedRandomSource random ({ c.sync, c.speed }, -1.0f);
        randomizeLfoTiming (rig.tree, 1, random);
        expectAllTaken (random, { c.sync, c.speed });
        expectParameters (
            rig,
            { plainIs ("lfo1Sync", c.expectedSync), plainIs ("lfo1Speed", c.hertz), plainIs ("lfo1Enable", 1.0f) });

        // LFO 3 has neither Sync nor Enable, but the draws are the same.
        ScriptedRandomSource third ({ c.sync, c.speed }, -1.0f);
        randomizeLfoTiming (rig.tree, 3, third);
        EXPECT_EQ (third.draws, 2);
        expectParameter (rig, plainIs ("lfo3Speed", c.hertz));
    }
}

TEST (ModulatorRandomizerTables, OneLfoRedraw)
{
    // Wave: a first draw below 0.9 lets the second pick index 0 to 6, and 0.9 or above lets it
    // pick 7 to 9. Phase and mode stay at 0 below 0.8. From 0.8, a second draw picks phase 1 to 3
    // or mode 1 to 7.
    runRedrawCases<LfoDraws> (
        {
            { "positive depth", &LfoDraws::depth, { below (0.5f), 0.5f }, { plainIs ("lfo1Depth", 0.65f) } },
            { "negative depth, smallest", &LfoDraws::depth, { 0.5f, 0.0f }, { plainIs ("lfo1Depth", -0.3f) } },
            { "largest depth", &LfoDraws::depth, { 0.0f, 0.999f }, { plainIs ("lfo1Depth", 1.0f) } },
            { "usual rate 1", &LfoDraws::rate, { below (0.7f), 0.0f }, { plainIs ("lfo1Rate", 8.0f) } },
            { "usual rate 2", &LfoDraws::rate, { 0.0f, 0.2f }, { plainIs ("lfo1Rate", 6.0f) } },
            { "usual rate 3", &LfoDraws::rate, { 0.0f, 0.4f }, { plainIs ("lfo1Rate", 4.0f) } },
            { "usual rate 4", &LfoDraws::rate, { 0.0f, 0.6f }, { plainIs ("lfo1Rate", 3.0f) } },
            { "usual rate 5", &LfoDraws::rate, { 0.0f, 0.999f }, { plainIs ("lfo1Rate", 2.0f) } },
            { "any rate, fastest", &LfoDraws::rate, { 0.7f, 0.0f }, { plainIs ("lfo1Rate", 0.0f) } },
            { "any rate, middle", &LfoDraws::rate, { 0.7f, 0.5f }, { plainIs ("lfo1Rate", 7.0f) } },
            { "any rate, slowest", &LfoDraws::rate, { 0.999f, 0.999f }, { plainIs ("lfo1Rate", 14.0f) } },
            { "usual wave, first", &LfoDraws::wave, { below (0.9f), 0.0f }, { plainIs ("lfo1Wave", 0.0f) } },
            { "usual wave, last", &LfoDraws::wave, { 0.0f, 0.999f }, { plainIs ("lfo1Wave", 6.0f) } },
            { "wandering wave, first", &LfoDraws::wave, { 0.9f, 0.0f }, { plainIs ("lfo1Wave", 7.0f) } },
            { "wandering wave, last", &LfoDraws::wave, { 0.999f, 0.999f }, { plainIs ("lfo1Wave", 9.0f) } },
            { "phase at 0", &LfoDraws::phase, { below (0.8f) }, { plainIs ("lfo1Phase", 0.0f) } },
            { "phase drawn, first", &LfoDraws::phase, { 0.8f, 0.0f }, { plainIs ("lfo1Phase", 1.0f) } },
            { "phase drawn, last", &LfoDraws::phase, { 0.8f, 0.999f }, { plainIs ("lfo1Phase", 3.0f) } },
            { "shared mode", &LfoDraws::mode, { below (0.8f) }, { plainIs ("lfo1Mode", 0.0f) } },
            { "mode drawn, first", &LfoDraws::mode, { 0.8f, 0.0f }, { plainIs ("lfo1Mode", 1.0f) } },
            { "mode drawn, last", &LfoDraws::mode, { 0.8f, 0.999f }, { plainIs ("lfo1Mode", 7.0f) } },
        },
        true, randomizeLfo);
}

TEST (ModulatorRandomizerTables, PageLfoWaveBands)
{
    struct WaveCase
    {
        Draws shape;
        int wave;
    };
    // The page's first wave draw sets the band. Below 0.3 gives index 0 and below 0.6 gives index
    // 1, both with no second draw. Below 0.9, a second draw picks 2 to 6, so 0.5 gives 2 + floor
    // (0.5 × 5) = 4. From 0.9 the second draw picks 7 to 9.
    const WaveCase cases[] = {
        { { below (0.3f) }, 0 }, { { 0.3f }, 1 },           { { below (0.6f) }, 1 },
        { { 0.6f, 0.0f }, 2 },   { { 0.6f, 0.999f }, 6 },   { { below (0.9f), 0.5f }, 4 },
        { { 0.9f, 0.0f }, 7 },   { { 0.999f, 0.999f }, 9 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape.front());
        Rig rig;
        LfoDraws d;
        d.wave = c.shape;
        // 0.5 sits exactly on the LFO gate odds, so the gate fails.
        const auto script = joined ({ d.script(), { 0.5f } }); // LFO 2 is not drawn
        ScriptedRandomSource random (script, -1.0f);
        ScriptedRandomSource targets (firstOfGroupD, -1.0f);
        randomizeLfos (rig.tree, random, targets);
        expectAllTaken (random, script);
        EXPECT_EQ (rig.fieldIndex (true, 1, "Wave"), c.wave);
    }
}

TEST (ModulatorRandomizerTables, PageChainsOfLfosAndEnvelopes)
{
    struct ChainCase
    {
        Draws gates; // whether modulator 2, 3, 4 is drawn: the first miss ends the chain
        int drawn;
    };
    // odds is the gate threshold: a gate draw below it draws the next modulator. It is 0.5 for
    // LFOs and 0.3 for envelopes.
    const auto check = [] (bool isLfo, const ChainCase& c, float odds)
    {
        SCOPED_TRACE ((isLfo ? "LFOs " : "envelopes ") + juce::String (c.drawn));
        Rig rig;
        // LFO 2's timing moved away from its default: the page resets it even when not drawn.
        rig.setField (true, 2, "Sync", 0.0f);
        rig.setField (true, 2, "Speed", 5.0f);
        // All four are aimed at target 31 beforehand, so a Target of 0 afterwards shows that the
        // page resets undrawn modulators rather than leaving them.
        for (int n = 1; n <= 4; ++n)
            rig.activate (isLfo, n, 31);

        const Draws oneModulator = isLfo ? pageLfoScript() : EnvelopeDraws{}.script();
        Draws script = oneModulator;
        Draws targets = firstOfGroupD;
        // Builds the draws in the order the page takes them. Each gate follows the previous
        // modulator's draws, and a passing gate is followed by the next modulator's draws and one
        // more target draw. The loop does not stop at a miss, so each case's gate list ends at its
        // first miss.
        for (const float gate : c.gates)
        {
            script.push_back (gate);
            if (gate < odds)
            {
                script = joined ({ script, oneModulator });
                targets = joined ({ targets, firstOfGroupD });
            }
        }
        ScriptedRandomSource random (script, -1.0f);
        ScriptedRandomSource targetRandom (targets, -1.0f);
        if (isLfo)
            randomizeLfos (rig.tree, random, targetRandom);
        else
            randomizeEnvelopes (rig.tree, random, targetRandom);
        expectAllTaken (random, script);

        for (int n = 1; n <= 4; ++n)
        {
            SCOPED_TRACE (n);
            const bool drawn = n <= c.drawn;
            EXPECT_EQ (rig.field (isLfo, n, "Depth") != 0.0f, drawn);
            // Drawn ones take the next free id of group D; the others are reset to "Off".
            EXPECT_EQ (rig.fieldIndex (isLfo, n, "Target") != 0, drawn);
        }
        // Only when LFO 2 is not drawn can its reset timing be told apart from a freshly drawn
        // one.
        if (isLfo && c.drawn < 2)
        {
            expectParameters (rig, { atDefault ("lfo2Sync"), atDefault ("lfo2Speed") });
        }
    };

    // The second case: LFO 1's draws, then a gate below 0.5 that draws LFO 2, then a gate of 0.5
    // that fails. Two LFOs are drawn, and LFOs 3 and 4 end at depth 0 with target Off.
    const ChainCase lfoCases[] = {
        { { 0.5f }, 1 },
        { { below (0.5f), 0.5f }, 2 },
        { { 0.0f, below (0.5f), 0.5f }, 3 },
        { { below (0.5f), 0.0f, below (0.5f) }, 4 },
    };
    for (const auto& c : lfoCases)
        check (true, c, 0.5f);

    const ChainCase envelopeCases[] = {
        { { 0.3f }, 1 },
        { { below (0.3f), 0.3f }, 2 },
        { { 0.0f, below (0.3f), 0.3f }, 3 },
        { { below (0.3f), 0.0f, below (0.3f) }, 4 },
    };
    for (const auto& c : envelopeCases)
        check (false, c, 0.3f);
}

TEST (ModulatorRandomizerTables, EnvelopeRedrawTimeBands)
{
    runRedrawCases<EnvelopeDraws> (
        {
            { "short attack",
              &EnvelopeDraws::attack,
              { below (0.8f), 0.5f },
              { normalisedIs ("modEnv1Attack", 0.1f) } },
            { "long attack", &EnvelopeDraws::attack, { 0.8f, 0.5f }, { normalisedIs ("modEnv1Attack", 0.6f) } },
            { "long attack, shortest",
              &EnvelopeDraws::attack,
              { 0.8f, 0.0f },
              { normalisedIs ("modEnv1Attack", 0.2f) } },
            { "short decay", &EnvelopeDraws::decay, { below (0.7f), 0.5f }, { normalisedIs ("modEnv1Decay", 0.3f) } },
            { "short decay, shortest", &EnvelopeDraws::decay, { 0.0f, 0.0f }, { normalisedIs ("modEnv1Decay", 0.1f) } },
            { "long decay", &EnvelopeDraws::decay, { 0.7f, 0.5f }, { normalisedIs ("modEnv1Decay", 0.75f) } },
            { "sustain, the mean of two draws",
              &EnvelopeDraws::sustain,
              { 0.2f, 0.6f },
              { plainIs ("modEnv1Sustain", 0.4f) } },
            { "short release",
              &EnvelopeDraws::release,
              { below (0.8f), 0.5f },
              { normalisedIs ("modEnv1Release", 0.25f) } },
            { "long release", &EnvelopeDraws::release, { 0.8f, 0.5f }, { normalisedIs ("modEnv1Release", 0.7f) } },
            { "long release, longest",
              &EnvelopeDraws::release,
              { 0.8f, 0.999f },
              { normalisedIs ("modEnv1Release", 0.4f + 0.6f * 0.999f) } },
            { "negative depth", &EnvelopeDraws::depth, { 0.5f, 0.5f }, { plainIs ("modEnv1Depth", -0.65f) } },
        },
        false, randomizeEnvelope);
}

TEST (ModulatorRandomizerTables, LimiterBudgetShareAndSign)
{
    // Room: the least of half the value, the way down and the way up, at most 0.1 on a level;
    // the budget is twice the room, at most 0.35. The depth is (0.5 + 0.5 share) of it, in whole
    // 0.01 steps, negative 15 % of the time.
    struct LimitCase
    {
        const char* parameterId;
        float value;
        int target;
        float share, sign;
        float depth;
    };
    // f1Sustain at 0.5 has room min (0.25, 0.5, 0.5, 0.1) = 0.1 and a budget of 0.2. A share draw
    // of 0.25 takes 0.625 of that, 0.125, and dropping the part below a whole 0.01 step leaves
    // 0.12. A share of 0.999 gives 0.1999, so 0.19. A sign draw below 0.15 makes the depth
    // negative, but 0.15 itself does not. At 1 s, f1Attack's budget hits the 0.35 cap, and 0.625 ×
    // 0.35 = 0.21875 gives 0.21.
    const LimitCase cases[] = {
        { "f1Sustain", 0.5f, 39, 0.25f, 0.5f, 0.12f }, // a level's room is at most 0.1
        { "f1Sustain", 0.5f, 39, 0.999f, below (0.15f), -0.19f },
        { "f1Sustain", 0.5f, 39, 0.25f, 0.15f, 0.12f },
        { "f1Sustain", 0.04f, 39, 0.25f, 0.5f, 0.02f }, // half the value
        { "f1Sustain", 0.04f, 39, 0.999f, 0.5f, 0.03f },
        { "f1Sustain", 0.97f, 39, 0.25f, 0.5f, 0.03f }, // the way up
        { "f1Attack", 1.0f, 37, 0.25f, 0.5f, 0.21f }, // the budget's cap
        { "f1Attack", 1.0f, 37, 0.999f, 0.0f, -0.34f },
        { "f1Attack", 0.1f, 37, 0.25f, 0.5f, 0.06f }, // half the value
        { "f1Decay", 4.9f, 38, 0.25f, 0.5f, 0.12f }, // the way up to 5 s
        { "f1Decay", 0.001f, 38, 0.999f, 0.5f, 0.0f }, // at the bottom: no room, target "Off"
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameterId) + " " + juce::String (c.value) + " " + juce::String (c.share));
        Rig rig;
        rig.setPlain (c.parameterId, c.value);
        rig.activate (true, 2, c.target);
        ScriptedRandomSource random ({ c.share, c.sign }, -1.0f);
        limitModulatorOnEnvelopeTarget (rig.tree, true, 2, c.target, random);
        EXPECT_EQ (random.draws, 2);
        EXPECT_NEAR (rig.field (true, 2, "Depth"), c.depth, 1e-5f);
        // A depth that ends at 0 also turns the target Off. The last case shows this: f1Decay at
        // 0.001 has a budget of 0.001, which holds no whole step.
        EXPECT_EQ (rig.fieldIndex (true, 2, "Target"), c.depth == 0.0f ? 0 : c.target);
    }
}

TEST (ModulatorRandomizerTables, LimiterCalmsModulatorsOnTheAmpEnvelope)
{
    struct WaveCase
    {
        float pick;
        int wave;
    };
    for (const auto& c : { WaveCase{ 0.0f, 0 }, WaveCase{ 0.5f, 1 }, WaveCase{ 0.999f, 8 } })
    {
        SCOPED_TRACE (c.pick);
        Rig rig;
        rig.setPlain ("ampSustain", 0.5f);
        rig.activate (true, 2, 23);
        // Wave 5 is not a calm wave, so the third draw must replace it. The pick chooses among 0,
        // 1 and 8 in thirds.
        rig.setField (true, 2, "Wave", 5.0f);
        ScriptedRandomSource random ({ 0.25f, 0.5f, c.pick }, -1.0f);
        limitModulatorOnEnvelopeTarget (rig.tree, true, 2, 23, random);
        EXPECT_EQ (random.draws, 3);
        EXPECT_EQ (rig.fieldIndex (true, 2, "Wave"), c.wave);
        EXPECT_NEAR (rig.field (true, 2, "Depth"), 0.12f, 1e-6f);
    }

    // An envelope on "Amp - Attack" (0.5 s: room 0.25, budget at its cap) gets times of 20 ms at
    // least and draws no wave.
    Rig rig;
    rig.setPlain ("ampAttack", 0.5f);
    rig.activate (false, 1, 21);
    // Attack and release start below 20 ms and must rise to 0.02. Decay starts above 20 ms and
    // must stay where it is.
    rig.setField (false, 1, "Attack", 0.005f);
    rig.setField (false, 1, "Decay", 0.5f);
    rig.setField (false, 1, "Release", 0.01f);
    ScriptedRandomSource random ({ 0.25f, 0.5f }, -1.0f);
    limitModulatorOnEnvelopeTarget (rig.tree, false, 1, 21, random);
    EXPECT_EQ (random.draws, 2);
    EXPECT_NEAR (rig.field (false, 1, "Depth"), 0.21f, 1e-6f);
    expectParameters (
        rig, { plainIs ("modEnv1Attack", 0.02f), plainIs ("modEnv1Decay", 0.5f), plainIs ("modEnv1Release", 0.02f) });
}

TEST (ModulatorRandomizerTables, LfoMutateOdds)
{
    struct MutateCase
    {
        const char* what;
        bool synced;
        Draws draws;
        float depth;
        int wave, rate;
        float speedMove; // normalised
    };
    // LFO 1 active at depth 0.5 with wave 3, rate 7; the others silent. The depth draws are a
    // go draw (unless forced), the direction and the size; a forced step first picks the LFO.
    const MutateCase cases[] = {
        { "synced, only the forced depth step",
          true,
          { below (0.5f), 0.1f, 0.05f, 0.0f, 0.1f, 0.0f },
          0.51f,
          3,
          7,
          0.0f },
        { "synced, every change",
          true,
          { 0.5f, 0.9f, 0.0f, below (0.1f), 0.1f, below (0.05f), 0.9f },
          0.49f,
          4,
          6,
          0.0f },
        { "synced, largest depth step", true, { 0.5f, 0.1f, 0.999f, 0.5f, 0.9f }, 0.7f, 3, 7, 0.0f },
        { "synced, wave down", true, { 0.5f, 0.1f, 0.0f, 0.0f, 0.9f, 0.9f }, 0.51f, 2, 7, 0.0f },
        { "free, speed nudged", false, { 0.9f, 0.1f, 0.0f, 0.5f, below (0.5f), 0.75f }, 0.51f, 3, 7, 0.05f },
        { "free, speed kept", false, { 0.9f, 0.1f, 0.0f, 0.5f, 0.5f }, 0.51f, 3, 7, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Rig rig;
        rig.activate (true, 1);
        rig.setField (true, 1, "Wave", 3.0f);
        rig.setField (true, 1, "Rate", 7.0f);
        rig.setField (true, 1, "Sync", c.synced ? 1.0f : 0.0f);
        rig.setField (true, 1, "Speed", 2.0f);
        // Speed is compared in normalised units. A free LFO takes a speed draw in place of the
        // rate step. Below 0.5, a second draw moves the speed (0.75 moves it by +0.05). A draw of
        // 0.5 keeps the speed and takes no second draw.
        const float speed = rig.normalised ("lfo1Speed");
        ScriptedRandomSource random (c.draws, -1.0f);
        mutateLfos (rig.tree, random);
        expectAllTaken (random, c.draws);
        EXPECT_NEAR (rig.field (true, 1, "Depth"), c.depth, 1e-5f);
        EXPECT_EQ (rig.fieldIndex (true, 1, "Wave"), c.wave);
        EXPECT_EQ (rig.fieldIndex (true, 1, "Rate"), c.rate);
        EXPECT_NEAR (rig.normalised ("lfo1Speed"), speed + c.speedMove, 1e-4f);
    }
}

TEST (ModulatorRandomizerTables, EnvelopeMutateOdds)
{
    const char* const stages[] = { "modEnv1Attack", "modEnv1Decay", "modEnv1Sustain", "modEnv1Release" };
    struct MutateCase
    {
        const char* what;
        Draws draws;
        float depth;
        float stageMove; // normalised, each stage
    };
    // In "depth only", 0.5 moves the depth up 0.01, and each stage's single draw below 0.5 leaves
    // that stage alone. In the second case, a stage draw of 0.5 lets the stage move and 0.75 moves
    // it up 0.05. The depth draw below 0.5 skipped the depth, so the forced step (pick 0.0, up,
    // size 0) still comes last, even though every stage moved.
    const MutateCase cases[] = {
        { "depth only", { 0.5f, 0.1f, 0.0f, below (0.5f), below (0.5f), below (0.5f), below (0.5f) }, 0.51f, 0.0f },
        { "every stage, then the forced depth step",
          { below (0.5f), 0.5f, 0.75f, 0.5f, 0.75f, 0.5f, 0.75f, 0.5f, 0.75f, 0.0f, 0.1f, 0.0f },
          0.51f,
          0.05f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Rig rig;
        rig.activate (false, 1);
        for (const auto* id : stages)
            rig.parameter (id).setValueNotifyingHost (0.5f);
        ScriptedRandomSource random (c.draws, -1.0f);
        mutateEnvelopes (rig.tree, random);
        expectAllTaken (random, c.draws);
        EXPECT_NEAR (rig.field (false, 1, "Depth"), c.depth, 1e-5f);
        for (const auto* id : stages)
            EXPECT_NEAR (rig.normalised (id), 0.5f + c.stageMove, 1e-4f) << id;
    }
}

TEST (ModulatorRandomizerTables, EvolveActionBands)
{
    // LFO 1 and envelope 1 active: every list has slots, LFOs first.
    struct EvolveCase
    {
        Draws draws;
        EvolveAction action;
        bool isLfo;
        int number;
    };
    // The first draw sets the action: below 0.01 silence, below 0.05 re-draw, below 0.07 retarget,
    // and from 0.07 nothing, with no second draw. The second draw picks the slot. Silence and
    // retarget pick among the active slots, LFO 1 then envelope 1. A re-draw picks among the spare
    // slots, so 0.0 gives LFO 2 and 0.999 gives envelope 4.
    const EvolveCase cases[] = {
        { { below (0.01f), 0.0f }, EvolveAction::silence, true, 1 },
        { { 0.01f, 0.0f }, EvolveAction::redraw, true, 2 },
        { { below (0.05f), 0.999f }, EvolveAction::redraw, false, 4 },
        { { 0.05f, 0.999f }, EvolveAction::retarget, false, 1 },
        { { below (0.07f), 0.0f }, EvolveAction::retarget, true, 1 },
        { { 0.07f }, EvolveAction::none, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.draws.front());
        Rig rig;
        rig.activate (true, 1);
        rig.activate (false, 1, 3);
        ScriptedRandomSource random (c.draws, -1.0f);
        const auto step = chooseEvolveStep (rig.tree, random);
        expectAllTaken (random, c.draws);
        EXPECT_EQ (step.action, c.action);
        if (c.action != EvolveAction::none)
        {
            EXPECT_EQ (step.slot.isLfo, c.isLfo);
            EXPECT_EQ (step.slot.number, c.number);
        }
    }
}
