#include <gtest/gtest.h>

#include "WindowedEditor.h"
#include "editor/ParameterAttachments.h"
#include "pages/OscTab.h"
#include "pages/SettingsTab.h"
#include "support/MessagePump.h"

// A hidden editor (the host hid or minimised its window) does nothing but notice when it shows
// again: no parameter poll, no display animation, no read-back, on any page. Once shown, its
// controls show what changed meanwhile. (What the idle editor costs is measured by
// bench/IdleCostBench.cpp.)

namespace
{
constexpr int numPages = numMainPages;

void hide (WindowedEditor& w)
{
    w.editor->setVisible (false);
    dispatchPendingMessages();
}

void show (WindowedEditor& w)
{
    w.editor->setVisible (true);
    dispatchPendingMessages();
}
} // namespace

TEST (HiddenEditor, PollsAndAnimatesNothingOnAnyPage)
{
    WindowedEditor w;
    ASSERT_TRUE (ParameterPoller::shared()->isPolling());
    ASSERT_GT (w.editor->displayPanel.getTickIntervalMs(), 0) << "the oscillator overview animates";

    hide (w);
    for (int page = 0; page < numPages; ++page)
    {
        w.editor->tabs.setCurrentTabIndex (page);
        dispatchPendingMessages();
        EXPECT_FALSE (ParameterPoller::shared()->isPolling()) << "page " << page;
        EXPECT_EQ (w.editor->displayPanel.getTickIntervalMs(), 0) << "page " << page;
        EXPECT_FALSE (w.editor->settingsTab->isTimerRunning()) << "page " << page;
    }

    show (w);
    EXPECT_TRUE (ParameterPoller::shared()->isPolling());
    EXPECT_TRUE (w.editor->settingsTab->isTimerRunning());
    EXPECT_GT (w.editor->displayPanel.getTickIntervalMs(), 0) << "the oscilloscope animates";
}

TEST (HiddenEditor, ShowsWhatChangedWhileHiddenOnceShown)
{
    WindowedEditor w;
    auto& mix = w.editor->oscTab->knob (OscKnob::mix, 1).slider;
    auto* mixParameter = w.processor.apvts.getParameter ("osc1Mix");
    ASSERT_NE (mixParameter, nullptr);
    auto& voices = w.editor->settingsTab->voicesSlider;
    const auto mixBefore = mix.getValue();
    const auto voicesBefore = voices.getValue();

    hide (w);
    mixParameter->setValueNotifyingHost (mixParameter->getValue() > 0.5f ? 0.25f : 0.75f);
    const auto mixAfter = (double) mixParameter->convertFrom0to1 (mixParameter->getValue());
    const int voicesAfter = voicesBefore > 4.0 ? 3 : 7;
    w.processor.voiceLimit.store (voicesAfter);
    // Several poll periods pass: a poll or read-back while hidden would move the controls.
    pumpFor (4 * 1000 / ParameterPoller::pollsPerSecond);
    EXPECT_EQ (mix.getValue(), mixBefore) << "a hidden editor polls nothing";
    EXPECT_EQ (voices.getValue(), voicesBefore) << "nor reads the voice limit back";

    show (w);
    EXPECT_NEAR (mix.getValue(), mixAfter, 1e-6);
    EXPECT_EQ (voices.getValue(), (double) voicesAfter);
}
