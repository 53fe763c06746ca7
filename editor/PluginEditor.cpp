/*
 * Builds the editor's shell (top bar, preset bar, tabs, strip, display panel, save dialog) and
 * lays it out on a canvas of fixed design size that is scaled into the window. Construction runs
 * buildShell, then the pages are built, then buildCanvas. Teardown runs releaseShell and
 * releaseThemeAndLooks. resized scales and centres the canvas, then places the top bar, strip,
 * display square and open preset list in design units from the shared grid metrics.
 * updateForCurrentTab records in the editor's "redMetalSurface" property whether the red-metal
 * theme covers the current page, and lays out again when that flips. themeChanged recolours
 * everything and then re-runs both.
 */
#include "editor/PluginEditor.h"

#include "editor/DropdownPlacement.h"
#include "editor/EditorImages.h"
#include "editor/PageLayout.h"
#include "processor/PresetManager.h"

#include <cmath>

// The constructor and destructor, and everything else that touches the page classes, live in
// editor/EditorPageAssembly.cpp, the one editor file that includes the pages.

namespace
{
const ThemeManager& theme() { return *ThemeManager::getInstance(); }

// The page area's metrics; the editor lays its own controls out on the same grid.
TabLayoutMetrics editorMetrics()
{
    // Recomputed on each call; resized derives the top bar width, the strip position and the
    // display square from it.
    return TabLayoutMetrics::recompute (SynthAudioProcessorEditor::designWidth, 434, 700.0f, 400.0f, 45, 0.9f, 0.96525f,
                                        1.5f);
}
} // namespace

//==============================================================================
// The parts of construction that need no page type; the pages are built between the two.
void SynthAudioProcessorEditor::buildShell()
{
    // Set first, so components added below without a look and feel of their own draw with the
    // editor's.
    setLookAndFeel (&lookAndFeel);
    savePresetDialog = std::make_unique<SavePresetDialog>();
    // The true flag delivers presses on every nested child, so a touch on any control reaches
    // TouchHelpListener::mouseDown.
    addMouseListener (&touchHelpListener, true);
    // 100 ms, the 10 Hz tick that drives the hover help while the editor shows.
    startTimer (shownTickMs);
    addAndMakeVisible (canvas);
    // Removed again first thing in releaseThemeAndLooks.
    ThemeManager::getInstance()->addListener (this);
}

void SynthAudioProcessorEditor::buildCanvas()
{
    canvas.addAndMakeVisible (tabs);
    canvas.addAndMakeVisible (messageStrip);
    canvas.addAndMakeVisible (displayPanel);
    displayPanel.onMessage = [this] (const juce::String& text, const juce::String& helpKey)
    { showMessage (text, helpKey); };

    // (The oscillator page's inner tab bar is followed from where the pages are built.)
    tabs.getTabbedButtonBar().addChangeListener (this);
    // Theme 3 may already lay out here, before the window has a size.
    updateForCurrentTab();

    presetLabel.setText ("Preset", juce::dontSendNotification);
    presetLabel.setJustificationType (juce::Justification::centredRight);
    canvas.addAndMakeVisible (presetLabel);
    presetBox.setLookAndFeel (&lookAndFeel);
    refreshPresetBox();
    presetBox.onChange = [this] { presetBoxChanged(); };
    // Replaces the box's own popup with a list drawn inside the canvas.
    presetBox.popupHandler = [this] { showPresetDropdown(); };
    canvas.addAndMakeVisible (presetBox);

    styleTopBarButton (randomizeButton, "Randomize");
    styleTopBarButton (mutateButton, "Mutate");
    styleTopBarButton (prevPresetButton, "<");
    styleTopBarButton (nextPresetButton, ">");
    randomizeButton.onClick = [this] { randomizeEverything(); };
    mutateButton.onClick = [this] { mutateEverything(); };
    prevPresetButton.onClick = [this] { stepPreset (-1); };
    nextPresetButton.onClick = [this] { stepPreset (1); };

    // Providers are lambdas, so the help reads the preset name and the save caption as they are
    // when asked, not when registered.
    registerHelp (&presetBox, [this] { return HelpMessage{ "Preset: " + presetBox.getText(), "action.preset" }; });
    registerHelpText (&randomizeButton, "Randomize", "action.randomize");
    registerHelpText (&mutateButton, "Mutate", "action.mutate");
    registerHelpText (&prevPresetButton, "Previous preset", "action.previousPreset");
    registerHelpText (&nextPresetButton, "Next preset", "action.nextPreset");
    registerHelp (&saveButton, [this] { return HelpMessage{ saveButton.getButtonText(), "action.presetSave" }; });

    styleTopBarButton (saveButton, "Save");
    // Must follow styleTopBarButton, which sets the caption to "Save"; in the other order this
    // caption would be overwritten.
    updateSaveButtonText();
    saveButton.onClick = [this] { openSavePresetDialog(); };
    savePresetDialog->onAction = [this] (int action, const juce::String& name)
    { return handlePresetDialogAction (action, name); };
    // Added hidden; resized sizes it to the whole canvas so it covers everything once shown.
    canvas.addChildComponent (*savePresetDialog);

    // The host may resize (0.75 to 2 times the design size); a corner resizer shows.
    setResizable (true, true);
    // 673 to 1794 wide is 0.75 to 2 times 897, and the ratio 1.725 is about 897/520, so the window
    // keeps the canvas's shape and the bands paint fills stay thin.
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    if (auto* bounds = getConstrainer())
        bounds->setFixedAspectRatio (aspectRatio);
    // Comes last: the layout it triggers uses every child above, including savePresetDialog.
    setSize (initialWidth, initialHeight);
}

void SynthAudioProcessorEditor::addPageTab (juce::Component& page, MainPage which)
{
    // Tab indices must equal MainPage positions: the page whose tabIndexOf is 2 must be the third
    // added. The false argument leaves ownership with the editor's unique_ptrs.
    jassert (tabs.getNumTabs() == tabIndexOf (which));
    tabs.addTab (mainPageNames[(size_t) tabIndexOf (which)], theme().palette.c1, &page, false);
}

void SynthAudioProcessorEditor::styleTabs()
{
    tabs.setTabBarDepth (38);
    tabs.setOutline (0);
    tabs.setColour (juce::TabbedComponent::backgroundColourId, theme().palette.c1);
    tabs.getTabbedButtonBar().setComponentID ("mainTabBar");
}

void SynthAudioProcessorEditor::styleTopBarButton (juce::TextButton& button, const juce::String& text)
{
    const auto& palette = theme().palette;
    button.setButtonText (text);
    // Every component given lookAndFeel drops it again in releaseThemeAndLooks.
    button.setLookAndFeel (&lookAndFeel);
    button.setColour (juce::TextButton::buttonColourId, palette.c3);
    button.setColour (juce::TextButton::textColourOffId, palette.c6);
    canvas.addAndMakeVisible (button);
}

// Destruction steps that need no page type, in order after the timer and the touch listener.
void SynthAudioProcessorEditor::releaseShell() { tabs.getTabbedButtonBar().removeChangeListener (this); }

void SynthAudioProcessorEditor::releaseThemeAndLooks()
{
    // The panels go before the look and feel is detached, and the editor's own comes last.
    ThemeManager::getInstance()->removeListener (this);
    groupedPanel.reset();
    presetPanel.reset();
    comboPanel.reset();
    for (auto* button : { &randomizeButton, &mutateButton, &prevPresetButton, &nextPresetButton, &saveButton })
        button->setLookAndFeel (nullptr);
    presetBox.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

//==============================================================================
bool SynthAudioProcessorEditor::isRedMetal() const { return isOnRedMetalSurface (this); }

void SynthAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Only the bands the canvas leaves free need the fill; a pixel row is kept on every side
    // of the canvas, whose edges may fall between pixels.
    const auto canvasArea = getLocalArea (&canvas, canvas.getLocalBounds().toFloat());
    // For a canvas spanning 10.4 to 900.6 in the window, the excluded span is 12 to 899, so the
    // partly covered edge pixels are still filled.
    const auto covered = juce::Rectangle<int>::leftTopRightBottom (
        (int) std::ceil (canvasArea.getX()) + 1, (int) std::ceil (canvasArea.getY()) + 1,
        (int) std::floor (canvasArea.getRight()) - 1, (int) std::floor (canvasArea.getBottom()) - 1);
    // In a window too small to cover any pixel fully, the whole window is filled.
    if (! covered.isEmpty())
        g.excludeClipRegion (covered);

    if (isRedMetal())
        g.fillAll (EditorImages::acquire()->get (EditorImage::faceplate).getPixelAt (0, 0));
    else
        g.fillAll (theme().palette.c0);
}

SynthAudioProcessorEditor::Canvas::Canvas (SynthAudioProcessorEditor& owner)
    : editor (owner)
{
    // The surface itself holds the keyboard focus when no control should: a closed dropdown
    // list or dialog hands it back here, and the surface uses no key. Otherwise the framework
    // would pass it on to whichever control comes first, where arrow keys would change a value
    // without any visible mark.
    setWantsKeyboardFocus (true);
}

void SynthAudioProcessorEditor::Canvas::paint (juce::Graphics& g)
{
    const auto& bar = editor.topBarRect;
    // The layer key is built from the red-metal flag and the top bar rectangle that
    // paintBackground draws from.
    const auto key =
        CachedLayer::keyOf ({ editor.isRedMetal() ? 1 : 0, bar.getX(), bar.getY(), bar.getWidth(), bar.getHeight() });
    background.draw (g, *this, key, [this] (juce::Graphics& layer) { paintBackground (layer); });
}

void SynthAudioProcessorEditor::Canvas::paintBackground (juce::Graphics& g)
{
    const auto& palette = theme().palette;
    g.fillAll (palette.c0);
    if (editor.isRedMetal())
    {
        const auto& faceplate = EditorImages::acquire()->get (EditorImage::faceplate);
        // Drawn at design size; the canvas transform scales it into the window.
        g.drawImage (faceplate, juce::Rectangle<float> (0.0f, 0.0f, (float) designWidth, (float) designHeight),
                     juce::RectanglePlacement::stretchToFit);
        return;
    }

    // topBarRect is empty until the first resized; nothing is drawn then.
    if (editor.topBarRect.getWidth() >= 1 && editor.topBarRect.getHeight() >= 1)
    {
        const auto bar = editor.topBarRect.toFloat();
        g.setColour (palette.c2);
        g.fillRoundedRectangle (bar, 6.0f);
        g.setColour (palette.c4);
        g.drawRoundedRectangle (bar, 6.0f, 1.0f);
    }
}

//==============================================================================
void SynthAudioProcessorEditor::resized()
{
    canvas.repaint();
    const int W = getWidth(), H = getHeight();
    // Before the host gives a size the scale would be 0 and the transform singular.
    if (W >= 1 && H >= 1)
    {
        // For 807 x 468, s = min(0.8997, 0.9) = 0.8997. The canvas is then 807 x 467.8, offset by
        // 0 and about 0.1, and paint fills that sliver.
        const float s = juce::jmin ((float) W / (float) designWidth, (float) H / (float) designHeight);
        canvas.setTransform (juce::AffineTransform::scale (s).translated (
            ((float) W - (float) designWidth * s) / 2.0f, ((float) H - (float) designHeight * s) / 2.0f));
        // The bounds stay at design size; only the transform scales, so every child is placed in
        // design units.
        canvas.setBounds (0, 0, designWidth, designHeight);
    }

    tabs.setTabBarDepth (38);
    const auto m = editorMetrics();
    // The width of nine grid cells less one gap.
    const int w = 9 * m.cellWidth - m.gap;

    topBarRect = { 16, 8, w, 40 };
    layoutTopBar (w);

    const bool red = isRedMetal();
    // jmax keeps the width at 0 or more when the metrics are very small.
    messageStrip.setBounds (15, 4 * m.cellHeight + m.gap - 2 + 85, juce::jmax (0, w + 2), 38);
    messageStrip.setLabelInset (red ? 4 : 0);

    // A square of side two cell heights less a gap, centred horizontally on 4.5 cells + 16 - gap.
    const int L = 2 * m.cellHeight - m.gap;
    displayRect = { juce::roundToInt (4.5f * (float) m.cellWidth + 16.0f - (float) m.gap) - L / 2,
                    juce::roundToInt (10.0f * m.scale) + 84 + m.gap, L, L };
    layoutDisplayPanel();

    savePresetDialog->setBounds (canvas.getLocalBounds());
    // Only non-null while the preset list is open. Its anchor comes from the prev/next buttons, so
    // layoutTopBar must run before this.
    if (presetPanel != nullptr)
    {
        presetPanel->setBounds (canvas.getLocalBounds());
        presetPanel->setAnchor (
            DropdownPlacement::presetListAnchor (prevPresetButton.getBounds(), nextPresetButton.getBounds()),
            DropdownPlacement::presetListTop, DropdownPlacement::listBottom);
    }

    tabs.getTabbedButtonBar().getProperties().set ("panelGap", m.gap);
    // The top bar's width plus its 16-unit inset on each side.
    lookAndFeel.mainTabBarWidth = w + 32;
    // 48 + 472 = 520, so the tabs fill the canvas below the top bar.
    tabs.setBounds (0, 48, designWidth, 472);
}

void SynthAudioProcessorEditor::layoutTopBar (int w)
{
    // Cut from the right: Save 60, gap 8, a 304 group, then Randomize 80, gap 5 and Mutate 60 from
    // the left.
    auto band = juce::Rectangle<int> (30, 17, juce::jmax (0, w - 28), 22);
    const auto save = band.removeFromRight (60);
    band.removeFromRight (8);
    auto group = band.removeFromRight (304);
    // At full width the row is 252 and the label gets the other 52. In a narrower group the row
    // takes all of it and the label gets nothing.
    auto row = group.removeFromRight (juce::jmin (group.getWidth(), 252));
    const auto label = group.withY (12).withHeight (32);
    const auto prev = row.removeFromLeft (23);
    row.removeFromLeft (3);
    const auto next = row.removeFromRight (23);
    row.removeFromRight (3);
    // The remainder: 252 - 23 - 3 - 23 - 3 = 200 at full width.
    const auto box = row;
    const auto randomize = band.removeFromLeft (80);
    band.removeFromLeft (5);
    const auto mutate = band.removeFromLeft (60);

    // The red-metal faceplate's recesses sit a little higher than the flat bar's controls.
    const bool raised = theme().themeId == ThemeIds::veduvOzuze;
    // All controls move up 3 on that theme; the label also moves left 6.
    const int up = raised ? -3 : 0;
    randomizeButton.setBounds (randomize.translated (0, up));
    mutateButton.setBounds (mutate.translated (0, up));
    presetLabel.setBounds (label.translated (raised ? -6 : 0, up));
    prevPresetButton.setBounds (prev.translated (0, up));
    presetBox.setBounds (box.translated (0, up));
    nextPresetButton.setBounds (next.translated (0, up));
    saveButton.setBounds (save.translated (0, up));
}

void SynthAudioProcessorEditor::layoutDisplayPanel()
{
    int x = displayRect.getX(), y = displayRect.getY(), w = displayRect.getWidth(), h = displayRect.getHeight();
    if (isRedMetal())
    {
        // For h0 = 120: y moves down 8, the height becomes 98, and on the oscillator page x moves
        // left 11 and the width grows by 22.
        const float h0 = (float) displayRect.getHeight();
        y += juce::roundToInt (0.065f * h0);
        h = juce::jmax (0, juce::roundToInt (0.82f * h0));
        if (tabs.getCurrentTabIndex() == tabIndexOf (MainPage::oscillators))
        {
            const int i = juce::roundToInt (0.09f * h0);
            x -= i;
            w = juce::jmax (0, w + 2 * i);
        }
    }

    // Before the first layout displayRect is empty, and the panel keeps its bounds.
    if (w < 1 || h < 1)
        return;

    // One unit of margin on each side of the computed area.
    displayPanel.setBounds (x - 1, y - 1, w + 2, h + 2);
}

//==============================================================================
void SynthAudioProcessorEditor::setTabBackgrounds (juce::Colour colour)
{
    tabs.setColour (juce::TabbedComponent::backgroundColourId, colour);
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        tabs.setTabBackgroundColour (i, colour);
}

void SynthAudioProcessorEditor::updateForCurrentTab()
{
    const int tab = tabs.getCurrentTabIndex();
    const bool onPage = isMainPage (tab);
    displayPanel.setMode (displayModeOfTab (tab));

    // Red only on a main page under the red-metal theme; the flag is stored so a change can be
    // detected on the next call.
    const bool red = theme().themeId == ThemeIds::veduvOzuze && onPage;
    const bool wasRed = (bool) getProperties().getWithDefault ("redMetalSurface", false);
    getProperties().set ("redMetalSurface", red);
    // resized has a red-metal layout (strip inset, display area), so it runs again only when the
    // surface flips.
    if (red != wasRed)
        resized();

    // Transparent on red metal so the canvas's faceplate shows through the pages.
    setTabBackgrounds (red ? juce::Colours::transparentBlack : theme().palette.c1);
    repaint();
    // Run even without a relayout: on red metal the oscillator page widens the display, so a tab
    // change alone moves it.
    layoutDisplayPanel();
}

// Fires on each tab switch of the main tab bar.
void SynthAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*) { updateForCurrentTab(); }

void SynthAudioProcessorEditor::themeChanged()
{
    const auto& palette = theme().palette;
    // The look and feel takes the new colours before the children and pages are recoloured from
    // it.
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (canvas);
    setTabBackgrounds (palette.c1);
    refreshPageThemes();
    messageStrip.applyThemeColours();
    savePresetDialog->applyThemeColours();
    messageStrip.getLabel().setColour (juce::Label::textColourId, palette.c6);
    messageStrip.resized();
    messageStrip.repaint();
    displayPanel.repaint();
    updateForCurrentTab();
    // Needed even when updateForCurrentTab did not relayout: layoutTopBar's raise depends on the
    // theme id itself.
    resized();
    repaint();
}
