/*
 * Tests the custom look-and-feel in two ways: by painting real JUCE controls into offscreen images
 * and comparing pixels, and by calling its static helpers directly (short combo names, knob tick
 * counts, button image choice, tab widths, last-touched tracking). Controls are painted as
 * children of a Host component, which carries the look-and-feel and the "redMetalSurface"
 * property, so each control picks up both from its parent. ThemeScope switches the ThemeManager
 * singleton's theme for one scope and restores it. differingPixels decides whether text or a shape
 * was drawn, and near matches palette colours. Several tests build a second look-and-feel after
 * the first is destroyed, to check that shared state carries over between instances.
 */
#include <gtest/gtest.h>
#include "editor/CustomLookAndFeel.h"
#include "editor/EditorFonts.h"
#include "editor/ThemeManager.h"
#include "processor/ModTargetTable.h"

#include <functional>
#include <memory>
#include <set>

namespace
{
// Renders the component and its children into a transparent ARGB image of the component's own
// size, not the host's. The true argument makes paintEntireComponent ignore the component's alpha
// level.
juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

// Pixels that differ clearly between two images of one size.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    // Counts pixels whose largest per-channel difference, alpha included, exceeds 40. It iterates
    // over a's size, so b must be at least as large. Example: (200,10,10,255) against
    // (170,10,10,255) gives d = 30, which is not counted.
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            // Small shifts of up to 40 per channel are ignored, so only clearly drawn ink adds to
            // the count.
            if (d > 40)
                ++count;
        }
    return count;
}

// Compares red, green and blue only; alpha is ignored. The default tolerance is 3 levels per
// channel.
bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Sets a theme for one test and puts the previous one back.
class ThemeScope
{
public:
    // Reads the current themeId before switching, so the destructor can restore it. Nested scopes
    // unwind in reverse order, so each one puts back the theme that was active when it began.
    explicit ThemeScope (int theme)
        : before (ThemeManager::getInstance()->themeId)
    {
        ThemeManager::getInstance()->setTheme (theme);
    }
    ~ThemeScope() { ThemeManager::getInstance()->setTheme (before); }

private:
    int before;
};

// A stand-in for the editor: carries the look-and-feel and, like the editor in theme 3, the
// red-metal property; controls painted inside it inherit both.
struct Host
{
    // The host is 400x200, but each control is rendered at its own size. The host only supplies
    // the look-and-feel and the property, which the child finds through its parent.
    explicit Host (CustomLookAndFeel& lnf)
    {
        component.setLookAndFeel (&lnf);
        component.getProperties().set ("redMetalSurface", true);
        component.setBounds (0, 0, 400, 200);
    }
    // Detaches the look-and-feel before the component dies, so no component still refers to lnf
    // when that object is destroyed.
    ~Host() { component.setLookAndFeel (nullptr); }

    // The control is added as a child only while it is rendered. Removing it afterwards lets the
    // same control be painted again with other settings, or be destroyed, without leaving a child
    // pointer in the host.
    juce::Image paint (juce::Component& control)
    {
        component.addAndMakeVisible (control);
        auto image = render (control);
        component.removeChildComponent (&control);
        return image;
    }

    juce::Component component;
};

// A null property leaves a plain box. An empty item adds nothing, so the box has no selection and
// draws no text. Otherwise the single item with ID 1 is selected without notifying listeners.
std::unique_ptr<juce::ComboBox> makeCombo (const char* property, const juce::String& item)
{
    auto box = std::make_unique<juce::ComboBox>();
    if (property != nullptr)
        box->getProperties().set (property, true);
    box->setSize (90, 24);
    if (item.isNotEmpty())
    {
        box->addItem (item, 1);
        box->setSelectedId (1, juce::dontSendNotification);
    }
    return box;
}

// Every control that shows text, made with its text or without it.
struct TextControl
{
    // Used only in failure messages.
    const char* name;
    // Called with true for a control showing its text and false for the same control blank. Both
    // versions must have the same size and state, so only the text differs.
    std::function<std::unique_ptr<juce::Component> (bool withText)> make;
};

// The main tab bar entry captures lnf by reference and writes its mainTabBarWidth. The returned
// factories must therefore not be called after lnf is gone.
std::vector<TextControl> textControls (CustomLookAndFeel& lnf)
{
    return {
        { "caption label",
          [] (bool withText)
          {
              auto label = std::make_unique<juce::Label> ("", withText ? "Cutoff" : "");
              label->setJustificationType (juce::Justification::centred);
              label->setSize (60, 19);
              return std::unique_ptr<juce::Component> (std::move (label));
          } },
        { "narrow button",
          [] (bool withText)
          {
              auto button = std::make_unique<juce::TextButton> (withText ? "Save" : "");
              button->setSize (60, 22);
              return std::unique_ptr<juce::Component> (std::move (button));
          } },
        { "wide button",
          [] (bool withText)
          {
              auto button = std::make_unique<juce::TextButton> (withText ? "Randomize" : "");
              button->setSize (80, 22);
              return std::unique_ptr<juce::Component> (std::move (button));
          } },
        { "toggle",
          [] (bool withText)
          {
              auto toggle = std::make_unique<juce::ToggleButton> (withText ? "Sync" : "");
              toggle->setSize (80, 24);
              return std::unique_ptr<juce::Component> (std::move (toggle));
          } },
        { "combo box",
          [] (bool withText)
          { return std::unique_ptr<juce::Component> (makeCombo (nullptr, withText ? "Sine" : "")); } },
        { "clipped combo box",
          [] (bool withText)
          { return std::unique_ptr<juce::Component> (makeCombo ("clipSelectedText", withText ? "Sawtooth" : "")); } },
        { "target combo box",
          [] (bool withText) {
              return std::unique_ptr<juce::Component> (
                  makeCombo ("shortTargetNames", withText ? "Filter 2 - Resonance" : ""));
          } },
        { "filter combo box",
          [] (bool withText) {
              return std::unique_ptr<juce::Component> (makeCombo ("shortFilterNames", withText ? "24 dB Lowpass" : ""));
          } },
        { "main tab bar",
          [&lnf] (bool withText)
          {
              // The look-and-feel is set while the tabs are added so their buttons are sized with
              // mainTabBarWidth 301. It is cleared afterwards, so when painted the bar inherits
              // the host's look-and-feel.
              auto bar = std::make_unique<juce::TabbedButtonBar> (juce::TabbedButtonBar::TabsAtTop);
              bar->setComponentID ("mainTabBar");
              bar->setLookAndFeel (&lnf);
              bar->setSize (301, 38);
              lnf.mainTabBarWidth = 301;
              for (auto* name : { "Osc", "Filter", "FX" })
                  bar->addTab (withText ? name : " ", juce::Colours::transparentBlack, -1); // a tab needs a name
              // Tab 1 is made the front tab, so both front and back tabs appear in the painted
              // image.
              bar->setCurrentTabIndex (1);
              bar->setLookAndFeel (nullptr);
              return std::unique_ptr<juce::Component> (std::move (bar));
          } },
    };
}

// For each of themes 1 to 3, colours are reapplied and every control is painted with and without
// text. At least 10 clearly differing pixels count as visible text. The round string appears only
// in failure messages.
void expectInkInEveryTheme (const char* round)
{
    CustomLookAndFeel lnf;
    Host host (lnf);
    for (int theme : { 1, 2, 3 })
    {
        ThemeScope scope (theme);
        // Switching the theme alone does not update the colour IDs stored in lnf; this call brings
        // them in line with the new palette before painting.
        lnf.applyThemeColours();
        for (const auto& control : textControls (lnf))
        {
            auto withText = control.make (true);
            auto blank = control.make (false);
            const auto inked = host.paint (*withText);
            const auto empty = host.paint (*blank);
            EXPECT_GE (differingPixels (inked, empty), 10)
                << control.name << " shows no text in theme " << theme << " (" << round << ")";
        }
    }
}
} // namespace

//==============================================================================
TEST (EditorFonts, TheFamilyIsInstalledAndHasGlyphs)
{
    const auto& family = editorFontFamily();
    // When the family is the default sans-serif name, the installed-typeface check is skipped; any
    // other family must appear among the installed typeface names.
    if (family != juce::Font::getDefaultSansSerifFontName())
    {
        EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (family)) << family;
    }

    const auto font = editorFont (15.0f);
    EXPECT_EQ (font.getTypefaceName(), family);
    // A width over 10 pixels for a six-letter word shows the font has real glyph advances rather
    // than empty outlines.
    EXPECT_GT (font.getStringWidthFloat ("Cutoff"), 10.0f);
}

TEST (EditorFonts, EveryFontTheLookAndFeelHandsOutNamesTheFamily)
{
    CustomLookAndFeel lnf;
    juce::TextButton button ("Save");
    juce::ComboBox box;
    juce::Label label ("", "Cutoff");
    const auto& family = editorFontFamily();

    // Each font getter is checked separately, since each can pick its font independently of the
    // others.
    EXPECT_EQ (lnf.getTextButtonFont (button, 22).getTypefaceName(), family);
    EXPECT_EQ (lnf.getComboBoxFont (box).getTypefaceName(), family);
    EXPECT_EQ (lnf.getPopupMenuFont().getTypefaceName(), family);
    EXPECT_EQ (lnf.getLabelFont (label).getTypefaceName(), family);

    // A label whose font already names another family keeps that family; only the other cases
    // receive the editor family.
    label.setFont (juce::Font ("DejaVu Sans Mono", 12.0f, juce::Font::plain));
    EXPECT_EQ (lnf.getLabelFont (label).getTypefaceName(), "DejaVu Sans Mono") << "a chosen family stays";
}

TEST (CustomLookAndFeelInk, EveryTextBearingControlHasInkInEveryTheme)
{
    // Run twice: the second run uses a fresh look-and-feel created after the first was destroyed,
    // and must still draw text in every theme.
    expectInkInEveryTheme ("first look-and-feel");
    expectInkInEveryTheme ("after one was destroyed");
    EXPECT_EQ (dynamic_cast<CustomLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the editor's look-and-feel never becomes the default";
}

//==============================================================================
TEST (ShortNames, EachSwitchShortensItsOwnKindOfName)
{
    // property is the single switch set on the box, name is the full item text, and shown is the
    // expected result of shortComboText.
    struct Case
    {
        const char* property;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        { "shortTargetNames", "Off", "Off" },
        { "shortTargetNames", "Noise Level", "Noise Level" },
        { "shortTargetNames", "Filter 2 - Resonance", "F2 Reso" },
        { "shortTargetNames", "Filter 1 - Cutoff", "F1 Cutoff" },
        { "shortTargetNames", "Filter 1 - Saturation", "F1 Sat" },
        { "shortTargetNames", "FX - Delay Feedback", "Dly FB" },
        { "shortTargetNames", "FX - Reverb Decay", "Rev Dec" },
        { "shortTargetNames", "Noise Osc - Attack", "N Atk" },
        { "shortTargetNames", "Osc 2 - Position", "Position 2" },
        { "shortTargetNames", "Osc 3 - Fine - Detune", "Fine - Detune 3" },
        { "shortTargetNames", "EQ - Mid 1 Gain", "Mid 1 Gain" },
        { "shortTargetNames", "Amp - Sustain", "Amp Sus" },
        { "shortTargetNames", "Amp - Release", "Amp Rel" },
        { "shortFilterNames", "Ladder 24 dB", "Lad 24" },
        { "shortFilterNames", "12 dB Lowpass", "LP 12" },
        { "shortFilterNames", "24 dB Lowpass", "LP 24" },
        { "shortFilterNames", "Diode 18 dB", "Diode 18" },
        { "shortFilterNames", "Bandpass", "BP" },
        { "shortFilterNames", "12 dB Highpass", "12 HP" },
        { "shortFilterNames", "Notch", "Notch" },
        { "shortRoutingNames", "Filter 1 only", "Filter 1" },
        { "shortRoutingNames", "Filter 2 only", "Filter 2" },
        { "shortRoutingNames", "Filter 3 only", "Filter 3 only" },
        { "shortRoutingNames", "Serial", "Serial" },
        { "clipSelectedText", "Filter 1 only", "Filter 1 only" },
        { "clipSelectedText", "Filter 2 - Resonance", "Filter 2 - Resonance" },
    };
    // Each case uses a fresh box with only its own property set. This shows that, for example,
    // shortRoutingNames leaves "Filter 3 only" unchanged, and clipSelectedText leaves every name
    // unchanged.
    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.getProperties().set (c.property, true);
        EXPECT_EQ (CustomLookAndFeel::shortComboText (box, c.name), c.shown) << c.property << ": " << c.name;
    }
}

// Painting a box whose item is the full name must match, pixel for pixel, a box whose item is
// already the short name; this proves the painted text is shortened. The box without a property
// must differ, which shows the full name is drawn there. Themes 1 and 3 cover the flat and
// red-metal surfaces.
TEST (ShortNames, ComboBoxesPaintTheShortNameOfTheirItem)
{
    struct Case
    {
        const char* property;
        const char* item;
        const char* shown;
    };
    const Case cases[] = {
        { "shortTargetNames", "Filter 2 - Resonance", "F2 Reso" },
        { "shortFilterNames", "24 dB Lowpass", "LP 24" },
        { "shortRoutingNames", "Filter 1 only", "Filter 1" },
    };
    CustomLookAndFeel lnf;
    Host host (lnf);
    for (int theme : { 1, 3 })
    {
        ThemeScope scope (theme);
        for (const auto& c : cases)
        {
            auto full = makeCombo (c.property, c.item);
            auto shortened = makeCombo (c.property, c.shown);
            auto plain = makeCombo (nullptr, c.item);
            EXPECT_EQ (differingPixels (host.paint (*full), host.paint (*shortened)), 0) << c.item;
            EXPECT_GT (differingPixels (host.paint (*full), host.paint (*plain)), 0) << c.item;
        }
    }
}

//==============================================================================
TEST (RedMetalKnob, TickCounts)
{
    // ticks is the expected count of tick marks, one more than the interval count knobTickCount
    // returns.
    struct Case
    {
        double minimum, maximum, interval;
        bool octave;
        int ticks; // tick marks drawn: intervals + 1
    };
    const Case cases[] = {
        { 0.0, 1.0, 0.25, false, 5 },  { 0.0, 1.0, 0.1, false, 11 },  { 0.0, 1.0, 0.0, false, 11 },
        { 0.0, 1.0, 0.05, false, 11 }, // 20 steps
        { 0.0, 1.0, 0.1, true, 5 },    { 0.0, 1.0, 0.0, true, 5 },    { -24.0, 24.0, 12.0, false, 5 },
        { 0.0, 15.0, 1.0, false, 16 }, { 0.0, 16.0, 1.0, false, 11 }, { 0.0, 1.0, 1.0, false, 2 },
        { 0.0, 1.0, 0.3, false, 11 }, // 3.33 steps: no whole number
    };
    for (const auto& c : cases)
    {
        juce::Slider slider;
        slider.setRange (c.minimum, c.maximum, c.interval);
        if (c.octave)
            slider.getProperties().set ("octaveTickScale", true);
        // Worked cases from the table: 0..1 step 0.25 gives 4 intervals and so 5 ticks. 0..15 step
        // 1 gives 15 intervals and 16 ticks, while 0..16 step 1 falls back to 10 intervals and 11
        // ticks. An interval of 0, or one that does not divide the range into whole steps, also
        // gives 11 ticks. The octave property gives 5 ticks whatever the interval.
        EXPECT_EQ (CustomLookAndFeel::knobTickCount (slider) + 1, c.ticks)
            << c.minimum << ".." << c.maximum << " step " << c.interval;
    }
}

TEST (Knobs, PointerAndDotFollowTheValue)
{
    CustomLookAndFeel lnf;
    Host host (lnf);
    // The pointer colour the red-metal knob is expected to draw.
    const juce::Colour white (0xfff6f3ec);

    juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    knob.setRange (0.0, 1.0);
    knob.setSize (100, 100);
    {
        // Red metal: the pointer sweeps 270 degrees from down-left (135) to down-right (45),
        // whatever the slider's own angles.
        ThemeScope scope (3);
        // Start and end angles of 0 and 1 radian are deliberately unusual: on red metal the
        // pointer must ignore them. With the centre at (50,50), (30,70) lies down-left, where
        // value 0 points, and (70,70) lies down-right, where value 1 points.
        knob.setRotaryParameters (0.0f, 1.0f, true);
        knob.setValue (0.0, juce::dontSendNotification);
        auto image = host.paint (knob);
        EXPECT_TRUE (near (image.getPixelAt (30, 70), white, 12)) << image.getPixelAt (30, 70).toDisplayString (true);
        EXPECT_FALSE (near (image.getPixelAt (70, 70), white, 12));

        knob.setValue (1.0, juce::dontSendNotification);
        image = host.paint (knob);
        EXPECT_TRUE (near (image.getPixelAt (70, 70), white, 12)) << image.getPixelAt (70, 70).toDisplayString (true);
        EXPECT_FALSE (near (image.getPixelAt (30, 70), white, 12));
    }
    {
        // Flat: the dot sits at the slider's own angle, measured clockwise from 12 o'clock.
        ThemeScope scope (1);
        const auto accent = ThemeManager::getInstance()->palette.c10;
        // The rotary range runs from 1.5 pi to 2.5 pi. Value 0.5 maps to 2 pi, which is 12
        // o'clock, so the dot lands near (50,18). Value 0 maps to 1.5 pi, which is 9 o'clock, so
        // the dot lands near (18,50).
        knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.5f, juce::MathConstants<float>::pi * 2.5f, true);
        knob.setValue (0.5, juce::dontSendNotification); // straight up
        auto image = host.paint (knob);
        EXPECT_TRUE (near (image.getPixelAt (50, 18), accent)) << image.getPixelAt (50, 18).toDisplayString (true);
        knob.setValue (0.0, juce::dontSendNotification); // pointing left
        image = host.paint (knob);
        EXPECT_TRUE (near (image.getPixelAt (18, 50), accent)) << image.getPixelAt (18, 50).toDisplayString (true);
        EXPECT_FALSE (near (image.getPixelAt (50, 18), accent));
    }
}

// Worked thresholds: the 80-pixel images are chosen when width is greater than 3.2 times height.
// With height 24 the limit is 76.8, so width 77 picks them and 76 does not. With 80x25 the limit
// is exactly 80, which is not greater, so the 60-pixel image is used.
TEST (RedMetalButtons, ImageChoiceByShape)
{
    struct Case
    {
        int width, height;
        bool lit;
        EditorImage image;
    };
    const Case cases[] = {
        { 100, 24, false, EditorImage::button80Unlit }, // 100 > 76.8
        { 100, 24, true, EditorImage::button80Lit },
        { 60, 24, false, EditorImage::button60Unlit },
        { 60, 24, true, EditorImage::button60Lit },
        { 77, 24, false, EditorImage::button80Unlit },
        { 76, 24, false, EditorImage::button60Unlit },
        { 80, 25, false, EditorImage::button60Unlit }, // exactly 3.2 x height
    };
    for (const auto& c : cases)
        EXPECT_EQ (CustomLookAndFeel::buttonImageFor (c.width, c.height, c.lit), c.image)
            << c.width << "x" << c.height << (c.lit ? " lit" : "");
}

TEST (RedMetalButtons, ButtonsShowTheirImageStretchedOrStayFlat)
{
    ThemeScope scope (3);
    CustomLookAndFeel lnf;
    Host host (lnf);
    // The holder provides the same decoded images the look-and-feel draws, so the expected picture
    // can be built from them.
    auto images = EditorImages::acquire();

    struct Case
    {
        int width;
        bool on;
        EditorImage image;
    };
    for (const auto& c : { Case{ 100, false, EditorImage::button80Unlit }, Case{ 100, true, EditorImage::button80Lit },
                           Case{ 60, false, EditorImage::button60Unlit }, Case{ 60, true, EditorImage::button60Lit } })
    {
        juce::TextButton button;
        button.setSize (c.width, 24);
        button.setToggleState (c.on, juce::dontSendNotification);

        // The expected image is the chosen bitmap stretched to the full button size, starting from
        // transparent like render does.
        juce::Image expected (juce::Image::ARGB, c.width, 24, true);
        {
            juce::Graphics g (expected);
            g.drawImage (images->get (c.image), juce::Rectangle<float> ((float) c.width, 24.0f),
                         juce::RectanglePlacement::stretchToFit);
        }
        // The image fills the button; a one-pixel rim, which lifts the button off the red metal,
        // runs round it (rounded corners reach one pixel further in).
        const auto inside = juce::Rectangle<int> (c.width, 24).reduced (2);
        // Comparing only the area 2 pixels inside the edge leaves out the rim and the rounded
        // corners, which the bitmap alone does not contain.
        EXPECT_EQ (differingPixels (host.paint (button).getClippedImage (inside), expected.getClippedImage (inside)), 0)
            << c.width << (c.on ? " on" : " off");

        // With this property the red-metal bitmap is skipped. The centre pixel must show the flat
        // fill, c10 when on and c3 when off.
        button.getProperties().set ("flatPresetControl", true);
        const auto flat = host.paint (button);
        const auto& p = ThemeManager::getInstance()->palette;
        EXPECT_TRUE (near (flat.getPixelAt (c.width / 2, 12), c.on ? p.c10 : p.c3))
            << "a flat preset control stays flat on red metal";
    }
}

//==============================================================================
TEST (EditorImagesHolder, PaintingWithAWarmHolderDecodesNothing)
{
    // All six images are decoded through the holder first and the decode count is recorded.
    // Painting buttons of both widths and states, plus a knob, with two successive look-and-feels
    // must leave that count unchanged.
    ThemeScope scope (3);
    auto holder = EditorImages::acquire();
    for (auto image : { EditorImage::faceplate, EditorImage::dialBody, EditorImage::button80Unlit,
                        EditorImage::button80Lit, EditorImage::button60Unlit, EditorImage::button60Lit })
        EXPECT_TRUE (holder->get (image).isValid());
    // The baseline is taken after the warm-up gets, so only decodes caused by painting would
    // change the count.
    const int decodesBefore = EditorImages::decodeCount();

    for (int round = 0; round < 2; ++round) // a second look-and-feel after the first was destroyed
    {
        CustomLookAndFeel lnf;
        Host host (lnf);
        for (int width : { 60, 100 })
            for (bool on : { false, true })
            {
                juce::TextButton button ("Go");
                button.setSize (width, 24);
                button.setToggleState (on, juce::dontSendNotification);
                host.paint (button);
            }
        juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        knob.setSize (73, 73);
        host.paint (knob);
    }
    EXPECT_EQ (EditorImages::decodeCount(), decodesBefore);
}

TEST (EditorImagesHolder, OneHolderIsSharedAndFreedWhenTheLastOwnerLetsGo)
{
    {
        // Both acquires are expected to return the same holder. The second get of dialBody must
        // not decode again.
        auto first = EditorImages::acquire();
        auto second = EditorImages::acquire();
        EXPECT_EQ (first, second);
        first->get (EditorImage::dialBody);
        const int decodes = EditorImages::decodeCount();
        second->get (EditorImage::dialBody);
        EXPECT_EQ (EditorImages::decodeCount(), decodes) << "each image is decoded once";
    }
    // Once both owners are out of scope, a fresh acquire is expected to hold no decoded dialBody,
    // showing the earlier holder did not outlive its owners.
    EXPECT_FALSE (EditorImages::acquire()->isDecoded (EditorImage::dialBody));
}

//==============================================================================
TEST (MainTabBar, ThreeTabsShare301PixelsAs101And100And100)
{
    CustomLookAndFeel lnf;
    // The width is shared only by a bar with the "mainTabBar" component ID. 301 split three ways
    // is 100 with 1 left over, and the extra pixel goes to the first tab.
    lnf.mainTabBarWidth = 301;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lnf);
    bar.setComponentID ("mainTabBar");
    for (auto* name : { "A", "B", "C" })
        bar.addTab (name, juce::Colours::transparentBlack, -1);

    EXPECT_EQ (lnf.getTabButtonBestWidth (*bar.getTabButton (0), 38), 101);
    EXPECT_EQ (lnf.getTabButtonBestWidth (*bar.getTabButton (1), 38), 100);
    EXPECT_EQ (lnf.getTabButtonBestWidth (*bar.getTabButton (2), 38), 100);
    bar.setLookAndFeel (nullptr);
}

TEST (MainTabBar, SevenTabsAbutAcrossTheBar)
{
    CustomLookAndFeel lnf;
    // The shared width comes from mainTabBarWidth (900), not from the bar's 897-pixel bounds. 900
    // / 7 is 128 with remainder 4, so the first four tabs get 129 pixels.
    lnf.mainTabBarWidth = 900;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lnf);
    bar.setComponentID ("mainTabBar");
    for (auto* name : { "Oscillators", "Filters", "EQ", "FX", "LFOs", "Envelopes", "Settings" })
        bar.addTab (name, juce::Colours::transparentBlack, -1);
    bar.setBounds (0, 0, 897, 38);

    const int widths[] = { 129, 129, 129, 129, 128, 128, 128 };
    int x = 0;
    for (int i = 0; i < 7; ++i)
    {
        const auto bounds = bar.getTabButton (i)->getBounds();
        EXPECT_EQ (bounds.getX(), x) << "tab " << i;
        EXPECT_EQ (bounds.getWidth(), widths[i]) << "tab " << i;
        // Each tab must start where the previous one ends, leaving no gap or overlap.
        x = bounds.getRight();
    }
    bar.setLookAndFeel (nullptr);
}

namespace
{
// A main tab bar of three tabs sharing 301 pixels, the middle one in front (x 101..200).
struct ThreeTabBar
{
    // Members are built in declaration order, so lnf exists before host receives it and before bar
    // uses it. The destructor detaches the bar before lnf is destroyed.
    ThreeTabBar()
    {
        lnf.mainTabBarWidth = 301;
        bar.setComponentID ("mainTabBar");
        bar.setLookAndFeel (&lnf);
        for (auto* name : { "A", "B", "C" })
            bar.addTab (name, juce::Colours::transparentBlack, -1);
        bar.setSize (301, 38);
        bar.setCurrentTabIndex (1);
    }
    ~ThreeTabBar() { bar.setLookAndFeel (nullptr); }

    juce::Image paint() { return host.paint (bar); }

    CustomLookAndFeel lnf;
    Host host{ lnf };
    juce::TabbedButtonBar bar{ juce::TabbedButtonBar::TabsAtTop };
};
} // namespace

TEST (MainTabBar, TabsFormOneInsetBarBelowTheGap)
{
    ThemeScope scope (1);
    ThreeTabBar tabs;
    // Painted through the host, so the bar uses its own look-and-feel but reads the red-metal
    // property from the host.
    const auto image = tabs.paint();
    const auto& p = ThemeManager::getInstance()->palette;
    EXPECT_TRUE (image.getPixelAt (8, 20).isTransparent()) << "the first tab starts 16 px in";
    EXPECT_TRUE (image.getPixelAt (292, 20).isTransparent()) << "the last tab ends 16 px early";
    EXPECT_TRUE (image.getPixelAt (150, 2).isTransparent()) << "the gap above the tabs stays free";
    EXPECT_TRUE (near (image.getPixelAt (105, 30), p.c2.overlaidWith (p.c10.withAlpha (0.14f))))
        << "the front tab (tinted: its fill alone is too close to the back tabs')";
    EXPECT_TRUE (near (image.getPixelAt (30, 30), p.c3.withMultipliedSaturation (0.9f))) << "a back tab";
}

// Which page is open shows in every theme. Where front and back tabs differ by less than 3:1
// ("Light" fills both white, "Dark" two close shades) the front tab carries the accent as a tint
// and a 2-px line along its bottom; on red metal its bronze gradient gets a gold line.
TEST (MainTabBar, TheFrontTabStandsOutInEveryTheme)
{
    // The fixture is built once; each loop pass only switches the theme and repaints.
    ThreeTabBar tabs;
    // The front tab's shape runs from y 5 to 36 (2 to 33 on red metal).
    const int frontX = 105, backX = 30, bodyY = 12;
    const juce::Colour gold (0xfff2ab52);
    for (int theme : { 1, 2, 3 })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        ThemeScope scope (theme);
        const auto& p = ThemeManager::getInstance()->palette;
        // The front tab's body ends 3 pixels higher on red metal, so the bottom line is sampled at
        // 31 there and at 34 elsewhere.
        const int bottomY = theme == 3 ? 31 : 34; // just above the outline
        const auto image = tabs.paint();
        const auto front = image.getPixelAt (frontX, bodyY), back = image.getPixelAt (backX, bodyY);
        const auto frontBottom = image.getPixelAt (frontX, bottomY);

        // Counts pixels within 8 levels of the accent c10. Themes 1 and 2 must draw some; theme 3
        // must draw none, since it marks the front tab with gold instead.
        int accentPixels = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                accentPixels += near (image.getPixelAt (x, y), p.c10, 8) ? 1 : 0;
        EXPECT_EQ (accentPixels > 0, theme != 3) << accentPixels << " pixels in the accent";

        if (theme != 3)
        {
            // The summed channel difference between front and back bodies must be at least 20, so
            // the two are visibly apart.
            EXPECT_GE (std::abs (front.getRed() - back.getRed()) + std::abs (front.getGreen() - back.getGreen())
                           + std::abs (front.getBlue() - back.getBlue()),
                       20)
                << front.toDisplayString (true) << " against " << back.toDisplayString (true);
            EXPECT_TRUE (near (front, p.c2.overlaidWith (p.c10.withAlpha (0.14f)))) << front.toDisplayString (true);
            EXPECT_TRUE (near (frontBottom, p.c10)) << frontBottom.toDisplayString (true);
            EXPECT_TRUE (near (image.getPixelAt (backX, bottomY), p.c3.withMultipliedSaturation (0.9f)))
                << "back tabs stay plain";
        }
        else
        {
            // The wood gradient of the front tab, ff81543a at its edges and ffc88b43 mid-way.
            EXPECT_TRUE (front.getRed() > front.getGreen() && front.getGreen() > front.getBlue())
                << front.toDisplayString (true);
            EXPECT_TRUE (near (frontBottom, gold)) << frontBottom.toDisplayString (true);
            // On red metal the back tabs draw nothing at the body height, leaving the surface
            // beneath visible.
            EXPECT_TRUE (back.isTransparent());
        }
    }
}

// The bar has no "mainTabBar" ID, so setting mainTabBarWidth must not change its tab's width.
// Checking that the width is not 301 rules out the shared width being used before the change as
// well.
TEST (MainTabBar, OtherBarsKeepTheBaseWidth)
{
    CustomLookAndFeel lnf;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lnf);
    bar.addTab ("Oscillator 1", juce::Colours::transparentBlack, -1);
    const int unshared = lnf.getTabButtonBestWidth (*bar.getTabButton (0), 30);
    lnf.mainTabBarWidth = 301;
    EXPECT_EQ (lnf.getTabButtonBestWidth (*bar.getTabButton (0), 30), unshared);
    EXPECT_NE (unshared, 301);
    bar.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (FlatAndWoodLooks, BoxesAndTicksFollowTheSurface)
{
    CustomLookAndFeel lnf;
    Host host (lnf);
    for (int theme : { 1, 2, 3 })
    {
        ThemeScope scope (theme);
        const auto& p = ThemeManager::getInstance()->palette;
        const bool redMetal = theme == 3;

        // The pixel at (4,12) lies inside the empty box near its left edge. On red metal it must
        // have red above green above blue; elsewhere it must be the c3 fill.
        auto box = makeCombo (nullptr, "");
        const auto boxPixel = host.paint (*box).getPixelAt (4, 12);
        if (redMetal)
        {
            EXPECT_TRUE (boxPixel.getRed() > boxPixel.getGreen() && boxPixel.getGreen() > boxPixel.getBlue())
                << "wood brown, got " << boxPixel.toDisplayString (true);
        }
        else
        {
            EXPECT_TRUE (near (boxPixel, p.c3)) << "theme " << theme;
        }

        juce::ToggleButton toggle;
        toggle.setSize (24, 24);
        toggle.setToggleState (true, juce::dontSendNotification);
        // The centre of a ticked 24x24 toggle must show the tick colour: gold on red metal, the
        // accent c10 elsewhere.
        const auto tick = host.paint (toggle).getPixelAt (12, 12);
        EXPECT_TRUE (near (tick, redMetal ? juce::Colour (0xfff2ab52) : p.c10)) << "theme " << theme;
    }
}

TEST (ThemeColours, PopupTextIsGoldOnlyInThemeThreeAndChildrenFollowThePalette)
{
    CustomLookAndFeel lnf;
    for (int theme : { 1, 2, 3 })
    {
        ThemeScope scope (theme);
        const auto& p = ThemeManager::getInstance()->palette;
        // The colours are read from lnf itself, so they must be reapplied after each theme switch.
        lnf.applyThemeColours();
        EXPECT_EQ (lnf.findColour (juce::PopupMenu::textColourId), theme == 3 ? juce::Colour (0xfff2ab52) : p.c6);
        EXPECT_EQ (lnf.findColour (juce::ComboBox::backgroundColourId), p.c3);
        EXPECT_EQ (lnf.findColour (juce::Slider::rotarySliderFillColourId), p.c19);

        juce::Component page;
        juce::Label label;
        juce::ComboBox box;
        juce::TextButton button;
        juce::ToggleButton toggle;
        juce::Slider slider;
        for (auto* c : std::initializer_list<juce::Component*>{ &label, &box, &button, &toggle, &slider })
            page.addChildComponent (c);
        // The thumb colour is set to red before recolouring, so any overwrite by recolourChildren
        // would show.
        slider.setColour (juce::Slider::thumbColourId, juce::Colours::red);

        // Works on the given page's children: label, box, button and toggle take palette colours,
        // while the slider's colour stays as set.
        CustomLookAndFeel::recolourChildren (page);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), p.c6);
        EXPECT_EQ (box.findColour (juce::ComboBox::backgroundColourId), p.c3);
        EXPECT_EQ (box.findColour (juce::ComboBox::outlineColourId), CustomLookAndFeel::controlEdgeColour (p));
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), p.c3);
        EXPECT_EQ (toggle.findColour (juce::ToggleButton::tickColourId), p.c10);
        EXPECT_EQ (slider.findColour (juce::Slider::thumbColourId), juce::Colours::red) << "sliders are left alone";
    }
}

//==============================================================================
TEST (LastTouched, AnOpenedListIsConsumedOnceAndOnlyByItsBox)
{
    CustomLookAndFeel lnf;
    juce::ComboBox box, other;
    juce::Label label;
    // lastTouchedComponent is static and shared across tests, so it is cleared before use.
    CustomLookAndFeel::lastTouchedComponent = nullptr;

    // Opening a box's popup options records that box as last touched. Only a consume call with
    // that same box returns true, and only once.
    lnf.getOptionsForComboBoxPopupMenu (box, label);
    EXPECT_FALSE (CustomLookAndFeel::consumeLastTouched (&other));
    EXPECT_FALSE (CustomLookAndFeel::consumeLastTouched (nullptr));
    EXPECT_TRUE (CustomLookAndFeel::consumeLastTouched (&box));
    EXPECT_FALSE (CustomLookAndFeel::consumeLastTouched (&box));

    {
        // The box is deleted at the end of this block while still recorded. The recorded pointer
        // is expected to read null afterwards, rather than point at freed memory.
        auto gone = std::make_unique<juce::ComboBox>();
        CustomLookAndFeel::setLastTouched (gone.get());
    }
    EXPECT_EQ (CustomLookAndFeel::lastTouchedComponent.get(), nullptr) << "a deleted box is forgotten";
}

TEST (PopupMenus, OpenInsideTheTargetsTopLevelComponent)
{
    CustomLookAndFeel lnf;
    juce::Component window, page;
    juce::ComboBox box;
    window.addChildComponent (page);
    page.addChildComponent (box);

    // The box sits two levels deep, and the menu's parent is expected to be the outermost
    // component, not the direct parent. Options without a target give nullptr.
    EXPECT_EQ (lnf.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&box)), &window);
    EXPECT_EQ (lnf.getParentComponentForMenuOptions (juce::PopupMenu::Options()), nullptr);
}

TEST (ShortNames, EveryModulationTargetKeepsADistinctShortName)
{
    // Runs over every name from makeModTargetNames. Each short name must be non-empty and no
    // longer than its source. The set rejects a repeated short name, so any two targets that
    // collapse to the same text fail.
    const auto names = makeModTargetNames();
    std::set<juce::String> seen;
    for (const auto& name : names)
    {
        const auto shortName = CustomLookAndFeel::shortTargetName (name);
        EXPECT_TRUE (shortName.isNotEmpty()) << name;
        EXPECT_LE (shortName.length(), name.length()) << name;
        EXPECT_TRUE (seen.insert (shortName).second) << name << " shares its short name " << shortName;
    }
}
