/*
 * Tests the Settings page inside an open editor: the value texts and help shown for its knobs,
 * boxes, switches, button and links; how the arp boxes map display rows to choice indices; how the
 * voices knob reads and writes the processor's voice limit, and when the host is told; what Panic
 * silences; how the theme box saves the choice and spreads it to other editors; and the page's
 * layout, colours and painting in each theme. Most tests open an editor through OpenEditor. The
 * helpers here find knobs by parameter id, fake a double click and build a saved state with a
 * chosen voice limit.
 */
#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "../processor/ProcessorHarness.h"
#include "../editor/EditorHelpRig.h"
#include "pages/SettingsTab.h"
#include "support/MessagePump.h"
#include "support/ScopedTempFolder.h"
#include "support/SameImage.h"
#include "support/StateNoticeCounter.h"

#include <set>

namespace
{
using R = juce::Rectangle<int>;

// Searches the page's knobs and also volumeKnob, which is not among them. An unknown id adds a
// test failure and returns the first knob.
juce::Slider& knob (SettingsTab& page, const juce::String& id)
{
    return knobOf (page.knobs, id, { &page.volumeKnob }).slider;
}

// Runs a check on the page laid out at 897 x 434 in each theme (the flag: red metal).
template <typename Check>
void inEveryTheme (Check&& check)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        auto& page = *e->settingsTab;
        // The page is given 897 x 434 by hand, so the layout checks do not depend on the editor's
        // own size.
        page.setBounds (0, 0, 897, 434);
        // The flag is true only for ThemeIds::veduvOzuze, the red metal theme.
        check (page, theme == ThemeIds::veduvOzuze);
    }
}

int voiceLimitOf (SynthAudioProcessor& p) { return p.voiceLimit.load(); }

// Calls the slider's mouseDoubleClick directly, with a made-up two-click event at (5, 5), so no
// window or real mouse is needed. The tests expect this to reset the knob to its default.
void doubleClick (juce::Slider& slider)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (5.0f, 5.0f);
    slider.mouseDoubleClick (
        juce::MouseEvent (source, at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, at, now, 2, false));
}

// A state chunk of another instance whose voice limit is the given one, as a host restores it.
juce::MemoryBlock stateWithVoiceLimit (int voices)
{
    // A separate processor writes the chunk through getStateInformation, as a host would get it,
    // without touching the processor under test.
    SynthAudioProcessor other;
    other.voiceLimit.store (voices);
    juce::MemoryBlock state;
    other.getStateInformation (state);
    return state;
}
} // namespace

TEST (SettingsTab, ValueMessagesWhileTheUserIsOnTheKnob)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->settingsTab;
    // Each case first sends the knob to the far end of its range and then to the value, while the
    // user is on it, so the strip always shows a fresh message. outputVolume at 0.5 reads -6.0 dB
    // because 20·log10(0.5) ≈ -6.02.
    expectValueMessages (*e, [&] (const char* id) -> juce::Slider& { return knob (page, id); },
                         { { "outputVolume", 0.0, "Final Volume (after FX and EQ): Mute" },
                           { "outputVolume", 1.0, "Final Volume (after FX and EQ): 0.0 dB" },
                           { "outputVolume", 0.5, "Final Volume (after FX and EQ): -6.0 dB" },
                           { "globalOctave", -2.0, "Global Octave: -2 octaves" },
                           { "globalOctave", 1.0, "Global Octave: 1 octaves" },
                           { "slide", 250.0, "Slide: 250 ms" },
                           { "pitchBendRange", 2.0, "Pitch Bend: 2 semitones each way" },
                           { "pitchBendRange", 24.0, "Pitch Bend: 24 semitones each way" },
                           { "arpOctaves", 3.0, "Arp Octaves: 3" },
                           { "arpGate", 50.0, "Arp Gate: 50%" } });
}

TEST (SettingsTab, KnobMovesFromTheHostSayNothing)
{
    OpenEditor e (ThemeIds::dark);
    e->setStripText ("before");
    // Host changes go through setParameterAndPoll with the user on no control. The knob follows,
    // so slide reads 400, but the strip keeps its text.
    setParameterAndPoll (e.processor, "slide", 400.0f);
    setParameterAndPoll (e.processor, "outputVolume", 0.25f);
    EXPECT_EQ (knob (*e->settingsTab, "slide").getValue(), 400.0);
    EXPECT_EQ (e->getStripText(), "before");
}

TEST (SettingsTab, DoubleClickGivesEachKnobsDefault)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->settingsTab;
    const struct
    {
        const char* id;
        double away, expected;
    } cases[] = { { "pitchBendRange", 12.0, 2.0 },
                  { "globalOctave", 2.0, 0.0 },
                  { "slide", 900.0, 0.0 },
                  { "arpGate", 90.0, 50.0 } };
    // Each knob is first moved off its default, so the double click has to change it. The raw
    // parameter value must then match, which shows the reset reaches the processor through the
    // binding.
    for (const auto& c : cases)
    {
        auto& k = knob (page, c.id);
        k.setValue (c.away, juce::sendNotificationSync);
        doubleClick (k);
        EXPECT_EQ (k.getValue(), c.expected) << c.id;
        EXPECT_EQ (e.processor.apvts.getRawParameterValue (c.id)->load(), (float) c.expected) << c.id;
    }
}

TEST (SettingsTab, HelpOfSwitchesBoxesButtonAndLinks)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->settingsTab;
    // Known values are set first so that the help texts name them. Through each box's item-id
    // order, arpChord 8 reads Bass & Minor, arpMode 6 reads Chord, arpRhythm 4 reads Swing and
    // arpRate 5 reads 1/32.
    setParameterAndPoll (e.processor, "arpEnable", 0.0f);
    setParameterAndPoll (e.processor, "arpLatch", 1.0f);
    setParameterAndPoll (e.processor, "arpChord", 8.0f);
    setParameterAndPoll (e.processor, "arpMode", 6.0f);
    setParameterAndPoll (e.processor, "arpRhythm", 4.0f);
    setParameterAndPoll (e.processor, "arpRate", 5.0f);

    const struct
    {
        juce::Component* control;
        const char* text;
        const char* key;
    } cases[] = {
        { &page.arpToggle, "Arp: Off", "arpEnable" },
        { &page.latchToggle, "Latch: On", "arpLatch" },
        { &page.themeBox, "Theme: Dark", "action.theme" },
        { &page.chordBox, "Chord: Bass & Minor", "arpChord" },
        { &page.modeBox, "Arp Mode: Chord", "arpMode" },
        { &page.rhythmBox, "Arp Rhythm: Swing", "arpRhythm" },
        { &page.rateBox, "Arp Rate: 1/32", "arpRate" },
        { &page.panicButton, "Panic", "action.panic" },
        { &page.websiteLink, "Website: Tarnwick", "action.website" },
        { &page.manualLink, "Manual: Tarnwick", "action.manual" },
    };
    // helpTextFor builds each text from the control's current state, without hover. Here the
    // action. keys go with the controls that are bound to no parameter.
    for (const auto& c : cases)
        EXPECT_EQ (e->helpTextFor (c.control), joinedHelpText (c.text, c.key)) << c.text;

    // Turning arpEnable on changes the toggle's text, so the help follows the state rather than
    // staying as it was when the page was built.
    setParameterAndPoll (e.processor, "arpEnable", 1.0f);
    EXPECT_EQ (e->helpTextFor (&page.arpToggle), joinedHelpText ("Arp: On", "arpEnable"));
}

TEST (SettingsTab, SwitchesAndBoxesSpeakOnlyWhenTheUserIsOnThem)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->settingsTab;
    e->setStripText ("before");
    // With the user on no control, host changes to a switch and to a box leave the strip alone.
    setParameterAndPoll (e.processor, "arpLatch", 0.0f);
    setParameterAndPoll (e.processor, "arpRate", 2.0f);
    EXPECT_EQ (e->getStripText(), "before") << "host changes";

    // Once userIsOn names the control, a change made through it with a synchronous notification
    // writes its help to the strip at once.
    e->userIsOn = [&] (juce::Component& c) { return &c == &page.latchToggle; };
    page.latchToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (e->getStripText(), joinedHelpText ("Latch: On", "arpLatch"));

    e->userIsOn = [&] (juce::Component& c) { return &c == &page.rateBox; };
    page.rateBox.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (e->getStripText(), joinedHelpText ("Arp Rate: 1/32", "arpRate"));
}

TEST (SettingsTab, ArpBoxesListTheirDisplayOrdersAndBindByItemId)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->settingsTab;
    // Reads the choice index from the raw value, rounded because the value is stored as a float.
    auto rawIndex = [&] (const char* id)
    { return juce::roundToInt (e.processor.apvts.getRawParameterValue (id)->load()); };

    const struct
    {
        PanelComboBox* box;
        const char* id;
        std::vector<const char*> rows;
    } lists[] = {
        { &page.chordBox,
          "arpChord",
          { "Single Note", "Octave", "Power", "Minor", "Major", "7th", "Sus4", "Open", "Bass & Minor",
            "Bass & Major" } },
        { &page.modeBox,
          "arpMode",
          { "Off", "Chord", "Up", "Down", "Up/Down", "Down/Up", "Double Up", "Double Down", "Outside In", "Inside Out",
            "Bass Alternate", "Top Alternate", "Random" } },
        { &page.rhythmBox,
          "arpRhythm",
          { "Straight", "Swing", "3 Steps", "5 Steps", "6 Steps", "7 Steps", "Charleston", "Two Hits", "Late Hit",
            "Cinquillo", "Galloping", "Offbeat Accents", "Tresillo Accents", "Syncopated Accents",
            "Swing with Rests" } },
        { &page.rateBox, "arpRate", { "1/32", "1/16", "1/8", "1/4", "1/2", "1/1" } },
    };
    for (const auto& list : lists)
    {
        SCOPED_TRACE (list.id);
        // The box must list exactly these rows in display order. That order may differ from the
        // parameter's own choice order.
        ASSERT_EQ (list.box->getNumItems(), (int) list.rows.size());
        auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (e.processor.apvts.getParameter (list.id));
        ASSERT_NE (parameter, nullptr);
        for (int row = 0; row < (int) list.rows.size(); ++row)
        {
            // Each row's text is checked against the list. Item ids count from 1, so the choice
            // index is the item id minus 1.
            EXPECT_EQ (list.box->getItemText (row), list.rows[(size_t) row]);
            // The item id names the choice whose text the row shows.
            EXPECT_EQ (parameter->choices[list.box->getItemId (row) - 1], list.rows[(size_t) row]);
        }
    }

    // (box, row chosen by the user (1 = top), choice index written)
    const struct
    {
        PanelComboBox* box;
        const char* id;
        int row, index;
    } choices[] = { { &page.modeBox, "arpMode", 2, 6 },
                    { &page.modeBox, "arpMode", 13, 5 },
                    { &page.rateBox, "arpRate", 1, 5 },
                    { &page.rhythmBox, "arpRhythm", 2, 4 },
                    { &page.chordBox, "arpChord", 3, 2 } };
    for (const auto& c : choices)
    {
        // Rows in the table count from 1, while setSelectedItemIndex counts from 0. For example,
        // modeBox row 2 (Chord) writes choice index 6, and row 13 (Random) writes 5.
        c.box->setSelectedItemIndex (c.row - 1, juce::sendNotificationSync);
        EXPECT_EQ (rawIndex (c.id), c.index) << c.id << " row " << c.row;
    }

    // This is the reverse direction: arpRhythm choice 13 makes the box select index 4, the fifth
    // row, which is 6 Steps.
    setParameterAndPoll (e.processor, "arpRhythm", 13.0f);
    EXPECT_EQ (page.rhythmBox.getSelectedItemIndex(), 4);
    EXPECT_EQ (page.rhythmBox.getText(), "6 Steps");
}

TEST (SettingsTab, VoicesKnobWritesTheVoiceLimitOnlyForTheUser)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->settingsTab;
    auto& voices = page.voicesSlider;
    // The voices knob is bound to no parameter. It moves in whole steps from 1 to 16.
    EXPECT_EQ (voices.getMinimum(), 1.0);
    EXPECT_EQ (voices.getMaximum(), 16.0);
    EXPECT_EQ (voices.getInterval(), 1.0);

    // A move made while the user is on the knob writes the voice limit and shows the knob's help.
    EXPECT_EQ (stripAfterUserMoves (*e, voices, 1.0), joinedHelpText ("Voices: 1", "action.voices"));
    EXPECT_EQ (voiceLimitOf (e.processor), 1);

    // A double click returns the knob to 16 and also writes 16 to the processor.
    doubleClick (voices);
    EXPECT_EQ (voices.getValue(), 16.0);
    EXPECT_EQ (voiceLimitOf (e.processor), 16);

    // A host restores a state while the knob still shows 16: asking the knob what it says (as
    // hover help does) must leave the restored limit alone.
    const auto state = stateWithVoiceLimit (8);
    // The restore goes straight to the processor, as a host does it. The knob keeps showing 16
    // until the read-back runs.
    e.processor.setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_EQ (voiceLimitOf (e.processor), 8);
    EXPECT_EQ (e->helpTextFor (&voices), joinedHelpText ("Voices: 16", "action.voices"));
    EXPECT_EQ (voiceLimitOf (e.processor), 8);

    // One tick of the read-back shows it, without a message and without writing it back.
    e->setStripText ("before");
    // timerCallback is called directly rather than waiting for the timer. The timer must still be
    // running, at an interval of 1000 / readBackHz ms.
    page.timerCallback();
    EXPECT_EQ (voices.getValue(), 8.0);
    EXPECT_EQ (voiceLimitOf (e.processor), 8);
    EXPECT_EQ (e->getStripText(), "before");
    EXPECT_TRUE (page.isTimerRunning());
    EXPECT_EQ (page.getTimerInterval(), 1000 / SettingsTab::readBackHz);
}

// The voice limit is saved state but no parameter: the host hears of a change only through the
// notice that such state changed, once per change the player makes, and never of what it does
// itself (a restore) or of what the editor only shows.
TEST (SettingsTab, TheHostHearsOfEveryVoiceLimitThePlayerSets)
{
    OpenEditor e (ThemeIds::dark);
    // The counter records the state notices the host would receive, and how many of them came from
    // a thread other than the message thread.
    StateNoticeCounter host (e.processor);
    auto& voices = e->settingsTab->voicesSlider;

    e->userIsOn = [&voices] (juce::Component& c) { return &c == &voices; };
    // The knob starts at 16, so moving it to 1 and then to 4 are two changes and give two notices.
    voices.setValue (1.0, juce::sendNotificationSync);
    voices.setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ (voiceLimitOf (e.processor), 4);
    EXPECT_EQ (host.notices, 2);

    // Setting the limit it already has sends no notice, so notices count only real changes.
    e.processor.setVoiceLimit (4); // no change
    EXPECT_EQ (host.notices, 2);
    // The double click from 4 back to 16 is a third change, with a third notice.
    doubleClick (voices);
    EXPECT_EQ (voiceLimitOf (e.processor), 16);
    EXPECT_EQ (host.notices, 3);

    const auto state = stateWithVoiceLimit (8);
    // The restore, the hover help and the read-back together add no notice, and no notice came
    // from another thread.
    e.processor.setStateInformation (state.getData(), (int) state.getSize());
    e->helpTextFor (&voices);
    e->settingsTab->timerCallback();
    EXPECT_EQ (voices.getValue(), 8.0);
    EXPECT_EQ (host.notices, 3);
    EXPECT_EQ (host.offMessageThread, 0);
}

TEST (SettingsTab, OpeningAnEditorTellsTheHostNothing)
{
    ScopedTheme theme (ThemeIds::dark);
    // A bare processor gets its own editor here instead of OpenEditor, so the limit can be set and
    // the counter attached before the editor exists.
    SynthAudioProcessor processor;
    processor.voiceLimit.store (5);
    StateNoticeCounter host (processor);
    std::unique_ptr<SynthAudioProcessorEditor> editor (
        dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
    // Messages posted while the editor opened are run before the read-back, so any notice they
    // would send is counted too.
    dispatchPendingMessages();
    editor->settingsTab->timerCallback(); // the read-back shows 5 without writing it
    EXPECT_EQ (editor->settingsTab->voicesSlider.getValue(), 5.0);
    EXPECT_EQ (host.notices, 0);
}

TEST (SettingsTab, HoverHelpOverTheVoicesKnobChangesNothing)
{
    OpenEditor e (ThemeIds::dark);
    // The settings tab is made current and the hover lookup is pointed at the voices knob. The
    // knob still shows 16 while the processor now holds 8.
    e->tabs.setCurrentTabIndex (tabIndexOf (MainPage::settings));
    auto& voices = e->settingsTab->voicesSlider;
    ASSERT_EQ (voices.getValue(), 16.0);
    e.processor.voiceLimit.store (8);
    e->componentUnderMouse = [&voices] { return &voices; };
    e->updateHoverHelp();
    EXPECT_EQ (e->getStripText(), joinedHelpText ("Voices: 16", "action.voices"));
    EXPECT_EQ (voiceLimitOf (e.processor), 8);
}

TEST (SettingsTab, AnEditorOpensOnTheProcessorsVoiceLimit)
{
    ScopedTheme theme (ThemeIds::light);
    SynthAudioProcessor processor;
    processor.voiceLimit.store (5);
    std::unique_ptr<SynthAudioProcessorEditor> editor (
        dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
    EXPECT_EQ (processor.voiceLimit.load(), 5);
    // A new editor shows the processor's limit as soon as it is created, without a timer tick, and
    // reading it leaves the limit at 5.
    EXPECT_EQ (editor->settingsTab->voicesSlider.getValue(), 5.0);
}

TEST (SettingsTab, PanicSilencesHeldAndLatchedNotesAndTheDelayTail)
{
    ScopedTheme theme (ThemeIds::dark);
    ProcessorHarness h;
    h.useTestSound();
    // The latch keeps released notes playing, and a delay with high feedback keeps repeating.
    // Silence afterwards can therefore only come from Panic.
    h.set ("arpEnable", 1.0f);
    h.set ("arpLatch", 1.0f);
    h.set ("delayEnable", 1.0f);
    h.set ("delayMix", 0.5f);
    h.set ("delayFeedback", 0.8f);
    std::unique_ptr<SynthAudioProcessorEditor> editor (
        dynamic_cast<SynthAudioProcessorEditor*> (h.processor.createEditor()));
    editor->userIsOn = [] (juce::Component&) { return false; };

    // One note held, one let go and kept by the latch; the delay repeats what they played.
    h.play ({ { ProcessorHarness::on (60), 0 }, { ProcessorHarness::on (64), 0 } });
    // The two notes start together. Note 64 is released after 9600 samples and kept by the latch,
    // and a further 4800 samples must peak above 0.01, so there is sound to silence.
    h.run (9600);
    h.play ({ { ProcessorHarness::off (64), 0 } });
    h.run (9600);
    ASSERT_GT (h.activeVoices(), 0);
    ASSERT_GT (ProcessorHarness::peak (h.run (4800)), 0.01f) << "the arpeggiator plays";

    editor->setStripText ("before");
    // The click is handled on the message thread. Dispatching pending messages lets its message
    // reach the strip before the check.
    editor->settingsTab->panicButton.triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (editor->getStripText(), joinedHelpText ("Panic: notes and effect tails cleared.", "action.panic"))
        << "shown at once, without hover";

    h.block();
    EXPECT_EQ (h.activeVoices(), 0);
    // Nothing left to play (no held or latched note) and nothing left to repeat.
    EXPECT_EQ (ProcessorHarness::peak (h.run (48000)), 0.0f);
    // There are still no voices after a further 48000 samples, so the arpeggiator did not start a
    // note again.
    EXPECT_EQ (h.activeVoices(), 0);
}

//==============================================================================
// The theme choice writes the UI settings file, which lives under HOME: the test runs with a
// home folder of its own. In a run of many tests in one process the theme manager may already
// have read its file from the test home, which is then put back as it was.
class SettingsTabThemeChoice : public ::testing::Test
{
protected:
    // The fixture's home member is built before SetUp runs, so the settings file found here lies
    // under the test's own home. Its contents, if any, are kept for TearDown.
    void SetUp() override
    {
        file = ThemeManager::getInstance()->getSettingsFile();
        hadFile = file.existsAsFile();
        if (hadFile)
            previousContent = file.loadFileAsString();
    }

    // Puts back the exact previous contents, or removes a file that was not there before, so the
    // saved theme does not leak into later tests.
    void TearDown() override
    {
        if (hadFile)
            file.replaceWithText (previousContent);
        else
            file.deleteFile();
    }

    // Reads the theme key with the manager's own file options, so the file is parsed the way the
    // manager writes it.
    juce::String savedTheme() const
    {
        juce::PropertiesFile settings (file, ThemeManager::settingsOptions());
        return settings.getValue ("theme");
    }

    ScopedHomeFolder home;
    juce::File file;
    bool hadFile = false;
    juce::String previousContent;
};

TEST_F (SettingsTabThemeChoice, ChoosingLightSwitchesSavesAndSaysSoAndOtherEditorsFollowQuietly)
{
    // Two editors share one theme manager. The first is changed through its box, and the second
    // must follow without speaking.
    OpenEditor first (ThemeIds::dark), second (ThemeIds::dark);
    auto& box = first->settingsTab->themeBox;
    ASSERT_EQ (box.getSelectedId(), ThemeIds::dark);
    ASSERT_EQ (second->settingsTab->themeBox.getSelectedId(), ThemeIds::dark);
    // The first row is the red metal theme, and its item id is ThemeIds::veduvOzuze.
    EXPECT_EQ (box.getItemText (0), "Veduv Ozuze");
    EXPECT_EQ (box.getItemId (0), ThemeIds::veduvOzuze);
    // The user is on no control, yet the first editor must still report the choice on its strip.
    first->userIsOn = [] (juce::Component&) { return false; };
    second->setStripText ("before");

    box.setSelectedId (ThemeIds::light, juce::sendNotificationSync);

    EXPECT_EQ (ThemeManager::getInstance()->themeId, ThemeIds::light);
    // The file stores the theme as its id number, so light is saved as 2.
    EXPECT_EQ (savedTheme(), "2");
    EXPECT_EQ (first->getStripText(), joinedHelpText ("Theme: Light", "action.theme")) << "without hover";

    // The second editor's page was refreshed by the change; had its box chosen again, it would
    // have saved the file anew and spoken.
    EXPECT_EQ (second->settingsTab->themeBox.getSelectedId(), ThemeIds::light);
    EXPECT_EQ (second->settingsTab->themeBox.getText(), "Light");
    // The file is deleted and the second page refreshed. Had the refresh chosen the box again, the
    // file would exist again and the strip would have changed.
    ASSERT_TRUE (file.deleteFile());
    second->settingsTab->refreshTheme();
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (second->getStripText(), "before");
}

//==============================================================================
TEST (SettingsLinks, LinksOpenNothingYetExplainThemselvesOnHoverAndClick)
{
    // rig.under and rig.now stand for the component under the mouse and the current time, so hover
    // help can be driven without a real mouse.
    EditorHelpRig rig (ThemeIds::dark);
    auto& page = *rig.editor().settingsTab;
    // The last tab is taken to be the settings page.
    rig.editor().tabs.setCurrentTabIndex (rig.editor().tabs.getNumTabs() - 1);
    page.setBounds (0, 0, 897, 434);

    const struct
    {
        juce::HyperlinkButton* link;
        const char* buttonText;
        const char* help;
        const char* key;
    } cases[] = {
        { &page.websiteLink, "Tarnwick", "Website: Tarnwick", "action.website" },
        { &page.manualLink, "Read the manual", "Manual: Tarnwick", "action.manual" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.help);
        // A link launches its address only when it is well formed; an empty one opens nothing.
        ASSERT_FALSE (c.link->getURL().isWellFormed()) << c.link->getURL().toString (false);
        EXPECT_TRUE (c.link->getURL().isEmpty());
        EXPECT_EQ (c.link->getButtonText(), c.buttonText);
        EXPECT_TRUE (c.link->isVisible());

        rig.editor().setStripText ("before");
        rig.under = c.link;
        rig.now += 5000; // past any message held from the last click
        rig.editor().updateHoverHelp();
        EXPECT_EQ (rig.strip(), stripTextOf (c.help, c.key)) << "hover";

        rig.under = nullptr;
        rig.editor().setStripText ("before");
        // With nothing under the mouse, a click alone must show the same help as hovering.
        c.link->triggerClick();
        dispatchPendingMessages();
        EXPECT_EQ (rig.strip(), stripTextOf (c.help, c.key)) << "click";

        // The long help says what a click does now, not what it once did.
        const auto help = lookupHelpText (c.key);
        EXPECT_TRUE (help.contains ("opens nothing")) << help;
        EXPECT_FALSE (help.containsIgnoreCase ("browser")) << help;
    }
    EXPECT_EQ (page.versionText.getText(), "1.0.4 (325)");
}

namespace
{
// The snapshot leaves out the parents' painting, so only the component's own painting lands in the
// image.
juce::Image paintedAlone (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f); }

// The colour of the text's fully inked pixels (a component painted alone, on nothing); the
// colour of the first such pixel when they differ, transparent when there are none.
juce::Colour inkOf (const juce::Image& image)
{
    // Scans the image row by row from the top and returns the first fully opaque pixel.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() == 255)
                return image.getPixelAt (x, y);
    return juce::Colours::transparentBlack;
}

} // namespace

TEST (SettingsLinks, LookLikeTheVersionTextAndPromiseNoClick)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        // The page shown, as the player sees it: on red metal in theme 3.
        e->tabs.setCurrentTabIndex (e->tabs.getNumTabs() - 1);
        auto& page = *e->settingsTab;
        // Checks that the switch took effect, so the snapshots show the page as displayed.
        ASSERT_EQ (e->tabs.getCurrentContentComponent(), &page);

        const auto& palette = ThemeManager::getInstance()->palette;
        const auto versionInk = inkOf (paintedAlone (page.versionText));
        // The version text's ink is the colour the links must match. It must be opaque, or two
        // blank images would compare as equal.
        ASSERT_NE (versionInk.getAlpha(), 0);

        for (auto* link : { &page.websiteLink, &page.manualLink })
        {
            SCOPED_TRACE (link->getButtonText());
            EXPECT_EQ (link->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor))
                << "no pointing hand";

            // The normal state is painted first as the reference. Over and down must give the same
            // image, so hovering or pressing changes nothing on screen.
            link->setState (juce::Button::buttonNormal);
            const auto normal = paintedAlone (*link);
            EXPECT_EQ (inkOf (normal), versionInk) << "drawn like the version text";
            EXPECT_NE (inkOf (normal), palette.c10) << "not in the accent";

            for (const auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
            {
                link->setState (state);
                EXPECT_TRUE (sameImage (paintedAlone (*link), normal)) << "changes in state " << (int) state;
            }
            link->setState (juce::Button::buttonNormal);
        }
    }
}

//==============================================================================
TEST (SettingsTabLayout, ControlsSitWhereTheyShouldInEveryTheme)
{
    inEveryTheme (
        [] (SettingsTab& page, bool redMetal)
        {
            // On red metal most captions sit 3 px lower and the pitch-bend caption 8 px lower. The
            // volume knob grows from 58 to 73 px around nearly the same centre.
            const int drop = redMetal ? 3 : 0;

            EXPECT_EQ (page.panicButton.getBounds(), R (215, 223, 77, 24));
            EXPECT_EQ (page.panicCaption.getBounds(), R (205, 264 + drop, 97, 19));
            EXPECT_EQ (page.rhythmBox.getBounds(), R (612, 126, 72, 24));
            EXPECT_EQ (page.rhythmCaption.getBounds(), R (612, 167 + drop, 72, 19));
            EXPECT_EQ (page.themeBox.getBounds(), R (21, 29, 97, 24));
            EXPECT_EQ (page.themeCaption.getBounds(), R (21, 70 + drop, 97, 19));
            EXPECT_EQ (page.volumeKnob.slider.getBounds(), redMetal ? R (412, 199, 73, 73) : R (419, 206, 58, 58));
            EXPECT_EQ (page.volumeKnob.caption.getBounds(), R (419, 266 + drop, 58, 19));
            EXPECT_EQ (page.knobs[SettingsTab::pitchBendKnob].caption.getBounds(),
                       R (205, 361 + (redMetal ? 8 : 0), 97, 19))
                << "the whole cell: the caption is wider than the knob";

            // The three info rows start at y 304, or 309 on red metal, and are 18 px apart. Labels
            // are 69 px wide from x 547; values start at x 616 and must end by 879.
            const int top = redMetal ? 309 : 304;
            const juce::Label* labels[] = { &page.websiteLabel, &page.manualLabel, &page.versionLabel };
            const juce::Component* values[] = { &page.websiteLink, &page.manualLink, &page.versionText };
            const char* texts[] = { "Website", "Manual", "Version" };
            for (int row = 0; row < 3; ++row)
            {
                EXPECT_EQ (labels[row]->getBounds(), R (547, top + 18 * row, 69, 18)) << texts[row];
                EXPECT_EQ (labels[row]->getText(), texts[row]);
                const auto v = values[row]->getBounds();
                EXPECT_EQ (v.getPosition(), juce::Point<int> (616, top + 18 * row)) << texts[row];
                EXPECT_EQ (v.getHeight(), 18);
                EXPECT_LE (v.getRight(), 879);
            }
            const auto& palette = ThemeManager::getInstance()->palette;
            EXPECT_EQ (page.panicButton.findColour (juce::TextButton::buttonColourId), palette.c3);
            EXPECT_EQ (page.panicButton.findColour (juce::TextButton::textColourOffId), palette.c6);
            EXPECT_EQ (page.panicCaption.findColour (juce::Label::textColourId), palette.c6);
            // The version text spans the whole value column, 879 - 616 = 263 px. Each link must be
            // narrower than that but still wide enough for its text in the caption font.
            EXPECT_EQ (page.versionText.getWidth(), 879 - 616);
            EXPECT_EQ (page.versionText.getBorderSize(), juce::BorderSize<int> (1));
            EXPECT_EQ (page.websiteLabel.getBorderSize(), juce::BorderSize<int> (0));

            // The links fit their text, in the captions' font and the colour of plain label text.
            const auto font = page.knobs[SettingsTab::octaveKnob].caption.getFont();
            for (auto* link : { &page.websiteLink, &page.manualLink })
            {
                EXPECT_LT (link->getWidth(), 879 - 616) << link->getButtonText();
                EXPECT_GE (link->getWidth(), font.getStringWidth (link->getButtonText())) << link->getButtonText();
                // On red metal the link colour is a fixed constant rather than a palette entry.
                EXPECT_EQ (link->findColour (juce::HyperlinkButton::textColourId),
                           redMetal ? juce::Colour (0xfff4e1c7) : ThemeManager::getInstance()->palette.c6);
            }
        });
}

TEST (SettingsTabLayout, NothingOverlapsButAKnobWithItsOwnCaptionOnRedMetal)
{
    inEveryTheme (
        [] (SettingsTab& page, bool redMetal)
        {
            // The layout is checked at three sizes: 897 x 434 and about 1.5 and 2 times that.
            for (const auto size : { R (0, 0, 897, 434), R (0, 0, 1345, 651), R (0, 0, 1794, 868) })
            {
                page.setBounds (size);
                // The own-caption pairs are the voices slider, the volume knob and every knob in
                // knobs. Only these pairs may touch, and only on red metal.
                std::vector<std::pair<juce::Component*, juce::Component*>> ownCaptions{
                    { &page.voicesSlider, &page.voicesCaption }, { &page.volumeKnob.slider, &page.volumeKnob.caption }
                };
                for (auto& k : page.knobs)
                    ownCaptions.push_back ({ &k.slider, &k.caption });
                auto mayTouch = [&] (juce::Component* a, juce::Component* b)
                {
                    for (const auto& [k, c] : ownCaptions)
                        if ((a == k && b == c) || (a == c && b == k))
                            return redMetal;
                    return false;
                };

                const auto children = page.getChildren();
                for (int i = 0; i < children.size(); ++i)
                {
                    // Every child must also lie fully inside the page.
                    EXPECT_TRUE (page.getLocalBounds().contains (children[i]->getBounds()));
                    for (int j = i + 1; j < children.size(); ++j)
                        if (children[i]->getBounds().intersects (children[j]->getBounds())
                            && ! mayTouch (children[i], children[j]))
                            ADD_FAILURE() << children[i]->getBounds().toString() << " overlaps "
                                          << children[j]->getBounds().toString();
                }
            }
        });
}

TEST (SettingsTabLayout, PaintsItsBackgroundAndControlsInEveryTheme)
{
    inEveryTheme (
        [] (SettingsTab& page, bool)
        {
            const auto image = page.createComponentSnapshot (page.getLocalBounds());
            // The Panic button is drawn: its caption or outline puts ink on its fill.
            std::set<juce::uint32> colours;
            const auto button = page.panicButton.getBounds();
            for (int y = button.getY(); y < button.getBottom(); ++y)
                for (int x = button.getX(); x < button.getRight(); ++x)
                    colours.insert (image.getPixelAt (x, y).getARGB());
            // Inside the Panic button's bounds there must be more than two distinct colours. A
            // blank area or a flat fill with a single edge colour would not pass.
            EXPECT_GT (colours.size(), 2u);
        });
}
