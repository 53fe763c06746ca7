// Paint cost of the display panel's heaviest drawing: the oscillator overview with every layer
// a bank wave at the highest ratio (4097 points, 81 layers, noise on), on red metal with its glow;
// and of the frame an idle editor paints most, the default preset's overview at the panel's
// size in each look, through the editor's scale at the opening size and at twice it. A frame is
// a tick (which advances the drawing) and a paint.
// Prints the CPU time of a tick and of a frame; checks nothing.

#include "editor/DisplayPanel.h"
#include "editor/ThemeManager.h"
#include "editor/display/OscillatorOverview.h"
#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
void set (SynthAudioProcessor& processor, const char* id, float plainValue)
{
    if (auto* parameter = processor.apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void useWorstCaseOverview (SynthAudioProcessor& processor)
{
    const char* oscillators[] = { "osc1", "osc2", "osc3" };
    const float coarse[] = { -24.0f, 24.0f, 23.0f };
    for (int j = 0; j < 3; ++j)
    {
        const juce::String o (oscillators[j]);
        set (processor, (o + "Table").toRawUTF8(), 3.0f + (float) j);
        set (processor, (o + "Wave").toRawUTF8(), 0.53f);
        set (processor, (o + "Coarse").toRawUTF8(), coarse[j]);
        set (processor, (o + "Fine").toRawUTF8(), 7.0f);
        set (processor, (o + "Unison").toRawUTF8(), 1.0f);
        set (processor, (o + "Mix").toRawUTF8(), 1.0f);
    }
    set (processor, "unison", 1.0f);
    set (processor, "drift", 1.0f);
    set (processor, "phaseRandom", 1.0f);
    set (processor, "noiseMix", 1.0f);
    set (processor, "noiseHighpass", 0.5f);
}

struct Figures
{
    double best = 0.0, median = 0.0, worst = 0.0;
};

// The thread's own CPU time, so that other processes on a loaded machine do not count.
double threadCpuMs()
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e3 + (double) t.tv_nsec * 1e-6;
}

template <typename Work>
Figures time (int runs, Work&& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = threadCpuMs();
        work();
        ms.push_back (threadCpuMs() - start);
    }
    std::sort (ms.begin(), ms.end());
    return { ms.front(), ms[ms.size() / 2], ms.back() };
}

// A panel on a simulated screen whose clock moves a frame's time at each tick, so each tick
// advances the drawing as a tick of the running editor does.
class TickingPanel : public DisplayPanel
{
public:
    using DisplayPanel::DisplayPanel;
    void tick()
    {
        clock += 1000.0 / animationHz;
        timerCallback();
    }

protected:
    bool isOnScreen() const override { return true; }
    void requestRepaint() override {}
    void requestRepaintOf (juce::Rectangle<int>) override {}
    double nowMs() const override { return clock; }

private:
    double clock = 1000.0;
};

// The panel in a host of the given look, painted as the editor's canvas paints it (scaled).
void timeOverviewPaint (SynthAudioProcessor& processor, bool redMetal, float scale, int runs)
{
    // The panel's bounds on the oscillator page (design pixels) and the canvas's scale at the
    // editor's opening size.
    const juce::Rectangle<int> bounds =
        redMetal ? juce::Rectangle<int> (336, 110, 225, 157) : juce::Rectangle<int> (353, 98, 191, 191);
    const auto canvasScale = scale * 468.0f / 520.0f;

    juce::Component host;
    host.getProperties().set ("redMetalSurface", redMetal);
    host.setSize (897, 520);
    TickingPanel panel (processor);
    host.addAndMakeVisible (panel);
    panel.setBounds (bounds);
    panel.setMode (DisplayMode::overview);

    const auto device = (bounds.toFloat() * canvasScale).getSmallestIntegerContainer();
    // An animated frame repaints the panel's inside: the pixels it shares with its neighbours
    // stay as they are.
    const auto frame = (bounds.reduced (2).toFloat() * canvasScale).getSmallestIntegerContainer();
    juce::Image image (juce::Image::ARGB, device.getRight() + 1, device.getBottom() + 1, true);
    const auto paintFrame = [&] (bool whole)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (whole ? device : frame);
        g.addTransform (juce::AffineTransform::scale (canvasScale));
        g.setOrigin (bounds.getPosition());
        panel.paintEntireComponent (g, false);
    };
    paintFrame (true); // what a tick compares its frame with
    const auto tick = time (runs, [&] { panel.tick(); });
    const auto paint = time (runs,
                             [&]
                             {
                                 panel.tick();
                                 paintFrame (false);
                             });
    std::printf ("default overview %s x%g: tick median %.3f ms; tick and paint best %.3f ms, median %.3f ms, "
                 "worst %.3f ms\n",
                 redMetal ? "red metal" : "plain", (double) scale, tick.median, paint.best, paint.median, paint.worst);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const bool smoke = argc > 1 && std::strcmp (argv[1], "--smoke") == 0;
    const int runs = smoke ? 3 : 120;

    auto processor = std::make_unique<SynthAudioProcessor>();
    ThemeManager::getInstance()->setTheme (ThemeIds::veduvOzuze);
    for (const auto redMetal : { true, false })
        for (const auto scale : { 1.0f, 2.0f })
            timeOverviewPaint (*processor, redMetal, scale, smoke ? 3 : 600);

    useWorstCaseOverview (*processor);

    // The panel's size on the oscillator page on red metal (design pixels) and at twice that.
    for (const auto redMetal : { true, false })
        for (const auto scale : { 1, 2 })
        {
            juce::Component host;
            host.getProperties().set ("redMetalSurface", redMetal);
            host.setSize (260 * scale, 160 * scale);
            TickingPanel panel (*processor);
            host.addAndMakeVisible (panel);
            panel.setBounds (0, 0, 253 * scale, 131 * scale);
            panel.setMode (DisplayMode::overview);

            juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
            const auto paint = time (runs,
                                     [&]
                                     {
                                         panel.tick();
                                         juce::Graphics g (image);
                                         panel.paintEntireComponent (g, false);
                                     });
            std::printf ("overview paint %s %dx%d px: median %.3f ms, worst %.3f ms\n",
                         redMetal ? "red metal" : "plain", panel.getWidth(), panel.getHeight(), paint.median,
                         paint.worst);
        }

    OverviewSettings settings;
    settings.table = { 3, 4, 5 };
    settings.position = { 0.53f, 0.53f, 0.53f };
    settings.coarse = { -24.0f, 24.0f, 23.0f };
    settings.fat = { 1.0f, 1.0f, 1.0f };
    settings.mix = { 1.0f, 1.0f, 1.0f };
    settings.unison = settings.drift = settings.phaseRandom = settings.noiseMix = 1.0f;
    OverviewState state;
    std::vector<float> samples;
    const auto compute = time (runs, [&] { computeOverviewSamples (settings, state, 1.0 / 30.0, 253, samples); });
    std::printf ("overview samples only (%zu points): median %.3f ms, worst %.3f ms\n", samples.size(), compute.median,
                 compute.worst);
    return 0;
}
