// libFuzzer target: arbitrary bytes as a host's saved state chunk. Whatever the chunk holds,
// restoring it must not crash and must leave every parameter finite and inside its range, and
// the processor's own settings inside theirs. A violation aborts, so libFuzzer keeps the input.

#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
struct Harness
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    SynthAudioProcessor processor;
    juce::MemoryBlock defaultState;

    Harness() { processor.getStateInformation (defaultState); }
};

// Created once: a processor costs far more than one restore. Never destroyed, so no static
// destruction order can bite at exit (the pointer keeps it reachable for the leak checker).
Harness& harness()
{
    static auto* h = new Harness();
    return *h;
}

[[noreturn]] void fail (const juce::String& what)
{
    std::fprintf (stderr, "fuzz_state_chunk: %s\n", what.toRawUTF8());
    std::abort();
}

void checkParameters (SynthAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            fail ("a parameter that is not ranged");

        const auto& id = ranged->paramID;
        const auto normalised = ranged->getValue();
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            fail (id + " normalised value " + juce::String (normalised));

        // The plain value the audio thread reads.
        const auto& range = ranged->getNormalisableRange();
        const auto plain = processor.apvts.getRawParameterValue (id)->load();
        if (! std::isfinite (plain) || plain < range.start || plain > range.end)
            fail (id + " plain value " + juce::String (plain) + " outside " + juce::String (range.start) + ".."
                  + juce::String (range.end));
    }

    const auto voices = processor.voiceLimit.load();
    if (voices < 1 || voices > 16)
        fail ("voiceLimit " + juce::String (voices));

    const auto tempo = processor.standaloneTempo.load();
    if (! std::isfinite (tempo) || tempo < 20.0 || tempo > 300.0)
        fail ("standaloneTempo " + juce::String (tempo));
}
} // namespace

// libFuzzer's entry points.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t*, std::size_t);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    auto& h = harness();

    // Every input starts from the default state, so a finding reproduces on its own.
    h.processor.setStateInformation (h.defaultState.getData(), (int) h.defaultState.getSize());

    h.processor.setStateInformation (data, (int) size);
    checkParameters (h.processor);
    return 0;
}
