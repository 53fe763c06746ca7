/*
 * Checks the parameter list a host sees when it loads the built bundle. The plug-in's own
 * parameters are compared in order with the expectedParameters table, for id, name, group path and
 * automation. Apart from these, only the framework's bypass and "MIDI CC " parameters may appear.
 * HostedParameters adds to the shared fixture's SetUp by sorting every hosted parameter into two
 * lists, by whether it sits in a group, and the tests read those lists. Further tests check that
 * step-modulator ids are not published and that state saved from one instance sets the values of
 * another.
 */
#include "HostedPluginTest.h"

#include <cmath>
#include <set>

namespace
{
// One row of the expected listing: the plug-in's own id (before vst3ParameterId turns it into the
// published id), the display name, and the outer and inner group names that groupPath must return.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* group;
    const char* subgroup;
};

// What a host must list, in this order: the plug-in's own parameters by group.
const ExpectedParameter expectedParameters[] = {
    { "osc1Table", "Osc 1 Table", "Oscillators", "Oscillator 1" },
    { "osc1Wave", "Osc 1 Position", "Oscillators", "Oscillator 1" },
    { "osc1Unison", "Osc 1 Fat", "Oscillators", "Oscillator 1" },
    { "osc1Coarse", "Osc 1 Coarse", "Oscillators", "Oscillator 1" },
    { "osc1Fine", "Osc 1 Fine", "Oscillators", "Oscillator 1" },
    { "osc1Mix", "Osc 1 Mix", "Oscillators", "Oscillator 1" },
    { "osc2Table", "Osc 2 Table", "Oscillators", "Oscillator 2" },
    { "osc2Wave", "Osc 2 Position", "Oscillators", "Oscillator 2" },
    { "osc2Unison", "Osc 2 Fat", "Oscillators", "Oscillator 2" },
    { "osc2Coarse", "Osc 2 Coarse", "Oscillators", "Oscillator 2" },
    { "osc2Fine", "Osc 2 Fine", "Oscillators", "Oscillator 2" },
    { "osc2Mix", "Osc 2 Mix", "Oscillators", "Oscillator 2" },
    { "osc3Table", "Osc 3 Table", "Oscillators", "Oscillator 3" },
    { "osc3Wave", "Osc 3 Position", "Oscillators", "Oscillator 3" },
    { "osc3Unison", "Osc 3 Fat", "Oscillators", "Oscillator 3" },
    { "osc3Coarse", "Osc 3 Coarse", "Oscillators", "Oscillator 3" },
    { "osc3Fine", "Osc 3 Fine", "Oscillators", "Oscillator 3" },
    { "osc3Mix", "Osc 3 Mix", "Oscillators", "Oscillator 3" },
    { "noiseType", "Noise Type", "Oscillators", "Noise" },
    { "noiseHighpass", "Noise High Pass", "Oscillators", "Noise" },
    { "noiseAttack", "Noise Attack", "Oscillators", "Noise" },
    { "noiseDecay", "Noise Decay", "Oscillators", "Noise" },
    { "noiseMix", "Noise Mix", "Oscillators", "Noise" },
    { "drift", "Drift", "Oscillators", "Analog" },
    { "phaseRandom", "Phase Random", "Oscillators", "Analog" },
    { "unison", "Unison", "Oscillators", "Analog" },
    { "mono", "Mono", "Oscillators", "Analog" },
    { "volume", "Volume", "Oscillators", "Volume" },
    { "filterRouting", "Filter Routing", "Filters", "Routing" },
    { "filterMix", "Filter Mix", "Filters", "Routing" },
    { "f1Type", "Filter Type", "Filters", "Filter 1" },
    { "f1Cutoff", "Cutoff", "Filters", "Filter 1" },
    { "f1Resonance", "Resonance", "Filters", "Filter 1" },
    { "f1Feedback", "Feedback", "Filters", "Filter 1" },
    { "drive", "Drive", "Filters", "Filter 1" },
    { "f1Saturation", "Saturation", "Filters", "Filter 1" },
    { "f1EnvMod", "Env Mod", "Filters", "Filter 1" },
    { "f1Accent", "Accent", "Filters", "Filter 1" },
    { "f1Attack", "Filter Attack", "Filters", "Filter 1" },
    { "f1Decay", "Filter Decay", "Filters", "Filter 1" },
    { "f1Sustain", "Filter Sustain", "Filters", "Filter 1" },
    { "f1Release", "Filter Release", "Filters", "Filter 1" },
    { "f2Type", "Filter Type 2", "Filters", "Filter 2" },
    { "f2Cutoff", "Cutoff 2", "Filters", "Filter 2" },
    { "f2Resonance", "Resonance 2", "Filters", "Filter 2" },
    { "f2Feedback", "Feedback 2", "Filters", "Filter 2" },
    { "f2Drive", "Drive 2", "Filters", "Filter 2" },
    { "f2Saturation", "Saturation 2", "Filters", "Filter 2" },
    { "f2EnvMod", "Env Mod 2", "Filters", "Filter 2" },
    { "f2Attack", "Filter Attack 2", "Filters", "Filter 2" },
    { "f2Decay", "Filter Decay 2", "Filters", "Filter 2" },
    { "f2Sustain", "Filter Sustain 2", "Filters", "Filter 2" },
    { "f2Release", "Filter Release 2", "Filters", "Filter 2" },
    { "lfo1Phase", "LFO 1 Phase", "LFOs", "LFO 1" },
    { "lfo1Mode", "LFO 1 Mode", "LFOs", "LFO 1" },
    { "lfo1Sync", "LFO 1 Sync", "LFOs", "LFO 1" },
    { "lfo1Speed", "LFO 1 Speed", "LFOs", "LFO 1" },
    { "lfo1Rate", "LFO 1 Rate", "LFOs", "LFO 1" },
    { "lfo1Wave", "LFO 1 Wave", "LFOs", "LFO 1" },
    { "lfo1Depth", "LFO 1 Depth", "LFOs", "LFO 1" },
    { "lfo1Target", "LFO 1 Target", "LFOs", "LFO 1" },
    { "lfo1Enable", "LFO 1 Enable", "LFOs", "LFO 1" },
    { "lfo2Phase", "LFO 2 Phase", "LFOs", "LFO 2" },
    { "lfo2Mode", "LFO 2 Mode", "LFOs", "LFO 2" },
    { "lfo2Sync", "LFO 2 Sync", "LFOs", "LFO 2" },
    { "lfo2Speed", "LFO 2 Speed", "LFOs", "LFO 2" },
    { "lfo2Rate", "LFO 2 Rate", "LFOs", "LFO 2" },
    { "lfo2Wave", "LFO 2 Wave", "LFOs", "LFO 2" },
    { "lfo2Depth", "LFO 2 Depth", "LFOs", "LFO 2" },
    { "lfo2Target", "LFO 2 Target", "LFOs", "LFO 2" },
    { "lfo2Enable", "LFO 2 Enable", "LFOs", "LFO 2" },
    { "lfo3Speed", "LFO 3 Speed", "LFOs", "LFO 3" },
    { "lfo3Wave", "LFO 3 Wave", "LFOs", "LFO 3" },
    { "lfo3Depth", "LFO 3 Depth", "LFOs", "LFO 3" },
    { "lfo3Target", "LFO 3 Target", "LFOs", "LFO 3" },
    { "lfo4Speed", "LFO 4 Speed", "LFOs", "LFO 4" },
    { "lfo4Wave", "LFO 4 Wave", "LFOs", "LFO 4" },
    { "lfo4Depth", "LFO 4 Depth", "LFOs", "LFO 4" },
    { "lfo4Target", "LFO 4 Target", "LFOs", "LFO 4" },
    { "ampAttack", "Amp Attack", "Envelopes", "Amp" },
    { "ampDecay", "Amp Decay", "Envelopes", "Amp" },
    { "ampSustain", "Amp Sustain", "Envelopes", "Amp" },
    { "ampRelease", "Amp Release", "Envelopes", "Amp" },
    { "modEnv1Attack", "Mod Env 1 Attack", "Envelopes", "Envelope 1" },
    { "modEnv1Decay", "Mod Env 1 Decay", "Envelopes", "Envelope 1" },
    { "modEnv1Sustain", "Mod Env 1 Sustain", "Envelopes", "Envelope 1" },
    { "modEnv1Release", "Mod Env 1 Release", "Envelopes", "Envelope 1" },
    { "modEnv1Depth", "Mod Env 1 Depth", "Envelopes", "Envelope 1" },
    { "modEnv1Target", "Mod Env 1 Target", "Envelopes", "Envelope 1" },
    { "modEnv1Enable", "Env 1 Enable", "Envelopes", "Envelope 1" },
    { "modEnv2Attack", "Mod Env 2 Attack", "Envelopes", "Envelope 2" },
    { "modEnv2Decay", "Mod Env 2 Decay", "Envelopes", "Envelope 2" },
    { "modEnv2Sustain", "Mod Env 2 Sustain", "Envelopes", "Envelope 2" },
    { "modEnv2Release", "Mod Env 2 Release", "Envelopes", "Envelope 2" },
    { "modEnv2Depth", "Mod Env 2 Depth", "Envelopes", "Envelope 2" },
    { "modEnv2Target", "Mod Env 2 Target", "Envelopes", "Envelope 2" },
    { "modEnv2Enable", "Env 2 Enable", "Envelopes", "Envelope 2" },
    { "modEnv3Attack", "Mod Env 3 Attack", "Envelopes", "Envelope 3" },
    { "modEnv3Release", "Mod Env 3 Release", "Envelopes", "Envelope 3" },
    { "modEnv3Depth", "Mod Env 3 Depth", "Envelopes", "Envelope 3" },
    { "modEnv3Target", "Mod Env 3 Target", "Envelopes", "Envelope 3" },
    { "modEnv4Attack", "Mod Env 4 Attack", "Envelopes", "Envelope 4" },
    { "modEnv4Release", "Mod Env 4 Release", "Envelopes", "Envelope 4" },
    { "modEnv4Depth", "Mod Env 4 Depth", "Envelopes", "Envelope 4" },
    { "modEnv4Target", "Mod Env 4 Target", "Envelopes", "Envelope 4" },
    { "modEnable", "Mod Enable", "FX", "Modulation" },
    { "modType", "Mod Type", "FX", "Modulation" },
    { "modRate", "Mod Rate", "FX", "Modulation" },
    { "modDepth", "Mod Depth", "FX", "Modulation" },
    { "modFeedback", "Mod Feedback", "FX", "Modulation" },
    { "modDelay", "Mod Delay", "FX", "Modulation" },
    { "modTone", "Mod Tone", "FX", "Modulation" },
    { "modMix", "Mod Mix", "FX", "Modulation" },
    { "delayEnable", "Delay Enable", "FX", "Delay" },
    { "delayTime", "Delay Time", "FX", "Delay" },
    { "delayFeedback", "Delay Feedback", "FX", "Delay" },
    { "delayMix", "Delay Mix", "FX", "Delay" },
    { "gritEnable", "Grit Enable", "FX", "Grit" },
    { "gritWarm", "Grit Warm", "FX", "Grit" },
    { "gritTube", "Grit Tube", "FX", "Grit" },
    { "gritCrush", "Grit Crush", "FX", "Grit" },
    { "reverbEnable", "Reverb Enable", "FX", "Reverb" },
    { "reverbMode", "Reverb Mode", "FX", "Reverb" },
    { "reverbSize", "Reverb Size", "FX", "Reverb" },
    { "reverbDecay", "Reverb Decay", "FX", "Reverb" },
    { "reverbPreDelay", "Reverb PreDelay", "FX", "Reverb" },
    { "reverbWidth", "Reverb Width", "FX", "Reverb" },
    { "reverbShimmer", "Reverb Shimmer", "FX", "Reverb" },
    { "reverbDuck", "Reverb Duck", "FX", "Reverb" },
    { "reverbGate", "Reverb Gate", "FX", "Reverb" },
    { "reverbMix", "Reverb Level", "FX", "Reverb" },
    { "outputVolume", "Output Volume", "FX", "Output" },
    { "eqLowEnable", "EQ Low Enable", "EQ", "Low" },
    { "eqHpFreq", "EQ Low Cut", "EQ", "Low" },
    { "eqLowFreq", "EQ Low Freq", "EQ", "Low" },
    { "eqLowGain", "EQ Low Gain", "EQ", "Low" },
    { "eqLowQ", "EQ Low Q", "EQ", "Low" },
    { "eqMidEnable", "EQ Mid Enable", "EQ", "Mid 1" },
    { "eqMidFreq", "EQ Mid Freq", "EQ", "Mid 1" },
    { "eqMidGain", "EQ Mid Gain", "EQ", "Mid 1" },
    { "eqMidQ", "EQ Mid Q", "EQ", "Mid 1" },
    { "eqMid2Enable", "EQ Mid 2 Enable", "EQ", "Mid 2" },
    { "eqMid2Freq", "EQ Mid 2 Freq", "EQ", "Mid 2" },
    { "eqMid2Gain", "EQ Mid 2 Gain", "EQ", "Mid 2" },
    { "eqMid2Q", "EQ Mid 2 Q", "EQ", "Mid 2" },
    { "eqHighEnable", "EQ High Enable", "EQ", "High" },
    { "eqHighFreq", "EQ High Freq", "EQ", "High" },
    { "eqHighGain", "EQ High Gain", "EQ", "High" },
    { "eqHighQ", "EQ High Q", "EQ", "High" },
    { "eqLpFreq", "EQ High Cut", "EQ", "High" },
    { "globalOctave", "Octave", "Settings", "Performance" },
    { "pitchBendRange", "Pitch Bend", "Settings", "Performance" },
    { "slide", "Slide", "Settings", "Performance" },
    { "arpEnable", "Arp On", "Settings", "Arp" },
    { "arpChord", "Arp Chord", "Settings", "Arp" },
    { "arpMode", "Arp Mode", "Settings", "Arp" },
    { "arpRhythm", "Arp Rhythm", "Settings", "Arp" },
    { "arpRate", "Arp Rate", "Settings", "Arp" },
    { "arpOctaves", "Arp Octaves", "Settings", "Arp" },
    { "arpGate", "Arp Gate", "Settings", "Arp" },
    { "arpLatch", "Arp Latch", "Settings", "Arp" },
};

// Only these table selectors must report themselves as not automatable; every other row of
// expectedParameters must be automatable.
const std::set<juce::String> nonAutomatable{ "osc1Table", "osc2Table", "osc3Table" };

// Splits the hosted parameters into the plug-in's own (all inside groups) and the rest.
class HostedParameters : public HostedPluginTest
{
protected:
    // Runs after the fixture has loaded the instance, so both lists are filled before any test
    // body runs.
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function; without this check
        // plugin could be null when the loop below uses it.
        if (HasFatalFailure())
            return;

        // A parameter with no group path goes to rootParameters and any grouped one to
        // ownParameters, each in the order getParameters gives; the listing test compares that
        // order row by row with the table.
        for (auto* parameter : plugin->instance().getParameters())
            (plugin->groupPath (*parameter).isEmpty() ? rootParameters : ownParameters).push_back (parameter);
    }

    // Pointers into the instance's own parameter list, valid while plugin lives, which is the
    // whole test.
    std::vector<juce::AudioProcessorParameter*> ownParameters, rootParameters;
};
} // namespace

TEST_F (HostedParameters, ListsEveryOwnParameterWithIdNameAndGroup)
{
    // Checked first and fatal, so the indexed loop below can't read past the end of
    // expectedParameters when the plug-in publishes more or fewer parameters.
    ASSERT_EQ (ownParameters.size(), std::size (expectedParameters));

    for (size_t i = 0; i < ownParameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        // The cast is needed to read the published id; a null result means a grouped parameter
        // that isn't a hosted one.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (ownParameters[i]);
        ASSERT_NE (hosted, nullptr);

        // The table holds plain ids, so each is passed through vst3ParameterId to compare with the
        // hashed id the host sees.
        EXPECT_EQ (hosted->getParameterID(), HostedPlugin::vst3ParameterId (expected.id)) << expected.id;
        // 128 characters is enough that no expected name is cut short.
        EXPECT_EQ (hosted->getName (128), expected.name) << expected.id;
        // The path must be exactly the two levels of the row, outer group first.
        EXPECT_EQ (plugin->groupPath (*hosted), juce::StringArray (expected.group, expected.subgroup)) << expected.id;
        // count returns 1 for the three table selectors and 0 for everything else, so the expected
        // flag is false only for those.
        EXPECT_EQ (hosted->isAutomatable(), nonAutomatable.count (expected.id) == 0) << expected.id;
    }
}

// Everything outside groups must be the framework's own: the bypass parameter, or one whose name
// begins with "MIDI CC ".
TEST_F (HostedParameters, OnlyTheFrameworksBypassAndControllerParametersSitBesideThem)
{
    auto* bypass = plugin->instance().getBypassParameter();
    // Fatal, since a null bypass would make every root parameter be judged by its name alone.
    ASSERT_NE (bypass, nullptr);

    for (auto* parameter : rootParameters)
    {
        // The bypass is exempt from the name check; any other root parameter with a different name
        // fails here and the name is printed.
        if (parameter != bypass)
            EXPECT_TRUE (parameter->getName (128).startsWith ("MIDI CC ")) << parameter->getName (128);
    }
}

TEST_F (HostedParameters, StepModulatorIdsAreNotPublished)
{
    // parameter hashes each id the way the client does, so a null result means no hosted parameter
    // carries that published id.
    for (auto* id : { "stepMod1Step1", "stepMod1Rate", "stepModSmooth", "stepMod2Amount2" })
        EXPECT_EQ (plugin->parameter (id), nullptr) << id;
}

TEST_F (HostedParameters, StateCarriesParameterValuesToAnotherInstance)
{
    // Looked up on the first instance, whose state is saved below.
    auto* cutoff = plugin->parameter ("f1Cutoff");
    auto* latch = plugin->parameter ("arpLatch");
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (latch, nullptr);

    // Values are set in normalised form; the cutoff's 0.25 must later be read back from the other
    // instance.
    cutoff->setValueNotifyingHost (0.25f);
    latch->setValueNotifyingHost (0.0f);
    // Taken after both changes, so the saved state holds the new values.
    const auto state = plugin->getState();

    juce::String error;
    // A second, fresh instance, loaded separately, stands in for a project opened again.
    auto other = HostedPlugin::load (error);
    ASSERT_NE (other, nullptr) << error;
    ASSERT_NE (other->parameter ("f1Cutoff"), nullptr);
    // Guards the test's meaning: if the other instance already sat near 0.25 by default, restoring
    // the state could not be told apart from doing nothing.
    ASSERT_GT (std::abs (other->parameter ("f1Cutoff")->getValue() - 0.25f), 0.01f)
        << "the default must differ for this test";

    // Only the saved block moves between the instances; no parameter is set on the other one
    // directly.
    other->setState (state);

    // The tolerance allows for the rounding of a continuous value through the save and restore;
    // the latch, an on/off value set to 0, is compared exactly.
    EXPECT_NEAR (other->parameter ("f1Cutoff")->getValue(), 0.25f, 1e-3f);
    EXPECT_EQ (other->parameter ("arpLatch")->getValue(), 0.0f);
}
