#pragma once

#include "EditorHelpRig.h"
#include "processor/PresetTestSupport.h"
#include "support/MessagePump.h"

#include <memory>
#include <thread>

// An open editor whose preset manager keeps its user file in a fresh temporary folder. The
// manager starts without a current preset; the processor is not prepared, so a chosen preset
// applies at once.
struct PresetBarRig
{
    explicit PresetBarRig (UserPresetStorage storage = {}, ThemeId theme = ThemeIds::dark)
        : themeScope (theme)
        , presets (std::move (storage))
    {
        editor.reset (dynamic_cast<SynthAudioProcessorEditor*> (presets.processor.createEditor()));
    }

    ~PresetBarRig()
    {
        editor.reset();
        dispatchPendingMessages();
    }

    SynthAudioProcessorEditor& e() { return *editor; }
    PresetManager& manager() { return presets.manager(); }
    SynthAudioProcessorEditor::SavePresetDialog& dialog() { return *editor->savePresetDialog; }
    int numFactory() { return manager().numFactoryPresets; }
    const juce::String& strip() { return editor->getStripText(); }

    // A user preset of the current sound, made current and shown as the editor would after a
    // save; returns its index.
    int saveUser (const juce::String& name)
    {
        const int index = manager().saveUserPreset (name);
        editor->refreshPresetBox();
        return index;
    }

    // The current preset as a state restore sets it, without the editor hearing of it.
    void restore (int index) { manager().setCurrentPresetId (idOf (index)); }

    void restoreOnHostThread (int index)
    {
        std::thread host ([this, id = idOf (index)] { manager().setCurrentPresetId (id); });
        host.join();
    }

    // The host restores a saved state that names the preset, from its own thread.
    void restoreStateOnHostThread (int index)
    {
        juce::MemoryBlock chunk;
        presets.processor.getStateInformation (chunk);
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        xml->setAttribute ("presetId", idOf (index));
        juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
        std::thread host ([this, &chunk]
                          { presets.processor.setStateInformation (chunk.getData(), (int) chunk.getSize()); });
        host.join();
    }

    juce::String idOf (int index) { return index >= 0 ? manager().presetIds[index] : juce::String(); }

    void click (juce::Button& button)
    {
        button.triggerClick();
        dispatchPendingMessages();
    }

    // A key press as the window delivers it: to the component, then up its parents until one
    // uses it.
    void press (juce::Component& target, const juce::KeyPress& key)
    {
        for (auto* c = &target; c != nullptr; c = c->getParentComponent())
            if (c->keyPressed (key))
                break;
        dispatchPendingMessages();
    }

    void type (const juce::String& text)
    {
        for (auto character : text)
            press (dialog().nameEditor, juce::KeyPress (0, 0, character));
    }

    ScopedTheme themeScope;
    PresetRig presets;
    std::unique_ptr<SynthAudioProcessorEditor> editor;
};

inline const juce::KeyPress returnPress{ juce::KeyPress::returnKey };
inline const juce::KeyPress escapePress{ juce::KeyPress::escapeKey };
