/*
 * Tests pin the sound randomizer's decision tables by scripting every random draw it takes, so
 * that each threshold and formula is hit from both sides. FullDraws holds the draws of one
 * full-branch run in named sections, and script() joins them in the order randomizeSound takes
 * them. Rig runs randomizeSound on a fresh processor and fails the case if the draws taken differ
 * in number from the script. runCases and its section helpers copy a quiet FullDraws, swap in one
 * or two sections by member pointer, run the script and check the expected parameters. The tests
 * that script filter 2 also set the routing draw to serialRouting, because only then does filter 2
 * take its draws.
 */
#include <gtest/gtest.h>

#include "DrawTableSupport.h"

#include "patch/SoundRandomizer.h"
#include "processor/PluginProcessor.h"
#include "support/ScriptedRandomSource.h"

#include <vector>

// The odds and value ranges of the sound randomizer, draw by draw: each table puts a draw just
// below a threshold and exactly on it, so that moving any threshold or changing a formula's
// constant fails a case.
namespace
{
// The draws of one full-branch randomize, section by section. Each section starts where nothing
// optional happens; a test replaces the section it pins.
struct FullDraws
{
    // The band draw 0.1 is below 0.65, so the short band applies and the value 0.5 gives 0.05 +
    // 0.55 × 0.5 = 0.325 s of release.
    Draws amp{ 0.5f, 0.5f, 0.5f, 0.1f, 0.5f }; // attack, decay, sustain, release band and value
    // 0.1 is below 0.25, so the wave position is centred without a position draw; 0.9 is not below
    // the fat gate's 0.6, so no unison value is drawn.
    Draws osc1{ 0.1f, 0.9f }; // centred position, no fat
    // A draw at or above 0.7 mutes oscillator 2 and ends its section, so this one draw is the
    // whole section.
    Draws osc2{ 0.9f }; // muted
    // Oscillator 3 is muted by a draw at or above 0.5, and nothing more is drawn for it.
    Draws osc3{ 0.9f }; // muted
    // Noise stays off for a draw at or above 0.3, and none of its later gates are drawn.
    Draws noise{ 0.9f }; // silent
    // Each of the three gates is below 0.5, so each setting becomes 0 and no value draw follows.
    Draws voice{ 0.1f, 0.1f, 0.1f }; // drift, phase random and unison off
    // A band draw below 0.3 gives type 2 and needs no second draw; a band at 0.8 or above would
    // take a second draw.
    Draws f1Type{ 0.1f }; // 24 dB lowpass
    // The accent takes one draw and uses it as its plain value, so this gives f1Accent 0.3.
    Draws accent{ 0.3f };
    // Gate threshold 0.4: at or above it, f1EnvMod is not drawn.
    Draws envMod{ 0.9f }; // kept
    // Cutoff gate threshold 0.4; the cutoff formulas depend on whether envMod drew a value.
    Draws cutoff{ 0.9f }; // kept
    // Band draw below 0.6 is the low band, 0.7 × u, so 0.5 gives 0.35.
    Draws resonance{ 0.1f, 0.5f };
    // A single gate at 0.2 decides both drive and f1Saturation.
    Draws drive{ 0.9f }; // drive and saturation kept
    Draws feedback{ 0.9f }; // kept
    // Below 0.75 is routing 0, the only routing that draws neither a filter 2 section nor a mix.
    Draws routing{ 0.1f }; // filter 1 only, so no filter 2 draws
    // Empty because routing 0 takes no filter 2 draws; tests that pick routing 1, 2 or 3 must fill
    // it, or the draw count check fails.
    Draws filter2{};
    // The same five-draw layout as amp: attack, decay and sustain, then the release band and its
    // value.
    Draws f1Envelope{ 0.5f, 0.5f, 0.5f, 0.1f, 0.5f };
    // A pluck draw at or above 0.75 picks neither the plucked amplitude nor the sweep, so no pluck
    // values follow.
    Draws pluck{ 0.9f }; // neither a plucked amplitude nor a sweep

    // The section order here must match the order in which randomizeSound draws; moving a section
    // makes every later draw land in the wrong place.
    Draws script() const
    {
        Draws all{ 0.9f }; // the full branch
        for (const auto* section : { &amp, &osc1, &osc2, &osc3, &noise, &voice, &f1Type, &accent, &envMod, &cutoff,
                                     &resonance, &drive, &feedback, &routing, &filter2, &f1Envelope, &pluck })
            all.insert (all.end(), section->begin(), section->end());
        return all;
    }
};

// Filter 2's draws with every optional setting kept: type, three gates, drive, feedback, envelope.
const Draws quietFilter2{ 0.1f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.5f, 0.5f, 0.5f, 0.1f, 0.5f };
// A routing draw for "Serial", which draws filter 2.
constexpr float serialRouting = 0.92f;

// Each Rig builds its own processor, so every case starts from the parameter defaults and no case
// inherits another's values.
struct Rig : ParameterAccess<Rig>
{
    SynthAudioProcessor processor;
    juce::AudioProcessorValueTreeState& tree = processor.apvts;

    // Runs randomize on the script; every scripted draw must be taken, and no more.
    void randomize (const Draws& script)
    {
        // Any draw past the end of the script returns -1, and the count check below fails a run
        // that takes more or fewer draws than were scripted.
        ScriptedRandomSource random (script, -1.0f);
        randomizeSound (processor, random);
        EXPECT_EQ (random.draws, (int) script.size()) << "the script and the draws fell out of step";
    }

    // Checks one expected parameter value through the ParameterAccess base.
    void check (const Expect& e) { expectParameter (*this, e); }
};

// One table row: a label for SCOPED_TRACE, the draws for one section and the parameter values they
// should produce.
struct Case
{
    const char* what;
    Draws draws;
    std::vector<Expect> expects;
};

// A case whose draws fill two sections.
struct PairCase
{
    const char* what;
    Draws first, second;
    std::vector<Expect> expects;
};

// Runs every case on an otherwise quiet full branch; fill puts the case's draws in place.
template <typename C, typename Fill>
void runCases (const std::vector<C>& cases, Fill fill, FullDraws base = {})
{
    // Each case gets its own copy of base and its own Rig, so the cases are independent of one
    // another and of their order.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FullDraws d = base;
        fill (d, c);
        Rig rig;
        rig.randomize (d.script());
        expectParameters (rig, c.expects);
    }
}

// Replaces the single section that the member pointer names, leaving every other section of base
// quiet.
void runSectionCases (Draws FullDraws::*section, const std::vector<Case>& cases, FullDraws base = {})
{
    runCases (
        cases, [section] (FullDraws& d, const Case& c) { d.*section = c.draws; }, base);
}

// For decisions whose draws span two sections, such as envMod and cutoff or oscillators 2 and 3;
// both sections are replaced before the run.
void runSectionPairCases (Draws FullDraws::*first, Draws FullDraws::*second, const std::vector<PairCase>& cases)
{
    runCases (cases,
              [first, second] (FullDraws& d, const PairCase& c)
              {
                  d.*first = c.first;
                  d.*second = c.second;
              });
}
} // namespace

// The first draw chooses the branch: below 0.25 is sparse, and 0.25 itself is already full.
TEST (SoundRandomizerTables, AQuarterOfTheDrawsTakeTheSparseBranch)
{
    // Only the full branch draws the accent: every later draw 0.9 sets it to 0.9.
    struct BranchCase
    {
        float first;
        bool sparse;
    };
    for (const auto& c : { BranchCase{ below (0.25f), true }, BranchCase{ 0.25f, false } })
    {
        SCOPED_TRACE (c.first);
        Rig rig;
        // Only the branch draw is scripted and every later draw is 0.9, so the draw count is not
        // checked here.
        ScriptedRandomSource random ({ c.first }, 0.9f);
        randomizeSound (rig.processor, random);
        // The sparse branch leaves f1Accent at its default, while the full branch draws it as 0.9.
        rig.check (c.sparse ? atDefault ("f1Accent") : plainIs ("f1Accent", 0.9f));
    }
}

// The sparse head has 13 draws: the branch 0.1, five amp envelope draws, five filter envelope
// draws, then cutoff and resonance.
TEST (SoundRandomizerTables, SparseBranchGates)
{
    // Sparse: amplitude and filter envelopes, cutoff, resonance, then the four gates.
    const Draws head{ 0.1f, 0.5f, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.5f };
    // The gates are osc1 wave (0.5), osc2 mute (0.5), osc3 mute (0.5) and noise (0.3); a gate
    // below its threshold draws one value after it, except the two mutes, so "all below" uses six
    // draws and "on the threshold" uses four. Sparse noise mix is 0.2 + 0.3 u, which gives 0.35
    // for u 0.5 and 0.2 for u 0.
    const std::vector<Case> cases = {
        { "all below",
          { below (0.5f), 0.3f, below (0.5f), below (0.5f), below (0.3f), 0.5f },
          { plainIs ("osc1Wave", 0.3f), plainIs ("osc2Mix", 0.0f), plainIs ("osc3Mix", 0.0f),
            plainIs ("noiseMix", 0.35f) } },
        { "all on the threshold",
          { 0.5f, 0.5f, 0.5f, 0.3f },
          { atDefault ("osc1Wave"), atDefault ("osc2Mix"), atDefault ("osc3Mix"), atDefault ("noiseMix") } },
        { "noise mix at its ends", { 0.9f, 0.9f, 0.9f, 0.0f, 0.0f }, { plainIs ("noiseMix", 0.2f) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Rig rig;
        rig.randomize (joined ({ head, c.draws }));
        expectParameters (rig, c.expects);
        // 300 + 500 x 0.5 Hz and 0.7 x 0.5.
        rig.check (plainIs ("f1Cutoff", 550.0f));
        rig.check (plainIs ("f1Resonance", 0.35f));
        // Both envelopes in the head drew band 0.1, so both releases come out on the short band.
        rig.check (plainIs ("ampRelease", 0.05f + 0.55f * 0.5f));
        rig.check (plainIs ("f1Release", 0.05f + 0.55f * 0.5f));
    }
}

// Amp, filter 1 and filter 2 envelopes share one release table: below 0.65 gives 0.05 + 0.55 v,
// below 0.9 gives 0.6 + 0.9 v, and anything higher gives 1.5 + 3.5 v.
TEST (SoundRandomizerTables, ReleaseBandsOfEveryEnvelope)
{
    struct Band
    {
        float band, value;
        float seconds;
    };
    // Each band boundary is tested just below it and exactly on it; the row {0, 0} pins the
    // shortest release of 0.05 s, and the row {0.999, 0.999} gives about 4.9965 s.
    const Band bands[] = {
        { below (0.65f), 0.5f, 0.05f + 0.55f * 0.5f },
        { 0.65f, 0.5f, 0.6f + 0.9f * 0.5f },
        { below (0.9f), 0.5f, 0.6f + 0.9f * 0.5f },
        { 0.9f, 0.5f, 1.5f + 3.5f * 0.5f },
        { 0.0f, 0.0f, 0.05f },
        { 0.999f, 0.999f, 1.5f + 3.5f * 0.999f },
    };
    for (const auto& b : bands)
    {
        SCOPED_TRACE (b.band);
        FullDraws d;
        d.amp = { 0.5f, 0.5f, 0.5f, b.band, b.value };
        d.f1Envelope = d.amp;
        // Serial routing makes filter 2 take its draws, so its envelope can be checked too.
        d.routing = { serialRouting };
        d.filter2 = quietFilter2;
        // In quietFilter2, indices 6 to 10 are the envelope, so 9 is the release band and 10 its
        // value.
        d.filter2[9] = b.band;
        d.filter2[10] = b.value;
        Rig rig;
        rig.randomize (d.script());
        for (const auto* id : { "ampRelease", "f1Release", "f2Release" })
            rig.check (plainIs (id, b.seconds));
    }
}

// Both filters use the same type table: below 0.3 gives 2, below 0.6 gives 1, below 0.7 gives 0,
// below 0.8 gives 3, and 0.8 or above takes a second draw among eight other types, where 0.0 gives
// 4, 0.5 gives 8 and 0.999 gives 11.
TEST (SoundRandomizerTables, FilterTypeWeightsOfBothFilters)
{
    struct TypeCase
    {
        Draws draws; // the band, then the pick among the eight other types
        int type;
    };
    const TypeCase cases[] = {
        { { below (0.3f) }, 2 },  { { 0.3f }, 1 },         { { below (0.6f) }, 1 }, { { 0.6f }, 0 },
        { { below (0.7f) }, 0 },  { { 0.7f }, 3 },         { { below (0.8f) }, 3 }, { { 0.8f, 0.0f }, 4 },
        { { 0.8f, 0.999f }, 11 }, { { 0.999f, 0.5f }, 8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.draws.front());
        FullDraws d;
        d.f1Type = c.draws;
        d.routing = { serialRouting };
        d.filter2 = quietFilter2;
        // The type draw at the front of quietFilter2 is replaced by one or two draws from the
        // case, so filter 2 sees the same band and pick as filter 1.
        d.filter2.erase (d.filter2.begin());
        d.filter2.insert (d.filter2.begin(), c.draws.begin(), c.draws.end());
        Rig rig;
        rig.randomize (d.script());
        EXPECT_EQ (rig.index ("f1Type"), c.type);
        EXPECT_EQ (rig.index ("f2Type"), c.type);
    }
}

// Below 0.4 a value draw follows, and its plain value becomes f1EnvMod.
TEST (SoundRandomizerTables, EnvelopeAmountGate)
{
    runSectionCases (&FullDraws::envMod,
                     {
                         { "below", { below (0.4f), 0.8f }, { plainIs ("f1EnvMod", 0.8f) } },
                         { "on the threshold", { 0.4f }, { atDefault ("f1EnvMod") } },
                     });
}

// The cutoff section is a gate at 0.4, then a choice draw where below 0.5 means free and 0.5 or
// above means following, then the position u. A kept envMod follows at 0.5, so followed (0.5, 0.5)
// runs from 500 to 1650 Hz and gives 1075 Hz, and followed (0, 0.5) gives 1650 Hz.
TEST (SoundRandomizerTables, CutoffFormulas)
{
    // Free: 300 + 1200 u Hz. Following the envelope amount e: from 200 + 600 (1 - e) to
    // 800 + 1700 (1 - e) Hz.
    const auto followed = [] (float e, float u)
    {
        const float lo = 200.0f + 600.0f * (1.0f - e), hi = 800.0f + 1700.0f * (1.0f - e);
        return lo + (hi - lo) * u;
    };
    const auto cutoff = [] (float hertz) { return std::vector<Expect>{ plainIs ("f1Cutoff", hertz) }; };
    // An envMod section of {0.0, e} draws the amount e, which then shifts the followed range; with
    // {0.9} the amount is kept.
    runSectionPairCases (
        &FullDraws::envMod, &FullDraws::cutoff,
        {
            { "gate on the threshold", { 0.9f }, { 0.4f }, { atDefault ("f1Cutoff") } },
            { "free, lowest", { 0.9f }, { below (0.4f), 0.0f, 0.0f }, cutoff (300.0f) },
            { "free, middle", { 0.9f }, { 0.0f, below (0.5f), 0.5f }, cutoff (900.0f) },
            { "free, top", { 0.9f }, { 0.0f, 0.0f, 0.999f }, cutoff (300.0f + 1200.0f * 0.999f) },
            { "followed, default amount", { 0.9f }, { 0.0f, 0.5f, 0.5f }, cutoff (followed (0.5f, 0.5f)) },
            { "followed, much envelope, lowest", { 0.0f, 0.8f }, { 0.0f, 0.5f, 0.0f }, cutoff (followed (0.8f, 0.0f)) },
            { "followed, much envelope, top",
              { 0.0f, 0.8f },
              { 0.0f, 0.5f, 0.999f },
              cutoff (followed (0.8f, 0.999f)) },
            { "followed, no envelope", { 0.0f, 0.0f }, { 0.0f, 0.5f, 0.5f }, cutoff (followed (0.0f, 0.5f)) },
            { "followed, nearly full envelope",
              { 0.0f, 0.99f },
              { 0.0f, 0.999f, 0.25f },
              cutoff (followed (0.99f, 0.25f)) },
        });
}

// Bands: below 0.6 gives 0.7 u, below 0.9 gives 0.5 + 0.5 u, and 0.9 or above gives 0.8 + 0.5 u.
// The highest result, 0.8 + 0.5 × 0.999, stays under the 1.3 bound that the seed test checks.
TEST (SoundRandomizerTables, ResonanceBands)
{
    runSectionCases (&FullDraws::resonance,
                     {
                         { "low, middle", { below (0.6f), 0.5f }, { plainIs ("f1Resonance", 0.35f) } },
                         { "low, top", { 0.0f, 0.999f }, { plainIs ("f1Resonance", 0.7f * 0.999f) } },
                         { "medium from its threshold", { 0.6f, 0.5f }, { plainIs ("f1Resonance", 0.75f) } },
                         { "medium, lowest", { below (0.9f), 0.0f }, { plainIs ("f1Resonance", 0.5f) } },
                         { "high from its threshold", { 0.9f, 0.5f }, { plainIs ("f1Resonance", 1.05f) } },
                         { "high, top", { 0.999f, 0.999f }, { plainIs ("f1Resonance", 0.8f + 0.5f * 0.999f) } },
                     });
}

// Below the threshold 0.2, the drawn values are set as normalised values rather than through a
// formula; drive and saturation draw one value each after their shared gate.
TEST (SoundRandomizerTables, DriveSaturationAndFeedbackGates)
{
    runSectionCases (&FullDraws::drive,
                     {
                         { "below",
                           { below (0.2f), 0.3f, 0.6f },
                           { normalisedIs ("drive", 0.3f), normalisedIs ("f1Saturation", 0.6f) } },
                         { "on the threshold", { 0.2f }, { atDefault ("drive"), atDefault ("f1Saturation") } },
                     });
    runSectionCases (&FullDraws::feedback,
                     {
                         { "below", { below (0.2f), 0.4f }, { normalisedIs ("f1Feedback", 0.4f) } },
                         { "on the threshold", { 0.2f }, { atDefault ("f1Feedback") } },
                     });
}

// Routing bands: below 0.75 gives 0, below 0.8 gives 1, below 0.9 gives 4, below 0.95 gives 3, and
// 0.95 or above gives 2. Routings 1, 2 and 3 draw filter 2, and only 2 draws the mix.
TEST (SoundRandomizerTables, RoutingWeightsAndWhatEachDraws)
{
    struct RoutingCase
    {
        float r;
        int routing;
    };
    const RoutingCase cases[] = {
        { below (0.75f), 0 }, { 0.75f, 1 },         { below (0.8f), 1 }, { 0.8f, 4 },   { below (0.9f), 4 },
        { 0.9f, 3 },          { below (0.95f), 3 }, { 0.95f, 2 },        { 0.999f, 2 }, { 0.0f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.r);
        // With parallel routing the extra draw 0.25 gives a filter mix of 0.2 + 0.6 × 0.25 = 0.35.
        const bool parallel = c.routing == 2;
        const bool drawsFilter2 = c.routing == 1 || c.routing == 2 || c.routing == 3;
        FullDraws d;
        d.routing = parallel ? Draws{ c.r, 0.25f } : Draws{ c.r };
        if (drawsFilter2)
            d.filter2 = quietFilter2;
        Rig rig;
        rig.randomize (d.script());
        EXPECT_EQ (rig.index ("filterRouting"), c.routing);
        // Parallel: 0.2 + 0.6 u.
        rig.check (parallel ? plainIs ("filterMix", 0.35f) : atDefault ("filterMix"));
        if (drawsFilter2)
        {
            // The type draw 0.1 in quietFilter2 falls in the lowest band, which gives type 2.
            EXPECT_EQ (rig.index ("f2Type"), 2);
            rig.check (plainIs ("f2Release", 0.05f + 0.55f * 0.5f));
        }
        else
        {
            // Routings 0 and 4 must leave every filter 2 setting untouched.
            for (const auto* id : { "f2Type", "f2Attack", "f2Decay", "f2Sustain", "f2Release" })
                rig.check (atDefault (id));
        }
    }
}

// Filter 2 sets each gated value as a normalised draw; filter 1 maps its draws through formulas
// instead.
TEST (SoundRandomizerTables, Filter2Values)
{
    FullDraws base;
    base.routing = { serialRouting };
    // After the type: cutoff, resonance and envelope-amount gates, the drive and saturation
    // gate, the feedback gate, then the envelope.
    const auto with = [] (Draws gates)
    {
        // 0.1 picks type 2 without a second draw; the five values pushed after the gates are the
        // envelope, whose band 0.1 keeps the release short.
        Draws all{ 0.1f };
        all.insert (all.end(), gates.begin(), gates.end());
        for (const float v : { 0.2f, 0.3f, 0.4f, 0.1f, 0.5f })
            all.push_back (v);
        return all;
    };
    // Drive and saturation share the 0.2 gate and draw two values after it; every other gate draws
    // one value, so a row at the thresholds is five draws shorter.
    runSectionCases (
        &FullDraws::filter2,
        {
            { "every gate below",
              with ({ below (0.4f), 0.5f, below (0.4f), 0.6f, below (0.4f), 0.7f, below (0.2f), 0.3f, 0.8f,
                      below (0.2f), 0.9f }),
              { normalisedIs ("f2Cutoff", 0.5f), normalisedIs ("f2Resonance", 0.6f), normalisedIs ("f2EnvMod", 0.7f),
                normalisedIs ("f2Drive", 0.3f), normalisedIs ("f2Saturation", 0.8f), normalisedIs ("f2Feedback", 0.9f),
                normalisedIs ("f2Attack", 0.2f), normalisedIs ("f2Decay", 0.3f), normalisedIs ("f2Sustain", 0.4f) } },
            { "every gate on its threshold",
              with ({ 0.4f, 0.4f, 0.4f, 0.2f, 0.2f }),
              { atDefault ("f2Cutoff"), atDefault ("f2Resonance"), atDefault ("f2EnvMod"), atDefault ("f2Drive"),
                atDefault ("f2Saturation"), atDefault ("f2Feedback"), normalisedIs ("f2Attack", 0.2f) } },
        },
        base);
}

// Full-branch noise mix is 0.2 + 0.5 u, and attack is 0.2 u. The decay band works as follows:
// below 0.5 draws u for 0.02 + 0.18 u s, with 0.5 giving 0.11; below 0.6 is the 2 s hold with no
// value draw; 0.6 or above draws a normalised decay. The high-pass gate sets 0 below 0.5, and at
// or above 0.5 it draws a normalised value.
TEST (SoundRandomizerTables, NoiseDraws)
{
    // Noise: on, mix, attack gate, type gate, decay band, high-pass gate; each value after its gate.
    runSectionCases (
        &FullDraws::noise,
        {
            { "off on the threshold",
              { 0.3f },
              { atDefault ("noiseMix"), atDefault ("noiseAttack"), atDefault ("noiseType"), atDefault ("noiseDecay"),
                atDefault ("noiseHighpass") } },
            { "every gate below",
              { below (0.3f), 0.5f, below (0.3f), 0.5f, below (0.5f), 0.6f, below (0.5f), 0.5f, below (0.5f) },
              { plainIs ("noiseMix", 0.45f), plainIs ("noiseAttack", 0.1f), plainIs ("noiseType", 0.6f),
                plainIs ("noiseDecay", 0.11f), plainIs ("noiseHighpass", 0.0f) } },
            { "every gate on its threshold",
              { 0.0f, 0.0f, 0.3f, 0.5f, 0.5f, 0.5f, 0.6f },
              { plainIs ("noiseMix", 0.2f), atDefault ("noiseAttack"), atDefault ("noiseType"),
                plainIs ("noiseDecay", 2.0f), normalisedIs ("noiseHighpass", 0.6f) } },
            { "decay without an end below the free band",
              { 0.0f, 0.999f, 0.9f, 0.9f, below (0.6f), 0.9f, 0.7f },
              { plainIs ("noiseMix", 0.2f + 0.5f * 0.999f), plainIs ("noiseDecay", 2.0f),
                normalisedIs ("noiseHighpass", 0.7f) } },
            { "free decay from its threshold",
              { 0.0f, 0.5f, 0.0f, 0.999f, 0.9f, 0.6f, 0.3f, 0.9f, 0.2f },
              { plainIs ("noiseAttack", 0.2f * 0.999f), normalisedIs ("noiseDecay", 0.3f),
                normalisedIs ("noiseHighpass", 0.2f) } },
            { "shortest decay", { 0.0f, 0.5f, 0.9f, 0.9f, 0.0f, 0.0f, 0.0f }, { plainIs ("noiseDecay", 0.02f) } },
        });
}

// Each gate at or above 0.5 draws the value that follows it, so "all on the threshold" takes six
// draws while "all below" takes three.
TEST (SoundRandomizerTables, DriftPhaseRandomAndUnisonAreZeroHalfTheTime)
{
    runSectionCases (&FullDraws::voice,
                     {
                         { "all below",
                           { below (0.5f), below (0.5f), below (0.5f) },
                           { plainIs ("drift", 0.0f), plainIs ("phaseRandom", 0.0f), plainIs ("unison", 0.0f) } },
                         { "all on the threshold",
                           { 0.5f, 0.6f, 0.5f, 0.7f, 0.5f, 0.8f },
                           { plainIs ("drift", 0.6f), plainIs ("phaseRandom", 0.7f), plainIs ("unison", 0.8f) } },
                         { "only phase random",
                           { 0.1f, 0.9f, 0.4f, 0.1f },
                           { plainIs ("drift", 0.0f), plainIs ("phaseRandom", 0.4f), plainIs ("unison", 0.0f) } },
                     });
}

// Oscillator 2 mutes at 0.7 or above. Below 0.5 it doubles oscillator 1, copying wave and unison;
// a detune gate below 0.6 then draws u for ±(2 + 8 u) cents, so 0.5 gives ±6 and 0.999 rounds to
// 10, and an octave gate below 0.2 gives +12. Otherwise it is independent: it draws wave and mix
// (0.2 + 0.5 u), then an interval (below 0.4 is an octave, below 0.5 a fifth, else none) and a fat
// gate below 0.4.
TEST (SoundRandomizerTables, OscillatorOneAndItsDetunedDouble)
{
    runSectionPairCases (
        &FullDraws::osc1, &FullDraws::osc2,
        {
            { "centred, fat, detuned an octave up",
              { below (0.25f), below (0.6f), 0.4f },
              { below (0.7f), below (0.5f), below (0.6f), 0.5f, below (0.2f) },
              { plainIs ("osc1Wave", 0.5f), plainIs ("osc1Unison", 0.4f), plainIs ("osc2Wave", 0.5f),
                plainIs ("osc2Unison", 0.4f), plainIs ("osc1Fine", 6.0f), plainIs ("osc2Fine", -6.0f),
                plainIs ("osc2Coarse", 12.0f), atDefault ("osc2Mix") } },
            { "drawn position, thin, in tune",
              { 0.25f, 0.3f, 0.6f },
              { 0.0f, 0.0f, 0.6f, 0.2f },
              { plainIs ("osc1Wave", 0.3f), atDefault ("osc1Unison"), plainIs ("osc2Wave", 0.3f),
                plainIs ("osc2Unison", 0.0f), atDefault ("osc1Fine"), atDefault ("osc2Fine"),
                atDefault ("osc2Coarse") } },
            { "widest detune", { 0.1f, 0.9f }, { 0.0f, 0.0f, 0.0f, 0.999f, 0.9f }, { plainIs ("osc1Fine", 10.0f) } },
            { "muted on the threshold", { 0.1f, 0.9f }, { 0.7f }, { plainIs ("osc2Mix", 0.0f) } },
            { "independent from the threshold, an octave up, fat",
              { 0.1f, 0.9f },
              { 0.0f, 0.5f, 0.3f, 0.5f, below (0.4f), below (0.4f), 0.6f },
              { plainIs ("osc2Wave", 0.3f), plainIs ("osc2Mix", 0.45f), plainIs ("osc2Coarse", 12.0f),
                plainIs ("osc2Unison", 0.6f), atDefault ("osc1Fine") } },
            { "independent, a fifth up, thin",
              { 0.1f, 0.9f },
              { 0.0f, 0.9f, 0.3f, 0.0f, 0.4f, 0.4f },
              { plainIs ("osc2Mix", 0.2f), plainIs ("osc2Coarse", 7.0f), atDefault ("osc2Unison") } },
            { "independent, the fifth's last draw",
              { 0.1f, 0.9f },
              { 0.0f, 0.9f, 0.3f, 0.999f, below (0.5f), 0.9f },
              { plainIs ("osc2Mix", 0.2f + 0.5f * 0.999f), plainIs ("osc2Coarse", 7.0f) } },
            { "independent, in tune from the threshold",
              { 0.1f, 0.9f },
              { 0.0f, 0.9f, 0.3f, 0.5f, 0.5f, 0.9f },
              { atDefault ("osc2Coarse") } },
        });
}

// Oscillator 3 mutes at 0.5 or above, then draws mix and a sub gate at 0.6. A sub takes an octave
// draw, where below 0.9 gives −12 and otherwise −24, then a wave gate, where below 0.5 gives a
// sine and otherwise a drawn wave. A non-sub draws a wave, an interval c and a fat gate at 0.3.
TEST (SoundRandomizerTables, OscillatorThree)
{
    // Oscillator 2 independent, its interval drawn: 0.45 a fifth up, 0.9 unison.
    const auto osc2 = [] (bool fifth) { return Draws{ 0.0f, 0.9f, 0.3f, 0.5f, fifth ? 0.45f : 0.9f, 0.9f }; };
    // On, mix, not a sub, wave, the interval draw c, no fat.
    const auto interval = [] (float c) { return Draws{ 0.0f, 0.5f, 0.6f, 0.3f, c, 0.9f }; };
    const auto unison = osc2 (false);
    std::vector<PairCase> cases = {
        { "muted on the threshold", unison, { 0.5f }, { plainIs ("osc3Mix", 0.0f) } },
        { "sub an octave down with a sine",
          unison,
          { below (0.5f), 0.5f, below (0.6f), below (0.9f), below (0.5f) },
          { plainIs ("osc3Mix", 0.45f), plainIs ("osc3Coarse", -12.0f), plainIs ("osc3Wave", 0.0f) } },
        { "sub two octaves down with a drawn wave",
          unison,
          { 0.0f, 0.999f, 0.0f, 0.9f, 0.5f, 0.3f },
          { plainIs ("osc3Mix", 0.2f + 0.5f * 0.999f), plainIs ("osc3Coarse", -24.0f), plainIs ("osc3Wave", 0.3f) } },
        { "not a sub, fat",
          unison,
          { 0.0f, 0.0f, 0.6f, 0.3f, 0.0f, below (0.3f), 0.7f },
          { plainIs ("osc3Unison", 0.7f) } },
        { "not a sub, thin", unison, { 0.0f, 0.0f, 0.6f, 0.3f, 0.0f, 0.3f }, { atDefault ("osc3Unison") } },
    };
    struct IntervalCase
    {
        bool fifth;
        float c;
        float coarse;
    };
    // When oscillator 2 is not a fifth up: c below 0.6 gives 0, below 0.75 gives 12, below 0.85
    // gives 24, below 0.95 gives 7, and higher gives 19. After a fifth only 0, 12 and 24 remain,
    // with thresholds at 0.8 and 0.95.
    const IntervalCase intervals[] = {
        { false, below (0.6f), 0.0f },  { false, 0.6f, 12.0f },          { false, below (0.75f), 12.0f },
        { false, 0.75f, 24.0f },        { false, below (0.85f), 24.0f }, { false, 0.85f, 7.0f },
        { false, below (0.95f), 7.0f }, { false, 0.95f, 19.0f },         { true, below (0.8f), 0.0f },
        { true, 0.8f, 12.0f },          { true, below (0.95f), 12.0f },  { true, 0.95f, 24.0f },
    };
    for (const auto& i : intervals)
        cases.push_back ({ i.fifth ? "interval after a fifth" : "interval",
                           osc2 (i.fifth),
                           interval (i.c),
                           { plainIs ("osc2Coarse", i.fifth ? 7.0f : 0.0f), plainIs ("osc3Coarse", i.coarse),
                             plainIs ("osc3Wave", 0.3f) } });
    runSectionPairCases (&FullDraws::osc2, &FullDraws::osc3, cases);
}

// The pluck draw below 0.5 picks both, below 0.625 picks the amplitude only, below 0.75 picks the
// sweep only, and 0.75 or above picks neither. When both apply, the amplitude draws come before
// the sweep draws.
TEST (SoundRandomizerTables, PluckAndSweepBands)
{
    // These four draws give attack 0.01 × 0.5, decay 0.05 + 0.35 × 0.5 = 0.225, sustain 0.15 × 0.4
    // = 0.06 and release 0.05 + 0.2 × 0.5 = 0.15.
    const Draws pluckedAmp{ 0.5f, 0.5f, 0.4f, 0.5f };
    // The sweep's first draw picks the filter type; cutoff 200 + 300 × 0.5 = 350 Hz and envMod 0.7
    // + 0.3 × 0.5 = 0.85 follow from the next two draws.
    const auto sweep = [] (float type) { return Draws{ type, 0.5f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f }; };
    const std::vector<Expect> plucked{ plainIs ("ampAttack", 0.005f), plainIs ("ampDecay", 0.225f),
                                       plainIs ("ampSustain", 0.06f), plainIs ("ampRelease", 0.15f) };
    // The amplitude envelope section drew 0.5 for attack, decay and sustain.
    const std::vector<Expect> notPlucked{ normalisedIs ("ampAttack", 0.5f), normalisedIs ("ampDecay", 0.5f),
                                          plainIs ("ampSustain", 0.5f) };
    const std::vector<Expect> swept{ plainIs ("f1Cutoff", 350.0f), plainIs ("f1EnvMod", 0.85f),
                                     plainIs ("f1Attack", 0.002f), plainIs ("f1Decay", 0.125f),
                                     plainIs ("f1Sustain", 0.1f),  plainIs ("f1Release", 0.125f) };
    const std::vector<Expect> notSwept{ atDefault ("f1Cutoff"), atDefault ("f1EnvMod"), normalisedIs ("f1Attack", 0.5f),
                                        plainIs ("f1Sustain", 0.5f) };
    struct PluckCase
    {
        float p;
        bool amp, filter;
    };
    const PluckCase cases[] = {
        { below (0.5f), true, true }, { 0.5f, true, false },          { below (0.625f), true, false },
        { 0.625f, false, true },      { below (0.75f), false, true }, { 0.75f, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.p);
        FullDraws d;
        d.pluck = { c.p };
        if (c.amp)
            d.pluck = joined ({ d.pluck, pluckedAmp });
        if (c.filter)
            d.pluck = joined ({ d.pluck, sweep (0.1f) });
        Rig rig;
        rig.randomize (d.script());
        expectParameters (rig, c.amp ? plucked : notPlucked);
        expectParameters (rig, c.filter ? swept : notSwept);
    }

    struct SweepType
    {
        float draw;
        int type;
    };
    // Sweep types: below 0.75 gives 2, below 0.85 gives 3, below 0.95 gives 1, and higher gives 0.
    const SweepType types[] = { { below (0.75f), 2 }, { 0.75f, 3 },         { below (0.85f), 3 },
                                { 0.85f, 1 },         { below (0.95f), 1 }, { 0.95f, 0 } };
    for (const auto& t : types)
    {
        SCOPED_TRACE (t.draw);
        FullDraws d;
        // Type 11 cannot come from the sweep table, so each checked type shows that the sweep
        // overwrote the first type drawn.
        d.f1Type = { 0.999f, 0.999f }; // drawn as the last of the other types first
        d.pluck = joined ({ { 0.7f }, sweep (t.draw) });
        Rig rig;
        rig.randomize (d.script());
        EXPECT_EQ (rig.index ("f1Type"), t.type);
    }
}
