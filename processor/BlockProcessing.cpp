#include "processor/PluginProcessor.h"
#include "engine/modulation/LfoSyncBeats.h"

#include <cmath>

// The audio thread's whole path from the host's MIDI to the finished output. Nothing here
// allocates. Besides the block guard's compare-and-swap, the only locks taken are the framework's
// own: inside the synthesiser and the keyboard state, and the parameter-listener locks it takes
// when the MIDI controller map writes a parameter (applyMidiCcMap).

namespace
{
constexpr int noteOnStatus = 0x90;
constexpr int midiEventHeaderBytes = (int) (sizeof (juce::int32) + sizeof (juce::uint16));

bool isNoteOn (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes >= 3 && (event.data[0] & 0xf0) == noteOnStatus && event.data[2] != 0;
}

float rawValue (const std::atomic<float>* value) noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

void clearAudio (juce::AudioBuffer<float>& buffer) noexcept
{
    buffer.clear(); // leaves a buffer already marked clear alone, and marks it clear
}
} // namespace

void SynthAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    int expected = 0;
    if (! processGuard.compare_exchange_strong (expected, 1))
    {
        processBlockBusy (buffer, midi);
        return;
    }

    const auto numSamples = buffer.getNumSamples();

    if (releaseNotesRequested.exchange (false))
        synth.allNotesOff (0, true);

    // From here on the block works from blockMidi; the host's buffer is left empty, as the
    // plug-in produces no MIDI.
    mergeBlockMidi (midi, numSamples);
    takeFadeRequests();
    updateArpeggiatorSettings();

    if (outputSilent.load())
    {
        // Discarded note-offs would leave notes hanging if the sound came back without a preset
        // change (a cancelled one); the reset waiting for the first audible block prevents that.
        if (! blockMidi.isEmpty())
            resetRequested.store (true);

        clearAudio (buffer);
        blockMidi.clear();
        displayFifo.push (buffer);
        processGuard.exchange (0);
        return;
    }

    serveResetRequests();
    updateTempo();
    applyMidiCcMap (blockMidi);
    updateLfoIncrements();
    synth.applyVoiceSettings (juce::jlimit (1, numVoices, voiceLimit.load()),
                              rawValue (rawParameterValues[(size_t) ParameterIndex::mono]) > 0.5f,
                              (double) rawValue (rawParameterValues[(size_t) ParameterIndex::slide]));
    updateVoiceParameters();
    clearAudio (buffer);

    // A zero-length block still takes its events in: the keyboard state and the arpeggiator see
    // them now, and the arpeggiator hands its output to the next block, so the synthesiser is
    // only run when there is something to render.
    keyboardState.processNextMidiBuffer (blockMidi, 0, juce::jmax (1, numSamples), true);
    const auto& events = arpeggiator.process (blockMidi, numSamples, currentTempo, blockSampleRate());

    if (numSamples > 0)
        synth.renderNextBlock (buffer, events, 0, numSamples);

    blockMidi.clear();
    advanceLfoClock (numSamples);
    processEffectsAndOutput (buffer);
    applyPresetFade (buffer);

    if (outputFade.getTargetValue() == 0.0f && ! outputFade.isSmoothing())
        outputSilent.store (true);

    displayFifo.push (buffer);
    processGuard.exchange (0);
}

// The framework's default passes MIDI by unprocessed, so note-offs sent while bypassed never
// reach the voices; instead the output is silent and all notes are cleared once bypass ends.
void SynthAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! midi.isEmpty())
        pendingMidiLostEvents = true;

    clearAudio (buffer);
    midi.clear();
    resetRequested.store (true);
}

// The preset manager holds the guard: the block is silent and its MIDI waits for the next one.
void SynthAudioProcessor::processBlockBusy (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    bool dropped = false;

    for (const auto event : midi)
    {
        if (event.numBytes > maxPendingMidiEventBytes || pendingMidiEvents >= maxPendingMidiEvents)
        {
            dropped = true;
            continue;
        }

        pendingMidi.addEvent (event.data, event.numBytes, 0);
        ++pendingMidiEvents;
    }

    if (dropped)
    {
        // A lost note-off must not leave a note hanging: the next processed block releases
        // everything, and no queued note-on may start a note after that release.
        pendingMidiLostEvents = true;
        resetRequested.store (true);
    }

    clearAudio (buffer);
    midi.clear();
}

void SynthAudioProcessor::mergeBlockMidi (juce::MidiBuffer& hostMidi, int numSamples) noexcept
{
    blockMidi.clear();

    // Queued events keep sample 0 and come before the block's own events at sample 0: they
    // were played earlier.
    for (const auto event : pendingMidi)
        if (! (pendingMidiLostEvents && isNoteOn (event)))
            blockMidi.addEvent (event.data, event.numBytes, 0);

    pendingMidi.clear();
    pendingMidiEvents = 0;
    pendingMidiLostEvents = false;

    // Positions outside the block would be skipped by the synthesiser and lose their events.
    const auto lastPosition = juce::jmax (0, numSamples - 1);
    const bool fits = blockMidi.data.size() + hostMidi.data.size() <= blockMidiCapacityBytes;

    for (const auto event : hostMidi)
    {
        // Without room for everything, a note-on could be kept while its note-off is lost: keep
        // only what cannot start a note, as far as it fits, and release everything.
        if (! fits
            && (isNoteOn (event)
                || blockMidi.data.size() + midiEventHeaderBytes + event.numBytes > blockMidiCapacityBytes))
            continue;

        blockMidi.addEvent (event.data, event.numBytes, juce::jlimit (0, lastPosition, event.samplePosition));
    }

    if (! fits)
        resetRequested.store (true);

    hostMidi.clear(); // keeps its storage, so nothing is freed here
}

void SynthAudioProcessor::takeFadeRequests() noexcept
{
    if (fadeInRequested.exchange (false))
    {
        outputSilent.store (false);
        outputFade.setCurrentAndTargetValue (0.0f);
        outputFade.setTargetValue (1.0f);
    }

    if (fadeOutRequested.exchange (false))
        outputFade.setTargetValue (0.0f);
}

void SynthAudioProcessor::updateArpeggiatorSettings() noexcept
{
    const auto value = [this] (int index) { return rawValue (rawParameterValues[(size_t) index]); };

    ArpParameterValues v;
    v.enable = value (ParameterIndex::arpEnable);
    v.chord = value (ParameterIndex::arpChord);
    v.mode = value (ParameterIndex::arpMode);
    v.rhythm = value (ParameterIndex::arpRhythm);
    v.rate = value (ParameterIndex::arpRate);
    v.octaves = value (ParameterIndex::arpOctaves);
    v.gatePercent = value (ParameterIndex::arpGate);
    v.latch = value (ParameterIndex::arpLatch);
    arpeggiator.setParameters (v);
}

void SynthAudioProcessor::serveResetRequests() noexcept
{
    const bool effectsReset = effectsResetRequested.exchange (false);

    if (resetRequested.exchange (false))
    {
        keyboardState.reset();
        arpeggiator.reset();
        synth.allNotesOff (0, false);
        resetEffects();
    }
    else if (effectsReset)
    {
        resetEffects();
    }
}

void SynthAudioProcessor::updateTempo() noexcept
{
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                // A stopped or confused host may report 0, a negative or a non-finite tempo:
                // the last good one stays; anything else is held to a range the clocks survive.
                if (std::isfinite (*bpm) && *bpm > 0.0)
                    currentTempo = juce::jlimit (minimumTempo, maximumTempo, *bpm);

    scopeBuffer.tempo.store (currentTempo, std::memory_order_relaxed);
}

void SynthAudioProcessor::updateLfoIncrements() noexcept
{
    const auto sampleRate = blockSampleRate();

    for (int lfo = 0; lfo < SharedLfoPhases::numLfos; ++lfo)
    {
        double frequency = rawValue (lfoSpeedParams[(size_t) lfo]);

        if (lfo < 2 && rawValue (lfoSyncParams[(size_t) lfo]) > 0.5f)
        {
            const auto beats = lfoSyncBeatsAt ((int) rawValue (lfoRateParams[(size_t) lfo]));
            frequency = 1.0 / (beats * 4.0 * 60.0 / currentTempo);
        }

        sharedLfoPhases.increment[lfo] = std::isfinite (frequency) ? frequency / sampleRate : 0.0;
    }
}

void SynthAudioProcessor::advanceLfoClock (int numSamples) noexcept
{
    for (int lfo = 0; lfo < SharedLfoPhases::numLfos; ++lfo)
    {
        sharedLfoPhases.phase[lfo] += (double) numSamples * sharedLfoPhases.increment[lfo];
        displayLfoPhases[(size_t) lfo].store (sharedLfoPhases.phase[lfo], std::memory_order_relaxed);
    }
}

void SynthAudioProcessor::applyPresetFade (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (! outputFade.isSmoothing())
    {
        const auto gain = outputFade.getTargetValue();
        if (gain != 1.0f)
            buffer.applyGain (gain);
        return;
    }

    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = outputFade.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] *= gain;
    }
}

double SynthAudioProcessor::blockSampleRate() const noexcept
{
    const auto rate = getSampleRate();
    return rate > 0.0 && std::isfinite (rate) ? rate : fallbackSampleRate;
}
