#include <gtest/gtest.h>

#include "WindowedEditor.h"
#include "editor/ParameterAttachments.h"
#include "editor/ThemeManager.h"
#include "support/MessagePump.h"
#include "support/ScopedTheme.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

// What the open editor costs the message thread while nothing happens: the window at its
// opening size, the default preset, no notes. Each page in each theme is measured over 10 s of
// a blocking pump (asleep between messages, as a host's loop is), so only the editor's own
// timers, polls and repaints count. The table is printed; above a tenth of one core fails.
// Hidden, the editor stops its parameter poll and its display's timer and only notices, four
// times a second, when it shows again: it may cost little more than an empty hidden window, whose
// peer keeps the framework's display-refresh timer running on this platform.
//
// Its own test entry (EditorIdleCost), so the minutes it takes run beside the other tests.
// Skipped in sanitizer trees, where the instrumentation would be what is measured.

namespace
{
struct ThisBuild
{
#if TARNWICK_SANITIZED_BUILD
    static constexpr bool isSanitized = true;
#else
    static constexpr bool isSanitized = false;
#endif
};

constexpr int measureMs = 10000;
constexpr double ceilingPercent = 10.0;
// Hidden, the editor may add this much (percent of a core) to an empty hidden window.
constexpr double hiddenAllowancePercent = 0.5;

double threadCpuSeconds()
{
    rusage usage{};
    getrusage (RUSAGE_THREAD, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
        + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) * 1e-6;
}

// Percent of one core the message thread spends over a blocking pump of the given length.
double messageThreadPercent (int milliseconds)
{
    const auto cpuBefore = threadCpuSeconds();
    const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
    pumpBlockingFor (milliseconds);
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) * 1e-3;
    return 100.0 * (threadCpuSeconds() - cpuBefore) / wall;
}

// The loop with an empty component in a hidden desktop window: what any hidden window costs.
double hiddenWindowPercent()
{
    juce::Component empty;
    empty.setSize (SynthAudioProcessorEditor::initialWidth, SynthAudioProcessorEditor::initialHeight);
    empty.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    empty.setVisible (false);
    pumpFor (300);
    const auto percent = messageThreadPercent (measureMs);
    empty.removeFromDesktop();
    return percent;
}

// One 10-s measurement, or when that one is above the limit, the median of it and two more: a
// single window can catch the machine's own hiccups (other processes, the X server).
double measureAgainst (double limitPercent)
{
    const auto first = messageThreadPercent (measureMs);
    if (first <= limitPercent)
        return first;
    double runs[] = { first, messageThreadPercent (measureMs), messageThreadPercent (measureMs) };
    std::sort (std::begin (runs), std::end (runs));
    return runs[1];
}

const char* const pageNames[] = { "Oscillators", "Filters", "FX", "EQ", "LFOs", "Envelopes", "Settings" };

struct ThemeColumn
{
    ThemeId id;
    const char* name;
};
const ThemeColumn themes[] = { { ThemeIds::dark, "dark" },
                               { ThemeIds::light, "light" },
                               { ThemeIds::veduvOzuze, "red metal" } };
} // namespace

TEST (IdleCost, EditorCostsTheMessageThreadLittleOnEveryPageAndTheme)
{
    if (ThisBuild::isSanitized)
        GTEST_SKIP() << "CPU cost is not measured under a sanitizer";

    const auto bareLoop = messageThreadPercent (measureMs);
    const auto hiddenWindow = hiddenWindowPercent();

    WindowedEditor w;
    ASSERT_EQ (w.editor->getWidth(), SynthAudioProcessorEditor::initialWidth);
    ASSERT_EQ (w.editor->getHeight(), SynthAudioProcessorEditor::initialHeight);

    double shown[std::size (pageNames)][std::size (themes)]{};
    for (size_t t = 0; t < std::size (themes); ++t)
    {
        ScopedTheme theme (themes[t].id);
        for (size_t page = 0; page < std::size (pageNames); ++page)
        {
            w.editor->tabs.setCurrentTabIndex ((int) page);
            pumpFor (300); // the page change's own repaints are not idle work
            shown[page][t] = measureAgainst (ceilingPercent);
        }
    }

    ASSERT_TRUE (ParameterPoller::shared()->isPolling());
    w.editor->setVisible (false);
    pumpFor (1000); // the window is unmapped
    EXPECT_FALSE (ParameterPoller::shared()->isPolling()) << "a hidden editor polls no parameter";
    EXPECT_EQ (w.editor->displayPanel.getTickIntervalMs(), 0) << "nor animates its display";
    double hidden[std::size (pageNames)]{};
    for (size_t page = 0; page < std::size (pageNames); ++page)
    {
        w.editor->tabs.setCurrentTabIndex ((int) page);
        pumpFor (300);
        hidden[page] = measureAgainst (hiddenWindow + hiddenAllowancePercent);
    }

    std::printf ("\nMessage thread CPU, %% of one core, editor idle (%d s each; bare loop %.2f %%, empty hidden "
                 "window %.2f %%)\n",
                 measureMs / 1000, bareLoop, hiddenWindow);
    std::printf ("%-12s", "page");
    for (const auto& theme : themes)
        std::printf (" %10s", theme.name);
    std::printf (" %10s\n", "hidden");
    for (size_t page = 0; page < std::size (pageNames); ++page)
    {
        std::printf ("%-12s", pageNames[page]);
        for (size_t t = 0; t < std::size (themes); ++t)
            std::printf (" %10.2f", shown[page][t]);
        std::printf (" %10.2f\n", hidden[page]);
    }
    std::fflush (stdout);

    for (size_t page = 0; page < std::size (pageNames); ++page)
    {
        for (size_t t = 0; t < std::size (themes); ++t)
            EXPECT_LE (shown[page][t], ceilingPercent) << pageNames[page] << ", " << themes[t].name;
        EXPECT_LE (hidden[page], hiddenWindow + hiddenAllowancePercent) << pageNames[page] << ", hidden";
    }
}
