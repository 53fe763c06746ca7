#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "pages/LFOsTab.h"
#include "pages/SettingsTab.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/ScopedTheme.h"

#include <functional>
#include <memory>

// The editor's life as hosts lead it, headless: opened and closed many times with lists and the
// save dialog left open, and two instances open at once sharing the process's theme.

namespace
{
std::unique_ptr<SynthAudioProcessorEditor> openEditorOn (SynthAudioProcessor& processor)
{
    return std::unique_ptr<SynthAudioProcessorEditor> (
        dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
}

// What is left open when the host closes the editor.
struct LeftOpen
{
    const char* name;
    std::function<void (SynthAudioProcessorEditor&)> open;
};

const LeftOpen leftOpen[] = {
    { "a combo list", [] (SynthAudioProcessorEditor& e) { e.settingsTab->themeBox.showPopup(); } },
    { "the grouped target list", [] (SynthAudioProcessorEditor& e) { e.lfosTab->sections[0].target.showPopup(); } },
    { "the preset list", [] (SynthAudioProcessorEditor& e) { e.showPresetDropdown(); } },
    { "the save dialog", [] (SynthAudioProcessorEditor& e) { e.openSavePresetDialog(); } },
    { "a combo list and the save dialog",
      [] (SynthAudioProcessorEditor& e)
      {
          e.settingsTab->chordBox.showPopup();
          e.openSavePresetDialog();
      } },
};

juce::Colour cornerColour (SynthAudioProcessorEditor& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds()).getPixelAt (2, 2);
}
} // namespace

TEST (EditorLifecycle, TwoHundredOpenCloseCyclesWithListsAndTheDialogLeftOpen)
{
    SynthAudioProcessor processor;
    for (int cycle = 0; cycle < 200; ++cycle)
    {
        const auto& what = leftOpen[(size_t) cycle % std::size (leftOpen)];
        SCOPED_TRACE (juce::String (cycle) + ": " + what.name);
        auto editor = openEditorOn (processor);
        ASSERT_NE (editor, nullptr);
        editor->tabs.setCurrentTabIndex (cycle % numMainPages);
        what.open (*editor);
        if (cycle % 2 == 0)
            dispatchPendingMessages(); // half the time the list has settled, half it has not
        editor.reset();
        dispatchPendingMessages(); // whatever the list posted finds its editor gone
    }
    // The processor outlives all of them and opens a working editor once more.
    auto editor = openEditorOn (processor);
    EXPECT_EQ (editor->getWidth(), SynthAudioProcessorEditor::initialWidth);
}

TEST (EditorLifecycle, ReopenedEditorShowsTheCurrentThemeAndPreset)
{
    ScopedTheme theme (ThemeIds::dark);
    SynthAudioProcessor processor;
    auto editor = openEditorOn (processor);
    const auto presetText = editor->presetBox.getText();
    editor.reset();

    ThemeManager::getInstance()->setTheme (ThemeIds::light); // changed while no editor was open
    editor = openEditorOn (processor);
    EXPECT_EQ (cornerColour (*editor), ThemeManager::getInstance()->palette.c0);
    EXPECT_EQ (editor->settingsTab->themeBox.getSelectedId(), ThemeIds::light);
    EXPECT_EQ (editor->presetBox.getText(), presetText);
    EXPECT_TRUE (presetText.isNotEmpty());
}

TEST (EditorLifecycle, TwoInstancesShareTheThemeAndOutliveEachOther)
{
    ScopedTheme theme (ThemeIds::dark);
    SynthAudioProcessor first, second;
    auto firstEditor = openEditorOn (first);
    auto secondEditor = openEditorOn (second);
    firstEditor->tabs.setCurrentTabIndex (tabIndexOf (MainPage::settings));
    secondEditor->tabs.setCurrentTabIndex (tabIndexOf (MainPage::settings));

    // The user picks "Light" in the first editor's Theme list.
    auto& themes = *ThemeManager::getInstance();
    auto settings = themes.getSettingsFile();
    firstEditor->settingsTab->themeBox.showPopup();
    firstEditor->closeComboDropdown (ThemeIds::light);
    pumpFor (100);
    ASSERT_EQ (themes.themeId, ThemeIds::light);
    EXPECT_TRUE (settings.existsAsFile()) << "the choice is stored";

    // Both windows recolour; the second editor shows the choice without storing it again.
    settings.deleteFile();
    pumpFor (300);
    EXPECT_FALSE (settings.existsAsFile()) << "the choice is stored once, by the editor it was made in";
    for (auto* editor : { firstEditor.get(), secondEditor.get() })
    {
        EXPECT_EQ (cornerColour (*editor), themes.palette.c0);
        EXPECT_EQ (editor->settingsTab->themeBox.getSelectedId(), ThemeIds::light);
    }

    // Closing the first leaves the second painting, following the theme and hovering.
    firstEditor.reset();
    pumpFor (100);
    themes.setTheme (ThemeIds::dark);
    pumpFor (100);
    EXPECT_EQ (cornerColour (*secondEditor), themes.palette.c0);
    auto* voices = &secondEditor->settingsTab->voicesSlider;
    secondEditor->componentUnderMouse = [voices] { return voices; };
    secondEditor->updateHoverHelp();
    EXPECT_EQ (secondEditor->getStripText(), secondEditor->helpTextFor (voices));
    EXPECT_TRUE (secondEditor->getStripText().isNotEmpty());
    settings.deleteFile();
}
