#include "engine/filter/VoiceFilter.h"
#include "engine/filter/VoiceFilterSection.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// Runs of samples, planned or not, alone or side by side, must give exactly what the filter gives
// one sample at a time: the voice renders its filters in runs, and its recorded output may not move.
namespace
{
constexpr double rate = 48000.0;
constexpr int length = 700;

enum class Inputs
{
    held, // one setting throughout (the drive aside): the run is worked out once
    sweeping, // the envelope moves every sample
    modulated, // cutoff and resonance modulation move every sample
    typeFlicker, // the type steps to its neighbour for a stretch inside a run
    feedbackMoving, // a source on the feedback moves every sample, nothing else does
    settling // the envelope falls to its sustain inside a run and rests there
};

// The envelope's level when it falls from 1 to a sustain of 0.3 over the first 90 samples.
float settlingLevel (int n) { return n < 90 ? 1.0f - 0.7f * (float) n / 90.0f : 0.3f; }

std::vector<VoiceFilterInput> makeInputs (Inputs kind)
{
    std::vector<VoiceFilterInput> inputs ((size_t) length);
    for (int n = 0; n < length; ++n)
    {
        auto& in = inputs[(size_t) n];
        in.envelopeAmount = 0.6f;
        in.envelopeLevel = kind == Inputs::held || kind == Inputs::feedbackMoving ? 0.4f
            : kind == Inputs::settling                                            ? settlingLevel (n)
                                                                                  : (float) std::exp (-n / 200.0);
        in.drive = n % 50 < 25 ? 0.3f : 0.6f; // the ladder's input gain, which no other type reads
        if (kind == Inputs::modulated)
        {
            in.modulation.cutoff = (float) (500.0 * std::sin (n * 0.03));
            in.modulation.resonance = (float) (0.2 * std::sin (n * 0.011));
        }
        if (kind == Inputs::feedbackMoving)
            in.modulation.feedback = (float) (0.4 * std::sin (n * 0.02));
        if (kind == Inputs::typeFlicker && n % 100 >= 30 && n % 100 < 45)
            in.modulation.type = 1.0f / 12.0f;
    }
    return inputs;
}

std::vector<double> makeSignal (int seed)
{
    juce::Random random (seed);
    std::vector<double> x ((size_t) length);
    for (auto& v : x)
        v = 2.0 * random.nextDouble() - 1.0;
    return x;
}

VoiceFilter makeFilter (int type, double cutoff, double resonance, float feedback)
{
    VoiceFilter filter;
    filter.setSampleRate (rate);
    filter.setType (type);
    filter.setCutoff (cutoff);
    filter.setResonance (resonance);
    filter.setFeedback (feedback);
    filter.setAccent (0.5f);
    filter.setVelocity (0.9f);
    return filter;
}

std::vector<double> sampleBySample (VoiceFilter filter, std::vector<double> x, const std::vector<VoiceFilterInput>& in)
{
    for (size_t n = 0; n < x.size(); ++n)
        x[n] = filter.process (x[n], in[n].envelopeAmount, in[n].envelopeLevel, in[n].drive, in[n].modulation);
    return x;
}

// Run lengths that cross every boundary: single samples, odd lengths, whole runs, and a split
// longer than one run.
constexpr int runLengths[] = { 1, 13, 64, 7, 150, 64, 33 };
} // namespace

TEST (VoiceFilterRuns, EveryTypeInRunsGivesTheSampleBySampleResult)
{
    for (int type = 0; type <= VoiceFilter::lastType; ++type)
        for (double resonance : { 0.4, 1.3 })
            for (auto kind : { Inputs::held, Inputs::sweeping, Inputs::modulated, Inputs::typeFlicker,
                               Inputs::feedbackMoving, Inputs::settling })
            {
                const auto inputs = makeInputs (kind);
                const auto x = makeSignal (type);
                // Feedback with resonance 1.3 runs the self-oscillating loop's saturation as well.
                const auto prototype = makeFilter (type, 700.0, resonance, 0.4f);
                const auto expected = sampleBySample (prototype, x, inputs);

                auto filter = prototype;
                auto y = x;
                for (int start = 0, r = 0; start < length; ++r)
                {
                    const int count = std::min (runLengths[(size_t) r % std::size (runLengths)], length - start);
                    filter.process (y.data() + start, inputs.data() + start, count);
                    start += count;
                }
                for (int n = 0; n < length; ++n)
                    ASSERT_EQ (y[(size_t) n], expected[(size_t) n])
                        << "type " << type << " resonance " << resonance << " inputs " << (int) kind << " sample " << n;
            }
}

// A source on the feedback changes what every type sounds like (the runs above then hold every
// path to that sound).
TEST (VoiceFilterRuns, FeedbackSourceIsHeardByEveryType)
{
    const auto still = makeInputs (Inputs::held);
    const auto moving = makeInputs (Inputs::feedbackMoving);
    for (int type = 0; type <= VoiceFilter::lastType; ++type)
    {
        const auto x = makeSignal (type);
        const auto filter = makeFilter (type, 700.0, 0.9, 0.4f);
        const auto a = sampleBySample (filter, x, still);
        const auto b = sampleBySample (filter, x, moving);
        double difference = 0.0;
        for (int n = 0; n < length; ++n)
            difference = std::max (difference, std::abs (a[(size_t) n] - b[(size_t) n]));
        EXPECT_GT (difference, 1.0e-3) << "type " << type;
    }
}

TEST (VoiceFilterRuns, LoopsSideBySideGiveEachFilterAlone)
{
    // State-variable types of every output, TPT, a self-oscillating one and one whose type leaves
    // the state-variable family for a stretch (it renders on its own).
    struct Case
    {
        int type;
        double cutoff, resonance;
        float feedback;
        Inputs inputs;
    };
    const Case cases[] = {
        { (int) FilterType::lowpass12, 400.0, 0.3, 0.0f, Inputs::sweeping },
        { (int) FilterType::lowpass24, 900.0, 0.7, 0.2f, Inputs::modulated },
        { (int) FilterType::tpt12, 1500.0, 0.5, 0.3f, Inputs::sweeping },
        { (int) FilterType::bandpass, 2000.0, 1.3, 0.6f, Inputs::modulated },
        { (int) FilterType::lowpass36, 300.0, 0.2, 0.0f, Inputs::held },
        { (int) FilterType::tpt12, 5000.0, 0.1, 0.0f, Inputs::held },
        { (int) FilterType::highpass, 800.0, 0.9, 0.0f, Inputs::sweeping },
        { (int) FilterType::notch, 1200.0, 0.5, 0.1f, Inputs::typeFlicker },
        { (int) FilterType::lowpass12, 3000.0, 1.1, 0.0f, Inputs::sweeping },
        { (int) FilterType::lowpass12, 700.0, 0.9, 0.3f, Inputs::feedbackMoving },
        { (int) FilterType::tpt12, 900.0, 0.6, 0.3f, Inputs::feedbackMoving },
        { (int) FilterType::bandpass, 1100.0, 1.2, 0.4f, Inputs::feedbackMoving },
        { (int) FilterType::lowpass24, 600.0, 0.5, 0.0f, Inputs::settling },
        { (int) FilterType::tpt12, 800.0, 0.4, 0.0f, Inputs::settling },
        { (int) FilterType::notch, 1500.0, 1.2, 0.0f, Inputs::settling },
    };
    constexpr int numFilters = (int) std::size (cases);

    std::vector<VoiceFilter> filters;
    std::vector<std::vector<VoiceFilterInput>> inputs;
    std::vector<std::vector<double>> signals, expected;
    for (int i = 0; i < numFilters; ++i)
    {
        const auto& c = cases[i];
        filters.push_back (makeFilter (c.type, c.cutoff, c.resonance, c.feedback));
        inputs.push_back (makeInputs (c.inputs));
        signals.push_back (makeSignal (100 + i));
        expected.push_back (sampleBySample (filters.back(), signals.back(), inputs.back()));
    }

    std::vector<VoiceFilter::Run> runs ((size_t) numFilters);
    for (int start = 0; start < length; start += VoiceFilter::maxRunLength)
    {
        const int count = std::min (VoiceFilter::maxRunLength, length - start);
        // Planned loops gathered by kind, as the voices' filter sections gather them.
        std::vector<VoiceFilter*> kindFilters[2];
        std::vector<const VoiceFilter::Run*> kindRuns[2];
        std::vector<double*> kindSignals[2];
        for (size_t i = 0; i < (size_t) numFilters; ++i)
        {
            auto& run = runs[i];
            filters[i].plan (inputs[i].data() + start, count, run);
            double* x = signals[i].data() + start;
            if (run.loop == VoiceFilter::Loop::none)
            {
                filters[i].render (x, run);
                continue;
            }
            const size_t kind = run.loop == VoiceFilter::Loop::tpt ? 1 : 0;
            kindFilters[kind].push_back (&filters[i]);
            kindRuns[kind].push_back (&run);
            kindSignals[kind].push_back (x);
        }
        for (size_t kind = 0; kind < 2; ++kind)
            VoiceFilter::runSideBySide (kindFilters[kind].data(), kindRuns[kind].data(), kindSignals[kind].data(),
                                        (int) kindFilters[kind].size());
    }

    for (int i = 0; i < numFilters; ++i)
        for (int n = 0; n < length; ++n)
            ASSERT_EQ (signals[(size_t) i][(size_t) n], expected[(size_t) i][(size_t) n])
                << "filter " << i << " sample " << n;
}
