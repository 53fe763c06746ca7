/*
 * Loads the factory preset bank JSON from the source tree once per test suite and checks it
 * against a fixed list of names and against a host processor that publishes the parameter layout.
 * SetUpTestSuite fills one shared LoadedBank before any test runs. Each test's SetUp then asserts
 * that all 125 records are present, so a missing or unparsable file fails every test with the file
 * path instead of crashing on an index. The tests cover the raw bytes, the shape and ids of the
 * records, each value against its parameter's range and step, and musical content, some of it
 * through the shared modulates helper.
 */
#include <gtest/gtest.h>

#include "processor/ParameterLayout.h"
#include "support/LayoutHostProcessor.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

// The factory bank is a data file built by scripts/make_factory_bank.py and embedded into the
// plug-in. These tests read the file from the source tree and hold it to the preset document
// format and to the parameter layout, so a bank that the plug-in would load wrongly (or only
// partly) never ships.

namespace
{
// Record i of the bank must carry the name at entry i here, so reordering presets in the bank
// means reordering this list the same way.
const char* const factoryPresetNames[] = { "INIT - Default",
                                           "BASS - Bumblebee",
                                           "BASS - Tongue",
                                           "BASS - Cocoon",
                                           "BASS - Driver",
                                           "BASS - Shade",
                                           "BASS - Obesity",
                                           "BASS - Furnace",
                                           "BASS - Rubber Conveyor",
                                           "BASS - Copper Ratchet",
                                           "BASS - Smarty",
                                           "BASS - Reverent",
                                           "BASS - Thirty Three",
                                           "BASS - Mollusk",
                                           "BASS - Disto",
                                           "BASS - Fortitude",
                                           "BASS - Cargo",
                                           "BASS - Shriek",
                                           "BASS - Tow",
                                           "BASS - Silt",
                                           "BASS - Derrick",
                                           "BASS - Pants",
                                           "BASS - Diode Rubber",
                                           "BASS - Little Lamb",
                                           "BASS - Velvet",
                                           "BASS - Slipstream",
                                           "BASS - Gearshift",
                                           "BASS - Fold Wobble",
                                           "LEAD - Anchor",
                                           "LEAD - Waver",
                                           "LEAD - Beacon",
                                           "LEAD - Volt",
                                           "LEAD - Elastic Signal",
                                           "LEAD - Basil",
                                           "LEAD - Marvao",
                                           "LEAD - Curfew",
                                           "LEAD - Elastic Comet",
                                           "LEAD - Dirty Presence",
                                           "LEAD - Plain",
                                           "LEAD - Hector",
                                           "LEAD - Silk Voltage",
                                           "LEAD - Petal",
                                           "LEAD - Stationary",
                                           "LEAD - Sync Screamer",
                                           "LEAD - Sharpening Flute",
                                           "PAD - Fire and Ice",
                                           "PAD - Vault",
                                           "PAD - Flannel",
                                           "PAD - Prismatic Tide",
                                           "PAD - Hearth",
                                           "PAD - Soft Ambient",
                                           "PAD - Undertow",
                                           "PAD - Dark Texture",
                                           "PAD - Tidal Glass",
                                           "PAD - Anorak",
                                           "PAD - Thistle",
                                           "PAD - Paper Aurora",
                                           "PAD - Sway",
                                           "PAD - Horizon",
                                           "PAD - Parallax",
                                           "PAD - Foam",
                                           "PAD - Hollow Tide",
                                           "PAD - Five Vowel Choir",
                                           "PLUCK - Tidal Ark",
                                           "PLUCK - Urge",
                                           "PLUCK - Afterglow",
                                           "PLUCK - Nectar",
                                           "PLUCK - Ringing Out",
                                           "PLUCK - Keep",
                                           "PLUCK - Satin",
                                           "PLUCK - Firefly Loom",
                                           "PLUCK - Eastward",
                                           "PLUCK - Rebus",
                                           "PLUCK - French",
                                           "PLUCK - Reed Skipper",
                                           "PLUCK - Pippa",
                                           "PLUCK - Width Walker",
                                           "KEYS - Velvet Circuit",
                                           "KEYS - Folded Velvet",
                                           "KEYS - Lamplight",
                                           "KEYS - Soft Bloom",
                                           "ORGAN - Chapel",
                                           "ORGAN - Amber Drawbars",
                                           "BRASS - Copper Bloom",
                                           "BRASS - Bent Neon",
                                           "BRASS - Breathing Alloy",
                                           "BRASS - Reed Swell",
                                           "BELL - Glass Orchard",
                                           "BELL - Rusted Chimes",
                                           "BELL - Porcelain Rain",
                                           "BELL - Tubular Bell",
                                           "BELL - Glass Mobile",
                                           "ARP - Procedure",
                                           "ARP - Seven Lanterns",
                                           "ARP - Swinging Sattelites",
                                           "ARP - Arpreciation",
                                           "ARP - Velvet Switchback",
                                           "ARP - Five Step Orbit",
                                           "ARP - Honeycomb Run",
                                           "ARP - Ratchet Current",
                                           "ARP - Three Moon Dance",
                                           "ARP - Charge",
                                           "ARP - Clockwork Relay",
                                           "ARP - Drivetrain",
                                           "ARP - Orb",
                                           "ARP - Berlin",
                                           "ARP - Neon",
                                           "ARP - Circuit",
                                           "ARP - Tintinnabulation",
                                           "ARP - Shape Shifter",
                                           "DRONE - Continental Drift",
                                           "DRONE - Broken Beacon",
                                           "DRONE - Slow Machinery",
                                           "DRONE - Grain Field",
                                           "PERC - Rubber Kick",
                                           "PERC - Steam Snare",
                                           "PERC - Clockwork Rim",
                                           "PERC - Noise Hit",
                                           "FX - Vacuum Bloom",
                                           "FX - Relay Failure",
                                           "FX - Strange Attractor",
                                           "FX - Clockwork Spores",
                                           "FX - Magnetic Weather",
                                           "FX - Drunken Droid Choir",
                                           "FX - Metal Conveyor" };

constexpr int numFactoryPresets = 125;
// Ties the list length to the count at compile time, so adding a name without raising the count,
// or the reverse, stops the build.
static_assert (std::size (factoryPresetNames) == numFactoryPresets, "the factory bank holds 125 presets");

// TARNWICK_SOURCE_DIR is a compile-time macro, so the tests read the file as checked into the tree
// rather than any copy built into a binary.
juce::File factoryBankFile()
{
    return juce::File (TARNWICK_SOURCE_DIR).getChildFile ("resources").getChildFile ("synth_presets_system.json");
}

// Keeps the raw bytes for the byte-level test beside the parsed document, so encoding and line
// ends can be checked before parsing hides them; one instance serves the whole suite.
struct LoadedBank
{
    juce::MemoryBlock bytes;
    juce::var document;
    LayoutHostProcessor host; // the published parameters, in the order the plug-in lists them
};

class FactoryBank : public ::testing::Test
{
protected:
    // Neither the load nor the parse result is checked here: if the file is missing or holds no
    // "presets" array, presets() yields an empty array and SetUp fails each test with the path.
    static void SetUpTestSuite()
    {
        bank = std::make_unique<LoadedBank>();
        factoryBankFile().loadFileAsData (bank->bytes);
        bank->document = juce::JSON::parse (bank->bytes.toString());
    }

    // Frees the shared bank after the last test of the suite, so the host processor does not
    // outlive the suite.
    static void TearDownTestSuite() { bank.reset(); }

    void SetUp() override
    {
        // An ASSERT in SetUp skips the test body, so the tests below may read presets()[i] for any
        // i below 125 without bounds checks.
        ASSERT_EQ (presets().size(), numFactoryPresets) << "no bank in " << factoryBankFile().getFullPathName();
    }

    static const juce::Array<juce::var>& presets()
    {
        // A static empty array lets the function always return a valid reference, even when
        // "presets" is absent or is not an array.
        static const juce::Array<juce::var> none;
        const auto* list = bank->document.getProperty ("presets", {}).getArray();
        return list != nullptr ? *list : none;
    }

    // The keys of a JSON object in document order, joined with ", ".
    static std::string propertyNames (const juce::var& object)
    {
        juce::StringArray names;
        if (auto* dynamicObject = object.getDynamicObject())
        {
            for (const auto& property : dynamicObject->getProperties())
                names.add (property.name.toString());
        }
        return names.joinIntoString (", ").toStdString();
    }

    // Int, bool and choice parameters accept only whole plain values, so the value test adds an
    // exact integer check for them; float parameters are left to the step check alone.
    static bool isWholeNumberParameter (const juce::RangedAudioParameter& parameter)
    {
        return dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr
            || dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr
            || dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr;
    }

    // An inline static member is defined in the class itself and owned by the suite, created in
    // SetUpTestSuite and released in TearDownTestSuite.
    static inline std::unique_ptr<LoadedBank> bank;
};

TEST_F (FactoryBank, FileIsUtf8WithoutByteOrderMarkAndWithCrlfLineEnds)
{
    const auto* data = static_cast<const unsigned char*> (bank->bytes.getData());
    const auto size = bank->bytes.getSize();
    ASSERT_GT (size, 3u) << factoryBankFile().getFullPathName();

    // EF BB BF is the UTF-8 byte-order mark; the file must start with the JSON text itself.
    EXPECT_FALSE (data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf) << "byte-order mark";
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bank->bytes.getData()), (int) size));

    int lineEnds = 0;
    // Every LF must follow a CR and every CR must precede an LF; the ASSERTs stop at the first bad
    // byte and report its offset, not thousands of repeats.
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == '\n')
        {
            ++lineEnds;
            ASSERT_TRUE (i > 0 && data[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (data[i] == '\r')
        {
            ASSERT_TRUE (i + 1 < size && data[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    // The bound is 125 × 161 = 20125, the number of parameter entries across the bank; a file with
    // fewer line ends, such as compact single-line JSON, fails.
    EXPECT_GT (lineEnds, numFactoryPresets * 161);
}

TEST_F (FactoryBank, HoldsTheFactoryNamesInBankOrder)
{
    for (int i = 0; i < numFactoryPresets; ++i)
        EXPECT_EQ (presets()[i].getProperty ("name", {}).toString().toStdString(), factoryPresetNames[i])
            << "index " << i;
}

TEST_F (FactoryBank, IdsAreEightLowerCaseHexDigitsAndUniqueWithTheDefaultSecond)
{
    std::set<juce::String> seen;

    // std::set::insert returns false in its second member for an id already seen, which flags
    // duplicates across the whole bank.
    for (const auto& record : presets())
    {
        const auto id = record.getProperty ("id", {}).toString();
        EXPECT_EQ (id.length(), 8) << id;
        EXPECT_TRUE (id.containsOnly ("0123456789abcdef")) << id;
        EXPECT_TRUE (seen.insert (id).second) << "repeated id " << id;
    }

    // Pins the id of the record at index 1 together with its name, so regenerating that preset's
    // id, or moving another preset into that slot, is caught.
    EXPECT_EQ (presets()[1].getProperty ("id", {}).toString().toStdString(), "3fae9aea");
    EXPECT_EQ (presets()[1].getProperty ("name", {}).toString().toStdString(), "BASS - Bumblebee");
}

TEST_F (FactoryBank, RecordsHaveTheDocumentKeysVersionAndAOneLineDescription)
{
    // propertyNames keeps document order, so this one string checks the key set, their order and
    // that no extra or missing key exists.
    const std::string recordKeys = "id, name, description, version, parameters";

    for (const auto& record : presets())
    {
        const auto name = record.getProperty ("name", {}).toString();
        EXPECT_EQ (propertyNames (record), recordKeys) << name;
        // isInt rejects a version written as a floating-point number such as 2.0, which would
        // still compare equal to 2 after the cast on the next line.
        EXPECT_TRUE (record.getProperty ("version", {}).isInt()) << name;
        EXPECT_EQ ((int) record.getProperty ("version", {}), 2) << name;

        const auto description = record.getProperty ("description", {}).toString();
        EXPECT_TRUE (description.isNotEmpty()) << name;
        // containsAnyOf treats its argument as a set of characters, so either a CR or an LF on its
        // own fails the description.
        EXPECT_FALSE (description.containsAnyOf ("\r\n")) << name;
    }
}

TEST_F (FactoryBank, EveryRecordHoldsExactlyTheLayoutParametersInListOrder)
{
    juce::StringArray layoutIds;
    // Only ranged parameters are kept, in the host's list order, which is the order the bank's
    // parameter objects must follow.
    for (auto* parameter : bank->host.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            layoutIds.add (ranged->getParameterID());
    }
    // Pins the published layout at 161 parameters; changing the layout requires regenerating the
    // bank and updating this count and the line-end bound above.
    ASSERT_EQ (layoutIds.size(), 161);

    // Ids in the span from firstWithoutParameter to lastWithoutParameter must not be among the
    // published ids, so records are compared against the published set only.
    for (int index = ParameterIndex::firstWithoutParameter; index <= ParameterIndex::lastWithoutParameter; ++index)
    {
        ASSERT_FALSE (layoutIds.contains (parameterIds[(size_t) index]));
    }

    // Comparing the joined key lists checks membership, order and count at once, and a failure
    // prints both full lists.
    for (const auto& record : presets())
        EXPECT_EQ (propertyNames (record.getProperty ("parameters", {})), layoutIds.joinIntoString (", ").toStdString())
            << record.getProperty ("name", {}).toString();
}

TEST_F (FactoryBank, EveryValueIsANumberInRangeAndOnItsStep)
{
    for (const auto& record : presets())
    {
        const auto name = record.getProperty ("name", {}).toString();
        const auto values = record.getProperty ("parameters", {});

        for (auto* parameter : bank->host.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            // Every host parameter must be ranged for its range and normalisation to be read;
            // otherwise the test aborts.
            ASSERT_NE (ranged, nullptr);
            const auto id = ranged->getParameterID();
            const auto value = values.getProperty (id, {});
            // Rejects strings, booleans and absent keys, which getProperty returns as a void var.
            ASSERT_TRUE (value.isDouble() || value.isInt()) << name << " " << id;

            const auto& range = ranged->getNormalisableRange();
            // The var is read as a double and narrowed to float, matching the float
            // NormalisableRange the parameter uses.
            const auto plain = (float) (double) value;
            EXPECT_GE (plain, range.start) << name << " " << id;
            EXPECT_LE (plain, range.end) << name << " " << id;

            // What applying the preset stores: the value through the parameter's normalisation.
            const auto applied = ranged->convertFrom0to1 (ranged->convertTo0to1 (plain));
            // Allows rounding noise only. With interval 0.01 and plain 500 the tolerance is
            // jmax(1e-5, 5e-4) = 5e-4; a value of 2.5 on a step of 1 snaps to 2 or 3, off by 0.5,
            // and fails.
            const auto tolerance = juce::jmax (range.interval * 1.0e-3f, std::abs (plain) * 1.0e-6f);
            EXPECT_NEAR (applied, plain, tolerance) << name << " " << id << " is off its step";

            if (isWholeNumberParameter (*ranged))
            {
                // Checks whole-number parameters exactly, independent of the tolerance used in the
                // step check above.
                EXPECT_EQ (plain, std::round (plain)) << name << " " << id;
            }
        }
    }
}

TEST_F (FactoryBank, ArpeggiatorIsOnExactlyForTheArpPresets)
{
    for (const auto& record : presets())
    {
        const auto name = record.getProperty ("name", {}).toString();
        // The default of -1.0 makes a missing arpEnable fail for every preset, since it matches
        // neither 1.0 nor 0.0.
        const auto arpEnable = (double) record.getProperty ("parameters", {}).getProperty ("arpEnable", -1.0);
        EXPECT_EQ (arpEnable, name.startsWith ("ARP - ") ? 1.0 : 0.0) << name;
    }
}

// The bank shows the instrument's wavetables: every table sounds in several presets, and the two
// basic ones (index 0 "Original" and 1 "Classic") fill less than half of the oscillators in use.
TEST_F (FactoryBank, EveryWavetableSoundsInSeveralPresets)
{
    // Table indices run 0 to 12; jlimit clamps any out-of-range value into that span so it is
    // counted, not used to index past the array.
    constexpr int numTables = 13;
    int presetsUsing[numTables] = {}, slots = 0, basicSlots = 0;
    for (const auto& record : presets())
    {
        const auto values = record.getProperty ("parameters", {});
        // Reset per preset, so a preset counts once for a table even when two of its oscillators
        // share it.
        bool used[numTables] = {};
        for (int osc = 1; osc <= 3; ++osc)
        {
            const auto prefix = "osc" + juce::String (osc);
            // An oscillator with mix at or below 0.001, or with no Mix key, is treated as silent
            // and counted nowhere.
            if ((double) values.getProperty (prefix + "Mix", 0.0) <= 0.001)
                continue;
            const auto table =
                juce::jlimit (0, numTables - 1, (int) (double) values.getProperty (prefix + "Table", 0.0));
            used[table] = true;
            ++slots;
            basicSlots += table <= 1 ? 1 : 0;
        }
        for (int table = 0; table < numTables; ++table)
            presetsUsing[table] += used[table] ? 1 : 0;
    }
    for (int table = 0; table < numTables; ++table)
        EXPECT_GE (presetsUsing[table], 3) << "table " << table;
    // Basic tables must fill strictly less than half of the audible slots: with 100 slots, at most
    // 49 may use table 0 or 1.
    EXPECT_LT (2 * basicSlots, slots);
}

// Pads show their wavetables moving: most pads aim an LFO or a modulation envelope at the
// position of one of their oscillators (targets 1, 6 and 11).
// Whether a preset aims an enabled LFO or modulation envelope, at some depth, at a target the
// predicate accepts.
bool modulates (const juce::var& values, const std::function<bool (int target)>& accepts)
{
    // A missing Target reads as 0 and is skipped, a missing Enable reads as 1.0 and counts as
    // enabled, and the depth test uses the magnitude, so negative depths count.
    for (const juce::String source : { "lfo1", "lfo2", "lfo3", "lfo4", "modEnv1", "modEnv2", "modEnv3", "modEnv4" })
    {
        const auto target = (int) (double) values.getProperty (source + "Target", 0.0);
        if (target > 0 && accepts (target) && (double) values.getProperty (source + "Enable", 1.0) > 0.5
            && std::abs ((double) values.getProperty (source + "Depth", 0.0)) > 0.01)
            return true;
    }
    return false;
}

TEST_F (FactoryBank, MostPadsMoveAWavetablePosition)
{
    int pads = 0, moving = 0;
    for (const auto& record : presets())
    {
        if (! record.getProperty ("name", {}).toString().startsWith ("PAD - "))
            continue;
        ++pads;
        const auto values = record.getProperty ("parameters", {});
        const auto movesPosition = [&values] (int target)
        {
            // Maps targets 1, 6 and 11 to oscillators 1, 2 and 3 and rejects every other target;
            // the oscillator must also be audible.
            const auto osc = target == 1 ? 1 : target == 6 ? 2 : target == 11 ? 3 : 0;
            return osc > 0 && (double) values.getProperty ("osc" + juce::String (osc) + "Mix", 0.0) > 0.001;
        };
        moving += modulates (values, movesPosition) ? 1 : 0;
    }
    // Needs a strict majority: with the 18 pads in the list, at least 10 must move a wavetable
    // position.
    EXPECT_GT (2 * moving, pads);
}

// Every preset moves something over time through an LFO or a modulation envelope, except the
// default and the two whose descriptions promise a plain, static sound.
TEST_F (FactoryBank, EveryPresetButTheStillOnesModulatesSomething)
{
    // These three names must stay static; every other preset must modulate something.
    const juce::StringArray still{ "INIT - Default", "LEAD - Stationary", "PLUCK - Keep" };
    for (const auto& record : presets())
    {
        const auto name = record.getProperty ("name", {}).toString();
        // The predicate accepts any target, so any enabled source with depth aimed at any target
        // counts as movement.
        const auto moves = modulates (record.getProperty ("parameters", {}), [] (int) { return true; });
        // Comparing the two booleans with EXPECT_NE works as an exclusive or: a preset in the
        // still list must not modulate, and every other preset must.
        EXPECT_NE (moves, still.contains (name)) << name;
    }
}
} // namespace
