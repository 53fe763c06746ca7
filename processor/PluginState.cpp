#include "processor/PluginProcessor.h"

#include <cmath>
#include <utility>
#include <vector>

// The state chunk is the parameter tree as XML with the processor's own settings as attributes
// on its root, wrapped by the framework's XML-to-binary format.

namespace
{
constexpr int stateVersion = 2;
constexpr int minVoiceLimit = 1, maxVoiceLimit = 16;
constexpr double minTempo = 20.0, maxTempo = 300.0, defaultTempo = 120.0;

// Attributes the processor adds to the tree's root; they are not parameters.
const juce::Identifier voiceLimitAttribute { "voiceLimit" };
const juce::Identifier standaloneTempoAttribute { "standaloneTempo" };
const juce::Identifier presetIdAttribute { "presetId" };
const juce::Identifier versionAttribute { "version" };
const juce::Identifier importedTablesAttribute { "importedTables" };
}

void SynthAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto xml = apvts.copyState().createXml();

    if (xml == nullptr)
        return;

    xml->setAttribute (voiceLimitAttribute, voiceLimit.load());
    xml->setAttribute (standaloneTempoAttribute, standaloneTempo.load());
    xml->setAttribute (presetIdAttribute, juce::String());
    xml->setAttribute (versionAttribute, stateVersion);
    copyXmlToBinary (*xml, destination);
}

void SynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    voiceLimit.store (juce::jlimit (minVoiceLimit, maxVoiceLimit,
                                    xml->getIntAttribute (voiceLimitAttribute, maxVoiceLimit)));
    const auto tempo = xml->getDoubleAttribute (standaloneTempoAttribute, defaultTempo);
    standaloneTempo.store (std::isfinite (tempo) ? juce::jlimit (minTempo, maxTempo, tempo) : defaultTempo);

    xml->removeAttribute (importedTablesAttribute);
    for (const auto& attribute : { presetIdAttribute, voiceLimitAttribute,
                                   standaloneTempoAttribute, versionAttribute })
        xml->removeAttribute (attribute);

    // Entries for ids the layout lacks (older or foreign chunks) are dropped, never created; so
    // are values that are no number at all ("nan", "inf"), which would make the parameter NaN.
    auto tree = juce::ValueTree::fromXml (*xml);
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto entry = tree.getChild (i);
        if (apvts.getParameter (entry.getProperty ("id").toString()) == nullptr
            || ! std::isfinite ((float) entry.getProperty ("value")))
            tree.removeChild (i, nullptr);
    }

    std::vector<std::pair<juce::RangedAudioParameter*, float>> restored;
    for (const auto& entry : tree)
        if (entry.hasProperty ("value"))
            restored.emplace_back (apvts.getParameter (entry.getProperty ("id").toString()),
                                   (float) entry.getProperty ("value"));

    apvts.replaceState (tree);

    // The tree moves a parameter only when the stored plain value differs from the parameter's
    // own, rounded to its steps: a switch left at 0.3 is as off as one at 0 and would keep 0.3.
    // Hosts read the normalised values back after a restore and must see exactly the saved ones.
    for (const auto& [parameter, plainValue] : restored)
        if (const auto normalised = parameter->convertTo0to1 (plainValue); parameter->getValue() != normalised)
            parameter->setValueNotifyingHost (normalised);
    arpeggiator.restartRequested.store (true);
    effectsResetRequested.store (true);
}
