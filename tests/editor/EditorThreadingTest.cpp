#include <gtest/gtest.h>

#include "editor/PageLayout.h"
#include "editor/PluginEditor.h"
#include "processor/ProcessorHarness.h"
#include "support/AllocationCounter.h"
#include "support/LockRecorder.h"
#include "support/MessagePump.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

// An open editor must cost the audio thread nothing: with the editor and controls bound to
// every parameter the test moves, the audio thread runs blocks with host automation (written
// the way the plug-in client writes it, before each block) and controller moves (which the
// controller map turns into parameter writes), while the message thread keeps draining its
// queue and polling. The audio thread allocates nothing and posts nothing.
//
// A post is seen as the message queue's lock being taken on the audio thread; which mutex that
// is is learned first by posting one message while recording.

namespace
{
using H = ProcessorHarness;

std::vector<const void*> mutexesOf (const LockRecorder::Scope& scope)
{
    std::vector<const void*> mutexes;
    for (size_t i = 0; i < scope.numMutexes(); ++i)
        mutexes.push_back (scope.mutex (i));
    return mutexes;
}

juce::MidiBuffer controllerMoves (int block)
{
    juce::MidiBuffer midi;
    const int v = (block * 13) % 128;
    midi.addEvent (H::cc (74, v), 0);
    midi.addEvent (H::cc (70, 127 - v), 3);
    midi.addEvent (H::cc (71, v / 2), 5);
    midi.addEvent (H::cc (1, v), 7);
    midi.addEvent (H::cc (73, (v + 40) % 128), 9);
    midi.addEvent (H::cc (75, (v + 80) % 128), 11);
    if (block % 8 == 0)
        midi.addEvent (H::on (48 + block % 12, 100), 13);
    if (block % 8 == 4)
        midi.addEvent (H::off (48 + (block - 4) % 12), 13);
    return midi;
}
} // namespace

TEST (EditorThreading, AudioThreadWithTheEditorOpenAllocatesAndPostsNothing)
{
    constexpr int blockSize = 32, numBlocks = 1500;
    H h { 48000.0, blockSize };
    h.useTestSound();

    std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor.createEditor());
    ASSERT_NE (dynamic_cast<SynthAudioProcessorEditor*> (editor.get()), nullptr);

    // Controls on every parameter that moves, as the pages will bind them.
    const char* sliderIds[] = { "f1Cutoff", "f1Resonance", "f1Attack", "f1Decay", "osc1Wave", "osc2Wave", "osc3Wave",
                                "osc2Mix", "reverbMix", "delayFeedback", "lfo1Depth", "eqMidGain", "outputVolume" };
    std::vector<std::unique_ptr<juce::Slider>> sliders;
    std::vector<std::unique_ptr<SliderAttachment>> sliderBindings;
    for (const auto* id : sliderIds)
    {
        sliders.push_back (std::make_unique<juce::Slider>());
        sliderBindings.push_back (makeSliderAttachment (h.processor.apvts, id, *sliders.back()));
        ASSERT_NE (sliderBindings.back(), nullptr) << id;
    }
    juce::ComboBox routingBox;
    for (int i = 0; i < 5; ++i)
        routingBox.addItem (juce::String (i), i + 1);
    auto routingBinding = makeComboBoxAttachment (h.processor.apvts, "filterRouting", routingBox);
    juce::ToggleButton delaySwitch;
    auto delayBinding = makeButtonAttachment (h.processor.apvts, "delayEnable", delaySwitch);

    std::vector<juce::AudioProcessorParameter*> automated;
    for (const auto* id : { "f1Cutoff", "osc2Mix", "reverbMix", "delayFeedback", "lfo1Depth", "eqMidGain",
                            "outputVolume", "filterRouting", "delayEnable" })
        automated.push_back (h.processor.apvts.getParameter (id));

    std::mt19937 random (7u);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::vector<float> values ((size_t) numBlocks * automated.size());
    for (auto& v : values)
        v = unit (random);
    std::vector<juce::MidiBuffer> midi;
    for (int b = 0; b < 64; ++b)
        midi.push_back (controllerMoves (b));

    // First-use set-up outside the count, then what a post locks.
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < 8; ++b)
        h.processor.processBlock (buffer, midi[(size_t) b]);
    std::vector<const void*> postLocks;
    {
        LockRecorder::Scope calibration;
        juce::MessageManager::callAsync ([] {});
        postLocks = mutexesOf (calibration);
    }
    if (LockRecorder::available)
        ASSERT_FALSE (postLocks.empty());
    dispatchPendingMessages();

    std::atomic<bool> done { false };
    std::size_t allocations = 0, posts = 0;
    std::thread audio ([&] {
        juce::MidiBuffer events;
        events.ensureSize (4096);
        AllocationCounter::Scope allocationScope;
        LockRecorder::Scope lockScope;
        for (int b = 0; b < numBlocks; ++b)
        {
            const auto* row = values.data() + (size_t) b * automated.size();
            for (size_t i = 0; i < automated.size(); ++i)
                if (automated[i]->getValue() != row[i])
                    automated[i]->setValueNotifyingHost (row[i]);
            events.clear();
            events.addEvents (midi[(size_t) b % midi.size()], 0, blockSize, 0);
            h.processor.processBlock (buffer, events);
            if (b % 50 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1)); // let the polls interleave
        }
        allocations = allocationScope.count();
        for (size_t i = 0; i < lockScope.numMutexes(); ++i)
            if (std::find (postLocks.begin(), postLocks.end(), lockScope.mutex (i)) != postLocks.end())
                posts += lockScope.timesLocked (i);
        done = true;
    });

    // The message thread keeps its queue drained (a post then allocates) and polls meanwhile.
    while (! done)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::yield();
    audio.join();

    // The controls still follow: one poll later every one shows its parameter's value.
    ParameterPoller::shared()->pollNow();
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        auto* parameter = h.processor.apvts.getParameter (sliderIds[i]);
        EXPECT_NEAR (sliders[i]->getValue(), parameter->convertFrom0to1 (parameter->getValue()), 1e-3) << sliderIds[i];
    }
    EXPECT_EQ (delaySwitch.getToggleState(), h.processor.apvts.getParameter ("delayEnable")->getValue() >= 0.5f);

    routingBinding.reset();
    delayBinding.reset();
    sliderBindings.clear();
    editor.reset();

    SKIP_WITHOUT_ALLOCATION_COUNTING();
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (posts, 0u);
}
