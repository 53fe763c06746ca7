/*
 * Implements HostedPlugin by driving one juce::AudioPluginInstance created through the framework's
 * VST3PluginFormat: bundle finds the folder, scan describes it, load creates the instance, and the
 * other methods forward prepare, MIDI, rendering, parameters, state and editor calls to that
 * instance. MIDI from addMidi, noteOn and noteOff collects in queuedMidi, and the next render or
 * renderBlock call takes it all and leaves the queue empty. prepare records rate and block, and
 * render sizes its buffers from block, so render needs prepare first. openEditor and closeEditor
 * pump the message loop so the window can appear or go away before the caller goes on.
 */
#include "HostedPlugin.h"

// The VST3 SDK interface headers are wrapped so that the listed warnings from them are silenced;
// they are only needed by processNullBuffers to reach IComponent and IAudioProcessor directly.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra-semi",
                                     "-Wzero-as-null-pointer-constant")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include "../support/MessagePump.h"

#include <cmath>

namespace
{
// render always builds stereo buffers from this count, whatever the bus layout; renderBlock
// instead takes its channel count from the output bus.
constexpr int numChannels = 2;
}

juce::File HostedPlugin::bundle()
{
    // An empty value counts as unset, so the build's own bundle is used.
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("TARNWICK_VST3_BUNDLE", {});
    if (fromEnvironment.isNotEmpty())
        return juce::File (fromEnvironment);

    // The build tells where the binary lies; the bundle is the enclosing ".vst3" folder.
    auto folder = juce::File (TARNWICK_VST3_BINARY_DIR);
    // Climbs one folder at a time and stops at the first of three cases: the path doesn't exist,
    // the folder ends in ".vst3", or it is the filesystem root, which is its own parent.
    while (folder.exists() && ! folder.hasFileExtension (".vst3") && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();
    return folder;
}

juce::OwnedArray<juce::PluginDescription> HostedPlugin::scan (juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> found;
    const auto path = bundle();

    // A VST3 bundle is a folder, so a missing path or a plain file is reported here before the
    // format is asked to load anything.
    if (! path.isDirectory())
    {
        error = "no bundle at " + path.getFullPathName();
        return found;
    }

    juce::VST3PluginFormat format;
    // Fills found with one description for each plug-in class the bundle exposes; an empty result
    // means the bundle could not be loaded or held nothing.
    format.findAllTypesForFile (found, path.getFullPathName());
    if (found.isEmpty())
        error = "the bundle at " + path.getFullPathName() + " holds no loadable plug-in";
    return found;
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (juce::String& error)
{
    // On failure scan has already put the reason into error.
    auto found = scan (error);
    if (found.isEmpty())
        return nullptr;

    juce::VST3PluginFormat format;
    // Only the first description found is used. The rate and size given here only create the
    // instance and don't count as prepare: block stays 0 until prepare is called.
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    if (instance == nullptr)
        return nullptr;

    // The constructor is private, so std::make_unique can't reach it; plain new inside this static
    // member can.
    return std::unique_ptr<HostedPlugin> (new HostedPlugin (std::move (instance), *found[0]));
}

HostedPlugin::HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> instanceToUse,
                            const juce::PluginDescription& descriptionToUse)
    : plugin (std::move (instanceToUse))
    , pluginDescription (descriptionToUse)
{
}

void HostedPlugin::prepare (double sampleRate, int blockSize)
{
    // These stored values are what sampleRate and blockSize report; callers test blockSize() > 0
    // to learn whether prepare has run yet.
    rate = sampleRate;
    block = blockSize;
    // The hosting layer records the rate and size itself; setting them first would make it take
    // a changed setup for the current one and skip telling the plug-in.
    plugin->prepareToPlay (sampleRate, blockSize);
}

void HostedPlugin::addMidi (const juce::MidiMessage& message, int samplePosition)
{
    // Events collect here until the next render or renderBlock call takes them all.
    queuedMidi.addEvent (message, samplePosition);
}

void HostedPlugin::noteOn (int note, float velocity, int samplePosition, int channel)
{
    addMidi (juce::MidiMessage::noteOn (channel, note, velocity), samplePosition);
}

void HostedPlugin::noteOff (int note, int samplePosition, int channel)
{
    addMidi (juce::MidiMessage::noteOff (channel, note), samplePosition);
}

juce::AudioBuffer<float> HostedPlugin::render (int numBlocks)
{
    // block sets the length of every rendered block and of the whole output. Example: render (4)
    // after prepare (48000, 512) returns 2048 samples per channel, with block i copied in from
    // sample i * 512.
    jassert (block > 0); // prepare() first
    juce::AudioBuffer<float> output (numChannels, numBlocks * block);
    juce::AudioBuffer<float> buffer (numChannels, block);

    for (int i = 0; i < numBlocks; ++i)
    {
        // Swapping with an empty buffer moves the queued events into this block and leaves
        // queuedMidi empty, so later blocks in the loop get no MIDI.
        juce::MidiBuffer midi;
        midi.swapWith (queuedMidi);
        // The buffer is reused from block to block; clearing it gives the plug-in silent input and
        // keeps the previous block's output from leaking in.
        buffer.clear();
        plugin->processBlock (buffer, midi);

        for (int ch = 0; ch < numChannels; ++ch)
            output.copyFrom (ch, i * block, buffer, ch, 0, block);
    }
    return output;
}

juce::AudioBuffer<float> HostedPlugin::renderBlock (int numSamples)
{
    // jmax keeps at least one channel even when the output bus reports none.
    juce::AudioBuffer<float> buffer (juce::jmax (1, numOutputChannels()), numSamples);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.swapWith (queuedMidi);
    plugin->processBlock (buffer, midi);
    return buffer;
}

bool HostedPlugin::processNullBuffers()
{
    using namespace Steinberg;

    // Only a VST3 client triggers visitVST3Client, so for any other kind of instance component
    // stays null and the call returns false.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    } finder;
    plugin->getExtensions (finder);
    if (finder.component == nullptr)
        return false;

    Vst::IAudioProcessor* processor = nullptr;
    // queryInterface adds a reference when it succeeds, and the release after process gives it
    // back.
    if (finder.component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk
        || processor == nullptr)
        return false;

    // numChannels is set while channelBuffers32 is null: the bus claims channels but passes no
    // buffers, and together with numSamples 0 this is the null-buffers call.
    Vst::AudioBusBuffers output{};
    output.numChannels = numOutputChannels();
    output.channelBuffers32 = nullptr;

    Vst::ProcessData data{};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = 0;
    data.numOutputs = 1;
    data.outputs = &output;

    const auto result = processor->process (data);
    processor->release();
    return result == kResultOk;
}

bool HostedPlugin::setPlainValue (const juce::String& parameterId, double plainValue)
{
    auto* p = parameter (parameterId);
    if (p == nullptr)
        return false;

    float normalised;
    // Discrete values map to steps. Example: a choice with 3 items whose lowest text is a name
    // gives minimum 0, so plain 2 becomes 2 / (3 - 1) = 1.0. An integer parameter whose lowest
    // text is "1" with 32 steps gives (15 - 1) / 31 ≈ 0.452 for plain 15.
    if (p->isDiscrete())
    {
        // Integer parameters show their lowest value as a number; choices and switches show a name
        // and count from 0.
        const auto lowest = p->getText (0.0f, 64).trim();
        // Only digits and minus signs count, so a lowest text such as "Off" or "0.5" is treated as
        // a name and the count starts from 0.
        const auto isNumber = lowest.isNotEmpty() && lowest.containsOnly ("-0123456789");
        const auto minimum = isNumber ? lowest.getIntValue() : 0;
        // jmax keeps the divisor at 1 or more when a parameter reports a single step.
        normalised = (float) ((plainValue - minimum) / juce::jmax (1, p->getNumSteps() - 1));
    }
    else
    {
        // Continuous values go through the parameter's own text parsing: the number is written
        // with 9 decimal places and turned back into a normalised value.
        normalised = p->getValueForText (juce::String (plainValue, 9));
    }

    // Clamping pins out-of-range plain values to the ends; the call notifies listeners the same
    // way a change from the view or the host does.
    p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    return true;
}

juce::AudioProcessorEditor* HostedPlugin::openEditor()
{
    // While an editor is open a second call creates nothing; it only pumps again and returns the
    // same editor.
    if (hostedEditor == nullptr)
    {
        hostedEditor.reset (plugin->createEditorIfNeeded());
        if (hostedEditor == nullptr)
            return nullptr;
        // Gives the editor a top-level window of its own with a title bar, standing in for the
        // host window a DAW would embed the view in.
        hostedEditor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        hostedEditor->setVisible (true);
    }
    auto* shown = hostedEditor.get();
    // The wait's result is not checked here; callers test isShowing themselves.
    pumpUntil ([shown] { return shown->isShowing(); }, 2000);
    pumpFor (100); // the embedded view attaches and paints
    return shown;
}

void HostedPlugin::closeEditor()
{
    if (hostedEditor == nullptr)
        return;
    // The window leaves the desktop before the editor is deleted.
    hostedEditor->removeFromDesktop();
    hostedEditor.reset();
    // Lets the messages caused by tearing down the view run before the caller goes on.
    pumpFor (20);
}

juce::MemoryBlock HostedPlugin::getState()
{
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return state;
}

void HostedPlugin::setState (const juce::MemoryBlock& state)
{
    plugin->setStateInformation (state.getData(), (int) state.getSize());
}

std::unique_ptr<juce::XmlElement> HostedPlugin::ownChunk (const juce::MemoryBlock& hostState)
{
    // The host state has two layers: the outer XML's "IComponent" child holds base64 text, which
    // decodes to the plug-in's own binary XML chunk. An empty pointer comes back when the outer
    // XML, that child or the base64 decoding fails.
    auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = outer != nullptr ? outer->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock chunk;

    if (component == nullptr || ! chunk.fromBase64Encoding (component->getAllSubText()))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

// Example: a hash of -5 is 0xFFFFFFFB as uint32, and masking clears the top bit to 0x7FFFFFFB,
// giving the string "2147483643".
juce::String HostedPlugin::vst3ParameterId (const juce::String& parameterId)
{
    // The client keeps the id's hash positive so hosts that treat ids as signed accept it.
    return juce::String ((juce::uint32) parameterId.hashCode() & 0x7fffffffu);
}

juce::AudioProcessorParameter* HostedPlugin::parameter (const juce::String& parameterId)
{
    const auto wanted = vst3ParameterId (parameterId);
    // Linear search over every parameter; entries that aren't hosted parameters are skipped, since
    // only those carry an id.
    for (auto* p : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == wanted)
                return p;
    return nullptr;
}

juce::StringArray HostedPlugin::groupPath (const juce::AudioProcessorParameter& parameter)
{
    juce::StringArray names;
    // The tree's lookup takes a non-const pointer while this method takes a const reference, hence
    // the cast.
    auto* p = const_cast<juce::AudioProcessorParameter*> (&parameter);
    for (auto* group : plugin->getParameterTree().getGroupsForParameter (p))
        names.add (group->getName());
    return names;
}

float HostedPlugin::peak (const juce::AudioBuffer<float>& buffer)
{
    // Starting from 0 makes an empty buffer report a peak of 0.
    float result = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            result = std::max (result, std::abs (buffer.getSample (ch, i)));
    return result;
}

bool HostedPlugin::allFinite (const juce::AudioBuffer<float>& buffer)
{
    // Any NaN or infinity fails the whole buffer; a buffer with no channels or no samples passes.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
