#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "pages/SettingsTab.h"
#include "processor/PresetTestSupport.h"
#include "support/MessagePump.h"

#include <random>
#include <thread>

// A host restores a saved state while the editor is open, from the message thread or from
// another thread (as some hosts load a project). The state comes from a patch that moves
// parameters of every page, with a user preset current and the voice limit at 8; the editor it
// lands in shows other values, one page or another, and the mouse rests on the Voices knob the
// whole time (its hover help asks the knob what it would say). Half a second later every
// parameter holds the state's value (nothing the editor catches up on afterwards overwrites it,
// such as the FX page writing a modulation type's defaults), the voice limit is still 8, the
// preset box names the restored preset with "Edit" beside it, and the strip shows no message
// beyond the knob's own help.

namespace
{
enum class RestoreFrom
{
    messageThread,
    otherThread
};

struct RestoreCase
{
    int page;
    RestoreFrom from;
};

struct SavedPatch
{
    juce::MemoryBlock state;
    std::vector<float> values; // every parameter's plain value, in the processor's order
    juce::File userFile;
};

// What the parameter means, as a state stores it (a switch's or choice's raw value is snapped).
float plainValue (juce::AudioProcessorParameter& parameter)
{
    auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (parameter);
    return ranged.convertFrom0to1 (ranged.getValue());
}

SavedPatch makePatch (PresetRig& source)
{
    std::mt19937 random (2028u);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* parameter : source.processor.getParameters())
        parameter->setValueNotifyingHost (unit (random));
    EXPECT_GE (source.manager().saveUserPreset ("Restored Patch"), 0);
    source.processor.voiceLimit.store (8);

    SavedPatch patch;
    source.processor.getStateInformation (patch.state);
    for (auto* parameter : source.processor.getParameters())
        patch.values.push_back (plainValue (*parameter));
    patch.userFile = source.userFile;
    return patch;
}
} // namespace

TEST (EditorRestoreThreading, StateRestoredWhileTheEditorIsOpenLandsWhole)
{
    PresetRig source;
    const auto patch = makePatch (source);

    std::vector<RestoreCase> cases;
    for (int page = 0; page < numMainPages; ++page)
        for (const auto from : { RestoreFrom::messageThread, RestoreFrom::otherThread })
            cases.push_back ({ page, from });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (mainPageNames[(size_t) c.page]) + " page, restored from "
                      + (c.from == RestoreFrom::messageThread ? "the message thread" : "another thread"));
        PresetRig target;
        UserPresetStorage sameFile;
        sameFile.file = patch.userFile; // the user's presets, as a second instance sees them
        target.reopen (sameFile);
        target.prepare();

        std::unique_ptr<SynthAudioProcessorEditor> editor (
            dynamic_cast<SynthAudioProcessorEditor*> (target.processor.createEditor()));
        auto* voices = &editor->settingsTab->voicesSlider;
        editor->componentUnderMouse = [voices] { return voices; };
        editor->userIsOn = [voices] (juce::Component& component) { return &component == voices; };
        editor->tabs.setCurrentTabIndex (c.page);
        pumpFor (100);

        if (c.from == RestoreFrom::messageThread)
        {
            target.processor.setStateInformation (patch.state.getData(), (int) patch.state.getSize());
        }
        else
        {
            std::atomic<bool> restored{ false };
            std::thread host (
                [&]
                {
                    target.processor.setStateInformation (patch.state.getData(), (int) patch.state.getSize());
                    restored = true;
                });
            pumpUntil ([&] { return restored.load(); }, 5000);
            host.join();
        }
        for (int i = 0; i < 10; ++i) // the host plays on meanwhile
        {
            target.block();
            pumpFor (50);
        }

        const auto parameters = target.processor.getParameters();
        ASSERT_EQ ((size_t) parameters.size(), patch.values.size());
        for (int i = 0; i < parameters.size(); ++i)
        {
            const auto expected = patch.values[(size_t) i];
            EXPECT_NEAR (plainValue (*parameters[i]), expected, 1e-5f * (1.0f + std::abs (expected)))
                << dynamic_cast<juce::RangedAudioParameter*> (parameters[i])->getParameterID();
        }
        EXPECT_EQ (editor->presetBox.getText(), "Restored Patch");
        EXPECT_EQ (editor->saveButton.getButtonText(), "Edit") << "a user preset is current";
        EXPECT_EQ (target.processor.voiceLimit.load(), 8);
        EXPECT_EQ (juce::roundToInt (voices->getValue()), 8);
        const auto strip = editor->getStripText();
        EXPECT_TRUE (strip.isEmpty() || strip == StripMessenger::idleText || strip == editor->helpTextFor (voices))
            << strip;
        editor.reset();
    }
}
