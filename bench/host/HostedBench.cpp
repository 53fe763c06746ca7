#include "BenchRunner.h"
#include "HostedPlugin.h"

#include <juce_events/juce_events.h>

// The benchmark through the built VST3 bundle, loaded by the framework's VST3 hosting as a DAW
// loads it: the figures include the plug-in client's parameter and event handling. Parameters
// are written through the hosted parameters, which know only normalised values.

namespace
{
// A plain value as the hosted parameter's normalised value. Continuous parameters convert
// through the plug-in's own text parsing; discrete ones are counted in steps (a choice from
// its index, an integer from the lowest value its text shows).
float normalisedValue (juce::AudioProcessorParameter& parameter, float plainValue)
{
    if (! parameter.isDiscrete())
        return parameter.getValueForText (juce::String (plainValue, 6));

    const auto lastStep = (float) juce::jmax (1, parameter.getNumSteps() - 1);
    const auto lowestText = parameter.getText (0.0f, 64).trim();
    const bool numeric = lowestText.isNotEmpty() && lowestText.containsOnly ("-0123456789");
    const auto lowest = numeric ? (float) lowestText.getIntValue() : 0.0f;
    return juce::jlimit (0.0f, 1.0f, (plainValue - lowest) / lastStep);
}

class HostedTarget : public BenchTarget
{
public:
    explicit HostedTarget (std::unique_ptr<HostedPlugin> pluginToUse)
        : plugin (std::move (pluginToUse))
    {
    }

    bool setParameter (const juce::String& id, float plainValue) override
    {
        auto* parameter = plugin->parameter (id);
        if (parameter == nullptr)
            return false;
        parameter->setValueNotifyingHost (normalisedValue (*parameter, plainValue));
        return true;
    }

    void prepare (double sampleRate, int blockSize) override { plugin->prepare (sampleRate, blockSize); }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        plugin->instance().processBlock (buffer, midi);
    }

private:
    std::unique_ptr<HostedPlugin> plugin;
};

juce::Array<juce::var> readBankFile()
{
    const auto parsed = juce::JSON::parse (juce::File (TARNWICK_FACTORY_BANK_FILE).loadFileAsString());
    if (auto* presets = parsed.getProperty ("presets", {}).getArray())
        return *presets;
    return {};
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto title = "Tarnwick render benchmark (VST3 bundle " + HostedPlugin::bundle().getFullPathName() + ")";
    return runBenchmarkProgram (argc, argv, title, readBankFile(),
                                [] (juce::String& error) -> std::unique_ptr<BenchTarget>
                                {
                                    auto plugin = HostedPlugin::load (error);
                                    if (plugin == nullptr)
                                        return nullptr;
                                    return std::make_unique<HostedTarget> (std::move (plugin));
                                });
}
