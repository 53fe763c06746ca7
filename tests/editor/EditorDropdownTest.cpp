/*
 * Tests how the editor opens, fills, reports from and closes its three dropdown lists, comboPanel,
 * groupedPanel and presetPanel, through an EditorHelpRig. The rig's strip() reads the help strip,
 * and its now and under fields set the time and the hovered component for updateHoverHelp. Lists
 * open through showComboDropdown, showGroupedDropdown or showPresetDropdown. Choosing a row closes
 * the panel at once, but the value is applied only when pending messages are dispatched, so the
 * tests pump messages before checking a box. The lifetime tests delete boxes and the editor
 * between close and apply, and watch the panels through SafePointer.
 */
#include <gtest/gtest.h>

#include "EditorHelpRig.h"
#include "processor/ModTargetTable.h"
#include "processor/PresetManager.h"
#include "support/MessagePump.h"
#include "support/ParameterAccess.h"

namespace
{
using R = juce::Rectangle<int>;
// A list panel, watched until it is deleted.
using Panel = juce::Component::SafePointer<DropdownPanel>;

// A page's wave box on the canvas, registered as the pages register theirs: item help by
// option key, and a change handler that reports through showHelpIfActive.
struct WaveBox
{
    // The default bounds 300, 200, 100, 22 open the list at (300, 226), 4 below the box, and 120
    // wide because 100 is under the minimum. Items get ids 1 to 4 in order. The initial selection
    // is set without notification, so changes starts at 0.
    explicit WaveBox (SynthAudioProcessorEditor& e, R bounds = { 300, 200, 100, 22 }, int selected = 1)
        : editor (e)
    {
        box = std::make_unique<PanelComboBox>();
        box->addItemList ({ "Sine", "Triangle", "Ramp Up", "Square" }, 1);
        box->setSelectedId (selected, juce::dontSendNotification);
        box->setBounds (bounds);
        // Counts each change and records whether the look and feel names this box as last touched
        // while the handler runs. ComboOpenHighlightChooseApply expects that to be true during the
        // apply and cleared afterwards.
        box->onChange = [this]
        {
            ++changes;
            seenAsLastTouched = CustomLookAndFeel::lastTouchedComponent.get() == box.get();
            editor.showHelpIfActive (box.get());
        };
        editor.canvas.addAndMakeVisible (*box);
        // The help lambda turns an item's text into the strip message for it. message() below
        // builds the same strip text so tests can compare against it.
        editor.registerComboHelp (box.get(),
                                  [] (const juce::String& item) {
                                      return HelpMessage{ "LFO Wave: " + item, optionHelpKey ("lfoWave", item) };
                                  });
    }

    // Detaches the box from the canvas before the unique_ptr deletes it, so the canvas does not
    // keep a deleted child.
    ~WaveBox()
    {
        if (box != nullptr)
            editor.canvas.removeChildComponent (box.get());
    }

    static juce::String message (const juce::String& item)
    {
        return stripTextOf ("LFO Wave: " + item, optionHelpKey ("lfoWave", item));
    }

    SynthAudioProcessorEditor& editor;
    std::unique_ptr<PanelComboBox> box;
    int changes = 0;
    bool seenAsLastTouched = false;
};

// A modulation-target box as the LFO page builds it.
struct TargetBox
{
    // Id 1 is the "Off" target, which the grouped list reports on opening. At x 860 a 220-wide
    // list cannot fit to the right, so it opens at 669.
    explicit TargetBox (SynthAudioProcessorEditor& e)
        : editor (e)
    {
        box = std::make_unique<juce::ComboBox>();
        fillModTargetComboBox (*box);
        box->setSelectedId (1, juce::dontSendNotification);
        box->setBounds (860, 300, 120, 22);
        box->onChange = [this] { ++changes; };
        editor.canvas.addAndMakeVisible (*box);
    }

    ~TargetBox()
    {
        if (box != nullptr)
            editor.canvas.removeChildComponent (box.get());
    }

    // Finds the id of the item with the given text by a linear scan. A missing name fails the test
    // and returns 0, which matches no item.
    int idOf (const juce::String& name) const
    {
        for (int i = 0; i < box->getNumItems(); ++i)
            if (box->getItemText (i) == name)
                return box->getItemId (i);
        ADD_FAILURE() << "no item " << name;
        return 0;
    }

    SynthAudioProcessorEditor& editor;
    std::unique_ptr<juce::ComboBox> box;
    int changes = 0;
};

} // namespace

TEST (EditorDropdown, ComboOpenHighlightChooseApply)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    WaveBox w (e);
    dispatchPendingMessages();

    // Opening through showPopup creates the editor's own panel on the canvas, and the framework
    // popup is left inactive.
    w.box->showPopup();
    ASSERT_NE (e.comboPanel, nullptr);
    EXPECT_FALSE (w.box->isPopupActive()) << "no framework menu state is left behind";
    EXPECT_EQ (e.comboPanel->getParentComponent(), &e.canvas);
    EXPECT_EQ (e.comboPanel->getBoxRect().getPosition(), juce::Point<int> (300, 226));
    EXPECT_EQ (e.comboPanel->getBoxRect().getWidth(), 120);
    EXPECT_EQ (rig.strip(), WaveBox::message ("Sine")) << "the current item is highlighted on opening";
    EXPECT_EQ (e.comboPanel->highlightText, WaveBox::message ("Sine"));

    // Asking again while it is open (mouse up, Return, accessibility) opens nothing new.
    auto* open = e.comboPanel.get();
    // Neither a second showPopup nor a direct showComboDropdown replaces the open panel; the
    // pointer stays the same.
    w.box->showPopup();
    e.showComboDropdown (w.box.get());
    EXPECT_EQ (e.comboPanel.get(), open);

    e.comboPanel->getList().selectRow (2);
    EXPECT_EQ (rig.strip(), WaveBox::message ("Ramp Up"));

    // Once the hold has run out the timer keeps the highlighted row, wherever the mouse is.
    rig.under = &e.randomizeButton;
    // 2500 ms is past the hold, and the pointer is on the randomize button, yet the strip keeps
    // the highlighted row while the list is open.
    rig.now += 2500;
    e.updateHoverHelp();
    EXPECT_EQ (rig.strip(), WaveBox::message ("Ramp Up"));

    // Row 3 is id 4, "Square". The panel pointer is null at once, but the box still reads 1 until
    // the pending apply runs. The box then changes once, with lastTouchedComponent pointing to the
    // box during its handler and cleared afterwards.
    e.comboPanel->chooseRow (3);
    EXPECT_EQ (e.comboPanel, nullptr) << "closed at once, so it can open again";
    EXPECT_EQ (w.box->getSelectedId(), 1) << "applied only after the panel is gone";
    dispatchPendingMessages();
    EXPECT_EQ (w.box->getSelectedId(), 4);
    EXPECT_EQ (w.changes, 1);
    EXPECT_TRUE (w.seenAsLastTouched);
    EXPECT_EQ (rig.strip(), WaveBox::message ("Square")) << "the box's handler reports the new item";
    EXPECT_EQ (CustomLookAndFeel::lastTouchedComponent.get(), nullptr);

    // With the list closed, the hover timer goes back to the component under the mouse.
    rig.now += 2500;
    e.updateHoverHelp();
    EXPECT_EQ (rig.strip(), stripTextOf ("Randomize", "action.randomize")) << "the closed list no longer speaks";
}

TEST (EditorDropdown, ChoosingTheCurrentItemChangesNothing)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    WaveBox w (e, { 300, 200, 100, 22 }, 2);
    e.showComboDropdown (w.box.get());
    e.setStripText ("after opening");
    // Row 1 is id 2, which is already selected, so no change is sent and the strip keeps the text
    // set after opening.
    e.comboPanel->chooseRow (1);
    dispatchPendingMessages();
    EXPECT_EQ (w.box->getSelectedId(), 2);
    EXPECT_EQ (w.changes, 0);
    EXPECT_EQ (rig.strip(), "after opening");
}

TEST (EditorDropdown, NoHighlightWithoutASelection)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    // Selected id 0 matches no item, so nothing is highlighted and the strip keeps "before".
    // closeComboDropdown(-1) closes without applying, leaving the box at 0.
    WaveBox w (e, { 300, 200, 100, 22 }, 0);
    e.setStripText ("before");
    e.showComboDropdown (w.box.get());
    ASSERT_NE (e.comboPanel, nullptr);
    EXPECT_EQ (rig.strip(), "before");
    EXPECT_EQ (e.comboPanel->highlightText, "");
    EXPECT_EQ (e.comboPanel->getList().getSelectedRow(), -1);
    e.closeComboDropdown (-1);
    dispatchPendingMessages();
    EXPECT_EQ (w.box->getSelectedId(), 0);
}

TEST (EditorDropdown, ComboListWidthAndEdges)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    WaveBox w (e, { 840, 300, 50, 22 });
    e.showComboDropdown (w.box.get());
    // At x 840 a 120-wide list would end at 960, so it is moved to end 8 pixels inside the
    // 897-wide canvas, at 889.
    EXPECT_EQ (e.comboPanel->getBoxRect().getX(), 897 - 8 - e.comboPanel->getBoxRect().getWidth());
    EXPECT_EQ (e.comboPanel->getBoxRect().getRight(), 889);
    e.closeComboDropdown (-1);

    // A long item widens a narrow box's list beyond 120 pixels.
    w.box->addItem ("A very long wave name that needs room", 9);
    e.showComboDropdown (w.box.get());
    const auto width = e.comboPanel->getBoxRect().getWidth();
    const auto font = e.getLookAndFeel().getPopupMenuFont();
    // The widened width is the popup menu font's width of the long text, rounded up, plus 48.
    EXPECT_EQ (width, (int) std::ceil (font.getStringWidthFloat ("A very long wave name that needs room")) + 48);
    EXPECT_GT (width, 120);
    e.closeComboDropdown (-1);
    dispatchPendingMessages();
}

TEST (EditorDropdown, BoxesInsidePagesAnchorInCanvasCoordinates)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    juce::Component page;
    page.setBounds (50, 100, 400, 300);
    e.canvas.addAndMakeVisible (page);
    PanelComboBox box;
    box.addItemList ({ "One", "Two" }, 1);
    box.setBounds (200, 100, 150, 22);
    page.addAndMakeVisible (box);
    e.registerComboHelp (&box, [] (const juce::String& t) { return HelpMessage{ t, "" }; });

    e.showComboDropdown (&box);
    // The box is at (200, 100) inside a page at (50, 100), so it is at (250, 200) on the canvas
    // and the list opens at y 226. Two rows give 2 x 24 + 16 = 64.
    EXPECT_EQ (e.comboPanel->getBoxRect(), R (250, 226, 150, 64));
    e.closeComboDropdown (-1);
    dispatchPendingMessages();
    e.canvas.removeChildComponent (&page);
}

TEST (EditorDropdown, GroupedListSeparatorsHighlightAndApply)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    TargetBox t (e);
    dispatchPendingMessages(); // the fill's asynchronous change

    e.showGroupedDropdown (t.box.get(), "LFO 1 Target");
    ASSERT_NE (e.groupedPanel, nullptr);
    // The 220-wide list is moved left to end at 889: 897 - 8 - 220 = 669.
    EXPECT_EQ (e.groupedPanel->getBoxRect().getX(), 897 - 228);
    EXPECT_EQ (e.groupedPanel->getBoxRect().getWidth(), 220);
    EXPECT_EQ (rig.strip(), stripTextOf ("LFO 1 Target: Off", "targetOff"));

    const auto& entries = e.groupedPanel->currentEntries();
    // rowOf maps an item id to its row in the shown entries, so startsGroup can be read for the
    // row that holds a given target.
    const int position1 = e.groupedPanel->rowOf (t.idOf ("Osc 1 - Position"));
    EXPECT_TRUE (entries[(size_t) position1].startsGroup);
    EXPECT_FALSE (entries[(size_t) e.groupedPanel->rowOf (t.idOf ("Osc 1 - Coarse"))].startsGroup);
    EXPECT_TRUE (entries[(size_t) e.groupedPanel->rowOf (t.idOf ("Osc 2 - Position"))].startsGroup);

    const int coarse = t.idOf ("Osc 1 - Coarse");
    e.groupedPanel->getList().selectRow (e.groupedPanel->rowOf (coarse));
    // The expected text joins the label passed to showGroupedDropdown with the item name and that
    // target's help key.
    const auto coarseText = stripTextOf ("LFO 1 Target: Osc 1 - Coarse", modTargetHelpKey (coarse - 1));
    EXPECT_EQ (rig.strip(), coarseText);
    EXPECT_EQ (e.groupedPanel->highlightText, coarseText);

    e.groupedPanel->chooseRow (e.groupedPanel->rowOf (coarse));
    EXPECT_EQ (e.groupedPanel, nullptr);
    // The strip is cleared before the apply runs, so any text seen afterwards comes from the
    // apply.
    e.setStripText ("");
    dispatchPendingMessages();
    EXPECT_EQ (t.box->getSelectedId(), coarse);
    EXPECT_EQ (t.changes, 1);
    EXPECT_EQ (rig.strip(), coarseText);

    // Choosing the current target again shows its message again and changes nothing.
    e.showGroupedDropdown (t.box.get(), "LFO 1 Target");
    // Even though no change is sent, choosing the current target writes its message back to the
    // cleared strip. The combo list, by contrast, leaves the strip alone in that case.
    e.setStripText ("");
    e.groupedPanel->chooseRow (e.groupedPanel->rowOf (coarse));
    dispatchPendingMessages();
    EXPECT_EQ (t.changes, 1);
    EXPECT_EQ (rig.strip(), coarseText);
}

TEST (EditorDropdown, DismissingChangesNothing)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    WaveBox w (e);
    TargetBox t (e);
    dispatchPendingMessages();

    e.showComboDropdown (w.box.get());
    // Escape closes the combo list at once and returns true.
    EXPECT_TRUE (e.comboPanel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (e.comboPanel, nullptr);

    e.showGroupedDropdown (t.box.get(), "Env 1 Target");
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Well after the double-click interval: a deliberate click.
    const auto later = e.groupedPanel->getOpeningPressTime() + juce::RelativeTime::seconds (1.0);
    // (5, 5) is far from the grouped box, which starts at x 669, so this late press dismisses it.
    juce::MouseEvent beside (source, { 5.0f, 5.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, e.groupedPanel.get(),
                             e.groupedPanel.get(), later, { 5.0f, 5.0f }, later, 1, false);
    e.groupedPanel->mouseDown (beside);
    EXPECT_EQ (e.groupedPanel, nullptr);

    // After pumping, neither box has changed or counted a change.
    dispatchPendingMessages();
    EXPECT_EQ (w.box->getSelectedId(), 1);
    EXPECT_EQ (w.changes, 0);
    EXPECT_EQ (t.box->getSelectedId(), 1);
    EXPECT_EQ (t.changes, 0);
}

TEST (EditorDropdown, DismissingPutsTheStripBackAsItWas)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    WaveBox w (e);
    TargetBox t (e);
    dispatchPendingMessages();

    // Each kind pairs how to open a list with how to read its current panel, so one loop covers
    // all three.
    struct Kind
    {
        const char* name;
        std::function<void()> open;
        std::function<DropdownPanel*()> panel;
    };
    const Kind kinds[] = {
        { "combo", [&] { e.showComboDropdown (w.box.get()); }, [&] { return e.comboPanel.get(); } },
        { "grouped", [&] { e.showGroupedDropdown (t.box.get(), "LFO 1 Target"); },
          [&] { return e.groupedPanel.get(); } },
        { "preset", [&] { e.showPresetDropdown(); }, [&] { return e.presetPanel.get(); } },
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        e.showMessage ("Randomized everything.", "");
        // save() records the strip text and the time its hold lasts until. After Escape both must
        // match, even though a row was highlighted in between and 1000 ms passed.
        const auto before = e.messenger.save();
        rig.now += 500;
        kind.open();
        ASSERT_NE (kind.panel(), nullptr);
        kind.panel()->getList().selectRow (2); // the pointer passes over a row
        rig.now += 500;
        EXPECT_TRUE (kind.panel()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        dispatchPendingMessages();
        EXPECT_EQ (rig.strip(), before.text) << "nothing changed, so nothing new is said";
        EXPECT_EQ (e.messenger.getHoldUntilMs(), before.holdUntilMs) << "and for no longer than before";
    }
}

TEST (EditorDropdown, PresetListOpensUnderThePresetRowAndRemembersItsPage)
{
    for (auto theme : { ThemeIds::dark, ThemeIds::light })
    {
        EditorHelpRig rig (theme);
        auto& e = rig.editor();
        auto& presets = *e.processor.presetManager;
        presets.showUserPresets = false;
        ASSERT_GT (presets.numFactoryPresets, 20);

        e.showPresetDropdown();
        ASSERT_NE (e.presetPanel, nullptr);
        const int rows = presets.numFactoryPresets;
        // The box is rows x 24 + 44 high (8 + 22 + 6 above the list, 8 below), capped at 429.
        EXPECT_EQ (e.presetPanel->getBoxRect(), R (550, 43, 252, juce::jmin (rows * 24 + 44, 429)));
        EXPECT_EQ (e.presetPanel->getSystemButton().getBounds(), R (558, 51, 115, 22));
        EXPECT_EQ (e.presetPanel->getUserButton().getBounds(), R (679, 51, 115, 22));
        EXPECT_EQ (e.presetPanel->getList().getBounds(), R (558, 79, 236, 385));
        EXPECT_EQ ((int) e.presetPanel->currentEntries().size(), rows);
        EXPECT_EQ (e.presetPanel->getSelectedId(), presets.currentIndex.load());
        EXPECT_EQ (e.presetPanel->highlightText, "") << "preset rows give no help";

        // The editor keeps the list under the row when it is resized.
        e.setSize (1000, 580);
        EXPECT_EQ (e.presetPanel->getBoxRect().getPosition(), juce::Point<int> (550, 43));

        // The arrow keys switch pages and also write the page to showUserPresets, which the next
        // showPresetDropdown reads to open on the same page.
        e.presetPanel->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        EXPECT_TRUE (presets.showUserPresets.load());
        e.closePresetDropdown (-1);
        dispatchPendingMessages();

        e.showPresetDropdown();
        EXPECT_TRUE (e.presetPanel->isShowingUser()) << "opens on the page shown last";
        e.presetPanel->keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
        EXPECT_FALSE (presets.showUserPresets.load());
        e.closePresetDropdown (-1);
        dispatchPendingMessages();
    }
}

TEST (EditorDropdown, TheLongListsScrollBarTakesThePaletteInEveryTheme)
{
    for (auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        EditorHelpRig rig (theme);
        auto& e = rig.editor();
        e.processor.presetManager->showUserPresets = false;
        e.showPresetDropdown();
        ASSERT_NE (e.presetPanel, nullptr);
        auto& bar = e.presetPanel->getList().getVerticalScrollBar();
        ASSERT_TRUE (bar.isVisible()) << "more presets than rows";

        const auto& palette = ThemeManager::getInstance()->palette;
        EXPECT_EQ (bar.findColour (juce::ScrollBar::trackColourId), palette.c2);
        // Counts pixels down the middle column of the bar's snapshot that exactly match c8; more
        // than 10 shows a thumb drawn in that colour.
        const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);
        int thumbPixels = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            thumbPixels += image.getPixelAt (image.getWidth() / 2, y) == palette.c8 ? 1 : 0;
        EXPECT_GT (thumbPixels, 10) << "the thumb in the palette's secondary line colour";
        e.closePresetDropdown (-1);
        dispatchPendingMessages();
    }
}

TEST (EditorDropdown, PresetChoiceSelectsItsItem)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    e.showPresetDropdown();
    // Row 5 carries id 6, which the preset box selects once the apply runs.
    e.presetPanel->chooseRow (5);
    EXPECT_EQ (e.presetPanel, nullptr);
    dispatchPendingMessages();
    EXPECT_EQ (e.presetBox.getSelectedId(), 6);
}

TEST (EditorDropdown, ThemeThreePresetListFollowsTheRaisedRow)
{
    EditorHelpRig rig (ThemeIds::veduvOzuze);
    auto& e = rig.editor();
    e.showPresetDropdown();
    // In this theme the list opens at y 40 instead of 43.
    EXPECT_EQ (e.presetPanel->getBoxRect().getPosition(), juce::Point<int> (550, 40));
    e.closePresetDropdown (-1);
    dispatchPendingMessages();
}

//==============================================================================
// Lifetimes (run under AddressSanitizer in the sanitizer build).

TEST (EditorDropdownLifetime, EditorDeletedBetweenCloseAndApply)
{
    auto rig = std::make_unique<EditorHelpRig>();
    auto& e = rig->editor();
    auto& processor = rig->e.processor;
    auto w = std::make_unique<WaveBox> (e);
    auto t = std::make_unique<TargetBox> (e);

    // All three lists are opened and each gets a choice, so three applies are pending when the
    // boxes and the editor are deleted.
    e.showComboDropdown (w->box.get());
    e.showGroupedDropdown (t->box.get(), "LFO 2 Target");
    e.showPresetDropdown();
    const Panel panels[] = { e.comboPanel.get(), e.groupedPanel.get(), e.presetPanel.get() };
    const auto presetBefore = processor.presetManager->currentIndex.load();
    ASSERT_NE (presetBefore, 2) << "row 2 must choose another preset";
    const auto valuesBefore = parameterValues (processor);
    e.comboPanel->chooseRow (2);
    e.groupedPanel->chooseRow (3);
    e.presetPanel->chooseRow (2);

    w.reset();
    t.reset();
    rig->e.editor.reset(); // the host closes the editor; the processor stays
    dispatchPendingMessages(); // the applies find nothing and only delete their panels

    // SafePointer becomes null once its panel is deleted, so each panel must have been freed by
    // its pending apply.
    for (const auto& panel : panels)
        EXPECT_EQ (panel.getComponent(), nullptr);
    // Neither the preset index, a pending preset load nor any parameter value may have changed.
    EXPECT_EQ (processor.presetManager->currentIndex.load(), presetBefore) << "no preset was chosen";
    EXPECT_FALSE (processor.presetManager->isPresetPending());
    EXPECT_TRUE (changedBetween (valuesBefore, parameterValues (processor)).empty());

    // The rig is reset last, and the final pump runs anything still queued before the test ends.
    rig.reset();
    dispatchPendingMessages();
}

TEST (EditorDropdownLifetime, BoxAndEditorDeletedWithListsOpen)
{
    auto rig = std::make_unique<EditorHelpRig>();
    auto& e = rig->editor();
    auto& processor = rig->e.processor;
    auto w = std::make_unique<WaveBox> (e);
    e.showComboDropdown (w->box.get());
    e.showPresetDropdown();
    const Panel comboPanel (e.comboPanel.get()), presetPanel (e.presetPanel.get());
    const auto presetBefore = processor.presetManager->currentIndex.load();

    w.reset(); // the box goes while its list is open
    // With the box gone, hover help, closing with an id and opening for nullptr must all pass
    // without a list opening. The preset list stays open throughout.
    e.updateHoverHelp();
    e.closeComboDropdown (2);
    e.showComboDropdown (nullptr);
    EXPECT_EQ (e.comboPanel, nullptr) << "no list opens for no box";
    EXPECT_NE (e.presetPanel, nullptr) << "the other list stays open";
    dispatchPendingMessages();
    EXPECT_EQ (comboPanel.getComponent(), nullptr) << "the closed list is deleted";

    rig->e.editor.reset(); // the editor goes with its preset list open
    dispatchPendingMessages();
    EXPECT_EQ (presetPanel.getComponent(), nullptr);
    EXPECT_EQ (processor.presetManager->currentIndex.load(), presetBefore);
    EXPECT_FALSE (processor.presetManager->isPresetPending());

    rig.reset();
    dispatchPendingMessages();
}

TEST (EditorDropdownLifetime, PanelClosedFromItsOwnRowClick)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    WaveBox w (e);
    e.showComboDropdown (w.box.get());
    auto& list = e.comboPanel->getList();
    // The list's own row component of row 1 (the rows are the children of its viewed content).
    juce::Component* row = nullptr;
    auto* content = list.getViewport()->getViewedComponent();
    for (auto* child : content->getChildren())
        if (child->isVisible() && child->getY() == DropdownPanel::rowHeight)
            row = child;
    ASSERT_NE (row, nullptr);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Well after the double-click interval: a deliberate click.
    const auto later = e.comboPanel->getOpeningPressTime() + juce::RelativeTime::seconds (1.0);
    const juce::Point<float> at (10.0f, 10.0f);
    // Press and release go to the row itself. The release chooses, so the panel closes while the
    // row is handling the event. The row can still be read afterwards, because the panel and its
    // rows are deleted only when messages are pumped.
    juce::MouseEvent press (source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, row, row,
                            later, at, later, 1, false);
    row->mouseDown (press);
    EXPECT_NE (e.comboPanel, nullptr) << "a press does not choose";
    row->mouseUp (press.withNewPosition (at));
    EXPECT_EQ (e.comboPanel, nullptr);
    EXPECT_EQ (row->getY(), DropdownPanel::rowHeight) << "the row is still a live object";
    dispatchPendingMessages();
    // Row 1 is the second wave, id 2.
    EXPECT_EQ (w.box->getSelectedId(), 2);
}

TEST (EditorDropdownLifetime, TwoHundredOpenCloseCycles)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    WaveBox w (e);
    TargetBox t (e);
    dispatchPendingMessages();
    // The child count before the loop; every panel opened must be removed again by the end.
    const int children = e.canvas.getNumChildComponents();

    for (int i = 0; i < 200; ++i)
    {
        e.showComboDropdown (w.box.get());
        e.showGroupedDropdown (t.box.get(), "LFO 1 Target");
        if (i % 10 == 0)
            e.showPresetDropdown();
        // Every third pass the combo list chooses one of ids 1 to 4, and every fifth pass the
        // grouped list chooses one of ids 1 to 30. Other passes close with -1 and apply nothing.
        e.closeComboDropdown (i % 3 == 0 ? 1 + i % 4 : -1);
        e.closeGroupedDropdown (i % 5 == 0 ? 1 + i % 30 : -1);
        e.closePresetDropdown (-1);
        if (i % 2 == 0)
            dispatchPendingMessages(); // some applies pile up before they run
    }
    dispatchPendingMessages();
    EXPECT_EQ (e.canvas.getNumChildComponents(), children);
    EXPECT_EQ (e.comboPanel, nullptr);
    EXPECT_EQ (e.groupedPanel, nullptr);
    EXPECT_EQ (e.presetPanel, nullptr);
}
