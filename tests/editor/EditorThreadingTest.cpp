#include <gtest/gtest.h>

#include "editor/PageLayout.h"
#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "processor/HostAutomationScript.h"
#include "processor/ProcessorHarness.h"
#include "support/AllocationCounter.h"
#include "support/LockRecorder.h"
#include "support/MessagePump.h"
#include "support/ScopedTheme.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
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
    H h{ 48000.0, blockSize };
    h.useTestSound();

    std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor.createEditor());
    ASSERT_NE (dynamic_cast<SynthAudioProcessorEditor*> (editor.get()), nullptr);

    // Controls on every parameter that moves, as the pages will bind them.
    const char* sliderIds[] = { "f1Cutoff",  "f1Resonance", "f1Attack",    "f1Decay",   "osc1Wave",
                                "osc2Wave",  "osc3Wave",    "osc2Mix",     "reverbMix", "delayFeedback",
                                "lfo1Depth", "eqMidGain",   "outputVolume" };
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
        postLocks = recordedMutexes (calibration);
    }
    if (LockRecorder::available)
    {
        ASSERT_FALSE (postLocks.empty());
    }
    dispatchPendingMessages();

    std::atomic<bool> done{ false };
    std::size_t allocations = 0, posts = 0;
    std::thread audio (
        [&]
        {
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

// The same audio-thread run with the whole editor open, once on each page, in two forms: host
// automation of every parameter (ten of them every block, all of them every 50 blocks, as the
// plug-in client writes them before each block) over the controller moves, and a controller-map
// run (the controller moves alone, which the map turns into parameter writes on the audio
// thread). Every allocation, post and lock of
// the audio thread is counted and named: the design's own two locks (synthesiser, keyboard
// state), the framework's parameter notification locks, the message queue's lock (a post).
// Expected as with the editor closed: no allocation, no post, no other lock.
namespace
{
enum class AudioRun
{
    hostAutomation,
    controllerMap
};

struct AudioThreadCase
{
    int page;
    AudioRun run;
};

struct AudioThreadCount
{
    std::size_t allocations = 0, posts = 0, synthesiser = 0, keyboard = 0, notification = 0, unknown = 0;
};

AudioThreadCount runBlocksWithTheEditorOpen (const AudioThreadCase& c)
{
    constexpr int blockSize = 32, numBlocks = 1500;
    H h{ 48000.0, blockSize };
    h.useTestSound();
    for (const auto* id : { "modEnable", "delayEnable", "gritEnable", "reverbEnable", "eqMidEnable" })
        h.set (id, 1.0f);

    std::unique_ptr<SynthAudioProcessorEditor> editor (
        dynamic_cast<SynthAudioProcessorEditor*> (h.processor.createEditor()));
    editor->tabs.setCurrentTabIndex (c.page);
    pumpFor (50);

    const HostAutomationScript script (h.processor.apvts, numBlocks + 8);
    const auto automate = [&script] (int block, bool everyParameter) { script.apply (block, everyParameter); };
    std::vector<juce::MidiBuffer> midi;
    for (int b = 0; b < 64; ++b)
        midi.push_back (controllerMoves (b));

    // First-use set-up outside the count, then which mutexes a parameter write and a post take.
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < 8; ++b)
    {
        if (c.run == AudioRun::hostAutomation)
            automate (numBlocks + b, true);
        h.processor.processBlock (buffer, midi[(size_t) b]);
    }
    const auto notificationLocks = script.learnNotificationLocks();
    std::vector<const void*> postLocks;
    {
        LockRecorder::Scope calibration;
        juce::MessageManager::callAsync ([] {});
        postLocks = recordedMutexes (calibration);
    }
    dispatchPendingMessages();

    std::atomic<bool> done{ false };
    AudioThreadCount count;
    std::thread audio (
        [&]
        {
            juce::MidiBuffer events;
            events.ensureSize (4096);
            std::vector<std::pair<const void*, std::size_t>> locks;
            locks.reserve (LockRecorder::maxMutexes);
            {
                AllocationCounter::Scope allocationScope;
                LockRecorder::Scope lockScope;
                for (int b = 0; b < numBlocks; ++b)
                {
                    if (c.run == AudioRun::hostAutomation)
                        automate (b, b % 50 == 0);
                    events.clear();
                    events.addEvents (midi[(size_t) b % midi.size()], 0, blockSize, 0);
                    h.processor.processBlock (buffer, events);
                    if (b % 50 == 0)
                        std::this_thread::sleep_for (std::chrono::milliseconds (1)); // let the polls interleave
                }
                count.allocations = allocationScope.count();
                for (size_t i = 0; i < lockScope.numMutexes(); ++i)
                    locks.emplace_back (lockScope.mutex (i), lockScope.timesLocked (i));
            }
            for (const auto& [mutex, times] : locks)
            {
                if (std::find (postLocks.begin(), postLocks.end(), mutex) != postLocks.end())
                    count.posts += times;
                else if (mutexLiesWithin (mutex, &h.processor.synth, sizeof (h.processor.synth)))
                    count.synthesiser += times;
                else if (mutexLiesWithin (mutex, &h.processor.keyboardState, sizeof (h.processor.keyboardState)))
                    count.keyboard += times;
                else if (std::find (notificationLocks.begin(), notificationLocks.end(), mutex)
                         != notificationLocks.end())
                    count.notification += times;
                else
                    count.unknown += times;
            }
            done = true;
        });

    // The message thread keeps its queue drained (a post then allocates) and runs the editor's
    // timers and polls meanwhile.
    while (! done)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::yield();
    audio.join();
    editor.reset();
    return count;
}
} // namespace

TEST (EditorThreading, AudioThreadCostsNothingMoreWithTheEditorOpenOnEachPage)
{
    std::vector<AudioThreadCase> cases;
    for (int page = 0; page < numMainPages; ++page)
        for (const auto run : { AudioRun::hostAutomation, AudioRun::controllerMap })
            cases.push_back ({ page, run });

    for (const auto& c : cases)
    {
        const auto what = juce::String (mainPageNames[(size_t) c.page]) + " page, "
            + (c.run == AudioRun::hostAutomation ? "host automation" : "controller map");
        SCOPED_TRACE (what);
        const auto count = runBlocksWithTheEditorOpen (c);
        std::cout << "[ audio    ] " << what << ": allocations " << count.allocations << ", posts " << count.posts
                  << ", locks: synthesiser " << count.synthesiser << ", keyboard state " << count.keyboard
                  << ", parameter notification " << count.notification << ", other " << count.unknown << "\n";
        if (LockRecorder::available)
        {
            EXPECT_EQ (count.posts, 0u) << "messages posted from the audio thread";
            EXPECT_EQ (count.unknown, 0u) << "locks that are neither named nor the parameter notification's";
            EXPECT_GT (count.synthesiser, 0u);
        }
        if (AllocationCounter::available)
        {
            EXPECT_EQ (count.allocations, 0u);
        }
    }
}

namespace
{
// Renders a fifth of a second after the given events, steps the display panel and counts the
// trace's pixels far above and below the centre of the oscilloscope (the smaller of the two).
int scopeTraceReach (H& h, SynthAudioProcessorEditor& editor, juce::MidiBuffer events)
{
    juce::AudioBuffer<float> buffer (2, h.blockSize);
    for (int b = 0; b * h.blockSize < 9600; ++b)
    {
        h.processor.processBlock (buffer, events);
        events.clear();
    }
    auto& panel = editor.displayPanel;
    panel.timerCallback();
    const auto accent =
        isOnRedMetalSurface (&panel) ? DisplayPanel::redMetalAccent : ThemeManager::getInstance()->palette.c10;
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    const auto area = editor.getLocalArea (&panel, panel.getLocalBounds());
    int above = 0, below = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            const bool isTrace = std::abs (p.getRed() - accent.getRed()) <= 6
                && std::abs (p.getGreen() - accent.getGreen()) <= 6 && std::abs (p.getBlue() - accent.getBlue()) <= 6;
            above += isTrace && y < area.getCentreY() - area.getHeight() / 8 ? 1 : 0;
            below += isTrace && y > area.getCentreY() + area.getHeight() / 8 ? 1 : 0;
        }
    return std::min (above, below);
}
} // namespace

// A host's audio thread renders blocks for ten seconds (notes, the mod wheel, controllers 70 and
// 74, host automation of every parameter) while the message thread runs the editor's timers,
// steps the display panel (headless, its own timer does not run) and paints every page, so
// every display mode, in turn. Under ThreadSanitizer any race between them is reported; here
// the sound stays finite and every page paints. Then, with a plain sound and a note held, the
// oscilloscope (the scope mode) draws a trace that is not flat.
TEST (EditorThreading, BlocksOnAnotherThreadWhileEveryPagePaints)
{
    constexpr int blockSize = 128;
    constexpr double seconds = 10.0;
    ScopedTheme theme (ThemeIds::dark);
    H h{ 48000.0, blockSize };

    std::unique_ptr<SynthAudioProcessorEditor> editor (
        dynamic_cast<SynthAudioProcessorEditor*> (h.processor.createEditor()));
    std::vector<juce::AudioProcessorParameter*> all;
    for (auto* parameter : h.processor.getParameters())
        all.push_back (parameter);

    std::atomic<bool> stop{ false }, finite{ true };
    std::atomic<int> blocks{ 0 };
    std::thread audio (
        [&]
        {
            std::mt19937 random (10u);
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer events;
            events.ensureSize (4096);
            for (int b = 0; ! stop; ++b)
            {
                events.clear();
                const int v = (b * 7) % 128;
                events.addEvent (H::cc (1, v), 0);
                events.addEvent (H::cc (70, 127 - v), 10);
                events.addEvent (H::cc (74, (v + 64) % 128), 20);
                if (b % 40 == 0)
                    events.addEvent (H::on (48 + (b / 40) % 24, 100), 30);
                if (b % 40 == 30)
                    events.addEvent (H::off (48 + (b / 40) % 24), 30);
                // A few parameters every block, every parameter now and then, as a host's lanes do.
                for (size_t i = (size_t) b % 16; i < all.size(); i += (b % 100 == 0 ? 1 : 16))
                    all[i]->setValueNotifyingHost (unit (random));
                h.processor.processBlock (buffer, events);
                for (int ch = 0; ch < 2; ++ch)
                    if (! std::isfinite (buffer.getMagnitude (ch, 0, blockSize)))
                        finite = false;
                ++blocks;
                std::this_thread::sleep_for (std::chrono::microseconds (1500));
            }
        });

    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    int snapshots = 0, blankSnapshots = 0;
    for (int page = 0; juce::Time::getMillisecondCounterHiRes() < end; page = (page + 1) % numMainPages)
    {
        editor->tabs.setCurrentTabIndex (page);
        pumpFor (30);
        editor->displayPanel.timerCallback();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        ++snapshots;
        if (image.getPixelAt (2, 2) == image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2))
            ++blankSnapshots;
    }
    stop = true;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_GT (blocks.load(), 100);
    EXPECT_GE (snapshots, 7);
    EXPECT_EQ (blankSnapshots, 0);

    // A plain sound, everything released and rung out: the trace is flat. Then a held note.
    for (auto* parameter : all)
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    h.useTestSound();
    h.processor.reset();
    editor->tabs.setCurrentTabIndex (tabIndexOf (MainPage::settings));
    dispatchPendingMessages();
    ASSERT_EQ (editor->displayPanel.getMode(), DisplayMode::scope);
    const auto silent = scopeTraceReach (h, *editor, {});
    const auto sounding = scopeTraceReach (h, *editor, H::midi ({ { H::on (57, 100), 0 } }));
    EXPECT_LE (silent, 2) << "a trace away from the centre line without a note";
    EXPECT_GT (sounding, 10) << "the trace stays flat while a note sounds";
    editor.reset();
}
