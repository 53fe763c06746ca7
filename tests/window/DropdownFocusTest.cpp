#include <gtest/gtest.h>

#include "editor/EditorHelpRig.h"
#include "support/MessagePump.h"

// Keyboard focus needs a real window: the dropdown lists take it, and give it back to the
// editor's surface rather than to the box, which shows no focus mark and would take arrow keys
// as value changes. Keys reach the window through its peer, as typing does.
namespace
{
struct WindowRig : EditorHelpRig
{
    WindowRig()
    {
        e->addToDesktop (0);
        e->setVisible (true);
        dispatchPendingMessages();

        box.addItemList ({ "Sine", "Triangle", "Square" }, 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setBounds (300, 200, 100, 22);
        box.onChange = [this] { ++changes; };
        e->canvas.addAndMakeVisible (box);
        e->registerComboHelp (&box, [] (const juce::String& item) { return HelpMessage{ item, "" }; });
        e->canvas.grabKeyboardFocus();
    }

    ~WindowRig()
    {
        e->canvas.removeChildComponent (&box);
        e->removeFromDesktop();
    }

    bool key (int keyCode) { return e->getPeer()->handleKeyPress (juce::KeyPress (keyCode)); }

    // After a list has closed: the surface holds the focus, and arrow keys change nothing.
    void expectArrowKeysChangeNothing()
    {
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &e->canvas);
        const auto selected = box.getSelectedId();
        const auto changesBefore = changes;
        for (auto arrow : { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::upKey })
            key (arrow);
        dispatchPendingMessages();
        EXPECT_EQ (box.getSelectedId(), selected);
        EXPECT_EQ (changes, changesBefore);
    }

    PanelComboBox box;
    int changes = 0;
};
} // namespace

TEST (DropdownFocus, ListTakesFocusAndEscapeLeavesNoControlFocused)
{
    WindowRig rig;
    ASSERT_FALSE (rig.box.hasKeyboardFocus (false)) << "a box never holds the focus itself";

    rig.box.showPopup();
    ASSERT_NE (rig.e->comboPanel, nullptr);
    EXPECT_TRUE (rig.e->comboPanel->getList().hasKeyboardFocus (false)) << "the panel hands its focus to the list";

    // Keys reach the list first and the panel after it: Escape dismisses.
    EXPECT_TRUE (rig.key (juce::KeyPress::escapeKey));
    EXPECT_EQ (rig.e->comboPanel, nullptr);
    dispatchPendingMessages();
    EXPECT_FALSE (rig.box.hasKeyboardFocus (false));
    EXPECT_EQ (rig.changes, 0);
    rig.expectArrowKeysChangeNothing();
}

TEST (DropdownFocus, ReturnChoosesTheHighlightedRowAndNoControlKeepsTheFocus)
{
    WindowRig rig;
    rig.box.showPopup();
    EXPECT_TRUE (rig.key (juce::KeyPress::downKey));
    EXPECT_EQ (rig.e->getStripText(), "Triangle");
    EXPECT_TRUE (rig.key (juce::KeyPress::returnKey));
    EXPECT_EQ (rig.e->comboPanel, nullptr);
    dispatchPendingMessages();
    EXPECT_EQ (rig.box.getSelectedId(), 2);
    EXPECT_EQ (rig.changes, 1);
    rig.expectArrowKeysChangeNothing();
}

TEST (DropdownFocus, ClickBesideTheListLeavesNoControlFocused)
{
    WindowRig rig;
    rig.box.showPopup();
    auto* panel = rig.e->comboPanel.get();
    ASSERT_NE (panel, nullptr);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto later = panel->getOpeningPressTime() + juce::RelativeTime::seconds (1.0);
    const juce::Point<float> beside (20.0f, 300.0f);
    panel->mouseDown (juce::MouseEvent (source, beside, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, panel, panel, later, beside,
                                        later, 1, false));
    EXPECT_EQ (rig.e->comboPanel, nullptr);
    dispatchPendingMessages();
    EXPECT_EQ (rig.changes, 0);
    rig.expectArrowKeysChangeNothing();
}

TEST (DropdownFocus, EscapePutsTheStripBackAsItWas)
{
    WindowRig rig; // its clock stands still: a hold lasts until the test moves it on
    rig.e->showMessage ("Randomized everything.", "");
    rig.box.showPopup();
    rig.key (juce::KeyPress::downKey);
    EXPECT_EQ (rig.e->getStripText(), "Triangle");
    rig.key (juce::KeyPress::escapeKey);
    EXPECT_EQ (rig.e->getStripText(), "Randomized everything.");
    rig.e->updateHoverHelp(); // a hover-help tick
    EXPECT_EQ (rig.e->getStripText(), "Randomized everything.");
}
