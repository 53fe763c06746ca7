/*
 * Checks VoiceFilterSection against standalone VoiceFilter and VoiceDrive stages in each routing
 * 0–4. These are filter 1 then drive 1, filter 2 then drive 2, both mixed in parallel, all four in
 * series, and a pass-through. It also checks that a drive below its activity threshold is skipped
 * and that an out-of-range routing becomes off. Finally, rendering a run at a time, through
 * beginRun, renderFilters and finishRun in that order per block, must give the sample-by-sample
 * output. The runs get either each sample's input or the envelope levels alone.
 */
#include "engine/filter/VoiceFilterSection.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The same settings go to the section's filters and to the standalone stages, so both start alike.
void configure (VoiceFilter& f1, VoiceFilter& f2)
{
    f1.setType (9);
    f1.setCutoff (600.0);
    f1.setResonance (0.8);
    f2.setType (5);
    f2.setCutoff (2500.0);
    f2.setResonance (0.3);
}

// Standalone stages that the section must reproduce for each routing.
struct Stages
{
    VoiceFilter f1, f2;
    VoiceDrive d1, d2;
    Stages() { configure (f1, f2); }
};

FilterSectionInput makeInput (float env)
{
    FilterSectionInput in;
    // Channel 2's envelope mirrors channel 1's (1 − env).
    in.channel1.envelopeLevel = env;
    in.channel2.envelopeLevel = 1.0f - env;
    in.channel1.driveModulation = 0.1f; // drive 1: 0.4 + 0.1
    in.channel2.saturationModulation = 0.2f; // drive 2: "Tube" + 1 = "Hard"
    in.channel2.filter.cutoff = 300.0f;
    // With the mix at 0.5 this gives 0.75 toward channel 2, hence 0.25·a + 0.75·b in routing 2.
    in.mixModulation = 0.25f;
    return in;
}

VoiceFilterSection makeSection (int routing)
{
    VoiceFilterSection section;
    configure (section.filter1, section.filter2);
    // The envelope amounts 0.5 and 0.2 reappear in the standalone filter calls, as do the resolved
    // drives 0.5 and 0.6, which each filter also receives as its drive input.
    section.setEnvelopeAmount1 (0.5f);
    section.setEnvelopeAmount2 (0.2f);
    section.setDrive1 (0.4f);
    section.setDrive2 (0.6f);
    section.setSaturation1 (0);
    section.setSaturation2 (1);
    section.setMix (0.5f);
    section.setRouting (routing);
    return section;
}
} // namespace

TEST (VoiceFilterSection, EachRoutingRunsItsStagesInOrder)
{
    for (int routing = 0; routing < 5; ++routing)
    {
        auto section = makeSection (routing);

        // The standalone stages are fresh per routing and advance in step with the section, sample
        // by sample.
        Stages s;
        juce::Random random (routing);
        for (int n = 0; n < 500; ++n)
        {
            const double x = 2.0 * random.nextDouble() - 1.0;
            const auto in = makeInput ((float) n / 500.0f);
            const double actual = section.process (x, in);

            auto filter1 = [&] (double v)
            { return s.f1.process (v, 0.5f, in.channel1.envelopeLevel, 0.5f, in.channel1.filter); };
            auto filter2 = [&] (double v)
            { return s.f2.process (v, 0.2f, in.channel2.envelopeLevel, 0.6f, in.channel2.filter); };
            auto drive1 = [&] (double v) { return s.d1.process (v, 0.5f, 0); };
            auto drive2 = [&] (double v) { return s.d2.process (v, 0.6f, 2); };

            double expected = x;
            switch (routing)
            {
                case 0: expected = drive1 (filter1 (x)); break;
                case 1: expected = drive2 (filter2 (x)); break;
                case 2:
                {
                    const double a = drive1 (filter1 (x));
                    const double b = drive2 (filter2 (x));
                    expected = 0.25 * a + 0.75 * b;
                    break;
                }
                case 3: expected = drive2 (drive1 (filter2 (filter1 (x)))); break;
                default: break;
            }
            // ASSERT_DOUBLE_EQ allows a few units in the last place rather than exact bits.
            ASSERT_DOUBLE_EQ (actual, expected) << "routing " << routing << " sample " << n;
        }
    }
}

TEST (VoiceFilterSection, DriveBelowThresholdIsSkippedAndOffPassesTheSignal)
{
    VoiceFilterSection section;
    configure (section.filter1, section.filter2);
    section.setDrive1 (0.0f); // "Warm" would still shape at amount 0 if it ran
    section.setRouting (0);

    VoiceFilter plain;
    plain.setType (9);
    plain.setCutoff (600.0);
    plain.setResonance (0.8);

    FilterSectionInput in;
    // 0.0009 lies below the 0.001 threshold, so drive 1 is skipped; the filter alone still
    // receives 0.0009 as its drive input.
    in.channel1.driveModulation = 0.0009f;
    for (int n = 0; n < 200; ++n)
    {
        const double x = std::sin (0.05 * n);
        ASSERT_EQ (section.process (x, in), plain.process (x, 0.0f, 0.0f, 0.0009f, in.channel1.filter));
    }

    // Routing 4 passes the signal unchanged even at full drive.
    section.setRouting (4);
    section.setDrive1 (1.0f);
    section.setDrive2 (1.0f);
    EXPECT_EQ (section.process (0.3, in), 0.3);
    // An out-of-range routing reads back as off.
    section.setRouting (99);
    EXPECT_EQ (section.getRouting(), FilterRouting::off);
}

namespace
{
// Filter 1 and filter 2 on the two algorithms whose runs are planned.
VoiceFilterSection makePlannedSection (int routing)
{
    auto section = makeSection (routing);
    section.filter1.setType ((int) FilterType::lowpass24);
    section.filter2.setType ((int) FilterType::tpt12);
    return section;
}
} // namespace

namespace
{
constexpr int runTestLength = 300;

// Each sample's input and signal, and the envelope levels alone for a block without modulation.
struct RunInputs
{
    // Every array holds one entry per sample of the test.
    std::vector<FilterSectionInput> inputs = std::vector<FilterSectionInput> ((size_t) runTestLength);
    std::vector<float> envelope1 = std::vector<float> ((size_t) runTestLength);
    std::vector<float> envelope2 = std::vector<float> ((size_t) runTestLength);
    std::vector<double> x = std::vector<double> ((size_t) runTestLength);
    bool modulated = true;
};

// The section a run at a time against one sample at a time, in one routing.
void expectRunsGiveTheSampleBySampleResult (int routing, RunInputs in, const char* what)
{
    // A reference section run one sample at a time; a second section built the same way renders
    // the runs.
    auto single = makePlannedSection (routing);
    std::vector<double> expected ((size_t) runTestLength);
    for (size_t n = 0; n < (size_t) runTestLength; ++n)
        expected[n] = single.process (in.x[n], in.inputs[n]);

    auto section = makePlannedSection (routing);
    VoiceFilterSection::Run run;
    // Blocks of maxRunLength, the last one cut to what remains.
    for (int start = 0; start < runTestLength; start += VoiceFilter::maxRunLength)
    {
        const int count = std::min (VoiceFilter::maxRunLength, runTestLength - start);
        VoiceFilterSection::RunInput runInput;
        if (in.modulated)
            runInput.input = in.inputs.data() + start;
        else
            runInput = { nullptr, in.envelope1.data() + start, in.envelope2.data() + start };
        double* signal = in.x.data() + start;
        // Each block goes through these three calls in this order, in place on the same signal,
        // sharing one Run.
        section.beginRun (signal, runInput, count, run);
        section.renderFilters (signal, run);
        section.finishRun (signal, runInput, run);
    }
    for (size_t n = 0; n < (size_t) runTestLength; ++n)
        ASSERT_EQ (in.x[n], expected[n]) << what << ", routing " << routing << ", sample " << n;
}

// The envelope is written into the per-sample inputs and the envelope arrays alike, so both forms
// describe the same levels; unmodulated inputs otherwise keep their defaults.
RunInputs makeRunInputs (int routing, bool modulated, float (*envelopeAt) (int))
{
    RunInputs in;
    in.modulated = modulated;
    // Seeded by the routing, so each routing gets its own repeatable signal.
    juce::Random random (routing);
    for (size_t n = 0; n < (size_t) runTestLength; ++n)
    {
        const float env = envelopeAt ((int) n);
        if (modulated)
            in.inputs[n] = makeInput (env);
        in.inputs[n].channel1.envelopeLevel = in.envelope1[n] = env;
        in.inputs[n].channel2.envelopeLevel = in.envelope2[n] = 1.0f - env;
        in.x[n] = 2.0 * random.nextDouble() - 1.0;
    }
    return in;
}

float decaying (int n) { return (float) std::exp (-(double) n / 80.0); }
float held (int) { return 0.4f; }
// Falls to a sustain of 0.35 over 100 samples, then rests there (1 - 0.35 for filter 2).
float settling (int n) { return n < 100 ? 1.0f - 0.65f * (float) n / 100.0f : 0.35f; }
} // namespace

// The voice renders its section a run at a time: with each sample's input, or (no modulation in
// the block) with the envelope levels alone. Both must give the sample-by-sample results.
TEST (VoiceFilterSection, RunsGiveTheSampleBySampleResultInEveryRouting)
{
    for (int routing = 0; routing < 5; ++routing)
        for (bool modulated : { true, false })
        {
            auto in = makeRunInputs (routing, modulated, decaying);
            if (modulated) // filter 2's type leaves the planned family for a stretch
                for (size_t n = 100; n < 120; ++n)
                    in.inputs[n].channel2.filter.type = 3.0f / 12.0f;
            expectRunsGiveTheSampleBySampleResult (routing, in, modulated ? "modulated" : "envelopes alone");
        }
}

// Where nothing but a source on the feedback moves, or an envelope comes to rest at its sustain
// inside a run, the runs must still follow every sample.
TEST (VoiceFilterSection, RunsFollowAMovingFeedbackAndASettlingEnvelope)
{
    for (int routing = 0; routing < 5; ++routing)
    {
        auto feedback = makeRunInputs (routing, true, held);
        for (size_t n = 0; n < (size_t) runTestLength; ++n)
        {
            // The envelopes are held, and the two channels' feedback moves at different rates
            // every sample.
            feedback.inputs[n].channel1.filter.feedback = (float) (0.5 * std::sin (0.03 * (double) n));
            feedback.inputs[n].channel2.filter.feedback = (float) (0.5 * std::cos (0.02 * (double) n));
        }
        expectRunsGiveTheSampleBySampleResult (routing, feedback, "feedback moving");
        // The settling envelope rests at its sustain inside a run, both with envelopes alone and
        // with full inputs.
        expectRunsGiveTheSampleBySampleResult (routing, makeRunInputs (routing, false, settling), "envelopes settling");
        expectRunsGiveTheSampleBySampleResult (routing, makeRunInputs (routing, true, settling),
                                               "envelopes settling, modulated");
    }
}
