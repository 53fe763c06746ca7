#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Selects the list row under the pointer as the mouse moves over the list, but only once the
// pointer has really moved away from where it pressed to open the list. A list that opens
// under the pointer (over the box that was just clicked) is entered and sent synthetic moves
// at that very spot, and a hand on the mouse shakes a little while clicking; taking either for
// hovering would move the highlight off the current value onto whatever row lies there.
class HoverRowSelector : private juce::MouseListener
{
public:
    // How far, in screen pixels, the pointer may stray from the press and still rest.
    static constexpr float restRadius = 4.0f;

    HoverRowSelector (juce::ListBox& list, juce::Point<float> openingPressOnScreen);
    ~HoverRowSelector() override;

private:
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void follow (const juce::MouseEvent& e);

    juce::ListBox& list;
    const juce::Point<float> restingAt;
    bool pointerMoved = false;

    JUCE_DECLARE_NON_COPYABLE (HoverRowSelector)
};
