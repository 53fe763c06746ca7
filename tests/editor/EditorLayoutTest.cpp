/*
 * Checks the editor's layout against fixed numbers for each theme and tab, the canvas's child
 * order, and the uniform scale and centring of the 897 x 520 canvas. It also covers the
 * constrainer's limits, theme changes reaching every open editor and being undone, the display
 * mode following the tabs, and the Randomize/Mutate effects-reset request. Each test opens its
 * editor through OpenEditor with a chosen theme. Tab changes are followed by
 * dispatchPendingMessages because the tab bar reports them asynchronously. TopBar with
 * expectTopBar compares the seven top-bar controls at once against flatBar or raisedBar.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/HelpTexts.h"
#include "processor/PresetManager.h"
#include "support/MessagePump.h"

#include <cmath>

namespace
{
using R = juce::Rectangle<int>;

// The bounds of the seven top-bar controls, read relative to the editor's canvas.
struct TopBar
{
    R randomize, mutate, label, prev, box, next, save;
};

TopBar topBarOf (SynthAudioProcessorEditor& e)
{
    return { e.randomizeButton.getBounds(),  e.mutateButton.getBounds(), e.presetLabel.getBounds(),
             e.prevPresetButton.getBounds(), e.presetBox.getBounds(),    e.nextPresetButton.getBounds(),
             e.saveButton.getBounds() };
}

// One expectation per control, so a failure names the control that moved.
void expectTopBar (const TopBar& actual, const TopBar& expected)
{
    EXPECT_EQ (actual.randomize, expected.randomize);
    EXPECT_EQ (actual.mutate, expected.mutate);
    EXPECT_EQ (actual.label, expected.label);
    EXPECT_EQ (actual.prev, expected.prev);
    EXPECT_EQ (actual.box, expected.box);
    EXPECT_EQ (actual.next, expected.next);
    EXPECT_EQ (actual.save, expected.save);
}

// Layout for themes other than veduvOzuze: the buttons sit at y 17 and the preset label at x 498,
// y 12.
const TopBar flatBar{ { 30, 17, 80, 22 },   { 115, 17, 60, 22 }, { 498, 12, 52, 32 }, { 550, 17, 23, 22 },
                      { 576, 17, 200, 22 }, { 779, 17, 23, 22 }, { 810, 17, 60, 22 } };
// veduvOzuze layout: every control is 3 pixels higher (17 to 14, 12 to 9), and the label is 6
// pixels further left (498 to 492); the other x values match flatBar.
const TopBar raisedBar{ { 30, 14, 80, 22 },   { 115, 14, 60, 22 }, { 492, 9, 52, 32 }, { 550, 14, 23, 22 },
                        { 576, 14, 200, 22 }, { 779, 14, 23, 22 }, { 810, 14, 60, 22 } };
} // namespace

TEST (EditorLayout, ThemesByTabsPlaceTopBarStripDisplayAndTabs)
{
    struct Case
    {
        ThemeId theme;
        MainPage page;
        DisplayMode mode;
        R display;
        // Inset of the strip's label inside the strip: 4 in veduvOzuze, 0 otherwise.
        int stripInset;
    };
    constexpr auto osc = MainPage::oscillators, filters = MainPage::filters, settings = MainPage::settings;
    constexpr auto overviewMode = DisplayMode::overview, filterMode = DisplayMode::filters,
                   scopeMode = DisplayMode::scope;
    // The flat themes put the 191 x 191 panel one pixel around the 189 x 189 display rect (353
    // against 354). veduvOzuze uses a 157-high panel, widened on the oscillator page by 17 pixels
    // a side: 336 = 353 - 17 and 225 = 191 + 34.
    const Case cases[] = {
        { ThemeIds::dark, osc, overviewMode, { 353, 98, 191, 191 }, 0 },
        { ThemeIds::dark, filters, filterMode, { 353, 98, 191, 191 }, 0 },
        { ThemeIds::dark, settings, scopeMode, { 353, 98, 191, 191 }, 0 },
        { ThemeIds::light, osc, overviewMode, { 353, 98, 191, 191 }, 0 },
        { ThemeIds::light, filters, filterMode, { 353, 98, 191, 191 }, 0 },
        { ThemeIds::light, settings, scopeMode, { 353, 98, 191, 191 }, 0 },
        { ThemeIds::veduvOzuze, osc, overviewMode, { 336, 110, 225, 157 }, 4 },
        { ThemeIds::veduvOzuze, filters, filterMode, { 353, 110, 191, 157 }, 4 },
        { ThemeIds::veduvOzuze, settings, scopeMode, { 353, 110, 191, 157 }, 4 },
    };
    // Seven tabs share 900 pixels: four of 129 and three of 128, abutting.
    const int tabX[] = { 0, 129, 258, 387, 516, 644, 772, 900 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("theme " + juce::String (c.theme) + ", tab " + juce::String (tabIndexOf (c.page)));
        OpenEditor e (c.theme);
        e->tabs.setCurrentTabIndex (tabIndexOf (c.page));
        dispatchPendingMessages(); // the tab bar reports its change asynchronously

        // The top bar depends only on the theme, not on the tab shown.
        expectTopBar (topBarOf (*e), c.theme == ThemeIds::veduvOzuze ? raisedBar : flatBar);
        EXPECT_EQ (e->topBarRect, R (16, 8, 868, 40));
        EXPECT_EQ (e->messageStrip.getBounds(), R (15, 476, 870, 38));
        EXPECT_EQ (e->messageStrip.getLabelInset(), c.stripInset);
        EXPECT_EQ (e->displayRect, R (354, 99, 189, 189));
        EXPECT_EQ (e->displayPanel.getBounds(), c.display);
        EXPECT_EQ (e->displayPanel.getMode(), c.mode);
        EXPECT_EQ (e->tabs.getBounds(), R (0, 48, 897, 472));
        // The save dialog covers the whole 897 x 520 canvas, hidden until used.
        EXPECT_EQ (e->savePresetDialog->getBounds(), R (0, 0, 897, 520));
        EXPECT_EQ (e->lookAndFeel.mainTabBarWidth, 900);

        auto& bar = e->tabs.getTabbedButtonBar();
        EXPECT_EQ (bar.getComponentID(), "mainTabBar");
        EXPECT_EQ ((int) bar.getProperties()["panelGap"], 5);
        ASSERT_EQ (bar.getNumTabs(), 7);
        for (int i = 0; i < 7; ++i)
        {
            const auto b = bar.getTabButton (i)->getBounds();
            EXPECT_EQ (b.getX(), tabX[i]) << "tab " << i;
            EXPECT_EQ (b.getRight(), tabX[i + 1]) << "tab " << i;
            // The tab buttons are 38 high, matching the tab bar height taken from the 472-high
            // tabs.
            EXPECT_EQ (b.getHeight(), 38);
        }
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (e->tabs.getTabContentComponent (i)->getBounds().withPosition (0, 0), R (0, 0, 897, 434));
    }
}

TEST (EditorLayout, PagesAndControlsInTheirOrder)
{
    OpenEditor e (ThemeIds::dark);
    const char* names[] = { "Oscillators", "Filters", "FX", "EQ", "LFOs", "Envelopes", "Settings" };
    const auto tabNames = e->tabs.getTabNames();
    ASSERT_EQ (tabNames.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (tabNames[i], names[i]);

    // Canvas children in z-order from back to front: tabs at the bottom, and the save dialog last
    // so it lies over everything.
    const juce::Component* expected[] = { &e->tabs,
                                          &e->messageStrip,
                                          &e->displayPanel,
                                          &e->presetLabel,
                                          &e->presetBox,
                                          &e->randomizeButton,
                                          &e->mutateButton,
                                          &e->prevPresetButton,
                                          &e->nextPresetButton,
                                          &e->saveButton,
                                          e->savePresetDialog.get() };
    ASSERT_EQ (e->canvas.getNumChildComponents(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (e->canvas.getChildComponent (i), expected[i]) << "child " << i;
    EXPECT_FALSE (e->savePresetDialog->isVisible());
    EXPECT_EQ (e->randomizeButton.getButtonText(), "Randomize");
    EXPECT_EQ (e->mutateButton.getButtonText(), "Mutate");
    EXPECT_EQ (e->presetLabel.getText(), "Preset");
    EXPECT_EQ (e->saveButton.getButtonText(), "Save") << "the default preset is a factory preset";
    EXPECT_EQ (e->presetBox.getNumItems(), e.processor.presetManager->presetNames.size());
    // Combo box item IDs start at 1, so the preset index is offset by one.
    EXPECT_EQ (e->presetBox.getSelectedId(), e.processor.presetManager->currentIndex.load() + 1);
}

TEST (EditorLayout, CanvasIsScaledUniformlyAndCentred)
{
    struct Case
    {
        int width, height;
        float scale, dx, dy;
    };
    // Scale is the smaller of width / 897 and height / 520, and the spare space is split evenly.
    // For 1000 x 520 the scale is 1 and dx is (1000 - 897) / 2 = 51.5. For 673 x 390 it is
    // min(0.7503, 0.75) = 0.75, giving dx (673 - 672.75) / 2 = 0.125.
    const Case cases[] = {
        { 807, 468, 807.0f / 897.0f, 0.0f, (468.0f - 520.0f * 807.0f / 897.0f) / 2.0f }, // 0.8997 fills it
        { 1000, 520, 1.0f, 51.5f, 0.0f }, // bands at the sides
        { 673, 390, 0.75f, 0.125f, 0.0f },
        { 1794, 1040, 2.0f, 0.0f, 0.0f },
    };
    OpenEditor e (ThemeIds::veduvOzuze);
    // This theme opens at 807 x 468, the first case, where width sets the scale.
    EXPECT_EQ (e->getWidth(), 807);
    EXPECT_EQ (e->getHeight(), 468);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        e->setSize (c.width, c.height);
        const auto t = e->canvas.getTransform();
        EXPECT_NEAR (t.mat00, c.scale, 1e-6);
        EXPECT_NEAR (t.mat11, c.scale, 1e-6);
        EXPECT_EQ (t.mat01, 0.0f);
        EXPECT_EQ (t.mat10, 0.0f);
        EXPECT_NEAR (t.mat02, c.dx, 1e-3);
        EXPECT_NEAR (t.mat12, c.dy, 1e-3);
        // Resizing changes only the transform; the canvas keeps its design size.
        EXPECT_EQ (e->canvas.getBounds(), R (0, 0, 897, 520));
    }
    EXPECT_NEAR (807.0f / 897.0f, 0.8997f, 1e-4f);
}

TEST (EditorLayout, ConstrainerKeepsLimitsAndAspectRatio)
{
    OpenEditor e (ThemeIds::dark);
    auto* constrainer = e->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_TRUE (e->isResizable());
    // 897 / 520 is exactly 1.725, so every allowed size matches the canvas's shape. The limits are
    // 0.75x and 2x of it, rounded.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.725);
    EXPECT_EQ (constrainer->getMinimumWidth(), 673);
    EXPECT_EQ (constrainer->getMinimumHeight(), 390);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1794);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1040);

    const R asked[] = {
        { 0, 0, 300, 200 }, { 0, 0, 4000, 3000 }, { 0, 0, 1000, 520 }, { 0, 0, 900, 900 }, { 0, 0, 1500, 500 }
    };
    for (const auto& request : asked)
    {
        auto bounds = request;
        // The two trues stretch the bottom and right edges, as a corner drag does.
        constrainer->checkBounds (bounds, e->getBounds(), {}, false, false, true, true);
        SCOPED_TRACE (request.toString() + " -> " + bounds.toString());
        EXPECT_GE (bounds.getWidth(), 673);
        EXPECT_LE (bounds.getWidth(), 1794);
        EXPECT_GE (bounds.getHeight(), 390);
        EXPECT_LE (bounds.getHeight(), 1040);
        // Integer rounding allows a small deviation from 1.725.
        EXPECT_NEAR ((double) bounds.getWidth() / bounds.getHeight(), 1.725, 0.01);
    }
}

TEST (EditorLayout, NoSizeLeavesTheCanvasTransformAlone)
{
    // Built in theme 3, the first tab change lays out before the editor has any size.
    OpenEditor e (ThemeIds::veduvOzuze);
    const auto before = e->canvas.getTransform();
    EXPECT_FALSE (before.isSingularity());

    // A zero width or height would give a zero scale; the editor must keep the transform it had.
    for (const auto& size : { R (0, 0, 0, 0), R (0, 0, 0, 468), R (0, 0, 807, 0) })
    {
        e->setBounds (size);
        // Called directly as well, so every size is laid out even where setBounds would not
        // trigger it.
        e->resized();
        EXPECT_FALSE (e->canvas.getTransform().isSingularity());
        EXPECT_EQ (e->canvas.getTransform(), before);
    }
}

TEST (EditorLayout, SwitchingToThemeThreeAndBackMovesAndRestoresEverything)
{
    OpenEditor e (ThemeIds::light);
    auto& manager = *ThemeManager::getInstance();
    const auto flatDisplay = e->displayPanel.getBounds();

    // setTheme updates an open editor at once, with no message dispatch.
    manager.setTheme (ThemeIds::veduvOzuze);
    EXPECT_TRUE ((bool) e->getProperties()["redMetalSurface"]);
    expectTopBar (topBarOf (*e), raisedBar);
    EXPECT_EQ (e->displayPanel.getBounds(), R (336, 110, 225, 157));
    // veduvOzuze makes the tab backgrounds transparent, so the surface behind them shows through.
    EXPECT_EQ (e->tabs.getTabBackgroundColour (0), juce::Colours::transparentBlack);
    EXPECT_EQ (e->tabs.findColour (juce::TabbedComponent::backgroundColourId), juce::Colours::transparentBlack);

    manager.setTheme (ThemeIds::dark);
    EXPECT_FALSE ((bool) e->getProperties()["redMetalSurface"]);
    expectTopBar (topBarOf (*e), flatBar);
    EXPECT_EQ (e->displayPanel.getBounds(), flatDisplay);
    // Returning to dark restores the palette colours, not just the bounds.
    EXPECT_EQ (e->tabs.getTabBackgroundColour (3), manager.palette.c1);
    EXPECT_EQ (e->messageStrip.getLabel().findColour (juce::Label::textColourId), manager.palette.c6);
    EXPECT_EQ (e->randomizeButton.findColour (juce::TextButton::buttonColourId), manager.palette.c3);
}

TEST (EditorLayout, DisplayModeFollowsTheTabs)
{
    OpenEditor e (ThemeIds::veduvOzuze);
    const std::pair<MainPage, DisplayMode> pages[] = { { MainPage::settings, DisplayMode::scope },
                                                       { MainPage::effects, DisplayMode::effects },
                                                       { MainPage::oscillators, DisplayMode::overview },
                                                       { MainPage::envelopes, DisplayMode::envelope },
                                                       { MainPage::filters, DisplayMode::filters },
                                                       { MainPage::eq, DisplayMode::eq },
                                                       { MainPage::lfos, DisplayMode::lfo } };
    for (const auto& [page, mode] : pages)
    {
        e->tabs.setCurrentTabIndex (tabIndexOf (page));
        dispatchPendingMessages();
        // The page name is printed on a failure.
        EXPECT_EQ (e->displayPanel.getMode(), mode) << mainPageNames[(size_t) tabIndexOf (page)];
    }
    e->tabs.setCurrentTabIndex (tabIndexOf (MainPage::oscillators));
    dispatchPendingMessages();
    // Only the oscillator page widens the veduvOzuze display panel.
    EXPECT_EQ (e->displayPanel.getBounds(), R (336, 110, 225, 157)) << "wider on the oscillator page";
    e->tabs.setCurrentTabIndex (tabIndexOf (MainPage::lfos));
    dispatchPendingMessages();
    EXPECT_EQ (e->displayPanel.getBounds(), R (353, 110, 191, 157));
}

TEST (EditorLayout, ASecondEditorFollowsTheFirstsThemeChange)
{
    OpenEditor first (ThemeIds::veduvOzuze);
    SynthAudioProcessor otherProcessor;
    std::unique_ptr<SynthAudioProcessorEditor> second (
        dynamic_cast<SynthAudioProcessorEditor*> (otherProcessor.createEditor()));

    // The second editor never had a theme set, yet it follows the change.
    ThemeManager::getInstance()->setTheme (ThemeIds::light);
    for (auto* e : { first.editor.get(), second.get() })
    {
        EXPECT_FALSE ((bool) e->getProperties()["redMetalSurface"]);
        expectTopBar (topBarOf (*e), flatBar);
    }
    // Closing the second editor must detach it from the theme manager before the next change.
    second.reset();
    ThemeManager::getInstance()->setTheme (ThemeIds::veduvOzuze); // the closed editor is not called
    expectTopBar (topBarOf (*first), raisedBar);
}

TEST (EditorLayout, RandomizeAndMutateReportAndRequestAnEffectsReset)
{
    OpenEditor e (ThemeIds::dark);
    // Cleared first, since opening the editor may already have set it.
    e.processor.effectsResetRequested.store (false);

    e->randomizeButton.triggerClick(); // delivered as a posted click
    dispatchPendingMessages();
    EXPECT_TRUE (e.processor.effectsResetRequested.load());
    // startsWith allows for any long help appended after the message.
    EXPECT_TRUE (e->getStripText().startsWith ("Randomized everything."));
    EXPECT_EQ (e->messageStrip.getText(), e->getStripText());

    e.processor.effectsResetRequested.store (false);
    e->mutateButton.triggerClick();
    dispatchPendingMessages();
    EXPECT_FALSE (e.processor.effectsResetRequested.load()) << "Mutate keeps the tails";
    const auto helpText = lookupHelpText ("action.mutate");
    // Built like stripTextOf: the message alone, or the message, " - " and the long help.
    EXPECT_EQ (e->getStripText(),
               helpText.isEmpty() ? juce::String ("Mutated everything.") : "Mutated everything. - " + helpText);
}
