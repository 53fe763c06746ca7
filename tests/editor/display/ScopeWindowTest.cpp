/*
 * Tests computeScopeWindow, which reads the newest samples a voice wrote into a ScopeBuffer ring
 * and fills a ScopeWindow. The window holds one period of the wave positioned on a rising zero
 * crossing, plus its period, peak, start count and a status. ScopeRig owns a buffer, a window and
 * the scratch array the function takes, and its write fills the ring as a writer would. The
 * threading test races a real writer thread against computeScopeWindow to show that a valid window
 * never mixes samples from different laps of the ring.
 */
#include <gtest/gtest.h>
#include "editor/display/ScopeWindow.h"
#include "engine/voice/ScopeBuffer.h"

#include <cmath>
#include <atomic>
#include <memory>
#include <thread>

namespace
{
struct ScopeRig
{
    std::unique_ptr<ScopeBuffer> buffer = std::make_unique<ScopeBuffer>();
    std::unique_ptr<ScopeWindow> window = std::make_unique<ScopeWindow>();
    // The scratch array is sized 2 × maxPeriod + 1, the oldest sample the window reads.
    std::array<float, 2 * ScopeWindow::maxPeriod + 1> scratch{};

    // Writes a sine for the counts written so far, as the owning voice would.
    void write (double frequency, double fs, uint64_t writeIndex, float amplitude = 0.8f)
    {
        buffer->displayFrequency = (float) frequency;
        buffer->sampleRate = fs;
        // Only the newest ringSize counts are written, since older counts share slots with them;
        // each count's slot is count & ringMask.
        const auto first = writeIndex > (uint64_t) ScopeBuffer::ringSize ? writeIndex - ScopeBuffer::ringSize : 0;
        for (auto c = first; c < writeIndex; ++c)
            buffer->ring[(size_t) (c & ScopeBuffer::ringMask)] =
                amplitude * (float) std::sin (6.283185307179586 * frequency * (double) (c % 48000u) / fs + 0.3);
        buffer->writeIndex = writeIndex;
    }

    ScopeWindow::Status compute()
    {
        computeScopeWindow (*buffer, *window, scratch);
        return window->status;
    }
};
} // namespace

TEST (ScopeWindow, ShowsOnePeriodFromARisingZeroCrossing)
{
    // Write positions past 2^32 check that counts wider than 32 bits still work.
    for (const uint64_t writeIndex : { (uint64_t) 6000, (uint64_t) 1 << 32, ((uint64_t) 1 << 32) + 12345 })
    {
        ScopeRig rig;
        rig.write (440.0, 48000.0, writeIndex);
        ASSERT_EQ (rig.compute(), ScopeWindow::Status::valid) << writeIndex;
        const auto& w = *rig.window;
        // 48000/440 ≈ 109.09 rounds down to a 109-sample period, and the rising crossing falls
        // between points 108 and 109.
        EXPECT_EQ (w.period, 109);
        EXPECT_GE (w.samples[109], 0.0f);
        EXPECT_LT (w.samples[108], 0.0f);
        EXPECT_NEAR (w.peak, 0.8f, 0.01f);
        EXPECT_NEAR (w.samples[0], 0.0f, 0.05f); // one period back is also near the crossing
    }
}

TEST (ScopeWindow, IsFlatWithoutVoiceRateOrHistory)
{
    ScopeRig rig;
    rig.write (0.0, 48000.0, 6000);
    EXPECT_EQ (rig.compute(), ScopeWindow::Status::flat);
    rig.write (440.0, 0.0, 6000);
    EXPECT_EQ (rig.compute(), ScopeWindow::Status::flat);
    // At 440 Hz the window needs 64 + 2 × 109 = 282 counts of history, so 281 is still flat.
    rig.write (440.0, 48000.0, 64 + 2 * 109 - 1);
    EXPECT_EQ (rig.compute(), ScopeWindow::Status::flat);
    rig.write (440.0, 48000.0, 64 + 2 * 109);
    EXPECT_EQ (rig.compute(), ScopeWindow::Status::valid);
}

TEST (ScopeWindow, LongPeriodsAreCappedSoTheWindowFitsTheRing)
{
    ScopeRig rig;
    // 48000/4096 ≈ 11.7 Hz has a 4096-sample period, which is beyond the cap.
    rig.write (48000.0 / 4096.0, 48000.0, 50000);
    ASSERT_EQ (rig.compute(), ScopeWindow::Status::valid);
    EXPECT_EQ (rig.window->period, ScopeWindow::maxPeriod);
    // Oldest sample read plus the writer margin still lies inside the ring.
    EXPECT_LE (2 * ScopeWindow::maxPeriod + 1 + ScopeWindow::writerMargin, ScopeBuffer::ringSize);
}

TEST (ScopeWindow, InterpolatesBetweenSamples)
{
    ScopeRig rig;
    rig.write (440.0, 48000.0, 6000);
    ASSERT_EQ (rig.compute(), ScopeWindow::Status::valid);
    const auto& w = *rig.window;
    // sampleAt interpolates linearly between neighbouring points, and whole positions return the
    // point itself.
    EXPECT_FLOAT_EQ (w.sampleAt (10.0), w.samples[10]);
    EXPECT_FLOAT_EQ (w.sampleAt (10.25), w.samples[10] + (w.samples[11] - w.samples[10]) * 0.25f);
    EXPECT_FLOAT_EQ (w.sampleAt (109.0), w.samples[109]);
}

TEST (ScopeWindow, GainJumpsFirstThenEasesTowardsTheTarget)
{
    // The target is 0.85 × height / peak = 170. From 0 the gain jumps there; otherwise it closes
    // 35 % of the gap, 100 + 70 × 0.35 = 124.5.
    EXPECT_FLOAT_EQ (nextScopeGain (0.0f, 0.5f, 100.0f), 170.0f);
    EXPECT_FLOAT_EQ (nextScopeGain (100.0f, 0.5f, 100.0f), 100.0f + 70.0f * 0.35f);
}

namespace
{
// A value that differs from one sample count to the next, so a sample read from the wrong
// lap of the ring shows.
float countValue (uint64_t count) { return (float) ((count * 2654435761u) & 0xffffu) / 65536.0f - 0.5f; }
} // namespace

TEST (ScopeWindowThreading, AValidWindowNeverHoldsSamplesTheWriterHasOverwritten)
{
    ScopeRig rig;
    auto& buffer = *rig.buffer;
    buffer.sampleRate = 48000.0;
    // The longest window reads the most history, so it runs closest to the writer's position.
    buffer.displayFrequency = (float) (48000.0 / 4096.0); // the longest window
    std::atomic<bool> stop{ false };

    std::thread writer (
        [&]
        {
            uint64_t count = 0;
            while (! stop.load (std::memory_order_relaxed))
            {
                // Each count stores its own value and then publishes writeIndex, both with relaxed
                // ordering.
                buffer.ring[(size_t) (count & ScopeBuffer::ringMask)].store (countValue (count),
                                                                             std::memory_order_relaxed);
                buffer.writeIndex.store (++count, std::memory_order_relaxed);
            }
        });

    // Wait until the writer has lapped the ring twice, so every slot has been overwritten at least
    // once.
    while (buffer.writeIndex.load() < 2 * ScopeBuffer::ringSize)
        std::this_thread::yield();

    int valid = 0, overwritten = 0, torn = 0;
    // Each of the 400 reads must come back valid or overwritten. A valid window must hold
    // countValue of its own counts, from startCount to startCount + period + 1.
    for (int run = 0; run < 400; ++run)
    {
        rig.compute();
        if (rig.window->status == ScopeWindow::Status::overwritten)
        {
            ++overwritten;
            continue;
        }
        if (rig.window->status != ScopeWindow::Status::valid)
            continue;
        ++valid;
        for (int k = 0; k <= rig.window->period + 1; ++k)
            if (rig.window->samples[(size_t) k] != countValue (rig.window->startCount + (uint64_t) k))
            {
                ++torn;
                break;
            }
    }
    stop = true;
    writer.join();
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (valid + overwritten, 400);
}
