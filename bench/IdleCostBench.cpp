// What the open editor costs the message thread while nothing happens: the editor in a real
// window, the default preset, no notes, every page in every theme at the opening size and at
// twice it. Each cell is the message thread's CPU time over a blocking pump (asleep between
// messages, as a host's loop is), in percent of one core, so only the editor's own timers,
// polls and repaints count. For reference: the bare loop, an empty hidden window (its peer keeps
// the framework's display-refresh timer running on this platform) and the hidden editor.
//
//     tarnwick_idle_bench [--seconds S] [--page NAME] [--theme dark|light|red] [--scale 1|2] [--max-percent P]
//                         [--audio] [--smoke]
//
// --seconds: measuring time per cell (default 3). --page, --theme, --scale: only that page, theme or
// size (for profiling). --audio: a thread renders blocks at the pace
// of real time, as an audio device would. --max-percent: exit 1 when a cell is above P (for CI,
// where only a gross figure may fail). --smoke: a few seconds, the oscillator page only.
// Needs an X display (run under xvfb-run).

#include "BlockPacer.h"
#include "XErrorHandler.h"
#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Options
{
    double seconds = 3.0;
    double maxPercent = 0.0; // 0: no check
    bool audio = false;
    bool smoke = false;
    int page = -1; // every page
    std::string theme; // every theme
    int scale = 0; // every scale
};

const char* const* const pageNames = mainPageNames.data();
constexpr int numPages = numMainPages;

// The index of a page by name, -2 when there is none of that name.
int pageIndex (const std::string& name)
{
    for (int i = 0; i < numPages; ++i)
        if (name == pageNames[i])
            return i;
    return -2;
}

void printUsage()
{
    std::printf ("usage: tarnwick_idle_bench [--seconds S] [--page NAME] [--theme dark|light|red] [--scale 1|2] "
                 "[--max-percent P] [--audio] [--smoke]\n");
}

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue)
            options.seconds = std::atof (argv[++i]);
        else if (arg == "--max-percent" && hasValue)
            options.maxPercent = std::atof (argv[++i]);
        else if (arg == "--page" && hasValue)
            options.page = pageIndex (argv[++i]);
        else if (arg == "--theme" && hasValue)
            options.theme = argv[++i];
        else if (arg == "--scale" && hasValue)
            options.scale = std::atoi (argv[++i]);
        else if (arg == "--audio")
            options.audio = true;
        else if (arg == "--smoke")
            options.smoke = true;
        else
            return false;
    }
    return options.seconds > 0.0 && options.page != -2 && options.scale >= 0 && options.scale <= 2;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// Percent of one core the message thread spends over a blocking pump of the given length.
double messageThreadPercent (double seconds)
{
    const auto cpuBefore = threadCpuSeconds();
    const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
    pumpBlockingFor ((int) (seconds * 1000.0));
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) * 1e-3;
    return 100.0 * (threadCpuSeconds() - cpuBefore) / wall;
}

constexpr int windowFlags = juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable;
constexpr int settleMs = 400; // a change's own repaints are not idle work

// The loop with an empty component in a hidden desktop window: what any hidden window costs.
double hiddenWindowPercent (double seconds)
{
    juce::Component empty;
    empty.setSize (SynthAudioProcessorEditor::initialWidth, SynthAudioProcessorEditor::initialHeight);
    empty.addToDesktop (windowFlags);
    empty.setVisible (false);
    pumpFor (settleMs);
    const auto percent = messageThreadPercent (seconds);
    empty.removeFromDesktop();
    return percent;
}


struct Column
{
    ThemeId theme;
    const char* themeName;
    int scale;
};
const Column columns[] = { { ThemeIds::dark, "dark", 1 },      { ThemeIds::dark, "dark", 2 },
                           { ThemeIds::light, "light", 1 },    { ThemeIds::light, "light", 2 },
                           { ThemeIds::veduvOzuze, "red", 1 }, { ThemeIds::veduvOzuze, "red", 2 } };
constexpr int numColumns = (int) std::size (columns);

int run (const Options& options)
{
    const int firstPage = juce::jmax (0, options.page);
    const int pages = options.smoke || options.page >= 0 ? 1 : numPages;
    const double seconds = options.smoke ? 0.3 : options.seconds;

    const auto bareLoop = messageThreadPercent (seconds);
    const auto hiddenWindow = hiddenWindowPercent (seconds);

    SynthAudioProcessor processor;
    std::unique_ptr<BlockPacer> pacer;
    if (options.audio)
        pacer = std::make_unique<BlockPacer> (processor);

    std::unique_ptr<SynthAudioProcessorEditor> editor (
        dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
    editor->addToDesktop (windowFlags);
    editor->setVisible (true);
    pumpFor (settleMs);

    auto& themes = *ThemeManager::getInstance();
    const auto previousTheme = themes.themeId;
    std::vector<double> shown ((size_t) (pages * numColumns));
    for (int c = 0; c < numColumns; ++c)
    {
        if ((! options.theme.empty() && options.theme != columns[c].themeName)
            || (options.scale != 0 && options.scale != columns[c].scale))
            continue;
        themes.setTheme (columns[c].theme);
        editor->setSize (SynthAudioProcessorEditor::initialWidth * columns[c].scale,
                         SynthAudioProcessorEditor::initialHeight * columns[c].scale);
        for (int page = 0; page < pages; ++page)
        {
            editor->tabs.setCurrentTabIndex (firstPage + page);
            pumpFor (settleMs);
            shown[(size_t) (page * numColumns + c)] = messageThreadPercent (seconds);
        }
    }

    themes.setTheme (previousTheme);
    editor->setSize (SynthAudioProcessorEditor::initialWidth, SynthAudioProcessorEditor::initialHeight);
    editor->setVisible (false);
    pumpFor (settleMs);
    std::vector<double> hidden ((size_t) pages);
    for (int page = 0; page < pages; ++page)
    {
        editor->tabs.setCurrentTabIndex (firstPage + page);
        pumpFor (settleMs);
        hidden[(size_t) page] = messageThreadPercent (seconds);
    }

    editor->removeFromDesktop();
    editor.reset();
    pacer.reset();

    std::printf ("Message thread CPU, %% of one core, editor idle, default preset, no notes%s\n"
                 "(%.1f s each; scale 1 = %d x %d, 2 = twice that; bare loop %.2f %%, empty hidden window "
                 "%.2f %%)\n",
                 options.audio ? ", blocks rendered at real-time pace" : "", seconds,
                 SynthAudioProcessorEditor::initialWidth, SynthAudioProcessorEditor::initialHeight, bareLoop,
                 hiddenWindow);
    std::printf ("%-12s", "page");
    for (const auto& column : columns)
        std::printf (" %7s x%d", column.themeName, column.scale);
    std::printf (" %10s\n", "hidden");

    double worst = hiddenWindow;
    for (int page = 0; page < pages; ++page)
    {
        std::printf ("%-12s", pageNames[firstPage + page]);
        for (int c = 0; c < numColumns; ++c)
        {
            const auto percent = shown[(size_t) (page * numColumns + c)];
            worst = juce::jmax (worst, percent);
            std::printf (" %10.2f", percent);
        }
        worst = juce::jmax (worst, hidden[(size_t) page]);
        std::printf (" %10.2f\n", hidden[(size_t) page]);
    }
    std::fflush (stdout);

    if (options.maxPercent > 0.0 && worst > options.maxPercent)
    {
        std::printf ("FAIL: a cell costs %.2f %% of a core, above %.2f %%\n", worst, options.maxPercent);
        return 1;
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        printUsage();
        return 2;
    }
    if (! hasDisplay())
    {
        std::fprintf (stderr, "%s needs an X display (run under xvfb-run)\n", argv[0]);
        return 1;
    }
    installTolerantXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceInit;
    return run (options);
}
