/*
 * Builds and drives the FX page. knobSpecs fixes each knob's parameter, caption and grid cell, and
 * the *End constants split it into the runs built after each section's switch and box, so
 * buildControls, syncFromParameters and resized walk the knobs by the same indices. The
 * constructor binds every control before it installs handlers, then derives which shared-cell
 * knobs show, then themes and lays out. Handlers show help or value messages and switch knob
 * visibility; the one parameter write, a modulation type's defaults, runs only on a user's own
 * choice. Lookups by parameter id go through component ids.
 */
#include "pages/FXTab.h"

#include "editor/HelpTexts.h"
#include "editor/PluginEditor.h"
#include "pages/PageControls.h"
#include "pages/ChoiceDisplayOrders.h"
#include "pages/ComboItemHelp.h"
#include "pages/FXValueTexts.h"
#include "pages/ModTypeDefaults.h"
#include "pages/PageValueTexts.h"
#include "patch/EffectsRandomizer.h"
#include "processor/ChoiceItems.h"
#include "processor/ParameterIndex.h"
#include "processor/ParameterLayout.h"
#include "processor/ReverbModeSetting.h"

namespace
{
// One knob of the page: its parameter id, caption text and grid cell.
struct KnobSpec
{
    const char* parameterId;
    const char* caption;
    int column, row;
};

// In the order the page builds them.
const std::array<KnobSpec, FXTab::numKnobs> knobSpecs{ {
    { "modRate", "Rate", 0, 0 },
    { "modDepth", "Depth", 1, 0 },
    { "modFeedback", "Feedback", 0, 1 }, // Feedback and Delay share a cell: one of them shows
    { "modDelay", "Delay", 0, 1 },
    { "modTone", "Tone", 1, 1 },
    { "modMix", "Mix", 0, 2 },
    { "delayFeedback", "Feedback", 7, 3 },
    { "delayMix", "Mix", 8, 3 },
    { "gritWarm", "Warm", 0, 3 },
    { "gritTube", "Tube", 1, 3 },
    { "gritCrush", "Crush", 2, 3 },
    { "reverbPreDelay", "Pre delay", 7, 1 },
    { "reverbShimmer", "Amount", 8, 1 }, // Amount, Ducking, Hold and Width share a cell
    { "reverbDuck", "Ducking", 8, 1 },
    { "reverbGate", "Hold", 8, 1 },
    { "reverbSize", "Size", 7, 0 },
    { "reverbDecay", "Decay", 8, 0 },
    { "reverbMix", "Level", 8, 2 },
    { "reverbWidth", "Width", 8, 1 },
} };

// Knobs built after each section's switch and box, by position in knobSpecs.
constexpr size_t modKnobsEnd = 6, delayKnobsEnd = 8, gritKnobsEnd = 11, reverbModeKnobsEnd = 15;

// Grid column and row of a switch or box.
struct Cell
{
    int column, row;
};

constexpr Cell modToggleCell{ 2, 2 }, delayToggleCell{ 5, 3 }, gritToggleCell{ 3, 3 }, reverbToggleCell{ 6, 2 };
constexpr Cell typeCell{ 1, 2 }, timeCell{ 6, 3 }, modeCell{ 7, 2 };

// Highest item index of a choice list; for a list of three it is 2, the factor syncFromParameters
// scales a normalised value by.
constexpr int lastIndexOf (ChoiceList list) { return numChoiceItems (list) - 1; }
} // namespace

FXTab::FXTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e)
    : processor (p)
    , editor (e)
{
    // Set before any child is built.
    setLookAndFeel (&lookAndFeel);
    // Every binding shows its parameter before any handler exists: opening the editor must not
    // run page logic that writes parameters.
    buildControls();
    installCallbacks();
    // The attachments chose their initial items before onChange existed, so visibility has to be
    // derived by hand once here.
    updateReverbModeVisibility();
    updateModTypeVisibility();
    refreshTheme();
}

FXTab::~FXTab()
{
    // The knobs and other controls are declared before lookAndFeel and outlive it, so every child
    // and the page must drop it first.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void FXTab::buildControls()
{
    // One cursor shared by every addKnobsUpTo call, so each call continues where the last stopped:
    // modKnobsEnd (6) builds indices 0 to 5, then delayKnobsEnd (8) builds 6 and 7.
    size_t next = 0;
    const auto addKnobsUpTo = [this, &next] (size_t end)
    {
        for (; next < end; ++next)
            addKnob (knobs[next], knobSpecs[next].parameterId, knobSpecs[next].caption);
    };

    addToggle (modToggle, "modEnable", "Modulation");
    addBox (typeBox, "modType", "Type");
    // Item ids start at 1, so item index 0 has id 1.
    typeBox.box.addItemList (modFxTypeNames(), 1);
    typeAttachment = makeChoiceIdAttachment (processor.apvts, "modType", typeBox.box);
    addKnobsUpTo (modKnobsEnd);

    addToggle (delayToggle, "delayEnable", "Delay");
    addBox (timeBox, "delayTime", "Time");
    // Items go in the order delayTimeDisplayOrder gives.
    addChoiceItems (timeBox.box, delayDivisionNames(), delayTimeDisplayOrder);
    timeAttachment = makeChoiceIdAttachment (processor.apvts, "delayTime", timeBox.box);
    addKnobsUpTo (delayKnobsEnd);

    addToggle (gritToggle, "gritEnable", "Grit");
    addKnobsUpTo (gritKnobsEnd);

    addBox (modeBox, "reverbMode", "Mode");
    modeBox.box.addItemList (reverbModeNames(), 1);
    // The mode box uses a plain ComboBoxAttachment; type and time use ChoiceIdAttachment.
    modeAttachment = makeComboBoxAttachment (processor.apvts, "reverbMode", modeBox.box);
    // Indices 11 to 14 (Pre delay and the four shared-cell knobs) come before the reverb switch,
    // 15 to 18 after it.
    addKnobsUpTo (reverbModeKnobsEnd);
    addToggle (reverbToggle, "reverbEnable", "Reverb");
    addKnobsUpTo (knobs.size());

    // Not part of knobs, so loops over knobs skip it; captionedKnob checks it separately.
    addKnob (volumeKnob, paramIdAt (ParameterIndex::outputVolume), "Volume");
}

void FXTab::addToggle (SectionToggle& toggle, const juce::String& parameterId, const juce::String& section)
{
    // The switch shows no text: the caption label carries the section name, and the button's name
    // feeds its help message.
    toggle.button.setButtonText ({});
    toggle.button.setName (section);
    // syncFromParameters finds the parameter by this id, and the help message uses it as its key.
    toggle.button.setComponentID (parameterId);
    toggle.button.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (toggle.button);
    styleCaptionLabel (toggle.caption, section);
    // Section captions centre over their switch when the page is first laid out.
    toggle.caption.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (toggle.caption);
    // Bound last, after the button is named, styled and added.
    toggle.attachment = makeButtonAttachment (processor.apvts, parameterId, toggle.button);
}

void FXTab::addBox (CaptionedBox& box, const juce::String& parameterId, const juce::String& caption)
{
    // syncFromParameters reads the parameter through this id.
    box.box.setComponentID (parameterId);
    box.box.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (box.box);
    styleCaptionLabel (box.caption, caption);
    addAndMakeVisible (box.caption);
}

void FXTab::addKnob (CaptionedKnob& knob, const juce::String& parameterId, const juce::String& caption)
{
    buildCaptionedKnob (*this, lookAndFeel, processor.apvts, knob.slider, knob.caption, knob.attachment, parameterId,
                        caption);
}

void FXTab::installCallbacks()
{
    for (auto* toggle : { &modToggle, &delayToggle, &gritToggle, &reverbToggle })
    {
        auto& button = toggle->button;
        editor.registerHelp (&button,
                             [&button] {
                                 // For example "Reverb: On", keyed by the switch's parameter id.
                                 return HelpMessage{ button.getName() + ": " + (button.getToggleState() ? "On" : "Off"),
                                                     button.getComponentID() };
                             });
        // The attachment clicks the switch for host changes too, so this stays free of side
        // effects.
        button.onClick = [this, &button] { editor.showHelpIfActive (&button); };
    }

    // Only the type box uses optionItemHelp; time and mode use itemHelp.
    editor.registerComboHelp (&typeBox.box, optionItemHelp ("Mod Type: ", "modType"));
    editor.registerComboHelp (&timeBox.box, itemHelp ("Delay Time: ", "delayTime"));
    editor.registerComboHelp (&modeBox.box, itemHelp ("Reverb: ", "reverbMode"));

    // The boxes' handlers also run when the host or a preset changes their parameter (the
    // attachments select with a synchronous notification), so they only show help and decide
    // which knobs show. The type's defaults belong to the user's own choice alone.
    if (typeAttachment != nullptr)
        typeAttachment->onUserChoice = [this] (int typeIndex) { writeModTypeDefaults (processor.apvts, typeIndex); };
    typeBox.box.onChange = [this]
    {
        editor.showHelpIfActive (&typeBox.box);
        updateModTypeVisibility();
    };
    timeBox.box.onChange = [this] { editor.showHelpIfActive (&timeBox.box); };
    // Visibility changes before the help shows, unlike the type box, which shows help first.
    modeBox.box.onChange = [this]
    {
        updateReverbModeVisibility();
        editor.showHelpIfActive (&modeBox.box);
    };

    // Every knob, the volume knob included, shows its value message on each change.
    const auto showOnChange = [this] (juce::Slider& slider)
    { slider.onValueChange = [this, &slider] { showKnobValue (slider); }; };
    for (auto& k : knobs)
        showOnChange (k.slider);
    showOnChange (volumeKnob.slider);
}

void FXTab::showKnobValue (juce::Slider& k)
{
    // The component id serves as the help key.
    editor.showValueIfActive (&k, valueMessageOf (k, k.getValue()), k.getComponentID());
}

void FXTab::showModRate()
{
    // Does nothing if no knob carries the "modRate" id.
    if (auto* rate = knob ("modRate"))
        showKnobValue (*rate);
}

juce::String FXTab::valueMessageOf (const juce::Slider& k, double value) const
{
    // The selected type index goes along, so the same value can read differently for each type.
    return fxValueMessage (k.getComponentID(), k, value, typeBox.box.getSelectedItemIndex());
}

void FXTab::showValue (juce::Component& control, const juce::String& label, float value, const juce::String& helpKey,
                       const juce::String& suffix, int decimals)
{
    // The volume reads as a level, whatever suffix it is given.
    const auto text = &control == &volumeKnob.slider ? label + ": " + outputVolumeText (value)
                                                     : valueMessage (label, &control, value, suffix, decimals);
    editor.showValueIfActive (&control, text, helpKey);
}

CaptionedKnob* FXTab::captionedKnob (const juce::String& parameterId)
{
    // The volume knob is checked first, then the 19 knobs in build order; the first match wins,
    // null if none.
    if (volumeKnob.slider.getComponentID() == parameterId)
        return &volumeKnob;
    for (auto& k : knobs)
        if (k.slider.getComponentID() == parameterId)
            return &k;
    return nullptr;
}

juce::Slider* FXTab::knob (const juce::String& parameterId)
{
    auto* k = captionedKnob (parameterId);
    return k != nullptr ? &k->slider : nullptr;
}

juce::Label* FXTab::captionOf (const juce::String& parameterId)
{
    auto* k = captionedKnob (parameterId);
    return k != nullptr ? &k->caption : nullptr;
}

void FXTab::setKnobVisible (const juce::String& parameterId, bool visible)
{
    // An unknown id is ignored.
    if (auto* k = captionedKnob (parameterId))
    {
        k->slider.setVisible (visible);
        k->caption.setVisible (visible);
    }
}

void FXTab::updateModTypeVisibility()
{
    // Feedback and Delay share cell (0, 1), so exactly one of them is visible after each call.
    const bool chorus = typeBox.box.getSelectedItemIndex() == (int) ModFxType::chorus;
    setKnobVisible ("modDelay", chorus);
    setKnobVisible ("modFeedback", ! chorus);
}

void FXTab::updateReverbModeVisibility()
{
    // Each shared-cell reverb knob shows only when its index matches the mode's setting index; if
    // no index matches, all of them hide.
    const int shown = reverbModeSettingIndex (modeBox.box.getSelectedItemIndex());
    for (const int index : reverbModeSettingIndices)
        setKnobVisible (parameterIds[(size_t) index], index == shown);
}

void FXTab::syncFromParameters()
{
    auto& tree = processor.apvts;
    const auto syncToggle = [&tree] (SectionToggle& toggle)
    {
        // A normalised value above 0.5 counts as on; an id without a parameter is skipped.
        if (auto* parameter = tree.getParameter (toggle.button.getComponentID()))
            toggle.button.setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
    };
    const auto syncBox = [&tree] (CaptionedBox& box, int lastIndex)
    {
        // Normalised value to item id: with lastIndex 2 and value 0.5, roundToInt (1.0) is 1 and
        // id 2 is selected.
        if (auto* parameter = tree.getParameter (box.box.getComponentID()))
            box.box.setSelectedId (juce::roundToInt ((float) lastIndex * parameter->getValue()) + 1,
                                   juce::dontSendNotification);
    };
    const auto syncKnobs = [this, &tree] (size_t begin, size_t end)
    {
        for (size_t i = begin; i < end; ++i)
            setSliderFromParameter (tree, knobs[i].slider, knobSpecs[i].parameterId);
    };

    // dontSendNotification means no onChange runs, so each section's visibility is updated right
    // after its box is set.
    syncToggle (modToggle);
    syncBox (typeBox, lastIndexOf (ChoiceList::modFxType));
    syncKnobs (0, modKnobsEnd);
    updateModTypeVisibility();

    syncToggle (delayToggle);
    syncBox (timeBox, lastIndexOf (ChoiceList::delayDivision));
    syncKnobs (modKnobsEnd, delayKnobsEnd);

    syncToggle (gritToggle);
    syncKnobs (delayKnobsEnd, gritKnobsEnd);

    syncBox (modeBox, lastIndexOf (ChoiceList::reverbMode));
    syncKnobs (gritKnobsEnd, reverbModeKnobsEnd);
    updateReverbModeVisibility();
    syncToggle (reverbToggle);
    syncKnobs (reverbModeKnobsEnd, knobs.size());

    setSliderFromParameter (tree, volumeKnob.slider, volumeKnob.slider.getComponentID());
}

void FXTab::randomize()
{
    // A generator of its own, seeded afresh on each call. No resync: the attachments follow.
    juce::Random generator;
    JuceRandomSource random (generator);
    randomizeEffects (processor.apvts, random);
}

void FXTab::mutate()
{
    JuceRandomSource random (juce::Random::getSystemRandom());
    mutateEffects (processor.apvts, random);
    // Without this resync the knobs would keep showing the old values.
    syncFromParameters();
}

void FXTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void FXTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void FXTab::resized()
{
    // Recomputed on every layout; paint uses the stored metrics.
    metrics = TabLayoutMetrics::forPage (getWidth(), getHeight());
    const bool redMetal = isRedMetalTheme();

    // Shared-cell knobs are all placed in the same cell; visibility decides which one shows.
    for (size_t i = 0; i < knobs.size(); ++i)
        placeKnobCell (metrics, knobs[i].slider, knobs[i].caption, knobSpecs[i].column, knobSpecs[i].row, redMetal);

    const auto placeBox = [this, redMetal] (CaptionedBox& box, Cell cell)
    { placeComboCell (metrics, box.box, box.caption, cell.column, cell.row, redMetal); };
    placeBox (typeBox, typeCell);
    placeBox (timeBox, timeCell);
    placeBox (modeBox, modeCell);

    const auto placeToggle = [this, redMetal] (SectionToggle& toggle, Cell cell)
    { placeToggleCell (metrics, toggle.button, toggle.caption, cell.column, cell.row, redMetal); };
    placeToggle (modToggle, modToggleCell);
    placeToggle (delayToggle, delayToggleCell);
    placeToggle (gritToggle, gritToggleCell);
    placeToggle (reverbToggle, reverbToggleCell);

    // Captions wider than a knob take the whole cell, about the same centre, so that they are
    // not squeezed.
    for (const auto* id : { "modFeedback", "delayFeedback", "reverbPreDelay" })
    {
        // Each id is in knobSpecs, so captionOf is not null here. The caption moves left by half
        // the gap between cell and knob width, 10 for a 60-wide knob in an 80-wide cell, and takes
        // the cell's width.
        auto& caption = *captionOf (id);
        caption.setBounds (caption.getX() + (metrics.knobSize - metrics.cellWidth) / 2, caption.getY(),
                           metrics.cellWidth, caption.getHeight());
    }

    // The volume knob has no cell of its own; it sits in the centre column.
    placeCentreVolumeKnob (metrics, volumeKnob.slider, volumeKnob.caption, redMetal);
}
