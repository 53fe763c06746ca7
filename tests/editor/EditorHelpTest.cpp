/*
 * Tests how the editor builds help text and decides when to put it in the message strip.
 * helpTextFor answers from a registered provider, a control's fixed text, or a knob's own value
 * message. The show calls write the strip only when the hover, the user-on test or the
 * last-touched mark allows it, and a shown message holds off hover help for two seconds. Each test
 * uses an EditorHelpRig, so the clock, the component under the mouse and the user-on test are set
 * by the test. KnobPanel adds a panel with help around a knob without help.
 */
#include <gtest/gtest.h>

#include "EditorHelpRig.h"
#include "support/MessagePump.h"

namespace
{
// The strip's text when hover finds no help; the hover cases for the background, canvas, strip and
// nothing all expect it.
const juce::String idle = StripMessenger::idleText;

// A page-like group on the canvas: a panel with help holding a knob without help, whose value
// routine writes processor-like state (as the settings page's Voices knob writes the voice
// limit) unless the editor is only capturing its message.
struct KnobPanel
{
    explicit KnobPanel (SynthAudioProcessorEditor& e)
        : editor (e)
    {
        panel.setBounds (100, 100, 200, 200);
        knob.setBounds (10, 10, 80, 80);
        knob.setRange (1.0, 32.0, 1.0);
        // Set without a notification, so building the panel never runs the value routine and
        // voiceLimit keeps its starting 8.
        knob.setValue (16.0, juce::dontSendNotification);
        // The routine skips its write while the editor is capturing, so helpTextFor can run it
        // just to read "Voices: N"; a run outside capture shows up as a changed voiceLimit.
        knob.onValueChange = [this]
        {
            if (! editor.isCapturingValue())
                voiceLimit = (int) knob.getValue();
            // Only reaches the strip when the user is on the knob: a host-driven move to 20 writes
            // voiceLimit but leaves the strip as it was.
            editor.showValueIfActive (&knob, "Voices: " + juce::String ((int) knob.getValue()), "action.voices");
        };
        panel.addAndMakeVisible (knob);
        editor.canvas.addAndMakeVisible (panel);
        // Help is registered on the panel, not the knob, so the knob's help comes only from its
        // value message.
        editor.registerHelpText (&panel, "Performance", "voiceLimit");
    }

    // Takes the panel off the canvas before the panel and knob members are destroyed, so the
    // shared editor keeps no child that no longer exists.
    ~KnobPanel() { editor.canvas.removeChildComponent (&panel); }

    SynthAudioProcessorEditor& editor;
    juce::Component panel;
    juce::Slider knob;
    // Differs from the knob's 16, so any write by the routine is visible to the tests.
    int voiceLimit = 8;
};
} // namespace

TEST (EditorHelp, FixedHelpOfTheEditorsOwnControls)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    struct Case
    {
        juce::Component* control;
        juce::String text, key;
    };
    // The preset and save texts are read from the controls, so the expectations follow whatever
    // preset and label the editor opened with.
    const Case cases[] = {
        { &e.presetBox, "Preset: " + e.presetBox.getText(), "action.preset" },
        { &e.randomizeButton, "Randomize", "action.randomize" },
        { &e.mutateButton, "Mutate", "action.mutate" },
        { &e.prevPresetButton, "Previous preset", "action.previousPreset" },
        { &e.nextPresetButton, "Next preset", "action.nextPreset" },
        { &e.saveButton, e.saveButton.getButtonText(), "action.presetSave" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (e.helpTextFor (c.control), stripTextOf (c.text, c.key)) << c.text;
        // Each of these controls has long help, so the " - " separator from stripTextOf must be
        // present.
        EXPECT_TRUE (e.helpTextFor (c.control).contains (" - ")) << c.key << " has a long text";
    }

    // Evaluated each time they are asked.
    e.saveButton.setButtonText ("Edit");
    EXPECT_EQ (e.helpTextFor (&e.saveButton), stripTextOf ("Edit", "action.presetSave"));
}

TEST (EditorHelp, HelpTextForTable)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    KnobPanel k (e);
    juce::Label plain;
    e.canvas.addAndMakeVisible (plain);

    // A message with an empty key; holdBefore keeps the hold it set so the test can show that
    // asking for help leaves it untouched.
    e.showMessage ("Held", "");
    const auto holdBefore = e.messenger.getHoldUntilMs();

    EXPECT_EQ (e.helpTextFor (&k.panel), stripTextOf ("Performance", "voiceLimit")) << "registered provider";
    // Got by running the knob's value routine in capture mode: its showValueIfActive text is
    // captured rather than shown.
    EXPECT_EQ (e.helpTextFor (&k.knob), stripTextOf ("Voices: 16", "action.voices")) << "unregistered knob";
    EXPECT_EQ (e.helpTextFor (&plain), "") << "no help at all";
    EXPECT_EQ (e.helpTextFor (nullptr), "");

    // Asking changed nothing: not the knob, not what its routine writes, not the strip or hold.
    EXPECT_EQ (k.knob.getValue(), 16.0);
    EXPECT_EQ (k.voiceLimit, 8);
    EXPECT_EQ (rig.strip(), "Held");
    EXPECT_EQ (e.messenger.getHoldUntilMs(), holdBefore);
    // Capture mode must be switched off again once the answer is read.
    EXPECT_FALSE (e.isCapturingValue());
    e.canvas.removeChildComponent (&plain);
}

TEST (EditorHelp, HoverHelpOfTheComponentUnderTheMouse)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    KnobPanel k (e);

    struct Case
    {
        const char* name;
        juce::Component* under;
        bool knobEnabled;
        juce::String expected;
    };
    const Case cases[] = {
        { "top-bar button", &e.randomizeButton, true, stripTextOf ("Randomize", "action.randomize") },
        { "knob without help shows its value", &k.knob, true, stripTextOf ("Voices: 16", "action.voices") },
        { "disabled knob hides its panel's help", &k.knob, false, idle },
        { "panel around the knob", &k.panel, true, stripTextOf ("Performance", "voiceLimit") },
        { "editor background", &e, true, idle },
        { "canvas", &e.canvas, true, idle },
        { "strip", &e.messageStrip, true, idle },
        { "strip label", &e.messageStrip.getLabel(), true, idle },
        { "nothing", nullptr, true, idle },
    };
    for (const auto& c : cases)
    {
        // Disabling the knob makes hovering it show idle instead of falling through to the panel's
        // help.
        k.knob.setEnabled (c.knobEnabled);
        rig.under = c.under;
        e.updateHoverHelp();
        EXPECT_EQ (rig.strip(), c.expected) << c.name;
        EXPECT_EQ (e.messageStrip.getText(), c.expected) << c.name;
        // A hold of 0 means none is set.
        EXPECT_EQ (e.messenger.getHoldUntilMs(), 0u) << "hover help never holds: " << c.name;
    }
    // Hovering the knob runs its routine only while capturing, so the voice limit is never
    // written.
    EXPECT_EQ (k.voiceLimit, 8);
}

TEST (EditorHelp, MessageHoldsAgainstHoverForTwoSeconds)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    // The mouse rests on Mutate throughout, so Mutate's help takes over once the hold ends.
    rig.under = &e.mutateButton;

    e.randomizeButton.triggerClick();
    // triggerClick posts the click, so the message queue must run before the strip changes.
    dispatchPendingMessages();
    const auto randomized = stripTextOf ("Randomized everything.", "action.randomize");
    EXPECT_EQ (rig.strip(), randomized);

    // With the message shown at t, the strip is still held at t + 1999 and released at t + 2000.
    rig.now += 1999;
    e.updateHoverHelp();
    EXPECT_EQ (rig.strip(), randomized);
    rig.now += 1;
    e.updateHoverHelp();
    EXPECT_EQ (rig.strip(), stripTextOf ("Mutate", "action.mutate"));
}

TEST (EditorHelp, ShowHelpIfActiveNeedsTheUserOrTheLastTouchedMark)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    e.setStripText ("before");

    // Neither the user-on test nor a last-touched mark names Mutate, so the strip keeps "before".
    e.showHelpIfActive (&e.mutateButton);
    EXPECT_EQ (rig.strip(), "before") << "the user is elsewhere";

    rig.userOn = &e.mutateButton;
    e.showHelpIfActive (&e.mutateButton);
    EXPECT_EQ (rig.strip(), stripTextOf ("Mutate", "action.mutate"));

    rig.userOn = nullptr;
    e.setStripText ("before");
    CustomLookAndFeel::setLastTouched (&e.presetBox);
    e.showHelpIfActive (&e.mutateButton);
    EXPECT_EQ (rig.strip(), "before") << "the mark names another component";
    e.showHelpIfActive (&e.presetBox);
    EXPECT_EQ (rig.strip(), stripTextOf ("Preset: " + e.presetBox.getText(), "action.preset"));
    // Showing the preset box's help consumed its mark, so a second consume finds nothing.
    EXPECT_FALSE (CustomLookAndFeel::consumeLastTouched (&e.presetBox)) << "the mark is used up";

    // A component without help still uses up its mark.
    juce::Label plain;
    CustomLookAndFeel::setLastTouched (&plain);
    e.showHelpIfActive (&plain);
    EXPECT_FALSE (CustomLookAndFeel::consumeLastTouched (&plain));
}

TEST (EditorHelp, ShowValueIfActiveAndShowHelpFor)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    KnobPanel k (e);
    e.setStripText ("before");

    // The notification runs the routine at once; the user is not on the knob, so voiceLimit
    // changes but the strip does not.
    k.knob.setValue (20.0, juce::sendNotificationSync); // moved by the host: the user is not on it
    EXPECT_EQ (rig.strip(), "before");
    EXPECT_EQ (k.voiceLimit, 20);

    rig.userOn = &k.knob;
    k.knob.setValue (24.0, juce::sendNotificationSync);
    EXPECT_EQ (rig.strip(), stripTextOf ("Voices: 24", "action.voices"));
    // A value shown while the user is on the knob holds for 2000 ms from the current clock.
    EXPECT_EQ (e.messenger.getHoldUntilMs(), rig.now + 2000);

    rig.userOn = nullptr;
    e.showHelpFor (&k.panel);
    EXPECT_EQ (rig.strip(), stripTextOf ("Performance", "voiceLimit")) << "shown in any case";
    e.showHelpFor (&k.knob);
    // The knob has no registered provider, so showHelpFor leaves the panel's help in the strip.
    EXPECT_EQ (rig.strip(), stripTextOf ("Performance", "voiceLimit")) << "no provider, nothing shown";
}

TEST (EditorHelp, RegisteringAgainReplacesTheProvider)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    juce::Label label;
    e.registerHelpText (&label, "First", "");
    e.registerHelpText (&label, "Second", "");
    EXPECT_EQ (e.helpTextFor (&label), "Second");
    EXPECT_EQ (e.helpTextFor (&label), "Second");
}

TEST (EditorHelp, TouchShowsInnermostHelpAndHoldsIt)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    KnobPanel k (e);
    juce::Component knobPart;
    // A child without help; touch help walks up from it to the knob, the innermost component that
    // has help.
    k.knob.addAndMakeVisible (knobPart);
    k.panel.setEnabled (false); // touch help is not stopped by disabled components
    rig.under = &e.mutateButton;

    e.showTouchHelp (&knobPart, true);
    const auto knobHelp = stripTextOf ("Voices: 16", "action.voices");
    EXPECT_EQ (rig.strip(), knobHelp);
    rig.now += 1999;
    e.updateHoverHelp();
    EXPECT_EQ (rig.strip(), knobHelp) << "held";
    rig.now += 1;
    e.updateHoverHelp();
    EXPECT_EQ (rig.strip(), stripTextOf ("Mutate", "action.mutate"));

    // false marks a mouse press, which shows nothing and keeps Mutate's hover help.
    e.showTouchHelp (&knobPart, false);
    EXPECT_EQ (rig.strip(), stripTextOf ("Mutate", "action.mutate")) << "mouse presses are not touch help";
    EXPECT_EQ (k.voiceLimit, 8);
}

TEST (EditorHelp, TouchListenerIgnoresMouseClicks)
{
    EditorHelpRig rig;
    auto& e = rig.editor();
    e.setStripText ("before");
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // The test depends on this source being a mouse, not a touch, since the listener must ignore
    // it.
    ASSERT_TRUE (source.isMouse());
    const auto now = juce::Time::getCurrentTime();
    juce::MouseEvent press (source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &e.randomizeButton, &e.randomizeButton, now,
                            {}, now, 1, false);
    e.touchHelpListener.mouseDown (press);
    EXPECT_EQ (rig.strip(), "before");
}
