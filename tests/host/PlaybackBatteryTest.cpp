#include "Battery.h"
#include "HostedPluginTest.h"

// Playing as a session does: every factory preset, bypass switched with notes held, mono and
// stereo outputs, the processor reset while notes ring, and a latched arpeggiator stopped the
// way a host stops it.

namespace
{
using namespace battery;

juce::var factoryBank()
{
    const auto file = juce::File (TARNWICK_SOURCE_DIR).getChildFile ("resources/synth_presets_system.json");
    return juce::JSON::parse (file.loadFileAsString())["presets"];
}

// Writes one bank record into the hosted parameters by id; every id must be published.
void applyPreset (HostedPlugin& plugin, const juce::var& preset)
{
    auto* values = preset["parameters"].getDynamicObject();
    ASSERT_NE (values, nullptr) << preset["id"].toString();
    for (const auto& property : values->getProperties())
        EXPECT_TRUE (plugin.setPlainValue (property.name.toString(), (double) property.value))
            << preset["id"].toString() << ": " << property.name.toString();
}

using HostedPresets = HostedPluginTest;

// The whole bank behind TARNWICK_FULL_BATTERY=1; every fifth preset otherwise. Each record
// latches its arpeggiator; the latch is switched off after applying it, so that the note-offs
// themselves must end every note. The chord plays with the preset's effects.
TEST_F (HostedPresets, EveryFactoryPresetPlaysAPhraseAndEndsInsideTheTail)
{
    const auto bank = factoryBank();
    ASSERT_EQ (bank.size(), 125);
    plugin->prepare (48000.0, 512);

    const int stride = fullSweep() ? 1 : 5;
    for (int i = 0; i < bank.size(); i += stride)
    {
        const auto& preset = bank[i];
        const auto scenario = "preset " + preset["id"].toString() + " \"" + preset["name"].toString() + "\"";
        applyPreset (*plugin, preset);
        unlatch (*plugin);

        OutputWatch watch;
        for (int note : { 48, 60, 64, 67 })
            plugin->noteOn (note, 0.9f);
        float held = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            const auto output = plugin->renderBlock (512);
            watch.add (output);
            held = std::max (held, peakOf (output));
        }
        EXPECT_GT (held, 1.0e-3f) << scenario << ": the chord did not sound";

        // Many presets' reverb and echoes ring on past the reported five seconds by design (a
        // large hall fades by about 20 dB a second); the voices themselves must end inside it.
        for (int note : { 48, 60, 64, 67 })
            plugin->noteOff (note);
        setPlain (*plugin, { { "delayEnable", 0 }, { "reverbEnable", 0 }, { "modEnable", 0 } });
        EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 512))
            << scenario << ": a voice still sounds at the end of the tail";
        watch.expectClean (scenario);
    }
}

using HostedPlaybackBattery = HostedPluginTest;

TEST_F (HostedPlaybackBattery, BypassSwitchedOnAndOffWithNotesHeld)
{
    auto* bypass = plugin->instance().getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    plugin->prepare (48000.0, 256);
    unlatch (*plugin);
    OutputWatch watch;

    for (int note : { 48, 60, 67 })
        plugin->noteOn (note);
    for (int block = 0; block < 60; ++block)
    {
        if (block % 20 == 5)
            bypass->setValueNotifyingHost (1.0f);
        if (block % 20 == 12)
            bypass->setValueNotifyingHost (0.0f);
        if (block == 25)
            plugin->noteOff (60); // released while bypassed

        const auto output = plugin->renderBlock (256);
        watch.add (output);
        if (block % 20 > 5 && block % 20 <= 12)
            EXPECT_EQ (peakOf (output), 0.0f) << "block " << block << " is bypassed";
    }
    bypass->setValueNotifyingHost (0.0f);

    for (int note : { 48, 67 })
        plugin->noteOff (note);
    EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 256));
    watch.expectClean ("bypass with held notes");

    OutputWatch after;
    EXPECT_TRUE (playPhrase (*plugin, after, 256, 0.2)) << "plays again after bypass";
    after.expectClean ("after bypass");
}

TEST_F (HostedPlaybackBattery, MonoAndStereoOutputLayouts)
{
    auto& instance = plugin->instance();
    for (const auto& layout : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        const auto scenario = "output " + layout.getDescription();
        instance.releaseResources();
        juce::AudioProcessor::BusesLayout buses;
        buses.outputBuses.add (layout);
        ASSERT_TRUE (instance.setBusesLayout (buses)) << scenario;
        plugin->prepare (44100.0, 300);
        unlatch (*plugin);
        ASSERT_EQ (plugin->numOutputChannels(), layout.size()) << scenario;

        OutputWatch watch;
        EXPECT_TRUE (playPhrase (*plugin, watch, 300, 0.3)) << scenario;
        watch.expectClean (scenario);
    }

    juce::AudioProcessor::BusesLayout surround;
    surround.outputBuses.add (juce::AudioChannelSet::create5point1());
    instance.releaseResources();
    EXPECT_FALSE (instance.checkBusesLayoutSupported (surround));
}

TEST_F (HostedPlaybackBattery, ResetWhileNotesRing)
{
    plugin->prepare (48000.0, 256);
    unlatch (*plugin);
    setPlain (*plugin, { { "ampRelease", 2.0 }, { "reverbEnable", 1 }, { "delayEnable", 1 } });
    OutputWatch watch;

    for (int note : { 45, 57, 64 })
        plugin->noteOn (note);
    for (int block = 0; block < 40; ++block)
        watch.add (plugin->renderBlock (256));
    for (int note : { 45, 57 })
        plugin->noteOff (note); // ringing in their release; 64 still held
    watch.add (plugin->renderBlock (256));

    plugin->instance().reset();

    // After a reset nothing from before may sound: not the held note, not the releases.
    EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 256));
    watch.expectClean ("reset while notes ring");
    plugin->noteOff (64);

    OutputWatch after;
    EXPECT_TRUE (playPhrase (*plugin, after, 256, 0.2)) << "plays again after the reset";
    after.expectClean ("after the reset");
}

// Hosts stop by sending all-notes-off; that must end notes the arpeggiator has latched.
TEST_F (HostedPlaybackBattery, LatchedArpeggiatorStopsOnAllNotesOff)
{
    plugin->prepare (48000.0, 256);
    setPlain (*plugin, { { "arpEnable", 1 }, { "arpLatch", 1 } });
    OutputWatch watch;

    for (int note : { 48, 52, 55 })
        plugin->noteOn (note);
    for (int block = 0; block < 20; ++block)
        watch.add (plugin->renderBlock (256));
    for (int note : { 48, 52, 55 })
        plugin->noteOff (note);
    float latchedPeak = 0.0f;
    for (int block = 0; block < 80; ++block)
    {
        const auto output = plugin->renderBlock (256);
        watch.add (output);
        latchedPeak = std::max (latchedPeak, peakOf (output));
    }
    EXPECT_GT (latchedPeak, 1.0e-3f) << "the latch keeps playing after the keys are up";

    for (int channel = 1; channel <= 16; ++channel)
        plugin->addMidi (juce::MidiMessage::allNotesOff (channel));
    EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 256));
    watch.expectClean ("latched arpeggiator stopped");
}
} // namespace
