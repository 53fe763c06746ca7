#include <gtest/gtest.h>
#include "ProcessorHarness.h"
#include "support/AllocationCounter.h"

#include <vector>

// The audio thread never allocates: a long run of blocks with notes held and released,
// controllers, pitch bend, moving parameters, every effect on, the arpeggiator switching, and
// the busy, reset, release and fade paths, all counted on this (the audio) thread.

namespace
{
using H = ProcessorHarness;

struct Movement
{
    juce::RangedAudioParameter* parameter;
    float from, to; // normalised
};

juce::MidiBuffer eventsForBlock (int block)
{
    juce::MidiBuffer midi;
    const int root = 48 + (block % 5) * 3;
    switch (block % 4)
    {
        case 0:
            for (int i = 0; i < 4; ++i)
                midi.addEvent (H::on (root + i * 4, (juce::uint8) (60 + 10 * i)), i * 17);
            break;
        case 1:
            midi.addEvent (H::cc (74, block % 128), 3);
            midi.addEvent (H::cc (70, (block * 7) % 128), 9);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 997) % 16384), 40);
            midi.addEvent (H::cc (64, block % 8 < 4 ? 127 : 0), 60);
            break;
        case 2:
            midi.addEvent (H::cc (71, 40), 0);
            midi.addEvent (H::cc (1, 100), 100);
            break;
        default:
            for (int i = 0; i < 4; ++i)
                midi.addEvent (H::off (48 + ((block - 3) % 5) * 3 + i * 4), 5 + i * 20);
            break;
    }
    return midi;
}
} // namespace

TEST (BlockAllocation, SteadyStateBlocksWithNotesAndMovingParametersAllocateNothing)
{
    H h { 48000.0, 256 };
    h.useTestSound();
    for (const auto* id : { "modEnable", "delayEnable", "gritEnable", "reverbEnable", "eqLowEnable",
                            "eqMidEnable", "eqMid2Enable", "eqHighEnable" })
        h.set (id, 1.0f);
    h.set ("delayMix", 0.4f);
    h.set ("filterRouting", 3.0f); // "Serial"
    h.set ("lfo1Depth", 0.5f);
    h.set ("lfo1Target", 31.0f);   // a voice target
    h.set ("lfo2Depth", 0.5f);
    h.set ("lfo2Target", 67.0f);   // an effect target
    h.set ("lfo2Mode", 1.0f);
    h.set ("modEnv1Depth", 0.5f);
    h.set ("modEnv1Target", 82.0f);

    auto& apvts = h.processor.apvts;
    const std::vector<Movement> movements {
        { apvts.getParameter ("f1Cutoff"), 0.2f, 0.9f },     { apvts.getParameter ("osc2Mix"), 0.0f, 0.6f },
        { apvts.getParameter ("reverbSize"), 0.1f, 0.9f },   { apvts.getParameter ("eqMidGain"), 0.2f, 0.8f },
        { apvts.getParameter ("modType"), 0.0f, 1.0f },      { apvts.getParameter ("delayTime"), 0.0f, 1.0f },
        { apvts.getParameter ("reverbMode"), 0.0f, 1.0f },   { apvts.getParameter ("unison"), 0.0f, 1.0f },
        { apvts.getParameter ("mono"), 0.0f, 1.0f },         { apvts.getParameter ("outputVolume"), 0.5f, 1.0f },
    };
    auto* arpEnable = apvts.getParameter ("arpEnable");

    constexpr int numBlocks = 96;
    std::vector<juce::MidiBuffer> midi;
    for (int b = 0; b < numBlocks + 8; ++b)
        midi.push_back (eventsForBlock (b));
    juce::AudioBuffer<float> buffer (2, 256), shortBuffer (2, 0);

    for (int b = 0; b < 8; ++b) // first-use set-up outside the count
        h.processor.processBlock (buffer, midi[(size_t) (numBlocks + b)]);

    AllocationCounter::Scope scope;

    for (int b = 0; b < numBlocks; ++b)
    {
        const float t = (float) (b % 16) / 15.0f;
        for (const auto& m : movements)
            m.parameter->setValueNotifyingHost (m.from + (m.to - m.from) * t);

        if (b == 30) arpEnable->setValueNotifyingHost (1.0f);
        if (b == 60) arpEnable->setValueNotifyingHost (0.0f);
        if (b == 20) h.holdGuard();
        if (b == 22) h.releaseGuard();
        if (b == 40) h.processor.reset();
        if (b == 45) h.processor.releaseAllNotes();
        if (b == 50) h.processor.requestPresetFadeOut();
        if (b == 55) h.processor.requestPresetFadeIn();
        if (b == 70) h.processor.effectsResetRequested.store (true);

        h.processor.processBlock (b % 25 == 24 ? shortBuffer : buffer, midi[(size_t) b]);
    }

    const auto allocations = scope.count();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));

    SKIP_WITHOUT_ALLOCATION_COUNTING();
    EXPECT_EQ (allocations, 0u);
}
