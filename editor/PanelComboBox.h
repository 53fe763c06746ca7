#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

// One row of an in-editor dropdown list.
struct DropdownEntry
{
    juce::String name; // the row text
    int id = 0; // a combo item id, or a preset index in the preset list
    bool startsGroup = false; // a separator is drawn above the row
};

// A combo box whose popup request goes to the editor, which shows its own list inside the
// window instead of the framework's popup menu.
class PanelComboBox : public juce::ComboBox
{
public:
    PanelComboBox();

    // Called whenever the box asks for its popup (click, Return, accessibility).
    std::function<void()> popupHandler;

    void showPopup() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelComboBox)
};
