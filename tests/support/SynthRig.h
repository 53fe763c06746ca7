#pragma once

#include "engine/voice/SynthVoice.h"
#include "processor/PerformanceSynth.h"
#include "engine/voice/SynthSound.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <initializer_list>
#include <vector>

// A PerformanceSynth with real voices, rendered block by block with MIDI at the block start.
// The default sound is oscillator 1 alone as a square wave (|sample| = 1), volume 1, filters off,
// so the magnitude of each output sample is the amplitude envelope times the velocity.
struct SynthRig
{
    explicit SynthRig (double rate = 48000.0, int numVoices = 16)
        : sampleRate (rate)
    {
        for (int i = 0; i < numVoices; ++i)
            synth.addVoice (new SynthVoice());
        synth.addSound (new SynthSound());
        synth.setCurrentPlaybackSampleRate (rate);
        forEachVoice (
            [] (SynthVoice& v)
            {
                v.setOsc1 (1.0f, 0, 0.0f, 0.0f, 1.0f);
                v.setVolume (1.0f);
                v.setAmpEnvelope (0.0f, 0.0f, 1.0f, 0.01f);
                v.setFilterRouting ((int) FilterRouting::off);
            });
        synth.applyVoiceSettings (numVoices, false, 0.0);
    }

    template <typename Fn>
    void forEachVoice (Fn&& fn)
    {
        for (int i = 0; i < synth.getNumVoices(); ++i)
            fn (*voice (i));
    }

    SynthVoice* voice (int index) const { return dynamic_cast<SynthVoice*> (synth.getVoice (index)); }

    // Renders numSamples with the messages at sample 0; returns channel 0.
    std::vector<float> render (int numSamples, std::initializer_list<juce::MidiMessage> messages = {})
    {
        juce::MidiBuffer midi;
        for (auto& m : messages)
            midi.addEvent (m, 0);
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, numSamples);
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples };
    }

    void send (std::initializer_list<juce::MidiMessage> messages) { render (1, messages); }

    int activeVoices() const
    {
        int n = 0;
        for (int i = 0; i < synth.getNumVoices(); ++i)
            n += synth.getVoice (i)->isVoiceActive() ? 1 : 0;
        return n;
    }

    static juce::MidiMessage on (int note, int channel = 1, juce::uint8 velocity = 127)
    {
        return juce::MidiMessage::noteOn (channel, note, velocity);
    }
    static juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }
    static juce::MidiMessage pedal (bool down, int channel = 1)
    {
        return juce::MidiMessage::controllerEvent (channel, 64, down ? 127 : 0);
    }
    static juce::MidiMessage allOff (int channel) { return juce::MidiMessage::allNotesOff (channel); }

    double sampleRate;
    PerformanceSynth synth;
};
