/*
 * Tests the LFO and envelope pages: which controls each of the four sections shows, and how the
 * timing box swaps the rate dial and speed knob. It also covers the reversed rate dial, wave item
 * ids, value and help messages, the grouped target dropdown, targets kept across theme changes and
 * editor opening, and clicks that pick the modulator shown in the display. The page helpers size
 * each tab to 897 x 434 before it is used, because the layout and hit tests depend on that size.
 * partsOf lists every component of a section so tests can compare visible sets or walk all
 * controls.
 */
#include <gtest/gtest.h>

#include "PageBindingHarness.h"
#include "PageTestSupport.h"
#include "pages/EnvelopesTab.h"
#include "pages/LFOsTab.h"
#include "pages/ModulatorPages.h"
#include "patch/ModulatorRandomizer.h"
#include "processor/ModTargetTable.h"
#include "support/MessagePump.h"

#include <set>

namespace
{
using R = juce::Rectangle<int>;
// Page size used for every layout and hit-test expectation in this file.
constexpr int pageWidth = 897, pageHeight = 434;

// Setting the size lays the page out before any bounds or visibility are checked.
LFOsTab& lfoPage (OpenEditor& e)
{
    e->lfosTab->setSize (pageWidth, pageHeight);
    return *e->lfosTab;
}

EnvelopesTab& envelopePage (OpenEditor& e)
{
    e->envelopesTab->setSize (pageWidth, pageHeight);
    return *e->envelopesTab;
}

// A component counts as shown only when it is visible and still has a parent, so controls removed
// from the page count as hidden even if their visible flag is set.
std::set<juce::Component*> visibleOf (std::initializer_list<juce::Component*> parts)
{
    std::set<juce::Component*> shown;
    for (auto* c : parts)
        if (c->isVisible() && c->getParentComponent() != nullptr)
            shown.insert (c);
    return shown;
}

// Lists all 17 LFO section components; with onlyVisible false the whole list comes back as a set.
std::set<juce::Component*> partsOf (LfoSection& s, bool onlyVisible)
{
    const std::initializer_list<juce::Component*> all{
        &s.enable,      &s.title,       &s.depth,        &s.depthCaption, &s.target,     &s.targetCaption,
        &s.rateCaption, &s.rate,        &s.speed,        &s.phase,        &s.timing,     &s.timingCaption,
        &s.wave,        &s.waveCaption, &s.phaseCaption, &s.mode,         &s.modeCaption
    };
    return onlyVisible ? visibleOf (all) : std::set<juce::Component*> (all);
}

// Same idea for the 14 envelope section components.
std::set<juce::Component*> partsOf (EnvelopeSection& s, bool onlyVisible)
{
    const std::initializer_list<juce::Component*> all{ &s.enable,  &s.title,         &s.depth,   &s.depthCaption,
                                                       &s.target,  &s.targetCaption, &s.attack,  &s.attackCaption,
                                                       &s.decay,   &s.decayCaption,  &s.sustain, &s.sustainCaption,
                                                       &s.release, &s.releaseCaption };
    return onlyVisible ? visibleOf (all) : std::set<juce::Component*> (all);
}

// A press on a component as the page hears it: as the page's mouse listener, with the
// pressed component's own coordinates.
void pressOn (juce::Component& page, juce::Component& pressed, juce::Point<float> at)
{
    // Builds a left-button, single-click press whose event and origin component are both the
    // pressed component, so the position is in that component's coordinates.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    juce::MouseEvent press (source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &pressed,
                            &pressed, now, at, now, 1, false);
    // Calls the page's handler directly, so only the page reacts and the pressed component gets no
    // mouseDown of its own.
    page.mouseDown (press);
}

// Rate dial and speed knob share one cell, so exactly one is visible and the caption names the one
// shown.
void expectRateCell (LfoSection& s, bool synced)
{
    EXPECT_EQ (s.rate.isVisible(), synced);
    EXPECT_EQ (s.speed.isVisible(), ! synced);
    EXPECT_EQ (s.rateCaption.getText(), synced ? "Rate" : "Speed");
    EXPECT_EQ (s.speed.getBounds(), s.rate.getBounds());
}
} // namespace

// Box id 1 means free running (sync 0) and id 2 means sync (sync 1); both directions must swap the
// cell.
TEST (LFOsTab, TimingChoosesBetweenRateDialAndSpeedKnob)
{
    OpenEditor e (ThemeIds::dark);
    auto& s = lfoPage (e).sections[0];

    s.timing.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (plainOf (e.processor, "lfo1Sync"), 0.0f);
    expectRateCell (s, false);
    s.timing.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (plainOf (e.processor, "lfo1Sync"), 1.0f);
    expectRateCell (s, true);

    setParameterAndPoll (e.processor, "lfo1Sync", 0.0f);
    expectRateCell (s, false);
    setParameterAndPoll (e.processor, "lfo1Sync", 1.0f);
    expectRateCell (s, true);
}

// LFOs 3 and 4 show only depth, target, wave and speed with their captions, and their enable
// button is removed from the page.
TEST (LFOsTab, LowerSectionsShowOnlyTheirFourControls)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = lfoPage (e);
    for (int i = 2; i < 4; ++i)
    {
        auto& s = page.sections[(size_t) i];
        const std::set<juce::Component*> expected{ &s.depth, &s.depthCaption, &s.target, &s.targetCaption,
                                                   &s.wave,  &s.waveCaption,  &s.speed,  &s.rateCaption };
        EXPECT_EQ (partsOf (s, true), expected) << "LFO " << i + 1;
        EXPECT_EQ (s.rateCaption.getText(), "Speed");
        EXPECT_EQ (s.enable.getParentComponent(), nullptr);
    }
    // The upper two sections show 16 of their 17 parts, since only one of rate and speed is shown
    // at a time.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (partsOf (page.sections[(size_t) i], true).size(), 16u) << "all but the hidden one of rate and speed";
}

// Envelopes 3 and 4 show only depth, target, attack and release, while the upper two show every
// part.
TEST (EnvelopesTab, LowerSectionsShowOnlyTheirFourControls)
{
    OpenEditor e (ThemeIds::light);
    auto& page = envelopePage (e);
    for (int i = 2; i < 4; ++i)
    {
        auto& s = page.sections[(size_t) i];
        const std::set<juce::Component*> expected{ &s.depth,  &s.depthCaption,  &s.target,  &s.targetCaption,
                                                   &s.attack, &s.attackCaption, &s.release, &s.releaseCaption };
        EXPECT_EQ (partsOf (s, true), expected) << "Env " << i + 1;
        EXPECT_EQ (s.enable.getParentComponent(), nullptr);
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (partsOf (page.sections[(size_t) i], true), partsOf (page.sections[(size_t) i], false));
}

// Dial proportion 0 gives value 14 ("16/1") and proportion 1 gives value 0 ("1/16"), so the dial
// runs from long to short.
TEST (LFOsTab, RateDialRunsReversed)
{
    OpenEditor e (ThemeIds::dark);
    auto& dial = lfoPage (e).sections[0].rate;
    EXPECT_EQ (dial.proportionOfLengthToValue (0.0), 14.0);
    EXPECT_EQ (dial.proportionOfLengthToValue (1.0), 0.0);
    EXPECT_EQ (dial.valueToProportionOfLength (0.0), 1.0);

    EXPECT_EQ (stripAfterUserMoves (*e, dial, dial.proportionOfLengthToValue (1.0)),
               joinedHelpText ("LFO 1 Rate: 1/16", "lfoRate"));
    EXPECT_EQ (stripAfterUserMoves (*e, dial, dial.proportionOfLengthToValue (0.0)),
               joinedHelpText ("LFO 1 Rate: 16/1", "lfoRate"));

    // From the middle value 7, a wheel move up must lower the value because the dial is reversed.
    setParameterAndPoll (e.processor, "lfo1Rate", 7.0f);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // A plain event with no modifiers at the dial's origin; mouseWheelMove only needs the
    // component and the delta.
    const juce::MouseEvent wheelEvent (source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &dial, &dial, now, {}, now, 0,
                                       false);
    juce::MouseWheelDetails up{};
    up.deltaY = 0.1f;
    dial.mouseWheelMove (wheelEvent, up);
    EXPECT_LT (plainOf (e.processor, "lfo1Rate"), 7.0f) << "wheel up moves toward 1/16";
}

// Rows list "Smooth Random" before "Drift", but their ids stay 9 and 8, so the row order and the
// parameter order differ.
TEST (LFOsTab, WaveRowsListSmoothRandomBeforeDriftAndBindById)
{
    OpenEditor e (ThemeIds::dark);
    auto& box = lfoPage (e).sections[1].wave;
    const char* rows[] = { "Sine",          "Triangle",    "Ramp Up",       "Ramp Down", "Square",
                           "Sample & Hold", "Random Ramp", "Smooth Random", "Drift",     "Impulse" };
    const int ids[] = { 1, 2, 3, 4, 5, 6, 7, 9, 8, 10 };
    ASSERT_EQ (box.getNumItems(), 10);
    for (int row = 0; row < 10; ++row)
    {
        EXPECT_EQ (box.getItemText (row), rows[row]);
        EXPECT_EQ (box.getItemId (row), ids[row]);
    }

    // Row 7 has id 9, so lfo2Wave must become 8.
    box.setSelectedItemIndex (7, juce::sendNotificationSync);
    EXPECT_EQ (plainOf (e.processor, "lfo2Wave"), 8.0f);
    // Value 7 is id 8, "Drift", which sits at row 8.
    setParameterAndPoll (e.processor, "lfo2Wave", 7.0f);
    EXPECT_EQ (box.getSelectedItemIndex(), 8);
}

// A zero depth reads as the modulator being off rather than as 0%, and negative depths keep their
// sign.
TEST (ModulatorPages, ValueMessages)
{
    OpenEditor e (ThemeIds::dark);
    auto& lfos = lfoPage (e);
    auto& envs = envelopePage (e);
    struct Case
    {
        juce::Slider* knob;
        double value;
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        { &lfos.sections[2].depth, 0.0, "LFO 3: Off", "lfoDepth" },
        { &lfos.sections[2].depth, -0.35, "LFO 3 Depth: -35%", "lfoDepth" },
        { &lfos.sections[0].depth, 0.45, "LFO 1 Depth: 45%", "lfoDepth" },
        { &lfos.sections[0].speed, 2.0, "LFO 1 Speed: 2.000 Hz", "lfoSpeed" },
        { &lfos.sections[1].phase, 2.0, "LFO 2 Phase: 180 degrees", "lfoPhase" },
        { &lfos.sections[1].rate, 6.0, "LFO 2 Rate: 1/1", "lfoRate" },
        { &envs.sections[1].depth, 0.0, "Env 2: Off", "modEnvDepth" },
        { &envs.sections[0].attack, 0.25, "Env 1 Attack: 0.250s", "modEnvAttack" },
        { &envs.sections[0].decay, 1.5, "Env 1 Decay: 1.500s", "modEnvDecay" },
        { &envs.sections[1].sustain, 0.5, "Env 2 Sustain: 0.50", "modEnvSustain" },
        { &envs.sections[3].release, 0.3, "Env 4 Release: 0.300s", "modEnvRelease" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (stripAfterUserMoves (*e, *c.knob, c.value), joinedHelpText (c.text, c.key)) << c.text;
}

// Host changes to these knobs must leave the strip's text untouched.
TEST (ModulatorPages, KnobsMovedByTheHostSayNothingNumeric)
{
    OpenEditor e (ThemeIds::dark);
    // Called only for its side effect of sizing the LFO page.
    lfoPage (e);
    e->setStripText ("before");
    setParameterAndPoll (e.processor, "lfo1Depth", 0.5f);
    setParameterAndPoll (e.processor, "lfo1Speed", 3.0f);
    setParameterAndPoll (e.processor, "modEnv2Attack", 1.0f);
    EXPECT_EQ (e->getStripText(), "before");
}

TEST (ModulatorPages, BoxesAndTogglesCarryTheirHelp)
{
    OpenEditor e (ThemeIds::dark);
    auto& lfo = lfoPage (e).sections[0];
    auto& env = envelopePage (e).sections[1];

    // Id 0 leaves no item selected, so the text ends after the colon and the help key becomes
    // "targetOff".
    lfo.target.setSelectedId (0, juce::dontSendNotification);
    EXPECT_EQ (e->helpTextFor (&lfo.target), joinedHelpText ("LFO 1 Target: ", "targetOff"));
    // The help key for a chosen target comes from modTargetHelpKey for that target value.
    setParameterAndPoll (e.processor, "modEnv2Target", 31.0f);
    EXPECT_EQ (e->helpTextFor (&env.target),
               joinedHelpText ("Env 2 Target: " + env.target.getText(), modTargetHelpKey (31)));

    setParameterAndPoll (e.processor, "lfo1Enable", 1.0f);
    EXPECT_EQ (e->helpTextFor (&lfo.enable), joinedHelpText ("LFO 1: On", "lfoEnable"));
    setParameterAndPoll (e.processor, "modEnv2Enable", 0.0f);
    EXPECT_EQ (e->helpTextFor (&env.enable), joinedHelpText ("Env 2: Off", "modEnvEnable"));

    struct ItemCase
    {
        PanelComboBox* box;
        const char* item;
        const char* text;
        juce::String key;
    };
    // Wave and mode items each get their own help key, while the timing box's Sync item uses the
    // single key "lfoSync".
    const ItemCase items[] = {
        { &lfo.wave, "Sample & Hold", "LFO 1 Wave: Sample & Hold", "lfoWave.sample-&-hold" },
        { &lfo.mode, "Fade 1x", "LFO 1 Mode: Fade 1x", "lfoMode.fade-1x" },
        { &lfo.timing, "Sync", "LFO 1 Speed: Sync", "lfoSync" },
    };
    for (const auto& c : items)
    {
        ASSERT_EQ (e->comboItemHelp.count (c.box), 1u) << c.text;
        const auto help = e->comboItemHelp.at (c.box) (c.item);
        EXPECT_EQ (help.text, c.text);
        EXPECT_EQ (help.helpKey, c.key);
    }
    EXPECT_TRUE ((bool) lfo.target.getProperties()["shortTargetNames"]);
}

// A target box opens the editor's grouped panel, titled after its modulator, instead of a plain
// popup list.
TEST (ModulatorPages, ATargetBoxOpensTheGroupedList)
{
    OpenEditor e (ThemeIds::dark);
    auto& box = lfoPage (e).sections[1].target;
    box.showPopup();
    EXPECT_NE (e->groupedPanel, nullptr);
    EXPECT_EQ (e->groupedTitle, "LFO 2 Target");
    // Closes the panel, then runs the queued messages so any work the close scheduled runs within
    // the test.
    e->closeGroupedDropdown (-1);
    dispatchPendingMessages();
}

// Sets a different target on each of the eight modulators, then switches themes and checks that no
// target was lost.
TEST (ModulatorPages, ThemeChangesKeepEveryTarget)
{
    OpenEditor e (ThemeIds::dark);
    const int targets[] = { 31, 1, 22, 67, 23, 42, 85, 3 };
    const char* ids[] = { "lfo1Target",    "lfo2Target",    "lfo3Target",    "lfo4Target",
                          "modEnv1Target", "modEnv2Target", "modEnv3Target", "modEnv4Target" };
    for (int i = 0; i < 8; ++i)
        setParameterAndPoll (e.processor, ids[i], (float) targets[i]);
    dispatchPendingMessages();

    for (const auto theme : { ThemeIds::light, ThemeIds::veduvOzuze, ThemeIds::dark })
    {
        ThemeManager::getInstance()->setTheme (theme);
        dispatchPendingMessages();
        // Polls straight after the theme change so any value the rebuilt pages wrote back to the
        // parameters would show up here.
        ParameterPoller::shared()->pollNow();
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (plainOf (e.processor, ids[i]), (float) targets[i]) << ids[i] << " in theme " << theme;
    }
    // Box ids are the target value plus one, so target 31 is id 32.
    EXPECT_EQ (e->lfosTab->sections[0].target.getSelectedId(), 32);
}

// Targets set before the editor exists must still hold after it is built and its queued messages
// have run.
TEST (ModulatorPages, TargetsSurviveOpeningTheEditor)
{
    ScopedTheme theme (ThemeIds::dark);
    SynthAudioProcessor processor;
    setParameterAndPoll (processor, "lfo3Target", 31.0f);
    setParameterAndPoll (processor, "modEnv1Target", 23.0f);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    pumpMessagesFor (100);
    EXPECT_EQ (plainOf (processor, "lfo3Target"), 31.0f);
    EXPECT_EQ (plainOf (processor, "modEnv1Target"), 23.0f);
}

// Timing boxes are 72 pixels wide and their captions share the same x and width.
TEST (LFOsTab, TimingBoxesAreNarrowedAwayFromTheMiddle)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = lfoPage (e);
    EXPECT_EQ (page.sections[0].timing.getBounds(), R (211, 126, 72, 24));
    EXPECT_EQ (page.sections[1].timing.getBounds(), R (612, 126, 72, 24));
    EXPECT_EQ (page.sections[0].timingCaption.getX(), 211);
    EXPECT_EQ (page.sections[0].timingCaption.getWidth(), 72);
}

// Presses on a control or caption select that control's section; presses on a panel's empty space
// select that panel's section; presses in the middle band change nothing.
TEST (ModulatorPages, ClicksChooseTheDisplayedModulator)
{
    OpenEditor e (ThemeIds::dark);
    auto& lfos = lfoPage (e);
    auto& display = e->displayPanel;

    display.shownLfo = 0;
    auto& caption = lfos.sections[1].phaseCaption;
    // A press on a caption of LFO 2 selects index 1.
    pressOn (lfos, caption, { 2.0f, 2.0f });
    EXPECT_EQ (display.shownLfo, 1) << "a caption of LFO 2";
    pressOn (lfos, lfos, { 100.0f, 300.0f });
    EXPECT_EQ (display.shownLfo, 2) << "empty space of the lower-left panel";
    pressOn (lfos, lfos, { 448.0f, 150.0f });
    EXPECT_EQ (display.shownLfo, 2) << "the middle band";
    pressOn (lfos, lfos.sections[3].wave, { 3.0f, 3.0f });
    EXPECT_EQ (display.shownLfo, 3);

    auto& envs = envelopePage (e);
    display.shownEnvelope = 3;
    pressOn (envs, envs.sections[0].attack, { 5.0f, 5.0f });
    EXPECT_EQ (display.shownEnvelope, 0);
    // The press before this one selected envelope 0, so a change to 3 shows the empty-space press
    // took effect.
    pressOn (envs, envs, { 800.0f, 300.0f });
    EXPECT_EQ (display.shownEnvelope, 3) << "empty space of the lower-right panel";
    pressOn (envs, envs, { 448.0f, 150.0f });
    EXPECT_EQ (display.shownEnvelope, 3);
}

// sectionIndexAt maps a page point to a panel: top-left 0, top-right 1, bottom-left 2,
// bottom-right 3, and -1 for the middle column at x 448 and the outer margin.
TEST (ModulatorPages, SectionIndexByPanel)
{
    const auto m = TabLayoutMetrics::forPage (pageWidth, pageHeight);
    struct Case
    {
        float x, y;
        int section;
    };
    const Case cases[] = { { 30, 50, 0 },    { 860, 50, 1 },   { 100, 300, 2 }, { 800, 300, 3 },
                           { 448, 150, -1 }, { 448, 320, -1 }, { 5, 5, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (sectionIndexAt (m, { c.x, c.y }), c.section) << c.x << ", " << c.y;
}

// Each part carries its section index as a component property, including parts that are hidden or
// removed from the page.
TEST (ModulatorPages, ControlsCarryTheirSectionIndex)
{
    OpenEditor e (ThemeIds::dark);
    auto& lfos = lfoPage (e);
    auto& envs = envelopePage (e);
    for (int i = 0; i < 4; ++i)
    {
        for (auto* c : partsOf (lfos.sections[(size_t) i], false))
            EXPECT_EQ ((int) c->getProperties()["lfoDisplayIndex"], i);
        for (auto* c : partsOf (envs.sections[(size_t) i], false))
            EXPECT_EQ ((int) c->getProperties()["envDisplayIndex"], i);
    }
}

// syncFromParameters copies parameter values into the knobs without posting any value message.
TEST (EnvelopesTab, SyncMovesTheKnobsWithoutMessages)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = envelopePage (e);
    for (const auto* id : { "modEnv1Attack", "modEnv3Release" })
    {
        auto* p = e.processor.apvts.getParameter (id);
        // 1.25 is a plain value, converted to normalized form before it is written.
        p->setValueNotifyingHost (p->convertTo0to1 (1.25f));
    }
    e->setStripText ("before");
    page.syncFromParameters();
    EXPECT_NEAR (page.sections[0].attack.getValue(), 1.25, 1e-6);
    EXPECT_NEAR (page.sections[2].release.getValue(), 1.25, 1e-6);
    EXPECT_EQ (e->getStripText(), "before");
}

// Binds every modulator parameter that exists to its control, then checks that moving each one
// changes only that control.
TEST (ModulatorPages, EachModulatorParameterMovesOnlyItsOwnControl)
{
    OpenEditor e (ThemeIds::dark);
    auto& tree = e.processor.apvts;
    std::vector<BoundControl> bindings;
    // Parameter ids are built from the kind, number and field; pairs with no matching parameter
    // are skipped.
    const auto bind = [&] (bool isLfo, int n, const char* field, juce::Component& control)
    {
        const auto id = modulatorParameterId (isLfo, n, field);
        if (tree.getParameter (id) != nullptr)
            bindings.push_back ({ id, &control });
    };
    for (int n = 1; n <= 4; ++n)
    {
        auto& l = e->lfosTab->sections[(size_t) n - 1];
        for (const auto& [field, control] :
             std::initializer_list<std::pair<const char*, juce::Component*>>{ { "Enable", &l.enable },
                                                                              { "Sync", &l.timing },
                                                                              { "Speed", &l.speed },
                                                                              { "Rate", &l.rate },
                                                                              { "Wave", &l.wave },
                                                                              { "Phase", &l.phase },
                                                                              { "Depth", &l.depth },
                                                                              { "Target", &l.target },
                                                                              { "Mode", &l.mode } })
            bind (true, n, field, *control);
        auto& v = e->envelopesTab->sections[(size_t) n - 1];
        for (const auto& [field, control] :
             std::initializer_list<std::pair<const char*, juce::Component*>>{ { "Enable", &v.enable },
                                                                              { "Depth", &v.depth },
                                                                              { "Target", &v.target },
                                                                              { "Attack", &v.attack },
                                                                              { "Decay", &v.decay },
                                                                              { "Sustain", &v.sustain },
                                                                              { "Release", &v.release } })
            bind (false, n, field, *control);
    }
    // Of the 64 candidate pairs (4 x 9 for LFOs, 4 x 7 for envelopes), 48 have a parameter.
    ASSERT_EQ (bindings.size(), 48u);
    expectEachParameterMovesOnlyItsControl (tree, bindings, {});
}
