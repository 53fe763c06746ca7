/*
 * Renders and inspects a hosted plug-in's output for the conformance battery. OutputWatch folds
 * every rendered block into running counts of non-finite and subnormal samples and a peak, and
 * expectClean turns those counts into test failures. tailEndsInSilence and playPhrase render
 * through the same watch, so one scenario's invariants cover both the held notes and their release
 * tail. componentChunk and withComponentChunk unpack and repack the plug-in's base64 chunk inside
 * the host's binary XML state, under the element named IComponent.
 */
#include "Battery.h"

#include <cfloat>
#include <cmath>

namespace battery
{
void OutputWatch::add (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* samplesOfChannel = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = samplesOfChannel[i];
            const auto magnitude = std::abs (x);
            // The finite test must come first: the absolute value of a NaN or infinity would slip
            // past the subnormal test, so neither a non-finite nor a subnormal sample ever raises
            // the peak.
            if (! std::isfinite (x))
                ++nonFinite;
            else if (magnitude > 0.0f && magnitude < FLT_MIN)
                ++subnormal;
            else
                peak = std::max (peak, magnitude);
        }
    }
    // Counts sample frames per block, not frames multiplied by channels.
    samples += buffer.getNumSamples();
}

void OutputWatch::expectClean (const juce::String& scenario) const
{
    EXPECT_EQ (nonFinite, 0) << scenario << ": samples that are not finite";
    EXPECT_EQ (subnormal, 0) << scenario << ": subnormal samples";
    EXPECT_LE (peak, limiterCeiling) << scenario << ": peak above the limiter's ceiling";
}

float peakOf (const juce::AudioBuffer<float>& buffer)
{
    // An empty buffer reports 0 instead of asking for the magnitude of a zero-length range.
    return buffer.getNumSamples() > 0 ? buffer.getMagnitude (0, buffer.getNumSamples()) : 0.0f;
}

bool tailEndsInSilence (HostedPlugin& plugin, OutputWatch& watch, int blockSize, double* secondsToSilence)
{
    const auto rate = plugin.sampleRate();
    // Worked numbers: a reported 1 s tail at 48 kHz gives ceil(1.02 * 48000) = 48960 samples, and
    // the confirmation window is 48000 samples.
    const auto tail = (juce::int64) std::ceil ((plugin.instance().getTailLengthSeconds() + ringOutSeconds) * rate);
    const auto confirm = (juce::int64) std::ceil (silenceConfirmSeconds * rate);

    juce::int64 rendered = 0, lastSound = 0;
    // Stops after a full window of silence, or after tail + confirm samples, so a hung note cannot
    // loop forever.
    while (rendered - lastSound < confirm && rendered < tail + confirm)
    {
        const auto block = plugin.renderBlock (blockSize);
        watch.add (block);
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (std::abs (block.getSample (ch, i)) >= silenceLevel || ! std::isfinite (block.getSample (ch, i)))
                    lastSound = std::max (lastSound, rendered + i + 1);
        rendered += blockSize;
    }

    if (secondsToSilence != nullptr)
        *secondsToSilence = (double) lastSound / rate;
    // Both conditions must hold: with a tail of 48960 samples, a lastSound of 48961 fails even
    // after a silent window.
    return rendered - lastSound >= confirm && lastSound <= tail;
}

void setPlain (HostedPlugin& plugin, std::initializer_list<std::pair<const char*, double>> values)
{
    for (const auto& [id, value] : values)
        EXPECT_TRUE (plugin.setPlainValue (id, value)) << "no parameter " << id;
}

void unlatch (HostedPlugin& plugin) { setPlain (plugin, { { "arpLatch", 0.0 } }); }

std::vector<juce::AudioProcessorParameter*> ownParameters (HostedPlugin& plugin)
{
    std::vector<juce::AudioProcessorParameter*> result;
    for (auto* parameter : plugin.instance().getParameters())
        if (! plugin.groupPath (*parameter).isEmpty())
            result.push_back (parameter);
    return result;
}

juce::MemoryBlock componentChunk (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock chunk;
    // Unparsable state or no IComponent element leaves the chunk empty.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            chunk.fromBase64Encoding (component->getAllSubText());
    return chunk;
}

juce::MemoryBlock withComponentChunk (const juce::MemoryBlock& hostState, const juce::MemoryBlock& chunk)
{
    juce::MemoryBlock result;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
    {
        if (auto* component = xml->getChildByName ("IComponent"))
        {
            // The old text is removed first, or the two base64 texts would run together.
            component->deleteAllTextElements();
            component->addTextElement (chunk.toBase64Encoding());
        }
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
    }
    return result;
}

bool playPhrase (HostedPlugin& plugin, OutputWatch& watch, int blockSize, double seconds,
                 std::initializer_list<int> notes)
{
    for (auto note : notes)
        plugin.noteOn (note, 0.9f);

    // At least one block; 2 s at 48 kHz in 512-sample blocks gives ceil(187.5) = 188.
    const auto blocks = juce::jmax (1, (int) std::ceil (seconds * plugin.sampleRate() / blockSize));
    float held = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        const auto block = plugin.renderBlock (blockSize);
        watch.add (block);
        held = std::max (held, peakOf (block));
    }
    EXPECT_GT (held, 1.0e-3f) << "the chord did not sound";

    for (auto note : notes)
        plugin.noteOff (note);
    return tailEndsInSilence (plugin, watch, blockSize);
}

bool fullSweep() { return juce::SystemStats::getEnvironmentVariable ("TARNWICK_FULL_BATTERY", {}) == "1"; }

std::unique_ptr<HostedPlugin> loadOrFail()
{
    juce::String error;
    auto plugin = HostedPlugin::load (error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}
} // namespace battery
