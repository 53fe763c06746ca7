/*
 * Shared building blocks of the LFO and modulation envelope pages: a rate dial that runs
 * backwards, the wave item list, section names, a value message for each modulation knob kind,
 * finding the section a click falls in, and builders for a section's depth knob, target box and
 * enable toggle. Each builder adds its control to the page, binds it to its parameter in the tree
 * and installs callbacks that report a value or help through the editor. Those callbacks capture
 * the editor and the controls by reference, so both must outlive them.
 */
#include "pages/ModulatorPages.h"

#include "editor/PluginEditor.h"
#include "pages/ChoiceDisplayOrders.h"
#include "pages/PageControls.h"
#include "pages/PageValueTexts.h"
#include "patch/ModulatorParameters.h"
#include "processor/ChoiceItems.h"
#include "processor/ModTargetTable.h"

#include <cmath>

double LfoRateDial::proportionOfLengthToValue (double proportion)
{
    // Mirrors the slider's length: a proportion of 0.25 gives the value the plain slider has at
    // 0.75. This override and the next must stay inverses of each other.
    return juce::Slider::proportionOfLengthToValue (1.0 - proportion);
}

double LfoRateDial::valueToProportionOfLength (double value)
{
    return 1.0 - juce::Slider::valueToProportionOfLength (value);
}

void fillLfoWaveItems (juce::ComboBox& box)
{
    // Cleared without a change notification, so refilling the box does not fire onChange.
    box.clear (juce::dontSendNotification);
    const auto names = lfoWaveNames();
    for (const int index : lfoWaveDisplayOrder)
        box.addItem (names[index], index + 1);
}

juce::String sectionName (bool isLfo, int number) { return (isLfo ? "LFO " : "Env ") + juce::String (number); }

ModulationValueText modulationValueText (ModulationKnob kind, int number, double value, const juce::Component* control)
{
    // Every kind declared at or before lfoPhase in ModulationKnob counts as an LFO kind; the rest
    // are envelope kinds.
    const bool isLfo = kind <= ModulationKnob::lfoPhase;
    const auto name = sectionName (isLfo, number);
    const auto numeric = [&] (const char* field, double shown, const char* suffix, const char* helpKey) {
        // -1 lets valueMessage take the decimals from the control's step; direct is false for
        // every numeric message.
        return ModulationValueText{ valueMessage (name + " " + field, control, shown, suffix, -1), helpKey, false };
    };

    switch (kind)
    {
        case ModulationKnob::lfoDepth:
        case ModulationKnob::envDepth:
        {
            const char* key = isLfo ? "lfoDepth" : "modEnvDepth";
            // Depth below 0.001 in either direction reads as Off, for example "LFO 1: Off";
            // otherwise 0.25 shows as 25%.
            if (std::abs (value) < 0.001)
                return { name + ": Off", key, true };
            return numeric ("Depth", value * 100.0, "%", key);
        }
        case ModulationKnob::lfoRate:
        {
            // The rounded value, clamped to 0 to 14, indexes the sync rate names: 3.6 picks entry
            // 4.
            const int index = juce::jlimit (0, 14, juce::roundToInt (value));
            return { name + " Rate: " + lfoSyncRateNames()[index], "lfoRate", true };
        }
        case ModulationKnob::lfoSpeed: return numeric ("Speed", value, " Hz", "lfoSpeed");
        // Example: a value of 2 shows as 180 degrees.
        case ModulationKnob::lfoPhase: return numeric ("Phase", value * 90.0, " degrees", "lfoPhase");
        case ModulationKnob::envAttack: return numeric ("Attack", value, "s", "modEnvAttack");
        case ModulationKnob::envDecay: return numeric ("Decay", value, "s", "modEnvDecay");
        case ModulationKnob::envSustain: return numeric ("Sustain", value, "", "modEnvSustain");
        case ModulationKnob::envRelease: return numeric ("Release", value, "s", "modEnvRelease");
    }
    // Reached only for a value outside the listed kinds.
    return {};
}

void showModulationValue (SynthAudioProcessorEditor& editor, juce::Component& control,
                          const ModulationValueText& message)
{
    editor.showValueIfUserOn (control, message.text, message.helpKey, message.direct);
}

void sendValueMessagesOf (SynthAudioProcessorEditor& editor, juce::Slider& knob, ModulationKnob kind, int number)
{
    // Replaces any earlier onValueChange of the knob.
    knob.onValueChange = [&editor, &knob, kind, number]
    { showModulationValue (editor, knob, modulationValueText (kind, number, knob.getValue(), &knob)); };
}

int sectionIndexAt (const TabLayoutMetrics& metrics, juce::Point<float> point)
{
    // The lower strip starts below the first three grid rows plus one gap.
    const float lowerStripTop = (float) (metrics.originY + 3 * metrics.cellHeight + metrics.gap);
    for (const int side : { 0, 1 })
        if (panelSidePath (metrics, side == 1).contains (point, 1.0f))
            return point.y >= lowerStripTop ? side + 2 : side;
    return -1;
}

int sectionIndexOfClick (const juce::MouseEvent& event, juce::Component& page, const juce::Identifier& property,
                         const TabLayoutMetrics& metrics)
{
    // Walks from the clicked component up to the page, the page itself excluded; the first
    // component tagged with the property decides, clamped to 0 to 3.
    for (auto* c = event.eventComponent; c != nullptr && c != &page; c = c->getParentComponent())
        if (const auto* index = c->getProperties().getVarPointer (property))
            return juce::jlimit (0, 3, (int) *index);

    // The page also hears its children's clicks, in the child's coordinates.
    return sectionIndexAt (metrics, event.getEventRelativeTo (&page).position);
}

void buildTargetBox (juce::Component& page, juce::LookAndFeel& look, SynthAudioProcessorEditor& editor,
                     juce::AudioProcessorValueTreeState& tree, PanelComboBox& box, juce::Label& caption,
                     std::unique_ptr<ComboBoxAttachment>& slot, const juce::String& parameterId,
                     const juce::String& section)
{
    fillModTargetComboBox (box);
    box.getProperties().set ("shortTargetNames", true);
    box.setComponentID (parameterId);
    box.setLookAndFeel (&look);
    page.addAndMakeVisible (box);
    styleCaptionLabel (caption, "Target");
    page.addAndMakeVisible (caption);
    slot = makeComboBoxAttachment (tree, parameterId, box);

    box.popupHandler = [&editor, &box, section] { editor.showGroupedDropdown (&box, section + " Target"); };
    editor.registerHelp (
        &box,
        [&box, section] {
            // Built when help is asked for, so it names the current target; the selected id minus
            // 1 is the target index.
            return HelpMessage{ section + " Target: " + box.getText(), modTargetHelpKey (box.getSelectedId() - 1) };
        });
    box.onChange = [&editor, &box]
    {
        // Id 0 means nothing is selected, and then no help is shown.
        if (box.getSelectedId() > 0)
            editor.showHelpIfActive (&box);
    };
}

void buildSectionHead (juce::Component& page, juce::LookAndFeel& look, SynthAudioProcessorEditor& editor,
                       juce::AudioProcessorValueTreeState& tree, ModulatorSectionControls& s, bool isLfo, int number)
{
    const auto name = sectionName (isLfo, number);
    const auto id = [isLfo, number] (const char* field) { return modulatorParameterId (isLfo, number, field); };

    styleCaptionLabel (s.title, name);
    page.addAndMakeVisible (s.title);

    buildCaptionedKnob (page, look, tree, s.depth, s.depthCaption, s.depthAttachment, id ("Depth"), "Depth");
    // Alt with a double-click resets the depth to 0.
    s.depth.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    sendValueMessagesOf (editor, s.depth, isLfo ? ModulationKnob::lfoDepth : ModulationKnob::envDepth, number);

    buildTargetBox (page, look, editor, tree, s.target, s.targetCaption, s.targetAttachment, id ("Target"), name);
}

void buildEnableToggle (juce::Component& page, juce::LookAndFeel& look, SynthAudioProcessorEditor& editor,
                        juce::AudioProcessorValueTreeState& tree, juce::ToggleButton& toggle,
                        std::unique_ptr<ButtonAttachment>& slot, const juce::String& parameterId,
                        const juce::String& section, const juce::String& helpKey)
{
    toggle.setButtonText ({});
    toggle.setComponentID (parameterId);
    toggle.setLookAndFeel (&look);
    page.addAndMakeVisible (toggle);
    slot = makeButtonAttachment (tree, parameterId, toggle);
    editor.registerHelp (&toggle,
                         [&toggle, section, helpKey] {
                             // Reads the toggle's state at the moment help is asked for.
                             return HelpMessage{ section + (toggle.getToggleState() ? ": On" : ": Off"), helpKey };
                         });
    toggle.onClick = [&editor, &toggle] { editor.showHelpIfActive (&toggle); };
}
