/*
 * Tests the EQ page of an opened editor. It checks the value messages its knobs show in the strip,
 * and that each band switch shows its help, follows host changes and writes its parameter when the
 * user clicks it. It also checks that only band-enable switches exist as buttons, and the pixel
 * layout in two themes. The helpers find a slider, caption or band switch by parameter id or name,
 * with the volume knob searched besides the page's knob list.
 */
#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "pages/EQTab.h"

namespace
{
using R = juce::Rectangle<int>;

juce::Slider& knob (EQTab& page, const juce::String& id)
{
    // The volume knob is passed as an extra candidate next to page.knobs, so "outputVolume" can be
    // found by id.
    return knobOf (page.knobs, id, { &page.volumeKnob }).slider;
}
// Only the knob list is searched here. The volume knob's caption is read from volumeKnob directly.
juce::Label& captionOf (EQTab& page, const juce::String& id) { return knobOf (page.knobs, id).caption; }

juce::ToggleButton& bandSwitch (EQTab& page, const juce::String& name)
{
    for (auto& s : page.bandSwitches)
        if (s.getName() == name)
            return s;
    // After recording the failure, the first switch is returned so the caller still gets a valid
    // reference and the test can go on.
    ADD_FAILURE() << "no switch " << name;
    return page.bandSwitches[0];
}
} // namespace

TEST (EQTab, ValueMessagesWhileTheUserIsOnTheControl)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->eqTab;
    // Each row is a knob id, a value set on that knob, and the strip text expected for it. The
    // volume rows match a linear gain shown in decibels: 0.8 gives 20·log10(0.8) ≈ -1.9 dB, 0.5
    // gives ≈ -6.0 dB, and 0 shows as Mute.
    expectValueMessages (*e, [&] (const char* id) -> juce::Slider& { return knob (page, id); },
                         { { "outputVolume", 0.0, "Final Volume (after FX and EQ): Mute" },
                           { "outputVolume", 0.8, "Final Volume (after FX and EQ): -1.9 dB" },
                           { "outputVolume", 1.0, "Final Volume (after FX and EQ): 0.0 dB" },
                           { "outputVolume", 0.5, "Final Volume (after FX and EQ): -6.0 dB" },
                           { "eqLowGain", 0.0, "EQ Low Gain: 0.0 dB" },
                           { "eqLowQ", 0.707, "EQ Low Q: 0.71" },
                           { "eqLowFreq", 120.0, "EQ Low Freq: 120 Hz" },
                           { "eqHpFreq", 20.0, "EQ Low Cut: 20 Hz" },
                           { "eqMid2Gain", -6.0, "EQ Mid 2 Gain: -6.0 dB" },
                           { "eqMidQ", 1.0, "EQ Mid Q: 1.00" },
                           { "eqHighFreq", 8000.0, "EQ High Freq: 8000 Hz" },
                           { "eqLpFreq", 18000.0, "EQ High Cut: 18000 Hz" } });
}

TEST (EQTab, ClickingABandSwitchWhileOnItShowsItsState)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->eqTab;
    const struct
    {
        const char* name;
        const char* key;
    } bands[] = {
        { "Low", "eqLowEnable" }, { "Mid 1", "eqMidEnable" }, { "Mid 2", "eqMid2Enable" }, { "High", "eqHighEnable" }
    };

    for (const auto& band : bands)
    {
        SCOPED_TRACE (band.name);
        auto& toggle = bandSwitch (page, band.name);
        const auto prefix = juce::String ("EQ ") + band.name + ": ";
        // Every band starts switched off and polled, so the help text reads "Off" joined with that
        // band's help key.
        setParameterAndPoll (e.processor, band.key, 0.0f);
        ASSERT_EQ (e->helpRegistry.count (&toggle), 1u);
        EXPECT_EQ (e->helpTextFor (&toggle), joinedHelpText (prefix + "Off", band.key));

        // A host change clicks the switch too, but says nothing while the user is elsewhere.
        e->userIsOn = [] (juce::Component&) { return false; };
        // The marker text proves that the host change below leaves the strip untouched.
        e->setStripText ("before");
        setParameterAndPoll (e.processor, band.key, 1.0f);
        EXPECT_TRUE (toggle.getToggleState());
        EXPECT_EQ (e->getStripText(), "before");

        // The user's click (the state flips, then the listeners hear it) while on the switch.
        e->userIsOn = [&toggle] (juce::Component& c) { return &c == &toggle; };
        // The notification is synchronous, so the parameter and the strip are updated before the
        // checks that follow.
        toggle.setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (e.processor.apvts.getParameter (band.key)->getValue(), 0.0f);
        EXPECT_EQ (e->getStripText(), joinedHelpText (prefix + "Off", band.key));
        toggle.setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (e.processor.apvts.getParameter (band.key)->getValue(), 1.0f);
        EXPECT_EQ (e->getStripText(), joinedHelpText (prefix + "On", band.key));
    }
}

TEST (EQTab, CutsHaveNoSwitch)
{
    OpenEditor e (ThemeIds::dark);
    // Every button on the page must be an enable switch. The low and high cuts therefore have
    // none.
    for (auto* c : descendantsOf (*e->eqTab))
        if (dynamic_cast<juce::Button*> (c) != nullptr)
        {
            EXPECT_TRUE (c->getComponentID().endsWith ("Enable")) << c->getComponentID();
        }
}

TEST (EQTab, LayoutInFlatAndRedMetalThemes)
{
    struct Case
    {
        ThemeId theme;
        // Each field is the expected bounds of one control in the given theme.
        R volume, volumeCaption, lowFreq, lowFreqCaption, mid2Q, mid2QCaption, lowSwitch, lowCaption, mid2Switch,
            mid2Caption;
    };
    const Case cases[] = {
        { ThemeIds::dark,
          { 419, 206, 58, 58 },
          { 419, 266, 58, 19 },
          { 30, 12, 58, 58 },
          { 30, 70, 58, 19 },
          { 806, 303, 58, 58 },
          { 806, 361, 58, 19 },
          { 242, 223, 23, 23 },
          { 205, 264, 97, 19 },
          { 533, 320, 23, 23 },
          { 496, 361, 97, 19 } },
        { ThemeIds::veduvOzuze,
          { 412, 199, 73, 73 },
          { 419, 269, 58, 19 },
          { 23, 5, 73, 73 },
          { 30, 73, 58, 19 },
          { 799, 301, 73, 73 },
          { 806, 369, 58, 19 },
          { 242, 223, 23, 23 },
          { 205, 267, 97, 19 },
          { 533, 325, 23, 23 },
          { 496, 369, 97, 19 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("theme " + juce::String (c.theme));
        OpenEditor e (c.theme);
        auto& page = *e->eqTab;
        // All the expected rectangles assume this page size, so the test stops if the size
        // differs.
        ASSERT_EQ (page.getLocalBounds(), R (0, 0, 897, 434));
        // In the second theme the knobs are 73 px instead of 58 px and keep the same centre: 30+29
        // = 23+36 = 59. The captions keep their 58 px width and x position.
        EXPECT_EQ (page.volumeKnob.slider.getBounds(), c.volume);
        EXPECT_EQ (page.volumeKnob.caption.getBounds(), c.volumeCaption);
        EXPECT_EQ (knob (page, "eqLowFreq").getBounds(), c.lowFreq);
        EXPECT_EQ (captionOf (page, "eqLowFreq").getBounds(), c.lowFreqCaption);
        EXPECT_EQ (knob (page, "eqMid2Q").getBounds(), c.mid2Q);
        EXPECT_EQ (captionOf (page, "eqMid2Q").getBounds(), c.mid2QCaption);
        EXPECT_EQ (bandSwitch (page, "Low").getBounds(), c.lowSwitch);
        // Band captions are 97 px wide and centred over their 23 px switch: 205+48 = 242+11 = 253.
        EXPECT_EQ (page.bandCaptions[0].getBounds(), c.lowCaption);
        EXPECT_EQ (bandSwitch (page, "Mid 2").getBounds(), c.mid2Switch);
        EXPECT_EQ (page.bandCaptions[3].getBounds(), c.mid2Caption);
        // The volume knob keeps its centre on the page's centre line.
        EXPECT_EQ (page.volumeKnob.slider.getBounds().getCentreX(), 448);
    }
}
