/*
 * Builds, lays out and drives the four envelope sections of the Envelopes page. The constructor
 * runs setupEnvelope for each section, which binds its controls to parameters and tags every
 * control with the section's index. resized places controls by the envelopeCells table and hides
 * Decay, Sustain and the title of sections 3 and 4. A click anywhere on the page reads that tag to
 * choose the envelope the display panel shows. mutate and syncFromParameters move the knobs
 * straight from the parameter tree, while randomize does no resync of its own.
 */
#include "pages/EnvelopesTab.h"

#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "pages/PageControls.h"
#include "patch/ModulatorRandomizer.h"
#include "processor/PluginProcessor.h"

namespace
{
// Stored on every control of a section as its index (0 to 3); sectionIndexOfClick reads it back to
// turn a click into an envelope.
const juce::Identifier displayIndexProperty{ "envDisplayIndex" };
// Cell of a field a section never places; resized skips those fields for sections 3 and 4 before
// it would read one.
constexpr GridCell none{ -1, -1 };

// Grid column and row of each control of one envelope.
struct EnvelopeCells
{
    GridCell attack, decay, sustain, release, depth, target, toggle;
};

// Envelope 2 keeps envelope 1's order (Attack left of Decay, Depth left of Target).
const std::array<EnvelopeCells, EnvelopesTab::numSections> envelopeCells{ {
    { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } },
    { { 7, 0 }, { 8, 0 }, { 7, 1 }, { 8, 1 }, { 7, 2 }, { 8, 2 }, { 6, 2 } },
    { { 2, 3 }, none, none, { 3, 3 }, { 0, 3 }, { 1, 3 }, none },
    { { 7, 3 }, none, none, { 8, 3 }, { 5, 3 }, { 6, 3 }, none },
} };

// Index 0 or 1, that is envelopes 1 and 2: only these get Decay, Sustain, the title and an Enable
// switch on screen.
bool isFullEnvelope (int index) { return index < 2; }

// Member pointers let one loop build and sync the same stage knob on any section; field is both
// the parameter id suffix and the caption text.
struct StageKnob
{
    juce::Slider EnvelopeSection::*knob;
    juce::Label EnvelopeSection::*caption;
    std::unique_ptr<SliderAttachment> EnvelopeSection::*attachment;
    const char* field;
    ModulationKnob kind;
};

const std::array<StageKnob, 4> stageKnobs{ {
    { &EnvelopeSection::attack, &EnvelopeSection::attackCaption, &EnvelopeSection::attackAttachment, "Attack",
      ModulationKnob::envAttack },
    { &EnvelopeSection::decay, &EnvelopeSection::decayCaption, &EnvelopeSection::decayAttachment, "Decay",
      ModulationKnob::envDecay },
    { &EnvelopeSection::sustain, &EnvelopeSection::sustainCaption, &EnvelopeSection::sustainAttachment, "Sustain",
      ModulationKnob::envSustain },
    { &EnvelopeSection::release, &EnvelopeSection::releaseCaption, &EnvelopeSection::releaseAttachment, "Release",
      ModulationKnob::envRelease },
} };
} // namespace

EnvelopesTab::EnvelopesTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e)
    : processor (p)
    , editor (e)
{
    // Index i is envelope number i + 1, the number used in parameter ids and names.
    for (int i = 0; i < numSections; ++i)
        setupEnvelope (i, i + 1);
    // Runs after every control exists, so the new children get theme colours and bounds at once.
    refreshTheme();
    // true makes clicks on any nested child reach this page's mouseDown, not only clicks on bare
    // background.
    addMouseListener (this, true);
}

EnvelopesTab::~EnvelopesTab()
{
    // The page and its children drop the look-and-feel here because the member lookAndFeel is
    // declared after sections and is destroyed before their controls.
    removeMouseListener (this);
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

// Fields that envelopes 3 and 4 lack have no parameter: their knobs are built and stay unbound.
void EnvelopesTab::setupEnvelope (int i, int n)
{
    auto& s = sections[(size_t) i];
    auto& tree = processor.apvts;
    const auto name = sectionName (false, n);
    const auto id = [n] (const char* field) { return modulatorParameterId (false, n, field); };

    buildSectionHead (*this, lookAndFeel, editor, tree, s, false, n);

    for (const auto& stage : stageKnobs)
    {
        auto& knob = s.*stage.knob;
        // For envelopes 3 and 4 the Decay and Sustain ids name no parameter, so those knobs stay
        // unbound.
        buildCaptionedKnob (*this, lookAndFeel, tree, knob, s.*stage.caption, s.*stage.attachment, id (stage.field),
                            stage.field);
        sendValueMessagesOf (editor, knob, stage.kind, n);
    }

    if (isFullEnvelope (i))
        buildEnableToggle (*this, lookAndFeel, editor, tree, s.enable, s.enableAttachment, id ("Enable"), name,
                           "modEnvEnable");

    // Every control is tagged, even ones never shown for sections 3 and 4, so a hit on any of them
    // maps to its section.
    for (auto* c : std::initializer_list<juce::Component*>{
             &s.depth, &s.target, &s.attack, &s.decay, &s.sustain, &s.release, &s.enable, &s.title, &s.depthCaption,
             &s.targetCaption, &s.attackCaption, &s.decayCaption, &s.sustainCaption, &s.releaseCaption })
        c->getProperties().set (displayIndexProperty, i);
}

//==============================================================================
void EnvelopesTab::randomize()
{
    FreshModulatorDraws draws;
    // No syncFromParameters here, unlike mutate.
    randomizeEnvelopes (processor.apvts, draws.random, draws.shared);
}

void EnvelopesTab::mutate()
{
    JuceRandomSource random (juce::Random::getSystemRandom());
    mutateEnvelopes (processor.apvts, random);
    syncFromParameters();
}

void EnvelopesTab::syncFromParameters()
{
    for (int i = 0; i < numSections; ++i)
    {
        auto& s = sections[(size_t) i];
        // Same ids as setupEnvelope: index i maps to envelope i + 1.
        const auto id = [i] (const char* field) { return modulatorParameterId (false, i + 1, field); };
        setSliderFromParameter (processor.apvts, s.depth, id ("Depth"));
        for (const auto& stage : stageKnobs)
            setSliderFromParameter (processor.apvts, s.*stage.knob, id (stage.field));
    }
}

//==============================================================================
void EnvelopesTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    resized();
    repaint();
}

void EnvelopesTab::paint (juce::Graphics& g) { paintPageBackground (g, *this, metrics); }

void EnvelopesTab::resized()
{
    // Recomputed on every layout; paint and mouseDown use the stored metrics.
    metrics = TabLayoutMetrics::forPage (getWidth(), getHeight());
    const bool redMetal = ThemeManager::getInstance()->themeId == ThemeIds::veduvOzuze;

    for (int i = 0; i < numSections; ++i)
    {
        auto& s = sections[(size_t) i];
        const auto& cells = envelopeCells[(size_t) i];
        const bool full = isFullEnvelope (i);

        placeKnobCell (metrics, s.attack, s.attackCaption, cells.attack.column, cells.attack.row, redMetal);
        placeKnobCell (metrics, s.release, s.releaseCaption, cells.release.column, cells.release.row, redMetal);
        placeKnobCell (metrics, s.depth, s.depthCaption, cells.depth.column, cells.depth.row, redMetal);
        placeComboCell (metrics, s.target, s.targetCaption, cells.target.column, cells.target.row, redMetal);

        // Visibility is reset on every layout, so sections 3 and 4 keep these hidden whatever else
        // shows them.
        for (auto* c : std::initializer_list<juce::Component*>{ &s.decay, &s.decayCaption, &s.sustain,
                                                                &s.sustainCaption, &s.title })
            c->setVisible (full);
        // Their decay, sustain and toggle cells are none, so placing them would use column -1.
        if (! full)
            continue;

        placeKnobCell (metrics, s.decay, s.decayCaption, cells.decay.column, cells.decay.row, redMetal);
        placeKnobCell (metrics, s.sustain, s.sustainCaption, cells.sustain.column, cells.sustain.row, redMetal);
        placeToggleCell (metrics, s.enable, s.title, cells.toggle.column, cells.toggle.row, redMetal);
    }
}

void EnvelopesTab::mouseDown (const juce::MouseEvent& event)
{
    const int k = sectionIndexOfClick (event, *this, displayIndexProperty, metrics);
    // Negative when the click hit no tagged control of any section.
    if (k < 0)
        return;
    editor.displayPanel.shownEnvelope = k;
    editor.displayPanel.repaint();
}
