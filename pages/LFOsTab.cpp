/*
 * Builds the LFO page's four sections and places them on the page grid. LFO 1 and 2 get every
 * control; LFO 3 and 4 place only wave, speed, target and depth, and their mode, phase, timing and
 * title are built and hidden. Each rate cell holds the Rate dial and the Speed knob in the same
 * bounds, and layout shows one of them according to the Timing box, so a timing change triggers
 * resized. Every section control is tagged with its section index, and the page hears its
 * children's clicks so it can point the editor's display panel at the clicked LFO.
 */
#include "pages/LFOsTab.h"

#include "editor/HelpTexts.h"
#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "pages/ComboItemHelp.h"
#include "pages/PageControls.h"
#include "patch/ModulatorRandomizer.h"
#include "processor/ChoiceItems.h"
#include "processor/PluginProcessor.h"

namespace
{
// Property that holds a component's section index; sectionIndexOfClick reads it.
const juce::Identifier displayIndexProperty{ "lfoDisplayIndex" };
// Cell of a control that a lower section does not place.
constexpr GridCell none{ -1, -1 };

// The cells of a section; the lower sections have only their four controls.
struct LfoCells
{
    GridCell mode, phase, wave, rate, timing, target, depth, toggle;
};

// The right-hand sections mirror the left: LFO 2 runs inward from column 8 as LFO 1 runs from
// column 0, and LFO 3 and 4 share row 3.
const std::array<LfoCells, LFOsTab::numSections> lfoCells{ {
    { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } },
    { { 8, 0 }, { 7, 0 }, { 8, 1 }, { 7, 1 }, { 6, 1 }, { 8, 2 }, { 7, 2 }, { 6, 2 } },
    { none, none, { 3, 3 }, { 2, 3 }, none, { 1, 3 }, { 0, 3 }, none },
    { none, none, { 8, 3 }, { 7, 3 }, none, { 6, 3 }, { 5, 3 }, none },
} };

// Indices 0 and 1 (LFO 1 and 2) are the full sections.
bool isFullLfo (int index) { return index < 2; }
} // namespace

LFOsTab::LFOsTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e)
    : processor (p)
    , editor (e)
{
    // The index is zero-based; the LFO number shown and used in parameter ids is one-based.
    for (int i = 0; i < numSections; ++i)
        setupLfo (i, i + 1);
    refreshTheme();
    // With true the page also receives the mouse events of all its children, so mouseDown sees
    // clicks on any control.
    addMouseListener (this, true);
}

LFOsTab::~LFOsTab()
{
    // The listener and the children's look-and-feel are cleared before the lookAndFeel member,
    // declared after the sections, is destroyed.
    removeMouseListener (this);
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

void LFOsTab::setupBox (PanelComboBox& box, juce::Label& caption, const juce::String& captionText,
                        const juce::String& parameterId)
{
    box.setComponentID (parameterId);
    box.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (box);
    styleCaptionLabel (caption, captionText);
    addAndMakeVisible (caption);
}

// Fields that LFO 3 and 4 lack have no parameter: their controls are built and stay unbound.
void LFOsTab::setupLfo (int i, int n)
{
    auto& s = sections[(size_t) i];
    auto& tree = processor.apvts;
    const auto name = sectionName (true, n);
    const auto id = [n] (const char* field) { return modulatorParameterId (true, n, field); };

    buildSectionHead (*this, lookAndFeel, editor, tree, s, true, n);

    fillLfoWaveItems (s.wave);
    setupBox (s.wave, s.waveCaption, "Wave", id ("Wave"));
    s.waveAttachment = makeChoiceIdAttachment (tree, id ("Wave"), s.wave);
    editor.registerComboHelp (&s.wave, optionItemHelp (name + " Wave: ", "lfoWave"));
    s.wave.onChange = [this, &s] { editor.showHelpIfActive (&s.wave); };

    s.mode.addItemList (lfoModeNames(), 1);
    setupBox (s.mode, s.modeCaption, "Mode", id ("Mode"));
    s.modeAttachment = makeComboBoxAttachment (tree, id ("Mode"), s.mode);
    editor.registerComboHelp (&s.mode, optionItemHelp (name + " Mode: ", "lfoMode"));
    s.mode.onChange = [this, &s] { editor.showHelpIfActive (&s.mode); };

    // The Rate dial and the Speed knob share one cell and one caption.
    buildCaptionedKnob (*this, lookAndFeel, tree, s.rate, s.rateCaption, s.rateAttachment, id ("Rate"), "Rate");
    // The Speed knob has no caption of its own: placeRateCell gives it the Rate dial's bounds and
    // renames the shared caption.
    styleKnob (s.speed);
    s.speed.setComponentID (id ("Speed"));
    s.speed.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (s.speed);
    s.speedAttachment = makeSliderAttachment (tree, id ("Speed"), s.speed);
    buildCaptionedKnob (*this, lookAndFeel, tree, s.phase, s.phaseCaption, s.phaseAttachment, id ("Phase"), "Phase");
    sendValueMessagesOf (editor, s.rate, ModulationKnob::lfoRate, n);
    sendValueMessagesOf (editor, s.speed, ModulationKnob::lfoSpeed, n);
    sendValueMessagesOf (editor, s.phase, ModulationKnob::lfoPhase, n);

    s.timing.addItemList (lfoTimingNames(), 1);
    setupBox (s.timing, s.timingCaption, "Timing", id ("Sync"));
    s.timingAttachment = makeComboBoxAttachment (tree, id ("Sync"), s.timing);
    editor.registerComboHelp (&s.timing, itemHelp (name + " Speed: ", "lfoSync"));
    // The binding selects with a synchronous notification, so a host or preset change of the
    // timing swaps the Rate dial and the Speed knob at once, as the user's choice does.
    s.timing.onChange = [this, &s]
    {
        editor.showHelpIfActive (&s.timing);
        // resized runs placeRateCell again, which swaps the visible knob.
        resized();
    };

    // Lower sections build no enable toggle; their s.enable is still tagged below but is never
    // added to the page.
    if (isFullLfo (i))
        buildEnableToggle (*this, lookAndFeel, editor, tree, s.enable, s.enableAttachment, id ("Enable"), name,
                           "lfoEnable");

    // Tags every control of the section, hidden ones included, so a click anywhere in the section
    // selects this LFO.
    for (auto* c : std::initializer_list<juce::Component*>{ &s.depth, &s.target, &s.rate, &s.speed, &s.phase, &s.wave,
                                                            &s.mode, &s.timing, &s.enable, &s.title, &s.depthCaption,
                                                            &s.targetCaption, &s.rateCaption, &s.phaseCaption,
                                                            &s.waveCaption, &s.modeCaption, &s.timingCaption })
        c->getProperties().set (displayIndexProperty, i);
}

//==============================================================================
void LFOsTab::randomize()
{
    FreshModulatorDraws draws;
    randomizeLfos (processor.apvts, draws.random, draws.shared);
}

void LFOsTab::mutate()
{
    // Uses the shared system random generator, then lays out again so that the Rate dial or the
    // Speed knob matches the Timing box as it now stands.
    JuceRandomSource random (juce::Random::getSystemRandom());
    mutateLfos (processor.apvts, random);
    resized();
    repaint();
}

void LFOsTab::refreshLayout()
{
    resized();
    repaint();
}

//==============================================================================
void LFOsTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void LFOsTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void LFOsTab::resized()
{
    metrics = TabLayoutMetrics::forPage (getWidth(), getHeight());
    // The red metal theme places cells differently, so the theme check is made once per layout.
    const bool redMetal = ThemeManager::getInstance()->themeId == ThemeIds::veduvOzuze;
    for (int i = 0; i < numSections; ++i)
        placeSection (i, redMetal);
}

void LFOsTab::placeSection (int i, bool redMetal)
{
    auto& s = sections[(size_t) i];
    const auto& cells = lfoCells[(size_t) i];
    const bool simple = ! isFullLfo (i);

    placeComboCell (metrics, s.wave, s.waveCaption, cells.wave.column, cells.wave.row, redMetal);
    placeRateCell (s, cells.rate, simple, redMetal);
    placeComboCell (metrics, s.target, s.targetCaption, cells.target.column, cells.target.row, redMetal);
    placeKnobCell (metrics, s.depth, s.depthCaption, cells.depth.column, cells.depth.row, redMetal);

    // These controls are hidden for the lower sections; for LFO 1 and 2 they are shown again and
    // placed below.
    for (auto* c : std::initializer_list<juce::Component*>{ &s.mode, &s.modeCaption, &s.phase, &s.phaseCaption,
                                                            &s.timing, &s.timingCaption, &s.title })
        c->setVisible (! simple);
    // Lower sections return here, so their hidden controls keep whatever bounds they had.
    if (simple)
        return;

    placeComboCell (metrics, s.mode, s.modeCaption, cells.mode.column, cells.mode.row, redMetal);
    placeKnobCell (metrics, s.phase, s.phaseCaption, cells.phase.column, cells.phase.row, redMetal);
    placeComboCell (metrics, s.timing, s.timingCaption, cells.timing.column, cells.timing.row, redMetal);
    // Only section 0 sits on the left side.
    narrowTiming (s, i == 0);
    placeToggleCell (metrics, s.enable, s.title, cells.toggle.column, cells.toggle.row, redMetal);
}

void LFOsTab::placeRateCell (LfoSection& s, GridCell cell, bool simple, bool redMetal)
{
    placeKnobCell (metrics, s.rate, s.rateCaption, cell.column, cell.row, redMetal);
    s.speed.setBounds (s.rate.getBounds());

    // Timing item id 1 shows the Speed knob, and any other id, including 0 for no selection, shows
    // the Rate dial; the lower sections always show Speed.
    const bool synced = ! simple && s.timing.getSelectedId() != 1;
    s.rate.setVisible (synced);
    s.speed.setVisible (! synced);
    s.rateCaption.setVisible (true);
    s.rateCaption.setText (synced ? "Rate" : "Speed", juce::dontSendNotification);
}

void LFOsTab::narrowTiming (LfoSection& s, bool leftSide)
{
    // Narrower than a box cell, and moved away from the middle band's slanted edge.
    const float scale = metrics.scale;
    const int w = juce::roundToInt (75.0f * scale);
    // d is the inset from the box's edge, about 10 px at scale 1, taken as the difference of two
    // rounded widths.
    const int d = juce::roundToInt (80.0f * scale) - juce::roundToInt (70.0f * scale);
    auto box = s.timing.getBounds();
    // Example at scale 1 with a box at x 100 and 100 wide: the left section gets x = 115 (its
    // right edge 10 px in from 200), the right one x = 110.
    const int x = leftSide ? box.getX() + box.getWidth() - w - d : box.getX() + d;
    s.timing.setBounds (x, box.getY(), w, box.getHeight());
    s.timingCaption.setBounds (x, s.timingCaption.getY(), w, s.timingCaption.getHeight());
}

void LFOsTab::mouseDown (const juce::MouseEvent& event)
{
    // -1 when the click lies in no section.
    const int k = sectionIndexOfClick (event, *this, displayIndexProperty, metrics);
    auto& display = editor.displayPanel;
    // No repaint when the display already shows this LFO.
    if (k < 0 || k == display.shownLfo)
        return;
    display.shownLfo = k;
    display.repaint();
}
