#include "HostedPluginTest.h"

using HostedPlayback = HostedPluginTest;

// A chord played through the built bundle: it sounds, stays finite and under the limiter's
// ceiling, and is silent again well inside the reported tail once the keys are released.
TEST_F (HostedPlayback, ChordSoundsWithinTheCeilingAndEndsInsideTheTail)
{
    plugin->prepare (48000.0, 512);

    // The default arpeggiator latches held notes; this scenario plays the chord directly.
    for (const auto& [id, value] : { std::pair{ "arpEnable", 0.0f }, std::pair{ "ampSustain", 0.8f } })
    {
        auto* parameter = plugin->parameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (value);
    }

    for (int note : { 48, 60, 64, 67, 72 })
        plugin->noteOn (note, 1.0f, 0);
    const auto held = plugin->render (48); // about half a second

    EXPECT_TRUE (HostedPlugin::allFinite (held));
    EXPECT_GT (HostedPlugin::peak (held), 0.05f);
    EXPECT_LE (HostedPlugin::peak (held), 0.891f);

    for (int note : { 48, 60, 64, 67, 72 })
        plugin->noteOff (note, 100);
    const auto tail = plugin->render (94); // about one second

    EXPECT_TRUE (HostedPlugin::allFinite (tail));
    juce::AudioBuffer<float> end (tail.getNumChannels(), 512 * 24);
    for (int ch = 0; ch < tail.getNumChannels(); ++ch)
        end.copyFrom (ch, 0, tail, ch, tail.getNumSamples() - end.getNumSamples(), end.getNumSamples());
    EXPECT_LT (HostedPlugin::peak (end), 1.0e-5f) << "the last quarter second of the tail";
}
