#include "engine/ChoiceTypes.h"
#include "engine/modulation/FxModValues.h"
#include "engine/modulation/ModEnvelopeSlot.h"
#include "engine/modulation/ModTargets.h"
#include "engine/modulation/VoiceModulation.h"
#include "tests/engine/modulation/SampleBySampleModulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Stands in for the voice's envelope: returns whatever level the test sets.
struct ScriptedEnvelope
{
    float level = 0.0f;
    float pending[4]{};
    int noteOns = 0, noteOffs = 0, hardStops = 0;
    float step() noexcept { return level; }
    void noteOn() noexcept { ++noteOns; }
    void noteOff() noexcept { ++noteOffs; }
    void hardStop() noexcept
    {
        ++hardStops;
        level = 0.0f;
    }
    void setPendingTimes (float a, float d, float s, float r) noexcept
    {
        pending[0] = a, pending[1] = d, pending[2] = s, pending[3] = r;
    }
};

using TestSlot = ModEnvelopeSlotOf<ScriptedEnvelope>;
using TestSlots = std::array<TestSlot, numModEnvelopes>;

struct FxRow
{
    int target;
    float FxModValues::*field;
    float scale;
};

// Target, field and scale, written out independently of the routing table.
const FxRow fxRows[] = {
    { 53, &FxModValues::modRate, 1.0f },       { 54, &FxModValues::modDepth, 0.5f },
    { 55, &FxModValues::modFeedback, 0.5f },   { 56, &FxModValues::modMix, 0.5f },
    { 57, &FxModValues::modTone, 1.0f },       { 58, &FxModValues::modDelay, 0.5f },
    { 59, &FxModValues::delayFeedback, 0.5f }, { 60, &FxModValues::delayMix, 0.5f },
    { 61, &FxModValues::gritWarm, 0.5f },      { 62, &FxModValues::gritTube, 0.5f },
    { 63, &FxModValues::gritCrush, 0.5f },     { 64, &FxModValues::reverbSize, 0.5f },
    { 65, &FxModValues::reverbDecay, 0.5f },   { 66, &FxModValues::reverbWidth, 0.5f },
    { 67, &FxModValues::reverbMix, 0.5f },     { 68, &FxModValues::reverbPreDelay, 100.0f },
    { 69, &FxModValues::reverbShimmer, 0.5f }, { 70, &FxModValues::reverbDuck, 0.5f },
    { 71, &FxModValues::reverbGate, 240.0f },  { 72, &FxModValues::eqHpFreq, 1.0f },
    { 73, &FxModValues::eqLowFreq, 1.0f },     { 74, &FxModValues::eqLowGain, 1.0f },
    { 75, &FxModValues::eqLowQ, 1.0f },        { 76, &FxModValues::eqMidFreq, 1.0f },
    { 77, &FxModValues::eqMidGain, 1.0f },     { 78, &FxModValues::eqMidQ, 1.0f },
    { 79, &FxModValues::eqMid2Freq, 1.0f },    { 80, &FxModValues::eqMid2Gain, 1.0f },
    { 81, &FxModValues::eqMid2Q, 1.0f },       { 82, &FxModValues::eqHighFreq, 1.0f },
    { 83, &FxModValues::eqHighGain, 1.0f },    { 84, &FxModValues::eqHighQ, 1.0f },
    { 85, &FxModValues::eqLpFreq, 1.0f },
};

int countNonZero (const FxModValues& fx)
{
    int n = 0;
    for (auto field : FxModValues::fields)
        n += fx.*field != 0.0f ? 1 : 0;
    return n;
}

// A square LFO at its first half (value +1) on a target with a depth.
LfoState squareLfo (int target, float depth, LfoMode mode)
{
    LfoState lfo;
    lfo.wave = (int) LfoWave::square;
    lfo.target = target;
    lfo.depth = depth;
    lfo.mode = (int) mode;
    return lfo;
}
} // namespace

TEST (FxModValuesTest, EachEffectTargetFeedsExactlyOneFieldWithItsScale)
{
    static_assert (sizeof (FxModValues) == 33 * sizeof (float));
    ASSERT_EQ (std::size (fxRows), 33u);

    for (const auto& row : fxRows)
    {
        FxModValues fx;
        fx.add (row.target, 1.0f);
        EXPECT_EQ (countNonZero (fx), 1) << "target " << row.target;
        EXPECT_EQ (fx.*(row.field), row.scale) << "target " << row.target;

        fx.add (row.target, -0.5f);
        EXPECT_EQ (fx.*(row.field), 0.5f * row.scale) << "target " << row.target;
    }
}

TEST (FxModValuesTest, VoiceTargetsAndOutOfRangeIdsAreIgnored)
{
    FxModValues fx;
    for (int target : { -1, 0, 1, 31, 52, 86, 1000 })
        fx.add (target, 1.0f);
    EXPECT_EQ (countNonZero (fx), 0);
}

TEST (FxModValuesTest, AddScaledWeighsEveryField)
{
    FxModValues a, b;
    for (int i = 0; i < FxModValues::numFields; ++i)
    {
        a.*(FxModValues::fields[i]) = (float) i;
        b.*(FxModValues::fields[i]) = 2.0f;
    }
    a.addScaled (b, 0.25f);
    for (int i = 0; i < FxModValues::numFields; ++i)
        EXPECT_EQ (a.*(FxModValues::fields[i]), (float) i + 0.5f);
}

TEST (ModTargetsTest, ScalesOfTheVoiceTargets)
{
    using namespace VoiceModTarget;
    const struct
    {
        int target;
        float scale;
    } rows[] = {
        { osc1Wave, 0.5f },    { osc2Coarse, 12.0f }, { osc3Fine, 50.0f },    { noiseDecay, 1.0f },
        { noiseAttack, 0.5f }, { ampRelease, 0.5f },  { globalOctave, 2.0f }, { volume, 0.5f },
        { f1Cutoff, 3000.0f }, { f2Cutoff, 3000.0f }, { f1Feedback, 0.3f },   { f2Feedback, 0.3f },
        { f1Drive, 5.0f },     { f2Drive, 5.0f },     { f2Saturation, 0.5f }, { filterMix, 0.5f },
    };
    for (const auto& row : rows)
    {
        ModTargets mod;
        mod.addLfo (row.target, 1.0f, 1.0f);
        EXPECT_EQ (mod.get (row.target), row.scale) << "target " << row.target;
        EXPECT_EQ (ModTargets::scale (row.target), row.scale);
    }

    for (int id = 1; id <= 52; ++id)
        EXPECT_GT (ModTargets::scale (id), 0.0f) << id;
}

TEST (ModTargetsTest, SourcesAddUpAndClearEverySample)
{
    ModTargets mod;
    mod.addLfo (VoiceModTarget::f1Cutoff, 1.0f, 1.0f);
    mod.addModEnvelope (VoiceModTarget::f1Cutoff, 0.5f, -0.5f);
    EXPECT_EQ (mod.get (VoiceModTarget::f1Cutoff), 3000.0f - 750.0f);

    mod.addLfo (0, 1.0f, 1.0f);
    mod.addLfo (60, 1.0f, 1.0f);
    mod.addLfo (86, 1.0f, 1.0f);
    EXPECT_EQ (mod.get (0), 0.0f);
    EXPECT_EQ (mod.get (60), 0.0f);

    mod.clear();
    EXPECT_EQ (mod.get (VoiceModTarget::f1Cutoff), 0.0f);
}

// Clearing only what was added to must leave every sum at zero, however many sources added and
// whichever targets they chose (more adds than the voice has sources included).
TEST (ModTargetsTest, ClearLeavesEverySumAtZeroAfterAnyNumberOfAdds)
{
    ModTargets mod;
    for (int adds : { 0, 1, 3, 8, 9, 20, 2, 60 })
    {
        for (int i = 0; i < adds; ++i)
            mod.addModEnvelope (1 + (i * 7) % ModTargetRange::lastVoice, 0.25f, -0.8f);
        mod.clear();
        for (int target = 0; target <= ModTargetRange::lastVoice; ++target)
            ASSERT_EQ (mod.get (target), 0.0f) << adds << " adds, target " << target;
    }
}

TEST (ModTargetsTest, OctaveTargetMovesPitchInWholeOctavesOnly)
{
    for (int i = -100; i <= 100; ++i)
    {
        const float lfoValue = (float) i / 100.0f;
        ModTargets mod;
        mod.addLfo (VoiceModTarget::globalOctave, lfoValue, 1.0f);
        const double octaves = std::log2 (mod.octaveFactor());
        EXPECT_EQ (octaves, std::round (octaves)) << lfoValue;
        EXPECT_EQ (octaves, std::round (2.0 * lfoValue)) << lfoValue;
        EXPECT_LE (std::abs (octaves), 2.0);
    }
}

TEST (VoiceModulationTest, NegligibleDepthStaysOutOfTheVoiceButReachesTheEffects)
{
    auto lfos = makeVoiceLfos();
    lfos[0] = squareLfo (VoiceModTarget::f1Cutoff, 0.001f, LfoMode::retrigger);
    lfos[1] = squareLfo (VoiceModTarget::osc1Wave, -0.001f, LfoMode::retrigger);
    lfos[2] = squareLfo (64, 0.001f, LfoMode::retrigger); // reverb size
    TestSlots envelopes{};
    envelopes[0].target = VoiceModTarget::volume;
    envelopes[0].depth = 0.001f;
    envelopes[0].envelope.level = 1.0f;

    ModTargets mod;
    accumulateModulation (lfos, envelopes, mod);
    for (int id = 1; id <= 52; ++id)
        EXPECT_EQ (mod.get (id), 0.0f) << id;

    const auto fx = voiceFxModulation (lfos, envelopes);
    EXPECT_EQ (fx.reverbSize, 1.0f * 0.001f * 0.5f);

    // Just above the threshold it does act inside the voice.
    lfos[0].depth = 0.0011f;
    accumulateModulation (lfos, envelopes, mod);
    EXPECT_EQ (mod.get (VoiceModTarget::f1Cutoff), 1.0f * 0.0011f * 3000.0f);
}

TEST (VoiceModulationTest, AccumulatesLfosWithGainAndEnvelopes)
{
    auto lfos = makeVoiceLfos();
    lfos[0] = squareLfo (VoiceModTarget::f1Cutoff, 1.0f, LfoMode::retrigger);
    lfos[1] = squareLfo (VoiceModTarget::f1Cutoff, 1.0f, LfoMode::fade2x);
    lfos[1].phase = 3.14159265358979323846 / 2.0; // a quarter into a 2-cycle fade: gain 0.875
    TestSlots envelopes{};
    envelopes[3].target = VoiceModTarget::f1Cutoff;
    envelopes[3].depth = -1.0f;
    envelopes[3].envelope.level = 0.25f;

    ModTargets mod;
    accumulateModulation (lfos, envelopes, mod);
    EXPECT_NEAR (mod.get (VoiceModTarget::f1Cutoff), 3000.0f * (1.0f + 0.875f - 0.25f), 1.0e-3);
    EXPECT_NEAR (lfos[1].displayValue, 0.875f, 1.0e-6);
    EXPECT_EQ (envelopes[3].value, 0.25f);
}

TEST (VoiceModulationTest, VoiceReportSkipsSharedLfosAndUsesTheLastRenderedValue)
{
    auto lfos = makeVoiceLfos();
    lfos[0] = squareLfo (53, 1.0f, LfoMode::shared);
    lfos[1] = squareLfo (53, 0.5f, LfoMode::rise4x);
    lfos[1].displayValue = 0.2f; // as left by the last sample
    TestSlots envelopes{};
    envelopes[2].target = 71;
    envelopes[2].depth = 0.5f;
    envelopes[2].value = 0.5f;

    const auto fx = voiceFxModulation (lfos, envelopes);
    EXPECT_EQ (fx.modRate, 0.2f * 0.5f);
    EXPECT_EQ (fx.reverbGate, 0.5f * 0.5f * 240.0f);
    EXPECT_EQ (countNonZero (fx), 2);
}

TEST (VoiceModulationTest, SharedReportEvaluatesSharedLfosAtTheBlockStart)
{
    auto lfos = makeVoiceLfos();
    lfos[0] = squareLfo (73, 0.5f, LfoMode::shared);
    lfos[0].phase = 0.0; // the voice's own phase is not what counts
    lfos[1] = squareLfo (74, 1.0f, LfoMode::retrigger);
    lfos[2].wave = (int) LfoWave::sampleAndHold;
    lfos[2].target = 75;
    lfos[2].depth = 0.0005f; // no threshold for the effects
    lfos[2].seed = 2;

    EXPECT_EQ (countNonZero (sharedLfoFxModulation (lfos, nullptr)), 0);

    SharedLfoPhases clock;
    clock.phase[0] = 4.75; // square in its second half
    clock.phase[1] = 0.25;
    clock.phase[2] = 6.5;
    clock.increment[0] = 0.3; // only the block start counts
    const auto fx = sharedLfoFxModulation (lfos, &clock);
    EXPECT_EQ (fx.eqLowFreq, -0.5f);
    EXPECT_EQ (fx.eqLowGain, 0.0f); // not shared
    EXPECT_EQ (fx.eqLowQ, randomStepValue ((int) LfoWave::sampleAndHold, 6, 2) * 0.0005f);

    // The voice's LFOs are left as they were.
    EXPECT_EQ (lfos[0].phase, 0.0);
    EXPECT_EQ (lfos[2].random.shape, -1);
}

TEST (ModEnvelopeSlotTest, DisplaySegmentsFollowTheEnvelope)
{
    TestSlot slot;
    slot.setTimes (0.2f, 0.3f, 0.5f, 0.4f);
    EXPECT_EQ (slot.envelope.pending[2], 0.5f);
    EXPECT_EQ (slot.envelope.pending[3], 0.4f);
    slot.noteOn();
    EXPECT_EQ (slot.envelope.noteOns, 1);
    EXPECT_EQ (slot.segment, ModEnvelopeSegment::rising);

    const struct
    {
        float level;
        int expected;
    } steps[] = {
        { 0.3f, ModEnvelopeSegment::rising },
        { 0.99999f, ModEnvelopeSegment::falling }, // top reached
        { 0.8f, ModEnvelopeSegment::falling },
        { 0.50001f, ModEnvelopeSegment::sustaining }, // within 1e-5 of sustain
        { 0.5f, ModEnvelopeSegment::sustaining },
    };
    for (const auto& s : steps)
    {
        slot.envelope.level = s.level;
        EXPECT_EQ (slot.step(), s.level);
        EXPECT_EQ (slot.segment, s.expected) << s.level;
        EXPECT_EQ (slot.value, s.level);
    }

    slot.noteOff();
    EXPECT_EQ (slot.envelope.noteOffs, 1);
    EXPECT_EQ (slot.segment, ModEnvelopeSegment::released);
    EXPECT_EQ (slot.noteOffLevel, 0.5f);
    slot.envelope.level = 0.2f;
    slot.step();
    EXPECT_EQ (slot.segment, ModEnvelopeSegment::released);

    slot.hardStop();
    EXPECT_EQ (slot.envelope.hardStops, 1);
    EXPECT_EQ (slot.value, 0.0f);
    EXPECT_EQ (slot.noteOffLevel, 0.0f);
}

TEST (ModEnvelopeSlotTest, FallingStraightToSustainSkipsTheFallInOneSample)
{
    // A retriggered envelope that starts falling from a higher level ends its rise on the
    // first drop, and reaches sustain in that same sample.
    TestSlot slot;
    slot.sustain = 0.4f;
    slot.value = 0.7f;
    slot.noteOn();
    slot.envelope.level = 0.4f;
    slot.step();
    EXPECT_EQ (slot.segment, ModEnvelopeSegment::sustaining);
}

// The voice evaluates an LFO that modulates nothing inside it only on the last sample of a block.
// What is read afterwards (display values, effect report) must equal evaluating every sample, for
// every wave and mode, including the random shapes with their step cache and a one-shot that ends
// inside the block.
TEST (VoiceModulationTest, LfoEvaluatedOnlyAtBlockEndShowsWhatEverySampleWouldShow)
{
    constexpr int blockLength = 256;
    constexpr double sampleRate = 48000.0;

    for (int wave = 0; wave < (int) LfoWave::count; ++wave)
        for (int mode :
             { (int) LfoMode::retrigger, (int) LfoMode::oneShot, (int) LfoMode::fade1x, (int) LfoMode::rise4x })
            for (int target : { 0, 64 })
            {
                auto everySample = makeVoiceLfos();
                for (auto& lfo : everySample)
                {
                    lfo.wave = wave;
                    lfo.mode = mode;
                    lfo.target = target;
                    lfo.depth = 0.7f;
                    lfo.sync = false;
                    lfo.speed = 37.0f; // several cycles per block
                    lfo.updateRate (120.0);
                }
                auto blockEnd = everySample;
                TestSlots envelopes{};
                ModTargets mod;

                for (int block = 0; block < 4; ++block)
                    for (int s = 0; s < blockLength; ++s)
                    {
                        for (auto& lfo : everySample) // the plain path: every LFO, every sample
                            lfo.evaluate();
                        accumulateModulation (blockEnd, envelopes, mod, s == blockLength - 1);
                        advanceLfos (everySample, false, sampleRate);
                        advanceLfos (blockEnd, false, sampleRate);
                    }

                for (size_t i = 0; i < everySample.size(); ++i)
                {
                    const auto& a = everySample[i];
                    const auto& b = blockEnd[i];
                    SCOPED_TRACE (testing::Message() << "wave " << wave << " mode " << mode << " target " << target);
                    EXPECT_EQ (a.displayValue, b.displayValue);
                    EXPECT_EQ (a.displayGain, b.displayGain);
                    EXPECT_EQ (a.displayPosition, b.displayPosition);
                    EXPECT_EQ (a.displayFraction, b.displayFraction);
                    EXPECT_EQ (a.finished, b.finished);
                }
                EXPECT_EQ (voiceFxModulation (everySample, envelopes).reverbSize,
                           voiceFxModulation (blockEnd, envelopes).reverbSize);
            }
}

namespace
{
// The plain per-sample path for a block in which no source modulates the voice: envelopes step
// every sample, LFOs take the block clock and are evaluated on the last sample, and every LFO
// on its own clock advances after each sample.
void stepUnheardSampleBySample (VoiceLfos& lfos, const SharedLfoPhases* shared,
                                std::array<ModEnvelopeSlot, numModEnvelopes>& envelopes, int start, int end,
                                double sampleRate)
{
    for (int s = start; s < end; ++s)
    {
        if (s == end - 1)
        {
            applySharedLfoPhases (lfos, shared, s);
            for (auto& lfo : lfos)
                lfo.evaluate();
        }
        for (auto& slot : envelopes)
            slot.step();
        advanceLfos (lfos, shared != nullptr, sampleRate);
    }
}

using EnvelopeSlots = std::array<ModEnvelopeSlot, numModEnvelopes>;

// Both sides' LFOs alike after the same samples: where they run on from and what they show.
void expectSameLfos (const VoiceLfos& sideA, const VoiceLfos& sideB, int round)
{
    for (size_t i = 0; i < sideA.size(); ++i)
    {
        const auto& a = sideA[i];
        const auto& b = sideB[i];
        SCOPED_TRACE (testing::Message() << "round " << round << " lfo " << i);
        EXPECT_EQ (a.phase, b.phase);
        EXPECT_EQ (a.wholeCycles, b.wholeCycles);
        EXPECT_EQ (a.cycleCount, b.cycleCount);
        EXPECT_EQ (a.finished, b.finished);
        EXPECT_EQ (a.displayValue, b.displayValue);
        EXPECT_EQ (a.displayPosition, b.displayPosition);
        EXPECT_EQ (a.displayGain, b.displayGain);
    }
}

// Both sides' envelopes alike: what is shown and what the next steps start from.
void expectSameEnvelopes (const EnvelopeSlots& sideA, const EnvelopeSlots& sideB, int block)
{
    for (size_t i = 0; i < sideA.size(); ++i)
    {
        const auto& a = sideA[i];
        const auto& b = sideB[i];
        SCOPED_TRACE (testing::Message() << "block " << block << " envelope " << i);
        EXPECT_EQ (a.value, b.value);
        EXPECT_EQ (a.segment, b.segment);
        EXPECT_EQ (a.noteOffLevel, b.noteOffLevel);
        EXPECT_EQ (a.envelope.level, b.envelope.level);
        EXPECT_EQ (a.envelope.stage, b.envelope.stage);
    }
}
} // namespace

// Unheard sources stepped a whole block at a time end every block exactly where stepping them
// sample by sample ends it: LFOs of every mode with and without a block clock (a one-shot ending
// inside a block), and envelopes through attack, decay, sustain, release and idle.
TEST (VoiceModulationTest, UnheardSourcesSteppedPerBlockEndAsSteppedPerSample)
{
    constexpr double sampleRate = 48000.0;
    const int blockLengths[] = { 1, 7, 256, 64, 3, 1024 };

    for (const bool clockAttached : { false, true })
        for (int mode :
             { (int) LfoMode::retrigger, (int) LfoMode::shared, (int) LfoMode::oneShot, (int) LfoMode::fade1x })
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << " clock " << clockAttached);
            auto perSample = makeVoiceLfos();
            for (size_t i = 0; i < perSample.size(); ++i)
            {
                auto& lfo = perSample[i];
                lfo.wave = (int) ((size_t) mode + i) % (int) LfoWave::count;
                lfo.mode = mode;
                lfo.sync = false;
                lfo.speed = 9.0f + 7.0f * (float) i;
                lfo.updateRate (120.0);
            }
            auto perBlock = perSample;
            SharedLfoPhases clock;
            for (int i = 0; i < SharedLfoPhases::numLfos; ++i)
                clock.increment[i] = 0.0003 * (i + 1);

            std::array<ModEnvelopeSlot, numModEnvelopes> envelopesA{}, envelopesB{};
            for (auto* slots : { &envelopesA, &envelopesB })
                for (size_t i = 0; i < slots->size(); ++i)
                {
                    auto& slot = (*slots)[i];
                    slot.envelope.setSampleRate (sampleRate);
                    slot.setTimes (0.001f * (float) (i + 1), i == 3 ? 0.0f : 0.004f, i == 2 ? 0.0f : 0.5f, 0.003f);
                    slot.noteOn();
                }

            const SharedLfoPhases* shared = clockAttached ? &clock : nullptr;
            int start = 5;
            for (int block = 0; block < 18; ++block)
            {
                const int length = blockLengths[block % 6];
                if (block == 12)
                    for (auto* slots : { &envelopesA, &envelopesB })
                        for (auto& slot : *slots)
                            slot.noteOff();

                stepUnheardSampleBySample (perSample, shared, envelopesA, start, start + length, sampleRate);
                stepUnheardModulationBlock (perBlock, shared, envelopesB, start, start + length, sampleRate);
                for (int i = 0; i < SharedLfoPhases::numLfos; ++i)
                    clock.phase[i] += length * clock.increment[i];
                start = (start + length) % 100;

                expectSameLfos (perSample, perBlock, block);
                expectSameEnvelopes (envelopesA, envelopesB, block);
            }
        }
}

// LFOs rendered a stretch ahead give every sample the value the sample-by-sample path adds, and
// end every stretch in the state it ends in: every shape in every kind of mode, heard or not, with
// and without a block clock, in stretches that start, hold and miss a block's last sample.
TEST (VoiceModulationTest, LfoStretchRenderedAheadMatchesSampleBySample)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockLength = 100;
    const int stretchLengths[] = { 64, 1, 7, 64, 28, 64, 3 };

    for (const bool clockAttached : { false, true })
        for (int mode : { (int) LfoMode::retrigger, (int) LfoMode::shared, (int) LfoMode::oneShot,
                          (int) LfoMode::fade2x, (int) LfoMode::rise4x })
            for (int wave = 0; wave < (int) LfoWave::count; ++wave)
            {
                SCOPED_TRACE (testing::Message() << "mode " << mode << " wave " << wave << " clock " << clockAttached);
                auto perSample = makeVoiceLfos();
                for (size_t i = 0; i < perSample.size(); ++i)
                {
                    auto& lfo = perSample[i];
                    lfo.wave = wave;
                    lfo.mode = mode;
                    lfo.startPhase = 0.5 * 3.141592653589793 * (double) i;
                    lfo.target = i == 2 ? 64 : VoiceModTarget::f1Cutoff; // LFO 3 modulates an effect only
                    lfo.depth = i == 1 ? 0.0f : 0.6f; // LFO 2 has no depth
                    lfo.sync = false;
                    lfo.speed = 31.0f + 17.0f * (float) i; // several cycles per block
                    lfo.updateRate (120.0);
                }
                auto ahead = perSample;
                SharedLfoPhases clock;
                for (int i = 0; i < SharedLfoPhases::numLfos; ++i)
                    clock.increment[i] = 0.0007 * (i + 1);
                const SharedLfoPhases* shared = clockAttached ? &clock : nullptr;

                LfoStretchValues values{};
                int sample = 0;
                for (int stretch = 0; stretch < 21; ++stretch)
                {
                    const int blockStart = sample / blockLength * blockLength;
                    const int count = std::min (stretchLengths[stretch % 7], blockStart + blockLength - sample);
                    const int lastOfBlock = blockStart + blockLength - 1;
                    clock.phase[0] = clock.phase[1] = clock.phase[2] = clock.phase[3] = 0.01 * blockStart;

                    renderLfoStretch (ahead, shared, sample - blockStart, count, lastOfBlock - blockStart, sampleRate,
                                      values);
                    for (int n = 0; n < count; ++n)
                    {
                        const int s = sample + n - blockStart;
                        const bool last = s == lastOfBlock - blockStart;
                        applySharedLfoPhases (perSample, shared, s, last);
                        for (size_t i = 0; i < perSample.size(); ++i)
                        {
                            auto& lfo = perSample[i];
                            if (modulatesVoice (lfo))
                                ASSERT_EQ (values[i][(size_t) n], last ? lfo.evaluate() : lfo.value())
                                    << "stretch " << stretch << " sample " << n << " lfo " << i;
                            else if (last)
                                lfo.evaluate();
                        }
                        advanceLfos (perSample, shared != nullptr, sampleRate);
                    }
                    sample += count;

                    expectSameLfos (perSample, ahead, stretch);
                }
            }
}

// In a block where some source modulates the voice, the envelopes that add nothing inside it step
// the whole block ahead of the samples: every sample's sums, and every envelope at each block end,
// match stepping all of them sample by sample. Depth and target each make an envelope unheard.
TEST (VoiceModulationTest, UnheardEnvelopesSteppedAheadLeaveSumsAndEnvelopesAsSteppedPerSample)
{
    constexpr double sampleRate = 48000.0;
    const int blockLengths[] = { 1, 7, 256, 64, 3, 1024 };

    struct SlotSetting
    {
        int target;
        float depth;
    };
    const SlotSetting settings[numModEnvelopes] = {
        { VoiceModTarget::f1Cutoff, 0.6f }, // heard
        { VoiceModTarget::volume, 0.0f }, // no depth
        { 0, 1.0f }, // no target
        { 64, -0.5f }, // an effect target: reported, not heard
    };

    auto lfosA = makeVoiceLfos();
    lfosA[0].target = VoiceModTarget::osc1Wave;
    lfosA[0].depth = 0.3f;
    auto lfosB = lfosA;

    std::array<ModEnvelopeSlot, numModEnvelopes> perSample{}, ahead{};
    for (auto* slots : { &perSample, &ahead })
        for (size_t i = 0; i < slots->size(); ++i)
        {
            auto& slot = (*slots)[i];
            slot.target = settings[i].target;
            slot.depth = settings[i].depth;
            slot.envelope.setSampleRate (sampleRate);
            slot.setTimes (0.001f * (float) (i + 1), 0.004f, i == 2 ? 0.0f : 0.5f, 0.003f);
            slot.noteOn();
        }

    ModTargets modA, modB;
    for (int block = 0; block < 18; ++block)
    {
        const int length = blockLengths[block % 6];
        if (block == 12)
            for (auto* slots : { &perSample, &ahead })
                for (auto& slot : *slots)
                    slot.noteOff();

        stepUnheardModEnvelopes (ahead, length);
        for (int s = 0; s < length; ++s)
        {
            accumulateModulation (lfosA, perSample, modA, s == length - 1);
            accumulateModulation (lfosB, ahead, modB, s == length - 1, false);
            for (int id = 1; id <= ModTargetRange::lastVoice; ++id)
                ASSERT_EQ (modA.get (id), modB.get (id)) << "block " << block << " sample " << s << " target " << id;
        }

        expectSameEnvelopes (perSample, ahead, block);
        EXPECT_EQ (voiceFxModulation (lfosA, perSample).reverbSize, voiceFxModulation (lfosB, ahead).reverbSize);
    }
}
