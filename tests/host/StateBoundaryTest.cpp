#include "HostedPluginTest.h"

#include <cmath>

// The plug-in's state as a host stores it: the VST3 component state, which the framework's
// hosting wraps as base64 in a "VST3PluginState" element. These scenarios read and edit the
// plug-in's own chunk inside it.

namespace
{
using HostedState = HostedPluginTest;

std::unique_ptr<juce::XmlElement> hostXml (const juce::MemoryBlock& hostState)
{
    return juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
}

std::unique_ptr<juce::XmlElement> pluginChunk (const juce::MemoryBlock& hostState)
{
    return HostedPlugin::ownChunk (hostState);
}

// The host state with the plug-in's chunk replaced by the given raw chunk bytes.
juce::MemoryBlock withPluginChunk (const juce::MemoryBlock& hostState, const juce::MemoryBlock& chunk)
{
    auto outer = hostXml (hostState);
    auto* component = outer->getChildByName ("IComponent");
    component->deleteAllTextElements();
    component->addTextElement (chunk.toBase64Encoding());

    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*outer, edited);
    return edited;
}

juce::MemoryBlock withPluginChunk (const juce::MemoryBlock& hostState, const juce::XmlElement& chunkXml)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (chunkXml, chunk);
    return withPluginChunk (hostState, chunk);
}

// The plug-in's own parameters: those the client publishes besides bypass and the MIDI
// controller parameters.
juce::Array<juce::AudioProcessorParameter*> ownParameters (HostedPlugin& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> own;
    for (auto* parameter : plugin.instance().getParameters())
        if (! parameter->getName (128).startsWith ("MIDI CC ") && parameter->getName (128) != "Bypass")
            own.add (parameter);
    return own;
}
} // namespace

TEST_F (HostedState, RoundTripCarriesEveryParameterAndThePresetId)
{
    const auto params = ownParameters (*plugin);
    ASSERT_EQ (params.size(), 161);

    juce::Random random (7);
    for (auto* parameter : params)
        parameter->setValueNotifyingHost (random.nextFloat());

    const auto state = plugin->getState();
    auto chunk = pluginChunk (state);
    ASSERT_NE (chunk, nullptr);
    EXPECT_EQ (chunk->getStringAttribute ("presetId"), "3fae9aea");
    EXPECT_EQ (chunk->getStringAttribute ("version"), "2");

    juce::String error;
    auto other = HostedPlugin::load (error);
    ASSERT_NE (other, nullptr) << error;
    other->setState (state);

    // Every value the plug-in holds comes back: the second instance saves the same chunk.
    auto again = pluginChunk (other->getState());
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (again->isEquivalentTo (chunk.get(), false));
    EXPECT_EQ (again->getNumChildElements(), 161);
    EXPECT_EQ (again->getStringAttribute ("presetId"), "3fae9aea");

    // And the host sees them. The first instance's host-side values are the unsnapped ones the
    // test set; a third instance restored from the second must show exactly the second's.
    auto third = HostedPlugin::load (error);
    ASSERT_NE (third, nullptr) << error;
    third->setState (other->getState());

    const auto restored = ownParameters (*other);
    const auto restoredAgain = ownParameters (*third);
    ASSERT_EQ (restored.size(), params.size());
    int differing = 0;
    for (int i = 0; i < restored.size(); ++i)
    {
        EXPECT_EQ (restoredAgain[i]->getValue(), restored[i]->getValue()) << restored[i]->getName (64);
        differing += std::abs (restored[i]->getValue() - restored[i]->getDefaultValue()) > 1e-3f ? 1 : 0;
    }
    EXPECT_GT (differing, 100) << "most parameters must have left their defaults for this test";
}

TEST_F (HostedState, ChunkSettingsAndPresetIdCrossTheBoundary)
{
    const auto state = plugin->getState();
    auto chunk = pluginChunk (state);
    ASSERT_NE (chunk, nullptr);
    chunk->setAttribute ("presetId", "");
    chunk->setAttribute ("voiceLimit", 0);
    chunk->setAttribute ("importedTables", "x");

    plugin->setState (withPluginChunk (state, *chunk));

    auto saved = pluginChunk (plugin->getState());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetId"), "");
    EXPECT_EQ (saved->getIntAttribute ("voiceLimit"), 1);
    EXPECT_FALSE (saved->hasAttribute ("importedTables"));
}

TEST_F (HostedState, HostileChunksLeaveEveryParameterFinite)
{
    const auto state = plugin->getState();
    auto chunk = pluginChunk (state);
    ASSERT_NE (chunk, nullptr);

    for (auto* element : chunk->getChildIterator())
        element->setAttribute ("value", "nan");
    plugin->setState (withPluginChunk (state, *chunk));

    juce::MemoryBlock doctype;
    {
        juce::MemoryOutputStream out (doctype, false);
        const juce::String text ("<!DOCTYPE PARAMETERS [<!ENTITY a \"1\">]><PARAMETERS voiceLimit=\"&a;\"/>");
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
    }
    plugin->setState (withPluginChunk (state, doctype));

    for (auto* parameter : plugin->instance().getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (64);

    plugin->prepare();
    plugin->noteOn (60);
    EXPECT_TRUE (HostedPlugin::allFinite (plugin->render (8)));
}
