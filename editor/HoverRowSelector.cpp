/*
 * Listens to the mouse over a list box and its children and, once the pointer has strayed more
 * than restRadius from the opening press, selects the row under it on every move or exit.
 */
#include "editor/HoverRowSelector.h"

HoverRowSelector::HoverRowSelector (juce::ListBox& l, juce::Point<float> openingPressOnScreen)
    : list (l)
    , restingAt (openingPressOnScreen)
{
    list.addMouseListener (this, true);
}

HoverRowSelector::~HoverRowSelector() { list.removeMouseListener (this); }

void HoverRowSelector::mouseMove (const juce::MouseEvent& e) { follow (e); }

// Leaving the list takes the selection off its rows, as the list's own hover option does.
void HoverRowSelector::mouseExit (const juce::MouseEvent& e) { follow (e); }

void HoverRowSelector::follow (const juce::MouseEvent& e)
{
    if (! pointerMoved && e.getScreenPosition().toFloat().getDistanceFrom (restingAt) <= restRadius)
        return;

    // The latch stays set, so a later return to the press point still selects rows.
    pointerMoved = true;
    const auto position = e.getEventRelativeTo (&list).position.toInt();
    list.selectRow (list.getRowContainingPosition (position.x, position.y), true);
}
