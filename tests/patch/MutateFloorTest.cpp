#include <gtest/gtest.h>

#include "patch/EffectsRandomizer.h"
#include "patch/ModulatorRandomizer.h"
#include "patch/ParameterMutation.h"
#include "patch/SoundRandomizer.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetDocument.h"
#include "processor/PresetManager.h"
#include "support/LayoutHostProcessor.h"
#include "support/ParameterAccess.h"
#include "support/ScriptedRandomSource.h"

#include <cmath>

namespace
{
// Every value handed to a parameter, as written (before the parameter clamps or snaps it).
struct WriteRecorder : juce::AudioProcessorParameter::Listener
{
    explicit WriteRecorder (juce::AudioProcessor& p)
        : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~WriteRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float value) override
    {
        ++writes;
        if (! (value >= 0.0f && value <= 1.0f))
            outside.push_back (processor.getParameters()[index]->getName (64) + " " + juce::String (value));
    }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessor& processor;
    int writes = 0;
    std::vector<juce::String> outside;
};

// The LFO wave and rate take whole choice steps down to their first item, and the free speed is
// held to 0..1: those moves may reach 0 by design. Every other mutation stops above it.
bool mayReachZero (const juce::String& id)
{
    return id.startsWith ("lfo") && (id.endsWith ("Wave") || id.endsWith ("Rate") || id.endsWith ("Speed"));
}

bool isModulatorDepth (const juce::String& id)
{
    return (id.startsWith ("lfo") || id.startsWith ("modEnv")) && id.endsWith ("Depth");
}

// Zero is a depth of no modulation (the middle of its -1..1 range), else the bottom of the range.
bool isZero (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float normalised)
{
    if (! isModulatorDepth (id))
        return normalised <= 0.0f;
    auto* depth = tree.getParameter (id);
    return std::abs (depth->convertFrom0to1 (normalised)) < zeroModulationDepth;
}

// "Mutate" as the editor runs it, without the editor: sound, effects, LFOs and envelopes, then
// the evolve step. Returns the values before the evolve step, which may draw new modulators.
ParameterValues mutateEverything (SynthAudioProcessor& processor, RandomSource& random)
{
    auto& tree = processor.apvts;
    mutateSound (tree, random);
    mutateEffects (tree, random);
    mutateLfos (tree, random);
    mutateEnvelopes (tree, random);
    auto mutated = parameterValues (processor);
    evolveModulators (tree, random, random);
    return mutated;
}
} // namespace

TEST (MutateFloor, AStepDownStopsAtTheFirstStepAboveTheMinimum)
{
    // Every parameter at its first step above the minimum, then the largest fall: the write snaps
    // to a value above the minimum, never onto it.
    LayoutHostProcessor host;
    for (auto* p : host.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (parameter, nullptr);
        const auto& range = parameter->getNormalisableRange();
        const float firstStep = range.interval > 0.0f ? range.start + range.interval : range.start + 0.001f;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (std::min (firstStep, range.end)));
        ASSERT_GT (parameter->getValue(), 0.0f) << parameter->paramID;

        ScriptedRandomSource largestFall ({ 0.9f, 0.0f });
        ASSERT_TRUE (mutateParameter (host.apvts, largestFall, parameter->paramID));
        EXPECT_GT (parameter->getValue(), 0.0f) << parameter->paramID;
        EXPECT_GE (parameter->getValue(), lowestMutatedValue (*parameter) - 1e-6f) << parameter->paramID;
    }
}

TEST (MutateFloor, ThousandPressesOnFactoryPresetsKeepValuesAboveZeroAndInRange)
{
    const auto presets = readFactoryPresets();
    ASSERT_GE (presets.size(), 100);
    // Presets from across the bank: pads, basses, leads, plucks and effects-heavy sounds.
    for (const int presetIndex : { 0, 13, 37, 58, 76, 99 })
    {
        SCOPED_TRACE (presetRecordName (presets[presetIndex]));
        SynthAudioProcessor processor;
        processor.presetManager->applyPreset (presets[presetIndex]);
        WriteRecorder recorder (processor);

        juce::Random generator (7919 + presetIndex);
        JuceRandomSource random (generator);
        int zeroed = 0;
        for (int press = 0; press < 1000 && zeroed < 5; ++press)
        {
            const auto before = parameterValues (processor);
            const auto after = mutateEverything (processor, random);
            for (const auto& [id, value] : before)
                if (! isZero (processor.apvts, id, value) && isZero (processor.apvts, id, after.at (id))
                    && ! mayReachZero (id))
                {
                    ++zeroed;
                    ADD_FAILURE() << id << " went from " << value << " to 0 on press " << press;
                }
        }
        EXPECT_GT (recorder.writes, 1000);
        EXPECT_TRUE (recorder.outside.empty()) << recorder.outside.front();
    }
}
