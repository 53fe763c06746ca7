/*
 * Tests DropdownPanel, the list overlay the editor opens from a combo box or the preset row, and
 * the static DropdownPlacement helpers that pick its anchor box and its rows. Each panel test
 * builds a PanelRig, which sets up an 897 x 520 parent the size of the editor canvas. It then
 * calls setAnchor with the box to open from and the vertical band the list may use. From there it
 * checks geometry, selection, scrolling, page switching and the onChoose, onHighlight,
 * onModeChanged and onDismiss callbacks. The placement tests call the helpers directly with
 * literal rectangles and entry lists.
 */
#include <gtest/gtest.h>
#include "editor/DropdownPanel.h"
#include "editor/DropdownPlacement.h"
#include "processor/ModTargetTable.h"
#include "support/MessagePump.h"

namespace
{
// Builds count entries named "Item 1", "Item 2" and so on, with no group line. Ids count up from
// firstId, so row i carries id firstId + i; for example, firstId 10 gives row 4 the id 14, which
// the choose test relies on.
std::vector<DropdownEntry> numberedEntries (int count, int firstId = 1)
{
    std::vector<DropdownEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back ({ "Item " + juce::String (i + 1), firstId + i, false });
    return entries;
}

// A panel inside a canvas-sized parent, as the editor holds it.
struct PanelRig
{
    // Only the parent's size is set here. The geometry test expects the panel itself to cover the
    // whole 897 x 520 area once it is anchored.
    PanelRig (std::vector<DropdownEntry> system, std::vector<DropdownEntry> user, int selectedId, bool showUser,
              bool hasUserList)
        : panel (std::move (system), std::move (user), selectedId, showUser, hasUserList)
    {
        canvas.setBounds (0, 0, 897, 520);
        canvas.addAndMakeVisible (panel);
    }

    juce::Component canvas;
    DropdownPanel panel;
};

using Box = juce::Rectangle<int>;

// One placement scenario: the row counts for both pages, which page is shown, whether a user page
// exists, the anchor box, the band from topLimit to bottomLimit the box must stay inside, and the
// expected rectangles. The button boxes are checked only when hasUserList is set.
struct GeometryCase
{
    const char* name;
    int systemRows, userRows;
    bool showUser, hasUserList;
    Box anchor;
    int topLimit, bottomLimit;
    Box box, list, systemButton, userButton;
};

class DropdownPanelGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

// User entries start at id 1000 so they never share an id with the system rows, and the selected
// id is 1 in every case.
TEST_P (DropdownPanelGeometry, BoxButtonsAndListFollowTheAnchorAndBand)
{
    const auto& c = GetParam();
    PanelRig rig (numberedEntries (c.systemRows), numberedEntries (c.userRows, 1000), 1, c.showUser, c.hasUserList);
    rig.panel.setAnchor (c.anchor, c.topLimit, c.bottomLimit);

    EXPECT_EQ (rig.panel.getBounds(), Box (0, 0, 897, 520)) << "the panel covers its parent";
    // In FitsNeitherSide, 17 rows need 17 x 24 + 16 = 424 pixels. That is more than the 188 above
    // (200 - 4 - 8) or the 246 below (472 - 226), but within the 464-pixel band, so the box is
    // pushed up to end at 472 and starts at 48. In LongerThanBand, 40 x 24 = 960 exceeds the band,
    // so the box takes the 246 below and scrolls. In MinimumHeight neither side holds 40, so the
    // box goes above the anchor and ends at 446.
    EXPECT_EQ (rig.panel.getBoxRect(), c.box);
    // The empty user page keeps one row of list height, 24, so its box is 8 + 22 + 6 + 24 + 8 = 68
    // high.
    EXPECT_EQ (rig.panel.getList().getBounds(), c.list);
    // Both page buttons are shown exactly when a user list exists, so a plain combo list has
    // neither.
    EXPECT_EQ (rig.panel.getSystemButton().isVisible(), c.hasUserList);
    EXPECT_EQ (rig.panel.getUserButton().isVisible(), c.hasUserList);
    if (c.hasUserList)
    {
        EXPECT_EQ (rig.panel.getSystemButton().getBounds(), c.systemButton);
        EXPECT_EQ (rig.panel.getUserButton().getBounds(), c.userButton);
    }
}

// Worked through the preset case, the box opens 4 pixels below the anchor (17 + 22 + 4 = 43) and
// is cut at the band's bottom, 472 - 43 = 429 high. Inside an 8-pixel margin the two 115-wide
// buttons sit at y 51 with a 6-pixel gap (558 + 115 + 6 = 679). The list starts 6 below them, at
// 79, and ends 8 above the box's bottom: 464 - 79 = 385. Without buttons a box is rows x 24 + 16,
// so 6 rows give 160, ending above the anchor at 440 - 4 = 436.
INSTANTIATE_TEST_SUITE_P (
    Cases, DropdownPanelGeometry,
    ::testing::Values (
        // 125 factory presets under the preset row: clipped to the room below.
        GeometryCase{ "PresetList",
                      125,
                      0,
                      false,
                      true,
                      { 550, 17, 252, 22 },
                      0,
                      472,
                      { 550, 43, 252, 429 },
                      { 558, 79, 236, 385 },
                      { 558, 51, 115, 22 },
                      { 679, 51, 115, 22 } },
        // The empty user page still gets its minimum height.
        GeometryCase{ "EmptyUserPage",
                      125,
                      0,
                      true,
                      true,
                      { 550, 17, 252, 22 },
                      0,
                      472,
                      { 550, 43, 252, 68 },
                      { 558, 79, 236, 24 },
                      { 558, 51, 115, 22 },
                      { 679, 51, 115, 22 } },
        // A box just above the strip opens upward.
        GeometryCase{ "NearStripOpensAbove",
                      6,
                      0,
                      false,
                      false,
                      { 100, 440, 120, 22 },
                      8,
                      472,
                      { 100, 276, 120, 160 },
                      { 108, 284, 104, 144 },
                      {},
                      {} },
        // Too long for either side but not for the band: full height, ending at the band's bottom.
        GeometryCase{ "FitsNeitherSide",
                      17,
                      0,
                      false,
                      false,
                      { 100, 200, 120, 22 },
                      8,
                      472,
                      { 100, 48, 120, 424 },
                      { 108, 56, 104, 408 },
                      {},
                      {} },
        // Longer than the band: the larger side, scrolled.
        GeometryCase{ "LongerThanBand",
                      40,
                      0,
                      false,
                      false,
                      { 100, 200, 120, 22 },
                      8,
                      472,
                      { 100, 226, 120, 246 },
                      { 108, 234, 104, 230 },
                      {},
                      {} },
        // Hardly room on either side: the minimum height on the roomier side.
        GeometryCase{ "MinimumHeight",
                      3,
                      0,
                      false,
                      false,
                      { 100, 450, 120, 22 },
                      440,
                      472,
                      { 100, 406, 120, 40 },
                      { 108, 414, 104, 24 },
                      {},
                      {} },
        // A single row.
        GeometryCase{ "OneRow",
                      1,
                      0,
                      false,
                      false,
                      { 700, 100, 180, 22 },
                      8,
                      472,
                      { 700, 126, 180, 40 },
                      { 708, 134, 164, 24 },
                      {},
                      {} }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Ids start at 0 here, so id 60 is row 60. The view puts the row's middle at the list's middle: 60
// x 24 = 1440, minus half of 385 - 24 in integer steps (180), gives 1260.
TEST (DropdownPanel, SelectedRowIsSelectedAndScrolledToTheMiddle)
{
    PanelRig rig (numberedEntries (125, 0), {}, 60, false, true);
    rig.panel.setAnchor ({ 550, 17, 252, 22 }, 0, 472);

    EXPECT_EQ (rig.panel.getList().getSelectedRow(), 60);
    // 60 x 24 - (385 - 24) / 2
    EXPECT_EQ (rig.panel.getList().getViewport()->getViewPositionY(), 1260);
}

// Row 0 (id 1) would need 0 - 180, which is clamped to 0. Row 124 (id 125) would need 2796, past
// the last position 125 x 24 - 385 = 2615, so it stops there.
TEST (DropdownPanel, ScrollIsClampedAtTheEnds)
{
    for (auto [selected, expected] : { std::pair{ 1, 0 }, std::pair{ 125, 3000 - 385 } })
    {
        PanelRig rig (numberedEntries (125), {}, selected, false, true);
        rig.panel.setAnchor ({ 550, 17, 252, 22 }, 0, 472);
        EXPECT_EQ (rig.panel.getList().getViewport()->getViewPositionY(), expected) << selected;
    }
}

TEST (DropdownPanel, NoRowSelectedWhenTheCurrentValueIsNotListed)
{
    // Id 0 matches no entry, since the ids start at 1, so no row is selected.
    PanelRig rig (numberedEntries (5), {}, 0, false, false);
    EXPECT_EQ (rig.panel.getList().getSelectedRow(), -1);
}

TEST (DropdownPanel, ConstructionReportsNothing)
{
    // The callbacks can only be set after construction, so nothing is reported before the
    // editor has wired the panel; setting them does not report either.
    PanelRig rig (numberedEntries (5), numberedEntries (2, 100), 3, true, true);
    int reports = 0;
    rig.panel.onHighlight = [&] (int) { ++reports; };
    rig.panel.onModeChanged = [&] (bool) { ++reports; };
    rig.panel.setAnchor ({ 100, 100, 200, 22 }, 8, 472);
    EXPECT_EQ (reports, 0);
    // Passing showUser as true to the constructor shows the user page straight away, without going
    // through onModeChanged.
    EXPECT_TRUE (rig.panel.isShowingUser());
}

TEST (DropdownPanel, ArrowKeysSwitchPagesOnlyInThePresetList)
{
    // Id 101 is the second user entry. On the user page it selects row 1; on the system page,
    // where 101 is absent, nothing is selected. Each page switch reports the new mode exactly
    // once.
    PanelRig rig (numberedEntries (5), numberedEntries (2, 100), 101, false, true);
    std::vector<bool> modes;
    rig.panel.onModeChanged = [&] (bool user) { modes.push_back (user); };

    EXPECT_TRUE (rig.panel.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (rig.panel.isShowingUser());
    EXPECT_EQ (rig.panel.getList().getSelectedRow(), 1) << "the current preset is on the user page";
    EXPECT_TRUE (rig.panel.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (rig.panel.isShowingUser());
    EXPECT_EQ (rig.panel.getList().getSelectedRow(), -1);
    EXPECT_EQ (modes, (std::vector<bool>{ true, false }));

    // Without a user list the arrow keys return false and the page stays as it was.
    PanelRig plain (numberedEntries (5), {}, 1, false, false);
    EXPECT_FALSE (plain.panel.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_FALSE (plain.panel.isShowingUser());
}

TEST (DropdownPanel, PageButtonsSwitchPages)
{
    PanelRig rig (numberedEntries (5), numberedEntries (2, 100), 1, false, true);
    rig.panel.getUserButton().triggerClick();
    // triggerClick is asynchronous
    dispatchPendingMessages();
    EXPECT_TRUE (rig.panel.isShowingUser());
    // Besides switching pages, the buttons do not take keyboard focus, and the user button carries
    // a flatPresetControl property that reads as true.
    EXPECT_FALSE (rig.panel.getSystemButton().getWantsKeyboardFocus());
    EXPECT_TRUE ((bool) rig.panel.getUserButton().getProperties()["flatPresetControl"]);
}

TEST (DropdownPanel, EscapeDismissesAndOtherKeysPass)
{
    // Only Escape is consumed and reported. Return and letters return false, so the panel does not
    // swallow them.
    PanelRig rig (numberedEntries (5), {}, 1, false, false);
    int dismissed = 0;
    rig.panel.onDismiss = [&] { ++dismissed; };
    EXPECT_TRUE (rig.panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (rig.panel.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (rig.panel.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (dismissed, 1);
}

TEST (DropdownPanel, ChooseAndHighlightReportIdsOfExistingRowsOnly)
{
    // With ids 10 to 14, chooseRow(4) reports 14, while rows 5 and -1 lie outside the five rows
    // and report nothing. Selecting row 3 highlights id 13, and clearing the selection reports
    // nothing.
    PanelRig rig (numberedEntries (5, 10), {}, 12, false, false);
    std::vector<int> chosen, highlighted;
    rig.panel.onChoose = [&] (int id) { chosen.push_back (id); };
    rig.panel.onHighlight = [&] (int id) { highlighted.push_back (id); };

    rig.panel.chooseRow (4);
    rig.panel.chooseRow (5);
    rig.panel.chooseRow (-1);
    rig.panel.getList().selectRow (3);
    rig.panel.getList().deselectAllRows();

    EXPECT_EQ (chosen, std::vector<int>{ 14 });
    EXPECT_EQ (highlighted, std::vector<int>{ 13 });
}

TEST (DropdownPanel, ClickOutsideTheBoxDismissesInsideDoesNot)
{
    PanelRig rig (numberedEntries (5), {}, 1, false, false);
    rig.panel.setAnchor ({ 100, 100, 200, 22 }, 8, 472);
    int dismissed = 0;
    rig.panel.onDismiss = [&] { ++dismissed; };

    // This anchor gives a box spanning x 100 to 300 from y 126, so (102, 128) is inside its
    // margin. A press at (50, 50) lies outside the box. It dismisses only when it comes later than
    // the double-click timeout after the press that opened the list; one millisecond earlier it
    // counts as that press's second click and is ignored.
    const auto interval = juce::RelativeTime::milliseconds (juce::MouseEvent::getDoubleClickTimeout());
    const auto later = rig.panel.getOpeningPressTime() + interval + juce::RelativeTime::milliseconds (1);
    // Builds a single press with the panel as both the event and the originating component, using
    // the given time as both event and mouse-down time, and hands it straight to mouseDown.
    auto click = [&] (juce::Point<float> at, juce::Time time)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        juce::MouseEvent e (source, at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &rig.panel, &rig.panel, time, at, time, 1,
                            false);
        rig.panel.mouseDown (e);
    };
    click ({ 102.0f, 128.0f }, later); // the box's margin
    EXPECT_EQ (dismissed, 0);
    // The second press of a double-click on the box that opened the list keeps it open.
    click ({ 50.0f, 50.0f }, rig.panel.getOpeningPressTime() + interval - juce::RelativeTime::milliseconds (1));
    EXPECT_EQ (dismissed, 0);
    click ({ 50.0f, 50.0f }, later);
    EXPECT_EQ (dismissed, 1);
}

// --- where the editor opens its lists ---

struct AnchorCase
{
    const char* name;
    Box box;
    float widest;
    Box expected;
};

class ComboListAnchor : public ::testing::TestWithParam<AnchorCase>
{
};

// comboListAnchor takes the largest of the box's width, 120, and the widest item rounded up plus
// 48. It then keeps the list 8 pixels inside the 897-wide canvas, and the left edge wins when both
// edges cannot hold.
TEST_P (ComboListAnchor, WidthAndEdges)
{
    EXPECT_EQ (DropdownPlacement::comboListAnchor (GetParam().box, GetParam().widest), GetParam().expected);
}

// For example, 180.2 rounds up to 181 and gives 229. A 348-wide list at x 800 would end past 889,
// so it moves to 541. A 2048-wide list cannot fit at all, so it starts at 8 and keeps its width.
INSTANTIATE_TEST_SUITE_P (
    Cases, ComboListAnchor,
    ::testing::Values (AnchorCase{ "WideBoxKeepsItsWidth", { 300, 200, 150, 22 }, 50.0f, { 300, 200, 150, 22 } },
                       AnchorCase{ "NarrowBoxGets120", { 300, 200, 60, 22 }, 40.0f, { 300, 200, 120, 22 } },
                       AnchorCase{ "LongItemWidens", { 300, 200, 60, 22 }, 180.2f, { 300, 200, 229, 22 } },
                       AnchorCase{ "RightEdgeMovesLeft", { 840, 200, 50, 22 }, 30.0f, { 769, 200, 120, 22 } },
                       AnchorCase{ "LongItemAtRightEdge", { 800, 200, 60, 22 }, 300.0f, { 541, 200, 348, 22 } },
                       AnchorCase{ "LeftEdge", { 4, 200, 100, 22 }, 30.0f, { 8, 200, 120, 22 } },
                       AnchorCase{ "WiderThanCanvas", { 100, 200, 60, 22 }, 2000.0f, { 8, 200, 2048, 22 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Grouped lists are always 220 wide. From x 800 the list would overrun 889, so x becomes 669, and
// x 7 is pushed in to 8.
TEST (DropdownPlacement, GroupedListIs220WideInsideTheCanvas)
{
    EXPECT_EQ (DropdownPlacement::groupedListAnchor ({ 100, 300, 150, 22 }), Box (100, 300, 220, 22));
    EXPECT_EQ (DropdownPlacement::groupedListAnchor ({ 800, 300, 80, 22 }), Box (669, 300, 220, 22));
    EXPECT_EQ (DropdownPlacement::groupedListAnchor ({ 7, 300, 80, 22 }), Box (8, 300, 220, 22));
}

// The anchor is the union of the two preset-row buttons. A button with zero width or zero height
// is left out, so the anchor is the other button alone.
TEST (DropdownPlacement, PresetAnchorSpansBothButtonsLeavingOutEmptyOnes)
{
    EXPECT_EQ (DropdownPlacement::presetListAnchor ({ 550, 17, 23, 22 }, { 779, 17, 23, 22 }), Box (550, 17, 252, 22));
    EXPECT_EQ (DropdownPlacement::presetListAnchor ({ 0, 0, 0, 22 }, { 779, 17, 23, 22 }), Box (779, 17, 23, 22));
    EXPECT_EQ (DropdownPlacement::presetListAnchor ({ 550, 17, 23, 22 }, { 0, 0, 23, 0 }), Box (550, 17, 23, 22));
}

TEST (DropdownPlacement, SeparatorsWhereTheTargetGroupChanges)
{
    // Entries are the modulation target names in table order with ids from 1. A row starts a group
    // when its text before " - " differs from the previous row's, and the loop below checks this
    // for every row after the first.
    std::vector<DropdownEntry> entries;
    auto names = makeModTargetNames();
    for (int i = 0; i < names.size(); ++i)
        entries.push_back ({ names[i], i + 1, false });

    auto rows = DropdownPlacement::grouped (entries);
    // Looks up a row by its name. An unknown name fails the test and returns false.
    auto startsGroup = [&] (const juce::String& name)
    {
        for (const auto& row : rows)
            if (row.name == name)
                return row.startsGroup;
        ADD_FAILURE() << "no row " << name;
        return false;
    };

    EXPECT_FALSE (rows.front().startsGroup) << "the first row never has a line above it";
    EXPECT_EQ (rows.front().name, "Off");
    EXPECT_TRUE (startsGroup ("Osc 1 - Position"));
    EXPECT_FALSE (startsGroup ("Osc 1 - Coarse"));
    EXPECT_TRUE (startsGroup ("Osc 2 - Position"));
    EXPECT_EQ (rows.size(), (size_t) names.size());

    // Counts the first row plus every row that starts a new group; more than five shows the table
    // is split into several groups.
    int groups = 1;
    for (size_t i = 1; i < rows.size(); ++i)
    {
        auto group = [] (const juce::String& s) { return s.upToFirstOccurrenceOf (" - ", false, false); };
        EXPECT_EQ (rows[i].startsGroup, group (rows[i].name) != group (rows[i - 1].name)) << rows[i].name;
        groups += rows[i].startsGroup ? 1 : 0;
    }
    EXPECT_GT (groups, 5);
}

TEST (DropdownPlacement, ComboEntriesCarryTextAndItemIds)
{
    // comboEntries skips separators and keeps each item's text and item id. A separator does not
    // mark the item after it as starting a group.
    juce::ComboBox box;
    box.addItem ("Sine", 3);
    box.addSeparator();
    box.addItem ("Saw", 7);
    auto entries = DropdownPlacement::comboEntries (box);
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].name, "Sine");
    EXPECT_EQ (entries[0].id, 3);
    EXPECT_EQ (entries[1].name, "Saw");
    EXPECT_EQ (entries[1].id, 7);
    EXPECT_FALSE (entries[1].startsGroup);
}
} // namespace
