// The editor's in-canvas dropdown lists: a combo box's items, a grouped modulation-target
// list and the preset list.

#include "editor/PluginEditor.h"

void SynthAudioProcessorEditor::showComboDropdown (PanelComboBox* box) { juce::ignoreUnused (box); }

void SynthAudioProcessorEditor::showGroupedDropdown (juce::ComboBox* box, const juce::String& title)
{
    juce::ignoreUnused (box, title);
}

void SynthAudioProcessorEditor::showPresetDropdown() {}

void SynthAudioProcessorEditor::closeComboDropdown (int id) { juce::ignoreUnused (id); }
void SynthAudioProcessorEditor::closeGroupedDropdown (int id) { juce::ignoreUnused (id); }
void SynthAudioProcessorEditor::closePresetDropdown (int id) { juce::ignoreUnused (id); }
