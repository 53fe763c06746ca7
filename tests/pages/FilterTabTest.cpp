/*
 * Tests the filter page of the synth editor by opening a full editor in a theme and checking the
 * page's public members. It covers how the routing, type and saturation combo boxes bind to
 * processor parameters in both directions, and when the mix slider is shown. It also checks which
 * help text reaches the strip after user and host changes, the exact layout bounds in two themes,
 * the mix slider colours, and that every box item fits its box. Host-side changes go through
 * setParameterAndPoll so the page sees them before each check.
 */
#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "pages/FilterTab.h"

namespace
{
using R = juce::Rectangle<int>;

// Looks up a knob by its parameter id in the page's knob set and returns its slider; captionOf
// below returns the same entry's caption label.
juce::Slider& knob (FilterTab& page, const juce::String& id) { return knobOf (page.knobs, id).slider; }
juce::Label& captionOf (FilterTab& page, const juce::String& id) { return knobOf (page.knobs, id).caption; }

// Indexed by the plain value of the routing parameter (0 to 4); the box item id for each entry is
// that index plus one.
const char* const routingNames[] = { "Filter 1 only", "Filter 2 only", "Parallel", "Serial", "Off" };
} // namespace

// Runs each of the five routings once from the parameter side and once from the box side, with
// SCOPED_TRACE naming the routing in any failure.
TEST (FilterTab, MixSliderShowsOnlyForParallelRouting)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->filterTab;
    for (int routing = 0; routing < 5; ++routing)
    {
        SCOPED_TRACE (routingNames[routing]);
        // Only value 2, "Parallel", shows the mix slider.
        const bool parallel = routing == 2;

        // Writes the plain value and polls, so the page updates from the parameter before the box
        // text and slider are checked.
        setParameterAndPoll (e.processor, "filterRouting", (float) routing);
        EXPECT_EQ (page.routingBox.getText(), routingNames[routing]);
        EXPECT_EQ (page.mixSlider.isVisible(), parallel) << "through the parameter";

        // Through the box: first away to another routing, then back to this one.
        page.routingBox.setSelectedId (routing == 4 ? 1 : 5, juce::sendNotificationSync);
        // Item ids are the routing value plus one; for example "Serial" is value 3 and id 4.
        page.routingBox.setSelectedId (routing + 1, juce::sendNotificationSync);
        // Reads the raw plain value back, rounded, to prove the box choice reached the parameter.
        EXPECT_EQ (juce::roundToInt (e.processor.apvts.getRawParameterValue ("filterRouting")->load()), routing);
        EXPECT_EQ (page.mixSlider.isVisible(), parallel) << "through the box";
    }
}

// Sets the routing before the editor exists, so the slider's visibility must come from the page's
// construction rather than from a later change.
TEST (FilterTab, MixSliderVisibilityIsRightWhenThePageIsBuilt)
{
    for (int routing = 0; routing < 5; ++routing)
    {
        SCOPED_TRACE (routingNames[routing]);
        // A fresh theme scope, processor and editor are made on every pass, so no state carries
        // over between routings.
        ScopedTheme theme (ThemeIds::light);
        SynthAudioProcessor processor;
        auto* parameter = processor.apvts.getParameter ("filterRouting");
        // convertTo0to1 turns the plain routing value into the normalized value that
        // setValueNotifyingHost expects.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) routing));
        // createEditor returns the base editor type, so a dynamic_cast is needed to reach
        // filterTab.
        std::unique_ptr<SynthAudioProcessorEditor> editor (
            dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
        EXPECT_EQ (editor->filterTab->mixSlider.isVisible(), routing == 2);
    }
}

// The box lists types in display order while item ids follow the parameter value plus one, so row
// and id differ.
TEST (FilterTab, TypeBoxesListTheDisplayOrderAndBindByItemId)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->filterTab;
    auto& box = page.typeBoxes[1];
    const char* rows[] = { "6 dB Lowpass", "12 dB Lowpass", "24 dB Lowpass", "36 dB Lowpass",
                           "TPT 12 dB",    "Ladder 12 dB",  "Ladder 24 dB",  "Diode 18 dB",
                           "Bandpass",     "Highpass",      "Notch",         "Comb" };
    // For example, row 4 "TPT 12 dB" has id 12 and so stands for parameter value 11.
    const int ids[] = { 1, 2, 3, 4, 12, 9, 10, 11, 5, 6, 7, 8 };
    ASSERT_EQ (box.getNumItems(), 12);
    for (int row = 0; row < 12; ++row)
    {
        EXPECT_EQ (box.getItemText (row), rows[row]);
        EXPECT_EQ (box.getItemId (row), ids[row]);
    }

    // Row 4 carries id 12, so f2Type must become 11.
    box.setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (juce::roundToInt (e.processor.apvts.getRawParameterValue ("f2Type")->load()), 11);
    // Value 4 maps to id 5, "Bandpass", which sits at row 8.
    setParameterAndPoll (e.processor, "f2Type", 4.0f);
    EXPECT_EQ (box.getSelectedItemIndex(), 8);
}

// Checks the per-item help, popup handler and display flags on all five boxes, and that only a
// user choice writes item help to the strip.
TEST (FilterTab, BoxesCarryTheirItemHelpAndStyleSwitches)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->filterTab;
    struct Case
    {
        PanelComboBox* box;
        const char* item;
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        { &page.typeBoxes[0], "TPT 12 dB", "Filter 1 Type: TPT 12 dB", "filterType.tpt-12-db" },
        { &page.typeBoxes[1], "Comb", "Filter 2 Type: Comb", "filterType.comb" },
        { &page.saturationBoxes[0], "Warm", "Filter 1 Saturation: Warm", "filterSaturation.warm" },
        { &page.saturationBoxes[1], "Rectify", "Filter 2 Saturation: Rectify", "filterSaturation.rectify" },
        { &page.routingBox, "Filter 1 only", "Filter Routing: Filter 1 only", "filterRouting.filter-1-only" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // comboItemHelp maps each box to a function that takes an item's text and returns that
        // item's help text and key.
        ASSERT_EQ (e->comboItemHelp.count (c.box), 1u);
        const auto help = e->comboItemHelp.at (c.box) (c.item);
        EXPECT_EQ (help.text, c.text);
        EXPECT_EQ (help.helpKey, c.key);
        EXPECT_TRUE (c.box->popupHandler != nullptr);
        // Every box sets "clipSelectedText"; the type boxes and routing box also carry the
        // short-name flags checked just below.
        EXPECT_TRUE ((bool) c.box->getProperties()["clipSelectedText"]);
    }
    for (auto& box : page.typeBoxes)
        EXPECT_TRUE ((bool) box.getProperties()["shortFilterNames"]);
    EXPECT_TRUE ((bool) page.routingBox.getProperties()["shortRoutingNames"]);

    // A choice while on the box shows the chosen item's help; a host change does not.
    e->userIsOn = [&] (juce::Component& c) { return &c == &page.typeBoxes[0]; };
    // Id 12 is "TPT 12 dB"; because userIsOn reports this box, the choice writes that item's help
    // to the strip.
    page.typeBoxes[0].setSelectedId (12, juce::sendNotificationSync);
    EXPECT_EQ (e->getStripText(), joinedHelpText ("Filter 1 Type: TPT 12 dB", "filterType.tpt-12-db"));
    // With the user on no control, the routing change that follows comes only from the host.
    e->userIsOn = [] (juce::Component&) { return false; };
    e->setStripText ("before");
    // Value 3 is "Serial"; the box follows the parameter, but the strip keeps "before".
    setParameterAndPoll (e.processor, "filterRouting", 3.0f);
    EXPECT_EQ (page.routingBox.getText(), "Serial");
    EXPECT_EQ (e->getStripText(), "before");
}

// Moves each knob as the user would and compares the strip with the value message and help key
// expected for that parameter.
TEST (FilterTab, ValueMessagesWhileTheUserIsOnTheControl)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->filterTab;
    expectValueMessages (*e, [&] (const char* id) -> juce::Slider& { return knob (page, id); },
                         { { "f1Cutoff", 440.0, "Cutoff: 440 Hz" },
                           { "f2Cutoff", 12000.0, "Cutoff 2: 12000 Hz" },
                           { "f1Attack", 0.003, "Filter Attack: 0.003 s" },
                           { "f1Sustain", 0.5, "Filter Sustain: 0.50" },
                           { "f2Resonance", 0.7, "Resonance 2: 0.70" },
                           { "f1Feedback", 0.25, "Filter FB: 0.25" },
                           { "f2Release", 1.5, "Filter Release 2: 1.500 s" },
                           { "drive", 0.0, "Drive: 0.00" },
                           { "f2EnvMod", 1.0, "Env Mod 2: 1.00" } });

    // The mix reads as filter 1 then filter 2, with filter 1 getting one minus the value: 0.25
    // gives 75% / 25%, and 1.0 gives 0% / 100%.
    EXPECT_EQ (stripAfterUserMoves (*e, page.mixSlider, 0.25), joinedHelpText ("Filter Mix: 75% / 25%", "filterMix"));
    EXPECT_EQ (stripAfterUserMoves (*e, page.mixSlider, 1.0), joinedHelpText ("Filter Mix: 0% / 100%", "filterMix"));
}

// Host automation of knobs the user is not on must leave the strip alone, yet the knob still
// follows the value.
TEST (FilterTab, AutomationOfAnUntouchedKnobSaysNothing)
{
    OpenEditor e (ThemeIds::dark);
    e->userIsOn = [] (juce::Component&) { return false; };
    e->setStripText ("before");
    setParameterAndPoll (e.processor, "f1Cutoff", 440.0f);
    setParameterAndPoll (e.processor, "filterMix", 0.1f);
    // Confirms the automation did reach the knob, so an unchanged strip is not just a missed
    // update.
    EXPECT_EQ (knob (*e->filterTab, "f1Cutoff").getValue(), 440.0);
    EXPECT_EQ (e->getStripText(), "before");

    // Hovering asks the knob what it would say, without the user being on it.
    EXPECT_EQ (e->helpTextFor (&knob (*e->filterTab, "f1Cutoff")), joinedHelpText ("Cutoff: 440 Hz", "f1Cutoff"));
}

// Pins the pixel bounds of knobs, captions, boxes and the mix slider in the flat dark theme and in
// the red metal theme.
TEST (FilterTab, LayoutInFlatAndRedMetalThemes)
{
    struct Case
    {
        ThemeId theme;
        // Knob and caption bounds for three knobs; the box bounds are checked against fixed values
        // below because they match in both themes.
        R cutoff, cutoffCaption, attack, attackCaption, feedback, feedbackCaption;
    };
    // At 897 x 434 the scale is 0.96525: cells 97, knobs 58 (73 on red metal), origin (11, -2).
    const Case cases[] = {
        { ThemeIds::dark,
          { 30, 12, 58, 58 },
          { 30, 70, 58, 19 },
          { 30, 303, 58, 58 },
          { 30, 361, 58, 19 },
          { 224, 206, 58, 58 },
          { 205, 264, 97, 19 } },
        { ThemeIds::veduvOzuze,
          { 23, 5, 73, 73 },
          { 30, 73, 58, 19 },
          { 23, 301, 73, 73 },
          { 30, 369, 58, 19 },
          { 217, 199, 73, 73 },
          { 205, 267, 97, 19 } },
    };
    // In the red metal case the larger 73-pixel knob keeps about the same centre: 30 + 58 / 2 = 59
    // and 23 + 73 / 2 = 59.5.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("theme " + juce::String (c.theme));
        OpenEditor e (c.theme);
        auto& page = *e->filterTab;
        // Every expected rectangle assumes this page size, so a different size stops the case
        // early.
        ASSERT_EQ (page.getLocalBounds(), R (0, 0, 897, 434));

        EXPECT_EQ (knob (page, "f1Cutoff").getBounds(), c.cutoff);
        EXPECT_EQ (captionOf (page, "f1Cutoff").getBounds(), c.cutoffCaption);
        EXPECT_EQ (knob (page, "f1Attack").getBounds(), c.attack);
        EXPECT_EQ (captionOf (page, "f1Attack").getBounds(), c.attackCaption);
        EXPECT_EQ (knob (page, "f1Feedback").getBounds(), c.feedback);
        EXPECT_EQ (captionOf (page, "f1Feedback").getBounds(), c.feedbackCaption);
        // Filter 2's mirror: feedback in column 8, release in column 8 of the bottom row.
        EXPECT_EQ (captionOf (page, "f2Feedback").getBounds(), c.feedbackCaption.translated (6 * 97, 0));
        // Filter 2's release knob lies eight 97-pixel cells to the right of filter 1's attack
        // knob, on the same row.
        EXPECT_EQ (knob (page, "f2Release").getBounds(), c.attack.translated (8 * 97, 0));

        // The four box captions stay in every theme.
        EXPECT_EQ (page.typeBoxes[0].getBounds(), R (21, 126, 77, 24));
        EXPECT_EQ (page.typeCaptions[0].getBounds(), R (21, 167, 77, 19));
        EXPECT_EQ (page.typeBoxes[1].getBounds(), R (700, 126, 77, 24));
        EXPECT_EQ (page.saturationBoxes[0].getBounds(), R (118, 223, 77, 24));
        EXPECT_EQ (page.saturationCaptions[0].getBounds(), R (118, 264, 77, 19));
        EXPECT_EQ (page.saturationCaptions[1].getBounds(), R (700, 264, 77, 19));

        EXPECT_EQ (page.routingCaption.getBounds(), R (410, 206, 77, 19));
        EXPECT_EQ (page.routingBox.getBounds(), R (410, 227, 77, 24));
        // The mix slider sits 6 pixels below the routing box: 227 + 24 + 6 = 257.
        EXPECT_EQ (page.mixSlider.getBounds(), R (395, 257, 106, 24));
    }
}

// Checks the mix slider colours in the light theme, then again after a live switch to dark.
TEST (FilterTab, ThemeGivesTheMixSliderItsColours)
{
    OpenEditor e (ThemeIds::light);
    auto& page = *e->filterTab;
    const auto& palette = ThemeManager::getInstance()->palette;
    // The track takes the controls' edge colour (the palette's slider colour is white on white
    // in "Light"); how it stands out once painted is measured in ControlContrastTest.
    const auto track = CustomLookAndFeel::controlEdgeColour (palette);
    EXPECT_EQ (page.mixSlider.findColour (juce::Slider::trackColourId), track);
    EXPECT_EQ (page.mixSlider.findColour (juce::Slider::backgroundColourId), track);
    // The thumb keeps one fixed colour in every theme, unlike the track.
    EXPECT_EQ (page.mixSlider.findColour (juce::Slider::thumbColourId), juce::Colour (0xffffa348));

    // Switching the theme while the page exists must recolour the slider without rebuilding it.
    ThemeManager::getInstance()->setTheme (ThemeIds::dark);
    EXPECT_EQ (page.mixSlider.findColour (juce::Slider::trackColourId),
               CustomLookAndFeel::controlEdgeColour (ThemeManager::getInstance()->palette));
    EXPECT_EQ (page.mixSlider.findColour (juce::Slider::thumbColourId), juce::Colour (0xffffa348));
}

// For every item of every box, checks that the text the look-and-feel would show fits the box's
// text area at full font size.
TEST (FilterTab, EveryBoxItemFitsItsBoxUnsqueezed)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->filterTab;
    for (auto* box : { &page.typeBoxes[0], &page.typeBoxes[1], &page.saturationBoxes[0], &page.saturationBoxes[1],
                       &page.routingBox })
    {
        auto& look = box->getLookAndFeel();
        // A scratch label placed by the look-and-feel where the box's own text would go gives the
        // font and the width available.
        juce::Label label;
        look.positionComboBoxText (*box, label);
        for (int i = 0; i < box->getNumItems(); ++i)
        {
            // shortComboText applies the box's short-name flags, so the width measured is that of
            // the text actually shown.
            const auto shown = CustomLookAndFeel::shortComboText (*box, box->getItemText (i));
            EXPECT_LE (label.getFont().getStringWidthFloat (shown), (float) label.getWidth())
                << box->getComponentID() << ": " << shown;
        }
    }
}
