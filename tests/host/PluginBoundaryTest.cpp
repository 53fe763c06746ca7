/*
 * Checks how the built VST3 bundle describes itself and behaves at the host boundary. A scan
 * without loading reports the format, name, maker, version, category and channel counts. A loaded
 * instance is checked for its buses, its tail length, silence without notes, finite output across
 * sample rates and block sizes, exact silence under bypass, and a state that survives a
 * self-restore and a garbage chunk.
 */
#include "HostedPluginTest.h"
#include "Vst3BusInfo.h"

TEST (HostScan, DescribesAnInstrumentFromFennmoor)
{
    juce::String error;
    auto found = HostedPlugin::scan (error);
    // The scan must find exactly one plug-in description; the scan's error text is printed if it
    // does not.
    ASSERT_EQ (found.size(), 1) << error;

    const auto& d = *found[0];
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.name, "Tarnwick");
    EXPECT_EQ (d.manufacturerName, "Fennmoor");
    EXPECT_EQ (d.version, "1.0.4");
    EXPECT_TRUE (d.category.contains ("Instrument")) << d.category;
    EXPECT_TRUE (d.category.contains ("Synth")) << d.category;
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
}

using HostedInstance = HostedPluginTest;

TEST_F (HostedInstance, HasOneStereoOutputAndAMidiInput)
{
    auto& instance = plugin->instance();
    EXPECT_EQ (instance.getName(), "Tarnwick");
    EXPECT_EQ (instance.getBusCount (true), 0);
    ASSERT_EQ (instance.getBusCount (false), 1);
    EXPECT_EQ (instance.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance.acceptsMidi());
    EXPECT_FALSE (instance.producesMidi());

    // The instance has no audio input bus, so the MIDI input shows up only as a VST3 event bus,
    // with 16 channels.
    const auto eventBuses = eventInputBuses (instance);
    ASSERT_EQ (eventBuses.size(), 1u);
    EXPECT_EQ (eventBuses[0].name, "MIDI Input");
    EXPECT_EQ (eventBuses[0].channelCount, 16);
}

TEST_F (HostedInstance, ReportsFiveSecondTail)
{
    plugin->prepare (48000.0, 512);
    EXPECT_DOUBLE_EQ (plugin->instance().getTailLengthSeconds(), 5.0);
}

TEST_F (HostedInstance, RendersFiniteSilenceWithoutNotes)
{
    plugin->prepare (48000.0, 512);
    const auto output = plugin->render (16);
    EXPECT_TRUE (HostedPlugin::allFinite (output));
    EXPECT_EQ (HostedPlugin::peak (output), 0.0f);
}

TEST_F (HostedInstance, StaysFiniteWithNotesAtEverySampleRateAndBlockSize)
{
    // Block sizes include 1 and 333, which is not a power of two, and 4096 at the highest rate.
    const std::pair<double, int> configurations[] = {
        { 44100.0, 512 }, { 48000.0, 1 }, { 96000.0, 333 }, { 192000.0, 4096 }
    };
    for (const auto& [rate, blockSize] : configurations)
    {
        plugin->prepare (rate, blockSize);
        plugin->noteOn (60, 1.0f);
        // The second note starts half a block in: at offset 256 for 512, and at offset 0 for a
        // block size of 1.
        plugin->noteOn (64, 0.5f, blockSize / 2);
        auto output = plugin->render (4);
        plugin->noteOff (60);
        plugin->noteOff (64);
        // The held render is overwritten, so only the release part is checked for finite samples.
        output = plugin->render (4);
        EXPECT_TRUE (HostedPlugin::allFinite (output)) << rate << " Hz, " << blockSize;
        // Releasing before the next prepare lets each configuration start fresh at its own rate.
        plugin->instance().releaseResources();
    }
}

TEST_F (HostedInstance, BypassUsesTheFrameworksParameterAndStaysSilent)
{
    auto* bypass = plugin->instance().getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    plugin->prepare (48000.0, 256);

    bypass->setValueNotifyingHost (1.0f);
    plugin->noteOn (60);
    auto output = plugin->render (4);
    EXPECT_EQ (HostedPlugin::peak (output), 0.0f);

    bypass->setValueNotifyingHost (0.0f);
    output = plugin->render (4);
    EXPECT_TRUE (HostedPlugin::allFinite (output));
}

TEST_F (HostedInstance, RestoresItsOwnStateAndIgnoresGarbage)
{
    plugin->prepare (48000.0, 256);
    const auto state = plugin->getState();
    ASSERT_GT (state.getSize(), 0u);

    plugin->setState (state);
    const char garbage[] = "definitely not a VST3 state";
    // The garbage chunk must be ignored: the state read back at the end must match, byte for byte,
    // the bytes saved before it.
    plugin->setState (juce::MemoryBlock (garbage, sizeof (garbage)));

    EXPECT_TRUE (HostedPlugin::allFinite (plugin->render (2)));
    EXPECT_EQ (plugin->getState(), state);
}
