#include "Battery.h"
#include "HostedPluginTest.h"

#include <random>

// State as hosts save and recall it: exact round trips, restoring while notes play, and chunks
// that are empty, cut short, damaged, random or written by an older version.

namespace
{
using namespace battery;

class HostedStateBattery : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        if (HasFatalFailure())
            return;
        plugin->prepare (48000.0, 256);
        parameters = ownParameters (*plugin);
    }

    // Values reach the plug-in with the next processed block, as they do in a host.
    void randomise()
    {
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost (unit (random));
        plugin->renderBlock (256);
    }

    std::vector<float> values() const
    {
        std::vector<float> result;
        for (auto* parameter : parameters)
            result.push_back (parameter->getValue());
        return result;
    }

    void expectValues (const std::vector<float>& expected, const char* scenario) const
    {
        ASSERT_EQ (expected.size(), parameters.size());
        for (size_t i = 0; i < parameters.size(); ++i)
            EXPECT_EQ (parameters[i]->getValue(), expected[i]) << scenario << ": " << parameters[i]->getName (64);
    }

    // Plays a little with a given chunk in place: no crash, invariants hold, notes end.
    void expectPlaysAfter (const juce::MemoryBlock& hostState, const juce::String& scenario)
    {
        plugin->setState (hostState);
        unlatch (*plugin);
        OutputWatch watch;
        EXPECT_TRUE (playPhrase (*plugin, watch, 256, 0.1, { 60, 64 })) << scenario;
        watch.expectClean (scenario);
    }

    std::vector<juce::AudioProcessorParameter*> parameters;
    std::mt19937 random{ 77u };
    std::uniform_real_distribution<float> unit{ 0.0f, 1.0f };
};

TEST_F (HostedStateBattery, GetRandomiseSetBringsEveryParameterBackExactly)
{
    for (int round = 0; round < 3; ++round)
    {
        // A saved value is the parameter's value rounded to its steps; after the first restore
        // every later one must give exactly the same values.
        const auto saved = plugin->getState();
        plugin->setState (saved);
        plugin->renderBlock (256);
        const auto before = values();

        randomise();
        plugin->setState (saved);
        plugin->renderBlock (256);

        expectValues (before, "after restoring");
        EXPECT_EQ (plugin->getState(), saved) << "get after set must give the same bytes";

        randomise(); // the next round starts from another sound
    }
}

TEST_F (HostedStateBattery, AnotherInstanceRestoresTheSameBytesAndValues)
{
    randomise();
    const auto saved = plugin->getState();
    plugin->setState (saved);
    plugin->renderBlock (256);
    const auto expected = values();

    juce::String error;
    auto other = HostedPlugin::load (error);
    ASSERT_NE (other, nullptr) << error;
    other->prepare (44100.0, 512);
    other->setState (saved);
    other->renderBlock (512);

    EXPECT_EQ (other->getState(), saved);
    const auto otherParameters = ownParameters (*other);
    ASSERT_EQ (otherParameters.size(), parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (otherParameters[i]->getValue(), expected[i]) << parameters[i]->getName (64);
}

TEST_F (HostedStateBattery, RestoredWhileNotesPlay)
{
    randomise();
    const auto other = plugin->getState();
    unlatch (*plugin);
    setPlain (*plugin, { { "arpEnable", 0 } });
    const auto plain = plugin->getState();

    OutputWatch watch;
    for (int note : { 48, 55, 62 })
        plugin->noteOn (note);
    for (int block = 0; block < 40; ++block)
    {
        if (block % 10 == 5)
            plugin->setState (block % 20 == 5 ? other : plain);
        watch.add (plugin->renderBlock (256));
    }

    plugin->setState (plain);
    for (int note : { 48, 55, 62 })
        plugin->noteOff (note);
    EXPECT_TRUE (tailEndsInSilence (*plugin, watch, 256));
    watch.expectClean ("state restored mid-play");
}

TEST_F (HostedStateBattery, DamagedChunksChangeNothingOrRestoreSafely)
{
    unlatch (*plugin);
    const auto hostState = plugin->getState();
    const auto chunk = componentChunk (hostState);
    ASSERT_GT (chunk.getSize(), 64u);
    const auto before = values();

    std::vector<std::pair<juce::String, juce::MemoryBlock>> damaged;
    damaged.emplace_back ("empty chunk", juce::MemoryBlock());
    for (auto length : { (size_t) 1, (size_t) 4, (size_t) 8, (size_t) 9, chunk.getSize() / 2, chunk.getSize() - 1 })
        damaged.emplace_back ("chunk cut to " + juce::String ((int) length),
                              juce::MemoryBlock (chunk.getData(), length));

    std::mt19937 bytes (5u);
    for (int i = 0; i < 8; ++i)
    {
        auto corrupted = chunk;
        for (int flip = 0; flip < 1 + i * 3; ++flip)
            corrupted[(size_t) bytes() % corrupted.getSize()] = (char) bytes();
        damaged.emplace_back ("corrupted chunk " + juce::String (i), corrupted);

        juce::MemoryBlock noise ((size_t) (1 + bytes() % 4096));
        for (size_t b = 0; b < noise.getSize(); ++b)
            noise[b] = (char) bytes();
        damaged.emplace_back ("random chunk " + juce::String (i), noise);
    }

    // A length field that promises more text than there is.
    auto lying = chunk;
    lying[4] = (char) 0x7f;
    lying[7] = (char) 0x7f;
    damaged.emplace_back ("chunk with a wrong length", lying);

    for (const auto& [scenario, bytesOfChunk] : damaged)
    {
        expectPlaysAfter (withComponentChunk (hostState, bytesOfChunk), scenario);
        plugin->setState (hostState); // the next case starts from the good state
    }

    // Random bytes where the host's own wrapper belongs.
    for (int i = 0; i < 4; ++i)
    {
        juce::MemoryBlock noise ((size_t) (1 + bytes() % 2048));
        for (size_t b = 0; b < noise.getSize(); ++b)
            noise[b] = (char) bytes();
        expectPlaysAfter (noise, "random host state " + juce::String (i));
    }

    plugin->setState (hostState);
    plugin->renderBlock (256);
    expectValues (before, "the good state after the damaged ones");
}

// An older version wrote fewer parameters, ids that no longer exist, attributes this version
// drops, and settings outside today's ranges.
TEST_F (HostedStateBattery, OlderVersionChunkRestoresWhatItHas)
{
    const auto hostState = plugin->getState();
    juce::XmlElement old ("PARAMETERS");
    old.setAttribute ("version", 1);
    old.setAttribute ("voiceLimit", 99);
    old.setAttribute ("standaloneTempo", -5.0);
    old.setAttribute ("importedTables", "legacy");
    for (const auto& [id, value] :
         { std::pair{ "f1Cutoff", "523.25" }, std::pair{ "arpEnable", "0" }, std::pair{ "arpLatch", "0" },
           std::pair{ "stepMod1Step1", "0.5" }, std::pair{ "retiredParameter", "3" }, std::pair{ "volume", "nan" },
           std::pair{ "ampRelease", "1e30" } })
    {
        auto* child = old.createNewChildElement ("PARAM");
        child->setAttribute ("id", id);
        child->setAttribute ("value", value);
    }
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (old, chunk);

    expectPlaysAfter (withComponentChunk (hostState, chunk), "older version chunk");

    auto* cutoff = plugin->parameter ("f1Cutoff");
    ASSERT_NE (cutoff, nullptr);
    EXPECT_TRUE (cutoff->getText (cutoff->getValue(), 64).startsWith ("523"))
        << cutoff->getText (cutoff->getValue(), 64);
    // What the chunk lacks, or holds as no number, takes its default.
    for (const auto* id : { "volume", "osc1Mix", "ampSustain" })
        EXPECT_FLOAT_EQ (plugin->parameter (id)->getValue(), plugin->parameter (id)->getDefaultValue()) << id;
    for (auto* parameter : parameters)
    {
        EXPECT_GE (parameter->getValue(), 0.0f) << parameter->getName (64);
        EXPECT_LE (parameter->getValue(), 1.0f) << parameter->getName (64);
    }
}
} // namespace
