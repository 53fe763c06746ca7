/*
 * Renders the editor offscreen and checks pixels against the theme palette, the scaled faceplate
 * image, or a second render of the same editor with one control's text removed. Each test opens an
 * OpenEditor for a theme, sizes it, snapshots it and probes fixed points or areas. inkOf hides and
 * restores text through a caller's callback, so each probe leaves the control as it found it. The
 * last test records the image decode count after every page has painted once, then repaints under
 * theme switches and expects the count unchanged.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/EditorImages.h"
#include "support/MessagePump.h"

#include <functional>

// Pixel probes of the whole editor painted into an image (no display needed). At 897 x 520
// the canvas is unscaled, so design coordinates are image coordinates.

namespace
{
// Scale 1.0 gives one image pixel per component pixel, so editor coordinates can index the image
// directly.
juce::Image render (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

// Sum of per-channel RGB differences, alpha ignored, from 0 to 765; black against white gives 765.
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
        + std::abs (a.getBlue() - b.getBlue());
}

// Pixels inside area that change when the control's text is removed: the text's ink.
int inkOf (juce::Component& editor, juce::Rectangle<int> area, const std::function<void (bool)>& showText)
{
    // Render with text, hide it, render again, then restore; the callback must put the text back
    // or later probes measure an empty control.
    const auto with = render (editor);
    showText (false);
    const auto without = render (editor);
    showText (true);
    int ink = 0;
    // A pixel counts as ink only when its channels differ by more than 60 in total, so a change of
    // 20 on each of the three channels is not counted.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (distance (with.getPixelAt (x, y), without.getPixelAt (x, y)) > 60)
                ++ink;
    return ink;
}

void expectInkEverywhere (SynthAudioProcessorEditor& e)
{
    // The message gives the strip text for the strip probe to remove.
    e.setSize (897, 520);
    e.showMessage ("Randomized everything.", "");

    for (auto* button :
         { &e.randomizeButton, &e.mutateButton, &e.prevPresetButton, &e.nextPresetButton, &e.saveButton })
    {
        const auto text = button->getButtonText();
        EXPECT_GT (inkOf (e, button->getBounds(), [&] (bool show) { button->setButtonText (show ? text : ""); }), 10)
            << "button " << text;
    }

    const auto labelText = e.presetLabel.getText();
    EXPECT_GT (inkOf (e, e.presetLabel.getBounds(),
                      [&] (bool show) { e.presetLabel.setText (show ? labelText : "", juce::dontSendNotification); }),
               20);

    // Setting id 0 empties the box's shown text, so a selected item is needed for the text to
    // disappear.
    const int item = e.presetBox.getSelectedId();
    ASSERT_GT (item, 0);
    EXPECT_GT (inkOf (e, e.presetBox.getBounds(),
                      [&] (bool show) { e.presetBox.setSelectedId (show ? item : 0, juce::dontSendNotification); }),
               20)
        << "preset box";

    const auto stripText = e.messageStrip.getText();
    EXPECT_GT (
        inkOf (e, e.messageStrip.getBounds(), [&] (bool show) { e.messageStrip.setText (show ? stripText : ""); }), 50)
        << "message strip";

    auto& bar = e.tabs.getTabbedButtonBar();
    for (int i = 0; i < bar.getNumTabs(); ++i)
    {
        const auto name = bar.getTabNames()[i];
        // Button bounds are relative to the tab bar; only a vertical shift by the tabbed
        // component's y is applied to reach editor coordinates.
        const auto area = bar.getTabButton (i)->getBounds().translated (0, e.tabs.getY());
        EXPECT_GT (inkOf (e, area, [&] (bool show) { bar.setTabName (i, show ? name : ""); }), 20) << "tab " << name;
    }
}
} // namespace

TEST (EditorPaint, BandsBesideTheCanvasShowTheWindowColour)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        // At 1000 wide the 897-wide canvas leaves bands beside it; (10, 260) lies in the left band
        // and (990, 5) in the right.
        e->setSize (1000, 520);
        const auto image = render (*e);
        const auto expected = theme == ThemeIds::veduvOzuze
            ? EditorImages::acquire()->get (EditorImage::faceplate).getPixelAt (0, 0)
            : ThemeManager::getInstance()->palette.c0;
        EXPECT_EQ (image.getPixelAt (10, 260), expected);
        EXPECT_EQ (image.getPixelAt (990, 5), expected);
    }
}

TEST (EditorPaint, FlatThemesDrawTheTopBarAndPanelsAndNoFaceplate)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        e->setSize (897, 520);
        const auto image = render (*e);
        const auto& p = ThemeManager::getInstance()->palette;
        EXPECT_EQ (image.getPixelAt (450, 3), p.c0) << "above the top bar";
        EXPECT_EQ (image.getPixelAt (450, 44), p.c2) << "inside the top bar";
        // The 1-px outline straddles y 8: the rows either side are part outline colour.
        const auto edge = image.getPixelAt (450, 8);
        // The sampled row straddles the outline, so it is only required to be nearer the outline
        // colour c4 than the panel fill c2 is.
        EXPECT_LT (distance (edge, p.c4), distance (p.c2, p.c4)) << "top-bar outline";
        EXPECT_LT (distance (image.getPixelAt (16, 28), p.c4), distance (p.c2, p.c4)) << "left outline";
        EXPECT_EQ (image.getPixelAt (160, 250), p.c2) << "left page panel";
    }
}

TEST (EditorPaint, ThemeThreeShowsTheFaceplateBehindTheRedMetalPanel)
{
    OpenEditor e (ThemeIds::veduvOzuze);
    e->setSize (897, 520);
    const auto image = render (*e);

    // The faceplate is scaled to the editor's size, so both images can be compared point by point.
    juce::Image faceplate (juce::Image::ARGB, 897, 520, true);
    {
        // The Graphics is scoped so drawing finishes before the image is read.
        juce::Graphics g (faceplate);
        g.drawImage (EditorImages::acquire()->get (EditorImage::faceplate), faceplate.getBounds().toFloat());
    }
    int matching = 0, probes = 0;
    // Below the middle band, between the oscillator page's amplitude envelope and Drift knobs.
    for (int y = 380; y < 470; y += 10)
        for (int x = 395; x < 500; x += 10)
        {
            ++probes;
            // Nine rows by eleven columns give 99 probes; a distance under 12 allows small
            // resampling differences.
            if (distance (image.getPixelAt (x, y), faceplate.getPixelAt (x, y)) < 12)
                ++matching;
        }
    EXPECT_EQ (matching, probes) << "the faceplate shows where no control is";

    const auto centre = image.getPixelAt (448, 330);
    EXPECT_GT (centre.getRed(), centre.getBlue()) << "the red-metal panel of the page";
    EXPECT_NE (image.getPixelAt (450, 44), ThemeManager::getInstance()->palette.c2) << "no flat top bar";
}

TEST (EditorPaint, EveryTextBearingControlHasInkInEveryTheme)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        expectInkEverywhere (*e);
    }
}

TEST (EditorPaint, TextStillHasInkAfterAnEditorWasCreatedAndDestroyed)
{
    {
        // The first editor is painted and destroyed, then pumped so its teardown messages run
        // before the second is built.
        OpenEditor first (ThemeIds::veduvOzuze);
        render (*first);
    }
    pumpMessagesFor (50);
    OpenEditor second (ThemeIds::veduvOzuze);
    expectInkEverywhere (*second);
}

TEST (EditorPaint, PaintingAnOpenEditorDecodesNoImage)
{
    OpenEditor e (ThemeIds::veduvOzuze);
    e->setSize (897, 520);
    // The first paint of each page may decode what that page shows first.
    for (int tab = 0; tab < numMainPages; ++tab)
    {
        // This first pass lets each page decode what it shows first, outside the count.
        e->tabs.setCurrentTabIndex (tab);
        dispatchPendingMessages();
        render (*e);
    }
    // The theme list returns to veduvOzuze twice, so those repaints must reuse images already
    // decoded.
    const int decodes = EditorImages::decodeCount();
    for (const auto theme : { ThemeIds::dark, ThemeIds::veduvOzuze, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        ThemeManager::getInstance()->setTheme (theme);
        for (int tab = 0; tab < numMainPages; ++tab)
        {
            e->tabs.setCurrentTabIndex (tab);
            dispatchPendingMessages();
            render (*e);
        }
    }
    // Pumping lets timers and posted messages run before the final paint, so late decodes are
    // counted too.
    pumpMessagesFor (20);
    render (*e);
    EXPECT_EQ (EditorImages::decodeCount(), decodes);
}
