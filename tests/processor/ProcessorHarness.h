#pragma once

#include "engine/voice/SynthVoice.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

// A SynthAudioProcessor driven directly, the way the framework's plug-in client does: blocks of
// stereo audio with a MIDI buffer, parameters written through the parameter interface.
//
// useTestSound() makes a plain, predictable sound: oscillator 1 alone on "Original" at position
// 0, no filter, instant attack, full sustain and a 5 ms release, volume 0.5, output volume 1, the
// arpeggiator off (its default latch would hold every note).
struct ProcessorHarness
{
    explicit ProcessorHarness (double rate = 48000.0, int maxBlock = 256)
        : sampleRate (rate)
        , blockSize (maxBlock)
    {
        // The processor starts on the default preset; these scenarios start from the layout's
        // defaults, without the preset's first-block fade-in.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        processor.fadeInRequested.store (false);

        processor.setRateAndBufferSizeDetails (rate, maxBlock);
        processor.prepareToPlay (rate, maxBlock);
    }

    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float raw (const juce::String& id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    void useTestSound()
    {
        set ("arpEnable", 0.0f);
        set ("osc1Table", 0.0f);
        set ("osc1Wave", 0.0f);
        set ("osc1Mix", 1.0f);
        set ("osc2Mix", 0.0f);
        set ("osc3Mix", 0.0f);
        set ("noiseMix", 0.0f);
        set ("filterRouting", 4.0f); // "Off"
        set ("ampAttack", 0.0f);
        set ("ampDecay", 0.001f);
        set ("ampSustain", 1.0f);
        set ("ampRelease", 0.005f);
        set ("volume", 0.5f);
        set ("outputVolume", 1.0f);
    }

    using TimedMessages = std::initializer_list<std::pair<juce::MidiMessage, int>>;

    static juce::MidiBuffer midi (TimedMessages messages)
    {
        juce::MidiBuffer buffer;
        for (const auto& [message, position] : messages)
            buffer.addEvent (message, position);
        return buffer;
    }

    // One block of numSamples (the harness's block size by default). The returned audio is the
    // block's output; lastMidiWasEmpty tells whether the processor left the MIDI buffer empty.
    juce::AudioBuffer<float> block (juce::MidiBuffer events = {}, int numSamples = -1)
    {
        juce::AudioBuffer<float> buffer (2, numSamples < 0 ? blockSize : numSamples);
        // Whatever the host leaves in its buffer must not reach the output.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, buffer.getNumSamples());
        processor.processBlock (buffer, events);
        lastMidiWasEmpty = events.isEmpty();
        return buffer;
    }

    juce::AudioBuffer<float> play (TimedMessages messages, int numSamples = -1)
    {
        return block (midi (messages), numSamples);
    }

    // Several blocks joined, MIDI in the first.
    std::vector<float> run (int numSamples, juce::MidiBuffer events = {})
    {
        std::vector<float> out;
        out.reserve ((size_t) numSamples);
        while ((int) out.size() < numSamples)
        {
            const auto n = std::min (blockSize, numSamples - (int) out.size());
            const auto buffer = block (std::move (events), n);
            events = {};
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        }
        return out;
    }

    void holdGuard() { processor.processGuard.store (1); }
    void releaseGuard() { processor.processGuard.store (0); }

    int activeVoices() const
    {
        int n = 0;
        for (int i = 0; i < processor.synth.getNumVoices(); ++i)
            n += processor.synth.getVoice (i)->isVoiceActive() ? 1 : 0;
        return n;
    }

    bool isPlaying (int note) const
    {
        for (int i = 0; i < processor.synth.getNumVoices(); ++i)
            if (auto* v = processor.synth.getVoice (i); v->isVoiceActive() && v->getCurrentlyPlayingNote() == note)
                return true;
        return false;
    }

    SynthVoice& voice (int index) const { return *dynamic_cast<SynthVoice*> (processor.synth.getVoice (index)); }

    // Enough blocks for a 5 ms release to end and the voices to be freed.
    void renderTail() { run (4 * blockSize + (int) (0.02 * sampleRate)); }

    static float peak (const juce::AudioBuffer<float>& buffer)
    {
        return buffer.getNumSamples() > 0 ? buffer.getMagnitude (0, buffer.getNumSamples()) : 0.0f;
    }

    static float peak (const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX)
    {
        float p = 0.0f;
        for (size_t i = from; i < std::min (to, samples.size()); ++i)
            p = std::max (p, std::abs (samples[i]));
        return p;
    }

    static double rms (const std::vector<float>& samples, size_t from, size_t to)
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i)
            sum += (double) samples[i] * samples[i];
        return std::sqrt (sum / (double) (to - from));
    }

    static juce::MidiMessage on (int note, juce::uint8 velocity = 127, int channel = 1)
    {
        return juce::MidiMessage::noteOn (channel, note, velocity);
    }
    static juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }
    static juce::MidiMessage cc (int number, int value, int channel = 1)
    {
        return juce::MidiMessage::controllerEvent (channel, number, value);
    }

    double sampleRate;
    int blockSize;
    bool lastMidiWasEmpty = false;
    SynthAudioProcessor processor;
};
