#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <atomic>
#include <memory>

#include "engine/effects/DcBlocker.h"
#include "engine/effects/MasterFxChain.h"
#include "engine/effects/OutputEq.h"
#include "engine/voice/ScopeBuffer.h"
#include "engine/modulation/SharedLfoPhases.h"
#include "processor/Arpeggiator.h"
#include "processor/DisplayFifo.h"
#include "processor/OutputLimiter.h"
#include "processor/ParameterLayout.h"
#include "processor/PerformanceSynth.h"

class PresetManager;

// The audio processor the host drives. It owns the parameter tree and everything that makes
// sound or keeps state, and offers the request flags through which the message thread asks the
// audio thread for work: a requester stores true, only the audio thread takes a flag (exchange
// with false), so a request raised during a block is served by the next one.
class SynthAudioProcessor : public juce::AudioProcessor
{
public:
    SynthAudioProcessor();
    ~SynthAudioProcessor() override;

    //==============================================================================
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    const juce::String getName() const override { return "Tarnwick"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override { return 5.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Hosts and validators reject an unnamed program, so the single one carries the product name.
    const juce::String getProgramName (int) override { return "Tarnwick"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    //==============================================================================
    static juce::StringArray wavetableNames() { return ::wavetableNames(); }

    // Message thread: puts the sound section (oscillators, noise, amp envelope, analog, filters)
    // back to its defaults and asks the audio thread to clear the effects.
    void resetSoundParameters();

    // Message thread: every sounding note goes into its release at the start of the next block.
    void releaseAllNotes() noexcept { releaseNotesRequested.store (true); }

    // True when a preset may be written now without an audible jump.
    bool isReadyForPresetChange() const noexcept;

    // Message thread, with processGuard held: drops notes and clears every effect tail.
    void resetForPresetChange();

    void requestPresetFadeOut() noexcept { fadeOutRequested.store (true); }
    void requestPresetFadeIn() noexcept
    {
        fadeOutRequested.store (false);
        fadeInRequested.store (true);
    }

    // Samples the delay line holds at a sample rate: the longest delay (4 s) plus margin.
    static int delayLineCapacity (double sampleRate) noexcept;

    static constexpr double presetFadeSeconds = 0.01;
    static constexpr int numVoices = 16;
    // Used until (and if) the host gives a usable sample rate.
    static constexpr double fallbackSampleRate = 44100.0;

    // Events a blocked block may queue for the next one, and the longest event it queues.
    static constexpr int maxPendingMidiEvents = 256;
    static constexpr int maxPendingMidiEventBytes = 3;

    // Bytes of MIDI one block takes in (queued plus host events), reserved up front so the
    // audio thread never grows the buffer; events beyond it are dropped with a full reset.
    static constexpr int blockMidiCapacityBytes = 16384;
    // What is reserved: the capacity plus room for the keyboard state's injected events.
    static constexpr int blockMidiReservedBytes = 2 * blockMidiCapacityBytes;

    // Host tempos are held to this range before anything divides by them.
    static constexpr double minimumTempo = 20.0;
    static constexpr double maximumTempo = 999.0;

    // Audio thread, once per block (public for the tests). Copies every parameter's raw value into
    // the snapshot and pushes the snapshot into every voice.
    void updateVoiceParameters() noexcept;
    // Turns the fixed controller numbers of the block's events into parameter changes, so a
    // controller moved in a block already sounds in that block. The buffer is only read.
    void applyMidiCcMap (const juce::MidiBuffer& midi);
    // DC blocker, master effects, equaliser, output volume and limiter over the rendered voices.
    void processEffectsAndOutput (juce::AudioBuffer<float>& buffer);

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;
    juce::MidiKeyboardState keyboardState;

    // Block guard: 0 free, 1 taken. The audio thread and the preset manager try-lock it by
    // compare-and-swap and release it by exchange with 0; neither ever waits for it.
    std::atomic<int> processGuard{ 0 };
    juce::MidiBuffer pendingMidi;

    // One pointer per parameter index; null where the index names no parameter.
    std::array<std::atomic<float>*, numParameterIndices> rawParameterValues{};
    std::array<float, numParameterIndices> parameterSnapshot{};

    // Every voice holds the addresses of these two, so they are declared before the synthesiser
    // and outlive its voices (a voice gives up its display ownership when destroyed).
    SharedLfoPhases sharedLfoPhases;
    ScopeBuffer scopeBuffer;

    PerformanceSynth synth;

    DcBlocker dcBlocker; // on the summed voices, before the master effects
    DcBlocker gritDcBlocker; // after the grit, whose asymmetric shapes add DC of their own
    MasterFxChain masterFx;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine{ 192000 };
    OutputEq outputEq;
    OutputLimiter outputLimiter;

    double currentTempo = 120.0;
    std::atomic<double> standaloneTempo{ 120.0 };
    // Saved in the state but no parameter: written by the Voices knob (through setVoiceLimit) and
    // by a state restore, read by the audio thread once per block.
    std::atomic<int> voiceLimit{ 16 };

    // The player's voice limit, held to 1..16; the host is told when it changed. Message thread.
    void setVoiceLimit (int limit);
    // Tells the host that state it saves but that is no parameter changed (the voice limit, the
    // preset the state names), so that it counts the project as changed: a host hears of parameter
    // changes only. Message thread only: the framework's client may call into the host at once.
    void notifyHostOfStateChange();
    Arpeggiator arpeggiator;

    std::atomic<bool> resetRequested{ false };
    std::atomic<bool> effectsResetRequested{ false };
    std::atomic<bool> releaseNotesRequested{ false };
    std::atomic<bool> prepared{ false };
    std::atomic<bool> fadeOutRequested{ false };
    std::atomic<bool> outputSilent{ false };
    std::atomic<bool> fadeInRequested{ false };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputFade{ 1.0f };

    std::array<std::atomic<float>*, 2> lfoRateParams{};
    std::array<std::atomic<float>*, 2> lfoSyncParams{};
    std::array<std::atomic<float>*, 4> lfoSpeedParams{};

    // LFO phases in cycles at the end of the last block, read by the display.
    std::array<std::atomic<double>, 4> displayLfoPhases{};

    DisplayFifo displayFifo;

    // Declared last: created last by the constructor, destroyed (with its timer) first, before
    // the voices it may still be resetting.
    std::unique_ptr<PresetManager> presetManager;

private:
    void processBlockBusy (juce::AudioBuffer<float>&, juce::MidiBuffer&) noexcept;
    void mergeBlockMidi (juce::MidiBuffer& hostMidi, int numSamples) noexcept;
    void takeFadeRequests() noexcept;
    void updateArpeggiatorSettings() noexcept;
    void serveResetRequests() noexcept;
    void resetEffects() noexcept;
    void updateTempo() noexcept;
    void updateLfoIncrements() noexcept;
    void advanceLfoClock (int numSamples) noexcept;
    void applyPresetFade (juce::AudioBuffer<float>&) noexcept;
    FxModValues gatherFxModulation() const noexcept;
    double blockSampleRate() const noexcept;
    void settleRestoredParameters (const juce::ValueTree& restoredTree);

    // The MIDI a processed block works from: queued events first, then the host's.
    juce::MidiBuffer blockMidi;
    int pendingMidiEvents = 0;
    // Events were dropped since the queue was last merged: a queued note-on may have lost its
    // note-off, so the merge keeps only the queue's other events.
    bool pendingMidiLostEvents = false;

    // The parameters the controller map writes, looked up once.
    juce::RangedAudioParameter* f1CutoffParameter = nullptr;
    juce::RangedAudioParameter* f1ResonanceParameter = nullptr;
    juce::RangedAudioParameter* f1AttackParameter = nullptr;
    juce::RangedAudioParameter* f1DecayParameter = nullptr;
    std::array<juce::RangedAudioParameter*, 3> oscWaveParameters{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthAudioProcessor)
};
