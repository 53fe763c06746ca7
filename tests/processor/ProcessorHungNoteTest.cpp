/*
 * Each case below drives the harness through a sequence of blocks in which MIDI is held back while
 * processGuard is set, dropped from a full pending queue, sent to processBlockBypassed, or
 * replaced by all-notes-off, a preset fade or a host reset. The single parameterised test plays a
 * case on the test sound, renders the release tail and expects no active voice. The cases run
 * under index-based test names, and PrintTo puts each case's readable name into failure output.
 */
#include <gtest/gtest.h>
#include "ProcessorHarness.h"

#include <functional>

// Every way MIDI can be delayed, dropped or skipped on its way through the processor: after the
// note-offs (or what replaces them) have been sent and the release has run, no voice is active.

namespace
{
using H = ProcessorHarness;

struct HungNoteCase
{
    const char* name;
    // Gets the harness after useTestSound() has run, and sends only the messages that make up the
    // case.
    std::function<void (H&)> play;
};

void PrintTo (const HungNoteCase& c, std::ostream* os) { *os << c.name; }

// Sends `events` controller 20 messages at sample 0 in one block, with values wrapped by `% 128`
// into the 7-bit MIDI range. With the guard held, maxPendingMidiEvents of them fill the queue, so
// any note-off that follows finds no room.
void fillQueue (H& h, int events)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < events; ++i)
        midi.addEvent (H::cc (20, i % 128), 0);
    h.block (midi);
}

// `midi` is taken by value, so processBlockBypassed empties this copy and not the buffer the case
// built.
void bypassedBlock (H& h, juce::MidiBuffer midi)
{
    juce::AudioBuffer<float> buffer (2, h.blockSize);
    h.processor.processBlockBypassed (buffer, midi);
}

const HungNoteCase hungNoteCases[] = {
    { "queued note-on, note-off at sample 0 of the next block",
      [] (H& h)
      {
          // With the guard held, the note-on at sample 40 waits in the queue; the note-off then
          // arrives unqueued at the start of the next block.
          h.holdGuard();
          h.play ({ { H::on (60), 40 } });
          h.releaseGuard();
          h.play ({ { H::off (60), 0 } });
      } },
    { "note-off queued behind its note-on",
      [] (H& h)
      {
          h.holdGuard();
          h.play ({ { H::on (60), 0 }, { H::off (60), 30 } });
          h.releaseGuard();
          h.block();
      } },
    { "note-off dropped from a full queue",
      [] (H& h)
      {
          h.play ({ { H::on (60), 0 }, { H::on (64), 0 } });
          h.holdGuard();
          // The two notes are already sounding before the guard goes up, so only their note-offs
          // have to get through the full queue.
          fillQueue (h, SynthAudioProcessor::maxPendingMidiEvents);
          h.play ({ { H::off (60), 0 }, { H::off (64), 0 } });
          h.releaseGuard();
          h.block();
      } },
    { "queued note-on whose note-off is dropped",
      [] (H& h)
      {
          h.holdGuard();
          h.play ({ { H::on (60), 0 } });
          fillQueue (h, SynthAudioProcessor::maxPendingMidiEvents);
          h.play ({ { H::off (60), 0 } });
          h.releaseGuard();
          h.block();
      } },
    { "note-off sent while bypassed",
      [] (H& h)
      {
          h.play ({ { H::on (60), 0 } });
          // The note-off at sample 5 reaches only the bypassed path, and the last normal block
          // must still end note 60.
          bypassedBlock (h, H::midi ({ { H::off (60), 5 } }));
          h.block();
      } },
    { "queued note-on, note-off sent while bypassed",
      [] (H& h)
      {
          h.holdGuard();
          h.play ({ { H::on (60), 0 } });
          h.releaseGuard();
          bypassedBlock (h, H::midi ({ { H::off (60), 5 } }));
          h.block();
      } },
    { "all notes off on the notes' channel",
      [] (H& h)
      {
          h.play ({ { H::on (60), 0 }, { H::on (64), 0 }, { H::on (67), 3 } });
          h.play ({ { juce::MidiMessage::allNotesOff (1), 10 } });
      } },
    { "all notes off with the arpeggiator latched",
      [] (H& h)
      {
          // With latch on, releasing the keys leaves the arpeggiator holding them, so 24000
          // samples (0.5 s at 48 kHz) of playing are rendered before all-notes-off has to stop
          // them.
          h.set ("arpEnable", 1.0f);
          h.set ("arpLatch", 1.0f);
          h.play ({ { H::on (60), 0 }, { H::on (64), 0 } });
          h.play ({ { H::off (60), 0 }, { H::off (64), 0 } });
          h.run (24000);
          h.play ({ { juce::MidiMessage::allNotesOff (1), 0 } });
      } },
    { "note-off discarded while silent, preset change cancelled",
      [] (H& h)
      {
          h.play ({ { H::on (60), 0 } });
          // The fade-out is given 1024 samples to reach silence; the note-off sent then is the one
          // the case name says is discarded, and the fade-in afterwards cancels the preset change.
          h.processor.requestPresetFadeOut();
          h.run (1024);
          h.play ({ { H::off (60), 0 } });
          h.processor.requestPresetFadeIn();
          h.block();
      } },
    { "host reset and panic",
      [] (H& h)
      {
          h.play ({ { H::on (60), 0 } });
          h.processor.reset();
          h.block();
      } },
};

class ProcessorHungNotes : public ::testing::TestWithParam<HungNoteCase>
{
};
} // namespace

TEST_P (ProcessorHungNotes, AfterEveryNoteOffNoVoiceIsActive)
{
    H h;
    h.useTestSound();
    GetParam().play (h);
    h.renderTail();
    EXPECT_EQ (h.activeVoices(), 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P (Cases, ProcessorHungNotes, ::testing::ValuesIn (hungNoteCases),
                          [] (const ::testing::TestParamInfo<HungNoteCase>& param)
                          { return "case" + std::to_string (param.index); });
