#include <gtest/gtest.h>
#include "ProcessorHarness.h"

#include <atomic>
#include <cmath>
#include <thread>

// The host restores state and moves parameters on its own thread while the audio thread renders.
// Run under ThreadSanitizer (scripts/sanitize.sh tsan picks every test named *Thread*), this
// shows that nothing the two threads share is touched without synchronisation.
TEST (ProcessorThreading, StateRestoresAndParameterMovesWhileBlocksRun)
{
    ProcessorHarness h;
    auto& processor = h.processor;

    juce::MemoryBlock defaults, edited;
    processor.getStateInformation (defaults);
    h.set ("f1Cutoff", 300.0f);
    h.set ("reverbMix", 0.8f);
    h.set ("arpEnable", 1.0f);
    processor.getStateInformation (edited);

    std::atomic<bool> stop{ false };
    std::atomic<int> blocks{ 0 };
    bool allFinite = true;

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;

            for (int b = 0; ! stop.load() || b < 64; ++b)
            {
                midi.clear();
                if (b % 16 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + b % 24, (juce::uint8) 100), 0);
                if (b % 16 == 8)
                    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

                processor.processBlock (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        allFinite = allFinite && std::isfinite (buffer.getSample (ch, i));
                blocks.fetch_add (1);
            }
        });

    auto* volume = processor.apvts.getParameter ("volume");
    for (int round = 0; round < 40; ++round)
    {
        const auto& chunk = round % 2 == 0 ? edited : defaults;
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        volume->setValueNotifyingHost ((float) (round % 5) / 4.0f);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        EXPECT_GT (saved.getSize(), 0u);

        // Let the audio thread get some blocks in between.
        const auto target = blocks.load() + 2;
        while (blocks.load() < target)
            std::this_thread::yield();
    }

    stop.store (true);
    audio.join();
    EXPECT_TRUE (allFinite);
}
