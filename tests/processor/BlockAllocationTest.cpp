#include <gtest/gtest.h>
#include "HostAutomationScript.h"
#include "ProcessorHarness.h"
#include "support/AllocationCounter.h"
#include "support/LockRecorder.h"

#include <algorithm>
#include <iostream>
#include <random>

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
    H h{ 48000.0, 256 };
    h.useTestSound();
    for (const auto* id : { "modEnable", "delayEnable", "gritEnable", "reverbEnable", "eqLowEnable", "eqMidEnable",
                            "eqMid2Enable", "eqHighEnable" })
        h.set (id, 1.0f);
    h.set ("delayMix", 0.4f);
    h.set ("filterRouting", 3.0f); // "Serial"
    h.set ("lfo1Depth", 0.5f);
    h.set ("lfo1Target", 31.0f); // a voice target
    h.set ("lfo2Depth", 0.5f);
    h.set ("lfo2Target", 67.0f); // an effect target
    h.set ("lfo2Mode", 1.0f);
    h.set ("modEnv1Depth", 0.5f);
    h.set ("modEnv1Target", 82.0f);

    auto& apvts = h.processor.apvts;
    const std::vector<Movement> movements{
        { apvts.getParameter ("f1Cutoff"), 0.2f, 0.9f },   { apvts.getParameter ("osc2Mix"), 0.0f, 0.6f },
        { apvts.getParameter ("reverbSize"), 0.1f, 0.9f }, { apvts.getParameter ("eqMidGain"), 0.2f, 0.8f },
        { apvts.getParameter ("modType"), 0.0f, 1.0f },    { apvts.getParameter ("delayTime"), 0.0f, 1.0f },
        { apvts.getParameter ("reverbMode"), 0.0f, 1.0f }, { apvts.getParameter ("unison"), 0.0f, 1.0f },
        { apvts.getParameter ("mono"), 0.0f, 1.0f },       { apvts.getParameter ("outputVolume"), 0.5f, 1.0f },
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

        if (b == 30)
            arpEnable->setValueNotifyingHost (1.0f);
        if (b == 60)
            arpEnable->setValueNotifyingHost (0.0f);
        if (b == 20)
            h.holdGuard();
        if (b == 22)
            h.releaseGuard();
        if (b == 40)
            h.processor.reset();
        if (b == 45)
            h.processor.releaseAllNotes();
        if (b == 50)
            h.processor.requestPresetFadeOut();
        if (b == 55)
            h.processor.requestPresetFadeIn();
        if (b == 70)
            h.processor.effectsResetRequested.store (true);

        h.processor.processBlock (b % 25 == 24 ? shortBuffer : buffer, midi[(size_t) b]);
    }

    const auto allocations = scope.count();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));

    SKIP_WITHOUT_ALLOCATION_COUNTING();
    EXPECT_EQ (allocations, 0u);
}

// Host automation applied the way the framework's VST3 client applies it: on the audio thread,
// before each block, setValueNotifyingHost for every parameter whose value changed. Ten
// parameters move every 32 samples and, every 50 blocks, every parameter at once, while notes,
// controllers (which the controller map turns into parameter writes) and pitch bend play.
//
// Locks: the synthesiser's and the keyboard state's own are the ones the design names. Writing
// a parameter makes the framework take two more to notify listeners, the parameter's listener
// lock and the lock of the parameter tree's adapter for it (plus, inside a plug-in client, the
// processor's listener lock); these are found by writing every parameter once beforehand.
TEST (BlockAllocation, HostAutomationBetweenBlocksAllocatesNothingAndTakesOnlyKnownLocks)
{
    if (! LockRecorder::available)
        GTEST_SKIP() << "locks are not recorded in sanitizer builds";

    constexpr int blockSize = 32, numBlocks = 1500;
    H h{ 48000.0, blockSize };
    h.useTestSound();
    for (const auto* id : { "modEnable", "delayEnable", "gritEnable", "reverbEnable", "eqMidEnable" })
        h.set (id, 1.0f);

    const HostAutomationScript script (h.processor.apvts, numBlocks + 8);

    std::vector<juce::MidiBuffer> midi;
    for (int b = 0; b < 64; ++b)
        midi.push_back (eventsForBlock (b));
    juce::AudioBuffer<float> buffer (2, blockSize);

    const auto automate = [&script] (int block, bool everyParameter) { script.apply (block, everyParameter); };

    for (int b = 0; b < 8; ++b) // first-use set-up outside the count
    {
        automate (numBlocks + b, true);
        h.processor.processBlock (buffer, midi[(size_t) b]);
    }

    const auto notificationLocks = script.learnNotificationLocks();

    juce::MidiBuffer events;
    events.ensureSize (4096); // the host's buffer, not the plug-in's, must not grow in the count
    std::size_t allocations = 0;
    std::vector<std::pair<const void*, std::size_t>> locks;
    locks.reserve (LockRecorder::maxMutexes);
    {
        AllocationCounter::Scope allocationScope;
        LockRecorder::Scope lockScope;

        for (int b = 0; b < numBlocks; ++b)
        {
            automate (b, b % 50 == 0);
            events.clear();
            events.addEvents (midi[(size_t) b % midi.size()], 0, blockSize, 0);
            h.processor.processBlock (buffer, events);
        }

        allocations = allocationScope.count();
        EXPECT_EQ (lockScope.overflow(), 0u);
        for (size_t i = 0; i < lockScope.numMutexes(); ++i)
            locks.emplace_back (lockScope.mutex (i), lockScope.timesLocked (i));
    }

    EXPECT_EQ (allocations, 0u);

    std::size_t synthesiser = 0, keyboard = 0, notification = 0;
    for (const auto& [mutex, times] : locks)
    {
        if (mutexLiesWithin (mutex, &h.processor.synth, sizeof (h.processor.synth)))
            synthesiser += times;
        else if (mutexLiesWithin (mutex, &h.processor.keyboardState, sizeof (h.processor.keyboardState)))
            keyboard += times;
        else if (std::find (notificationLocks.begin(), notificationLocks.end(), mutex) != notificationLocks.end())
            notification += times;
        else
            ADD_FAILURE() << "a lock that is neither named nor the framework's parameter notification, taken " << times
                          << " times";
    }
    EXPECT_GT (synthesiser, 0u);
    EXPECT_GT (keyboard, 0u);
    std::cout << "[ locks    ] in " << numBlocks << " blocks: synthesiser " << synthesiser << ", keyboard state "
              << keyboard << ", parameter notification " << notification << "\n";
}

// With every voice busy a new note steals one. The framework's own choice builds a list on the
// heap each time; the synthesiser makes the same choice without one: the oldest voice that is
// neither the lowest nor the highest held note.
TEST (BlockAllocation, VoiceStealingAllocatesNothingAndKeepsTheOuterNotes)
{
    H h{ 48000.0, 256 };
    h.useTestSound();
    juce::MidiBuffer chord;
    for (int i = 0; i < SynthAudioProcessor::numVoices; ++i)
        chord.addEvent (H::on (40 + i), i);
    h.block (chord);
    ASSERT_EQ (h.activeVoices(), SynthAudioProcessor::numVoices);

    auto steal = H::midi ({ { H::on (70), 0 } });
    auto released = H::midi ({ { H::off (45), 0 }, { H::on (71), 10 } });
    juce::AudioBuffer<float> buffer (2, 256);
    std::size_t allocations = 0;
    {
        AllocationCounter::Scope scope;
        h.processor.processBlock (buffer, steal);
        h.processor.processBlock (buffer, released);
        allocations = scope.count();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (h.isPlaying (40)) << "the lowest held note is kept";
    EXPECT_TRUE (h.isPlaying (55)) << "the highest held note is kept";
    EXPECT_FALSE (h.isPlaying (41)) << "the oldest unprotected voice is taken";
    EXPECT_TRUE (h.isPlaying (70));
    EXPECT_FALSE (h.isPlaying (45)) << "a released voice goes before held ones";
    EXPECT_TRUE (h.isPlaying (42));
    EXPECT_TRUE (h.isPlaying (71));
}
