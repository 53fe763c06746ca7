/*
 * Tests what the processor does with MIDI while its process guard is held. A busy block outputs
 * silence, empties the host's buffer and queues each event at sample 0 in pendingMidi, up to
 * maxPendingMidiEvents. Overflow or an event too long to queue sets resetRequested instead. Once
 * the guard is released, the next block plays the queue ahead of its own events and clears the
 * reset flag. Other tests cover oversized host buffers, blocks with no channels or samples, and
 * releaseAllNotes.
 */
#include <gtest/gtest.h>
#include "ProcessorHarness.h"

namespace
{
using H = ProcessorHarness;

// Builds count short controller messages spread over positions 0 to 199, used to fill the pending
// queue.
juce::MidiBuffer shortEvents (int count)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < count; ++i)
        midi.addEvent (H::cc (20, i % 128), i % 200);
    return midi;
}

// A system-exclusive message, which the busy path never queues.
juce::MidiMessage sysex()
{
    const juce::uint8 data[] = { 0x7d, 0x01, 0x02 };
    return juce::MidiMessage::createSysExMessage (data, (int) sizeof (data));
}
} // namespace

TEST (BlockGuard, BusyBlockQueuesItsMidiAtTheStartAndIsSilent)
{
    H h;
    h.useTestSound();
    h.holdGuard();

    const auto busy = h.play ({ { H::on (60), 100 }, { H::cc (20, 5), 130 } });

    EXPECT_EQ (H::peak (busy), 0.0f);
    EXPECT_TRUE (busy.hasBeenCleared());
    EXPECT_TRUE (h.lastMidiWasEmpty);
    EXPECT_EQ (h.processor.pendingMidi.getNumEvents(), 2);
    // Every queued event was moved from its original position (100 and 130) to sample 0.
    for (const auto event : h.processor.pendingMidi)
        EXPECT_EQ (event.samplePosition, 0);
    // Two events fit in the queue, so no reset is needed.
    EXPECT_FALSE (h.processor.resetRequested.load());
    EXPECT_EQ (h.activeVoices(), 0);

    h.releaseGuard();
    const auto next = h.block();

    EXPECT_TRUE (h.processor.pendingMidi.isEmpty());
    EXPECT_TRUE (h.isPlaying (60));
    EXPECT_GT (std::abs (next.getSample (0, 1)) + std::abs (next.getSample (0, 2)), 0.0f)
        << "the queued note starts at the first sample of the next block";
    // Releasing the guard returns it to 0.
    EXPECT_EQ (h.processor.processGuard.load(), 0);
}

TEST (BlockGuard, FullQueueDropsTheRestAndTheNextBlockMergesThenResets)
{
    H h;
    h.useTestSound();
    h.holdGuard();

    // 300 events in all, more than the queue holds, so the queue ends up exactly full and a reset
    // is requested.
    auto busyMidi = shortEvents (299);
    busyMidi.addEvent (H::cc (74, 127), 0); // among the queued ones: it must still apply
    h.block (busyMidi);

    EXPECT_EQ (h.processor.pendingMidi.getNumEvents(), SynthAudioProcessor::maxPendingMidiEvents);
    EXPECT_TRUE (h.processor.resetRequested.load());

    h.releaseGuard();
    h.block();

    // The next unguarded block consumes the reset request as well as the queue.
    EXPECT_FALSE (h.processor.resetRequested.load());
    EXPECT_TRUE (h.processor.pendingMidi.isEmpty());
    EXPECT_FLOAT_EQ (h.raw ("f1Cutoff"), 20000.0f);
}

TEST (BlockGuard, LongEventsAreNeverQueuedAndForceTheReset)
{
    H h;
    h.holdGuard();
    h.play ({ { sysex(), 0 }, { H::cc (1, 3), 4 } });

    // The sysex is dropped and only the controller is queued, yet the drop alone requests a reset.
    EXPECT_EQ (h.processor.pendingMidi.getNumEvents(), 1);
    EXPECT_TRUE (h.processor.resetRequested.load());
}

TEST (BlockGuard, QueuedNotesComeBeforeTheBlocksOwnEventsAtSampleZero)
{
    H h;
    h.useTestSound();
    h.holdGuard();
    h.play ({ { H::on (60), 10 } });
    h.releaseGuard();

    // The queued note-on, moved to 0, must be applied before this note-off at 0, or the note would
    // stay held.
    h.play ({ { H::off (60), 0 } });

    // Played in host order the note was pressed and then released: it must not sound on.
    h.renderTail();
    EXPECT_EQ (h.activeVoices(), 0);
}

TEST (BlockGuard, DroppedEventsLeaveNoQueuedNoteOnToStartAfterTheReset)
{
    H h;
    h.useTestSound();
    h.holdGuard();

    // The note-on fits in the queue, its note-off arrives after the queue is full.
    auto busyMidi = shortEvents (255);
    busyMidi.addEvent (H::on (62), 0);
    // At 220 this sorts after every controller (all at 199 or earlier), so it is among the dropped
    // events.
    busyMidi.addEvent (H::off (62), 220);
    busyMidi.addEvent (H::cc (21, 1), 221);
    h.block (busyMidi);
    ASSERT_TRUE (h.processor.resetRequested.load());

    h.releaseGuard();
    h.block();
    // Without the reset, the queued note-on would start a note whose note-off was lost.
    EXPECT_FALSE (h.isPlaying (62));
    h.renderTail();
    EXPECT_EQ (h.activeVoices(), 0);
}

TEST (BlockGuard, HostMidiBeyondTheReservedRoomIsDroppedWithAReset)
{
    H h;
    h.useTestSound();

    // Notes start early and their note-offs arrive late in a block with far more events than
    // any host sends; whatever is dropped, no note may be left on.
    juce::MidiBuffer flood;
    for (int note = 40; note < 48; ++note)
        flood.addEvent (H::on (note), 0);
    for (int i = 0; i < 3000; ++i)
        flood.addEvent (H::cc (20, i % 128), 1 + i % 200);
    for (int note = 40; note < 48; ++note)
        flood.addEvent (H::off (note), 250);

    h.block (flood);
    // Even a flood beyond the reserved room leaves the host buffer empty.
    EXPECT_TRUE (h.lastMidiWasEmpty);
    h.renderTail();
    EXPECT_EQ (h.activeVoices(), 0);
}

TEST (BlockGuard, LeavesTheHostMidiBufferEmpty)
{
    H h;
    h.useTestSound();
    h.play ({ { H::on (60), 0 }, { H::cc (74, 30), 3 }, { H::off (60), 200 } });
    EXPECT_TRUE (h.lastMidiWasEmpty);
}

TEST (BlockGuard, ZeroLengthAndChannelLessBlocksAreSafeAndTakeTheirInput)
{
    H h;
    h.useTestSound();
    h.holdGuard();
    h.play ({ { H::on (60), 0 } });
    h.releaseGuard();

    juce::AudioBuffer<float> empty;
    juce::MidiBuffer midi;
    midi.addEvent (H::on (64), 0);
    // A default buffer with no channels and no samples still takes both the host event and the
    // queue, leaving each empty; the notes are not lost, since all three play in the next full
    // block.
    h.processor.processBlock (empty, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_TRUE (h.processor.pendingMidi.isEmpty());

    juce::AudioBuffer<float> noChannels (0, 128);
    h.processor.processBlock (noChannels, midi);

    juce::AudioBuffer<float> noSamples (2, 0);
    midi.addEvent (H::on (67), 0);
    h.processor.processBlock (noSamples, midi);
    EXPECT_TRUE (midi.isEmpty());

    h.block();
    EXPECT_TRUE (h.isPlaying (60));
    EXPECT_TRUE (h.isPlaying (64));
    EXPECT_TRUE (h.isPlaying (67));
}

TEST (BlockGuard, ReleaseAllNotesSendsSoundingNotesIntoTheirRelease)
{
    H h;
    h.useTestSound();
    // A long release keeps the voices audible after they are released, so cut voices can be told
    // apart from released ones.
    h.set ("ampRelease", 1.0f);
    h.play ({ { H::on (60), 0 }, { H::on (64), 0 } });

    h.processor.releaseAllNotes();
    h.block();

    // The request flag is cleared by the block that serves it.
    EXPECT_FALSE (h.processor.releaseNotesRequested.load());
    EXPECT_EQ (h.activeVoices(), 2) << "released with their tail, not cut";
    // Each voice is either in its release stage or already finished.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE (h.voice (i).getAmpEnvelope().released || ! h.voice (i).isVoiceActive());
}
