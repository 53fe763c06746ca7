/*
 * Checks SynthAudioProcessor's host-facing shell without rendering notes: its name, program and
 * bus metadata, which output layouts it accepts, which parameters get cached raw-value pointers,
 * and what the sound-section reset touches. It also checks that reset(), releaseAllNotes() and
 * bypass only raise atomic request flags, and follows preset readiness and the output fade through
 * prepare, suspend, silence and release. The remaining tests cover delay-line sizing across sample
 * rates, clearing for a preset change, and where the user data folder lies. Each test builds its
 * own processor and reads its atomics directly.
 */
#include <gtest/gtest.h>
#include "processor/PluginProcessor.h"
#include "processor/UserDataFolder.h"

#include <cmath>

namespace
{
void setAwayFromDefault (juce::RangedAudioParameter& parameter)
{
    // Moves to whichever normalised end lies farther from the default, so the value always differs
    // from it: a default of 0.3 goes to 1.0, 0.7 goes to 0.0, and exactly 0.5 goes to 1.0.
    parameter.setValueNotifyingHost (parameter.getDefaultValue() > 0.5f ? 0.0f : 1.0f);
}
} // namespace

TEST (ProcessorShell, PublishesNamedProgramAndOutputBus)
{
    SynthAudioProcessor p;
    EXPECT_EQ (p.getName(), "Tarnwick");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Tarnwick");
    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (SynthAudioProcessor::wavetableNames().size(), 13);
}

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet output;
    bool supported;
};

TEST (ProcessorShell, AcceptsOnlyMonoOrStereoOutput)
{
    const LayoutCase cases[] = {
        { "mono", juce::AudioChannelSet::mono(), true },
        { "stereo", juce::AudioChannelSet::stereo(), true },
        { "disabled", juce::AudioChannelSet::disabled(), false },
        { "5.1", juce::AudioChannelSet::create5point1(), false },
    };

    SynthAudioProcessor p;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.output);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.supported) << c.name;
    }
}

TEST (ProcessorShell, CachesRawValuesOnlyForCreatedParameters)
{
    SynthAudioProcessor p;
    for (int i = 0; i < numParameterIndices; ++i)
    {
        // Indices 153 to 195 are the ones expected to have no created parameter and so a null
        // pointer; every other index must have one.
        const bool named = i < 153 || i > 195;
        EXPECT_EQ (p.rawParameterValues[(size_t) i] != nullptr, named) << parameterIds[(size_t) i];
    }
    // The per-LFO rate, sync and speed pointer arrays must be filled whatever the index gaps
    // above.
    for (auto* pointer : p.lfoRateParams)
        EXPECT_NE (pointer, nullptr);
    for (auto* pointer : p.lfoSyncParams)
        EXPECT_NE (pointer, nullptr);
    for (auto* pointer : p.lfoSpeedParams)
        EXPECT_NE (pointer, nullptr);
}

TEST (ProcessorShell, ResetSoundParametersRestoresOnlyTheSoundSection)
{
    const juce::StringArray reset{ "osc1Wave",     "osc2Coarse",    "osc3Coarse", "osc3Mix",  "noiseDecay",
                                   "ampSustain",   "drift",         "unison",     "f1Cutoff", "f1Type",
                                   "f1Saturation", "filterRouting", "f1Accent",   "f2Type",   "f2Release" };
    const juce::StringArray kept{ "osc1Table",      "osc2Table", "osc3Table",    "volume",    "globalOctave",
                                  "pitchBendRange", "mono",      "slide",        "lfo1Depth", "modEnv1Attack",
                                  "reverbMix",      "eqLowGain", "outputVolume", "arpGate" };

    SynthAudioProcessor p;
    for (auto& id : reset)
        setAwayFromDefault (*p.apvts.getParameter (id));

    std::map<juce::String, float> keptValues;
    for (auto& id : kept)
    {
        auto* parameter = p.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        setAwayFromDefault (*parameter);
        // Reads the value back instead of assuming 0 or 1, so the later comparison uses whatever
        // the parameter actually holds after being set.
        keptValues[id] = parameter->getValue();
    }

    p.resetSoundParameters();

    for (auto& id : reset)
    {
        auto* parameter = p.apvts.getParameter (id);
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << id;
    }
    for (auto& id : kept)
        EXPECT_FLOAT_EQ (p.apvts.getParameter (id)->getValue(), keptValues[id]) << id;
    // Besides restoring the parameters, the call raises the effects reset flag.
    EXPECT_TRUE (p.effectsResetRequested.load());
}

// Even with every parameter already at its default, the effects reset is still requested.
TEST (ProcessorShell, ResetSoundParametersRaisesEffectsResetWithoutParameters)
{
    SynthAudioProcessor p;
    p.resetSoundParameters();
    EXPECT_TRUE (p.effectsResetRequested.load());
}

//==============================================================================
TEST (ProcessorShell, ResetOnlyRaisesTheRequest)
{
    SynthAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    p.keyboardState.noteOn (1, 60, 1.0f);

    // reset() only raises resetRequested: the held key 60 stays down, and neither the effects flag
    // nor the release flag is set.
    p.reset();

    EXPECT_TRUE (p.resetRequested.load());
    EXPECT_TRUE (p.keyboardState.isNoteOn (1, 60));
    EXPECT_FALSE (p.effectsResetRequested.load());
    EXPECT_FALSE (p.releaseNotesRequested.load());
}

TEST (ProcessorShell, ReleaseAllNotesOnlyAsksForReleaseNotAReset)
{
    SynthAudioProcessor p;
    p.releaseAllNotes();
    EXPECT_TRUE (p.releaseNotesRequested.load());
    EXPECT_FALSE (p.resetRequested.load());
}

TEST (ProcessorShell, BypassedBlockSilencesDropsMidiAndRequestsReset)
{
    SynthAudioProcessor p;
    p.prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 3);

    // The buffer was filled with 0.5 and the MIDI holds a note-off at sample 3; bypass must zero
    // the audio, pass no MIDI on, and ask for a reset.
    p.processBlockBypassed (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_TRUE (p.resetRequested.load());
}

//==============================================================================
TEST (ProcessorShell, PresetReadinessFollowsPrepareAndSilence)
{
    SynthAudioProcessor p;
    EXPECT_TRUE (p.isReadyForPresetChange()) << "a host that never prepares still takes presets";

    p.prepareToPlay (44100.0, 512);
    // Once prepared, the processor becomes ready again only after it is suspended, falls silent or
    // releases its resources; each state is undone before the next one is tried.
    EXPECT_FALSE (p.isReadyForPresetChange());

    p.suspendProcessing (true);
    EXPECT_TRUE (p.isReadyForPresetChange());
    p.suspendProcessing (false);

    p.outputSilent.store (true);
    EXPECT_TRUE (p.isReadyForPresetChange());
    p.outputSilent.store (false);

    p.releaseResources();
    EXPECT_TRUE (p.isReadyForPresetChange());
}

TEST (ProcessorShell, FadeRequestsReplaceEachOther)
{
    SynthAudioProcessor p;
    p.requestPresetFadeOut();
    EXPECT_TRUE (p.fadeOutRequested.load());

    // A fade-in request clears a pending fade-out, so only the latest request is left standing.
    p.requestPresetFadeIn();
    EXPECT_FALSE (p.fadeOutRequested.load());
    EXPECT_TRUE (p.fadeInRequested.load());
}

TEST (ProcessorShell, PrepareStartsAudibleWithTenMillisecondFade)
{
    SynthAudioProcessor p;
    p.prepareToPlay (48000.0, 128);

    EXPECT_FALSE (p.outputSilent.load());
    // A fresh prepare starts at full gain with no fade pending.
    EXPECT_EQ (p.outputFade.getCurrentValue(), 1.0f);
    EXPECT_EQ (p.outputFade.getTargetValue(), 1.0f);

    // Fading to 0 takes exactly floor(48000 x 0.01) = 480 samples.
    p.outputFade.setTargetValue (0.0f);
    p.outputFade.skip (479);
    EXPECT_GT (p.outputFade.getCurrentValue(), 0.0f);
    p.outputFade.skip (1);
    EXPECT_EQ (p.outputFade.getCurrentValue(), 0.0f);
}

TEST (ProcessorShell, RepreparingDuringPresetFadeKeepsTheProcessorSilentAndReady)
{
    SynthAudioProcessor p;
    p.prepareToPlay (44100.0, 512);
    p.requestPresetFadeOut();

    // Re-preparing at a new rate and block size after a fade-out was requested keeps the output
    // silent at fade 0, so a preset change already under way is not made audible again.
    p.prepareToPlay (96000.0, 256);

    EXPECT_TRUE (p.outputSilent.load());
    EXPECT_TRUE (p.isReadyForPresetChange());
    EXPECT_EQ (p.outputFade.getCurrentValue(), 0.0f);

    // The preset manager's fade-in is still honoured afterwards.
    p.requestPresetFadeIn();
    EXPECT_TRUE (p.fadeInRequested.load());
}

TEST (ProcessorShell, RepreparingWhileSilentStaysSilent)
{
    SynthAudioProcessor p;
    p.prepareToPlay (44100.0, 512);
    p.outputSilent.store (true);

    p.prepareToPlay (44100.0, 512);

    EXPECT_TRUE (p.outputSilent.load());
    EXPECT_TRUE (p.isReadyForPresetChange());
}

TEST (ProcessorShell, DelayLineHoldsFourSecondsAtEverySampleRate)
{
    SynthAudioProcessor p;
    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        p.prepareToPlay (rate, 512);
        // Both bounds hold: 4 s is 88200 samples at 22050 Hz, yet the line must still hold at
        // least 192000, while at 192 kHz it must reach 768000.
        EXPECT_GE (p.delayLine.getMaximumDelayInSamples(), (int) std::ceil (4.0 * rate)) << rate;
        EXPECT_GE (p.delayLine.getMaximumDelayInSamples(), 192000) << rate;

        // The longest delay must be reachable without clamping.
        p.delayLine.setDelay ((float) std::trunc (4.0 * rate));
        // A delay of trunc(4 x rate), for example 88200 at 22050 Hz, must read back unchanged.
        EXPECT_EQ (p.delayLine.getDelay(), (float) std::trunc (4.0 * rate)) << rate;
    }
}

TEST (ProcessorShell, ResetForPresetChangeClearsKeyboardAndDelay)
{
    SynthAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    p.keyboardState.noteOn (1, 64, 1.0f);
    p.delayLine.setDelay (10.0f);
    for (int i = 0; i < 20; ++i)
        p.delayLine.pushSample (0, 1.0f);

    // With ten-sample delay and twenty 1.0 samples pushed, a non-zero read could only come from
    // before the reset; reading 0 shows the line was cleared.
    p.resetForPresetChange();

    EXPECT_FALSE (p.keyboardState.isNoteOn (1, 64));
    EXPECT_EQ (p.delayLine.popSample (0), 0.0f);
}

//==============================================================================
TEST (UserDataFolder, LiesInTheConfigFolderNotTheHomeFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto folder = userDataFolder();

    EXPECT_EQ (folder.getFileName(), "Tarnwick");
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "Fennmoor");
    EXPECT_TRUE (folder.isAChildOf (home));
    // The folder is under home but not directly in it: its parent folder sits between them.
    EXPECT_NE (folder.getParentDirectory().getParentDirectory(), home);
#if JUCE_LINUX
    // On Linux with XDG_CONFIG_HOME unset, the parent folder must sit in ~/.config.
    if (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}).isEmpty())
    {
        EXPECT_EQ (folder.getParentDirectory().getParentDirectory(), home.getChildFile (".config"));
    }
#endif
}
