/*
 * Checks the editor's preset bar: the previous and next arrows, choosing from the preset box or
 * the list panel, and following preset changes the host makes from another thread. Each test
 * builds a PresetBarRig and acts through the bar with synchronous notifications, or with clicks
 * that pump pending messages. expectBarShows then checks the manager's current index, the box, and
 * the save button's caption together, and the status strip is compared with the load message.
 */
#include <gtest/gtest.h>

#include "PresetBarRig.h"

#include <vector>

namespace
{
// Expected strip text after loading a preset, formatted through stripTextOf with the preset
// action's key.
juce::String loadedMessage (const juce::String& name)
{
    return stripTextOf ("Loaded preset: " + name, "action.preset");
}

// Box ids are bank index + 1, so index -1 means nothing selected: id 0 and empty text. The caption
// reads Edit exactly when the index is a user preset, at or past numFactory.
void expectBarShows (PresetBarRig& rig, int index)
{
    auto& e = rig.e();
    EXPECT_EQ (rig.manager().currentIndex.load(), index);
    EXPECT_EQ (e.presetBox.getSelectedId(), index + 1);
    EXPECT_EQ (e.presetBox.getText(), index >= 0 ? rig.manager().presetNames[index] : juce::String());
    EXPECT_EQ (e.saveButton.getButtonText(), index >= rig.numFactory() ? "Edit" : "Save");
}
} // namespace

// Arrows step by one through factory and then user presets, and wrap at both ends. With no current
// preset, previous goes to the last preset and next to the first. With 125 factory and 2 user
// presets there are 127, so from none previous lands on 126, and from the last, 126, next wraps to
// 0.
TEST (PresetBar, ArrowsStepAndWrapThroughTheWholeBank)
{
    struct Case
    {
        int users;
        int current; // -1: none; 999: the last user preset
        int direction;
        int expected;
    };
    const Case cases[] = {
        { 0, -1, -1, 124 },  { 0, -1, 1, 0 },    { 0, 0, -1, 124 },   { 0, 0, 1, 1 },    { 0, 124, -1, 123 },
        { 0, 124, 1, 0 },    { 2, -1, -1, 126 }, { 2, -1, 1, 0 },     { 2, 0, -1, 126 }, { 2, 0, 1, 1 },
        { 2, 124, -1, 123 }, { 2, 124, 1, 125 }, { 2, 999, -1, 125 }, { 2, 999, 1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.users << " user presets, current " << c.current << ", step "
                                         << c.direction);
        PresetBarRig rig;
        ASSERT_EQ (rig.numFactory(), 125);
        for (int i = 0; i < c.users; ++i)
            rig.saveUser ("User " + juce::String (i + 1));
        const int n = rig.manager().presets.size();
        // 999 becomes the last index, n - 1, which depends on how many user presets were saved.
        const int current = c.current == 999 ? n - 1 : c.current;
        // The restore does not tell the editor, so the box is refreshed by hand to match before
        // the click.
        rig.restore (current);
        rig.e().refreshPresetBox();

        rig.click (c.direction < 0 ? rig.e().prevPresetButton : rig.e().nextPresetButton);

        expectBarShows (rig, c.expected);
        EXPECT_FALSE (rig.manager().isPresetPending()) << "not prepared: applied at once";
        // Landing at 125 or above switches the manager to remember the user list.
        EXPECT_EQ (rig.manager().showUserPresets.load(), c.expected >= 125);
        EXPECT_EQ (rig.strip(), loadedMessage (rig.manager().presetNames[c.expected]));
    }
}

// With the bank emptied, both arrows leave the index at -1, the box unselected and the strip
// unchanged.
TEST (PresetBar, ArrowsOnAnEmptyBankDoNothing)
{
    PresetBarRig rig;
    auto& m = rig.manager();
    // The manager's lists are cleared directly, and numFactoryPresets and currentIndex are reset
    // so that all of its fields agree on an empty bank.
    m.presets.clear();
    m.presetNames.clear();
    m.presetIds.clear();
    m.numFactoryPresets = 0;
    m.currentIndex = -1;
    rig.e().refreshPresetBox();
    const auto strip = rig.strip();

    for (auto* arrow : { &rig.e().prevPresetButton, &rig.e().nextPresetButton })
    {
        rig.click (*arrow);
        EXPECT_EQ (m.currentIndex.load(), -1);
        EXPECT_EQ (rig.e().presetBox.getSelectedId(), 0);
        EXPECT_EQ (rig.strip(), strip);
    }
}

// Box id 3 loads factory index 2. Choosing the user preset loads its saved sound, so f1Cutoff goes
// from 300 back to 1234, its value when Mine was saved.
TEST (PresetBar, ChoosingAPresetLoadsItAndRemembersItsList)
{
    PresetBarRig rig;
    rig.presets.setPlain ("f1Cutoff", 1234.0f);
    const int user = rig.saveUser ("Mine");
    rig.e().presetBox.setSelectedId (3, juce::sendNotificationSync);
    expectBarShows (rig, 2);
    EXPECT_FALSE (rig.manager().showUserPresets.load());
    EXPECT_EQ (rig.strip(), loadedMessage (rig.manager().presetNames[2]));
    rig.presets.setPlain ("f1Cutoff", 300.0f);

    rig.e().presetBox.setSelectedId (user + 1, juce::sendNotificationSync);
    expectBarShows (rig, user);
    EXPECT_TRUE (rig.manager().showUserPresets.load());
    EXPECT_FLOAT_EQ (rig.presets.plain ("f1Cutoff"), 1234.0f) << "the user preset's sound is loaded";
    EXPECT_EQ (rig.strip(), loadedMessage ("Mine"));
}

TEST (PresetBarThreading, FollowsAHostRestoreWithinTwoTimerTicks)
{
    PresetBarRig rig;
    rig.e().presetBox.setSelectedId (6, juce::sendNotificationSync);
    const int user = rig.saveUser ("After");
    expectBarShows (rig, user);

    // Ticks are counted, not milliseconds: a clock of the editor's 10 Hz started after the
    // restore fires its second tick after the editor's second at the latest, however late a
    // loaded machine runs the timers (they run in the order they fall due).
    struct TickCounter : juce::Timer
    {
        void timerCallback() override { ++ticks; }
        int ticks = 0;
    };

    // Three host restores in turn: factory index 4, the user preset, and none (-1).
    for (const int restored : { 4, user, -1 })
    {
        SCOPED_TRACE (restored);
        rig.restoreStateOnHostThread (restored);
        TickCounter clock;
        clock.startTimer (100);
        // The loop ends once the box shows the restore or the counting clock reaches two ticks;
        // expectBarShows then fails if the bar is still behind.
        while (rig.e().presetBox.getSelectedId() != restored + 1 && clock.ticks < 2)
            pumpMessagesFor (5);
        expectBarShows (rig, restored);
    }
}

// The arrow steps from the restored index, not from the one the box still shows. Restored to 4,
// next lands on 5; restored to 6, previous also lands on 5.
TEST (PresetBarThreading, AnArrowAfterAHostRestoreStepsFromTheRestoredPreset)
{
    PresetBarRig rig;
    rig.e().presetBox.setSelectedId (6, juce::sendNotificationSync);
    ASSERT_EQ (rig.manager().currentIndex.load(), 5);

    // The box still shows preset 6 (no timer tick yet); ">" from preset 5 targets preset 6.
    rig.restoreOnHostThread (4);
    rig.click (rig.e().nextPresetButton);
    expectBarShows (rig, 5);
    EXPECT_EQ (rig.strip(), loadedMessage (rig.manager().presetNames[5]));

    rig.restoreOnHostThread (6);
    rig.click (rig.e().prevPresetButton);
    expectBarShows (rig, 5);
}

// A row chosen from the open list still loads after a host restore changed the current preset to
// 4: factory row 5 is index 5.
TEST (PresetBarThreading, AChoiceFromTheListAfterAHostRestoreLoads)
{
    PresetBarRig rig;
    rig.e().presetBox.setSelectedId (6, juce::sendNotificationSync);
    rig.e().showPresetDropdown();
    ASSERT_NE (rig.e().presetPanel, nullptr);

    rig.restoreOnHostThread (4);
    rig.e().presetPanel->chooseRow (5);
    dispatchPendingMessages();
    expectBarShows (rig, 5);
    EXPECT_EQ (rig.strip(), loadedMessage (rig.manager().presetNames[5]));
}
