/*
 * Tests DisplayFifo, a stereo sample queue between an audio writer and a reader. push copies a
 * buffer in only while the enabled flag is set, and pull copies out up to a requested count per
 * channel and returns how many it gave. The tests cover the disabled path, mono duplication with
 * overflow, and ordering across a writer thread.
 */
#include <gtest/gtest.h>
#include "processor/DisplayFifo.h"

#include <thread>
#include <vector>

TEST (DisplayFifo, WritesNothingWhileDisabled)
{
    DisplayFifo fifo;
    juce::AudioBuffer<float> b (2, 256);
    b.clear();
    fifo.push (b);
    EXPECT_EQ (fifo.fifo.getNumReady(), 0);
}

TEST (DisplayFifo, MonoFillsBothChannelsAndOverflowIsDropped)
{
    DisplayFifo fifo;
    fifo.enabled = true;
    juce::AudioBuffer<float> mono (1, 10000);
    for (int i = 0; i < mono.getNumSamples(); ++i)
        mono.setSample (0, i, (float) i);
    // Two pushes of 10000 samples overfill it, and the ready count stops one under the total size,
    // the most the underlying FIFO holds.
    fifo.push (mono);
    fifo.push (mono);
    EXPECT_EQ (fifo.fifo.getNumReady(), fifo.fifo.getTotalSize() - 1);

    std::vector<float> l (DisplayFifo::capacity), r (DisplayFifo::capacity);
    const auto n = fifo.pull (l.data(), r.data(), DisplayFifo::capacity);
    ASSERT_EQ (n, DisplayFifo::capacity - 1);
    for (int i = 0; i < n; ++i)
    {
        // Every read matches the first push's ramp from index 0, so the oldest samples are kept
        // and the excess is dropped.
        ASSERT_EQ (l[(size_t) i], (float) (i % 10000));
        ASSERT_EQ (r[(size_t) i], l[(size_t) i]);
    }
}

TEST (DisplayFifo, CarriesFramesInOrderAcrossThreads)
{
    DisplayFifo fifo;
    fifo.enabled = true;
    constexpr int blocks = 400, blockLength = 256;
    std::atomic<bool> writerDone{ false };

    std::thread writer (
        [&]
        {
            juce::AudioBuffer<float> b (2, blockLength);
            for (int block = 0; block < blocks; ++block)
            {
                for (int i = 0; i < blockLength; ++i)
                {
                    const auto value = (float) (block * blockLength + i);
                    b.setSample (0, i, value);
                    b.setSample (1, i, -value);
                }
                fifo.push (b);
                std::this_thread::yield();
            }
            writerDone = true;
        });

    std::vector<float> l (1024), r (1024);
    float last = -1.0f;
    int received = 0;
    bool ordered = true;
    while (true)
    {
        // The flag is read before pulling, so an empty pull after the writer finished means
        // everything it pushed has been drained.
        const auto done = writerDone.load();
        const auto n = fifo.pull (l.data(), r.data(), 1024);
        for (int i = 0; i < n; ++i)
        {
            // Dropped blocks may leave gaps, so only strictly rising order and the right channel's
            // negation are checked.
            ordered = ordered && l[(size_t) i] > last && r[(size_t) i] == -l[(size_t) i];
            last = l[(size_t) i];
        }
        received += n;
        if (done && n == 0)
            break;
    }
    writer.join();

    EXPECT_TRUE (ordered);
    EXPECT_GT (received, 0);
    EXPECT_LE (received, blocks * blockLength);
}
