// The preset bar of the top bar and the save-preset dialog.

#include "editor/PluginEditor.h"

#include "processor/PresetManager.h"

// Rebuilds the top bar's preset box from the preset manager and labels the save button from the
// current preset.
void SynthAudioProcessorEditor::refreshPresetBox()
{
    auto& presets = *processor.presetManager;
    presetBox.clear (juce::dontSendNotification);
    // Item ids are indices plus one because id 0 means no selection; e.g. preset 0 gets id 1.
    for (int i = 0; i < presets.presetNames.size(); ++i)
        presetBox.addItem (presets.presetNames[i], i + 1);

    const int current = presets.currentIndex.load();
    // A current index of -1 leaves the box with nothing selected.
    if (current >= 0)
        presetBox.setSelectedId (current + 1, juce::dontSendNotification);
    updateSaveButtonText();
}

void SynthAudioProcessorEditor::updateSaveButtonText()
{
    auto& presets = *processor.presetManager;
    // Any index below numFactoryPresets, including -1, reads as a factory preset and shows Save.
    saveButton.setButtonText (presets.currentIndex.load() < presets.numFactoryPresets ? "Save" : "Edit");
}

void SynthAudioProcessorEditor::openSavePresetDialog() {}

bool SynthAudioProcessorEditor::handlePresetDialogAction (int action, const juce::String& name)
{
    juce::ignoreUnused (action, name);
    return false;
}

SynthAudioProcessorEditor::SavePresetDialog::SavePresetDialog()
{
    setWantsKeyboardFocus (true);
}

void SynthAudioProcessorEditor::SavePresetDialog::open (const juce::String& name, bool editing)
{
    juce::ignoreUnused (name, editing);
}
