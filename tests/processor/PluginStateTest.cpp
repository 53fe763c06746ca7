/*
 * Tests how the synth processor saves and restores its state chunk. The XML root carries the voice
 * limit, standalone tempo, preset id and version as attributes, with one child per parameter.
 * Restoring must round-trip all of these, clamp or default bad settings and drop unknown entries.
 * It must also refuse foreign, broken or hostile chunks without crashing or leaving non-finite
 * values. Small helpers build chunks, either from parsed XML or from raw text in the binary
 * wrapper, and read or write parameters in plain units. The last tests cover the low-level chunk
 * checks and how a restored preset id selects the preset manager's entry without applying its
 * values.
 */
#include <gtest/gtest.h>
#include "PresetTestSupport.h"
#include "processor/StateChunk.h"

#include <cmath>
#include <string>

namespace
{
// Builds a chunk the way the framework writes one, so the text has to be well-formed XML;
// malformed or hostile text goes through rawChunk instead.
juce::MemoryBlock chunkFrom (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
    return block;
}

// A chunk of raw XML text in the framework's binary wrapper, without parsing it first.
juce::MemoryBlock rawChunk (const std::string& text)
{
    // Writes the wrapper layout by hand: the magic value, the text length as a 32-bit int, the
    // text bytes and a closing zero byte. This lets tests hand in text such as a DOCTYPE or
    // unclosed nesting that could not pass through the parser first.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Returns what the processor saves, so two states can be compared byte for byte.
juce::MemoryBlock stateOf (SynthAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

void restore (SynthAudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

// Reads the raw atomic value, which is in plain units rather than the normalised 0 to 1 range that
// getValue returns.
float plain (SynthAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

// Converts the normalised default back into plain units so it compares directly with plain().
float defaultPlain (SynthAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

void setPlain (SynthAudioProcessor& processor, const juce::String& id, float value)
{
    // Takes a plain value and converts it into the normalised range before setting it.
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

//==============================================================================
TEST (PluginState, SavesItsSettingsAndTheDefaultPresetOnTheRoot)
{
    // Non-default settings (the defaults are 16 voices and 120), so the attributes checked below
    // cannot pass by matching defaults.
    SynthAudioProcessor p;
    p.voiceLimit.store (5);
    p.standaloneTempo.store (90.0);

    const auto chunk = stateOf (p);
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());

    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMETERS"));
    EXPECT_EQ (xml->getIntAttribute ("voiceLimit"), 5);
    EXPECT_EQ (xml->getDoubleAttribute ("standaloneTempo"), 90.0);
    // A fresh processor names the factory record with this id, which the factory bank test shows
    // as its second record.
    EXPECT_EQ (xml->getStringAttribute ("presetId"), "3fae9aea");
    EXPECT_EQ (xml->getStringAttribute ("version"), "2");
    EXPECT_EQ (xml->getNumChildElements(), p.getParameters().size()) << "one entry per parameter";
}

TEST (PluginState, RoundTripsEveryParameterAndTheSettings)
{
    SynthAudioProcessor source;
    for (auto* parameter : source.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.1f : 0.9f);
    source.voiceLimit.store (3);
    source.standaloneTempo.store (133.5);

    SynthAudioProcessor restored;
    restore (restored, stateOf (source));

    for (auto* parameter : source.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        EXPECT_EQ (plain (restored, id), plain (source, id)) << id;
    }
    EXPECT_EQ (restored.voiceLimit.load(), 3);
    EXPECT_EQ (restored.standaloneTempo.load(), 133.5);
    // An accepted restore also asks the arpeggiator to restart and the effects to reset; the
    // refused-chunk test checks that both stay false when nothing is applied.
    EXPECT_TRUE (restored.arpeggiator.restartRequested.load());
    EXPECT_TRUE (restored.effectsResetRequested.load());
    // Saving the restored processor gives the same bytes as the source, so attribute and child
    // order round-trip as well.
    EXPECT_EQ (stateOf (restored), stateOf (source));
}

// One restore case: the root attributes to parse, and the voice limit and tempo they must produce.
struct AttributeCase
{
    const char* attributes;
    int voiceLimit;
    double tempo;
};

TEST (PluginState, ReadsRootAttributesWithDefaultsAndClamps)
{
    // Limits are 1 to 16 voices and 20 to 300 for tempo, with defaults 16 and 120. So "0" clamps
    // up to 1, "99" down to 16, tempo 5 up to 20 and 1000 down to 300.
    const AttributeCase cases[] = {
        { "voiceLimit=\"0\"", 1, 120.0 },
        { "voiceLimit=\"99\"", 16, 120.0 },
        { "voiceLimit=\"7\" standaloneTempo=\"95.5\"", 7, 95.5 },
        { "", 16, 120.0 },
        { "voiceLimit=\"-3\" standaloneTempo=\"5\"", 1, 20.0 },
        { "voiceLimit=\"1e30\" standaloneTempo=\"1000\"", 16, 300.0 },
        // Text that is no number counts as absent rather than as 0.
        { "voiceLimit=\"many\" standaloneTempo=\"fast\"", 16, 120.0 },
        { "voiceLimit=\"nan\" standaloneTempo=\"inf\"", 16, 120.0 },
        { "voiceLimit=\"\" standaloneTempo=\"-nan\"", 16, 120.0 },
    };

    for (const auto& c : cases)
    {
        SynthAudioProcessor p;
        // Seeded away from both defaults, so a missing attribute is seen to reset the setting
        // rather than keep 3 or 77.
        p.voiceLimit.store (3);
        p.standaloneTempo.store (77.0);
        restore (p, chunkFrom (juce::String ("<PARAMETERS ") + c.attributes + "/>"));
        EXPECT_EQ (p.voiceLimit.load(), c.voiceLimit) << c.attributes;
        EXPECT_EQ (p.standaloneTempo.load(), c.tempo) << c.attributes;
    }
}

TEST (PluginState, IgnoresForeignOrBrokenChunksEntirely)
{
    SynthAudioProcessor p;
    p.voiceLimit.store (4);
    setPlain (p, "f1Cutoff", 1234.0f);
    // Snapshot after the changes; each refused chunk below must leave the saved bytes equal to it.
    const auto before = stateOf (p);

    // A well-formed chunk with the wrong root tag, 18 bytes that lack the wrapper, and an empty
    // block; a null pointer with size 0 follows.
    const juce::MemoryBlock chunks[] = {
        chunkFrom ("<OTHER voiceLimit=\"9\"><PARAM id=\"f1Cutoff\" value=\"50\"/></OTHER>"),
        juce::MemoryBlock ("not a chunk at all", 18),
        juce::MemoryBlock(),
    };

    for (const auto& chunk : chunks)
        restore (p, chunk);
    p.setStateInformation (nullptr, 0);

    EXPECT_EQ (p.voiceLimit.load(), 4);
    // Neither request flag is raised, unlike after the accepted restore in the round-trip test, so
    // a refused chunk triggers no restart or reset.
    EXPECT_FALSE (p.effectsResetRequested.load());
    EXPECT_FALSE (p.arpeggiator.restartRequested.load());
    EXPECT_EQ (stateOf (p), before);
}

TEST (PluginState, DropsUnknownIdsAndForeignAttributes)
{
    SynthAudioProcessor source;
    setPlain (source, "f1Cutoff", 777.0f);
    const auto chunk = stateOf (source);

    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    // Adds PARAM children whose ids the restore must not carry into the parameter tree.
    for (auto* id : { "stepMod1Step1", "noSuchParameter" })
    {
        auto* stray = xml->createNewChildElement ("PARAM");
        stray->setAttribute ("id", id);
        stray->setAttribute ("value", 0.5);
    }
    // An element of another type must not pass for a parameter either.
    auto* impostor = xml->createNewChildElement ("OTHER");
    impostor->setAttribute ("id", "volume");
    impostor->setAttribute ("value", 0.0);
    // A root attribute the processor does not write; it must not survive into the restored tree.
    xml->setAttribute ("importedTables", "x");
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);

    SynthAudioProcessor restored;
    restore (restored, edited);

    // Near rather than equal, to allow for the value passing to and from the normalised range.
    EXPECT_NEAR (plain (restored, "f1Cutoff"), 777.0f, 0.01f);
    EXPECT_EQ (plain (restored, "volume"), plain (source, "volume"));
    for (auto* id : { "stepMod1Step1", "noSuchParameter" })
        EXPECT_FALSE (restored.apvts.state.getChildWithProperty ("id", id).isValid()) << id;
    // The settings attributes are read off the root and not left on the parameter tree, and
    // neither is the foreign attribute.
    for (auto* attribute : { "importedTables", "voiceLimit", "standaloneTempo", "presetId", "version" })
        EXPECT_FALSE (restored.apvts.state.hasProperty (attribute)) << attribute;
}

TEST (PluginState, MissingParametersTakeTheirDefaultsAndTheFirstDuplicateWins)
{
    SynthAudioProcessor p;
    setPlain (p, "f1Cutoff", 500.0f);
    setPlain (p, "arpGate", 90.0f);
    setPlain (p, "volume", 0.1f);

    // Only volume appears, twice, and the first entry (0.4) is the one taken. Cutoff and gate,
    // which the chunk omits, return to their defaults instead of keeping 500 and 90.
    restore (p,
             chunkFrom ("<PARAMETERS>"
                        "<PARAM id=\"volume\" value=\"0.4\"/>"
                        "<PARAM id=\"volume\" value=\"0.9\"/>"
                        "</PARAMETERS>"));

    EXPECT_EQ (plain (p, "f1Cutoff"), defaultPlain (p, "f1Cutoff"));
    EXPECT_EQ (plain (p, "arpGate"), defaultPlain (p, "arpGate"));
    EXPECT_NEAR (plain (p, "volume"), 0.4f, 1e-4f);
    // Duplicates collapse: the tree still has exactly one child per parameter.
    EXPECT_EQ (p.apvts.state.getNumChildren(), p.getParameters().size());
}

// A hostile chunk with a name that tags the assertion messages.
struct HostileChunk
{
    const char* name;
    juce::MemoryBlock chunk;
};

// None of these may crash, leave a parameter non-finite or leave a setting out of range.
TEST (PluginState, HostileChunksNeverCrashOrPoisonParameters)
{
    // Twenty thousand unclosed elements, to exercise the depth check on the chunk text.
    std::string deep = "<PARAMETERS>";
    for (int i = 0; i < 20000; ++i)
        deep += "<a>";
    deep += "</PARAMETERS>";

    SynthAudioProcessor reference;
    // A valid saved chunk, cut to several lengths below to make truncated cases.
    const auto good = stateOf (reference);

    std::vector<HostileChunk> cases = {
        { "nan",
          rawChunk (
              "<PARAMETERS><PARAM id=\"f1Cutoff\" value=\"nan\"/><PARAM id=\"volume\" value=\"NaN\"/></PARAMETERS>") },
        { "inf",
          rawChunk ("<PARAMETERS><PARAM id=\"f1Cutoff\" value=\"inf\"/><PARAM id=\"volume\" "
                    "value=\"-Infinity\"/></PARAMETERS>") },
        { "float overflow",
          rawChunk (
              "<PARAMETERS><PARAM id=\"mono\" value=\"1e39\"/><PARAM id=\"volume\" value=\"1e400\"/></PARAMETERS>") },
        { "words and blanks",
          rawChunk ("<PARAMETERS><PARAM id=\"f1Cutoff\" value=\"loud\"/><PARAM id=\"volume\" value=\"\"/><PARAM "
                    "id=\"drive\"/></PARAMETERS>") },
        { "doctype",
          rawChunk ("<!DOCTYPE PARAMETERS [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                    "<PARAMETERS voiceLimit=\"2\"><PARAM id=\"f1Cutoff\" value=\"&b;\"/></PARAMETERS>") },
        { "deep nesting", rawChunk (deep) },
        { "length beyond the data",
          []
          {
              auto c = rawChunk ("<PARAMETERS voiceLimit=\"2\"/>");
              // Overwrites the length word with the largest positive 32-bit value, so the declared
              // length runs far beyond the bytes present.
              static_cast<juce::uint32*> (c.getData())[1] = 0x7fffffff;
              return c;
          }() },
        { "invalid utf-8", rawChunk ("<PARAMETERS voiceLimit=\"2\" presetId=\"\xff\xfe\"/>") },
    };

    // Cuts at 4 bytes (the magic only), at 9 (magic, length and one byte of text), at a third, at
    // a half and at 20 bytes short of the end.
    for (size_t cut : { (size_t) 4, (size_t) 9, good.getSize() / 3, good.getSize() / 2, good.getSize() - 20 })
        cases.push_back ({ "truncated", juce::MemoryBlock (good.getData(), cut) });

    juce::Random random (1234);
    for (int i = 0; i < 20; ++i)
    {
        // Between 8 and 3999 bytes, so the two 32-bit header words written below always fit.
        juce::MemoryBlock bytes ((size_t) random.nextInt ({ 8, 4000 }));
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        if (i % 2 == 0) // half of them get past the magic and a plausible length
        {
            static_cast<juce::uint32*> (bytes.getData())[0] = 0x21324356;
            // The length matches the bytes after the 8-byte header, so 100 random bytes declare
            // 92.
            static_cast<juce::uint32*> (bytes.getData())[1] = (juce::uint32) bytes.getSize() - 8;
        }
        cases.push_back ({ "random bytes", bytes });
    }

    for (const auto& c : cases)
    {
        SynthAudioProcessor p;
        restore (p, c.chunk);

        for (auto* parameter : p.getParameters())
            ASSERT_TRUE (std::isfinite (parameter->getValue())) << c.name;
        for (auto* id : { "f1Cutoff", "volume", "mono", "drive" })
            ASSERT_TRUE (std::isfinite (plain (p, id))) << c.name << " " << id;
        // Settings stay inside their clamped ranges whatever the chunk held.
        EXPECT_TRUE (p.voiceLimit.load() >= 1 && p.voiceLimit.load() <= 16) << c.name;
        EXPECT_TRUE (std::isfinite (p.standaloneTempo.load())) << c.name;
    }
}

TEST (PluginState, UnreadableValuesFallBackToDefaultsAndRefusedChunksChangeNothing)
{
    SynthAudioProcessor p;
    setPlain (p, "f1Cutoff", 500.0f);
    setPlain (p, "volume", 0.2f);

    // The chunk is accepted but neither value is a finite float, so each of those parameters falls
    // back to its default rather than keeping 500 or 0.2.
    restore (
        p,
        rawChunk (
            "<PARAMETERS><PARAM id=\"f1Cutoff\" value=\"nan\"/><PARAM id=\"volume\" value=\"1e400\"/></PARAMETERS>"));
    EXPECT_EQ (plain (p, "f1Cutoff"), defaultPlain (p, "f1Cutoff"));
    EXPECT_EQ (plain (p, "volume"), defaultPlain (p, "volume"));

    setPlain (p, "f1Cutoff", 500.0f);
    p.voiceLimit.store (6);
    // A DOCTYPE refuses the whole chunk even when it declares nothing, so neither the parameter
    // values nor the voice limit in it is applied.
    restore (p, rawChunk ("<!DOCTYPE x><PARAMETERS voiceLimit=\"2\"/>"));
    EXPECT_NEAR (plain (p, "f1Cutoff"), 500.0f, 0.01f);
    EXPECT_EQ (p.voiceLimit.load(), 6);
}

TEST (StateChunk, CountsElementDepthWithoutParsing)
{
    // Counts only element nesting: declarations, comments, CDATA and a "/>" inside an attribute
    // add nothing. Unclosed tags still count, so five opening tags give 5.
    EXPECT_EQ (xmlElementDepth ("<PARAMETERS><PARAM id=\"a\" value=\"1\"/><PARAM/></PARAMETERS>"), 2);
    EXPECT_EQ (xmlElementDepth ("<a><b><c></c></b></a>"), 3);
    EXPECT_EQ (xmlElementDepth ("<?xml version=\"1.0\"?><!-- <b><c> --><a x=\"/>\"><![CDATA[<d><e>]]></a>"), 1);
    EXPECT_EQ (xmlElementDepth ("<a><a><a><a><a>"), 5);

    const auto tooDeep = rawChunk ("<PARAMETERS><a><b><c><d/></c></b></a></PARAMETERS>");
    // Depth 5 refuses the chunk, while the depth-2 shape the processor writes is accepted.
    EXPECT_EQ (readStateChunkXml (tooDeep.getData(), (int) tooDeep.getSize()), nullptr);
    const auto ours = rawChunk ("<PARAMETERS><PARAM id=\"a\" value=\"1\"/></PARAMETERS>");
    EXPECT_NE (readStateChunkXml (ours.getData(), (int) ours.getSize()), nullptr);
}

TEST (StateChunk, AcceptsOnlyWholeFiniteNumbers)
{
    // Surrounding spaces are allowed. Empty text, non-finite values, 1e39 (beyond float range),
    // trailing characters, hex and a decimal comma all give no value.
    EXPECT_EQ (parseFiniteNumber ("0.25"), 0.25);
    EXPECT_EQ (parseFiniteNumber (" -3 "), -3.0);
    EXPECT_EQ (parseFiniteNumber ("1e-05"), 1e-05);
    for (auto* text : { "", "nan", "inf", "-inf", "1e39", "12abc", "0x10", "1,5" })
        EXPECT_FALSE (parseFiniteNumber (text).has_value()) << text;
}

//==============================================================================
TEST (PluginState, RestoreNamesThePresetWithoutApplyingIt)
{
    PresetRig rig;
    // A value that no preset holds, so the test can show that restoring a preset id leaves the
    // parameters alone.
    const auto cutoff = 321.0f;
    rig.setPlain ("f1Cutoff", cutoff);
    const auto chunk = stateOf (rig.processor);

    // Restores the saved chunk with only its presetId attribute replaced, so the parameter values
    // stay those of the rig.
    const auto restoreNaming = [&] (const juce::String& id)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        xml->setAttribute ("presetId", id);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        restore (rig.processor, edited);
    };

    const auto factory = rig.indexOfId ("d831579a");
    ASSERT_GE (factory, 0);
    restoreNaming ("d831579a");
    // The id selects the matching factory entry and switches the view away from user presets.
    EXPECT_EQ (rig.manager().currentIndex.load(), factory);
    EXPECT_FALSE (rig.manager().showUserPresets.load());
    EXPECT_NEAR (rig.plain ("f1Cutoff"), cutoff, 0.01f) << "the preset is named, not applied";
    EXPECT_EQ (rig.stateChunkPresetId(), "d831579a");

    const auto user = rig.manager().saveUserPreset ("Mine");
    ASSERT_GE (user, rig.manager().numFactoryPresets);
    const auto userId = rig.manager().presetIds[user];
    // Clearing the selection first means the index checked next comes from the user id and not
    // from what was left before.
    restoreNaming ({});
    EXPECT_EQ (rig.manager().currentIndex.load(), -1);
    restoreNaming (userId);
    EXPECT_EQ (rig.manager().currentIndex.load(), user);
    EXPECT_TRUE (rig.manager().showUserPresets.load());

    // Ids that match no preset clear the selection, leave the user view off and leave the chunk
    // with an empty preset id.
    for (auto* id : { "", "00000000", "<not an id>" })
    {
        restoreNaming (id);
        EXPECT_EQ (rig.manager().currentIndex.load(), -1) << id;
        EXPECT_FALSE (rig.manager().showUserPresets.load()) << id;
        EXPECT_EQ (rig.stateChunkPresetId(), "") << id;
    }
}
