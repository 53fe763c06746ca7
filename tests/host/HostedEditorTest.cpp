#include <gtest/gtest.h>

#include "FakeInput.h"
#include "HostedPlugin.h"
#include "support/MessagePump.h"
#include "support/StateNoticeCounter.h"

#include <cmath>
#include <optional>

// The built bundle's editor through the framework's VST3 hosting, embedded in a host window the
// way a DAW shows it. The framework hands every view of an instance the same editor, so "open
// again" means closing and reopening, never two live views on one instance.

namespace
{
constexpr int editorWidth = 807, editorHeight = 468;

std::unique_ptr<HostedPlugin> loadPlugin()
{
    juce::String error;
    auto plugin = HostedPlugin::load (error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

void playAFewBlocks (HostedPlugin& plugin)
{
    plugin.noteOn (60);
    const auto audio = plugin.render (4);
    plugin.noteOff (60);
    EXPECT_TRUE (HostedPlugin::allFinite (audio));
}

// A point of the editor's 897 x 520 design on the screen: the view scales its canvas uniformly
// and centres it.
juce::Point<int> onScreen (const juce::Component& editor, juce::Point<float> design)
{
    constexpr float designWidth = 897.0f, designHeight = 520.0f;
    const auto s = juce::jmin ((float) editor.getWidth() / designWidth, (float) editor.getHeight() / designHeight);
    const auto margin =
        juce::Point<float> ((float) editor.getWidth() - designWidth * s, (float) editor.getHeight() - designHeight * s)
        * 0.5f;
    return (editor.getScreenPosition().toFloat() + margin + design * s).roundToInt();
}

int savedVoiceLimit (HostedPlugin& plugin)
{
    const auto chunk = HostedPlugin::ownChunk (plugin.getState());
    return chunk != nullptr ? chunk->getIntAttribute ("voiceLimit", -1) : -1;
}

struct Setup
{
    double rate;
    int block;
};

struct LifecycleCase
{
    const char* name;
    std::optional<Setup> beforeOpen; // none: the host opens the view before any prepare
    std::optional<Setup> whileOpen; // the host re-prepares with the view open
};

const LifecycleCase lifecycleCases[] = {
    { "opened before any prepare", std::nullopt, std::nullopt },
    { "opened before any prepare, then prepared", std::nullopt, Setup{ 48000.0, 512 } },
    { "prepared at 48 kHz / 512", Setup{ 48000.0, 512 }, std::nullopt },
    { "re-prepared at 96 kHz / 64 while open", Setup{ 48000.0, 512 }, Setup{ 96000.0, 64 } },
};
} // namespace

TEST (HostedEditor, OpensAndClosesInEveryLifecycleState)
{
    for (const auto& c : lifecycleCases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        if (c.beforeOpen)
            plugin->prepare (c.beforeOpen->rate, c.beforeOpen->block);

        auto* editor = plugin->openEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (editor->isShowing());
        EXPECT_EQ (editor->getWidth(), editorWidth);
        EXPECT_EQ (editor->getHeight(), editorHeight);

        if (c.whileOpen)
        {
            plugin->instance().releaseResources();
            plugin->prepare (c.whileOpen->rate, c.whileOpen->block);
            pumpFor (100);
        }
        if (plugin->blockSize() > 0)
            playAFewBlocks (*plugin);
        plugin->closeEditor();
        if (plugin->blockSize() > 0)
            playAFewBlocks (*plugin); // the instance plays on without its view
    }
}

TEST (HostedEditor, OpensAndClosesFiftyTimesWhilePlaying)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (48000.0, 512);
    for (int i = 0; i < 50; ++i)
    {
        SCOPED_TRACE (i);
        auto* editor = plugin->openEditor();
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (editor->isShowing());
        playAFewBlocks (*plugin);
        plugin->closeEditor();
    }
}

TEST (HostedEditor, WindowFollowsTheHostContentScale)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (48000.0, 512);
    auto* editor = plugin->openEditor();
    ASSERT_NE (editor, nullptr);

    // A host on a 150 % display tells the view its content scale; the view asks for a window
    // that large and draws into it at that scale.
    editor->setScaleFactor (1.5f);
    const auto wanted =
        juce::Rectangle<int> (0, 0, (int) std::lround (editorWidth * 1.5), (int) std::lround (editorHeight * 1.5));
    pumpUntil ([&] { return std::abs (editor->getWidth() - wanted.getWidth()) <= 1; }, 2000);
    EXPECT_NEAR (editor->getWidth(), wanted.getWidth(), 1);
    EXPECT_NEAR (editor->getHeight(), wanted.getHeight(), 1);

    // Back at 100 %, within the pixel the two roundings of the trip may leave.
    editor->setScaleFactor (1.0f);
    pumpUntil ([&] { return std::abs (editor->getWidth() - editorWidth) <= 1; }, 2000);
    EXPECT_NEAR (editor->getWidth(), editorWidth, 1);
    EXPECT_NEAR (editor->getHeight(), editorHeight, 1);
    plugin->closeEditor();
}

// The voice limit is saved state but no parameter: when the player turns the Voices knob in the
// view a host embeds, the host must hear through the plug-in interface that the state changed,
// or a DAW may not count the project as changed and the setting is lost on closing it.
TEST (HostedEditor, TurningTheVoicesKnobTellsTheHostTheStateChanged)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (48000.0, 512);
    auto* editor = plugin->openEditor();
    ASSERT_NE (editor, nullptr);
    StateNoticeCounter host (plugin->instance());
    ASSERT_EQ (savedVoiceLimit (*plugin), 16);

    // The pointer really moves: the window goes to the screen's bottom-right corner, away from
    // the windows other tests open at the top left of the same display.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    const auto corner = juce::Point<int> (juce::jmax (0, screen.getRight() - editor->getWidth()),
                                          juce::jmax (0, screen.getBottom() - editor->getHeight()));
    editor->setTopLeftPosition (corner);
    ASSERT_TRUE (pumpUntil ([editor, corner] { return editor->getScreenPosition() == corner; }, 2000));

    // The "Settings" tab (the last of seven sharing 900 design pixels from x 772), then one notch
    // down of the wheel over the Voices knob (first column, third row of the page).
    const auto settingsTab = onScreen (*editor, { 834.0f, 67.0f });
    const auto voicesKnob = onScreen (*editor, { 57.0f, 321.0f });
    ASSERT_TRUE (fakeClick (settingsTab.x, settingsTab.y)) << "the display has no XTEST extension";
    ASSERT_TRUE (fakeWheelNotch (voicesKnob.x, voicesKnob.y, false));

    EXPECT_TRUE (pumpUntil ([&host] { return host.notices > 0; }, 3000)) << "the host heard nothing";
    EXPECT_EQ (savedVoiceLimit (*plugin), 15);
    EXPECT_EQ (host.notices, 1) << "one notice for one change, none for choosing the page";
    EXPECT_EQ (host.offMessageThread, 0);
    plugin->closeEditor();
}
