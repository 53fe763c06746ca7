/*
 * Runs the save-preset dialog inside a real desktop window, with keys sent through the window's
 * peer. WindowedPresetEditor gives the processor a preset manager whose user presets live in a
 * scratch folder, then builds the editor, puts it on the desktop and pumps messages so a peer
 * exists. Its click and key helpers each pump briefly afterwards, so that work the press queued
 * has run before a test checks anything. The tests cover saving by typing and Return, the dialog
 * covering the preset bar, deleting after the question, and selection contrast in each theme.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/CustomLookAndFeel.h"
#include "editor/SavePresetDialog.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetManager.h"
#include "support/MessagePump.h"
#include "support/ScopedTempFolder.h"
#include "support/ScopedTheme.h"
#include "support/SelectionContrast.h"

#include <memory>

// The save-preset dialog in a real window: keys reach it through the window's peer, as typing
// does in the standalone app.

namespace
{
struct WindowedPresetEditor
{
    WindowedPresetEditor()
    {
        UserPresetStorage storage;
        // Presets the tests save are written into the scratch folder.
        storage.file = userPresetFileIn (folder);
        processor.presetManager = std::make_unique<PresetManager> (processor, storage);
        editor.reset (dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
        editor->setVisible (true);
        editor->toFront (true);
        pumpMessagesFor (200);
    }

    // The editor leaves the desktop and is destroyed, with a short pump, before the preset manager
    // it was built over is reset.
    ~WindowedPresetEditor()
    {
        editor->removeFromDesktop();
        editor.reset();
        pumpMessagesFor (20);
        processor.presetManager.reset();
    }

    SynthAudioProcessorEditor::SavePresetDialog& dialog() { return *editor->savePresetDialog; }
    PresetManager& presets() { return *processor.presetManager; }

    void click (juce::Button& button)
    {
        button.triggerClick();
        pumpMessagesFor (30);
    }

    void keys (const juce::String& text)
    {
        // Each character becomes a key press with key code 0 and the character as its text, as
        // typed input arrives.
        for (auto c : text)
            editor->getPeer()->handleKeyPress (juce::KeyPress (0, 0, c));
        pumpMessagesFor (30);
    }

    void key (int code)
    {
        editor->getPeer()->handleKeyPress (juce::KeyPress (code));
        pumpMessagesFor (30);
    }

    // Declared before folder, which refers to it, and so built first.
    ScopedTempFolder scratch{ "window-presets" };
    const juce::File& folder = scratch.get();
    SynthAudioProcessor processor;
    std::unique_ptr<SynthAudioProcessorEditor> editor;
};
} // namespace

TEST (SavePresetDialogWindow, TypingSavesAndTheDialogBlocksTheBar)
{
    WindowedPresetEditor w;
    ASSERT_NE (w.editor->getPeer(), nullptr);
    w.click (w.editor->saveButton);
    ASSERT_TRUE (w.dialog().isVisible());
    EXPECT_TRUE (w.dialog().nameEditor.hasKeyboardFocus (true));

    auto& next = w.editor->nextPresetButton;
    // The centre of the next-preset button, in editor coordinates, for a hit test that must land
    // on the dialog instead.
    const auto overNext = w.editor->getLocalPoint (&next, next.getLocalBounds().getCentre());
    EXPECT_EQ (w.editor->getComponentAt (overNext), &w.dialog()) << "the bar behind the dialog takes no clicks";

    w.keys ("Window Pad");
    EXPECT_EQ (w.dialog().nameEditor.getText(), "Window Pad");
    w.key (juce::KeyPress::returnKey);
    EXPECT_FALSE (w.dialog().isVisible());
    EXPECT_EQ (w.editor->presetBox.getText(), "Window Pad");
    EXPECT_EQ (w.editor->saveButton.getButtonText(), "Edit");

    w.click (w.editor->saveButton);
    ASSERT_TRUE (w.dialog().isVisible());
    w.key (juce::KeyPress::escapeKey);
    EXPECT_FALSE (w.dialog().isVisible());
    // Escape closes the dialog without removing the saved preset, which sits right after the
    // factory presets.
    EXPECT_EQ (w.presets().presetNames.indexOf ("Window Pad"), w.presets().numFactoryPresets);
}

TEST (SavePresetDialogWindow, ReturnOnTheFocusedDeleteConfirmsAfterTheQuestion)
{
    WindowedPresetEditor w;
    ASSERT_GE (w.presets().saveUserPreset ("Short Lived"), 0);
    w.editor->refreshPresetBox();
    juce::uint32 now = 1000;
    // The dialog reads time from this clock, so the test chooses how long after the question the
    // Return comes.
    w.dialog().clock = [&now] { return now; };

    w.click (w.editor->saveButton);
    w.click (w.dialog().deleteButton);
    // Clicking delete asks the question and keeps focus on the button, so Return goes to it.
    EXPECT_TRUE (w.dialog().deleteButton.hasKeyboardFocus (false));
    EXPECT_TRUE (w.dialog().confirmingDelete);

    now += 1000;
    w.key (juce::KeyPress::returnKey);
    EXPECT_FALSE (w.dialog().isVisible());
    EXPECT_EQ (w.presets().presetNames.indexOf ("Short Lived"), -1);
    EXPECT_EQ (w.editor->saveButton.getButtonText(), "Save");
}

TEST (SavePresetDialogWindow, TheFocusedSelectionReadsInEveryTheme)
{
    WindowedPresetEditor w;
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        ScopedTheme scope (theme);
        w.click (w.editor->saveButton);
        ASSERT_TRUE (w.dialog().isVisible());
        w.keys ("Glass Bell");
        auto& field = w.dialog().nameEditor;
        // The typed name is selected, so the highlight is drawn behind it while the field has
        // focus.
        field.selectAll();
        ASSERT_TRUE (field.hasKeyboardFocus (true));
        ASSERT_EQ (field.getHighlightedText(), "Glass Bell");

        const auto reading = readSelection (field);
        EXPECT_GE (reading.ratio, CustomLookAndFeel::minimumTextContrast)
            << reading.ink.toDisplayString (true) << " on " << reading.highlight.toDisplayString (true);
        EXPECT_EQ (reading.highlight, CustomLookAndFeel::textSelectionColour (ThemeManager::getInstance()->palette))
            << "with focus the selection is drawn at full strength";
        // Escape closes the dialog, so the next theme's click opens it afresh.
        w.key (juce::KeyPress::escapeKey);
    }
}
