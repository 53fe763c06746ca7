#include "Battery.h"
#include "HostedPluginTest.h"

// Lifecycle as hosts drive it: opening the bundle cold and warm, many instances side by side,
// activation cycles, and preparing again with or without a release in between, with notes
// sounding across every transition.

namespace
{
using namespace battery;

TEST (HostLifecycle, OpensColdAndWarmToTheSameStateAndSound)
{
    juce::MemoryBlock firstState;
    for (const auto* pass : { "cold", "warm" })
    {
        auto plugin = loadOrFail();
        ASSERT_NE (plugin, nullptr) << pass;
        plugin->prepare (48000.0, 256);
        unlatch (*plugin);

        OutputWatch watch;
        EXPECT_TRUE (playPhrase (*plugin, watch, 256, 0.25)) << pass;
        watch.expectClean (pass);

        plugin->instance().releaseResources();
        const auto state = plugin->getState();
        if (firstState.isEmpty())
            firstState = state;
        else
            EXPECT_EQ (state, firstState) << "a warm open must start where a cold one does";
    }
}

TEST (HostLifecycle, TwentyInstancesLiveSideBySideAndOneAfterAnother)
{
    std::vector<std::unique_ptr<HostedPlugin>> instances;
    for (int i = 0; i < 20; ++i)
    {
        instances.push_back (loadOrFail());
        ASSERT_NE (instances.back(), nullptr) << i;
        instances.back()->prepare (44100.0 + 100.0 * i, 128 + i);
        unlatch (*instances.back());
        instances.back()->noteOn (40 + i);
    }

    // Every instance renders in turn while all are alive; each must sound on its own.
    OutputWatch watch;
    for (int block = 0; block < 20; ++block)
        for (auto& instance : instances)
            watch.add (instance->renderBlock (instance->blockSize()));
    for (size_t i = 0; i < instances.size(); ++i)
        EXPECT_GT (peakOf (instances[i]->renderBlock (instances[i]->blockSize())), 1.0e-3f) << i;
    watch.expectClean ("twenty instances side by side");

    // Destroyed out of creation order, with a note still held.
    for (size_t i = 0; i < instances.size(); i += 2)
        instances[i].reset();
    instances.clear();

    for (int i = 0; i < 20; ++i)
    {
        auto plugin = loadOrFail();
        ASSERT_NE (plugin, nullptr) << i;
        if (i % 2 == 0)
        {
            plugin->prepare (48000.0, 64);
            plugin->noteOn (60);
            plugin->renderBlock (64);
        }
    }
}

TEST (HostLifecycle, ActivationCyclesWithNotesAcrossThem)
{
    auto plugin = loadOrFail();
    ASSERT_NE (plugin, nullptr);
    OutputWatch watch;

    for (int cycle = 0; cycle < 10; ++cycle)
    {
        plugin->prepare (cycle % 2 == 0 ? 48000.0 : 44100.0, 256);
        unlatch (*plugin);
        plugin->noteOn (48 + cycle);
        for (int b = 0; b < 8; ++b)
            watch.add (plugin->renderBlock (256));
        // Deactivated with the note still held: the next activation must not bring it back.
        plugin->instance().releaseResources();
    }

    plugin->prepare (48000.0, 256);
    EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 256)) << "a note held over deactivation kept sounding";
    watch.expectClean ("activation cycles");
}

// Hosts change the rate or block size with and without releasing first; the notes that were
// sounding must neither hang nor blow up, and the plug-in must play at the new settings.
TEST (HostLifecycle, PreparedAgainWithAndWithoutRelease)
{
    struct Step
    {
        double rate;
        int blockSize;
        bool releaseFirst;
    };
    const Step steps[] = { { 96000.0, 1024, true },   { 44100.0, 32, false }, { 44100.0, 32, false },
                           { 192000.0, 4096, false }, { 22050.0, 7, true },   { 48000.0, 512, false } };

    auto plugin = loadOrFail();
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (48000.0, 512);
    unlatch (*plugin);
    OutputWatch watch;

    for (const auto& step : steps)
    {
        plugin->noteOn (60);
        plugin->noteOn (67);
        for (int b = 0; b < 6; ++b)
            watch.add (plugin->renderBlock (plugin->blockSize()));

        if (step.releaseFirst)
            plugin->instance().releaseResources();
        plugin->prepare (step.rate, step.blockSize);

        plugin->noteOff (60);
        plugin->noteOff (67);
        const auto scenario = "prepared for " + juce::String (step.rate) + " Hz, " + juce::String (step.blockSize);
        EXPECT_TRUE (tailEndsInSilence (*plugin, watch, step.blockSize)) << scenario;

        OutputWatch phrase;
        EXPECT_TRUE (playPhrase (*plugin, phrase, step.blockSize, 0.1)) << scenario;
        phrase.expectClean (scenario);
    }
    watch.expectClean ("preparing again");
}
} // namespace
