/*
 * Tests the FX page of an opened editor. It covers the knobs' value messages, including the mod
 * rate whose curve depends on the mod type. A type the user picks loads that type's defaults,
 * while host-driven type changes never do. Opening the editor writes nothing. Each reverb mode
 * shows its dial in one shared cell, and syncFromParameters moves controls without notifying. It
 * also covers the time box's order and ids, help text, layout, painting, and randomize and mutate.
 * Helpers write plain values, let the message thread settle, and pick items through the editor's
 * dropdown as a user would.
 */
#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "pages/FXTab.h"
#include "pages/FXValueTexts.h"
#include "support/MessagePump.h"

#include <thread>

namespace
{
using R = juce::Rectangle<int>;

// The plain value is mapped through the parameter's range to the normalised value the host would
// send. For example, modType 1 is the type box's item id 2.
void setPlain (SynthAudioProcessor& processor, const juce::String& id, float plain)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

// Lets the message thread catch up: posted calls, then one poll of every binding.
void settle()
{
    // Posted calls are handled before the poll, and once more after it, so that whatever the poll
    // itself posts has landed too.
    dispatchPendingMessages();
    ParameterPoller::shared()->pollNow();
    dispatchPendingMessages();
}

struct ModSettings
{
    // Plain values, in each parameter's own range.
    float rate, depth, feedback, delay;
};

ModSettings modSettingsOf (SynthAudioProcessor& processor)
{
    return { plainOf (processor, "modRate"), plainOf (processor, "modDepth"), plainOf (processor, "modFeedback"),
             plainOf (processor, "modDelay") };
}

void expectModSettings (SynthAudioProcessor& processor, const ModSettings& expected)
{
    const auto actual = modSettingsOf (processor);
    // The tolerance allows for the plain-to-normalised-to-plain round trip.
    EXPECT_NEAR (actual.rate, expected.rate, 1e-6f) << "modRate";
    EXPECT_NEAR (actual.depth, expected.depth, 1e-6f) << "modDepth";
    EXPECT_NEAR (actual.feedback, expected.feedback, 1e-6f) << "modFeedback";
    EXPECT_NEAR (actual.delay, expected.delay, 1e-6f) << "modDelay";
}

// A Flanger patch whose settings differ from every type's defaults, with the Gated reverb.
const ModSettings flangerPatch{ 0.9f, 0.3f, 0.2f, 0.55f };

void applyFlangerPatch (SynthAudioProcessor& processor)
{
    // modType 1 is the type the box shows as "Flanger" (item id 2), and reverbMode 6 is "Gated".
    setPlain (processor, "modType", 1.0f);
    setPlain (processor, "modRate", flangerPatch.rate);
    setPlain (processor, "modDepth", flangerPatch.depth);
    setPlain (processor, "modFeedback", flangerPatch.feedback);
    setPlain (processor, "modDelay", flangerPatch.delay);
    setPlain (processor, "reverbMode", 6.0f);
}

// The patch is built in a separate processor. Its saved state can then be restored into an
// editor's processor without that editor seeing the individual writes.
juce::MemoryBlock flangerPatchState()
{
    SynthAudioProcessor source;
    applyFlangerPatch (source);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

// Every parameter's normalised value in processor order, for comparing the whole state before and
// after an action.
std::vector<float> allNormalisedValues (SynthAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

bool shows (FXTab& page, const juce::String& id)
{
    // A dial counts as shown only when both the knob and its caption are visible.
    return page.knob (id)->isVisible() && page.captionOf (id)->isVisible();
}

void expectModTypeVisibility (FXTab& page, bool chorus)
{
    // The chorus shows the delay dial and hides feedback; every other type does the reverse.
    EXPECT_EQ (shows (page, "modDelay"), chorus);
    EXPECT_EQ (shows (page, "modFeedback"), ! chorus);
}

// Picks a box's item as the user does: through the editor's dropdown list.
void pickThroughDropdown (SynthAudioProcessorEditor& editor, PanelComboBox& box, int itemId)
{
    // An ASSERT failure here ends only this helper, not the calling test.
    editor.showComboDropdown (&box);
    ASSERT_NE (editor.comboPanel, nullptr);
    // Closing the dropdown with an item id acts as the user's choice of that item.
    editor.closeComboDropdown (itemId);
    // Reactions posted by the choice are handled before the caller checks the parameters.
    dispatchPendingMessages();
}
} // namespace

TEST (FXTab, ValueMessages)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->fxTab;
    const auto find = [&page] (const juce::String& id) -> juce::Slider&
    { return knobOf (page.knobs, id, { &page.volumeKnob }).slider; };
    expectValueMessages (*e, find,
                         {
                             { "modRate", 0.4, "Mod Rate: 0.49 Hz" },
                             { "modRate", 0.0, "Mod Rate: 0.0100 Hz" },
                             { "modDepth", 0.6, "Mod Depth: 0.60" },
                             { "modFeedback", 0.76, "Mod Feedback: 0.76" },
                             { "modDelay", 0.28, "Mod Delay: 12.00 ms" },
                             { "modTone", 0.3742, "Mod Tone: 37%" },
                             { "modTone", -0.5, "Mod Tone: -50%" },
                             { "modTone", 0.004, "Mod Tone: 0%" },
                             { "modTone", -0.004, "Mod Tone: 0%" },
                             { "modMix", 0.3, "Mod Mix: 30%" },
                             { "delayFeedback", 0.3, "Delay Feedback: 0.30" },
                             { "delayMix", 0.3, "Delay Mix: 30%" },
                             { "gritWarm", 0.2, "Grit Warm: 0.20" },
                             { "gritTube", 0.0, "Grit Tube: 0.00" },
                             { "gritCrush", 0.45, "Crush: 45%" },
                             { "reverbSize", 0.5, "Reverb Size: 0.50" },
                             { "reverbDecay", 0.25, "Reverb Decay: 0.25" },
                             { "reverbMix", 0.1, "Reverb Level: 10%" },
                             { "reverbWidth", 1.0, "Reverb Width: 1.00" },
                             { "reverbPreDelay", 37.0, "Reverb Pre delay: 37 ms" },
                             { "reverbShimmer", 0.45, "Reverb Amount: 0.45" },
                             { "reverbDuck", 0.5, "Reverb Ducking: 0.50" },
                             { "reverbGate", 150.0, "Reverb Hold: 150 ms" },
                             { "outputVolume", 0.0, "Final Volume (after FX and EQ): Mute" },
                             { "outputVolume", 0.8, "Final Volume (after FX and EQ): -1.9 dB" },
                             { "outputVolume", 1.0, "Final Volume (after FX and EQ): 0.0 dB" },
                         });

    // The rate curve follows the selected type.
    setParameterAndPoll (e.processor, "modType", 1.0f);
    // Type 1 reads 0.49 Hz at 0.4, as the first type did, while type 2 below reads 1.61 Hz at the
    // same position and 10 Hz at the top.
    expectValueMessages (*e, find, { { "modRate", 0.4, "Mod Rate: 0.49 Hz" } });
    setParameterAndPoll (e.processor, "modType", 2.0f);
    expectValueMessages (*e, find,
                         { { "modRate", 1.0, "Mod Rate: 10.0 Hz" },
                           { "modRate", 0.0, "Mod Rate: 0.0100 Hz" },
                           { "modRate", 0.4, "Mod Rate: 1.61 Hz" } });
}

TEST (FXTab, ValueTextsOfUnsnappedValues)
{
    // The pure builder, for values a knob would snap: the mix rows round halves away from zero.
    juce::Slider percentKnob;
    // With a 0.01 step the mix values are shown as percentages. 0.805 becomes 80.5 and rounds up
    // to 81, and 0.125 becomes 12.5 and rounds to 13.
    percentKnob.setRange (0.0, 1.0, 0.01);
    EXPECT_EQ (fxValueMessage ("modMix", percentKnob, 0.805, 0), "Mod Mix: 81%");
    EXPECT_EQ (fxValueMessage ("reverbMix", percentKnob, 0.125, 0), "Reverb Level: 13%");
    EXPECT_EQ (fxValueMessage ("gritCrush", percentKnob, 0.3742, 0), "Crush: 37%");
    // An id the builder does not know gives an empty message.
    EXPECT_EQ (fxValueMessage ("noSuchKnob", percentKnob, 0.5, 0), juce::String());
}

TEST (FXTab, RateDecimalsFollowTheStepOfTheCurve)
{
    struct Case
    {
        // Knob position v, the knob's step, the mod type, and the number of decimals expected for
        // the rate text.
        double v, interval;
        int modType, decimals;
    };
    const Case cases[] = {
        { 0.4, 0.01, 0, 2 },  { 0.0, 0.01, 0, 4 }, { 1.0, 0.01, 2, 1 }, { 0.0, 0.01, 2, 4 },
        { 0.01, 0.01, 0, 4 }, { 0.5, 0.0, 0, 6 },  { 1.0, 1.0, 2, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (modRateDecimals (c.v, c.interval, c.modType), c.decimals)
            << c.v << " " << c.interval << " " << c.modType;
    // The endpoints of two curves: position 0 of type 0 is 0.01 Hz, and position 1 of type 2 is 10
    // Hz.
    EXPECT_DOUBLE_EQ (modRateHz (0.0, 0), 0.01);
    EXPECT_DOUBLE_EQ (modRateHz (1.0, 2), 10.0);
    EXPECT_DOUBLE_EQ (modRateHz (1.0, -1), 3.0) << "no type uses the chorus curve";
}

TEST (FXTab, ValueMessagesShowOnlyWhileTheUserIsOnTheKnob)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->fxTab;
    juce::Component* on = nullptr;
    // The editor's userIsOn hook is replaced, so the test decides which component counts as being
    // under the user.
    e->userIsOn = [&on] (juce::Component& c) { return &c == on; };
    auto& depth = *page.knob ("modDepth");

    e->setStripText ({});
    // No component is marked as being under the user, so this value change must leave the strip
    // empty.
    depth.setValue (0.37, juce::sendNotificationSync);
    EXPECT_EQ (e->getStripText(), juce::String());

    on = &depth;
    depth.setValue (0.42, juce::sendNotificationSync);
    EXPECT_TRUE (e->getStripText().startsWith ("Mod Depth: 0.42")) << e->getStripText();

    auto& rate = *page.knob ("modRate");
    on = &rate;
    rate.setValue (0.0, juce::sendNotificationSync);
    // The same four-decimal text as in the decimals table appears once the user is on the rate
    // knob.
    EXPECT_TRUE (e->getStripText().startsWith ("Mod Rate: 0.0100 Hz")) << e->getStripText();
}

TEST (FXTab, UserTypeChoiceLoadsThatTypesDefaults)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->fxTab;
    // Delay and rate are moved off every type's defaults first. Settling lets the page catch up
    // before the first pick.
    setPlain (e.processor, "modDelay", 0.5f);
    setPlain (e.processor, "modRate", 0.7f);
    settle();

    struct Case
    {
        int itemId;
        ModSettings expected;
    };
    // Flanger and Phaser leave the delay as it is; the chorus sets it.
    const Case cases[] = {
        { 2, { 0.28f, 0.8f, 0.8f, 0.5f } },
        { 3, { 0.14f, 0.8f, 0.8f, 0.5f } },
        { 1, { 0.4f, 0.6f, 0.0f, 0.28f } },
        { 3, { 0.14f, 0.8f, 0.8f, 0.28f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.itemId);
        pickThroughDropdown (*e, page.typeBox.box, c.itemId);
        // The stored type is always the picked item id minus one.
        EXPECT_EQ (juce::roundToInt (plainOf (e.processor, "modType")), c.itemId - 1);
        expectModSettings (e.processor, c.expected);
        expectModTypeVisibility (page, c.itemId == 1);

        // The knobs follow the defaults.
        settle();
        EXPECT_NEAR (page.knob ("modRate")->getValue(), c.expected.rate, 1e-6);
        EXPECT_NEAR (page.knob ("modDepth")->getValue(), c.expected.depth, 1e-6);
    }

    // Re-picking the type that is already selected writes nothing.
    setPlain (e.processor, "modRate", 0.9f);
    setPlain (e.processor, "modDepth", 0.1f);
    settle();
    const auto before = allNormalisedValues (e.processor);
    pickThroughDropdown (*e, page.typeBox.box, 3);
    // The pick is repeated both through the dropdown and by a direct notifying selection; neither
    // may change any parameter.
    page.typeBox.box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (allNormalisedValues (e.processor), before);
}

TEST (FXTab, HostDrivenTypeChangesNeverLoadDefaults)
{
    // The state is built once and restored into each fresh editor in turn.
    const auto state = flangerPatchState();
    enum class Route
    {
        restoreOnMessageThread,
        restoreFromThreadThenPump,
        automationFromThread,
        loneChangeOnMessageThread
    };
    for (const auto route : { Route::restoreOnMessageThread, Route::restoreFromThreadThenPump,
                              Route::automationFromThread, Route::loneChangeOnMessageThread })
    {
        SCOPED_TRACE ((int) route);
        OpenEditor e (ThemeIds::dark);
        auto& page = *e->fxTab;
        settle();
        // Each route starts from a fresh editor on item 1, the chorus, so the switch to Flanger is
        // a real type change.
        ASSERT_EQ (page.typeBox.box.getSelectedId(), 1);

        ModSettings expected = flangerPatch;
        switch (route)
        {
            case Route::restoreOnMessageThread:
                e.processor.setStateInformation (state.getData(), (int) state.getSize());
                break;
            case Route::restoreFromThreadThenPump:
            {
                // The restore runs on another thread and is joined before settling. Anything it
                // posts is handled on the message thread afterwards.
                std::thread host ([&] { e.processor.setStateInformation (state.getData(), (int) state.getSize()); });
                host.join();
                break;
            }
            case Route::automationFromThread:
            {
                std::thread host ([&] { applyFlangerPatch (e.processor); });
                host.join();
                break;
            }
            case Route::loneChangeOnMessageThread:
                // A host undo of the type alone: the other settings stay what they are.
                expected = modSettingsOf (e.processor);
                setPlain (e.processor, "modType", 1.0f);
                break;
        }
        // The page is settled, then messages are pumped for a while so the shared poll timer can
        // run, then it is settled again. This covers both posted and polled updates.
        settle();
        pumpMessagesFor (50);
        settle();

        // Item id 2 is Flanger, the type every route writes.
        EXPECT_EQ (page.typeBox.box.getSelectedId(), 2) << "the box follows the host";
        expectModTypeVisibility (page, false);
        expectModSettings (e.processor, expected);
        EXPECT_NEAR (page.knob ("modRate")->getValue(), expected.rate, 1e-6);
    }
}

TEST (FXTab, OpeningTheEditorChangesNoParameter)
{
    ScopedTheme theme (ThemeIds::dark);
    SynthAudioProcessor processor;
    applyFlangerPatch (processor);
    const auto before = allNormalisedValues (processor);
    ASSERT_EQ (before.size(), 161u);

    // The editor is created directly rather than through OpenEditor, so the test controls exactly
    // when it opens and closes.
    std::unique_ptr<SynthAudioProcessorEditor> editor (
        dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
    settle();
    EXPECT_EQ (allNormalisedValues (processor), before);

    auto& page = *editor->fxTab;
    EXPECT_EQ (page.typeBox.box.getText(), "Flanger");
    EXPECT_EQ (page.modeBox.box.getText(), "Gated");
    expectModTypeVisibility (page, false);
    EXPECT_TRUE (shows (page, "reverbGate"));
    EXPECT_FALSE (shows (page, "reverbWidth"));

    // Closing the editor must not write any parameter either.
    editor.reset();
    EXPECT_EQ (allNormalisedValues (processor), before);
}

TEST (FXTab, ReverbModeShowsItsKnob)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->fxTab;
    const char* const modes[] = { "Hall", "Room", "Plate", "Bright", "Shimmer", "Ducked", "Gated" };
    for (int mode = 0; mode < 7; ++mode)
    {
        SCOPED_TRACE (modes[mode]);
        setParameterAndPoll (e.processor, "reverbMode", (float) mode);
        EXPECT_EQ (page.modeBox.box.getText(), modes[mode]);
        // Modes 0 to 3 show the width dial, while Shimmer, Ducked and Gated each show their own
        // dial instead. Pre-delay is shown in every mode.
        EXPECT_EQ (shows (page, "reverbWidth"), mode < 4);
        EXPECT_EQ (shows (page, "reverbShimmer"), mode == 4);
        EXPECT_EQ (shows (page, "reverbDuck"), mode == 5);
        EXPECT_EQ (shows (page, "reverbGate"), mode == 6);
        EXPECT_TRUE (shows (page, "reverbPreDelay"));
        // One dial in the shared cell, all four at the same place.
        EXPECT_EQ (page.knob ("reverbGate")->getBounds(), page.knob ("reverbWidth")->getBounds());
    }
}

TEST (FXTab, SyncMovesEveryControlWithoutNotifying)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->fxTab;
    settle();
    int typeChanges = 0;
    // Counts notifications from the type box, to prove that the sync below moves it silently.
    page.typeBox.box.onChange = [&typeChanges] { ++typeChanges; };

    // Written without a poll, so only the sync moves the controls.
    setPlain (e.processor, "modEnable", 1.0f);
    setPlain (e.processor, "modType", 2.0f);
    setPlain (e.processor, "modRate", 0.33f);
    setPlain (e.processor, "delayTime", 3.0f);
    setPlain (e.processor, "reverbMode", 4.0f);
    setPlain (e.processor, "reverbGate", 300.0f);
    setPlain (e.processor, "gritEnable", 1.0f);
    setPlain (e.processor, "outputVolume", 0.5f);
    // Only this call brings the page in line with the writes above. delayTime 3 shows as "1/8"
    // (item id 4), and reverbMode 4 shows as "Shimmer".
    page.syncFromParameters();

    EXPECT_TRUE (page.modToggle.button.getToggleState());
    EXPECT_TRUE (page.gritToggle.button.getToggleState());
    // delayEnable was not written, and its switch reads off.
    EXPECT_FALSE (page.delayToggle.button.getToggleState());
    EXPECT_EQ (page.typeBox.box.getText(), "Phaser");
    EXPECT_EQ (page.timeBox.box.getText(), "1/8");
    EXPECT_EQ (page.modeBox.box.getText(), "Shimmer");
    EXPECT_NEAR (page.knob ("modRate")->getValue(), 0.33, 1e-6);
    EXPECT_NEAR (page.knob ("reverbGate")->getValue(), 300.0, 1e-6);
    EXPECT_NEAR (page.knob ("outputVolume")->getValue(), 0.5, 1e-6);
    expectModTypeVisibility (page, false);
    EXPECT_TRUE (shows (page, "reverbShimmer"));
    EXPECT_FALSE (shows (page, "reverbWidth"));
    EXPECT_EQ (typeChanges, 0);
    // The type changed to Phaser without a rate reset, so the 0.33 written above is still stored.
    EXPECT_NEAR (plainOf (e.processor, "modRate"), 0.33f, 1e-6f) << "no defaults";
}

TEST (FXTab, TimeBoxListsDivisionsShortToLongAndBindsByItemId)
{
    OpenEditor e (ThemeIds::dark);
    auto& box = e->fxTab->timeBox.box;
    const char* rows[] = {
        "1/16T", "1/16", "1/16.", "1/8T", "1/8", "1/8.", "1/4T", "1/4", "1/4.", "1/2", "1/2.", "1/1"
    };
    // Each item id is the delayTime index plus one, while rows run from short to long. For
    // example, picking id 6 stores index 5 and shows "1/8T", and index 11 is row 11, "1/1".
    const int ids[] = { 3, 1, 2, 6, 4, 5, 9, 7, 8, 10, 11, 12 };
    ASSERT_EQ (box.getNumItems(), 12);
    for (int row = 0; row < 12; ++row)
    {
        EXPECT_EQ (box.getItemText (row), rows[row]);
        EXPECT_EQ (box.getItemId (row), ids[row]);
    }
    pickThroughDropdown (*e, box, 6);
    EXPECT_EQ (juce::roundToInt (plainOf (e.processor, "delayTime")), 5);
    EXPECT_EQ (box.getText(), "1/8T");
    setParameterAndPoll (e.processor, "delayTime", 11.0f);
    EXPECT_EQ (box.getSelectedItemIndex(), 11);
}

TEST (FXTab, HelpOfSwitchesAndBoxes)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->fxTab;
    struct SwitchCase
    {
        FXTab::SectionToggle* toggle;
        const char* id;
        const char* word;
    };
    const SwitchCase switches[] = { { &page.modToggle, "modEnable", "Modulation" },
                                    { &page.delayToggle, "delayEnable", "Delay" },
                                    { &page.gritToggle, "gritEnable", "Grit" },
                                    { &page.reverbToggle, "reverbEnable", "Reverb" } };
    for (const auto& s : switches)
    {
        SCOPED_TRACE (s.id);
        EXPECT_EQ (s.toggle->caption.getText(), s.word);
        for (const bool on : { true, false })
        {
            // Both states are written and polled, and the help must name the section and its
            // current state, keyed by the enable parameter's id.
            setParameterAndPoll (e.processor, s.id, on ? 1.0f : 0.0f);
            const auto help = e->helpRegistry.at (&s.toggle->button)();
            EXPECT_EQ (help.text, juce::String (s.word) + (on ? ": On" : ": Off"));
            EXPECT_EQ (help.helpKey, s.id);
        }
    }

    struct BoxCase
    {
        PanelComboBox* box;
        const char* item;
        const char* text;
        const char* key;
    };
    const BoxCase boxes[] = {
        { &page.typeBox.box, "Chorus", "Mod Type: Chorus", "modType.chorus" },
        { &page.typeBox.box, "Phaser", "Mod Type: Phaser", "modType.phaser" },
        { &page.timeBox.box, "1/8.", "Delay Time: 1/8.", "delayTime" },
        { &page.modeBox.box, "Gated", "Reverb: Gated", "reverbMode" },
    };
    for (const auto& b : boxes)
    {
        SCOPED_TRACE (b.text);
        // Item help is looked up by the item's text. The two mod types have their own help keys,
        // while time and mode items share their parameter's key.
        const auto help = e->comboItemHelp.at (b.box) (b.item);
        EXPECT_EQ (help.text, b.text);
        EXPECT_EQ (help.helpKey, b.key);
        EXPECT_TRUE ((bool) b.box->getProperties()["clipSelectedText"]);
    }

    // A knob has no help of its own: its value message is its hover help.
    for (auto& k : page.knobs)
        EXPECT_EQ (e->helpRegistry.count (&k.slider), 0u) << k.slider.getComponentID();
}

TEST (FXTab, LayoutInFlatAndRedMetalThemes)
{
    struct Case
    {
        ThemeId theme;
        R sharedKnob, volume, volumeCaption, modToggleCaption, gritKnob;
    };
    const Case cases[] = {
        { ThemeIds::dark, R (806, 109, 58, 58), R (419, 206, 58, 58), R (419, 266, 58, 19), R (205, 264, 97, 19),
          R (30, 303, 58, 58) },
        { ThemeIds::veduvOzuze, R (799, 102, 73, 73), R (412, 199, 73, 73), R (419, 269, 58, 19), R (205, 267, 97, 19),
          R (23, 301, 73, 73) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.theme);
        OpenEditor e (c.theme);
        auto& page = *e->fxTab;
        // Boxes and the mod switch keep the same bounds in both themes; only knobs grow. For
        // example, the shared knob's centre stays at 806+29 = 799+36 = 835.
        EXPECT_EQ (page.typeBox.box.getBounds(), R (118, 223, 77, 24));
        EXPECT_EQ (page.modeBox.box.getBounds(), R (700, 223, 77, 24));
        EXPECT_EQ (page.timeBox.box.getBounds(), R (603, 320, 77, 24));
        EXPECT_EQ (page.modToggle.button.getBounds(), R (242, 223, 23, 23));
        EXPECT_EQ (page.knob ("reverbWidth")->getBounds(), c.sharedKnob);
        EXPECT_EQ (page.knob ("outputVolume")->getBounds(), c.volume);
        EXPECT_EQ (page.volumeKnob.caption.getBounds(), c.volumeCaption);
        EXPECT_EQ (page.modToggle.caption.getBounds(), c.modToggleCaption);
        EXPECT_EQ (page.knob ("gritWarm")->getBounds(), c.gritKnob);
        // Feedback and delay share one cell, so their knobs coincide.
        EXPECT_EQ (page.knob ("modFeedback")->getBounds(), page.knob ("modDelay")->getBounds());
        // The long captions take the whole cell.
        EXPECT_EQ (page.captionOf ("modFeedback")->getBounds().withY (0), R (11, 0, 97, 19));
        EXPECT_EQ (page.captionOf ("reverbPreDelay")->getBounds().withY (0), R (690, 0, 97, 19));
        EXPECT_EQ (page.captionOf ("modDelay")->getBounds().withY (0), R (30, 0, 58, 19));
        // Section captions start left-aligned and centre over their switch once laid out.
        for (auto* toggle : { &page.modToggle, &page.delayToggle, &page.gritToggle, &page.reverbToggle })
            EXPECT_EQ (toggle->caption.getJustificationType(), juce::Justification (juce::Justification::centred));
    }
}

TEST (FXTab, PaintsInEveryTheme)
{
    for (const ThemeId theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE (theme);
        OpenEditor e (theme);
        auto& page = *e->fxTab;
        const auto image = page.createComponentSnapshot (page.getLocalBounds());
        ASSERT_TRUE (image.isValid());
        // Something other than one flat colour was painted.
        const auto corner = image.getPixelAt (2, 2);
        bool varied = false;
        for (int y = 0; y < image.getHeight() && ! varied; y += 7)
            for (int x = 0; x < image.getWidth() && ! varied; x += 7)
                varied = image.getPixelAt (x, y) != corner;
        EXPECT_TRUE (varied);
    }
}

TEST (FXTab, RandomizeAndMutateResyncThePage)
{
    OpenEditor e (ThemeIds::dark);
    auto& page = *e->fxTab;
    auto& tree = e.processor.apvts;

    // Randomize leaves the controls to the attachments: one poll later they all agree.
    for (int i = 0; i < 20; ++i)
    {
        // Randomize writes parameters only. One poll must bring every knob to its parameter's
        // plain value and the type box to modType plus one.
        page.randomize();
        ParameterPoller::shared()->pollNow();
        for (auto& k : page.knobs)
        {
            auto* p = tree.getParameter (k.slider.getComponentID());
            EXPECT_NEAR (k.slider.getValue(), p->convertFrom0to1 (p->getValue()), 1e-4) << k.slider.getComponentID();
        }
        EXPECT_EQ (page.typeBox.box.getSelectedId(),
                   juce::roundToInt (tree.getRawParameterValue ("modType")->load()) + 1);
        // The delay dial is visible exactly when the chorus, item 1, is selected.
        EXPECT_EQ (page.knob ("modDelay")->isVisible(), page.typeBox.box.getSelectedId() == 1);
    }

    // Mutate with every effect off still resyncs the page.
    for (const char* id : { "modEnable", "delayEnable", "gritEnable", "reverbEnable" })
        tree.getParameter (id)->setValueNotifyingHost (0.0f);
    ParameterPoller::shared()->pollNow();
    // Normalised 1.0 is the last reverb mode. The box shows it only if mutate itself resyncs the
    // page, because no poll runs in between.
    tree.getParameter ("reverbMode")->setValueNotifyingHost (1.0f); // Gated, without a poll
    page.mutate();
    EXPECT_EQ (page.modeBox.box.getText(), "Gated");
    EXPECT_TRUE (page.knob ("reverbGate")->isVisible());
}
