#include "Battery.h"
#include "HostedPluginTest.h"

#include <random>
#include <thread>

// The processing matrix: every sample rate a host may run at, block sizes from 0 (with null
// buffers) to the prepared maximum, a chord from the first block to the last, and the blocks
// processed on a thread other than the one that prepared the plug-in.

namespace
{
using namespace battery;

constexpr int maxBlockSize = 8192;
const int fixedBlockSizes[] = { 0, 1, 17, 64, 511, 1024, 4096 };

// The sizes of one run: every fixed size once, then random ones, up to about `seconds`.
std::vector<int> blockSizesFor (double sampleRate, double seconds, unsigned seed)
{
    std::vector<int> sizes (std::begin (fixedBlockSizes), std::end (fixedBlockSizes));
    std::mt19937 random (seed);
    std::uniform_int_distribution<int> size (0, maxBlockSize);
    const auto wanted = (juce::int64) (seconds * sampleRate);
    juce::int64 total = 0;
    for (auto s : sizes)
        total += s;
    while (total < wanted || sizes.size() < 12)
    {
        sizes.push_back (size (random));
        total += sizes.back();
    }
    return sizes;
}

class ProcessingMatrix : public HostedPluginTest, public ::testing::WithParamInterface<double>
{
};

TEST_P (ProcessingMatrix, EveryBlockSizeOnAnotherThreadWithANoteFromFirstToLastBlock)
{
    const auto rate = GetParam();
    plugin->prepare (rate, maxBlockSize);
    unlatch (*plugin);

    const auto sizes = blockSizesFor (rate, 0.5, (unsigned) rate);
    OutputWatch watch;
    float heldPeak = 0.0f;
    bool nullBuffersAccepted = true, tailSilent = false;

    std::thread audioThread (
        [&]
        {
            for (size_t b = 0; b < sizes.size(); ++b)
            {
                const auto size = sizes[b];
                if (b == 0)
                    for (int note : { 48, 55, 64 })
                        plugin->noteOn (note, 1.0f);
                if (b + 1 == sizes.size())
                    for (int note : { 48, 55, 64 })
                        plugin->noteOff (note, size / 2);

                if (size == 0)
                    nullBuffersAccepted = plugin->processNullBuffers() && nullBuffersAccepted;

                const auto block = plugin->renderBlock (size);
                watch.add (block);
                heldPeak = std::max (heldPeak, peakOf (block));
            }
            tailSilent = tailEndsInSilence (*plugin, watch, 512);
        });
    audioThread.join();

    const auto scenario = "processing at " + juce::String (rate, 3) + " Hz";
    EXPECT_TRUE (nullBuffersAccepted) << scenario;
    EXPECT_GT (heldPeak, 0.01f) << scenario << ": the chord did not sound";
    EXPECT_TRUE (tailSilent) << scenario << ": still sounding at the end of the tail";
    watch.expectClean (scenario);
}

INSTANTIATE_TEST_SUITE_P (SampleRates, ProcessingMatrix,
                          ::testing::Values (22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0,
                                             12345.678),
                          [] (const auto& info) { return "Hz" + std::to_string ((int) info.param); });

using LongRuns = HostedPluginTest;

// Thousands of small blocks in a row with notes coming and going, as a session of minutes does.
TEST_F (LongRuns, FiveThousandBlocksWithChangingChords)
{
    plugin->prepare (48000.0, 64);
    unlatch (*plugin);

    OutputWatch watch;
    float heldPeak = 0.0f;
    constexpr int numBlocks = 5000, chordBlocks = 150;
    for (int b = 0; b < numBlocks; ++b)
    {
        const int root = 40 + (b / chordBlocks) % 24;
        if (b % chordBlocks == 0)
        {
            if (b > 0)
                for (int i = 0; i < 3; ++i)
                    plugin->noteOff (40 + (b / chordBlocks - 1) % 24 + i * 5);
            for (int i = 0; i < 3; ++i)
                plugin->noteOn (root + i * 5, 0.7f, 7 * i);
        }
        const auto block = plugin->renderBlock (64);
        watch.add (block);
        heldPeak = std::max (heldPeak, peakOf (block));
    }
    for (int i = 0; i < 3; ++i)
        plugin->noteOff (40 + ((numBlocks - 1) / chordBlocks) % 24 + i * 5);

    EXPECT_GT (heldPeak, 0.01f);
    EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 64));
    watch.expectClean ("five thousand blocks");
}
} // namespace
