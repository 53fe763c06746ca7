// Paint cost of the display panel's heaviest drawing: the oscillator overview with every layer
// a bank wave at the highest ratio (4097 points, 81 layers, noise on), on red metal with its glow.
// Prints figures; checks nothing.

#include "editor/DisplayPanel.h"
#include "editor/ThemeManager.h"
#include "editor/display/OscillatorOverview.h"
#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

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
    double median = 0.0, worst = 0.0;
};

template <typename Work>
Figures time (int runs, Work&& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        work();
        ms.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }
    std::sort (ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms.back() };
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const bool smoke = argc > 1 && std::strcmp (argv[1], "--smoke") == 0;
    const int runs = smoke ? 3 : 120;

    auto processor = std::make_unique<SynthAudioProcessor>();
    useWorstCaseOverview (*processor);
    ThemeManager::getInstance()->setTheme (ThemeIds::veduvOzuze);

    // The panel's size on the oscillator page on red metal (design pixels) and at twice that.
    for (const auto redMetal : { true, false })
        for (const auto scale : { 1, 2 })
        {
            juce::Component host;
            host.getProperties().set ("redMetalSurface", redMetal);
            host.setSize (260 * scale, 160 * scale);
            DisplayPanel panel (*processor);
            host.addAndMakeVisible (panel);
            panel.setBounds (0, 0, 253 * scale, 131 * scale);
            panel.setMode (3);

            juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
            const auto paint = time (runs,
                                     [&]
                                     {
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
