/*
 * Tests how a combo box that lists filter types in a display order is bound to a choice parameter
 * by item id, where item id is the parameter index plus one. The display-order helpers map a
 * parameter index to a row and back, and return -1 outside the table. The BoundTypeBox fixture
 * counts gesture begins, onChange calls and user-choice reports. A table of steps then checks each
 * event: a user pick writes a gesture, while host writes from any thread only move the box. Two
 * standalone tests cover an unknown parameter id and an item id beyond the choices.
 */
#include <gtest/gtest.h>

#include "pages/ChoiceDisplayOrders.h"
#include "pages/ChoiceIdAttachment.h"
#include "processor/ChoiceItems.h"
#include "support/GestureCounter.h"
#include "support/LayoutHostProcessor.h"
#include "support/MessagePump.h"
#include "support/AssertionLogger.h"

#include <thread>

TEST (ChoiceDisplayOrders, FilterTypeRowsAndIndicesRoundTrip)
{
    for (int index = 0; index < 12; ++index)
    {
        // Every one of the 12 indices must have a row and map back to itself. For example, index 4
        // is at row 8, and row 4 holds index 11.
        const int row = rowOfIndex (filterTypeDisplayOrder, index);
        ASSERT_GE (row, 0) << index;
        EXPECT_EQ (indexOfRow (filterTypeDisplayOrder, row), index);
    }
    EXPECT_EQ (indexOfRow (filterTypeDisplayOrder, 4), 11);
    EXPECT_EQ (filterTypeNames()[indexOfRow (filterTypeDisplayOrder, 4)], "TPT 12 dB");
    EXPECT_EQ (rowOfIndex (filterTypeDisplayOrder, 4), 8);
    // 12 is one past the last index, so it has no row; row -1 and row 12 likewise give -1.
    EXPECT_EQ (rowOfIndex (filterTypeDisplayOrder, 12), -1);
    EXPECT_EQ (indexOfRow (filterTypeDisplayOrder, -1), -1);
    EXPECT_EQ (indexOfRow (filterTypeDisplayOrder, 12), -1);
}

namespace
{
// A filter-type box listed in display order and bound by item id, with every reaction counted.
struct BoundTypeBox : ::testing::Test
{
    BoundTypeBox()
    {
        addChoiceItems (box, filterTypeNames(), filterTypeDisplayOrder);
        attachment = makeChoiceIdAttachment (host.apvts, "f1Type", box);
        box.onChange = [this] { ++changes; };
        attachment->onUserChoice = [this] (int index) { userChoices.push_back (index); };
    }
    // The attachment is destroyed before every other member, including the counter and the vector
    // its user-choice callback writes into.
    ~BoundTypeBox() override { attachment.reset(); }

    // The parameter stores a normalised value, so it is turned into its plain index and rounded.
    // setParameterIndex does the reverse.
    int parameterIndex() const { return juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue())); }
    void setParameterIndex (int index) { parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index)); }

    LayoutHostProcessor host;
    juce::RangedAudioParameter& parameter{ *host.apvts.getParameter ("f1Type") };
    juce::ComboBox box;
    std::unique_ptr<ChoiceIdAttachment> attachment;
    GestureCounter counter{ parameter };
    int changes = 0;
    std::vector<int> userChoices;
};
} // namespace

TEST_F (BoundTypeBox, ShowsTheParameterAtOnceByItemId)
{
    EXPECT_EQ (box.getSelectedId(), parameterIndex() + 1);
    EXPECT_EQ (counter.begins, 0);
}

TEST_F (BoundTypeBox, UserChoicesWriteGesturesAndHostChangesFromAnyThreadOnlyMoveTheBox)
{
    struct Step
    {
        const char* event;
        std::function<void()> act;
        int parameterIndex, boxId, gestures, changes, userChoices; // changes -1: not checked
    };
    const Step steps[] = {
        { "user picks row 5", [&] { box.setSelectedItemIndex (4, juce::sendNotificationSync); }, 11, 12, 1, 1, 1 },
        { "user re-picks the current row", [&] { box.setSelectedItemIndex (4, juce::sendNotificationSync); }, 11, 12, 0,
          0, 0 },
        { "host sets 4 on the message thread",
          [&]
          {
              setParameterIndex (4);
              ParameterPoller::shared()->pollNow();
          },
          4, 5, 0, 1, 0 },
        { "host sets 6 from another thread, then pump",
          [&]
          {
              // The write happens on another thread and is joined before the check. The box
              // changes only when the shared poller next runs on the message thread, which
              // pumpUntil waits for.
              std::thread ([&] { setParameterIndex (6); }).join();
              // The shared timer's next poll shows it.
              EXPECT_TRUE (pumpUntil ([&] { return box.getSelectedId() == 7; }));
          },
          6, 7, 0, 1, 0 },
        { "box set to id 0", [&] { box.setSelectedId (0, juce::sendNotificationSync); }, 6, 0, 0, -1, 0 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.event);
        // The counters are cleared before each step, so every row of expectations counts only that
        // step's event.
        counter.begins = 0;
        changes = 0;
        userChoices.clear();
        step.act();
        EXPECT_EQ (parameterIndex(), step.parameterIndex);
        EXPECT_EQ (box.getSelectedId(), step.boxId);
        EXPECT_EQ (counter.begins, step.gestures);
        // A value of -1 in changes means the step does not check onChange; here that is the step
        // that selects id 0.
        if (step.changes >= 0)
        {
            EXPECT_EQ (changes, step.changes);
        }
        EXPECT_EQ ((int) userChoices.size(), step.userChoices);
        if (! userChoices.empty())
        {
            // The reported choice is the parameter index after the step, not the row the user
            // picked.
            EXPECT_EQ (userChoices.front(), step.parameterIndex);
        }
    }
}

TEST_F (BoundTypeBox, APresetChangeFiresOnChangeOnceAndSendsNoGesture)
{
    // The row of "Bandpass" (index 4) is the ninth.
    setParameterIndex (4);
    // Nothing reaches the box until a poll runs. That one poll moves it to row 8 with a single
    // onChange and no gesture.
    ParameterPoller::shared()->pollNow();
    EXPECT_EQ (box.getSelectedItemIndex(), 8);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (counter.begins, 0);
    EXPECT_TRUE (userChoices.empty());
}

TEST (ChoiceIdAttachment, AnUnknownIdGivesNullAndLeavesTheBoxAlone)
{
    ExpectedAssertions pageError;
    LayoutHostProcessor host;
    juce::ComboBox box;
    addChoiceItems (box, filterTypeNames(), filterTypeDisplayOrder);
    box.setSelectedId (3, juce::dontSendNotification);
    int changes = 0;
    box.onChange = [&] { ++changes; };

    // With no such parameter the factory gives null. The box keeps its selection, and its own
    // onChange still fires once on a later change.
    EXPECT_EQ (makeChoiceIdAttachment (host.apvts, "noSuchParameter", box), nullptr);
    EXPECT_EQ (box.getSelectedId(), 3);
    box.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (changes, 1);
}

TEST (ChoiceIdAttachment, AnIdBeyondTheChoicesWritesNothing)
{
    ExpectedAssertions pageError;
    LayoutHostProcessor host;
    juce::ComboBox box;
    addChoiceItems (box, filterTypeNames(), filterTypeDisplayOrder);
    // Id 40 lies beyond the filter-type choices. Selecting it must leave the parameter's
    // normalised value exactly as it was.
    box.addItem ("stray", 40);
    auto attachment = makeChoiceIdAttachment (host.apvts, "f1Type", box);
    auto& parameter = *host.apvts.getParameter ("f1Type");
    const float before = parameter.getValue();
    box.setSelectedId (40, juce::sendNotificationSync);
    EXPECT_EQ (parameter.getValue(), before);
}
