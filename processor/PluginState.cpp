#include "processor/PluginProcessor.h"
#include "processor/PresetManager.h"
#include "processor/StateChunk.h"

// The state chunk is the parameter tree as XML with the processor's own settings as attributes
// on its root, wrapped by the framework's XML-to-binary format. It comes back from project
// files the plug-in does not control, so it is read as untrusted input.

namespace
{
constexpr int stateVersion = 2;
constexpr int minVoiceLimit = 1, maxVoiceLimit = 16;
constexpr double minTempo = 20.0, maxTempo = 300.0, defaultTempo = 120.0;

// Attributes the processor adds to the tree's root; they are not parameters.
const juce::Identifier voiceLimitAttribute{ "voiceLimit" };
const juce::Identifier standaloneTempoAttribute{ "standaloneTempo" };
const juce::Identifier presetIdAttribute{ "presetId" };
const juce::Identifier versionAttribute{ "version" };
const juce::Identifier importedTablesAttribute{ "importedTables" };

// An attribute's number held to a range; a missing or unreadable one gives the fallback.
double numberAttribute (const juce::XmlElement& xml, const juce::Identifier& name, double fallback, double minimum,
                        double maximum)
{
    const auto value = parseFiniteNumber (xml.getStringAttribute (name));
    return value ? juce::jlimit (minimum, maximum, *value) : fallback;
}
} // namespace

void SynthAudioProcessor::setVoiceLimit (int limit)
{
    const auto clamped = juce::jlimit (minVoiceLimit, maxVoiceLimit, limit);
    if (voiceLimit.exchange (clamped) != clamped)
        notifyHostOfStateChange();
}

void SynthAudioProcessor::notifyHostOfStateChange()
{
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void SynthAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // The tree and the preset id are taken together, so a preset applied meanwhile cannot
    // leave the chunk naming one preset with the parameters of another.
    const juce::ScopedLock lock (presetManager->getStateLock());
    auto xml = apvts.copyState().createXml();

    if (xml == nullptr)
        return;

    xml->setAttribute (voiceLimitAttribute, voiceLimit.load());
    xml->setAttribute (standaloneTempoAttribute, standaloneTempo.load());
    xml->setAttribute (presetIdAttribute, presetManager->getPresetIdForState());
    xml->setAttribute (versionAttribute, stateVersion);
    copyXmlToBinary (*xml, destination);
}

// The tree moves a parameter only when its stored plain value differs from the parameter's own,
// rounded to its steps: a switch left at 0.3 is as off as one at 0 and would keep 0.3, a position
// at 0.949 saved as 0.95 would keep 0.949. Hosts read the normalised values back after a restore
// and must see exactly the restored ones.
void SynthAudioProcessor::settleRestoredParameters (const juce::ValueTree& tree)
{
    for (const auto& entry : tree)
        if (auto* parameter = apvts.getParameter (entry.getProperty ("id").toString()))
            if (const auto normalised = parameter->convertTo0to1 ((float) entry.getProperty ("value"));
                parameter->getValue() != normalised)
                parameter->setValueNotifyingHost (normalised);
}

void SynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = readStateChunkXml (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    voiceLimit.store ((int) numberAttribute (*xml, voiceLimitAttribute, maxVoiceLimit, minVoiceLimit, maxVoiceLimit));
    standaloneTempo.store (numberAttribute (*xml, standaloneTempoAttribute, defaultTempo, minTempo, maxTempo));

    xml->removeAttribute (importedTablesAttribute);
    const auto presetId = xml->getStringAttribute (presetIdAttribute);
    for (const auto& attribute : { presetIdAttribute, voiceLimitAttribute, standaloneTempoAttribute, versionAttribute })
        xml->removeAttribute (attribute);

    auto tree = juce::ValueTree::fromXml (*xml);
    cleanRestoredParameterTree (tree, apvts);

    {
        // A preset waiting to be applied must not land on top of the restored parameters.
        const juce::ScopedLock lock (presetManager->getStateLock());
        apvts.replaceState (tree);
        settleRestoredParameters (tree);
        presetManager->setCurrentPresetId (presetId);
    }

    arpeggiator.restartRequested.store (true);
    effectsResetRequested.store (true);
}
