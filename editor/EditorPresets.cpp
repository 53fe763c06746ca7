// The preset bar of the top bar ("<", the preset box, ">", "Save"/"Edit") and the actions of
// the save-preset dialog. Box item ids are preset indices + 1; id 0 means no current preset.

#include "editor/PluginEditor.h"

#include "processor/PresetManager.h"

namespace
{
// A file that cannot be read is never written over, so a save can only work again once the
// player has repaired or moved it: the messages say so and where the file is.
juce::String unreadableFileMessage (const juce::File& file)
{
    return "The user preset file could not be read: " + file.getFullPathName();
}

juce::String unreadableFileNotice (const juce::File& file)
{
    return "The user preset file could not be read. It is left as it is; repair or move it to save presets "
           "again. It is here:\n"
        + file.getFullPathName();
}
} // namespace

void SynthAudioProcessorEditor::refreshPresetBox()
{
    auto& presets = *processor.presetManager;
    presetBox.clear (juce::dontSendNotification);
    for (int i = 0; i < presets.presetNames.size(); ++i)
        presetBox.addItem (presets.presetNames[i], i + 1);

    const int current = presets.currentIndex.load();
    if (current >= 0)
        presetBox.setSelectedId (current + 1, juce::dontSendNotification);
    updateSaveButtonText();
}

void SynthAudioProcessorEditor::updateSaveButtonText()
{
    auto& presets = *processor.presetManager;
    saveButton.setButtonText (presets.currentIndex.load() < presets.numFactoryPresets ? "Save" : "Edit");
}

void SynthAudioProcessorEditor::syncPresetBar()
{
    // A state restore on a host thread changes only the current index; the bank itself changes
    // on this thread, which rebuilds the box each time.
    auto& presets = *processor.presetManager;
    if (presetBox.getSelectedId() != presets.currentIndex.load() + 1
        || presetBox.getNumItems() != presets.presetNames.size())
        refreshPresetBox();
}

void SynthAudioProcessorEditor::presetBoxChanged()
{
    auto& presets = *processor.presetManager;
    const int index = presetBox.getSelectedId() - 1;
    if (index < 0)
        return;

    presets.selectPreset (index);
    presets.showUserPresets.store (index >= presets.numFactoryPresets);
    updateSaveButtonText();
    showMessage ("Loaded preset: " + presetBox.getText(), "action.preset");
}

void SynthAudioProcessorEditor::stepPreset (int direction)
{
    // With a stale box the target could be the item it already shows, and selecting that sends
    // no change: the arrow would do nothing.
    syncPresetBar();

    auto& presets = *processor.presetManager;
    const int n = presets.presets.size();
    if (n == 0)
        return;

    const int current = presets.currentIndex.load();
    const int from = current >= 0 ? current : (direction > 0 ? -1 : 0);
    presetBox.setSelectedId ((n + from + direction) % n + 1, juce::sendNotificationSync);
}

void SynthAudioProcessorEditor::openSavePresetDialog()
{
    auto& presets = *processor.presetManager;
    presets.reloadUserPresets();
    refreshPresetBox();

    // Read once: a host thread may change it, and two reads could pair "edit" with the id of
    // another preset.
    const int current = presets.currentIndex.load();
    const bool factory = current < presets.numFactoryPresets;
    editingPresetId = factory ? juce::String() : presets.presetIds[current];
    savePresetDialog->open (factory ? juce::String() : presets.presetNames[current], ! factory);

    if (presets.isUserFileUnreadable())
    {
        savePresetDialog->showNotice (unreadableFileNotice (presets.getUserPresetFile()));
        showMessage (unreadableFileMessage (presets.getUserPresetFile()), "");
        return;
    }

    showMessage (factory ? "Save a user preset" : "Edit user preset", "action.presetSave");
}

bool SynthAudioProcessorEditor::handlePresetDialogAction (int action, const juce::String& name)
{
    auto& presets = *processor.presetManager;
    bool ok = false;
    if (action == SavePresetDialog::saveAsNew)
        ok = presets.saveUserPreset (name) >= 0;
    else if (action == SavePresetDialog::overwrite)
        ok = presets.updateUserPreset (editingPresetId, name);
    else if (action == SavePresetDialog::deletePreset)
        ok = presets.deleteUserPreset (editingPresetId);

    if (! ok)
    {
        if (presets.isUserFileUnreadable())
        {
            savePresetDialog->showNotice (unreadableFileNotice (presets.getUserPresetFile()));
            showMessage (unreadableFileMessage (presets.getUserPresetFile()), "");
        }
        else
        {
            showMessage ("Could not update the preset file. Please try again.", "");
        }
        return false;
    }

    if (action != SavePresetDialog::deletePreset)
        presets.showUserPresets.store (true);
    refreshPresetBox();

    const char* verb = action == SavePresetDialog::deletePreset ? "Deleted preset: "
        : action == SavePresetDialog::overwrite                 ? "Updated preset: "
                                                                : "Saved preset: ";
    showMessage (verb + name, "");
    return true;
}
