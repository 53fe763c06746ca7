#include <gtest/gtest.h>

#include "editor/EditorHelpRig.h"
#include "support/MessagePump.h"

// Keyboard focus needs a real window: the dropdown lists take it and give it back.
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
        box.grabKeyboardFocus();
    }

    ~WindowRig()
    {
        e->canvas.removeChildComponent (&box);
        e->removeFromDesktop();
    }

    PanelComboBox box;
    int changes = 0;
};
} // namespace

TEST (DropdownFocus, ListTakesFocusAndEscapeGivesItBack)
{
    WindowRig rig;
    ASSERT_TRUE (rig.box.hasKeyboardFocus (false));

    rig.box.showPopup();
    ASSERT_NE (rig.e->comboPanel, nullptr);
    EXPECT_TRUE (rig.e->comboPanel->getList().hasKeyboardFocus (false)) << "the panel hands its focus to the list";

    // Keys reach the list first and the panel after it: Escape dismisses.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    ASSERT_NE (focused, nullptr);
    EXPECT_FALSE (focused->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (rig.e->comboPanel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (rig.e->comboPanel, nullptr);
    dispatchPendingMessages();
    EXPECT_TRUE (rig.box.hasKeyboardFocus (false));
    EXPECT_EQ (rig.changes, 0);
}

TEST (DropdownFocus, ReturnChoosesTheHighlightedRowAndFocusReturns)
{
    WindowRig rig;
    rig.box.showPopup();
    auto& list = rig.e->comboPanel->getList();
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (rig.e->getStripText(), "Triangle");
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (rig.e->comboPanel, nullptr);
    dispatchPendingMessages();
    EXPECT_EQ (rig.box.getSelectedId(), 2);
    EXPECT_EQ (rig.changes, 1);
    EXPECT_TRUE (rig.box.hasKeyboardFocus (false));
}

TEST (DropdownFocus, ClickBesideTheListGivesFocusBack)
{
    WindowRig rig;
    rig.box.showPopup();
    auto* panel = rig.e->comboPanel.get();
    ASSERT_NE (panel, nullptr);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> beside (20.0f, 300.0f);
    panel->mouseDown (
        juce::MouseEvent (source, beside, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, panel, panel, now, beside, now, 1, false));
    EXPECT_EQ (rig.e->comboPanel, nullptr);
    dispatchPendingMessages();
    EXPECT_TRUE (rig.box.hasKeyboardFocus (false));
    EXPECT_EQ (rig.changes, 0);
}
