/*
 * Builds the oscillator page: each of the three oscillators' five knobs and wavetable box sit on
 * their own page of an inner tabbed view whose tab bar is hidden, so the combo box selector is the
 * only way to switch pages. The noise, amp envelope, drift, unison and volume knobs and the Mono
 * switch sit on the page itself. All knobs live in one flat array addressed through knobIndex, are
 * bound to their parameters and report their values to the editor's message strip as they change.
 * Randomize and Mutate write the parameters and then pull every slider back from them. resized
 * recomputes the grid metrics first and places everything from them, with sizes that differ on the
 * red metal theme.
 */
#include "pages/OscTab.h"

#include "editor/HelpTexts.h"
#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "pages/ComboItemHelp.h"
#include "patch/SoundRandomizer.h"
#include "processor/PluginProcessor.h"

namespace
{
// A knob's caption and its cell on the nine-by-four grid.
struct KnobPlace
{
    const char* caption;
    int column, row; // grid cell; the Volume knob has its own place
};

// Volume gets -1, -1 because placeVolume positions it off the grid; a kind outside the switch
// falls through to an empty caption at cell 0, 0.
KnobPlace placeOf (OscKnob kind)
{
    switch (kind)
    {
        case OscKnob::position: return { "Position", 0, 0 };
        case OscKnob::coarse: return { "Coarse", 0, 1 };
        case OscKnob::fine: return { "Fine", 1, 1 };
        case OscKnob::fat: return { "Fat", 1, 0 };
        case OscKnob::mix: return { "Mix", 1, 2 };
        case OscKnob::noiseType: return { "Type", 7, 0 };
        case OscKnob::noiseAttack: return { "Attack", 7, 1 };
        case OscKnob::noiseDecay: return { "Decay", 8, 1 };
        case OscKnob::noiseFilter: return { "Filter", 8, 0 };
        case OscKnob::noiseMix: return { "Mix", 7, 2 };
        case OscKnob::volume: return { "Volume", -1, -1 };
        case OscKnob::drift: return { "Drift", 5, 3 };
        case OscKnob::phaseRandom: return { "Phase Rnd", 6, 3 };
        case OscKnob::unison: return { "Unison", 7, 3 };
        case OscKnob::ampAttack: return { "Attack", 0, 3 };
        case OscKnob::ampDecay: return { "Decay", 1, 3 };
        case OscKnob::ampSustain: return { "Sustain", 2, 3 };
        case OscKnob::ampRelease: return { "Release", 3, 3 };
    }
    return { "", 0, 0 };
}

constexpr int knobsPerOscillator = 5;
constexpr OscKnob oscillatorKinds[] = { OscKnob::position, OscKnob::coarse, OscKnob::fine, OscKnob::fat, OscKnob::mix };
constexpr OscKnob pageKinds[] = { OscKnob::noiseType, OscKnob::noiseAttack, OscKnob::noiseDecay, OscKnob::noiseFilter,
                                  OscKnob::noiseMix,  OscKnob::volume,      OscKnob::drift,      OscKnob::phaseRandom,
                                  OscKnob::unison,    OscKnob::ampAttack,   OscKnob::ampDecay,   OscKnob::ampSustain,
                                  OscKnob::ampRelease };

// Relies on the five per-oscillator kinds being the enum's first values; knobIndex uses their raw
// values as offsets.
bool isPerOscillator (OscKnob kind) { return kind <= OscKnob::mix; }

// Slots 0..14 hold the per-oscillator knobs, five per oscillator; the page knobs follow from 15,
// so noiseType is 15 and the next page kind is 16.
int knobIndex (OscKnob kind, int oscillator)
{
    if (isPerOscillator (kind))
        return (oscillator - 1) * knobsPerOscillator + (int) kind;
    return 3 * knobsPerOscillator + (int) kind - (int) OscKnob::noiseType;
}

bool themeIsRedMetal() { return ThemeManager::getInstance()->themeId == ThemeIds::veduvOzuze; }
} // namespace

OscTab::OscTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e)
    : processor (p)
    , editor (e)
{
    // Every component given this look-and-feel is reset to null in the destructor.
    setLookAndFeel (&lookAndFeel);

    // The inner view covers the noise knobs, the page selector and the title; added first and
    // transparent to clicks itself, it leaves them reachable.
    addAndMakeVisible (oscPages);
    oscPages.setInterceptsMouseClicks (false, true);

    for (int n = 1; n <= 3; ++n)
        buildOscillator (n);
    buildOscillatorPages();

    // Page knobs pass oscillator 0; knobIndex ignores the oscillator for them.
    for (const auto kind : pageKinds)
        buildKnob (knob (kind), kind, 0, *this);

    pageSelector.setLookAndFeel (&lookAndFeel);
    // Item id is tab index + 1, so the selector starts on the tab the view shows; no notification,
    // so building fires no onChange.
    const auto names = oscPages.getTabNames();
    for (int i = 0; i < names.size(); ++i)
        pageSelector.addItem (names[i], i + 1);
    pageSelector.setSelectedId (oscPages.getCurrentTabIndex() + 1, juce::dontSendNotification);
    editor.registerComboHelp (&pageSelector, itemHelp ("Page: ", {}));
    // With nothing selected the id is 0 and the page is -1, which leaves the view alone; the page
    // is laid out again either way.
    pageSelector.onChange = [this]
    {
        const int page = pageSelector.getSelectedId() - 1;
        if (page >= 0)
            oscPages.setCurrentTabIndex (page, true);
        resized();
    };
    addAndMakeVisible (pageSelector);

    styleCaptionLabel (noiseTitle, "Noise");
    addAndMakeVisible (noiseTitle);

    monoToggle.setButtonText ({});
    monoToggle.setLookAndFeel (&lookAndFeel);
    monoAttachment = makeButtonAttachment (processor.apvts, "mono", monoToggle);
    // The help text is built on each request, so it always names the toggle's current state.
    editor.registerHelp (&monoToggle,
                         [this] {
                             return HelpMessage{ monoToggle.getToggleState() ? "Mono: On" : "Mono: Off", "mono" };
                         });
    monoToggle.onClick = [this] { editor.showHelpIfActive (&monoToggle); };
    styleCaptionLabel (monoCaption, "Mono");
    addAndMakeVisible (monoToggle);
    addAndMakeVisible (monoCaption);
}

OscTab::~OscTab()
{
    // Clears the look-and-feel pointers before the member look-and-feel is destroyed, so no
    // component keeps one.
    for (auto* c : std::initializer_list<juce::Component*>{ this, &oscPages, &pageSelector, &monoToggle })
        c->setLookAndFeel (nullptr);
    for (auto& o : oscillators)
        o.table.setLookAndFeel (nullptr);
    for (auto& k : knobs)
        k.slider.setLookAndFeel (nullptr);
}

OscTab::Knob& OscTab::knob (OscKnob kind, int oscillator)
{
    // The clamp keeps any oscillator argument in range; page kinds ignore it, so knob (kind) with
    // no oscillator is fine for them.
    return knobs[(size_t) knobIndex (kind, juce::jlimit (1, 3, oscillator))];
}

//==============================================================================
void OscTab::buildKnob (Knob& k, OscKnob kind, int oscillator, juce::Component& parent)
{
    k.kind = kind;
    k.oscillator = oscillator;
    if (kind == OscKnob::coarse)
        k.slider.getProperties().set ("octaveTickScale", true);
    // The parameter id comes from the kind and oscillator; page knobs are built with oscillator 0.
    buildCaptionedKnob (parent, lookAndFeel, processor.apvts, k.slider, k.caption, k.attachment,
                        oscKnobParameterId (kind, oscillator), placeOf (kind).caption);
    // Installed after the binding so that building it says nothing. The editor's hover help
    // runs this in its capture mode: it must only ever show.
    k.slider.onValueChange = [this, &k] { showKnobValue (k); };
}

void OscTab::buildOscillator (int n)
{
    // Oscillator n uses slot n - 1.
    auto& osc = oscillators[(size_t) n - 1];
    // The page itself takes no clicks, so controls under it stay reachable, while its own children
    // still get theirs.
    osc.page.setInterceptsMouseClicks (false, true);

    for (const auto kind : oscillatorKinds)
        buildKnob (knob (kind, n), kind, n, osc.page);

    // Item ids start at 1 in wavetable-name order, matching the "osc<n>Table" choice the
    // attachment binds.
    osc.table.addItemList (SynthAudioProcessor::wavetableNames(), 1);
    osc.table.setLookAndFeel (&lookAndFeel);
    osc.tableAttachment = makeComboBoxAttachment (processor.apvts, "osc" + juce::String (n) + "Table", osc.table);
    const auto prefix = "Osc " + juce::String (n) + " Table: ";
    editor.registerComboHelp (&osc.table, optionItemHelp (prefix, "oscTable"));
    // Captures osc by reference; it is an element of the member array and lives as long as the
    // page.
    osc.table.onChange = [this, &osc] { editor.showHelpIfActive (&osc.table); };
    styleCaptionLabel (osc.tableCaption, "Table");
    osc.page.addAndMakeVisible (osc.table);
    osc.page.addAndMakeVisible (osc.tableCaption);
}

void OscTab::buildOscillatorPages()
{
    for (int n = 1; n <= 3; ++n)
        oscPages.addTab ("Osc " + juce::String (n), juce::Colours::transparentBlack, &oscillators[(size_t) n - 1].page,
                         false);
    // No outline and a zero-depth, hidden tab bar.
    oscPages.setOutline (0);
    oscPages.setTabBarDepth (0);
    oscPages.getTabbedButtonBar().setVisible (false);
    oscPages.setLookAndFeel (&lookAndFeel);
    makeInnerTabsTransparent();
}

void OscTab::makeInnerTabsTransparent()
{
    // Also called after each theme change, once the look-and-feel colours have been applied again.
    oscPages.setColour (juce::TabbedComponent::backgroundColourId, juce::Colours::transparentBlack);
    for (int i = 0; i < oscPages.getNumTabs(); ++i)
        oscPages.setTabBackgroundColour (i, juce::Colours::transparentBlack);
}

//==============================================================================
void OscTab::showKnobValue (Knob& k)
{
    // Position's message depends on the oscillator's selected table, so it goes through
    // updateWavePositionText; other knobs pass 0 for that argument.
    if (k.kind == OscKnob::position)
    {
        updateWavePositionText (k.slider, oscillators[(size_t) k.oscillator - 1].table, k.oscillator);
        return;
    }
    showValue (k.slider, oscValueText (k.kind, k.oscillator, (float) k.slider.getValue(), 0));
}

void OscTab::updateWavePositionText (juce::Slider& positionKnob, juce::ComboBox& tableBox, int oscillator)
{
    showValue (
        positionKnob,
        oscValueText (OscKnob::position, oscillator, (float) positionKnob.getValue(), tableBox.getSelectedItemIndex()));
}

void OscTab::showValue (juce::Component& control, const OscValueText& message)
{
    // Whether the message shows is decided by the editor from the control and the named flag.
    editor.showValueIfUserOn (control, message.text, message.helpKey, message.named);
}

//==============================================================================
void OscTab::randomize()
{
    // Each call uses the system generator; the sliders are re-read afterwards because the draws
    // write the parameters directly.
    JuceRandomSource random (juce::Random::getSystemRandom());
    randomizeSound (processor, random);
    syncFromParameters();
}

void OscTab::mutate()
{
    JuceRandomSource random (juce::Random::getSystemRandom());
    mutateSound (processor.apvts, random);
    syncFromParameters();
}

void OscTab::syncFromParameters()
{
    // Covers every knob in the array: all three oscillators' and the page's.
    for (auto& k : knobs)
        setSliderFromParameter (processor.apvts, k.slider, oscKnobParameterId (k.kind, k.oscillator));
}

//==============================================================================
void OscTab::refreshTheme()
{
    // Colours first, then the inner tabs made transparent again and children recoloured; layout is
    // redone because knob sizes depend on the theme.
    lookAndFeel.applyThemeColours();
    makeInnerTabsTransparent();
    for (auto& o : oscillators)
        CustomLookAndFeel::recolourChildren (o.page);
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void OscTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void OscTab::resized()
{
    // Every placement below reads these metrics, so they must be recomputed first.
    metrics = TabLayoutMetrics::forPage (getWidth(), getHeight());
    const bool redMetal = themeIsRedMetal();

    // The inner view spans grid rows 0 to 2, two pixels short of row 3.
    oscPages.setBounds (0, 0, getWidth(), 3 * metrics.cellHeight - 2);
    for (int n = 1; n <= 3; ++n)
        placeOscillatorKnobs (n, redMetal);

    // Volume is skipped here; placeVolume handles it.
    for (const auto kind : pageKinds)
        if (kind != OscKnob::volume)
            placeKnob (knob (kind), redMetal);

    placeSelectorAndTitle();
    // Mono takes cell (8, 3), next to Unison at (7, 3).
    placeToggleCell (metrics, monoToggle, monoCaption, 8, 3, redMetal);
    placeVolume (redMetal);
}

void OscTab::placeKnob (Knob& k, bool redMetal)
{
    const auto place = placeOf (k.kind);
    placeKnobCell (metrics, k.slider, k.caption, place.column, place.row, redMetal);

    // A caption wider than its knob ("Phase Rnd") would be clipped on red metal and squeezed
    // elsewhere; it takes its whole cell instead, still centred under the knob.
    auto& caption = k.caption;
    // The caption's text width is measured in its own font against its current width.
    if (lookAndFeel.getLabelFont (caption).getStringWidthFloat (caption.getText()) > (float) caption.getWidth())
        caption.setBounds (metrics.originX + place.column * metrics.cellWidth, caption.getY(), metrics.cellWidth,
                           caption.getHeight());
}

void OscTab::placeOscillatorKnobs (int n, bool redMetal)
{
    for (const auto kind : oscillatorKinds)
        placeKnob (knob (kind, n), redMetal);

    // The table box sits centred on the knob square of cell (0, 2), its caption level with Mix's.
    const auto& m = metrics;
    auto& osc = oscillators[(size_t) n - 1];
    // At scale 1 the box is 80 px wide, centred in column 0 and vertically on the knob square.
    const int w = juce::roundToInt (80.0f * m.scale);
    const int y2 = m.originY + 2 * m.cellHeight;
    osc.table.setBounds (m.originX + (m.cellWidth - w) / 2, y2 + m.knobTop + (m.knobSize - m.comboHeight) / 2, w,
                         m.comboHeight);
    osc.tableCaption.setBounds (m.originX, knob (OscKnob::mix, n).caption.getY(), m.cellWidth, m.labelHeight);
}

void OscTab::placeSelectorAndTitle()
{
    // Both sit on the label-height strip centred on the row-2 knobs, between the slanted
    // panel edges.
    const auto& m = metrics;
    const int y2 = m.originY + 2 * m.cellHeight;
    // t is the top of a label-height strip centred on the row-2 knob square.
    const int t = y2 + m.knobTop + (m.knobSize - m.labelHeight) / 2;
    const int g = juce::roundToInt (4.0f * m.scale);

    // The selector starts one gap right of Mix's knob square (column 1) and ends one gap left of
    // the slanted right edge at height t; its width is 80 scaled px unless that space is narrower.
    const int left = m.originX + m.cellWidth + m.knobInset + m.knobSize + g;
    const int right = juce::roundToInt (m.panelEdgeX (false, (float) t)) - g;
    const int w = juce::jmin (juce::roundToInt (80.0f * m.scale), right - left);
    pageSelector.setBounds (left + (right - left - w) / 2, t + (m.labelHeight - m.comboHeight) / 2, w, m.comboHeight);

    // The title runs from one gap inside the left slanted edge to one gap before column 7's knob.
    const int x = juce::roundToInt (m.panelEdgeX (true, (float) t)) + g;
    noiseTitle.setBounds (x, t, m.originX + 7 * m.cellWidth + m.knobInset - g - x, m.labelHeight);
}

void OscTab::placeVolume (bool redMetal)
{
    // On the centre line below the display.
    const auto& m = metrics;
    auto& k = knob (OscKnob::volume);
    // 4.5 cells is the middle of the nine columns.
    const int c = juce::roundToInt ((float) m.originX + 4.5f * (float) m.cellWidth);
    const int x = c - m.knobSize / 2;
    // The knob's top is row 2's top plus 10 and 4 scaled px, each rounded separately.
    const int y = m.originY + 2 * m.cellHeight + juce::roundToInt (10.0f * m.scale) + juce::roundToInt (4.0f * m.scale);
    juce::Rectangle<int> square (x, y, m.knobSize, m.knobSize);
    if (redMetal)
    {
        // On red metal the knob is a 76-scaled-px square centred in the usual knob square, and its
        // caption drops 3 scaled px.
        const int size = juce::roundToInt (76.0f * m.scale);
        square = juce::Rectangle<int> (x + (m.knobSize - size) / 2, y + (m.knobSize - size) / 2, size, size);
    }
    k.slider.setBounds (square);
    const int drop = redMetal ? juce::roundToInt (3.0f * m.scale) : 0;
    k.caption.setBounds (x, y + m.knobSize + juce::roundToInt (2.0f * m.scale) + drop, m.knobSize, m.labelHeight);
}
