/*
 * Tests that MIDI controllers 1, 74, 70, 71, 73 and 75 write their mapped parameters on any
 * channel, within the same block, before the per-block parameter snapshot is taken. Other
 * controller numbers are checked to leave every parameter unchanged. Further tests check that the
 * snapshot copies each named parameter, zeroes the other entries, gives disabled modulators zero
 * depth, and fixes LFOs 3 and 4 to free-running shared mode.
 */
#include <gtest/gtest.h>
#include "ProcessorHarness.h"

namespace
{
using H = ProcessorHarness;

// One controller message and the parameters it must move to value/127.
struct ControllerCase
{
    int controller;
    int value;
    int channel;
    std::vector<const char*> parameters;
};

// The parameter's normalised 0..1 value, comparable to the controller value over 127.
float normalised (H& h, const char* id) { return h.processor.apvts.getParameter (id)->getValue(); }

// Linear search of parameterIds; an unknown id returns parameterIds.size(), one past the end.
size_t indexOf (const char* id)
{
    for (size_t i = 0; i < parameterIds.size(); ++i)
        if (juce::String (parameterIds[i]) == id)
            return i;
    return parameterIds.size();
}
} // namespace

TEST (ControllerMap, EachControllerMovesItsParametersInTheSameBlock)
{
    const ControllerCase cases[] = {
        { 1, 64, 1, { "f1Cutoff" } },
        { 74, 20, 3, { "f1Cutoff" } },
        { 70, 100, 16, { "osc1Wave", "osc2Wave", "osc3Wave" } },
        { 71, 127, 1, { "f1Resonance" } },
        { 73, 0, 2, { "f1Attack" } },
        { 75, 90, 1, { "f1Decay" } },
    };

    for (const auto& c : cases)
    {
        H h;
        h.useTestSound();
        // The controller arrives at sample 17, after the note-on, within the same block.
        h.play ({ { H::on (60), 0 }, { H::cc (c.controller, c.value, c.channel), 17 } });

        for (const auto* id : c.parameters)
        {
            // For example, CC 74 at 20 must give about 0.157, within 0.01.
            EXPECT_NEAR (normalised (h, id), (float) c.value / 127.0f, 0.01f) << "CC " << c.controller << " " << id;
            // The snapshot is taken once per block, after the map: the voices of this block
            // received the new value.
            const auto index = indexOf (id);
            EXPECT_EQ (h.processor.parameterSnapshot[index], h.raw (id)) << id;
        }
    }
}

TEST (ControllerMap, Controller74AtFullGivesTheHighestCutoffToThatBlocksVoices)
{
    H h;
    h.useTestSound();
    h.play ({ { H::on (60), 0 }, { H::cc (74, 127), 0 } });

    EXPECT_FLOAT_EQ (h.raw ("f1Cutoff"), 20000.0f);
    for (int v = 0; v < h.processor.synth.getNumVoices(); ++v)
        EXPECT_DOUBLE_EQ (h.voice (v).getF1Cutoff(), 20000.0);
}

TEST (ControllerMap, Controller70MovesAllThreePositionsIntoTheVoices)
{
    H h;
    // No note is played: the positions reach voice 0 even while it is idle.
    h.play ({ { H::cc (70, 127), 0 } });
    for (int osc = 0; osc < 3; ++osc)
        EXPECT_FLOAT_EQ (h.voice (0).oscillators[(size_t) osc].position, 1.0f) << "oscillator " << osc + 1;
}

TEST (ControllerMap, OtherControllersChangeNoParameter)
{
    H h;
    std::vector<float> before;
    for (auto* p : h.processor.getParameters())
        before.push_back (p->getValue());

    juce::MidiBuffer midi;
    // The list includes the sustain pedal (64) and the channel mode messages 120, 121 and 123,
    // none of which may touch a parameter.
    for (int number : { 0, 2, 7, 10, 11, 64, 72, 76, 120, 121, 123 })
        midi.addEvent (H::cc (number, 99), 0);
    h.block (midi);

    const auto& parameters = h.processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (parameters[i]->getValue(), before[(size_t) i]) << parameters[i]->getName (30);
}

TEST (ParameterSnapshot, CopiesEveryParameterAndLeavesTheStepModulatorEntriesAtZero)
{
    H h;
    h.set ("reverbMix", 0.37f);
    h.set ("arpGate", 80.0f);
    h.block();
    h.block();

    for (int i = 0; i < numParameterIndices; ++i)
    {
        const auto& value = h.processor.parameterSnapshot[(size_t) i];
        // Indices that name no parameter are the step modulator entries, which must stay 0.
        if (ParameterIndex::namesParameter (i))
            EXPECT_EQ (value, h.processor.rawParameterValues[(size_t) i]->load()) << parameterIds[(size_t) i];
        else
            EXPECT_EQ (value, 0.0f) << parameterIds[(size_t) i];
    }
    EXPECT_NEAR (h.processor.parameterSnapshot[ParameterIndex::reverbMix], 0.37f, 0.006f);
}

TEST (ParameterSnapshot, DisabledModulatorsReachTheVoicesWithDepthZero)
{
    H h;
    h.set ("lfo1Depth", 0.7f);
    h.set ("lfo2Depth", -0.4f);
    h.set ("modEnv1Depth", 0.5f);
    h.set ("lfo1Enable", 0.0f);
    h.set ("modEnv1Enable", 0.0f);
    h.block();

    const auto& v = h.voice (5);
    // LFO 2 is enabled by default, so its depth passes through while the disabled LFO 1 and
    // modulation envelope 1 get 0.
    EXPECT_EQ (v.getLfo (0).depth, 0.0f);
    EXPECT_NEAR (v.getLfo (1).depth, -0.4f, 1.0e-6f);
    EXPECT_EQ (v.getModEnvelope (0).depth, 0.0f);

    h.set ("lfo1Enable", 1.0f);
    h.set ("modEnv1Enable", 1.0f);
    // Re-enabling restores the stored depths in the next block on the same voice.
    h.block();
    EXPECT_NEAR (v.getLfo (0).depth, 0.7f, 1.0e-6f);
    EXPECT_NEAR (v.getModEnvelope (0).depth, 0.5f, 1.0e-6f);
}

TEST (ParameterSnapshot, LfosThreeAndFourRunFreeInSharedModeFromPhaseZero)
{
    H h;
    h.set ("lfo3Depth", 0.3f);
    h.set ("lfo4Wave", 2.0f);
    h.block();

    // Zero-based 2 and 3 are LFOs 3 and 4: depth and wave still pass through, but sync, mode and
    // start phase stay at their fixed values.
    for (int lfo : { 2, 3 })
    {
        const auto& state = h.voice (0).getLfo (lfo);
        EXPECT_FALSE (state.sync);
        EXPECT_EQ (state.mode, 0);
        EXPECT_EQ (state.startPhase, 0.0);
    }
    EXPECT_NEAR (h.voice (0).getLfo (2).depth, 0.3f, 1.0e-6f);
    EXPECT_EQ (h.voice (0).getLfo (3).wave, 2);
}
