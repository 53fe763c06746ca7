/*
 * Adapts one SynthAudioProcessor to the BenchTarget interface and hands runBenchmarkProgram a
 * lambda that builds a new target, along with the factory presets. Each override forwards straight
 * to the processor: parameter writes in plain units, preparation, block rendering and a count of
 * active voices.
 */
#include "BenchRunner.h"

#include "processor/PluginProcessor.h"
#include "processor/PresetDocument.h"

#include <juce_events/juce_events.h>

// The benchmark in this process: each scenario renders through a fresh SynthAudioProcessor,
// with parameters written the way a host writes them.

namespace
{
class ProcessorTarget : public BenchTarget
{
public:
    bool setParameter (const juce::String& id, float plainValue) override
    {
        auto* parameter = processor.apvts.getParameter (id);
        // An unknown id writes nothing and returns false.
        if (parameter == nullptr)
            return false;
        // Plain values are mapped into the parameter's 0..1 range, because setValueNotifyingHost
        // takes normalised values.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        return true;
    }

    void prepare (double sampleRate, int blockSize) override
    {
        // Set before prepareToPlay, so getSampleRate and getBlockSize already report the new
        // values during preparation.
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        processor.processBlock (buffer, midi);
    }

    int soundingVoices() const override
    {
        int count = 0;
        for (int i = 0; i < processor.synth.getNumVoices(); ++i)
            count += processor.synth.getVoice (i)->isVoiceActive() ? 1 : 0;
        return count;
    }

private:
    SynthAudioProcessor processor;
};
} // namespace

int main (int argc, char** argv)
{
    // Kept alive for all of main, so the framework is initialised while processors are built and
    // run.
    juce::ScopedJuceInitialiser_GUI juceInit;
    return runBenchmarkProgram (argc, argv, "Tarnwick render benchmark (processor in process)", readFactoryPresets(),
                                [] (juce::String&) { return std::make_unique<ProcessorTarget>(); });
}
