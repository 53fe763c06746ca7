#include "pages/EnvelopesTab.h"

#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "pages/ModulatorRandomizer.h"
#include "processor/ModTargetTable.h"
#include "processor/PluginProcessor.h"

namespace
{
const juce::Identifier displayIndexProperty { "envDisplayIndex" };
constexpr GridCell none { -1, -1 };

struct EnvelopeCells
{
    GridCell attack, decay, sustain, release, depth, target, toggle;
};

// Envelope 2 keeps envelope 1's order (Attack left of Decay, Depth left of Target).
const std::array<EnvelopeCells, EnvelopesTab::numSections> envelopeCells { {
    { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } },
    { { 7, 0 }, { 8, 0 }, { 7, 1 }, { 8, 1 }, { 7, 2 }, { 8, 2 }, { 6, 2 } },
    { { 2, 3 }, none, none, { 3, 3 }, { 0, 3 }, { 1, 3 }, none },
    { { 7, 3 }, none, none, { 8, 3 }, { 5, 3 }, { 6, 3 }, none },
} };

bool isFullEnvelope (int index) { return index < 2; }

struct StageKnob
{
    juce::Slider EnvelopeSection::*knob;
    juce::Label EnvelopeSection::*caption;
    std::unique_ptr<SliderAttachment> EnvelopeSection::*attachment;
    const char* field;
    ModulationKnob kind;
};

const std::array<StageKnob, 4> stageKnobs { {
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

EnvelopesTab::EnvelopesTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e) : processor (p), editor (e)
{
    for (int i = 0; i < numSections; ++i)
        setupEnvelope (i, i + 1);
    refreshTheme();
    addMouseListener (this, true);
}

EnvelopesTab::~EnvelopesTab()
{
    removeMouseListener (this);
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

void EnvelopesTab::setupKnob (juce::Slider& knob, juce::Label& caption, const juce::String& captionText)
{
    styleKnob (knob);
    knob.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (knob);
    styleCaptionLabel (caption, captionText);
    addAndMakeVisible (caption);
}

void EnvelopesTab::setupEnvelope (int i, int n)
{
    auto& s = sections[(size_t) i];
    auto& tree = processor.apvts;
    const bool full = isFullEnvelope (i);
    const auto name = sectionName (false, n);
    const auto id = [n] (const char* field) { return modulatorParameterId (false, n, field); };

    styleCaptionLabel (s.title, name);
    addAndMakeVisible (s.title);

    setupKnob (s.depth, s.depthCaption, "Depth");
    s.depthAttachment = makeSliderAttachment (tree, id ("Depth"), s.depth);
    s.depth.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    s.depth.onValueChange = [this, &s, n] {
        showModulationValue (editor, s.depth, modulationValueText (ModulationKnob::envDepth, n, s.depth.getValue(), &s.depth));
    };

    // Filled once, before the binding: refilling a bound box clears its selection, which the
    // binding would write as target "Off".
    fillModTargetComboBox (s.target);
    s.target.getProperties().set ("shortTargetNames", true);
    s.target.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (s.target);
    styleCaptionLabel (s.targetCaption, "Target");
    addAndMakeVisible (s.targetCaption);
    s.targetAttachment = makeComboBoxAttachment (tree, id ("Target"), s.target);
    s.target.popupHandler = [this, &s, name] { editor.showGroupedDropdown (&s.target, name + " Target"); };
    editor.registerHelp (&s.target, [&s, name] {
        return HelpMessage { name + " Target: " + s.target.getText(), modTargetHelpKey (s.target.getSelectedId() - 1) };
    });
    s.target.onChange = [this, &s] {
        if (s.target.getSelectedId() > 0)
            editor.showHelpIfActive (&s.target);
    };

    for (const auto& stage : stageKnobs)
    {
        auto& knob = s.*stage.knob;
        setupKnob (knob, s.*stage.caption, stage.field);
        // Decay and Sustain of the lower envelopes are built but have no parameter to bind.
        if (full || (stage.kind != ModulationKnob::envDecay && stage.kind != ModulationKnob::envSustain))
            s.*stage.attachment = makeSliderAttachment (tree, id (stage.field), knob);
        knob.onValueChange = [this, &knob, kind = stage.kind, n] {
            showModulationValue (editor, knob, modulationValueText (kind, n, knob.getValue(), &knob));
        };
    }

    if (full)
    {
        s.enable.setButtonText ({});
        s.enable.setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (s.enable);
        s.enableAttachment = makeButtonAttachment (tree, id ("Enable"), s.enable);
        editor.registerHelp (&s.enable, [&s, name] {
            return HelpMessage { name + (s.enable.getToggleState() ? ": On" : ": Off"), "modEnvEnable" };
        });
        s.enable.onClick = [this, &s] { editor.showHelpIfActive (&s.enable); };
    }

    for (auto* c : std::initializer_list<juce::Component*> { &s.depth, &s.target, &s.attack, &s.decay, &s.sustain,
                                                             &s.release, &s.enable, &s.title, &s.depthCaption,
                                                             &s.targetCaption, &s.attackCaption, &s.decayCaption,
                                                             &s.sustainCaption, &s.releaseCaption })
        c->getProperties().set (displayIndexProperty, i);
}

//==============================================================================
void EnvelopesTab::randomize()
{
    juce::Random own; // randomly seeded
    JuceRandomSource random (own);
    JuceRandomSource shared (juce::Random::getSystemRandom());
    randomizeEnvelopes (processor.apvts, random, shared);
}

void EnvelopesTab::mutate()
{
    JuceRandomSource random (juce::Random::getSystemRandom());
    mutateEnvelopes (processor.apvts, random);
    syncFromParameters();
}

void EnvelopesTab::randomizeEnvelope (int number)
{
    juce::Random own;
    JuceRandomSource random (own);
    JuceRandomSource shared (juce::Random::getSystemRandom());
    ::randomizeEnvelope (processor.apvts, number, random, shared);
}

bool EnvelopesTab::retargetEnvelope (int number)
{
    JuceRandomSource random (juce::Random::getSystemRandom());
    return retargetModulator (processor.apvts, false, number, random);
}

void EnvelopesTab::syncFromParameters()
{
    for (int i = 0; i < numSections; ++i)
    {
        auto& s = sections[(size_t) i];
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

        for (auto* c : std::initializer_list<juce::Component*> { &s.decay, &s.decayCaption, &s.sustain,
                                                                 &s.sustainCaption, &s.title })
            c->setVisible (full);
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
    if (k < 0)
        return;
    editor.displayPanel.shownEnvelope = k;
    editor.displayPanel.repaint();
}
