/*
 * Checks how processBlock reads tempo from the host play head and turns it into per-sample LFO
 * phase increments in sharedLfoPhases, which it also copies to scopeBuffer.tempo and
 * displayLfoPhases. FakePlayHead lets a case choose whether a position, and a tempo within it, is
 * reported. Each bad case first sets 90 bpm, then checks that a missing or invalid tempo keeps 90
 * while extreme ones are clamped to minimumTempo or maximumTempo. Free-running LFOs must ignore
 * the tempo, phases must accumulate over blocks of any length, and prepareToPlay must return them
 * to zero.
 */
#include <gtest/gtest.h>
#include "ProcessorHarness.h"

#include <limits>
#include <optional>

namespace
{
using H = ProcessorHarness;
constexpr double rate = 48000.0;
constexpr int rateOneThird = 3; // the "1/3" item of the synced rates

class FakePlayHead : public juce::AudioPlayHead
{
public:
    // Covers the two ways a host can fail to supply tempo: no position at all, or a position
    // without a bpm.
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }

    bool hasPosition = true;
    std::optional<double> bpm;
};

// LFO 1 synced to "1/3", LFO 2 free at 3 Hz.
void setUpLfos (H& h)
{
    h.set ("lfo1Sync", 1.0f);
    h.set ("lfo1Rate", (float) rateOneThird);
    h.set ("lfo2Sync", 0.0f);
    h.set ("lfo2Speed", 3.0f);
}

// One cycle of the synced rate lasts 0.333 x 4 x 60 / bpm seconds, and the increment is its
// reciprocal per sample; at 90 bpm that is 0.888 s, so 1 / 0.888 / 48000.
double syncedIncrement (double bpm) { return 1.0 / (0.333 * 4.0 * 60.0 / bpm) / rate; }
} // namespace

TEST (TempoAndLfoClock, WithoutAPlayHeadTheTempoIs120AndOneThirdLasts0666Seconds)
{
    H h{ rate, 256 };
    setUpLfos (h);
    h.block();

    EXPECT_DOUBLE_EQ (h.processor.currentTempo, 120.0);
    const auto increment = h.processor.sharedLfoPhases.increment[0];
    // With no play head the tempo is 120, so one cycle lasts 0.333 x 4 x 0.5 = 0.666 s, and 1 /
    // (increment x rate) recovers that period.
    EXPECT_NEAR (1.0 / (increment * rate), 0.666, 1.0e-9);
    // The free LFO at 3 Hz advances 3 / 48000 = 6.25e-5 of a cycle per sample, whatever the tempo.
    EXPECT_NEAR (h.processor.sharedLfoPhases.increment[1], 3.0 / rate, 1.0e-7);
    EXPECT_DOUBLE_EQ (h.processor.scopeBuffer.tempo.load(), 120.0);
}

TEST (TempoAndLfoClock, HostTempoDrivesSyncedLfosAndIsHeldToASaneRange)
{
    struct Case
    {
        const char* name;
        bool hasPosition;
        std::optional<double> bpm;
        double expectedTempo;
    };
    const Case cases[] = {
        { "plain host tempo", true, 90.0, 90.0 },
        { "no position keeps the last", false, std::nullopt, 90.0 },
        { "no tempo keeps the last", true, std::nullopt, 90.0 },
        { "zero keeps the last", true, 0.0, 90.0 },
        { "negative keeps the last", true, -140.0, 90.0 },
        { "NaN keeps the last", true, std::numeric_limits<double>::quiet_NaN(), 90.0 },
        { "infinity keeps the last", true, std::numeric_limits<double>::infinity(), 90.0 },
        { "absurdly fast is held", true, 1.0e12, SynthAudioProcessor::maximumTempo },
        { "absurdly slow is held", true, 1.0e-9, SynthAudioProcessor::minimumTempo },
        { "fast but sane", true, 300.0, 300.0 },
    };

    H h{ rate, 256 };
    setUpLfos (h);
    FakePlayHead head;
    h.processor.setPlayHead (&head);

    for (const auto& c : cases)
    {
        // Setting 90 bpm again before every case makes "keeps the last" mean 90 every time, even
        // after a case that clamped the tempo.
        head.hasPosition = true; // the last good tempo
        head.bpm = 90.0;
        h.block();

        head.hasPosition = c.hasPosition;
        head.bpm = c.bpm;
        h.block();

        EXPECT_DOUBLE_EQ (h.processor.currentTempo, c.expectedTempo) << c.name;
        EXPECT_NEAR (h.processor.sharedLfoPhases.increment[0], syncedIncrement (c.expectedTempo), 1.0e-12) << c.name;
        EXPECT_NEAR (h.processor.sharedLfoPhases.increment[1], 3.0 / rate, 1.0e-7) << c.name << ": free LFO";
        EXPECT_DOUBLE_EQ (h.processor.scopeBuffer.tempo.load(), c.expectedTempo) << c.name;
    }

    h.processor.setPlayHead (nullptr);
}

TEST (TempoAndLfoClock, PhasesAdvanceByTheBlockLengthAndReachTheDisplay)
{
    H h{ rate, 512 };
    setUpLfos (h);
    h.set ("lfo3Speed", 0.5f);

    h.block ({}, 512);
    h.block ({}, 100);
    h.block ({}, 0);

    const auto& clock = h.processor.sharedLfoPhases;
    for (int lfo = 0; lfo < 4; ++lfo)
    {
        // Every LFO, including LFO 4 at its default speed, has advanced 512 + 100 + 0 = 612
        // samples; the zero-length block adds nothing.
        EXPECT_NEAR (clock.phase[lfo], 612.0 * clock.increment[lfo], 1.0e-12) << "LFO " << lfo + 1;
        EXPECT_DOUBLE_EQ (h.processor.displayLfoPhases[(size_t) lfo].load(), clock.phase[lfo]);
    }
    EXPECT_NEAR (clock.increment[2], 0.5 / rate, 1.0e-7);

    // Re-preparing sets the shared phases, and their display copy, back to zero.
    h.processor.prepareToPlay (rate, 512);
    EXPECT_EQ (clock.phase[0], 0.0);
    EXPECT_EQ (h.processor.displayLfoPhases[0].load(), 0.0);
}
