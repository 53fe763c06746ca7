/*
 * A JUCE look-and-feel that draws the editor's buttons, toggles, combo boxes, labels, knobs, popup
 * menus and tabs in one of two styles, chosen per component by isOnRedMetalSurface: a red-metal
 * style built from EditorImages pictures and fixed wood, brass and gold colours, and a flat style
 * coloured from the current ThemeManager palette. Colours stored with setColour are fixed when
 * applyThemeColours runs, while the paint methods read the palette anew on each paint. Edge, rim
 * and selection colours are derived from the palette through ColourContrast searches. Combo box
 * text is shortened by name rules that components switch on through properties, then abbreviated
 * with an ellipsis when it still does not fit.
 */
#include "editor/CustomLookAndFeel.h"

#include "editor/ColourContrast.h"
#include "editor/EditorFonts.h"
#include "editor/ThemeManager.h"

#include <cmath>

namespace
{
// Fixed colours of the red-metal style; unlike the palette entries, they do not follow the theme.
const juce::Colour gold (0xfff2ab52);
const juce::Colour cream (0xfff4e1c7);
const juce::Colour knobWhite (0xfff6f3ec);
const juce::Colour knobShadow = juce::Colour (0xff161616).withAlpha (0.65f);
const juce::Colour frontTabEdge (0xff81543a);
const juce::Colour frontTabMiddle (0xffc88b43);
const juce::Colour woodFrame (0xff21140f);
const juce::Colour woodTop (0xff391e12);
const juce::Colour woodBottom (0xff643417);
// The rim of wood boxes and red-metal buttons: light enough to stand out from the red metal,
// whose darker shades the boxes' frames and the buttons' faces share.
const juce::Colour brassRim (0xffe0a060);

// Matched against a tab bar's component ID to give the main bar its own widths, gap and offset.
const juce::String mainTabBarId ("mainTabBar");

// Looked up on every call, so each paint uses the palette of the theme current at that moment.
const ThemePalette& palette() { return ThemeManager::getInstance()->palette; }

// A property that is not set reads as false.
bool property (const juce::Component& c, const char* name)
{
    return static_cast<bool> (c.getProperties().getWithDefault (name, false));
}

// Null when the label's parent is not a combo box, which is how drawLabel tells a combo box's text
// from a free label.
juce::ComboBox* parentComboBox (const juce::Label& label)
{
    return dynamic_cast<juce::ComboBox*> (label.getParentComponent());
}

// The framed, gradient-filled box of toggles and combo boxes on red metal.
void paintWoodBox (juce::Graphics& g, juce::Rectangle<float> r)
{
    // The frame colour fills the whole box, then a gradient fills it again one pixel in; for a 20
    // x 10 box the inner part is 18 x 8 at (1, 1), leaving a one-pixel frame. The jmax calls keep
    // a box narrower than two pixels from getting a negative size.
    g.setColour (woodFrame);
    g.fillRoundedRectangle (r, 3.0f);
    const juce::Rectangle<float> inner (r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (0.0f, r.getWidth() - 2.0f),
                                        juce::jmax (0.0f, r.getHeight() - 2.0f));
    g.setGradientFill (juce::ColourGradient (woodTop, 0.0f, inner.getY(), woodBottom, 0.0f, inner.getBottom(), false));
    g.fillRoundedRectangle (inner, 2.0f);
    g.setColour (brassRim);
    g.drawRoundedRectangle (inner.reduced (0.5f), 2.0f, 1.0f);
}

// A line from radius r1 to r2 out of the centre, at a screen angle (0 points right, clockwise).
void drawRadialLine (juce::Graphics& g, juce::Point<float> centre, float angleRadians, float r1, float r2,
                     float thickness)
{
    // Screen y grows downward, so growing angles turn clockwise: 90 degrees gives (0, 1) and
    // points straight down.
    const float dx = std::cos (angleRadians), dy = std::sin (angleRadians);
    g.drawLine (centre.x + r1 * dx, centre.y + r1 * dy, centre.x + r2 * dx, centre.y + r2 * dy, thickness);
}

float degrees (float d) { return juce::degreesToRadians (d); }
} // namespace

// One static weak reference shared by every instance; it reads null once the component it names is
// deleted.
juce::WeakReference<juce::Component> CustomLookAndFeel::lastTouchedComponent;
const juce::Colour CustomLookAndFeel::redMetalLabelText = cream;

CustomLookAndFeel::CustomLookAndFeel()
    : images (EditorImages::acquire())
{
    // No default typeface name is set here: only the default look-and-feel resolves
    // typefaces, and setting one clears the process's typeface cache. The fonts handed out
    // below name the editor's family themselves.
    applyThemeColours();
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

// The colours stored here stay until this runs again, so a theme change needs a new call to reach
// components that look these ids up.
void CustomLookAndFeel::applyThemeColours()
{
    const auto& p = palette();
    const bool theme3 = ThemeManager::getInstance()->themeId == ThemeIds::veduvOzuze;

    // Pairs of JUCE colour ids and colours; several ids share the edge colour derived by
    // controlEdgeColour.
    const std::pair<int, juce::Colour> themeColours[] = {
        { juce::ComboBox::backgroundColourId, p.c3 },
        { juce::ComboBox::outlineColourId, controlEdgeColour (p) },
        { juce::ComboBox::textColourId, p.c6 },
        { juce::ComboBox::arrowColourId, p.c7 },
        { juce::TextButton::buttonColourId, p.c3 },
        { juce::TextButton::buttonOnColourId, p.c10 },
        { juce::TextButton::textColourOffId, p.c6 },
        { juce::TextButton::textColourOnId, p.c6 },
        { juce::Label::textColourId, p.c6 },
        { juce::Slider::thumbColourId, p.c10 },
        { juce::Slider::trackColourId, controlEdgeColour (p) },
        { juce::Slider::backgroundColourId, controlEdgeColour (p) },
        { juce::Slider::rotarySliderFillColourId, p.c19 },
        { juce::Slider::rotarySliderOutlineColourId, p.c17 },
        { juce::PopupMenu::textColourId, theme3 ? gold : p.c6 },
        { juce::PopupMenu::highlightedBackgroundColourId, p.c21 },
        { juce::PopupMenu::highlightedTextColourId, theme3 ? gold : p.c6 },
        { juce::TextEditor::highlightColourId, textSelectionColour (p) },
        { juce::TextEditor::highlightedTextColourId, p.c6 },
        { juce::ScrollBar::thumbColourId, p.c8 },
        { juce::ScrollBar::trackColourId, p.c2 },
    };
    for (const auto& [id, colour] : themeColours)
        setColour (id, colour);
}

juce::Colour CustomLookAndFeel::textSelectionColour (const ThemePalette& p)
{
    // Text fields sit on the control background. The palette's highlight colour carries the
    // text but hardly shows there, the accent shows but the text does not read on it; so the
    // accent is moved until the text reads.
    return ColourContrast::readableBehind (p.c6, p.c10, p.c3, minimumTextContrast);
}

juce::Colour CustomLookAndFeel::controlEdgeColour (const ThemePalette& p)
{
    // p.c4 is blended towards p.c6 until it reaches at least 0.1 above minimumEdgeContrast against
    // p.c2, or becomes p.c6 itself.
    return ColourContrast::towardsUntilDistinct (p.c4, p.c6, { p.c2 }, minimumEdgeContrast + 0.1);
}

juce::Colour CustomLookAndFeel::linearTrackColour (ThemeId theme, const ThemePalette& p)
{
    // Only the veduvOzuze theme uses the fixed brass; every other theme uses the derived edge
    // colour.
    return theme == ThemeIds::veduvOzuze ? brassRim : controlEdgeColour (p);
}

juce::Colour CustomLookAndFeel::knobRimColour (const ThemePalette& p)
{
    // The same search as for edges, but from p.c18 and with a margin of 2.0 over
    // minimumEdgeContrast.
    return ColourContrast::towardsUntilDistinct (p.c18, p.c6, { p.c2 }, minimumEdgeContrast + 2.0);
}

// Only direct children are visited, and only labels, combo boxes, text buttons and toggle buttons
// are changed. Colours set on a component take precedence over the look-and-feel's, so these
// children follow the current palette whatever applyThemeColours stored earlier.
void CustomLookAndFeel::recolourChildren (juce::Component& parent)
{
    const auto& p = palette();
    for (auto* child : parent.getChildren())
    {
        if (dynamic_cast<juce::Label*> (child) != nullptr)
        {
            child->setColour (juce::Label::textColourId, p.c6);
        }
        else if (dynamic_cast<juce::ComboBox*> (child) != nullptr)
        {
            child->setColour (juce::ComboBox::backgroundColourId, p.c3);
            child->setColour (juce::ComboBox::textColourId, p.c6);
            child->setColour (juce::ComboBox::outlineColourId, controlEdgeColour (p));
        }
        else if (dynamic_cast<juce::TextButton*> (child) != nullptr)
        {
            child->setColour (juce::TextButton::buttonColourId, p.c3);
            child->setColour (juce::TextButton::textColourOffId, p.c6);
        }
        else if (dynamic_cast<juce::ToggleButton*> (child) != nullptr)
        {
            child->setColour (juce::ToggleButton::textColourId, p.c6);
            child->setColour (juce::ToggleButton::tickColourId, p.c10);
        }
    }
}

juce::String CustomLookAndFeel::shortTargetName (const juce::String& name)
{
    // "Off" and names without a " - " group separator are returned unchanged.
    if (name == "Off" || ! name.contains (" - "))
        return name;

    const auto group = name.upToFirstOccurrenceOf (" - ", false, false);
    auto parameter = name.fromFirstOccurrenceOf (" - ", false, false);

    // Oscillator names keep their full parameter word, because this check comes before the
    // abbreviations: "Osc 2 - Attack" becomes "Attack 2".
    if (group.startsWith ("Osc "))
        return parameter + " " + group.getLastCharacters (1);

    // Every group other than "Osc ..." gets these abbreviations: "Filter 1 - Resonance" becomes
    // "F1 Reso", and an unknown group keeps only the abbreviated parameter.
    parameter = parameter.replace ("Resonance", "Reso")
                    .replace ("Feedback", "FB")
                    .replace ("Saturation", "Sat")
                    .replace ("Attack", "Atk")
                    .replace ("Decay", "Dec")
                    .replace ("Sustain", "Sus")
                    .replace ("Release", "Rel");

    if (group == "Noise Osc")
        return "N " + parameter;
    if (group == "Amp")
        return "Amp " + parameter;
    if (group == "FX")
        return parameter.replace ("Reverb", "Rev").replace ("Delay", "Dly");
    if (group == "Filter 1")
        return "F1 " + parameter;
    if (group == "Filter 2")
        return "F2 " + parameter;
    return parameter;
}

juce::String CustomLookAndFeel::shortRoutingName (const juce::String& name)
{
    // "Filter 1 only" becomes "Filter 1"; any other routing name is kept as it is.
    if (name == "Filter 1 only" || name == "Filter 2 only")
        return name.upToFirstOccurrenceOf (" only", false, false);
    return name;
}

juce::String CustomLookAndFeel::shortFilterName (const juce::String& name)
{
    if (name.endsWith (" dB Lowpass"))
        return "LP " + name.upToFirstOccurrenceOf (" dB", false, false);
    // "Ladder 12 dB Highpass" becomes "Lad 12 Highpass" after the first two replacements, then
    // "Lad 12 HP".
    return name.replace ("Ladder ", "Lad ").replace (" dB", "").replace ("Bandpass", "BP").replace ("Highpass", "HP");
}

juce::String CustomLookAndFeel::shortComboText (const juce::Component& box, const juce::String& text)
{
    // The three rules apply in this order, each only when its own property is set, so one box can
    // use all three.
    auto shown = property (box, "shortTargetNames") ? shortTargetName (text) : text;
    if (property (box, "shortRoutingNames"))
        shown = shortRoutingName (shown);
    if (property (box, "shortFilterNames"))
        shown = shortFilterName (shown);
    return shown;
}

float CustomLookAndFeel::minimumSqueeze (const juce::Component& box)
{
    const bool shortNames =
        property (box, "shortTargetNames") || property (box, "shortRoutingNames") || property (box, "shortFilterNames");
    // Boxes that already shorten their names may squeeze text to 65% of its width, others only to
    // 80%.
    return shortNames ? 0.65f : 0.8f;
}

CustomLookAndFeel::ClosedBoxText CustomLookAndFeel::closedBoxText (const juce::ComboBox& box, const juce::String& item,
                                                                   const juce::Font& font, float width)
{
    // The result pairs the text to show with its horizontal squeeze. A string 80 wide in a 60-wide
    // area needs 0.75, which passes at a limit of 0.65 but not at 0.8.
    const float narrowest = minimumSqueeze (box);
    const auto fit = [&] (const juce::String& text) -> float
    {
        const float natural = font.getStringWidthFloat (text);
        return natural <= width ? 1.0f : width / natural;
    };

    const auto shown = shortComboText (box, item);
    if (const float squeeze = fit (shown); squeeze >= narrowest)
        return { shown, squeeze };

    // Every other item as the box would show it: a start (and end) names this item only when
    // no other item begins (and ends) with it.
    juce::StringArray others;
    // Items whose shortened form equals this one are left out, so duplicate items never block an
    // abbreviation.
    for (int i = 0; i < box.getNumItems(); ++i)
        if (const auto other = shortComboText (box, box.getItemText (i)); other != shown)
            others.add (other);
    const auto namesOnlyThis = [&others] (const juce::String& start, const juce::String& end)
    {
        for (const auto& other : others)
            if (other.startsWith (start) && other.endsWith (end))
                return false;
        return true;
    };

    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    // Word breaks, found by scanning from the right, come first. For "Lead Bright 2" these are
    // lengths 11 and 4, then 10, 9, 8, 7, 6, 3, 2 and 1, skipping any length that would end just
    // after a space.
    juce::Array<int> cuts; // lengths of the starts tried, longest first: after words, then letters
    for (int i = shown.length() - 1; i > 0; --i)
        if (shown[i] == ' ')
            cuts.add (i);
    for (int i = shown.length() - 1; i > 0; --i)
        if (shown[i - 1] != ' ')
            cuts.addIfNotAlreadyThere (i);

    // The start alone first; then, for items that differ only towards their ends (numbered
    // presets), the start with the last word kept after the ellipsis.
    const auto lastWord = shown.fromLastOccurrenceOf (" ", false, false);
    // The first pass tries the start alone, with an empty end; the second keeps the last word
    // after the ellipsis.
    for (const auto& end : { juce::String(), lastWord })
    {
        for (const int length : cuts)
        {
            const auto start = shown.substring (0, length).trimEnd();
            // A candidate is tried only if the ellipsis replaces at least one character and no
            // other item starts with the same start and ends with the same end. Empty starts are
            // skipped.
            if (start.isEmpty() || start.length() + end.length() >= shown.length() || ! namesOnlyThis (start, end))
                continue;
            const auto candidate = start + ellipsis + end;
            if (const float squeeze = fit (candidate); squeeze >= narrowest)
                return { candidate, squeeze };
        }
    }
    // When no abbreviation fits, the whole text is returned at the narrowest squeeze allowed.
    return { shown, narrowest };
}

int CustomLookAndFeel::knobTickCount (const juce::Slider& slider)
{
    // Boxes marked with "octaveTickScale" get 4 segments, which means 5 tick marks.
    if (property (slider, "octaveTickScale"))
        return 4;

    const double interval = slider.getInterval();
    if (interval > 0.0)
    {
        // A range from 0 to 6 with interval 1 gives 6 segments; 0 to 1 with interval 0.01 gives
        // 100, which is outside 1 to 15, so the default of 10 is used. The 0.0001 tolerance
        // absorbs floating-point error in the division.
        const double steps = (slider.getMaximum() - slider.getMinimum()) / interval;
        const double whole = std::round (steps);
        if (std::abs (steps - whole) <= 0.0001 && whole >= 1.0 && whole <= 15.0)
            return (int) whole;
    }
    return 10;
}

EditorImage CustomLookAndFeel::buttonImageFor (int width, int height, bool lit) noexcept
{
    // An 80 x 24 button (80 > 76.8) takes the wide image and a 60 x 24 button the narrow one.
    if ((double) width > 3.2 * (double) height)
        return lit ? EditorImage::button80Lit : EditorImage::button80Unlit;
    return lit ? EditorImage::button60Lit : EditorImage::button60Unlit;
}

void CustomLookAndFeel::setLastTouched (juce::Component* component) { lastTouchedComponent = component; }

// Returns true only once for the component last recorded, and clears the record when it does; null
// or any other component returns false and leaves the record as it is.
bool CustomLookAndFeel::consumeLastTouched (juce::Component* component)
{
    if (component == nullptr || lastTouchedComponent.get() != component)
        return false;
    lastTouchedComponent = nullptr;
    return true;
}

//==============================================================================
void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour, bool isMouseOver, bool isButtonDown)
{
    const auto bounds = button.getLocalBounds().toFloat();

    // On red metal, unless "flatPresetControl" is set, the face is a stretched image: lit while
    // pressed or toggled on, and rimmed in brass. The colour passed in is not used on that path.
    if (isOnRedMetalSurface (&button) && ! property (button, "flatPresetControl"))
    {
        const bool lit = isButtonDown || button.getToggleState();
        const auto& face = images->get (buttonImageFor (button.getWidth(), button.getHeight(), lit));
        if (face.isValid())
            g.drawImage (face, bounds, juce::RectanglePlacement::stretchToFit);
        g.setColour (brassRim);
        g.drawRoundedRectangle (bounds.reduced (0.5f), 3.0f, 1.0f);
        return;
    }

    auto colour = backgroundColour;
    // Pressing takes precedence over hovering.
    if (isButtonDown)
        colour = colour.darker (0.1f);
    else if (isMouseOver)
        colour = colour.brighter (0.05f);

    // Inset by half a pixel, so the one-pixel outline covers whole pixels.
    const auto box = bounds.reduced (0.5f);
    g.setColour (colour);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (controlEdgeColour (palette()));
    g.drawRoundedRectangle (box, 6.0f, 1.0f);
}

juce::Font CustomLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return editorFont (15.0f); }

void CustomLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                             : juce::TextButton::textColourOffId);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}

void CustomLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto& p = palette();
    const bool redMetal = isOnRedMetalSurface (&button);
    const float h = (float) button.getHeight();
    // The square box is inset 2 pixels: for a height of 24 it is 20 x 20 at (2, 2), and the tick
    // is 12 x 12 at (6, 6), which leaves 4 pixels on every side.
    const float s = h - 4.0f;

    const juce::Rectangle<float> box (2.0f, 2.0f, s, s);
    if (redMetal)
    {
        paintWoodBox (g, box);
    }
    else
    {
        g.setColour (p.c3);
        g.fillRoundedRectangle (box, 3.0f);
        // Half a pixel in, the one-pixel outline covers whole pixels instead of blending into two.
        g.setColour (controlEdgeColour (p));
        g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 1.0f);
    }

    if (button.getToggleState())
    {
        const float tick = juce::jmax (s - 8.0f, 0.0f);
        g.setColour (redMetal ? gold : p.c10);
        g.fillRoundedRectangle (6.0f, 6.0f, tick, tick, 2.0f);
    }

    if (button.getButtonText().isNotEmpty())
    {
        g.setColour (p.c6);
        g.setFont (editorFont (juce::jmin (0.75f * h, 15.0f)));
        // The text starts 4 pixels right of the box, whose right edge is at s + 2.
        const juce::Rectangle<float> textArea (s + 6.0f, 0.0f,
                                               juce::jmax ((float) button.getWidth() - (s + 6.0f), 0.0f), h);
        g.drawFittedText (button.getButtonText(), textArea.toNearestInt(), juce::Justification::centredLeft, 1);
    }
}

//==============================================================================
void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto& p = palette();
    g.fillAll (p.c3);
    g.setColour (p.c4);
    g.drawRect (0, 0, width, height, 1);
}

juce::Font CustomLookAndFeel::getPopupMenuFont() { return editorFont (17.0f); }

juce::Component* CustomLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // A menu is placed inside the top-level component of its target; with no target, no parent is
    // given.
    if (auto* target = options.getTargetComponent())
        return target->getTopLevelComponent();
    return nullptr;
}

//==============================================================================
void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    if (isOnRedMetalSurface (&box))
    {
        paintWoodBox (g, box.getLocalBounds().toFloat());
        return;
    }

    const auto& p = palette();
    g.setColour (p.c3);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f),
                            juce::jmax (0.0f, (float) height - 1.0f), 3.0f, 1.0f);
}

juce::Font CustomLookAndFeel::getComboBoxFont (juce::ComboBox&) { return editorFont (15.0f); }

juce::Label* CustomLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    auto* label = new juce::Label();
    label->setColour (juce::Label::textColourId, palette().c6);
    return label;
}

void CustomLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // 8 pixels of padding at each side; jmax keeps the width from going negative for very narrow
    // boxes.
    label.setBounds (8, 0, juce::jmax (0, box.getWidth() - 16), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
}

juce::PopupMenu::Options CustomLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Opening a combo box's menu records the box as last touched. The menu is at least as wide as
    // the box, uses one column, has items as tall as the box's text, and scrolls the selected item
    // into view.
    setLastTouched (&box);
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (label.getHeight());
}

//==============================================================================
void CustomLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Three cases: text inside a combo box, a free label on flat ground (drawn by LookAndFeel_V4),
    // and a free label on red metal, which is drawn in cream.
    auto* box = parentComboBox (label);
    const bool redMetal = isOnRedMetalSurface (&label);
    const auto bounds = label.getLocalBounds();

    if (box != nullptr)
    {
        // A closed box's text is never cut mid-letter: whole, or shortened so it names one item.
        g.fillAll (label.findColour (juce::Label::backgroundColourId));
        g.setColour (redMetal ? gold : label.findColour (juce::Label::textColourId));
        const auto font = getLabelFont (label);
        g.setFont (font);
        // A pixel stays free at the right, so the last glyph never meets the box's edge.
        const auto area = bounds.withTrimmedRight (1);
        const auto shown = closedBoxText (*box, label.getText(), font, (float) area.getWidth());
        // A hair of slack: the layout measures glyphs a little differently from the width above.
        g.drawFittedText (shown.text, area, label.getJustificationType(), 1, shown.squeeze - 0.02f);
        return;
    }

    if (! redMetal)
    {
        LookAndFeel_V4::drawLabel (g, label);
        return;
    }

    g.setColour (cream);
    g.setFont (getLabelFont (label));
    // With useEllipses false, text wider than the label is not cut with an ellipsis.
    g.drawText (label.getText(), bounds, label.getJustificationType(), false);
}

juce::Font CustomLookAndFeel::getLabelFont (juce::Label& label) { return withEditorFamily (label.getFont()); }

//==============================================================================
void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    if (isOnRedMetalSurface (&slider))
        drawRedMetalKnob (g, x, y, width, height, position, slider);
    else
        drawFlatKnob (g, x, y, width, height, position, startAngle, endAngle);
}

void CustomLookAndFeel::drawFlatKnob (juce::Graphics& g, int x, int y, int width, int height, float position,
                                      float startAngle, float endAngle)
{
    const auto& p = palette();
    // A 4-pixel margin on every side: for a 48 x 40 area, w is 40, h is 32 and r is 16.
    const float w = (float) juce::jmax (width - 8, 0);
    const float h = (float) juce::jmax (height - 8, 0);
    const juce::Point<float> centre ((float) x + 4.0f + w / 2.0f, (float) y + 4.0f + h / 2.0f);
    const float r = juce::jmin (w, h) / 2.0f;

    const auto circle = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre);
    g.setColour (p.c17);
    g.fillEllipse (circle);
    g.setColour (knobRimColour (p));
    g.drawEllipse (circle, 1.5f);

    // Measured clockwise from 12 o'clock.
    const float a = startAngle + position * (endAngle - startAngle);
    // At an angle of 0 the sine is 0 and the cosine is 1, so the dot sits straight above the
    // centre, 0.7 r away.
    const juce::Point<float> dot (centre.x + 0.7f * r * std::sin (a), centre.y - 0.7f * r * std::cos (a));
    const float dotRadius = 0.22f * r;
    g.setColour (p.c10);
    g.fillEllipse (juce::Rectangle<float> (2.0f * dotRadius, 2.0f * dotRadius).withCentre (dot));
}

void CustomLookAndFeel::drawRedMetalKnob (juce::Graphics& g, int x, int y, int width, int height, float position,
                                          const juce::Slider& slider)
{
    // The largest square that fits, centred in the area; the dial image is stretched to fill it.
    const float v = (float) juce::jmin (width, height);
    const juce::Rectangle<float> square ((float) x + ((float) width - v) / 2.0f,
                                         (float) y + ((float) height - v) / 2.0f, v, v);
    const auto& body = images->get (EditorImage::dialBody);
    if (body.isValid())
        g.drawImage (body, square, juce::RectanglePlacement::stretchToFit);

    const auto centre = square.getCentre();
    const int n = knobTickCount (slider);
    g.setColour (knobWhite);
    const float tickWidth = juce::jmax (0.026190476f * v, 1.5f);
    // n + 1 ticks from 135 to 405 screen degrees, which is lower left round to lower right,
    // leaving the gap at the bottom. With n = 10 they are 27 degrees apart. Tick length and
    // thickness scale with v, but thickness never drops below 1.5 pixels.
    for (int i = 0; i <= n; ++i)
        drawRadialLine (g, centre, degrees (135.0f + (float) i * 270.0f / (float) n), 0.3904762f * v, 0.45714286f * v,
                        tickWidth);

    // The pointer spans the same 270 degrees as the ticks, whatever the slider's own angles.
    const float pointerAngle = degrees (135.0f + juce::jlimit (0.0f, 1.0f, position) * 270.0f);
    const float pointerWidth = juce::jmax (0.035f * v, 1.5f);
    // The shadow line is drawn first and one pixel thicker, so half a pixel of it shows along each
    // side of the white pointer.
    g.setColour (knobShadow);
    drawRadialLine (g, centre, pointerAngle, 0.225f * v, 0.34f * v, pointerWidth + 1.0f);
    g.setColour (knobWhite);
    drawRadialLine (g, centre, pointerAngle, 0.225f * v, 0.34f * v, pointerWidth);
}

//==============================================================================
int CustomLookAndFeel::getTabButtonOverlap (int)
{
    // Tabs abut: the bar is cut into segments that join into one shape.
    return 0;
}

int CustomLookAndFeel::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    auto& bar = button.getTabbedButtonBar();
    const int n = bar.getNumTabs();
    // The main bar's width is split as evenly as possible: 1000 over 3 tabs gives 333 each, plus 1
    // for tab 0 (because 1000 % 3 = 1), which adds up to exactly 1000.
    if (bar.getComponentID() == mainTabBarId && mainTabBarWidth > 0 && n > 0)
        return mainTabBarWidth / n + (button.getIndex() < mainTabBarWidth % n ? 1 : 0);
    return LookAndFeel_V4::getTabButtonBestWidth (button, tabDepth);
}

void CustomLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool)
{
    auto& bar = button.getTabbedButtonBar();
    const int index = button.getIndex();
    const bool first = index == 0;
    const bool last = index == bar.getNumTabs() - 1;
    const bool mainBar = bar.getComponentID() == mainTabBarId;
    const bool redMetal = isOnRedMetalSurface (&button);
    const auto local = button.getLocalBounds().toFloat();

    float x0 = local.getX();
    float tw = local.getWidth();
    // The bar is inset 16 pixels at its far left and far right; a single tab is both first and
    // last and loses 32.
    if (first)
    {
        x0 += 16.0f;
        tw = juce::jmax (tw - 16.0f, 0.0f);
    }
    if (last)
        tw = juce::jmax (tw - 16.0f, 0.0f);

    const float h = local.getHeight();
    // The main bar takes its top gap from its "panelGap" property (5 by default); other bars use a
    // quarter of the height, at most 10. Capping m at h keeps the height from going negative.
    const float gap =
        mainBar ? (float) (int) bar.getProperties().getWithDefault ("panelGap", 5) : juce::jmin (0.25f * h, 10.0f);
    const float m = juce::jmin (h, gap);
    float y0 = local.getY() + m;
    float th = h - m;
    // Tabs taller than 6 pixels lose 2 more pixels at the bottom.
    if (th > 6.0f)
        th -= 2.0f;
    if (redMetal && mainBar)
        y0 -= 3.0f;

    const juce::Rectangle<float> area (x0, y0, tw, th);
    juce::Path shape;
    // Only the bar's outer corners are rounded: the first tab's two left corners and the last
    // tab's two right corners. Middle tabs stay square, so the segments join into one shape.
    shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 6.0f, 6.0f, first, last,
                               first, last);

    const auto& p = palette();
    const bool front = button.isFrontTab();
    juce::Colour textColour;
    if (redMetal)
    {
        textColour = cream;
        if (front)
        {
            // A horizontal gradient from edge colour to middle colour and back.
            juce::ColourGradient fill (frontTabEdge, area.getX(), 0.0f, frontTabEdge, area.getRight(), 0.0f, false);
            fill.addColour (0.5, frontTabMiddle);
            g.setGradientFill (fill);
            g.fillPath (shape);
            // The bronze is too close to the red metal beside it, and to cream text on it: the
            // front tab is underlined in gold and named in the dark of the wood frames.
            markFrontTab (g, shape, area, gold, false);
            textColour = woodFrame;
        }
    }
    else
    {
        const auto frontFill = p.c2, backFill = p.c3.withMultipliedSaturation (0.9f);
        auto fill = front ? frontFill : backFill;
        // Hovering shifts a back tab's fill slightly away from its own colour.
        if (! front && isMouseOver)
            fill = fill.contrasting (0.05f);
        g.setColour (fill);
        g.fillPath (shape);
        // A palette whose front and back tab fills are too close to tell apart ("Light": both
        // white, "Dark": two near shades) would hide the open page; its front tab is tinted with
        // the accent and underlined in it.
        if (front && ColourContrast::contrastRatio (frontFill, backFill) < minimumTabContrast)
            markFrontTab (g, shape, area, p.c10, true);
        // The palette named "Light" is outlined in p.c4, every other palette in p.c5.
        g.setColour (p.name == "Light" ? p.c4 : p.c5);
        g.strokePath (shape, juce::PathStrokeType (1.0f));
        textColour = p.c6;
    }

    g.setColour (textColour);
    g.setFont (editorFont (15.0f));
    g.drawText (button.getButtonText(), area.toNearestInt(), juce::Justification::centred, false);
}

void CustomLookAndFeel::markFrontTab (juce::Graphics& g, const juce::Path& shape, juce::Rectangle<float> area,
                                      juce::Colour accent, bool tint)
{
    // Clipping to the tab's shape keeps the tint and the underline inside its rounded corners; the
    // saved state restores the clip when the function returns.
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (shape);
    if (tint)
    {
        g.setColour (accent.withAlpha (0.14f));
        g.fillPath (shape);
    }
    g.setColour (accent);
    // The underline is a 2-pixel strip along the bottom of the tab's area.
    g.fillRect (area.withTop (area.getBottom() - 2.0f));
}

// Empty, so the bar paints no background of its own behind the tabs.
void CustomLookAndFeel::drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) {}
