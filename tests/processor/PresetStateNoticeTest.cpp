#include <gtest/gtest.h>
#include "PresetTestSupport.h"
#include "support/StateNoticeCounter.h"

// The preset a saved state names is state the host keeps but no parameter: it hears of a change
// of it only through the notice that such state changed. Choosing a preset whose values equal the
// current ones changes no parameter, so the notice is the host's only sign of it.

namespace
{
const juce::String tongue = "d831579a";

class PresetStateNotice : public ::testing::Test
{
protected:
    PresetRig rig;
    StateNoticeCounter host{ rig.processor };
};
} // namespace

TEST_F (PresetStateNotice, AChosenPresetIsToldOnceWhenItIsApplied)
{
    const int target = rig.indexOfId (tongue);
    ASSERT_GE (target, 0);
    rig.prepare();
    rig.block (juce::MidiBuffer (juce::MidiMessage::noteOn (1, 60, 1.0f)));

    rig.manager().selectPreset (target);
    ASSERT_TRUE (rig.manager().isPresetPending());
    EXPECT_EQ (host.notices, 0) << "the state still names the sound that plays";

    rig.runUntilApplied();
    ASSERT_EQ (rig.stateChunkPresetId(), tongue);
    EXPECT_EQ (host.notices, 1);

    rig.manager().selectPreset (target); // the same preset again: the state names what it did
    rig.runUntilApplied();
    EXPECT_EQ (host.notices, 1);
    EXPECT_EQ (host.offMessageThread, 0);
}

TEST_F (PresetStateNotice, SavingAndDeletingTheCurrentUserPresetAreTold)
{
    const int index = rig.manager().saveUserPreset ("Mine");
    ASSERT_GE (index, 0);
    const auto id = rig.manager().presetIds[index];
    ASSERT_EQ (rig.stateChunkPresetId(), id);
    EXPECT_EQ (host.notices, 1);

    ASSERT_TRUE (rig.manager().updateUserPreset (id, "Renamed")); // still the same preset
    EXPECT_EQ (host.notices, 1);

    ASSERT_TRUE (rig.manager().deleteUserPreset (id));
    ASSERT_EQ (rig.stateChunkPresetId(), "");
    EXPECT_EQ (host.notices, 2);
    EXPECT_EQ (host.offMessageThread, 0);
}

TEST_F (PresetStateNotice, TheHostsOwnRestoreIsNotToldBack)
{
    PresetRig other;
    other.manager().selectPreset (other.indexOfId (tongue));
    juce::MemoryBlock chunk;
    other.processor.getStateInformation (chunk);

    rig.processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    ASSERT_EQ (rig.stateChunkPresetId(), tongue);
    EXPECT_EQ (host.notices, 0);
}
