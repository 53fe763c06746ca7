#include <gtest/gtest.h>

#include "pages/LFOsTab.h"
#include "pages/OscTab.h"
#include "pages/SettingsTab.h"
#include "support/MessagePump.h"
#include "PointerDriver.h"
#include "WindowedEditor.h"

#include <functional>

// Clicks on the pages' own boxes in a real window, through the window's peer with event times
// the test sets. Players double-click controls (a double-click resets a knob); on a box, the
// second click must not pick whatever row of the freshly opened list lies under the pointer.
namespace
{
using Editor = SynthAudioProcessorEditor;

struct BoxKind
{
    const char* name;
    MainPage page; // the main page that shows the box
    std::function<juce::ComboBox&(Editor&)> box;
    std::function<DropdownPanel*(Editor&)> panel;
    bool listCoversTheBox; // it fits neither above nor below, so it opens over the box
    int itemIdOffset; // a row's id plus this is the box's item id (preset rows carry indices)
};

const BoxKind boxKinds[] = {
    { "osc 1 table", MainPage::oscillators,
      [] (Editor& e) -> juce::ComboBox& { return e.oscTab->oscillators[0].table; },
      [] (Editor& e) { return e.comboPanel.get(); }, true, 0 },
    { "arp rhythm", MainPage::settings, [] (Editor& e) -> juce::ComboBox& { return e.settingsTab->rhythmBox; },
      [] (Editor& e) { return e.comboPanel.get(); }, true, 0 },
    { "lfo 1 target", MainPage::lfos, [] (Editor& e) -> juce::ComboBox& { return e.lfosTab->sections[0].target; },
      [] (Editor& e) { return e.groupedPanel.get(); }, false, 0 },
    { "preset", MainPage::oscillators, [] (Editor& e) -> juce::ComboBox& { return e.presetBox; },
      [] (Editor& e) { return e.presetPanel.get(); }, false, 1 },
};

struct ClickRig : WindowedEditor
{
    Editor& editor() { return *WindowedEditor::editor; }

    void show (const BoxKind& kind)
    {
        editor().tabs.setCurrentTabIndex (tabIndexOf (kind.page));
        dispatchPendingMessages();
    }

    // Event times only move forward, a second apart unless the test says otherwise, so the
    // framework counts clicks as a player's.
    juce::int64 nextTime (juce::int64 gap = 1000)
    {
        eventTime = juce::jmax (PointerDriver::now(), eventTime + gap);
        return eventTime;
    }

    // Shows the box's page, clicks the box once and waits for its list; then the pointer rests
    // on the spot it clicked.
    DropdownPanel* openByClick (const BoxKind& kind, juce::int64 time)
    {
        show (kind);
        pointer.click (pointer.at (kind.box (editor())), time);
        pumpUntil ([&] { return kind.panel (editor()) != nullptr; });
        settle();
        return kind.panel (editor());
    }

    // Whatever the window system and the framework send a resting pointer when something new
    // appears under it has been delivered.
    void settle()
    {
        juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove();
        dispatchPendingMessages();
    }

    // The row's centre in the window.
    juce::Point<float> rowCentre (DropdownPanel& panel, int row)
    {
        auto& list = panel.getList();
        list.scrollToEnsureRowIsOnscreen (row);
        return pointer.at (list, list.getRowPosition (row, true).getCentre());
    }

    void closeList (const BoxKind& kind)
    {
        if (kind.panel (editor()) != nullptr)
            pointer.key (juce::KeyPress::escapeKey);
        dispatchPendingMessages();
    }

    PointerDriver pointer{ editor() };
    juce::int64 eventTime = 0;
};
} // namespace

TEST (DropdownClick, DoubleClickOnABoxChangesNothing)
{
    ClickRig w;
    for (const auto& kind : boxKinds)
    {
        SCOPED_TRACE (kind.name);
        auto& box = kind.box (w.editor());
        const auto value = box.getSelectedId();
        const auto first = w.nextTime();
        auto* panel = w.openByClick (kind, first);
        ASSERT_NE (panel, nullptr);

        const auto at = w.pointer.at (box);
        if (kind.listCoversTheBox)
        {
            ASSERT_TRUE (panel->getList().getScreenBounds().contains (w.editor().localPointToGlobal (at).toInt()))
                << "the second click lands on a row";
        }
        w.pointer.click (at, first + 150);
        dispatchPendingMessages();

        ASSERT_EQ (kind.panel (w.editor()), panel) << "the list stays open";
        EXPECT_EQ (box.getSelectedId(), value);
        EXPECT_EQ (panel->getList().getSelectedRow(), panel->rowOf (panel->getSelectedId()))
            << "the current value stays highlighted";
        w.closeList (kind);
        EXPECT_EQ (box.getSelectedId(), value);
    }
}

TEST (DropdownClick, SingleClickHighlightsTheCurrentValueAndALaterClickChooses)
{
    ClickRig w;
    for (const auto& kind : boxKinds)
    {
        SCOPED_TRACE (kind.name);
        auto& box = kind.box (w.editor());
        const auto value = box.getSelectedId();
        auto* panel = w.openByClick (kind, w.nextTime());
        ASSERT_NE (panel, nullptr);

        auto& list = panel->getList();
        const int current = panel->rowOf (value - kind.itemIdOffset);
        EXPECT_EQ (list.getSelectedRow(), current);
        if (panel->onHighlight != nullptr)
        {
            // Strip messages of list rows read "<box caption>: <row text> - <help>".
            EXPECT_TRUE (w.editor().getStripText().startsWith (panel->highlightText));
            EXPECT_TRUE (panel->highlightText.contains (": " + box.getText())) << "the strip names the current value";
        }

        // The pointer moves onto another row: now that row is highlighted and named.
        const int target = current == 1 ? 2 : 1;
        const auto rowAt = w.rowCentre (*panel, target);
        w.pointer.move (rowAt, w.nextTime (100));
        EXPECT_EQ (list.getSelectedRow(), target);
        const auto targetId = panel->currentEntries()[(size_t) target].id;
        if (panel->onHighlight != nullptr)
        {
            EXPECT_EQ (w.editor().getStripText(), panel->highlightText);
        }

        w.pointer.click (rowAt, w.nextTime());
        pumpUntil ([&] { return box.getSelectedId() != value; });
        EXPECT_EQ (kind.panel (w.editor()), nullptr);
        EXPECT_EQ (box.getSelectedId(), targetId + kind.itemIdOffset);
    }
}
