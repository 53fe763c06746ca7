#include <gtest/gtest.h>
#include "PresetTestSupport.h"

#include <algorithm>

// The preset handshake without a message loop: the test plays both the host's audio thread
// (rig.block) and the manager's 2 ms timer (timerCallback), in whatever order a case needs.

namespace
{
const juce::String tongue = "d831579a"; // f1Cutoff 250
const juce::String cocoon = "f935ddce";

class PresetHandshake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.setPlain ("f1Cutoff", 1000.0f);
        target = rig.indexOfId (tongue);
        ASSERT_GE (target, 0);
        targetCutoff = rig.presetValue (target, "f1Cutoff");
        ASSERT_NE (targetCutoff, 1000.0f);
    }

    void expectAppliedAndFadingIn()
    {
        EXPECT_FALSE (rig.manager().isPresetPending());
        EXPECT_EQ (rig.plain ("f1Cutoff"), targetCutoff);
        EXPECT_EQ (rig.processor.processGuard.load(), 0);
        EXPECT_TRUE (rig.processor.fadeInRequested.load());
        EXPECT_FALSE (rig.processor.fadeOutRequested.load());
        EXPECT_FALSE (rig.manager().isTimerRunning());
    }

    PresetRig rig;
    int target = -1;
    float targetCutoff = 0.0f;
};
} // namespace

TEST_F (PresetHandshake, AppliesAtOnceWhenTheProcessorIsNotPrepared)
{
    rig.manager().selectPreset (target);

    expectAppliedAndFadingIn();
    EXPECT_EQ (rig.manager().currentIndex.load(), target);
    EXPECT_EQ (rig.stateChunkPresetId(), tongue);
}

TEST_F (PresetHandshake, FadesOutAppliesOnSilenceThenFadesIn)
{
    rig.prepare (48000.0, 64); // a fade of 480 samples: the eighth block completes it
    rig.block (juce::MidiBuffer (juce::MidiMessage::noteOn (1, 60, 1.0f)));

    rig.manager().selectPreset (target);
    EXPECT_TRUE (rig.manager().isPresetPending());
    EXPECT_TRUE (rig.manager().isTimerRunning());
    EXPECT_EQ (rig.manager().currentIndex.load(), target) << "the list shows the choice at once";

    int blocks = 0;
    while (rig.manager().isPresetPending() && blocks < 50)
    {
        EXPECT_EQ (rig.plain ("f1Cutoff"), 1000.0f) << "nothing is written before silence";
        rig.block();
        ++blocks;
        rig.manager().timerCallback();
    }

    EXPECT_EQ (blocks, 8);
    expectAppliedAndFadingIn();

    // The next block leaves silence and ramps up from 0.
    rig.block (juce::MidiBuffer (juce::MidiMessage::noteOn (1, 60, 1.0f)));
    EXPECT_FALSE (rig.processor.outputSilent.load());
    EXPECT_TRUE (rig.processor.outputFade.isSmoothing());
    EXPECT_LT (rig.processor.outputFade.getCurrentValue(), 1.0f);
}

// A block that runs while the manager writes parameters (as a real audio thread could) must
// find the guard taken and stay silent.
TEST_F (PresetHandshake, EveryParameterWriteHappensUnderTheBlockGuard)
{
    struct GuardWatch : juce::AudioProcessorParameter::Listener
    {
        explicit GuardWatch (PresetRig& r)
            : rig (r)
        {
        }

        void parameterValueChanged (int, float) override
        {
            ++writes;
            guardFreeWrites += rig.processor.processGuard.load() == 0 ? 1 : 0;
            // A block that finds the guard taken queues its MIDI for later instead of playing it.
            rig.processor.pendingMidi.clear();
            rig.block (juce::MidiBuffer (juce::MidiMessage::noteOn (1, 64, 1.0f)));
            blockedBlocks += rig.processor.pendingMidi.isEmpty() ? 0 : 1;
        }
        void parameterGestureChanged (int, bool) override {}

        PresetRig& rig;
        int writes = 0, guardFreeWrites = 0, blockedBlocks = 0;
    } watch (rig);

    rig.prepare();
    rig.block (juce::MidiBuffer (juce::MidiMessage::noteOn (1, 60, 1.0f)));
    rig.manager().selectPreset (target);
    for (auto* parameter : rig.processor.getParameters())
        parameter->addListener (&watch);

    rig.runUntilApplied();

    for (auto* parameter : rig.processor.getParameters())
        parameter->removeListener (&watch);

    expectAppliedAndFadingIn();
    EXPECT_GT (watch.writes, 10);
    EXPECT_EQ (watch.guardFreeWrites, 0);
    EXPECT_EQ (watch.blockedBlocks, watch.writes);
}

TEST_F (PresetHandshake, OnlyParametersThatChangeAreWrittenAndMissingOnesTakeDefaults)
{
    ASSERT_TRUE (rig.userFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (rig.userFile.replaceWithText (R"({"presets": [
        {"id": "0000aaaa", "name": "Sparse", "parameters": {"f1Cutoff": 300, "volume": 1e999}}]})"));
    rig.reopen ({ rig.userFile, writeFileBytes, {} });
    rig.setPlain ("arpGate", 80.0f);
    rig.setPlain ("volume", 0.1f);

    int writes = 0;
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        explicit Counter (int& n)
            : count (n)
        {
        }
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override {}
        int& count;
    } counter (writes);
    for (auto* parameter : rig.processor.getParameters())
        parameter->addListener (&counter);

    rig.manager().selectPreset (rig.indexOfId ("0000aaaa"));

    for (auto* parameter : rig.processor.getParameters())
        parameter->removeListener (&counter);

    EXPECT_EQ (rig.plain ("f1Cutoff"), 300.0f);
    EXPECT_EQ (rig.plain ("arpGate"), 50.0f) << "missing: its default";
    auto* volume = rig.processor.apvts.getParameter ("volume");
    EXPECT_EQ (volume->getValue(), volume->getDefaultValue()) << "a number too large for a float is missing";
    EXPECT_TRUE (rig.everyParameterFinite());

    // A second select of the same preset changes nothing, so the host hears nothing.
    const auto firstWrites = writes;
    writes = 0;
    for (auto* parameter : rig.processor.getParameters())
        parameter->addListener (&counter);
    rig.manager().selectPreset (rig.indexOfId ("0000aaaa"));
    for (auto* parameter : rig.processor.getParameters())
        parameter->removeListener (&counter);
    EXPECT_GT (firstWrites, 0);
    EXPECT_EQ (writes, 0);
}

TEST_F (PresetHandshake, ARePrepareBetweenRequestAndSilenceStillApplies)
{
    rig.prepare (44100.0, 64);
    rig.manager().selectPreset (target);
    rig.block(); // the fade is under way

    rig.prepare (96000.0, 128);
    rig.runUntilApplied (20);

    expectAppliedAndFadingIn();
}

TEST_F (PresetHandshake, AFadeRequestLostByTheProcessorIsRaisedAgain)
{
    rig.prepare();
    rig.manager().selectPreset (target);
    // As if a re-prepare had swallowed the request before any block took it.
    rig.processor.fadeOutRequested.store (false);

    rig.manager().timerCallback();
    EXPECT_TRUE (rig.processor.fadeOutRequested.load());

    EXPECT_LE (rig.runUntilApplied (20), 9);
    expectAppliedAndFadingIn();
}

TEST_F (PresetHandshake, AHostThatStopsCallingBlocksStillGetsThePreset)
{
    rig.prepare();
    rig.manager().selectPreset (target);

    for (int i = 0; i < PresetManager::stalledHostTicks - 2; ++i)
        rig.manager().timerCallback();
    EXPECT_TRUE (rig.manager().isPresetPending()) << "too early to give up on the fade";
    EXPECT_EQ (rig.plain ("f1Cutoff"), 1000.0f);

    rig.manager().timerCallback();
    rig.manager().timerCallback();
    expectAppliedAndFadingIn();

    // The host comes back: the fade-in starts from silence.
    rig.block();
    EXPECT_FALSE (rig.processor.outputSilent.load());
    EXPECT_TRUE (rig.processor.outputFade.isSmoothing());
}

TEST_F (PresetHandshake, ABlockResetsTheStallCountAndAHeldGuardIsNeverOverridden)
{
    rig.prepare();
    rig.manager().selectPreset (target);

    for (int i = 0; i < PresetManager::stalledHostTicks - 5; ++i)
        rig.manager().timerCallback();
    rig.block(); // 64 of 480 fade samples: still audible
    for (int i = 0; i < PresetManager::stalledHostTicks - 5; ++i)
        rig.manager().timerCallback();
    EXPECT_TRUE (rig.manager().isPresetPending());

    // A block stuck inside the guard: the manager waits, however long.
    rig.processor.processGuard.store (1);
    for (int i = 0; i < 3 * PresetManager::stalledHostTicks; ++i)
        rig.manager().timerCallback();
    EXPECT_TRUE (rig.manager().isPresetPending());
    EXPECT_EQ (rig.plain ("f1Cutoff"), 1000.0f);

    rig.processor.processGuard.store (0);
    rig.manager().timerCallback();
    expectAppliedAndFadingIn();
}

TEST_F (PresetHandshake, AStateSavedWhileAPresetWaitsNamesTheSoundThatIsLoaded)
{
    const auto second = rig.indexOfId (cocoon);
    ASSERT_GE (second, 0);

    rig.manager().selectPreset (target); // not prepared: applied at once
    rig.prepare();
    rig.manager().selectPreset (second);
    ASSERT_TRUE (rig.manager().isPresetPending());
    EXPECT_EQ (rig.stateChunkPresetId(), tongue);

    // A third choice before the second lands still leaves the loaded sound named.
    rig.manager().selectPreset (rig.indexOfId ("fd971b4b"));
    EXPECT_EQ (rig.stateChunkPresetId(), tongue);

    rig.runUntilApplied();
    EXPECT_EQ (rig.stateChunkPresetId(), "fd971b4b");
    EXPECT_EQ (rig.plain ("f1Cutoff"), rig.presetValue (rig.indexOfId ("fd971b4b"), "f1Cutoff"));
}

TEST_F (PresetHandshake, ARestoredStateCancelsAWaitingPreset)
{
    rig.prepare();
    rig.setPlain ("f1Cutoff", 1234.0f);
    juce::MemoryBlock chunk;
    rig.processor.getStateInformation (chunk);
    rig.setPlain ("f1Cutoff", 1000.0f);

    rig.manager().selectPreset (target);
    ASSERT_TRUE (rig.manager().isPresetPending());
    rig.processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_FALSE (rig.manager().isPresetPending());
    EXPECT_FALSE (rig.manager().isTimerRunning());
    EXPECT_TRUE (rig.processor.fadeInRequested.load()) << "the interrupted fade-out comes back";
    EXPECT_FALSE (rig.processor.fadeOutRequested.load());

    for (int i = 0; i < 20; ++i)
    {
        rig.block();
        rig.manager().timerCallback();
    }
    EXPECT_NEAR (rig.plain ("f1Cutoff"), 1234.0f, 0.01f);
    EXPECT_FALSE (rig.processor.outputSilent.load());
}

// A bank entry that is not an object applies nothing, but the handshake must still finish and
// bring the sound back.
TEST_F (PresetHandshake, AnEntryThatIsNoRecordStillCompletesTheHandshake)
{
    ASSERT_TRUE (rig.userFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (rig.userFile.replaceWithText (R"({"presets": [null, 5, {"name": "No parameters"}]})"));
    rig.reopen ({ rig.userFile, writeFileBytes, {} });
    const auto first = rig.manager().numFactoryPresets;
    ASSERT_EQ (rig.manager().presets.size(), first + 3);
    EXPECT_EQ (rig.manager().presetNames[first], "Preset");
    EXPECT_EQ (rig.manager().presetIds[first], "");

    rig.prepare();
    for (int entry = first; entry < first + 3; ++entry)
    {
        rig.manager().selectPreset (entry);
        rig.runUntilApplied();
        EXPECT_FALSE (rig.manager().isPresetPending()) << entry;
        EXPECT_TRUE (rig.processor.fadeInRequested.load()) << entry;
        EXPECT_EQ (rig.plain ("f1Cutoff"), 1000.0f) << entry;
        rig.block();
        EXPECT_FALSE (rig.processor.outputSilent.load()) << entry;
    }
}

namespace
{
// The largest magnitude of a run of blocks.
float peakOver (PresetRig& rig, int blocks)
{
    float peak = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        const auto out = rig.block();
        peak = std::max (
            { peak, out.getMagnitude (0, 0, out.getNumSamples()), out.getMagnitude (1, 0, out.getNumSamples()) });
    }
    return peak;
}
} // namespace

// A preset chosen while a key is held and the echoes and the reverb still ring: the handshake stops
// the old notes, clears the tails and the arpeggiator, and fades the new sound in. The new preset
// is the old sound with another cutoff, so whatever the change fails to stop would sound on in it.
TEST (PresetHandshakeWhilePlaying, ANoteHeldAndTailsRingingStopWithTheOldSound)
{
    for (const bool arpeggiator : { false, true })
    {
        SCOPED_TRACE (arpeggiator ? "through the arpeggiator" : "a plain held note");
        PresetRig rig;
        rig.prepare (48000.0, 64);
        rig.setPlain ("ampSustain", 1.0f);
        rig.setPlain ("ampRelease", 2.0f);
        rig.setPlain ("delayEnable", 1.0f);
        rig.setPlain ("delayFeedback", 0.8f);
        rig.setPlain ("delayMix", 0.5f);
        rig.setPlain ("reverbEnable", 1.0f);
        rig.setPlain ("reverbDecay", 0.9f);
        rig.setPlain ("reverbMix", 0.5f);
        rig.setPlain ("arpEnable", arpeggiator ? 1.0f : 0.0f);
        rig.setPlain ("f1Cutoff", 3000.0f);
        const auto next = rig.manager().saveUserPreset ("Next");
        ASSERT_GE (next, 0);
        rig.setPlain ("f1Cutoff", 2000.0f);

        // Half a second of a held key: the note sounds, the delay and the reverb fill up.
        rig.block (juce::MidiBuffer (juce::MidiMessage::noteOn (1, 60, 1.0f)));
        EXPECT_GT (peakOver (rig, 375), 0.1f) << "the old sound plays";

        rig.manager().selectPreset (next);
        rig.runUntilApplied();
        ASSERT_FALSE (rig.manager().isPresetPending());
        EXPECT_EQ (rig.plain ("f1Cutoff"), 3000.0f);
        EXPECT_FALSE (rig.processor.keyboardState.isNoteOn (1, 60));
        for (int v = 0; v < rig.processor.synth.getNumVoices(); ++v)
            EXPECT_FALSE (rig.processor.synth.getVoice (v)->isVoiceActive()) << "voice " << v;

        // The new sound fades in from silence ...
        const auto first = rig.block();
        EXPECT_FALSE (rig.processor.outputSilent.load());
        EXPECT_TRUE (rig.processor.outputFade.isSmoothing());
        // ... but with the key still down, nothing of the old playing sounds on.
        EXPECT_LT (std::max (first.getMagnitude (0, 0, 64), peakOver (rig, 375)), 1.0e-5f);

        rig.block (juce::MidiBuffer (juce::MidiMessage::noteOn (1, 64, 1.0f)));
        EXPECT_GT (peakOver (rig, 40), 0.1f) << "the new sound plays";
    }
}
