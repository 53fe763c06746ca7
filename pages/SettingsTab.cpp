/*
 * Builds and lays out the settings page. The constructor runs one build step per block; each step
 * adds its controls, binds them to processor parameters through attachments and registers their
 * strip messages with the editor. After that, refreshTheme colours and places everything, and the
 * read-back timer starts. The bound controls' callbacks only send strip messages, because their
 * attachments write the parameters. The Voices knob writes processor.voiceLimit itself, and the
 * timer copies that value back. resized recomputes the grid metrics and places every control by
 * column and row, with red metal changing sizes and caption drops.
 */
#include "pages/SettingsTab.h"

#include "editor/PluginEditor.h"
#include "pages/ChoiceDisplayOrders.h"
#include "pages/ComboItemHelp.h"
#include "pages/PageValueTexts.h"
#include "pages/SettingsLinks.h"
#include "processor/ChoiceItems.h"

namespace
{
// One fixed knob of the page: its parameter, caption, strip label, unit after the number and grid
// cell. The entries must follow KnobIndex, since knobs[pitchBendKnob] and knobs[octaveKnob] index
// this table by those names.
struct SettingsKnob
{
    const char* parameterId;
    const char* caption;
    const char* message;
    const char* suffix;
    int column, row;
};

// Integer-stepped knobs: their messages show whole numbers.
const std::array<SettingsKnob, SettingsTab::numKnobs> settingsKnobs{ {
    { "globalOctave", "Octave", "Global Octave", " octaves", 0, 1 },
    { "slide", "Slide", "Slide", " ms", 1, 3 },
    { "pitchBendRange", "Pitch Bend", "Pitch Bend", " semitones each way", 2, 3 },
    { "arpOctaves", "Octaves", "Arp Octaves", "", 8, 1 },
    { "arpGate", "Gate", "Arp Gate", "%", 7, 2 },
} };

const juce::String volumeMessage = "Final Volume (after FX and EQ)";

// Rounds a scaled pixel length to whole pixels.
int R (float x) { return juce::roundToInt (x); }
} // namespace

SettingsTab::SettingsTab (SynthAudioProcessor& p, SynthAudioProcessorEditor& e)
    : processor (p)
    , editor (e)
{
    setLookAndFeel (&lookAndFeel);
    buildInformation();
    buildTheme();
    buildPanic();
    buildVoices();
    buildKnobs();
    buildArpeggiator();
    // Runs after every build step, so the colours, the Theme box and the first layout cover all
    // controls.
    refreshTheme();
    // Started last, so the first read-back finds the Voices knob already built.
    startTimerHz (readBackHz);
}

SettingsTab::~SettingsTab()
{
    // Stopped first, so no read-back reaches the Voices knob while the page is torn down.
    stopTimer();
    // The lookAndFeel member is declared after the controls and is therefore destroyed before
    // them, so each child lets go of it here first.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void SettingsTab::buildInformation()
{
    websiteLink.setButtonText (SettingsLinks::websiteText);
    manualLink.setButtonText (SettingsLinks::manualText);
    editor.registerHelpText (&websiteLink, "Website: Tarnwick", "action.website");
    editor.registerHelpText (&manualLink, "Manual: Tarnwick", "action.manual");
    // A click only asks the editor to show the registered help text in the strip.
    websiteLink.onClick = [this] { editor.showHelpFor (&websiteLink); };
    manualLink.onClick = [this] { editor.showHelpFor (&manualLink); };

    versionText.setText (SettingsLinks::versionText, juce::dontSendNotification);
    for (auto* label : { &websiteLabel, &manualLabel, &versionLabel, &versionText })
    {
        label->setJustificationType (juce::Justification::centredLeft);
        label->setBorderSize (label == &versionText ? juce::BorderSize<int> (1) : juce::BorderSize<int> (0));
        addAndMakeVisible (*label);
    }
    addAndMakeVisible (websiteLink);
    addAndMakeVisible (manualLink);
}

void SettingsTab::buildTheme()
{
    // The item ids are the theme ids, so the selected id goes straight to the ThemeManager.
    themeBox.addItem ("Veduv Ozuze", ThemeIds::veduvOzuze);
    themeBox.addItem ("Dark", ThemeIds::dark);
    themeBox.addItem ("Light", ThemeIds::light);
    // Sent without notification, so showing the current theme does not run onChange and save it
    // again.
    themeBox.setSelectedId (ThemeManager::getInstance()->themeId, juce::dontSendNotification);
    themeBox.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (themeBox);
    styleCaptionLabel (themeCaption, "Theme");
    addAndMakeVisible (themeCaption);
    editor.registerComboHelp (&themeBox, itemHelp ("Theme: ", "action.theme"));

    themeBox.onChange = [this]
    {
        const int id = themeBox.getSelectedId();
        // An id of 0 or less means no item is chosen, so nothing is set or saved.
        if (id <= 0)
            return;
        auto* themes = ThemeManager::getInstance();
        // The theme is applied before it is saved, so the saved settings hold the new choice.
        themes->setTheme (id);
        themes->saveSettings();
        // At once, even when the pointer has left the box for the list.
        editor.showHelpFor (&themeBox);
    };
}

void SettingsTab::buildPanic()
{
    panicButton.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (panicButton);
    styleCaptionLabel (panicCaption, "All Notes Off");
    addAndMakeVisible (panicCaption);
    editor.registerHelpText (&panicButton, "Panic", "action.panic");
    panicButton.onClick = [this]
    {
        // Resets the processor first, then reports in the strip.
        processor.reset();
        editor.showMessage ("Panic: notes and effect tails cleared.", "action.panic");
    };
}

void SettingsTab::buildVoices()
{
    styleKnob (voicesSlider);
    // Whole steps from 1 to 16; a double-click returns the knob to 16.
    voicesSlider.setRange (minVoices, maxVoices, 1.0);
    voicesSlider.setDoubleClickReturnValue (true, maxVoices);
    // Starts at the processor's limit without notification, so building the knob does not write
    // the limit back.
    voicesSlider.setValue (processor.voiceLimit.load(), juce::dontSendNotification);
    voicesSlider.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (voicesSlider);
    styleCaptionLabel (voicesCaption, "Voices");
    addAndMakeVisible (voicesCaption);

    voicesSlider.onValueChange = [this]
    {
        // Rounded, then clamped: 7.6 gives 8, and 0.4 rounds to 0 and becomes 1.
        const int voices = juce::jlimit (minVoices, maxVoices, juce::roundToInt (voicesSlider.getValue()));
        // Hover help runs this callback to learn the message; only the user's moves may write,
        // or hovering would undo a host's restore that the knob does not show yet.
        if (! editor.isCapturingValue())
            processor.setVoiceLimit (voices);
        // The message goes through the editor's active-control rule, like the bound knobs'
        // messages.
        editor.showValueIfActive (&voicesSlider, "Voices: " + juce::String (voices), "action.voices");
    };
}

void SettingsTab::buildKnobs()
{
    buildCaptionedKnob (*this, lookAndFeel, processor.apvts, volumeKnob.slider, volumeKnob.caption,
                        volumeKnob.attachment, "outputVolume", "Volume");
    // A gain of 0.8 reads "Final Volume (after FX and EQ): -1.9 dB".
    volumeKnob.slider.onValueChange = [this]
    {
        editor.showValueIfActive (
            &volumeKnob.slider, volumeMessage + ": " + outputVolumeText (volumeKnob.slider.getValue()), "outputVolume");
    };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        const auto& knobData = settingsKnobs[i];
        buildCaptionedKnob (*this, lookAndFeel, processor.apvts, knob.slider, knob.caption, knob.attachment,
                            knobData.parameterId, knobData.caption);
        // Captures the array element and the table row by reference; both live as long as the
        // page.
        knob.slider.onValueChange = [this, &knob, &knobData]
        {
            // Rounded to a whole number and printed with no decimals, so 2.6 reads as 3.
            const double whole = juce::roundToInt (knob.slider.getValue());
            editor.showValueIfActive (&knob.slider,
                                      valueMessage (knobData.message, &knob.slider, whole, knobData.suffix, 0),
                                      knobData.parameterId);
        };
    }
}

void SettingsTab::buildArpeggiator()
{
    buildArpToggle (arpToggle, arpCaption, "Arp", "arpEnable", arpAttachment);

    // Items go in before each box is built, so the placeholder selection of id 1 and the binding
    // find them. Chord items take ids from 1 upward in their listed order; the other three boxes
    // go in their display orders.
    chordBox.addItemList (arpChordNames(), 1);
    addChoiceItems (modeBox, arpModeNames(), arpModeDisplayOrder);
    addChoiceItems (rhythmBox, arpRhythmNames(), arpRhythmDisplayOrder);
    addChoiceItems (rateBox, arpRateNames(), arpRateDisplayOrder);
    buildArpBox (chordBox, chordCaption, "Chord", "arpChord", "Chord: ", chordAttachment);
    buildArpBox (modeBox, modeCaption, "Mode", "arpMode", "Arp Mode: ", modeAttachment);
    buildArpBox (rhythmBox, rhythmCaption, "Rhythm", "arpRhythm", "Arp Rhythm: ", rhythmAttachment);
    buildArpBox (rateBox, rateCaption, "Rate", "arpRate", "Arp Rate: ", rateAttachment);

    buildArpToggle (latchToggle, latchCaption, "Latch", "arpLatch", latchAttachment);
}

void SettingsTab::buildArpBox (PanelComboBox& box, juce::Label& caption, const juce::String& captionText,
                               const juce::String& parameterId, const juce::String& messagePrefix,
                               std::unique_ptr<ChoiceIdAttachment>& slot)
{
    // The component id carries the parameter id, as it does for the knobs.
    box.setComponentID (parameterId);
    addCaptionedCombo (box, caption, captionText);
    slot = makeChoiceIdAttachment (processor.apvts, parameterId, box);
    editor.registerComboHelp (&box, itemHelp (messagePrefix, parameterId));
    // Changes from the user or from the binding only update the strip when the editor allows it.
    box.onChange = [this, &box] { editor.showHelpIfActive (&box); };
}

void SettingsTab::buildArpToggle (juce::ToggleButton& toggle, juce::Label& caption, const juce::String& captionText,
                                  const juce::String& parameterId, std::unique_ptr<ButtonAttachment>& slot)
{
    toggle.setComponentID (parameterId);
    toggle.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (toggle);
    styleCaptionLabel (caption, captionText);
    addAndMakeVisible (caption);
    slot = makeButtonAttachment (processor.apvts, parameterId, toggle);
    editor.registerHelp (
        &toggle,
        [&toggle, captionText, parameterId] {
            // Reads the toggle's state at the moment of asking, so hover help shows the current On
            // or Off.
            return HelpMessage{ captionText + ": " + (toggle.getToggleState() ? "On" : "Off"), parameterId };
        });
    // The attachment clicks the toggle for every host change too, so this only speaks.
    toggle.onClick = [this, &toggle] { editor.showHelpIfActive (&toggle); };
}

void SettingsTab::addCaptionedCombo (PanelComboBox& box, juce::Label& caption, const juce::String& captionText)
{
    styleCaptionLabel (caption, captionText);
    addAndMakeVisible (caption);
    box.setLookAndFeel (&lookAndFeel);
    // A placeholder selection, made without notification before buildArpBox binds the box.
    box.setSelectedId (1, juce::dontSendNotification);
    addAndMakeVisible (box);
}

void SettingsTab::refreshTheme()
{
    lookAndFeel.applyThemeColours();
    CustomLookAndFeel::recolourChildren (*this);
    // Another editor may have chosen the theme: show it, without choosing (and saving) again.
    themeBox.setSelectedId (ThemeManager::getInstance()->themeId, juce::dontSendNotification);
    // Laid out again because red metal changes knob sizes and caption offsets.
    resized();
    repaint();
}

void SettingsTab::setPaused (bool shouldPause)
{
    // Pausing twice is harmless; resuming is skipped while the timer already runs, so its ticks
    // keep their rhythm.
    if (shouldPause)
        stopTimer();
    else if (! isTimerRunning())
    {
        // Reads back at once, so the knob is right before the first tick.
        timerCallback();
        startTimerHz (readBackHz);
    }
}

void SettingsTab::timerCallback() { voicesSlider.setValue (processor.voiceLimit.load(), juce::dontSendNotification); }

void SettingsTab::paint (juce::Graphics& g) { background.paint (g, *this, metrics); }

void SettingsTab::resized()
{
    // Every placement below reads these metrics, so they are computed first. w is the Panic
    // button's width and the base of the Rhythm box offset; d is the red-metal caption drop.
    metrics = TabLayoutMetrics::forPage (getWidth(), getHeight());
    const bool redMetal = isRedMetalTheme();
    const float s = metrics.scale;
    const int w = R (80.0f * s);
    const int d = redMetal ? R (3.0f * s) : 0;

    placeComboCell (metrics, themeBox, themeCaption, 0, 0, redMetal);
    // Keeps the position placeComboCell chose and grows the box and its caption to a whole cell.
    themeBox.setSize (metrics.cellWidth, metrics.comboHeight);
    themeCaption.setSize (metrics.cellWidth, metrics.labelHeight);
    // The right panel's arpeggiator boxes take nearly their whole cells: their items ("Bass &
    // Minor", "Bass Alternate") need more room than a standard box has.
    const int wideBox = metrics.cellWidth - 2 * R (3.0f * s);
    // wideBox leaves 3 scaled pixels on each side: a 90-pixel cell at scale 1 gives an 84-pixel
    // box starting 3 pixels in, with the caption matching it.
    const auto placeWideComboCell = [&] (juce::ComboBox& box, juce::Label& caption, int column, int row)
    {
        placeComboCell (metrics, box, caption, column, row, redMetal);
        const int x = metrics.originX + column * metrics.cellWidth + (metrics.cellWidth - wideBox) / 2;
        box.setBounds (x, box.getY(), wideBox, box.getHeight());
        caption.setBounds (x, caption.getY(), wideBox, caption.getHeight());
    };
    placeWideComboCell (chordBox, chordCaption, 7, 0);
    placeWideComboCell (modeBox, modeCaption, 8, 0);

    placeComboCell (metrics, rhythmBox, rhythmCaption, 6, 1, redMetal);
    // Narrower and further right than its cell, clear of the middle band's slanted edge.
    const int rhythmX = rhythmBox.getX() + w - R (70.0f * s);
    const int rhythmWidth = juce::jmax (0, R (75.0f * s));
    rhythmBox.setBounds (rhythmX, rhythmBox.getY(), rhythmWidth, rhythmBox.getHeight());
    rhythmCaption.setBounds (rhythmX, rhythmCaption.getY(), rhythmWidth, metrics.labelHeight);
    placeWideComboCell (rateBox, rateCaption, 7, 1);

    for (size_t i = 0; i < knobs.size(); ++i)
        placeKnobCell (metrics, knobs[i].slider, knobs[i].caption, settingsKnobs[i].column, settingsKnobs[i].row,
                       redMetal);
    // Column 0, row 2, below the Theme box.
    placeKnobCell (metrics, voicesSlider, voicesCaption, 0, 2, redMetal);
    // "Pitch Bend" is wider than a knob.
    widenCaptionToCell (metrics, knobs[pitchBendKnob].caption);

    // Column 2, row 2: the Panic button is w wide and centred in the cell, and its caption spans
    // the cell.
    const int x0 = metrics.originX + 2 * metrics.cellWidth;
    const int y0 = metrics.originY + 2 * metrics.cellHeight;
    panicButton.setBounds (x0 + (metrics.cellWidth - w) / 2, y0 + metrics.comboTop, w, metrics.comboHeight);
    panicCaption.setBounds (x0, y0 + metrics.labelTop + d, metrics.cellWidth, metrics.labelHeight);

    placeToggleCell (metrics, arpToggle, arpCaption, 6, 2, redMetal);
    placeToggleCell (metrics, latchToggle, latchCaption, 8, 2, redMetal);

    // The volume knob follows the shared middle-column rule; the information block is placed last.
    placeCentreVolumeKnob (metrics, volumeKnob.slider, volumeKnob.caption, redMetal);
    layoutInformation (redMetal);
}

void SettingsTab::layoutInformation (bool redMetal)
{
    websiteLabel.setText ("Website", juce::dontSendNotification);
    manualLabel.setText ("Manual", juce::dontSendNotification);
    versionLabel.setText ("Version", juce::dontSendNotification);

    const auto& m = metrics;
    const float s = m.scale;
    const int h = R (19.0f * s);
    // The block starts right of the middle: 4.5 cells from the origin, plus one cell height less
    // half a gap, rounded, then one full gap further.
    const int labelX =
        R ((float) m.originX + 4.5f * (float) m.cellWidth + (float) m.cellHeight - 0.5f * (float) m.gap) + m.gap;
    const int labelWidth = R (72.0f * s);
    const int valueX = labelX + labelWidth;
    // The values run to the right edge of the ninth column less a gap, and never take a negative
    // width.
    const int valueWidth = juce::jmax (0, m.originX + 9 * m.cellWidth - m.gap - valueX);
    // The vertical middle of the fourth cell row below its top gap. The three rows start two row
    // heights above it, and 5 scaled pixels lower on red metal.
    const int middle = m.originY + 3 * m.cellHeight + m.gap + (m.cellHeight - m.gap) / 2;
    const int top = middle - 2 * h + (redMetal ? R (5.0f * s) : 0);

    const std::array<std::pair<juce::Label*, juce::Component*>, 3> rows{
        { { &websiteLabel, &websiteLink }, { &manualLabel, &manualLink }, { &versionLabel, &versionText } }
    };
    // Uses the knob captions' font, so the block reads like the captions.
    const auto font = lookAndFeel.getLabelFont (knobs[octaveKnob].caption);
    for (size_t row = 0; row < rows.size(); ++row)
    {
        const int y = top + (int) row * h;
        rows[row].first->setBounds (labelX, y, labelWidth, h);
        rows[row].first->setFont (font);
        rows[row].second->setBounds (valueX, y, valueWidth, h);
    }
    // The loop sets only the left-hand labels' font; the version text is the one value that is a
    // label.
    versionText.setFont (font);
    // Runs after the bounds are set, because styleLink shrinks each link within the width just
    // given.
    styleLink (websiteLink, redMetal);
    styleLink (manualLink, redMetal);
}

void SettingsTab::styleLink (InertLink& link, bool redMetal)
{
    // In the colour of the version text beside it: it opens nothing, so it must not look like
    // a link.
    link.setTextFont (lookAndFeel.getLabelFont (knobs[octaveKnob].caption));
    link.setColour (juce::HyperlinkButton::textColourId,
                    redMetal ? CustomLookAndFeel::redMetalLabelText : ThemeManager::getInstance()->palette.c6);
    // Only as wide as its text, so only the text explains itself when clicked.
    const int available = link.getWidth();
    link.changeWidthToFitText();
    // The link is never wider than the layout allowed: with 100 pixels given and text needing 130,
    // it stays at 100.
    link.setSize (juce::jmin (available, link.getWidth()), link.getHeight());
}
