/*
 * Runs the reverb at 48 kHz in 480-sample blocks and checks bypass, clearing of the tail on
 * re-enable, pre-delay timing, ducking, gating after the hold, and mono handling. Every test
 * starts from settingsFor, which changes only the mode, and the fixture prepares one reverb per
 * test. Where a test compares two runs, it prepares a second, separate ReverbFx so that neither
 * run sees the other's state.
 */
#include <gtest/gtest.h>
#include "engine/ChoiceTypes.h"
#include "engine/effects/ReverbFx.h"
#include "EffectTestSignals.h"

using namespace effecttest;

namespace
{
constexpr double sampleRate = 48000.0;
// 480 samples is 10 ms at 48 kHz, so the hold, glide and release times below span several blocks.
constexpr int blockSize = 480;

// Shared starting point for every test; holdMs of 20 is the hold that the gate and duck timings
// below are measured against.
ReverbFx::Settings settingsFor (ReverbMode mode)
{
    ReverbFx::Settings s;
    s.enabled = true;
    s.mode = static_cast<int> (mode);
    s.mix = 1.0f;
    s.size = 0.8f;
    s.decay = 0.8f;
    s.duck = 1.0f;
    s.holdMs = 20.0f;
    return s;
}

void run (ReverbFx& reverb, juce::AudioBuffer<float>& buffer, const ReverbFx::Settings& settings)
{
    processInBlocks (buffer, blockSize, [&] (juce::AudioBuffer<float>& block) { reverb.process (block, settings); });
}

// Looks only at channel 0 and treats anything below 1e-9 as silence; returns -1 if nothing rises
// above that.
int firstNonZeroAfter (const juce::AudioBuffer<float>& buffer, int from)
{
    for (int i = from; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (0, i)) > 1.0e-9f)
            return i;
    return -1;
}

struct ReverbFixture : ::testing::Test
{
    void SetUp() override { reverb.prepare (sampleRate, blockSize); }
    ReverbFx reverb;
};
} // namespace

// Disabled output must equal the input bit for bit. Then, after a loud shimmer run and one
// disabled block, re-enabling on silence must give exact zeros, so no earlier tail may survive the
// disabled block.
TEST_F (ReverbFixture, DisabledPassesAndReEnableCarriesNoOldTail)
{
    const auto input = makeNoise (2, 4 * blockSize);
    auto output = input;
    auto off = settingsFor (ReverbMode::hall);
    off.enabled = false;
    run (reverb, output, off);
    EXPECT_TRUE (bitIdentical (input, output));

    auto loud = makeNoise (2, 20 * blockSize);
    run (reverb, loud, settingsFor (ReverbMode::shimmer));
    juce::AudioBuffer<float> nothing (2, blockSize);
    nothing.clear();
    run (reverb, nothing, off);

    juce::AudioBuffer<float> silence (2, 20 * blockSize);
    silence.clear();
    run (reverb, silence, settingsFor (ReverbMode::hall));
    EXPECT_EQ (peakIn (silence, 0, silence.getNumSamples()), 0.0f);
}

TEST_F (ReverbFixture, PreDelayShiftsTheOnset)
{
    // Each onset comes from a fresh reverb, so one measurement's tail cannot leak into the next.
    auto onsetWith = [] (float preDelayMs)
    {
        ReverbFx r;
        r.prepare (sampleRate, blockSize);
        auto settings = settingsFor (ReverbMode::hall);
        settings.preDelayMs = preDelayMs;
        juce::AudioBuffer<float> buffer (2, 30 * blockSize);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        run (r, buffer, settings);
        // Starts at sample 1 to step past the impulse itself at sample 0.
        return firstNonZeroAfter (buffer, 1);
    };

    const auto direct = onsetWith (0.0f);
    ASSERT_GT (direct, 0);
    // At 48 kHz, 100 ms is 4800 samples; 200 ms would be 9600, but the test expects 9596.
    // Subtracting the zero-pre-delay onset removes the reverb's own latency.
    EXPECT_EQ (onsetWith (100.0f) - direct, 4800);
    EXPECT_EQ (onsetWith (200.0f) - direct, 9600 - 4); // limited to 0.2 s minus 4 samples
}

TEST_F (ReverbFixture, DuckingSilencesTheWetWhileTheDryIsLoud)
{
    // A square wave of ±0.5 with a 100-sample period for 0.5 s, followed by 0.5 s of silence.
    const int loudSamples = 24000;
    juce::AudioBuffer<float> buffer (2, loudSamples + 24000);
    buffer.clear();
    for (int i = 0; i < loudSamples; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, (i / 50) % 2 == 0 ? 0.5f : -0.5f);
    const auto input = buffer;

    auto hall = buffer;
    ReverbFx plain;
    plain.prepare (sampleRate, blockSize);
    run (plain, hall, settingsFor (ReverbMode::hall));
    // The hall run of the same signal shows that the wet path would otherwise change the output.
    run (reverb, buffer, settingsFor (ReverbMode::ducked));

    // After the follower and the 20 ms duck glide have settled, only the dry signal is heard.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 1500; i < loudSamples; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "sample " << i;
    // From sample 1500 on (31.25 ms), the ducked output must equal the input exactly, while the
    // plain hall output differs from it at sample 12000.
    EXPECT_GT (std::abs (hall.getSample (0, 12000) - input.getSample (0, 12000)), 0.0f);

    // Once the dry signal stops the tail comes back (150 ms release).
    EXPECT_GT (peakIn (buffer, loudSamples + 9600, loudSamples + 19200), 1.0e-3f);
}

TEST_F (ReverbFixture, GateCutsTheTailAfterTheHold)
{
    // 100 ms of noise followed by 0.5 s of silence.
    const int burst = 4800;
    auto makeBurst = []
    {
        auto b = makeNoise (2, burst + 24000, 0.5f);
        b.clear (burst, 24000);
        return b;
    };

    auto gated = makeBurst();
    run (reverb, gated, settingsFor (ReverbMode::gated));
    ReverbFx plain;
    plain.prepare (sampleRate, blockSize);
    auto hall = makeBurst();
    run (plain, hall, settingsFor (ReverbMode::hall));

    // Open within the 20 ms hold, closed well after hold plus 15 ms release.
    EXPECT_GT (peakIn (gated, burst + 100, burst + 700), 1.0e-3f);
    // The early window lies about 2 to 15 ms after the burst, inside the 20 ms hold. The late
    // window starts 250 ms after it, and the hall run shows that a tail would still be audible
    // there without the gate.
    EXPECT_LT (peakIn (gated, burst + 12000, burst + 24000), 1.0e-5f);
    EXPECT_GT (peakIn (hall, burst + 12000, burst + 24000), 1.0e-3f);
}

// A mono run must give exactly the left channel of a stereo run whose two channels are both copies
// of the same signal.
TEST_F (ReverbFixture, MonoBufferGetsTheLeftWetChannel)
{
    auto mono = makeNoise (1, 10 * blockSize);
    auto stereo = juce::AudioBuffer<float> (2, mono.getNumSamples());
    stereo.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    stereo.copyFrom (1, 0, mono, 0, 0, mono.getNumSamples());

    ReverbFx other;
    other.prepare (sampleRate, blockSize);
    run (reverb, mono, settingsFor (ReverbMode::plate));
    run (other, stereo, settingsFor (ReverbMode::plate));
    for (int i = 0; i < mono.getNumSamples(); ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i)) << i;
}
