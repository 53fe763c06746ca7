/*
 * Runs an editor and a second preset manager over one user preset file. It checks that the preset
 * list, the preset box and the save dialog take up the other manager's saves, renames and
 * deletions when they open or act. The rig's second manager rereads the file before each use, so
 * each of its changes lands on the file as it then stands. The tests compare user preset names
 * from three places: this manager's bank, the open list panel and the preset box.
 */
#include <gtest/gtest.h>

#include "PresetBarRig.h"

#include <vector>

// Another plug-in instance (another track, another host, the standalone app) writes the same
// user preset file. The preset list and the save dialog read the file again before they show
// or change anything, so the player never sees, edits or overwrites a stale list.
namespace
{
// An editor over a user file that a second preset manager, the other instance, shares.
struct SharedFileRig : PresetBarRig
{
    // The second manager reopens on this editor's user file with the plain file writer, so both
    // instances write one file.
    SharedFileRig() { other.reopen ({ presets.userFile, writeFileBytes, {} }); }

    // The other instance takes the file as it is now, as it would on its next change.
    PresetManager& otherManager()
    {
        other.manager().reloadUserPresets();
        return other.manager();
    }

    // The id is looked up by name in the other manager's freshly reloaded list, since this
    // editor's list may not yet hold the preset.
    juce::String otherIdOf (const juce::String& name)
    {
        auto& m = otherManager();
        return m.presetIds[m.presetNames.indexOf (name)];
    }

    // If the panel opened on its factory page, the right arrow key turns it to the user page
    // before the entries are read.
    std::vector<juce::String> listedUserNames()
    {
        std::vector<juce::String> names;
        auto& panel = *e().presetPanel;
        if (! panel.isShowingUser())
            panel.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        for (const auto& entry : panel.currentEntries())
            names.push_back (entry.name);
        return names;
    }

    // User presets follow the factory ones in the bank, so names from numFactory onward are the
    // user presets.
    std::vector<juce::String> bankUserNames()
    {
        std::vector<juce::String> names;
        for (int i = numFactory(); i < manager().presetNames.size(); ++i)
            names.push_back (manager().presetNames[i]);
        return names;
    }

    // The box lists items at the same positions as the bank, so items from numFactory onward are
    // the user presets.
    std::vector<juce::String> boxUserNames()
    {
        std::vector<juce::String> names;
        for (int i = numFactory(); i < e().presetBox.getNumItems(); ++i)
            names.push_back (e().presetBox.getItemText (i));
        return names;
    }

    // A second processor and preset manager, pointed at this editor's user file.
    PresetRig other;
};

using Names = std::vector<juce::String>;
} // namespace

// In each case this instance first holds only its own preset. Opening the dropdown rereads the
// file, so the list and the box both show the outside change, and Mine stays current.
TEST (PresetBarSharedFile, OpeningThePresetListShowsWhatAnotherInstanceWrote)
{
    enum class Change
    {
        save,
        rename,
        remove
    };
    struct Case
    {
        const char* what;
        Change change;
        Names expected;
    };
    const Case cases[] = {
        { "a new preset", Change::save, { "Mine", "Theirs", "Elsewhere" } },
        { "a renamed preset", Change::rename, { "Mine", "Theirs, renamed" } },
        { "a deleted preset", Change::remove, { "Mine" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SharedFileRig rig;
        rig.saveUser ("Mine");
        ASSERT_GE (rig.otherManager().saveUserPreset ("Theirs"), 0);
        // The other's save is only on disk; this bank keeps one user preset until something
        // rereads the file.
        ASSERT_EQ (rig.bankUserNames(), (Names{ "Mine" })) << "this instance has not looked yet";

        if (c.change == Change::save)
            ASSERT_GE (rig.otherManager().saveUserPreset ("Elsewhere"), 0);
        else if (c.change == Change::rename)
            ASSERT_TRUE (rig.otherManager().updateUserPreset (rig.otherIdOf ("Theirs"), "Theirs, renamed"));
        else
            ASSERT_TRUE (rig.otherManager().deleteUserPreset (rig.otherIdOf ("Theirs")));

        rig.e().showPresetDropdown();
        ASSERT_NE (rig.e().presetPanel, nullptr);
        EXPECT_EQ (rig.listedUserNames(), c.expected);
        EXPECT_EQ (rig.boxUserNames(), c.expected) << "the box lists the same bank";
        EXPECT_EQ (rig.manager().presetNames[rig.manager().currentIndex.load()], "Mine") << "the current one is kept";
    }
}

// A preset known only from the reread is chosen by its row. Row 0 of the user page is the first
// user preset, bank index numFactory, and as a user preset it turns the save button to Edit.
TEST (PresetBarSharedFile, ThePresetListChoosesAPresetAnotherInstanceSaved)
{
    SharedFileRig rig;
    ASSERT_GE (rig.otherManager().saveUserPreset ("Theirs"), 0);
    rig.e().showPresetDropdown();
    ASSERT_EQ (rig.listedUserNames(), (Names{ "Theirs" }));

    rig.e().presetPanel->chooseRow (0);
    dispatchPendingMessages();
    EXPECT_EQ (rig.manager().currentIndex.load(), rig.numFactory());
    EXPECT_EQ (rig.e().presetBox.getText(), "Theirs");
    EXPECT_EQ (rig.e().saveButton.getButtonText(), "Edit");
}

// Opening the dialog on the current user preset rereads the file. Renamed elsewhere, the dialog
// opens in edit mode on the new name. Deleted elsewhere, the preset is gone from the bank and the
// box, nothing is selected, and the dialog opens to save.
TEST (PresetBarSharedFile, TheSaveDialogOpensOnTheFileAsItIsNow)
{
    struct Case
    {
        const char* what;
        bool removed; // else renamed
        const char* title;
        const char* name;
        const char* caption;
    };
    const Case cases[] = {
        { "renamed elsewhere", false, "Edit Preset", "Renamed elsewhere", "Edit" },
        { "deleted elsewhere", true, "Save Preset", "", "Save" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SharedFileRig rig;
        rig.saveUser ("Other first");
        const int mine = rig.saveUser ("Mine");
        const auto id = rig.idOf (mine);
        if (c.removed)
            ASSERT_TRUE (rig.otherManager().deleteUserPreset (id));
        else
            ASSERT_TRUE (rig.otherManager().updateUserPreset (id, "Renamed elsewhere"));

        rig.click (rig.e().saveButton);
        ASSERT_TRUE (rig.dialog().isVisible());
        EXPECT_EQ (rig.dialog().titleLabel.getText(), c.title);
        EXPECT_EQ (rig.dialog().nameEditor.getText(), c.name);
        EXPECT_EQ (rig.e().editingPresetId, c.removed ? juce::String() : id);
        EXPECT_EQ (rig.e().saveButton.getButtonText(), c.caption);
        // Two user presets saved here give numFactory + 2 items, one fewer once Mine is deleted;
        // Mine's box id is its index + 1.
        EXPECT_EQ (rig.e().presetBox.getNumItems(), rig.numFactory() + (c.removed ? 1 : 2));
        EXPECT_EQ (rig.e().presetBox.getSelectedId(), c.removed ? 0 : mine + 1);
    }
}

// The other instance saves while the dialog is open, and each action must keep Theirs. Save As
// appends after Theirs, Overwrite replaces Mine where it sits, and Delete removes Mine alone.
TEST (PresetBarSharedFile, EveryActionOfAnOpenDialogKeepsWhatAnotherInstanceSavedMeanwhile)
{
    enum class Action
    {
        saveAs,
        overwrite,
        remove
    };
    struct Case
    {
        const char* what;
        Action action;
        Names expected;
        const char* current;
    };
    const Case cases[] = {
        { "Save As", Action::saveAs, { "Mine", "Theirs", "Mine again" }, "Mine again" },
        { "Overwrite", Action::overwrite, { "Mine again", "Theirs" }, "Mine again" },
        { "Delete", Action::remove, { "Theirs" }, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SharedFileRig rig;
        // The second delete click comes 1000 later on this clock, so it counts as a confirmation
        // and not as a double click.
        juce::uint32 now = 50000;
        rig.dialog().clock = [&now] { return now; };
        const int mine = rig.saveUser ("Mine");
        // For Save As the box first moves to a factory preset, so the dialog opens to save rather
        // than edit.
        if (c.action == Action::saveAs)
            rig.e().presetBox.setSelectedId (3, juce::sendNotificationSync);
        rig.click (rig.e().saveButton);
        // While the player types, the other instance saves.
        ASSERT_GE (rig.otherManager().saveUserPreset ("Theirs"), 0);
        rig.dialog().nameEditor.setText ("Mine again", juce::dontSendNotification);
        if (c.action == Action::remove)
        {
            rig.click (rig.dialog().deleteButton);
            now += 1000;
            rig.click (rig.dialog().deleteButton);
        }
        else
        {
            rig.click (c.action == Action::overwrite ? rig.dialog().overwriteButton : rig.dialog().saveAsButton);
        }

        EXPECT_FALSE (rig.dialog().isVisible());
        EXPECT_EQ (rig.bankUserNames(), c.expected);
        EXPECT_EQ (rig.boxUserNames(), c.expected);
        EXPECT_EQ (rig.e().presetBox.getText(), c.current);
        EXPECT_EQ (rig.otherManager().presetNames.size(), rig.numFactory() + (int) c.expected.size())
            << "the file holds both instances' presets";
        if (c.action == Action::overwrite)
        {
            // Overwrite keeps Mine's id in the first user slot; only its name changes.
            EXPECT_EQ (rig.manager().presetIds[rig.numFactory()], rig.idOf (mine));
        }
    }
}
