/*
 * Drives a StripMessenger against a MessageStrip using a hand-set millisecond clock, and checks
 * which text wins between timed messages and hover ticks. The rig's lambda returns the rig's own
 * now, so each step sets now before calling showMessage or hoverTick, and the messenger reads the
 * time from there. A table of cases replays these steps and compares both the messenger's text and
 * the strip's label. Further tests check that repeating a text leaves the label alone, that a held
 * tick never calls the hover callback, that capture diverts a message, and that showAndHold holds
 * like a message.
 */
#include <gtest/gtest.h>
#include "editor/HelpTexts.h"
#include "editor/MessageStrip.h"
#include "editor/StripMessenger.h"

namespace
{
// 2^32: cases start just below or just above it, so a hold spans the point where a 32-bit
// millisecond count would wrap.
constexpr std::uint64_t twoTo32 = 4294967296ull;
const juce::String idle = StripMessenger::idleText;
// A message whose key has help text is shown as the short text, a dash, then that help text; when
// the key is missing only the short text shows.
const juce::String randomized = "Randomized everything. - " + lookupHelpText ("action.randomize");

struct MessengerRig
{
    // Clock start for the standalone tests, which advance it by hand; table cases overwrite it at
    // every step.
    std::uint64_t now = 1000;
    MessageStrip strip;
    // Declared after now and strip so both exist when the messenger is built; the lambda captures
    // this, so a copied rig would read the original's clock.
    StripMessenger messenger{ strip, [this] { return now; } };

    void hover (const juce::String& text)
    {
        // hoverTick takes a callback rather than the text, so it can skip asking while a message
        // is held.
        messenger.hoverTick ([text] { return text; });
    }
};

// One step: at (start + at) ms, either a message (text, key) or a hover tick with the text under
// the mouse.
struct Step
{
    enum Kind
    {
        message,
        hover
    } kind;
    // Milliseconds after the case's start, not absolute time.
    std::uint64_t at;
    juce::String text, key;
};

struct StripCase
{
    const char* name;
    std::uint64_t start;
    std::vector<Step> steps;
    juce::String expected;
};

class StripTable : public ::testing::TestWithParam<StripCase>
{
};

TEST_P (StripTable, ShowsWhatTheLastStepsLeave)
{
    const auto& c = GetParam();
    MessengerRig rig;
    for (const auto& step : c.steps)
    {
        // The clock must be set before each call, because the messenger reads time only through
        // the rig's lambda.
        rig.now = c.start + step.at;
        if (step.kind == Step::message)
            rig.messenger.showMessage (step.text, step.key);
        else
            rig.hover (step.text);
    }
    // Checking both the messenger's own text and the label catches a case where the two disagree.
    EXPECT_EQ (rig.messenger.getStripText(), c.expected);
    EXPECT_EQ (rig.strip.getText(), c.expected);
}

// A hold lasts 2000 ms from the last message. For example, B at 1500 holds until 3500, so a hover
// at 3400 still leaves B and one at 3500 shows Knob. Each test is named after its case's name
// field.
INSTANTIATE_TEST_SUITE_P (
    Cases, StripTable,
    ::testing::Values (
        StripCase{
            "HoverWithinHoldKeepsMessage",
            1000,
            { { Step::message, 0, "Randomized everything.", "action.randomize" }, { Step::hover, 500, "Knob", "" } },
            randomized },
        StripCase{
            "HoverAfterHoldShows",
            1000,
            { { Step::message, 0, "Randomized everything.", "action.randomize" }, { Step::hover, 2100, "Knob", "" } },
            "Knob" },
        StripCase{
            "HoverAtHoldEndShows", 1000, { { Step::message, 0, "A", "" }, { Step::hover, 2000, "Knob", "" } }, "Knob" },
        StripCase{
            "RepeatedMessageRestartsHold",
            1000,
            { { Step::message, 0, "A", "" }, { Step::message, 1500, "A", "" }, { Step::hover, 2100, "Knob", "" } },
            "A" },
        StripCase{
            "NewMessageReplacesAndHolds",
            1000,
            { { Step::message, 0, "A", "" }, { Step::message, 1500, "B", "" }, { Step::hover, 3400, "Knob", "" } },
            "B" },
        StripCase{
            "RestartedHoldRunsOut",
            1000,
            { { Step::message, 0, "A", "" }, { Step::message, 1500, "B", "" }, { Step::hover, 3500, "Knob", "" } },
            "Knob" },
        StripCase{ "MissingHelpKeyGivesShortText",
                   1000,
                   { { Step::message, 0, "Saved preset: Pad", "no.such.key" } },
                   "Saved preset: Pad" },
        StripCase{ "NothingUnderTheMouseGivesIdle", 1000, { { Step::hover, 0, "", "" } }, idle },
        StripCase{ "FirstTickAtStartShowsIdle", 0, { { Step::hover, 0, "", "" } }, idle },
        // The 32-bit millisecond counter would have wrapped here.
        StripCase{ "HoldJustBeforeWrapHolds",
                   twoTo32 - 100,
                   { { Step::message, 0, "A", "" }, { Step::hover, 1500, "Knob", "" } },
                   "A" },
        StripCase{ "HoldJustBeforeWrapEnds",
                   twoTo32 - 100,
                   { { Step::message, 0, "A", "" }, { Step::hover, 2100, "Knob", "" } },
                   "Knob" },
        StripCase{ "HoldJustAfterWrapHolds",
                   twoTo32 + 5,
                   { { Step::message, 0, "A", "" }, { Step::hover, 1999, "Knob", "" } },
                   "A" },
        StripCase{ "HoldJustAfterWrapEnds",
                   twoTo32 + 5,
                   { { Step::message, 0, "A", "" }, { Step::hover, 2000, "Knob", "" } },
                   "Knob" },
        // Past 24.8 days of uptime a signed 32-bit difference against "no hold" reads as held.
        StripCase{ "NoHoldAtStartPastHalfRange", (1ull << 31) + 5, { { Step::hover, 0, "Knob", "" } }, "Knob" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (StripMessenger, SameTextTwiceDoesNotTouchTheLabel)
{
    MessengerRig rig;
    rig.hover ("Knob");
    // Writing the label directly shows whether the messenger writes again: any write would
    // overwrite this text.
    rig.strip.getLabel().setText ("changed behind its back", juce::dontSendNotification);
    rig.hover ("Knob");
    rig.messenger.setStripText ("Knob");
    EXPECT_EQ (rig.strip.getText(), "changed behind its back");
}

TEST (StripMessenger, SameMessageTwiceRestartsTheHoldOnly)
{
    MessengerRig rig;
    rig.messenger.showMessage ("A", "");
    rig.strip.getLabel().setText ("changed behind its back", juce::dontSendNotification);
    rig.now += 1500;
    rig.messenger.showMessage ("A", "");
    EXPECT_EQ (rig.strip.getText(), "changed behind its back");
    // The repeat at 1500 restarts the hold to now + 2000 without rewriting the label.
    EXPECT_EQ (rig.messenger.getHoldUntilMs(), rig.now + 2000);
}

TEST (StripMessenger, HeldTickDoesNotAskForHoverText)
{
    MessengerRig rig;
    rig.messenger.showMessage ("A", "");
    int asked = 0;
    rig.messenger.hoverTick (
        [&]
        {
            ++asked;
            return juce::String ("Knob");
        });
    // While the hold runs, the hover callback is never called.
    EXPECT_EQ (asked, 0);
}

TEST (StripMessenger, CaptureRecordsWithoutShowingOrHolding)
{
    MessengerRig rig;
    rig.hover ("Knob");
    auto captured = rig.messenger.capture (
        [&]
        {
            EXPECT_TRUE (rig.messenger.isCapturingValue());
            rig.messenger.showMessage ("Randomized everything.", "action.randomize");
        });
    // The captured text carries the help suffix, yet the strip keeps the hover text and no hold
    // starts.
    EXPECT_EQ (captured, randomized);
    EXPECT_FALSE (rig.messenger.isCapturingValue());
    EXPECT_EQ (rig.strip.getText(), "Knob");
    EXPECT_FALSE (rig.messenger.isHeld());
    EXPECT_EQ (rig.messenger.capture ([] {}), "") << "nothing shown, nothing captured";
}

TEST (StripMessenger, TouchHoldShowsAndHolds)
{
    MessengerRig rig;
    rig.messenger.showAndHold ("Touched");
    // At 1999 ms the hold still wins; at 2000 it ends, the same boundary a message's hold has.
    rig.now += 1999;
    rig.hover ("Knob");
    EXPECT_EQ (rig.strip.getText(), "Touched");
    rig.now += 1;
    rig.hover ("Knob");
    EXPECT_EQ (rig.strip.getText(), "Knob");
}
} // namespace
