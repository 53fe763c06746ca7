/*
 * Builds the EQ page: band knobs, band on/off switches and a final-volume knob, each bound to a
 * tree parameter. Two spec tables hold the data of each control, and entry i belongs to knobs[i]
 * or bandSwitches[i], so the constructor and resized walk the same index for setup and placement.
 * Knob changes report their value through the editor's showValueIfActive, and switch clicks
 * through showHelpIfActive. A theme change re-applies the look-and-feel colours and lays the page
 * out again.
 */
#include "pages/EQTab.h"

#include "editor/PluginEditor.h"
#include "pages/PageValueTexts.h"
#include "processor/ParameterIndex.h"

namespace
{
namespace P = ParameterIndex;

// One knob's parameter index, caption, message label, suffix and decimals, plus the grid cell that
// resized passes to placeKnobCell.
struct BandKnobSpec
{
    int index;
    const char* caption;
    const char* message;
    const char* suffix;
    int decimals;
    int column, row;
};

// In the order the page builds them (by parameter index).
const std::array<BandKnobSpec, EQTab::numBandKnobs> bandKnobSpecs{ {
    { P::eqMid2Freq, "Mid 2 Hz", "EQ Mid 2 Freq", " Hz", 0, 6, 3 },
    { P::eqMid2Gain, "Mid 2 dB", "EQ Mid 2 Gain", " dB", 1, 7, 3 },
    { P::eqMid2Q, "Mid 2 Q", "EQ Mid 2 Q", "", 2, 8, 3 },
    { P::eqHpFreq, "Low Cut", "EQ Low Cut", " Hz", 0, 1, 1 },
    { P::eqLowFreq, "Low Hz", "EQ Low Freq", " Hz", 0, 0, 0 },
    { P::eqLowQ, "Low Q", "EQ Low Q", "", 2, 0, 1 },
    { P::eqLowGain, "Low dB", "EQ Low Gain", " dB", 1, 1, 0 },
    { P::eqMidFreq, "Mid 1 Hz", "EQ Mid Freq", " Hz", 0, 0, 3 },
    { P::eqMidGain, "Mid 1 dB", "EQ Mid Gain", " dB", 1, 1, 3 },
    { P::eqMidQ, "Mid 1 Q", "EQ Mid Q", "", 2, 2, 3 },
    { P::eqHighFreq, "High Hz", "EQ High Freq", " Hz", 0, 7, 0 },
    { P::eqHighQ, "High Q", "EQ High Q", "", 2, 7, 1 },
    { P::eqHighGain, "High dB", "EQ High Gain", " dB", 1, 8, 0 },
    { P::eqLpFreq, "High Cut", "EQ High Cut", " Hz", 0, 8, 1 },
} };

struct BandSwitchSpec
{
    int index;
    const char* name; // also the caption
    int column, row;
};

// Entry i supplies the caption, name, parameter and grid cell for bandSwitches[i] and
// bandCaptions[i].
const std::array<BandSwitchSpec, EQTab::numBands> bandSwitchSpecs{ {
    { P::eqLowEnable, "Low", 2, 2 },
    { P::eqMidEnable, "Mid 1", 3, 3 },
    { P::eqHighEnable, "High", 6, 2 },
    { P::eqMid2Enable, "Mid 2", 5, 3 },
} };
} // namespace

EQTab::EQTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e)
    : processor (p)
    , editor (e)
{
    setLookAndFeel (&lookAndFeel);
    // The empty suffix and -1 decimals are not used for display, because showValue formats this
    // knob with outputVolumeText.
    setupKnob (volumeKnob.slider, volumeKnob.caption, volumeKnob.attachment, P::outputVolume, "Volume",
               "Final Volume (after FX and EQ)", "", -1);

    for (size_t i = 0; i < bandSwitches.size(); ++i)
    {
        styleCaptionLabel (bandCaptions[i], bandSwitchSpecs[i].name);
        addAndMakeVisible (bandCaptions[i]);
        // The name is set before setupBandToggle because the switch's help lambda reads it.
        bandSwitches[i].setName (bandSwitchSpecs[i].name);
        setupBandToggle (bandSwitches[i], switchAttachments[i], bandSwitchSpecs[i].index);
    }

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& spec = bandKnobSpecs[i];
        setupKnob (knobs[i].slider, knobs[i].caption, knobs[i].attachment, spec.index, spec.caption, spec.message,
                   spec.suffix, spec.decimals);
    }

    // This runs last because it recolours and places every child, so all controls must already be
    // added.
    refreshTheme();
}

EQTab::~EQTab()
{
    // Children drop their pointer to lookAndFeel before that member is destroyed with the tab.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void EQTab::setupKnob (juce::Slider& slider, juce::Label& caption, std::unique_ptr<SliderAttachment>& slot, int index,
                       const juce::String& captionText, const juce::String& messageLabel, const juce::String& suffix,
                       int decimals)
{
    const auto parameterId = paramIdAt (index);
    buildCaptionedKnob (*this, lookAndFeel, processor.apvts, slider, caption, slot, parameterId, captionText);
    // The slider is captured by reference because it belongs to the tab; the strings are copied
    // because the arguments may be temporaries.
    slider.onValueChange = [this, &slider, messageLabel, parameterId, suffix, decimals]
    { showValue (slider, messageLabel, (float) slider.getValue(), parameterId, suffix, decimals); };
}

void EQTab::setupBandToggle (juce::ToggleButton& toggle, std::unique_ptr<ButtonAttachment>& slot, int index)
{
    const auto parameterId = paramIdAt (index);
    toggle.setComponentID (parameterId);
    toggle.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (toggle);
    // The tab owns the attachment through slot, which keeps the switch and the parameter in step.
    slot = makeButtonAttachment (processor.apvts, parameterId, toggle);
    // The help text is built on request, so it reads the switch's current state, for example "EQ
    // Low: On".
    editor.registerHelp (&toggle,
                         [&toggle, parameterId] {
                             return HelpMessage{
                                 "EQ " + toggle.getName() + ": " + (toggle.getToggleState() ? "On" : "Off"), parameterId
                             };
                         });
    // The attachment clicks the switch for every host change too, so this stays free of
    // side effects.
    toggle.onClick = [this, &toggle] { editor.showHelpIfActive (&toggle); };
}

void EQTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    // Layout is redone because cell placement depends on whether the red-metal theme is active.
    resized();
    repaint();
}

void EQTab::showValue (juce::Component& control, const juce::String& label, float value, const juce::String& helpKey,
                       const juce::String& suffix, int decimals)
{
    // The volume reads as a level, whatever suffix it is given.
    const auto text = &control == &volumeKnob.slider ? label + ": " + outputVolumeText (value)
                                                     : valueMessage (label, &control, value, suffix, decimals);
    // The editor shows the text only if this control is the active one.
    editor.showValueIfActive (&control, text, helpKey);
}

void EQTab::paint (juce::Graphics& g) { background.paint (g, *this, metrics); }

void EQTab::resized()
{
    // Metrics are recomputed before placement, and paint draws the background from the same
    // metrics.
    metrics = TabLayoutMetrics::forPage (getWidth(), getHeight());
    const bool redMetal = isRedMetalTheme();

    for (size_t i = 0; i < knobs.size(); ++i)
        placeKnobCell (metrics, knobs[i].slider, knobs[i].caption, bandKnobSpecs[i].column, bandKnobSpecs[i].row,
                       redMetal);
    for (size_t i = 0; i < bandSwitches.size(); ++i)
        placeToggleCell (metrics, bandSwitches[i], bandCaptions[i], bandSwitchSpecs[i].column, bandSwitchSpecs[i].row,
                         redMetal);
    // The volume knob sits on the page's centre line, outside the band grid.
    placeCentreVolumeKnob (metrics, volumeKnob.slider, volumeKnob.caption, redMetal);
}
