#include "Battery.h"
#include "HostedPluginTest.h"

#include <atomic>
#include <random>
#include <thread>

// Host automation while notes play: dense ramps on a few parameters, every parameter moving at
// once, and values written from the message thread while another thread processes.

namespace
{
using namespace battery;

const char* const automatedIds[] = { "f1Cutoff",      "f1Resonance", "osc1Wave",  "osc2Mix", "reverbMix",
                                     "delayFeedback", "lfo1Depth",   "eqMidGain", "drive",   "outputVolume" };

class HostedAutomation : public HostedPluginTest
{
protected:
    void holdChord()
    {
        for (int note : chord)
            plugin->noteOn (note, 0.9f);
    }

    void releaseChord()
    {
        for (int note : chord)
            plugin->noteOff (note);
    }

    static constexpr int chord[] = { 36, 48, 55, 60, 63, 70 };
    std::mt19937 random{ 20240611u };
    std::uniform_real_distribution<float> unit{ 0.0f, 1.0f };
};

TEST_F (HostedAutomation, TenParametersEvery32SamplesWhileNotesPlay)
{
    plugin->prepare (48000.0, 32);
    setPlain (*plugin, { { "delayEnable", 1 }, { "reverbEnable", 1 }, { "eqMidEnable", 1 }, { "lfo1Target", 31 } });
    unlatch (*plugin);

    std::vector<juce::AudioProcessorParameter*> automated;
    for (auto* id : automatedIds)
    {
        automated.push_back (plugin->parameter (id));
        ASSERT_NE (automated.back(), nullptr) << id;
    }

    OutputWatch watch;
    holdChord();
    for (int block = 0; block < 3000; ++block) // two seconds
    {
        for (auto* parameter : automated)
            parameter->setValueNotifyingHost (unit (random));
        watch.add (plugin->renderBlock (32));
    }
    releaseChord();

    EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 32));
    watch.expectClean ("ten parameters automated");
}

TEST_F (HostedAutomation, EveryParameterAtOnceWhileNotesPlay)
{
    plugin->prepare (44100.0, 128);
    const auto parameters = ownParameters (*plugin);
    auto* latch = plugin->parameter ("arpLatch");
    ASSERT_NE (latch, nullptr);

    OutputWatch watch;
    for (int block = 0; block < 800; ++block)
    {
        if (block % 100 == 0)
            holdChord();
        if (block % 100 == 60)
            releaseChord();
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost (unit (random));
        watch.add (plugin->renderBlock (128));
    }

    // The random values may have latched the arpeggiator; a note-off alone must end the rest.
    // Echoes and reverb at random settings may rightly ring far longer than any tail (a delay
    // feedback of 0.95 does), so they are switched off for the hung-note check: what is left to
    // end inside the tail is the voices.
    latch->setValueNotifyingHost (0.0f);
    setPlain (*plugin, { { "delayEnable", 0 }, { "reverbEnable", 0 }, { "modEnable", 0 } });
    releaseChord();
    watch.add (plugin->renderBlock (128));
    EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 128));
    watch.expectClean ("every parameter automated");
}

TEST_F (HostedAutomation, MessageThreadWritesWhileAnotherThreadProcesses)
{
    plugin->prepare (48000.0, 128);
    unlatch (*plugin);
    auto parameters = ownParameters (*plugin);
    // The latch stays off so the tail check below holds.
    parameters.erase (std::remove (parameters.begin(), parameters.end(), plugin->parameter ("arpLatch")),
                      parameters.end());

    // The two threads wait on each other's progress, not on the clock: the writes begin after the
    // first block and the blocks go on until the last write, so on however busy a machine every
    // write meets a running audio thread. At least 1500 blocks and 1600 writes.
    constexpr int leastBlocks = 1500, leastWrites = 1600;
    OutputWatch watch;
    std::atomic<int> blocks{ 0 };
    std::atomic<bool> writing{ true };
    holdChord();
    std::thread audioThread (
        [&]
        {
            while (writing || blocks < leastBlocks)
            {
                watch.add (plugin->renderBlock (128));
                ++blocks;
            }
        });

    while (blocks == 0)
        std::this_thread::yield();
    int writes = 0;
    while (writes < leastWrites || blocks < leastBlocks)
    {
        for (int i = 0; i < 16; ++i)
            parameters[(size_t) random() % parameters.size()]->setValueNotifyingHost (unit (random));
        writes += 16;
        std::this_thread::yield();
    }
    writing = false;
    audioThread.join();

    // As above: echoes and reverb at random settings may ring past any tail.
    setPlain (*plugin, { { "delayEnable", 0 }, { "reverbEnable", 0 }, { "modEnable", 0 } });
    releaseChord();
    EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 128));
    watch.expectClean ("values written from the message thread");
}
} // namespace
