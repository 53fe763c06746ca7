#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

// One instance of the built VST3 bundle, loaded and driven the way a DAW does: describe, create,
// prepare, feed MIDI, render blocks, save and restore state. Scenarios are written against this.
class HostedPlugin
{
public:
    // The bundle under test: $TARNWICK_VST3_BUNDLE if set, else the one this build produced.
    static juce::File bundle();

    // What a host's plug-in scan finds in the bundle (empty on failure, with the reason in error).
    static juce::OwnedArray<juce::PluginDescription> scan (juce::String& error);

    // Creates a fresh instance; nullptr with the reason in error when it cannot be loaded.
    static std::unique_ptr<HostedPlugin> load (juce::String& error);

    juce::AudioPluginInstance& instance() noexcept { return *plugin; }
    const juce::PluginDescription& description() const noexcept { return pluginDescription; }

    void prepare (double sampleRate = 48000.0, int blockSize = 512);
    double sampleRate() const noexcept { return rate; }
    int blockSize() const noexcept { return block; }

    // Queues an event for the next rendered block, at a sample position inside that block.
    void addMidi (const juce::MidiMessage& message, int samplePosition = 0);
    void noteOn (int note, float velocity = 0.8f, int samplePosition = 0, int channel = 1);
    void noteOff (int note, int samplePosition = 0, int channel = 1);

    // Renders blocks one after another (queued MIDI goes into the first) and returns them joined.
    juce::AudioBuffer<float> render (int numBlocks);

    // Renders one block of any length (up to the prepared size) with the queued MIDI, into a
    // buffer with as many channels as the output bus has now.
    juce::AudioBuffer<float> renderBlock (int numSamples);

    // A zero-length process call whose output bus carries no channel buffers at all, sent
    // straight to the component as some hosts do to flush parameters. False if it was refused.
    bool processNullBuffers();

    // Sets a hosted parameter to a plain value as a preset or state stores it: a number for
    // continuous, integer and on/off parameters, an item index for choices. False if unknown.
    bool setPlainValue (const juce::String& parameterId, double plainValue);

    juce::MemoryBlock getState();
    void setState (const juce::MemoryBlock& state);

    // The plug-in's own chunk (the XML root "PARAMETERS") inside a host state, which the
    // framework's hosting wraps as base64 in its "VST3PluginState" element; nullptr if none.
    static std::unique_ptr<juce::XmlElement> ownChunk (const juce::MemoryBlock& hostState);

    // The hosted parameter for one of the plug-in's own ids, or nullptr.
    juce::AudioProcessorParameter* parameter (const juce::String& parameterId);

    // The id under which the VST3 client publishes a parameter id (its 31-bit string hash).
    static juce::String vst3ParameterId (const juce::String& parameterId);

    // Names of the groups containing a hosted parameter, outermost first (empty at the root).
    juce::StringArray groupPath (const juce::AudioProcessorParameter& parameter);

    // The instance's editor as a host embeds it: the instance's createEditorIfNeeded, put on the
    // desktop in a window of its own and pumped until it shows. Needs an X display (and a tolerant
    // X error handler on a bare server). nullptr when the plug-in gives no editor.
    juce::AudioProcessorEditor* openEditor();
    // Takes the window off the desktop, deletes the editor (the instance lets its view go) and
    // pumps the messages that follow. Nothing happens when no editor is open.
    void closeEditor();
    juce::AudioProcessorEditor* editor() const noexcept { return hostedEditor.get(); }

    int numOutputChannels() const { return plugin->getTotalNumOutputChannels(); }

    static float peak (const juce::AudioBuffer<float>& buffer);
    static bool allFinite (const juce::AudioBuffer<float>& buffer);

private:
    explicit HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> instanceToUse,
                           const juce::PluginDescription& descriptionToUse);

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::PluginDescription pluginDescription;
    // Declared after the instance: destroyed first, as a host closes the view before the plug-in.
    std::unique_ptr<juce::AudioProcessorEditor> hostedEditor;
    juce::MidiBuffer queuedMidi;
    double rate = 0.0;
    int block = 0;
};
