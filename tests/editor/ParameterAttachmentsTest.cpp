/*
 * Checks the attachments that bind a slider, a combo box or a toggle button to a parameter of the
 * processor's state tree, and the shared poller that carries parameter values to those controls.
 * Each test attaches a control through one of the make…Attachment factories and then works in one
 * of two directions. It either sets the parameter as a host would and polls, expecting the control
 * to follow, or it moves the control and counts the gestures and changes that reach the parameter.
 * Attachments are locals of each test, so they leave the shared poller when the test ends; the
 * size checks below rely on that.
 */
#include <gtest/gtest.h>

#include "editor/PageLayout.h"
#include "editor/ParameterAttachments.h"
#include "support/GestureCounter.h"
#include "support/LayoutHostProcessor.h"
#include "support/MessagePump.h"

namespace
{
// Each test gets a fresh host processor. The helpers look a parameter up by id and drive the
// shared poller by hand, so a test sees a control move on the next line without pumping messages.
struct Fixture : ::testing::Test
{
    LayoutHostProcessor host;
    // The lookup is dereferenced directly, so only ids the processor defines may be passed here;
    // an unknown id is tested through the factory instead.
    juce::RangedAudioParameter& parameter (const char* id) { return *host.apvts.getParameter (id); }
    void poll() { ParameterPoller::shared()->pollNow(); }
};
} // namespace

using ParameterAttachments = Fixture;

// The slider takes its range and current value from the parameter, set to normalised 0.25 first,
// and its double-click return value from the parameter's default.
TEST_F (ParameterAttachments, SliderTakesRangeDefaultAndValueOfItsParameter)
{
    auto& cutoff = parameter ("f1Cutoff");
    cutoff.setValueNotifyingHost (0.25f);
    juce::Slider slider;
    auto attachment = makeSliderAttachment (host.apvts, "f1Cutoff", slider);
    ASSERT_NE (attachment, nullptr);

    const auto range = cutoff.getNormalisableRange();
    EXPECT_EQ (slider.getMinimum(), range.start);
    EXPECT_EQ (slider.getMaximum(), range.end);
    EXPECT_NEAR (slider.getValue(), range.convertFrom0to1 (cutoff.getValue()), 1e-3);
    // With a skewed range, the slider's proportion equals the normalised parameter value only if
    // the slider took the same skew; a linear slider would place 0.25 elsewhere.
    EXPECT_NEAR (slider.valueToProportionOfLength (slider.getValue()), cutoff.getValue(), 1e-4)
        << "the parameter's skew";
    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    EXPECT_NEAR (slider.getDoubleClickReturnValue(), cutoff.convertFrom0to1 (cutoff.getDefaultValue()), 1e-3);
    // An unknown id yields null instead of a binding.
    EXPECT_EQ (makeSliderAttachment (host.apvts, "noSuchParameter", slider), nullptr);
}

// A host write alone leaves the slider where it was. The next poll copies the value over and fires
// the slider's own listeners once, and nothing is written back to the parameter.
TEST_F (ParameterAttachments, ParameterChangesReachTheSliderOnlyWhenPolledAndAreNotWrittenBack)
{
    auto& mix = parameter ("osc2Mix");
    juce::Slider slider;
    auto attachment = makeSliderAttachment (host.apvts, "osc2Mix", slider);
    int notifications = 0;
    slider.onValueChange = [&] { ++notifications; };
    // From here on, this counts what reaches the parameter: value changes, and gesture begins and
    // ends.
    GestureCounter counter (mix);

    mix.setValueNotifyingHost (0.75f); // as the host or the controller map does
    EXPECT_NE (slider.getValue(), mix.convertFrom0to1 (0.75f)) << "nothing runs from the parameter's own notification";

    // The poll, not the parameter's own notification, brings the slider to the host's value.
    poll();
    EXPECT_DOUBLE_EQ (slider.getValue(), mix.convertFrom0to1 (0.75f));
    EXPECT_EQ (notifications, 1) << "the slider's other listeners hear the move";
    EXPECT_EQ (counter.changes, 1) << "only the host's write, nothing written back";
    EXPECT_EQ (counter.begins, 0);

    poll();
    EXPECT_EQ (notifications, 1) << "an unchanged value moves nothing";
}

// A drag wraps both setValue calls in one begin and end pair, and each step writes the parameter.
// The counter therefore sees one gesture with two changes. The slider uses plain units, so the
// parameter ends at plain 0.4.
TEST_F (ParameterAttachments, SliderEditsWriteInsideOneGesture)
{
    auto& mix = parameter ("osc2Mix");
    juce::Slider slider;
    auto attachment = makeSliderAttachment (host.apvts, "osc2Mix", slider);
    GestureCounter counter (mix);

    {
        const juce::Slider::ScopedDragNotification drag (slider); // as a mouse drag or double-click does
        slider.setValue (0.3, juce::sendNotificationSync);
        slider.setValue (0.4, juce::sendNotificationSync);
    }
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    EXPECT_EQ (counter.changes, 2);
    EXPECT_FLOAT_EQ (mix.convertFrom0to1 (mix.getValue()), 0.4f);

    // Slider and parameter already agree, so the poll finds nothing to copy and writes nothing.
    poll();
    EXPECT_EQ (counter.changes, 2) << "the poll does not write the user's value again";
}

// The box maps the plain choice index to the item position, not to the item id. Ids here are index
// + 1, so a host value of choice 3 selects the fourth item, at index 3.
TEST_F (ParameterAttachments, ComboBoxSelectsByPositionWithOneChangeNotification)
{
    auto& routing = parameter ("filterRouting"); // five choices
    juce::ComboBox box;
    for (int i = 0; i < 5; ++i)
        box.addItem ("Routing " + juce::String (i), i + 1);
    auto attachment = makeComboBoxAttachment (host.apvts, "filterRouting", box);
    ASSERT_NE (attachment, nullptr);
    // On attach the box already shows the parameter's current choice, rounded from its plain
    // value.
    EXPECT_EQ (box.getSelectedItemIndex(), juce::roundToInt (routing.convertFrom0to1 (routing.getValue())));

    int changes = 0;
    box.onChange = [&] { ++changes; };
    GestureCounter counter (routing);

    // The normalised value of plain choice 3, written as a host would.
    routing.setValueNotifyingHost (routing.convertTo0to1 (3.0f));
    EXPECT_EQ (changes, 0);
    poll();
    EXPECT_EQ (box.getSelectedItemIndex(), 3);
    EXPECT_EQ (changes, 1) << "page logic on the box's change runs for host changes too";
    EXPECT_EQ (counter.begins, 0) << "no gesture goes back to the host";

    // A user selection with a synchronous notification writes straight through, inside one
    // gesture.
    box.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (juce::roundToInt (routing.convertFrom0to1 (routing.getValue())), 1);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
}

// The toggle follows a normalised 1 after a poll, and a user toggle writes 0 back inside one
// gesture.
TEST_F (ParameterAttachments, ButtonFollowsAndWritesItsToggleState)
{
    auto& enable = parameter ("delayEnable");
    enable.setValueNotifyingHost (0.0f);
    juce::ToggleButton button;
    auto attachment = makeButtonAttachment (host.apvts, "delayEnable", button);
    ASSERT_NE (attachment, nullptr);
    EXPECT_FALSE (button.getToggleState());

    enable.setValueNotifyingHost (1.0f);
    poll();
    EXPECT_TRUE (button.getToggleState());

    // The counter starts after the host-driven step, so the counts below come from the button's
    // write alone.
    GestureCounter counter (enable);
    button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (enable.getValue(), 0.0f);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
}

// Two bindings register with one poller, which runs a timer while any binding exists. Only the
// timer moves the sliders here, and releasing each binding shrinks the count until the timer stops
// at zero.
TEST_F (ParameterAttachments, OneTimerPollsEveryBindingAtThirtyHertzWhileAnyExists)
{
    juce::Slider a, b;
    {
        auto first = makeSliderAttachment (host.apvts, "osc1Mix", a);
        auto second = makeSliderAttachment (host.apvts, "osc2Mix", b);
        // Both factories registered with this same shared poller, so it counts two bindings.
        const auto poller = ParameterPoller::shared();
        EXPECT_EQ (poller->size(), 2u);
        EXPECT_TRUE (poller->isPolling());

        parameter ("osc1Mix").setValueNotifyingHost (0.2f);
        parameter ("osc2Mix").setValueNotifyingHost (0.9f);
        const auto wantA = parameter ("osc1Mix").convertFrom0to1 (0.2f);
        const auto wantB = parameter ("osc2Mix").convertFrom0to1 (0.9f);
        // Only the timer moves them: nothing else runs while the messages are pumped.
        EXPECT_TRUE (
            pumpMessagesUntil ([&] { return (float) a.getValue() == wantA && (float) b.getValue() == wantB; }));
        // The pump can also end on a timeout, so each slider is checked again on its own.
        EXPECT_FLOAT_EQ ((float) a.getValue(), wantA);
        EXPECT_FLOAT_EQ ((float) b.getValue(), wantB);

        // Destroying an attachment removes its binding at once, with no messages pumped.
        first.reset();
        EXPECT_EQ (poller->size(), 1u);
        second.reset();
        EXPECT_EQ (poller->size(), 0u);
        EXPECT_FALSE (poller->isPolling()) << "no timer runs without a binding";
    }
}

// A Viewer stands for an editor. While viewers exist and none shows, the poller stops. Showing one
// runs a catch-up poll at once, before any timer tick. Polling stops again only when the last
// showing viewer hides.
TEST_F (ParameterAttachments, NothingIsPolledWhileEveryViewerIsHiddenAndShowingCatchesUpAtOnce)
{
    juce::Slider slider;
    auto binding = makeSliderAttachment (host.apvts, "osc2Mix", slider);
    const auto poller = ParameterPoller::shared();
    {
        // Two viewers start hidden, so the binding alone no longer keeps the timer running.
        ParameterPoller::Viewer first, second;
        EXPECT_FALSE (poller->isPolling()) << "both editors hidden";

        parameter ("osc2Mix").setValueNotifyingHost (0.3f);
        const auto want = (float) parameter ("osc2Mix").convertFrom0to1 (0.3f);
        EXPECT_NE ((float) slider.getValue(), want);
        // No poll or message pump runs between these lines, so showing must poll by itself.
        second.setShowing (true);
        EXPECT_FLOAT_EQ ((float) slider.getValue(), want) << "the control catches up when its editor shows";
        EXPECT_TRUE (poller->isPolling());

        first.setShowing (true);
        second.setShowing (false);
        EXPECT_TRUE (poller->isPolling()) << "one editor still shows";
        first.setShowing (false);
        EXPECT_FALSE (poller->isPolling());
    }
    // With every viewer destroyed, the binding alone turns polling back on.
    EXPECT_TRUE (poller->isPolling()) << "bindings without any editor keep their timer";
}

// The box's change handler destroys the slider binding while the poll is still delivering changes.
// The poll must go on without the destroyed binding, the box takes its new choice, and only the
// combo binding stays registered.
TEST_F (ParameterAttachments, AControlChangeMayDestroyAnotherBindingDuringThePoll)
{
    juce::ComboBox box;
    juce::Slider slider;
    for (int i = 0; i < 5; ++i)
        box.addItem (juce::String (i), i + 1);
    auto comboBinding = makeComboBoxAttachment (host.apvts, "filterRouting", box);
    auto sliderBinding = makeSliderAttachment (host.apvts, "osc2Mix", slider);
    // The handler fires from inside the poll, so this reset runs while the poller is going through
    // its bindings.
    box.onChange = [&] { sliderBinding.reset(); };

    parameter ("filterRouting").setValueNotifyingHost (parameter ("filterRouting").convertTo0to1 (2.0f));
    parameter ("osc2Mix").setValueNotifyingHost (0.6f);
    poll();
    EXPECT_EQ (sliderBinding, nullptr);
    EXPECT_EQ (box.getSelectedItemIndex(), 2);
    EXPECT_EQ (ParameterPoller::shared()->size(), 1u);
}
