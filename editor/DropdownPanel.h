#pragma once

#include <functional>
#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/HoverRowSelector.h"
#include "editor/PanelComboBox.h"

// A list drawn inside the editor's canvas next to the control that opened it: a combo box's
// items, a grouped modulation-target list, or the preset list with a "System" and a "User"
// page. The panel covers its whole parent; the visible box is boxRect and a click anywhere
// else dismisses it.
//
// Players double-click controls, and a list may open right over the box that opened it: the
// rest of such a double-click (the opening click's release, and any press within the
// double-click interval after the opening press) neither chooses a row nor dismisses the list,
// and the highlight stays on the current value until the pointer really moves.
class DropdownPanel : public juce::Component, private juce::ListBoxModel
{
public:
    static constexpr int rowHeight = 24;

    DropdownPanel (std::vector<DropdownEntry> systemEntries, std::vector<DropdownEntry> userEntries, int selectedId,
                   bool showUser, bool hasUserList);
    ~DropdownPanel() override;

    std::function<void (int)> onChoose; // a row was chosen (click or Return): its id
    std::function<void (int)> onHighlight; // the selected row changed: its id
    std::function<void()> onDismiss; // Escape, or a click outside the box
    std::function<void (bool)> onModeChanged; // the shown page changed; true for the user page

    // The highlighted row as the strip should show it; written by the editor, read by its timer.
    juce::String highlightText;

    // The rectangle the list opens next to and the band it must stay in, in the parent's
    // coordinates.
    void setAnchor (juce::Rectangle<int> anchor, int topLimit, int bottomLimit);
    void setShowingUser (bool user);
    void chooseRow (int row);
    // The first row of the shown list that carries the id, or -1.
    int rowOf (int id) const;

    // The last press of any pointer when the list opened: the click that opened it, if a click
    // did. Its time is the events' own, so the gate never mixes that clock with another.
    struct Press
    {
        juce::Time time;
        juce::Point<float> screenPosition;
    };
    // Whether a press at that time is still part of the click that opened the list.
    bool belongsToOpeningClick (juce::Time pressTime) const;
    juce::Time getOpeningPressTime() const noexcept { return openingPress.time; }

    bool isShowingUser() const noexcept { return showingUser; }
    int getSelectedId() const noexcept { return selectedId; }
    const std::vector<DropdownEntry>& currentEntries() const noexcept;
    juce::Rectangle<int> getBoxRect() const noexcept { return boxRect; }
    juce::ListBox& getList() noexcept { return list; }
    juce::TextButton& getSystemButton() noexcept { return systemButton; }
    juce::TextButton& getUserButton() noexcept { return userButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void parentHierarchyChanged() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;
    void selectedRowsChanged (int row) override;

    static Press latestPress();
    void styleButtons();
    void scrollSelectedRowToMiddle();

    std::vector<DropdownEntry> systemEntries, userEntries;
    int selectedId = 0;
    bool showingUser = false;
    bool hasUserList = false;
    juce::TextButton systemButton{ "System" }, userButton{ "User" };
    juce::ListBox list{ "presets", nullptr };
    const Press openingPress = latestPress();
    HoverRowSelector hoverSelector{ list, openingPress.screenPosition };
    int rowSelectedAtPress = -1;
    juce::Rectangle<int> anchor;
    int topLimit = 0, bottomLimit = 0;
    juce::Rectangle<int> boxRect;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownPanel)
};
