#include "editor/PanelComboBox.h"

PanelComboBox::PanelComboBox()
    : juce::ComboBox (juce::String())
{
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
