/*
 * Checks the save dialog that the bar's save button opens over the editor. It covers the mode and
 * buttons the dialog opens with, and what Save As, Overwrite and Delete do to the manager, the
 * box, the strip and the user file. It also covers how keys and clicks spaced on a clock confirm
 * or cancel a delete, what happens when the file cannot be written or read, and the dialog's
 * layout and colours in each theme. DialogRig replaces the dialog's clock with its own now field,
 * so tests space clicks by adding to now rather than waiting. Failures are checked by comparing
 * the file's bytes before and after.
 */
#include <gtest/gtest.h>

#include "PresetBarRig.h"
#include "editor/CustomLookAndFeel.h"
#include "editor/SavePresetDialog.h"
#include "support/SelectionContrast.h"

#include <vector>

namespace
{
using Dialog = SynthAudioProcessorEditor::SavePresetDialog;

// A rig whose dialog runs on a clock the test moves.
struct DialogRig : PresetBarRig
{
    explicit DialogRig (UserPresetStorage storage = {}, ThemeId theme = ThemeIds::dark)
        : PresetBarRig (std::move (storage), theme)
    {
        // The lambda reads now through this, so the dialog sees each change to rig.now on its next
        // read.
        dialog().clock = [this] { return now; };
    }

    // Opens the dialog as the player does: the bar's save or edit button is clicked and pending
    // messages run.
    void openFromBar() { click (e().saveButton); }

    // Captions of the visible buttons in the order of the four, so a mode is checked as one list.
    std::vector<juce::String> visibleButtons()
    {
        std::vector<juce::String> shown;
        for (auto* b :
             { &dialog().saveAsButton, &dialog().overwriteButton, &dialog().deleteButton, &dialog().cancelButton })
            if (b->isVisible())
                shown.push_back (b->getButtonText());
        return shown;
    }

    juce::String title() { return dialog().titleLabel.getText(); }
    juce::String name() { return dialog().nameEditor.getText(); }

    void replaceName (const juce::String& text)
    {
        // selectAll makes the typed text replace whatever the field holds.
        dialog().nameEditor.selectAll();
        type (text);
    }

    // The delete caption's colour, which tells the asking state from the plain one.
    juce::Colour deleteTextColour() { return dialog().deleteButton.findColour (juce::TextButton::textColourOffId); }

    // The clock's starting value; tests add to it to space clicks apart.
    juce::uint32 now = 50000;
};

// Factory or no preset opens the dialog to save; a user preset opens it to edit.
const std::vector<juce::String> saveButtons{ "Save As", "Cancel" };
const std::vector<juce::String> editButtons{ "Save As", "Overwrite", "Delete", "Cancel" };

const ThemePalette& palette() { return ThemeManager::getInstance()->palette; }

// A writer that reports failure without touching the file.
bool failsToWrite (const juce::File&, const juce::MemoryBlock&) { return false; }

// The strip message for an unreadable file ends with the file's full path.
juce::String unreadableMessage (PresetBarRig& rig)
{
    return "The user preset file could not be read: " + rig.presets.userFile.getFullPathName();
}

// The notice as it reads, its lines joined again (a long path is broken over lines).
juce::String noticeText (DialogRig& rig) { return rig.dialog().noticeLabel.getText().removeCharacters ("\n"); }
} // namespace

// A factory preset opens the dialog to save, with an empty name and no edited id. A user preset
// opens it to edit, with its name preselected and editable and its id held as editingPresetId.
TEST (SavePresetDialog, OpensToSaveOnAFactoryPresetAndToEditOnAUserPreset)
{
    DialogRig rig;
    rig.e().presetBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_FALSE (rig.dialog().isVisible());

    rig.openFromBar();
    EXPECT_TRUE (rig.dialog().isVisible());
    EXPECT_EQ (rig.title(), "Save Preset");
    EXPECT_EQ (rig.name(), "");
    EXPECT_EQ (rig.visibleButtons(), saveButtons);
    EXPECT_EQ (rig.e().editingPresetId, "");
    EXPECT_EQ (rig.strip(), stripTextOf ("Save a user preset", "action.presetSave"));
    rig.click (rig.dialog().cancelButton);
    EXPECT_FALSE (rig.dialog().isVisible());

    const int user = rig.saveUser ("Warm Pad");
    ASSERT_EQ (rig.e().saveButton.getButtonText(), "Edit");
    rig.openFromBar();
    EXPECT_EQ (rig.title(), "Edit Preset");
    EXPECT_EQ (rig.name(), "Warm Pad");
    EXPECT_EQ (rig.dialog().nameEditor.getHighlightedText(), "Warm Pad") << "typing replaces the name";
    EXPECT_FALSE (rig.dialog().nameEditor.isReadOnly());
    EXPECT_EQ (rig.visibleButtons(), editButtons);
    EXPECT_EQ (rig.e().editingPresetId, rig.manager().presetIds[user]);
    EXPECT_EQ (rig.strip(), stripTextOf ("Edit user preset", "action.presetSave"));
}

// Return in the field and the Save As button save alike. The new preset becomes current at the
// first user index, and every parameter keeps its value, since saving stores the sound without
// loading one.
TEST (SavePresetDialog, TypedNameSavedWithReturnOrSaveAsBecomesTheCurrentPresetWithoutChangingTheSound)
{
    for (const bool byReturn : { true, false })
    {
        SCOPED_TRACE (byReturn ? "Return" : "Save As");
        DialogRig rig;
        rig.e().presetBox.setSelectedId (3, juce::sendNotificationSync);
        rig.presets.setPlain ("f1Cutoff", 777.0f);
        std::vector<float> before;
        for (auto* p : rig.presets.processor.getParameters())
            before.push_back (p->getValue());

        rig.openFromBar();
        // Two spaces before and one after, so the trim is checked on both sides.
        rig.type ("  Night Bass ");
        if (byReturn)
            rig.press (rig.dialog().nameEditor, returnPress);
        else
            rig.click (rig.dialog().saveAsButton);

        EXPECT_FALSE (rig.dialog().isVisible());
        const int index = rig.manager().currentIndex.load();
        ASSERT_EQ (index, rig.numFactory());
        EXPECT_EQ (rig.manager().presetNames[index], "Night Bass") << "surrounding spaces trimmed";
        EXPECT_EQ (rig.e().presetBox.getSelectedId(), index + 1);
        EXPECT_EQ (rig.e().presetBox.getText(), "Night Bass");
        EXPECT_EQ (rig.e().saveButton.getButtonText(), "Edit");
        EXPECT_TRUE (rig.manager().showUserPresets.load());
        EXPECT_EQ (rig.strip(), "Saved preset: Night Bass");

        std::vector<float> after;
        for (auto* p : rig.presets.processor.getParameters())
            after.push_back (p->getValue());
        EXPECT_EQ (after, before) << "saving loads nothing";
    }
}

// Overwrite keeps the edited preset's position and id, replaces its name, and stores the sound as
// it is now, so its saved f1Cutoff becomes 2222.
TEST (SavePresetDialog, OverwriteRenamesTheEditedPresetInPlace)
{
    DialogRig rig;
    rig.saveUser ("First");
    const int second = rig.saveUser ("Second");
    const auto id = rig.manager().presetIds[second];
    rig.presets.setPlain ("f1Cutoff", 2222.0f);

    rig.openFromBar();
    rig.replaceName ("Second, brighter");
    rig.click (rig.dialog().overwriteButton);

    EXPECT_FALSE (rig.dialog().isVisible());
    EXPECT_EQ (rig.manager().presetIds[second], id);
    EXPECT_EQ (rig.manager().presetNames[second], "Second, brighter");
    EXPECT_FLOAT_EQ (rig.presets.presetValue (second, "f1Cutoff"), 2222.0f);
    EXPECT_EQ (rig.e().presetBox.getText(), "Second, brighter");
    EXPECT_EQ (rig.e().saveButton.getButtonText(), "Edit");
    EXPECT_EQ (rig.strip(), "Updated preset: Second, brighter");
}

// Spaces only trim to an empty name. Neither Save As nor Return acts, the field keeps the spaces,
// and no user file is written.
TEST (SavePresetDialog, BlankNameDoesNothing)
{
    DialogRig rig;
    rig.e().presetBox.setSelectedId (3, juce::sendNotificationSync);
    rig.openFromBar();
    const auto strip = rig.strip();
    const int size = rig.manager().presets.size();

    rig.type ("   ");
    rig.click (rig.dialog().saveAsButton);
    rig.press (rig.dialog().nameEditor, returnPress);

    EXPECT_TRUE (rig.dialog().isVisible());
    EXPECT_EQ (rig.name(), "   ");
    EXPECT_EQ (rig.manager().presets.size(), size);
    EXPECT_FALSE (rig.presets.userFile.exists());
    EXPECT_EQ (rig.strip(), strip) << "no message";
}

// The first Delete click turns the dialog to asking, with the name reset to the preset's own and
// locked. A click 600 later on the clock deletes the preset, clears the current one and turns the
// bar's caption back to Save.
TEST (SavePresetDialog, DeleteAsksFirstThenDeletesTheOpenedPreset)
{
    DialogRig rig;
    rig.saveUser ("Keep");
    const int doomed = rig.saveUser ("Doomed");
    rig.openFromBar();
    rig.replaceName ("Typed over");

    rig.click (rig.dialog().deleteButton);
    EXPECT_TRUE (rig.dialog().confirmingDelete);
    EXPECT_EQ (rig.title(), "Permanently delete this preset?");
    EXPECT_EQ (rig.name(), "Doomed");
    EXPECT_TRUE (rig.dialog().nameEditor.isReadOnly());
    EXPECT_EQ (rig.visibleButtons(), (std::vector<juce::String>{ "Delete", "Cancel" }));
    EXPECT_EQ (rig.deleteTextColour(), palette().c15);
    EXPECT_EQ (rig.manager().presetNames[doomed], "Doomed");

    rig.now += 600;
    rig.click (rig.dialog().deleteButton);
    EXPECT_FALSE (rig.dialog().isVisible());
    EXPECT_EQ (rig.manager().presetNames.indexOf ("Doomed"), -1);
    EXPECT_EQ (rig.manager().presets.size(), rig.numFactory() + 1);
    EXPECT_EQ (rig.strip(), "Deleted preset: Doomed") << "the opened name, not the typed one";
    EXPECT_EQ (rig.manager().currentIndex.load(), -1);
    EXPECT_EQ (rig.e().presetBox.getSelectedId(), 0);
    EXPECT_EQ (rig.e().presetBox.getNumItems(), rig.numFactory() + 1);
    EXPECT_EQ (rig.e().saveButton.getButtonText(), "Save");
}

// A second click 100 after the first is ignored and the dialog keeps asking; a click 600 later
// than that confirms.
TEST (SavePresetDialog, ADoubleClickOnDeleteOnlyAsks)
{
    DialogRig rig;
    const int user = rig.saveUser ("Fragile");
    rig.openFromBar();

    rig.click (rig.dialog().deleteButton);
    rig.now += 100;
    rig.click (rig.dialog().deleteButton);
    EXPECT_TRUE (rig.dialog().isVisible());
    EXPECT_TRUE (rig.dialog().confirmingDelete) << "still asking";
    EXPECT_EQ (rig.manager().presetNames[user], "Fragile");

    rig.now += 600;
    rig.click (rig.dialog().deleteButton);
    EXPECT_FALSE (rig.dialog().isVisible());
    EXPECT_EQ (rig.manager().presetNames.indexOf ("Fragile"), -1);
}

// While the dialog asks, Return in the name field does nothing; only Return on the delete button
// confirms.
TEST (SavePresetDialog, ReturnWhileAskingConfirmsOnlyOnTheDeleteButton)
{
    DialogRig rig;
    rig.saveUser ("Asked");
    rig.openFromBar();
    rig.click (rig.dialog().deleteButton);
    rig.now += 1000;

    // 1000 later a confirmation would be accepted, so the dialog still asking shows that Return
    // from the field did not delete.
    rig.press (rig.dialog().nameEditor, returnPress);
    EXPECT_TRUE (rig.dialog().isVisible());
    EXPECT_TRUE (rig.dialog().confirmingDelete);
    EXPECT_NE (rig.manager().presetNames.indexOf ("Asked"), -1) << "Return in the name field neither saves nor deletes";
    EXPECT_EQ (rig.manager().presets.size(), rig.numFactory() + 1);

    rig.press (rig.dialog().deleteButton, returnPress);
    EXPECT_FALSE (rig.dialog().isVisible());
    EXPECT_EQ (rig.manager().presetNames.indexOf ("Asked"), -1);
}

// Cancel, or Escape from the delete button, the name field or the dialog, closes an asking dialog
// without deleting. Reopening shows plain edit mode again, with the field editable and the delete
// caption back in its usual colour.
TEST (SavePresetDialog, EscapeOrCancelCloseAndReopeningStartsClean)
{
    enum class Close
    {
        cancel,
        escapeOnDelete,
        escapeInName,
        escapeOnDialog
    };
    for (const auto close : { Close::cancel, Close::escapeOnDelete, Close::escapeInName, Close::escapeOnDialog })
    {
        SCOPED_TRACE ((int) close);
        DialogRig rig;
        rig.saveUser ("Stays");
        rig.openFromBar();
        rig.click (rig.dialog().deleteButton);
        ASSERT_TRUE (rig.dialog().confirmingDelete);

        if (close == Close::cancel)
            rig.click (rig.dialog().cancelButton);
        else
            rig.press (close == Close::escapeOnDelete     ? static_cast<juce::Component&> (rig.dialog().deleteButton)
                           : close == Close::escapeInName ? static_cast<juce::Component&> (rig.dialog().nameEditor)
                                                          : static_cast<juce::Component&> (rig.dialog()),
                       escapePress);
        EXPECT_FALSE (rig.dialog().isVisible());
        EXPECT_NE (rig.manager().presetNames.indexOf ("Stays"), -1);

        rig.openFromBar();
        EXPECT_FALSE (rig.dialog().confirmingDelete);
        EXPECT_EQ (rig.title(), "Edit Preset");
        EXPECT_FALSE (rig.dialog().nameEditor.isReadOnly());
        EXPECT_EQ (rig.visibleButtons(), editButtons);
        EXPECT_EQ (rig.deleteTextColour(), palette().c6);
    }

    DialogRig rig;
    // The dialog's key handler takes Escape only; other keys return false and go on up.
    EXPECT_FALSE (rig.dialog().keyPressed (juce::KeyPress ('a', 0, 'a'))) << "only Escape is the dialog's";
    EXPECT_TRUE (rig.dialog().keyPressed (escapePress));
}

// Each action meets a failing writer or a malformed file. The strip shows the matching message,
// the dialog stays open with its input, and the file's bytes do not change.
TEST (SavePresetDialog, FailuresKeepTheDialogTheInputAndTheFile)
{
    struct Case
    {
        const char* what;
        bool malformedFile;
        int action;
    };
    const Case cases[] = {
        { "save, writer fails", false, Dialog::saveAsNew },
        { "overwrite, writer fails", false, Dialog::overwrite },
        { "delete, writer fails", false, Dialog::deletePreset },
        { "save, malformed file", true, Dialog::saveAsNew },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bool failing = false;
        UserPresetStorage storage;
        // failing stays false while the rig saves Existing, so that save reaches disk; it is set
        // only before the action under test.
        storage.writer = [&failing] (const juce::File& f, const juce::MemoryBlock& b)
        { return failing ? failsToWrite (f, b) : writeFileBytes (f, b); };
        DialogRig rig (storage);
        rig.saveUser ("Existing");
        if (c.malformedFile)
        {
            // The object is cut off, so the file cannot be parsed, and the box moves to a factory
            // preset so the dialog opens to save.
            ASSERT_TRUE (rig.presets.userFile.replaceWithText ("{\"presets\": [ {\"name\": \"Existing\""));
            rig.e().presetBox.setSelectedId (3, juce::sendNotificationSync);
        }
        failing = ! c.malformedFile;
        const auto bytes = rig.presets.userFileBytes();

        rig.openFromBar();
        rig.replaceName ("Typed");
        if (c.action == Dialog::deletePreset)
        {
            rig.click (rig.dialog().deleteButton);
            // The clock moves 600 so that the click below confirms the delete.
            rig.now += 600;
        }
        rig.click (c.action == Dialog::saveAsNew       ? rig.dialog().saveAsButton
                       : c.action == Dialog::overwrite ? rig.dialog().overwriteButton
                                                       : rig.dialog().deleteButton);

        // Retrying helps against a failing disk, never against a file that cannot be read.
        EXPECT_EQ (rig.strip(),
                   c.malformedFile ? unreadableMessage (rig)
                                   : juce::String ("Could not update the preset file. Please try again."));
        EXPECT_TRUE (rig.dialog().isVisible());
        // A failed delete shows the preset's own name, because asking replaced the typed one.
        EXPECT_EQ (rig.name(), c.action == Dialog::deletePreset ? "Existing" : "Typed");
        EXPECT_EQ (rig.presets.userFileBytes(), bytes) << "the user file is untouched";
    }
}

// With no edited id, Overwrite, Delete and the action values 0 and 4 each fail with the retry
// message. Given a factory id, Delete fails too, and the bank keeps every factory preset.
TEST (SavePresetDialog, AnActionWithoutAPresetIdFails)
{
    DialogRig rig;
    for (const int action : { (int) Dialog::overwrite, (int) Dialog::deletePreset, 0, 4 })
    {
        SCOPED_TRACE (action);
        rig.e().editingPresetId = "";
        EXPECT_FALSE (rig.e().handlePresetDialogAction (action, "Name"));
        EXPECT_EQ (rig.strip(), "Could not update the preset file. Please try again.");
    }
    rig.e().editingPresetId = rig.manager().presetIds[0];
    EXPECT_FALSE (rig.e().handlePresetDialogAction (Dialog::deletePreset, "Factory")) << "factory presets stay";
    EXPECT_EQ (rig.manager().presets.size(), rig.numFactory());
}

TEST (SavePresetDialog, CoversTheCanvasAndLaysItsBoxOutInTheMiddle)
{
    DialogRig rig;
    auto& d = rig.dialog();
    using R = juce::Rectangle<int>;
    // The dialog fills the canvas, and its box is centred in it: (897 - 440) / 2 rounds down to
    // 228 and (520 - 150) / 2 is 185. Content is inset 16, so it is 408 wide, and four 96-wide
    // buttons with 8 between them end at 652.
    EXPECT_EQ (d.getBounds(), R (0, 0, 897, 520));
    EXPECT_EQ (d.boxBounds(), R (228, 185, 440, 150));
    EXPECT_EQ (d.titleLabel.getBounds(), R (244, 201, 408, 24));
    EXPECT_EQ (d.nameEditor.getBounds(), R (244, 233, 408, 28));
    EXPECT_EQ (d.saveAsButton.getBounds(), R (244, 291, 96, 28));
    EXPECT_EQ (d.overwriteButton.getBounds(), R (348, 291, 96, 28));
    EXPECT_EQ (d.deleteButton.getBounds(), R (452, 291, 96, 28));
    EXPECT_EQ (d.cancelButton.getBounds(), R (556, 291, 96, 28));
    for (auto* b : { &d.saveAsButton, &d.overwriteButton, &d.deleteButton, &d.cancelButton })
        EXPECT_TRUE ((bool) b->getProperties()["flatPresetControl"]);
    EXPECT_TRUE (d.getWantsKeyboardFocus());
    EXPECT_FLOAT_EQ (d.titleLabel.getFont().getHeight(), 17.0f);
    EXPECT_TRUE (d.titleLabel.getFont().isBold());

    rig.openFromBar();
    // Added last to the canvas, it is in front, so a point over the preset bar hits the dialog
    // itself.
    EXPECT_EQ (rig.e().canvas.getChildren().getLast(), &d) << "in front of everything";
    EXPECT_EQ (d.getComponentAt (600, 30), &d) << "the preset bar behind it gets no clicks";
}

TEST (SavePresetDialog, PaintsDimmedEditorAndThemedBoxInEveryTheme)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE (theme);
        DialogRig rig ({}, theme);
        rig.openFromBar();
        auto& d = rig.dialog();
        // (232, 280) lies inside the box, which spans 228 to 668 and 185 to 335, and left of its
        // controls at 244; (10, 500) lies outside the box.
        const auto image = d.createComponentSnapshot (d.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (image.getPixelAt (232, 280), palette().c2) << "panel fill inside the box";
        EXPECT_EQ (image.getPixelAt (10, 500), juce::Colours::black.withAlpha (0.6f)) << "black at 0.6 over the rest";
        EXPECT_EQ (d.nameEditor.findColour (juce::TextEditor::backgroundColourId), palette().c3);
        EXPECT_EQ (d.titleLabel.findColour (juce::Label::textColourId), palette().c6);
    }
}

// The name opens selected, so that typing replaces it: the selected name must read on its
// selection, which must show on the field. Painted here without keyboard focus, where the field
// draws its selection at half strength; the window tests read it with focus.
TEST (SavePresetDialog, TheSelectedNameReadsOnItsSelectionInEveryTheme)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        DialogRig rig ({}, theme);
        rig.saveUser ("Warm Pad");
        rig.openFromBar();
        auto& field = rig.dialog().nameEditor;
        ASSERT_EQ (field.getHighlightedText(), "Warm Pad");

        // The reading gives the selected text's ink, its highlight, and their contrast ratio.
        const auto reading = readSelection (field);
        EXPECT_GE (reading.ratio, CustomLookAndFeel::minimumTextContrast)
            << reading.ink.toDisplayString (true) << " on " << reading.highlight.toDisplayString (true);
        // The highlight must also differ from the field colour by at least 40, summed over red,
        // green and blue.
        const auto fieldColour = palette().c3;
        EXPECT_GE (std::abs (reading.highlight.getRed() - fieldColour.getRed())
                       + std::abs (reading.highlight.getGreen() - fieldColour.getGreen())
                       + std::abs (reading.highlight.getBlue() - fieldColour.getBlue()),
                   40)
            << "the selection shows on the field: " << reading.highlight.toDisplayString (true);
    }
}

// A theme change while the dialog asks recolours it from the new palette and keeps the asking
// look.
TEST (SavePresetDialog, AThemeChangeWhileOpenRecoloursItsPresentState)
{
    DialogRig rig;
    rig.saveUser ("Colours");
    rig.openFromBar();
    rig.click (rig.dialog().deleteButton);
    ASSERT_TRUE (rig.dialog().confirmingDelete);

    ScopedTheme light (ThemeIds::light);
    auto& d = rig.dialog();
    EXPECT_EQ (rig.deleteTextColour(), palette().c15);
    EXPECT_EQ (d.cancelButton.findColour (juce::TextButton::textColourOffId), palette().c6);
    EXPECT_EQ (d.cancelButton.findColour (juce::TextButton::buttonColourId), palette().c3);
    EXPECT_EQ (d.nameEditor.findColour (juce::TextEditor::backgroundColourId), palette().c3);
    EXPECT_EQ (d.nameEditor.findColour (juce::TextEditor::outlineColourId),
               CustomLookAndFeel::controlEdgeColour (palette()));
    EXPECT_EQ (d.titleLabel.findColour (juce::Label::textColourId), palette().c6);
}

// A user file that exists but cannot be read: the bar keeps the current user preset, the strip
// and the dialog say which file could not be read, and no action writes over it.
TEST (SavePresetDialog, ADamagedUserFileIsNamedInTheStripAndTheDialogAndKeptAsItIs)
{
    // Two kinds of damage: the file cut to a third, and text that is not JSON.
    for (const auto* damage : { "truncated", "not JSON" })
    {
        SCOPED_TRACE (damage);
        DialogRig rig;
        rig.saveUser ("Kept");
        const int mine = rig.saveUser ("Mine");
        const auto good = rig.presets.userFileBytes();
        juce::MemoryBlock backup;
        // Saving left a backup of the good file; its bytes are kept to show that no failed action
        // replaces it.
        ASSERT_TRUE (presetBackupFile (rig.presets.userFile).loadFileAsData (backup));

        // A third of the length, such as 100 of 300 bytes, leaves the document unclosed.
        const auto damaged = juce::String (damage) == "truncated"
            ? good.toString().substring (0, (int) good.getSize() / 3)
            : juce::String ("My presets: Kept, Mine\n");
        ASSERT_TRUE (rig.presets.userFile.replaceWithText (damaged));
        const auto bytes = rig.presets.userFileBytes();

        // Opening rereads the file. The failed read keeps Mine current, and the dialog opens in
        // edit mode with the path shown in the strip and in the notice.
        rig.openFromBar();
        EXPECT_EQ (rig.manager().currentIndex.load(), mine) << "the current preset stays";
        EXPECT_EQ (rig.e().presetBox.getText(), "Mine");
        EXPECT_EQ (rig.title(), "Edit Preset");
        EXPECT_EQ (rig.name(), "Mine");
        EXPECT_EQ (rig.strip(), unreadableMessage (rig));
        ASSERT_TRUE (rig.dialog().noticeLabel.isVisible());
        EXPECT_TRUE (noticeText (rig).startsWith ("The user preset file could not be read."));
        EXPECT_TRUE (noticeText (rig).endsWith (rig.presets.userFile.getFullPathName())) << noticeText (rig);

        // Every action is tried, Delete twice with the clock moved between, and none may write.
        rig.replaceName ("Typed");
        rig.click (rig.dialog().saveAsButton);
        rig.click (rig.dialog().overwriteButton);
        rig.click (rig.dialog().deleteButton);
        rig.now += 600;
        rig.click (rig.dialog().deleteButton);

        EXPECT_TRUE (rig.dialog().isVisible());
        EXPECT_TRUE (rig.dialog().noticeLabel.isVisible());
        EXPECT_EQ (rig.strip(), unreadableMessage (rig));
        EXPECT_EQ (rig.presets.userFileBytes(), bytes) << "the damaged file is left as it is";
        juce::MemoryBlock backupAfter;
        ASSERT_TRUE (presetBackupFile (rig.presets.userFile).loadFileAsData (backupAfter));
        EXPECT_EQ (backupAfter, backup) << "so is the backup of the good file";
        EXPECT_EQ (rig.e().presetBox.getText(), "Mine");

        // Repaired, the file takes a save, and the dialog opens without the notice.
        rig.click (rig.dialog().cancelButton);
        // With the good bytes back, the next opening reads the file, so the notice hides and the
        // box returns to its usual height.
        ASSERT_TRUE (rig.presets.userFile.replaceWithData (good.getData(), good.getSize()));
        rig.openFromBar();
        EXPECT_FALSE (rig.dialog().noticeLabel.isVisible());
        EXPECT_EQ (rig.dialog().boxBounds().getHeight(), Dialog::boxHeight);
        rig.replaceName ("After repair");
        rig.click (rig.dialog().saveAsButton);
        EXPECT_FALSE (rig.dialog().isVisible());
        EXPECT_EQ (rig.strip(), "Saved preset: After repair");
    }
}

// The notice sits between the name and the buttons inside the grown box, every line of it fits,
// and it is drawn in ink that reads on the box in every theme.
TEST (SavePresetDialog, TheNoticeFitsItsBoxAndReadsInEveryTheme)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        DialogRig rig ({}, theme);
        ASSERT_TRUE (rig.presets.userFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (rig.presets.userFile.replaceWithText ("not JSON"));
        // The damaged file is reread here, before the dialog opens.
        rig.manager().reloadUserPresets();
        rig.openFromBar();

        auto& d = rig.dialog();
        const auto box = d.boxBounds();
        const auto notice = d.noticeLabel.getBounds();
        ASSERT_TRUE (d.noticeLabel.isVisible());
        EXPECT_TRUE (box.contains (notice));
        EXPECT_GT (notice.getY(), d.nameEditor.getBottom());
        for (auto* b : { &d.saveAsButton, &d.overwriteButton, &d.deleteButton, &d.cancelButton })
        {
            EXPECT_GT (b->getY(), notice.getBottom());
            EXPECT_TRUE (box.contains (b->getBounds()));
        }

        const auto lines = juce::StringArray::fromLines (d.noticeLabel.getText());
        EXPECT_GE (lines.size(), 2);
        // The lines times the font height must fit the label's height, so no line is cut off
        // below.
        EXPECT_LE ((float) lines.size() * d.noticeLabel.getFont().getHeight(), (float) notice.getHeight());
        for (const auto& line : lines)
            EXPECT_LE (d.noticeLabel.getFont().getStringWidthFloat (line), (float) notice.getWidth()) << line;

        // The notice ink must meet the minimum contrast against the box fill.
        EXPECT_GE (ColourContrast::contrastRatio (d.noticeLabel.findColour (juce::Label::textColourId), palette().c2),
                   CustomLookAndFeel::minimumTextContrast);
        const auto image = d.createComponentSnapshot (notice, true, 1.0f);
        // Counts pixels that differ from the box fill; more than 200 shows that text was painted.
        int ink = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink += image.getPixelAt (x, y) != palette().c2 ? 1 : 0;
        EXPECT_GT (ink, 200) << "the notice is drawn";
    }
}
