#include "editor/PanelComboBox.h"

PanelComboBox::PanelComboBox()
    : juce::ComboBox (juce::String())
{
    // A box shows no focus mark, and a focused box takes arrow keys as value changes. Without
    // this, a click on a knob, a label or a page's background hands the focus on to the first
    // box of the page, and the next arrow key changes a value the player never touched. Lists
    // take the keyboard while they are open.
    setWantsKeyboardFocus (false);
}

void PanelComboBox::showPopup()
{
    if (popupHandler == nullptr)
    {
        juce::ComboBox::showPopup();
        return;
    }

    popupHandler();
    // The box must not stay in its menu-open state: no framework menu is shown for it.
    hidePopup();
}
