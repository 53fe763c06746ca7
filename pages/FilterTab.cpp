/*
 * Builds and lays out the filter page: eighteen knobs from a table of parameter id, captions,
 * unit, decimals and grid cell, a type box and a saturation box per filter, and a routing box with
 * a mix slider in the centre column. Every control is bound to its parameter in the processor's
 * tree, and its callbacks report a value or help through the editor. The constructor builds
 * everything and then calls refreshTheme, which colours the controls and runs resized. resized
 * recomputes the grid metrics from the page size and places each control in its cell.
 */
#include "pages/FilterTab.h"

#include "editor/HelpTexts.h"
#include "editor/PluginEditor.h"
#include "pages/ChoiceDisplayOrders.h"
#include "pages/ComboItemHelp.h"
#include "pages/PageValueTexts.h"
#include "processor/ChoiceItems.h"

namespace
{
// Knob i of the page is built and placed from entry i of knobSpecs, so the table's order must
// match FilterTab::knobs.
struct KnobSpec
{
    const char* parameterId;
    const char* caption;
    const char* message;
    const char* suffix;
    int decimals; // -1: from the knob's step
    // Grid cell of the knob and its caption; no entry uses column 4, whose middle
    // layoutCentreColumn takes for the routing controls.
    int column, row;
};

// Filter 1 in the left panel, filter 2 mirrored in the right one.
const std::array<KnobSpec, FilterTab::numKnobs> knobSpecs{ {
    { "f1Cutoff", "Cutoff", "Cutoff", " Hz", 0, 0, 0 },
    { "f1Resonance", "Reso", "Resonance", "", -1, 1, 0 },
    { "f1EnvMod", "Env Mod", "Env Mod", "", -1, 1, 1 },
    { "drive", "Drive", "Drive", "", -1, 0, 2 },
    { "f1Feedback", "Feedback", "Filter FB", "", -1, 2, 2 },
    { "f1Attack", "Attack", "Filter Attack", " s", -1, 0, 3 },
    { "f1Decay", "Decay", "Filter Decay", " s", -1, 1, 3 },
    { "f1Sustain", "Sustain", "Filter Sustain", "", -1, 2, 3 },
    { "f1Release", "Release", "Filter Release", " s", -1, 3, 3 },
    { "f2Cutoff", "Cutoff", "Cutoff 2", " Hz", 0, 7, 0 },
    { "f2Resonance", "Reso", "Resonance 2", "", -1, 8, 0 },
    { "f2EnvMod", "Env Mod", "Env Mod 2", "", -1, 8, 1 },
    { "f2Drive", "Drive", "Drive 2", "", -1, 6, 2 },
    { "f2Feedback", "Feedback", "Filter FB 2", "", -1, 8, 2 },
    { "f2Attack", "Attack", "Filter Attack 2", " s", -1, 5, 3 },
    { "f2Decay", "Decay", "Filter Decay 2", " s", -1, 6, 3 },
    { "f2Sustain", "Sustain", "Filter Sustain 2", "", -1, 7, 3 },
    { "f2Release", "Release", "Filter Release 2", " s", -1, 8, 3 },
} };

// Indexes into knobSpecs of f1Feedback and f2Feedback, whose captions are widened after the knobs
// are placed.
const int feedbackKnobs[] = { 4, 13 };

struct FilterBoxSpec
{
    const char* typeId;
    const char* saturationId;
    int typeColumn, saturationColumn, saturationRow;
};

// Filter 2's two boxes share column 7: the type box in row 1 (typeRow) and the saturation box in
// row 2.
const FilterBoxSpec filterBoxSpecs[2] = { { "f1Type", "f1Saturation", 0, 1, 2 },
                                          { "f2Type", "f2Saturation", 7, 7, 2 } };
constexpr int typeRow = 1;
} // namespace

FilterTab::FilterTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e)
    : processor (p)
    , editor (e)
{
    setLookAndFeel (&lookAndFeel);
    buildKnobs();
    buildFilterBoxes (0);
    buildFilterBoxes (1);
    buildRouting();
    refreshTheme();
}

// The lookAndFeel member is declared after the controls, so it is destroyed before them; every
// child is detached from it first so none keeps a pointer to a destroyed look-and-feel.
FilterTab::~FilterTab()
{
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void FilterTab::buildKnobs()
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        const auto& spec = knobSpecs[i];
        buildCaptionedKnob (*this, lookAndFeel, processor.apvts, knob.slider, knob.caption, knob.attachment,
                            spec.parameterId, spec.caption);
        // Captures the array element and the static table entry by reference; both keep fixed
        // addresses for as long as the page exists.
        knob.slider.onValueChange = [this, &knob, &spec]
        {
            showValue (knob.slider, spec.message, (float) knob.slider.getValue(), spec.parameterId, spec.suffix,
                       spec.decimals);
        };
    }
}

void FilterTab::buildFilterBoxes (int filter)
{
    const auto& spec = filterBoxSpecs[filter];
    const juce::String name = "Filter " + juce::String (filter + 1);

    auto& type = typeBoxes[(size_t) filter];
    // Items are added in filterTypeDisplayOrder and the box is bound through
    // makeChoiceIdAttachment, unlike the saturation box, whose items keep their list order.
    addChoiceItems (type, filterTypeNames(), filterTypeDisplayOrder);
    type.setComponentID (spec.typeId);
    type.getProperties().set ("shortFilterNames", true);
    type.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (type);
    styleCaptionLabel (typeCaptions[(size_t) filter], "Filter Type");
    addAndMakeVisible (typeCaptions[(size_t) filter]);
    typeAttachments[(size_t) filter] = makeChoiceIdAttachment (processor.apvts, spec.typeId, type);
    // The help prefix names the filter, for example "Filter 2 Type: ".
    editor.registerComboHelp (&type, optionItemHelp (name + " Type: ", "filterType"));
    type.onChange = [this, &type] { editor.showHelpIfActive (&type); };

    auto& saturation = saturationBoxes[(size_t) filter];
    // Item ids start at 1, so the saturation name at index n gets id n + 1.
    saturation.addItemList (saturationTypeNames(), 1);
    saturation.setComponentID (spec.saturationId);
    saturation.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (saturation);
    styleCaptionLabel (saturationCaptions[(size_t) filter], "Saturation");
    addAndMakeVisible (saturationCaptions[(size_t) filter]);
    saturationAttachments[(size_t) filter] = makeComboBoxAttachment (processor.apvts, spec.saturationId, saturation);
    editor.registerComboHelp (&saturation, optionItemHelp (name + " Saturation: ", "filterSaturation"));
    saturation.onChange = [this, &saturation] { editor.showHelpIfActive (&saturation); };
}

void FilterTab::buildRouting()
{
    routingBox.getProperties().set ("shortRoutingNames", true);
    // Ids start at 1 here too, so parallelRoutingId 3 is the third entry of filterRoutingNames.
    routingBox.addItemList (filterRoutingNames(), 1);
    routingBox.setComponentID ("filterRouting");
    routingBox.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (routingBox);
    styleCaptionLabel (routingCaption, "Routing");
    addAndMakeVisible (routingCaption);
    routingAttachment = makeComboBoxAttachment (processor.apvts, "filterRouting", routingBox);

    mixSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    mixSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    mixSlider.setComponentID ("filterMix");
    mixSlider.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (mixSlider);
    mixAttachment = makeSliderAttachment (processor.apvts, "filterMix", mixSlider);
    mixSlider.onValueChange = [this]
    { editor.showValueIfActive (&mixSlider, filterMixMessage (mixSlider.getValue()), "filterMix"); };

    editor.registerComboHelp (&routingBox, optionItemHelp ("Filter Routing: ", "filterRouting"));
    // The attachment selects with a synchronous notification, so host and preset changes of
    // the routing show or hide the mix at once, as the user's choices do.
    routingBox.onChange = [this]
    {
        editor.showHelpIfActive (&routingBox);
        updateMixVisibility();
    };
    // The attachment picked the stored routing before onChange was set, so the mix slider's first
    // visibility has to be set here by hand.
    updateMixVisibility();
}

// Id 0 (nothing selected) and every routing other than parallel hide the slider.
void FilterTab::updateMixVisibility() { mixSlider.setVisible (routingBox.getSelectedId() == parallelRoutingId); }

void FilterTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    const auto& palette = ThemeManager::getInstance()->palette;
    // The track takes the controls' edge colour: the palette's slider colour is the knob body,
    // which in some palettes is the panel's own colour.
    const auto track = CustomLookAndFeel::linearTrackColour (ThemeManager::getInstance()->themeId, palette);
    mixSlider.setColour (juce::Slider::trackColourId, track);
    mixSlider.setColour (juce::Slider::backgroundColourId, track);
    // The mix thumb keeps the same amber in every theme.
    mixSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffffa348));
    // The controls are placed again because placeKnobCell takes the red metal theme into account.
    resized();
    repaint();
}

void FilterTab::showValue (juce::Component& control, const juce::String& label, float value,
                           const juce::String& helpKey, const juce::String& suffix, int decimals)
{
    // The editor shows the message only while the control is active; for the knobs, helpKey is the
    // parameter id.
    editor.showValueIfActive (&control, valueMessage (label, &control, value, suffix, decimals), helpKey);
}

void FilterTab::paint (juce::Graphics& g) { background.paint (g, *this, metrics); }

void FilterTab::resized()
{
    // Metrics come first: every placement below, layoutCentreColumn and paint all read them.
    metrics = TabLayoutMetrics::forPage (getWidth(), getHeight());
    const bool redMetal = isRedMetalTheme();

    for (size_t i = 0; i < knobs.size(); ++i)
        placeKnobCell (metrics, knobs[i].slider, knobs[i].caption, knobSpecs[i].column, knobSpecs[i].row, redMetal);

    // The box captions stay put in every theme, so they pass as flat.
    for (size_t f = 0; f < 2; ++f)
    {
        const auto& spec = filterBoxSpecs[f];
        placeComboCell (metrics, typeBoxes[f], typeCaptions[f], spec.typeColumn, typeRow, false);
        placeComboCell (metrics, saturationBoxes[f], saturationCaptions[f], spec.saturationColumn, spec.saturationRow,
                        false);
    }

    // "Feedback" is wider than a knob: its caption takes the whole cell, about the same centre.
    for (const int i : feedbackKnobs)
        widenCaptionToCell (metrics, knobs[(size_t) i].caption);

    // Runs after the grid placement and reads the same metrics.
    layoutCentreColumn();
}

void FilterTab::layoutCentreColumn()
{
    const float s = metrics.scale;
    // 4.5 cell widths from the origin is the middle of column 4, between the two filters' panels;
    // at scale 1 the caption and the box are 80 px wide and centred on it.
    const int cx = juce::roundToInt ((float) metrics.originX + 4.5f * (float) metrics.cellWidth);
    const int w = juce::roundToInt (80.0f * s);
    // The caption sits 14 px (at scale 1) below the top of grid row 2; each offset is rounded on
    // its own, so at other scales the total can differ by a pixel from rounding 14 x s.
    const int y1 =
        metrics.originY + 2 * metrics.cellHeight + juce::roundToInt (10.0f * s) + juce::roundToInt (4.0f * s);
    routingCaption.setBounds (cx - w / 2, y1, w, metrics.labelHeight);
    routingBox.getProperties().set ("clipSelectedText", true);
    routingBox.setBounds (cx - w / 2, y1 + metrics.labelHeight + juce::roundToInt (2.0f * s), w, metrics.comboHeight);
    const int m = juce::roundToInt (110.0f * s);
    // At scale 1 the 110 px mix slider starts 6 px below the routing box and is centred on the
    // same column.
    mixSlider.setBounds (cx - m / 2, routingBox.getBottom() + juce::roundToInt (6.0f * s), m, metrics.comboHeight);
}
