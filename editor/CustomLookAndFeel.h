#pragma once

#include "editor/EditorImages.h"
#include "editor/ThemeManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look: buttons, toggles, combo boxes and their text, labels, rotary knobs, popup
// menus and tab buttons drawn from the current theme palette, and in theme 3, on components
// that lie on a red-metal surface, in the red-metal and wood style with the embedded images.
// The editor and every page own one and set it on themselves; it is never made the default
// look-and-feel. Component properties switch styles per control:
//   "flatPresetControl"  buttons stay flat on red metal
//   "shortTargetNames"   a combo box shows modulation targets in short form
//   "shortRoutingNames"  a combo box shows "Filter 1 only" as "Filter 1"
//   "shortFilterNames"   a combo box shows filter types in short form
//   "clipSelectedText"   a combo box clips its text instead of squeezing it
//   "octaveTickScale"    a red-metal knob shows 5 ticks
//   "panelGap" (int)     free pixels above the main tab bar's tab shapes (default 5)
// and the component id "mainTabBar" marks the bar whose tabs share mainTabBarWidth evenly.
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CustomLookAndFeel();
    ~CustomLookAndFeel() override;

    // Copies the current palette into this look-and-feel's colour ids. Call again after
    // every theme change.
    void applyThemeColours();

    // The text of labels outside combo boxes on red metal (drawLabel draws them in it).
    static const juce::Colour redMetalLabelText;

    // The smallest contrast ratio between selected text and the selection behind it.
    static constexpr double minimumTextContrast = 4.5;
    // The selection behind text typed into a text field: the palette's accent, darkened or
    // lightened until the palette's text colour reads on it.
    static juce::Colour textSelectionColour (const ThemePalette&);

    // The smallest contrast ratio of a control's edge (outline, track, knob rim) against the
    // panel it sits on, so the player sees where each control is.
    static constexpr double minimumEdgeContrast = 3.0;
    // The outline of combo boxes, buttons and toggle boxes, and the track of linear sliders: the
    // palette's outline colour, moved towards its text colour until it stands out from the
    // panels.
    static juce::Colour controlEdgeColour (const ThemePalette&);
    // The track of a linear slider: the edge colour, or in theme 3, where sliders lie on red
    // metal, the brass of the wood boxes' rims.
    static juce::Colour linearTrackColour (ThemeId, const ThemePalette&);
    // The rim of the flat knob: the palette's rim colour, moved likewise. Its stroke is thin and
    // round, so its edge pixels are blends; it aims higher to stand out once drawn.
    static juce::Colour knobRimColour (const ThemePalette&);

    // Sets the palette's colours on the direct children of a component (labels, combo boxes,
    // text buttons, toggle buttons); other children are left alone.
    static void recolourChildren (juce::Component& parent);

    // "Filter 2 - Resonance" -> "F2 Reso", "Osc 2 - Position" -> "Position 2", ...
    static juce::String shortTargetName (const juce::String& name);
    // "Filter 1 only" -> "Filter 1"; other texts unchanged.
    static juce::String shortRoutingName (const juce::String& name);
    // "24 dB Lowpass" -> "LP 24", "Ladder 24 dB" -> "Lad 24", "Bandpass" -> "BP", ...
    static juce::String shortFilterName (const juce::String& name);
    // The text a combo box's label shows under the box's short-name switches.
    static juce::String shortComboText (const juce::Component& box, const juce::String& text);

    // What a closed combo box shows of an item: the item (in its short form under the box's
    // short-name switches) whole, squeezed no narrower than minimumSqueeze, when it fits the
    // width; else the longest start of it, cut after a word where possible, with an ellipsis,
    // that still names this one item of the box (no other item starts with it), failing that
    // the same with the item's last word kept after the ellipsis. The message strip names the
    // item in full.
    struct ClosedBoxText
    {
        juce::String text;
        float squeeze = 1.0f;
    };
    static ClosedBoxText closedBoxText (const juce::ComboBox& box, const juce::String& item, const juce::Font& font,
                                        float width);
    // The narrowest squeeze of a closed box's text: boxes with short-name switches were always
    // fitted down to 0.65; any other box barely squeezes.
    static float minimumSqueeze (const juce::Component& box);

    // The number of tick intervals on a red-metal knob (it draws one tick more).
    static int knobTickCount (const juce::Slider& slider);
    // The red-metal button face for a button of this size and state.
    static EditorImage buttonImageFor (int width, int height, bool lit) noexcept;

    // The combo box whose list the user opened last, or to which a list last applied a choice;
    // empty once that component is deleted. One record for the whole process.
    static juce::WeakReference<juce::Component> lastTouchedComponent;
    static void setLastTouched (juce::Component* component);
    // True (and the record emptied) when the component is the one recorded; else false and
    // the record stays.
    static bool consumeLastTouched (juce::Component* component);

    // The width the main tab bar's buttons share; the editor sets it on every resize.
    int mainTabBarWidth = 0;

    // Button
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isMouseOver,
                               bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isButtonDown) override;

    // PopupMenu
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;

    // ComboBox
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    // Label
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // Slider
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position, float startAngle,
                           float endAngle, juce::Slider&) override;

    // TabbedButtonBar
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) override;
    // The base draws a line across the whole bar under the tabs; the bar stays see-through here.
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int) override {}

private:
    void drawFlatKnob (juce::Graphics&, int x, int y, int width, int height, float position, float startAngle,
                       float endAngle);
    void drawRedMetalKnob (juce::Graphics&, int x, int y, int width, int height, float position, const juce::Slider&);
    // Below this contrast ratio between front and back tab fills the front tab gets a mark: an
    // underline in the accent, over a tint of it when tint is set.
    static constexpr double minimumTabContrast = 3.0;
    static void markFrontTab (juce::Graphics&, const juce::Path& shape, juce::Rectangle<float> area,
                              juce::Colour accent, bool tint);

    EditorImages::Ptr images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};
