#pragma once

#include "processor/PluginProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Renders blocks at the pace of real time on a thread of its own, as an audio device would, so
// the display panel has a live scope, analyser and modulation to show.
class BlockPacer : public juce::Thread
{
public:
    explicit BlockPacer (SynthAudioProcessor& p)
        : juce::Thread ("block pacer")
        , processor (p)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        startThread();
    }
    ~BlockPacer() override { stopThread (2000); }

    void run() override
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        while (! threadShouldExit())
        {
            buffer.clear();
            midi.clear();
            processor.processBlock (buffer, midi);
            wait ((int) (1000.0 * blockSize / sampleRate));
        }
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

private:
    SynthAudioProcessor& processor;
};
