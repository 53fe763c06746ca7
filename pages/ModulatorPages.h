#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "editor/PageLayout.h"
#include "editor/PanelComboBox.h"
#include "editor/ParameterAttachments.h"

class SynthAudioProcessorEditor;

// What the LFO and envelope pages share: the reversed rate dial, the wave list, the knobs'
// value messages, the grid cells of a section and the click that picks which modulator the
// display panel draws. Message thread only.

// The tempo-synced rate knob. Its parameter lists the rates from "1/16" (fastest) to "16/1", so
// the knob runs reversed: clockwise is faster. Drag, wheel and drawing all go through these two.
class LfoRateDial : public juce::Slider
{
public:
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;
};

// Clears the box and adds the wave names in display order, item id = choice index + 1.
void fillLfoWaveItems (juce::ComboBox& box);

// The knobs whose value messages the pages send.
enum class ModulationKnob
{
    lfoDepth,
    lfoRate,
    lfoSpeed,
    lfoPhase,
    envDepth,
    envAttack,
    envDecay,
    envSustain,
    envRelease
};

// A knob's message. direct: it names a state ("LFO 3: Off", a rate) and goes to the editor's own
// rule; a numeric message also needs the user on the knob.
struct ModulationValueText
{
    juce::String text;
    juce::String helpKey; // without the section number
    bool direct = false;
};

// The message of knob kind of section number (1..4) at the knob's value; control gives the step
// that sets the decimals.
ModulationValueText modulationValueText (ModulationKnob kind, int number, double value, const juce::Component* control);

// Sends a knob's message to the strip: direct ones always through the editor's rule, numeric
// ones only while the user is on the knob (or hover help asks).
void showModulationValue (SynthAudioProcessorEditor& editor, juce::Component& control,
                          const ModulationValueText& message);

// Makes the knob send its message (knob kind of section number) whenever its value changes.
void sendValueMessagesOf (SynthAudioProcessorEditor& editor, juce::Slider& knob, ModulationKnob kind, int number);

// The section under a point of the page: 0 and 1 in the upper side panels, 2 and 3 in the lower
// ones, -1 in the middle band and the margins.
int sectionIndexAt (const TabLayoutMetrics& metrics, juce::Point<float> point);

// The section a click belongs to: the display-index property of the clicked component or its
// first ancestor below the page that carries it (clamped to 0..3), else the panel under the
// click; -1 for none.
int sectionIndexOfClick (const juce::MouseEvent& event, juce::Component& page, const juce::Identifier& property,
                         const TabLayoutMetrics& metrics);

// A cell of the nine-by-four grid.
struct GridCell
{
    int column, row;
};

// A section's help texts and captions name it "LFO n" or "Env n".
juce::String sectionName (bool isLfo, int number);

// A section's Target box with its caption: the 86 targets (filled once, before the binding:
// refilling a bound box clears its selection, which the binding would write as "Off"), short
// names, the grouped list titled "<section> Target" and its help.
void buildTargetBox (juce::Component& page, juce::LookAndFeel& look, SynthAudioProcessorEditor& editor,
                     juce::AudioProcessorValueTreeState& tree, PanelComboBox& box, juce::Label& caption,
                     std::unique_ptr<ComboBoxAttachment>& slot, const juce::String& parameterId,
                     const juce::String& section);

// What every LFO and envelope section has, owned by its page: the Enable switch with the title
// as its caption, Depth and Target. Each binding follows the controls it observes, so it is
// destroyed before them.
struct ModulatorSectionControls
{
    juce::ToggleButton enable;
    std::unique_ptr<ButtonAttachment> enableAttachment;
    juce::Label title;
    juce::Slider depth;
    juce::Label depthCaption;
    PanelComboBox target;
    juce::Label targetCaption;
    std::unique_ptr<SliderAttachment> depthAttachment;
    std::unique_ptr<ComboBoxAttachment> targetAttachment;
};

// Builds the title, the Depth knob (alt-double-click sets it to 0) with its value messages and
// the Target box of section number (1..4).
void buildSectionHead (juce::Component& page, juce::LookAndFeel& look, SynthAudioProcessorEditor& editor,
                       juce::AudioProcessorValueTreeState& tree, ModulatorSectionControls& section, bool isLfo,
                       int number);

// A section's Enable toggle (no text; the title is its caption) with its help "<section>: On".
void buildEnableToggle (juce::Component& page, juce::LookAndFeel& look, SynthAudioProcessorEditor& editor,
                        juce::AudioProcessorValueTreeState& tree, juce::ToggleButton& toggle,
                        std::unique_ptr<ButtonAttachment>& slot, const juce::String& parameterId,
                        const juce::String& section, const juce::String& helpKey);
