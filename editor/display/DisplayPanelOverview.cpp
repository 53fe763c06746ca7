// The oscillator overview drawing of the display panel.
#include "editor/DisplayPanel.h"

#include "editor/ThemeManager.h"
#include "editor/display/TracePath.h"
#include "processor/PluginProcessor.h"

OverviewSettings DisplayPanel::readOverviewSettings() const noexcept
{
    using namespace ParameterIndex;
    static constexpr std::array<std::array<int, 6>, 3> oscillators{ {
        { osc1Table, osc1Wave, osc1Coarse, osc1Fine, osc1Unison, osc1Mix },
        { osc2Table, osc2Wave, osc2Coarse, osc2Fine, osc2Unison, osc2Mix },
        { osc3Table, osc3Wave, osc3Coarse, osc3Fine, osc3Unison, osc3Mix },
    } };

    OverviewSettings s;
    for (size_t j = 0; j < 3; ++j)
    {
        const auto& o = oscillators[j];
        s.table[j] = (int) raw (o[0]);
        s.position[j] = raw (o[1]);
        s.coarse[j] = raw (o[2]);
        s.fine[j] = raw (o[3]);
        s.fat[j] = raw (o[4]);
        s.mix[j] = raw (o[5]);
    }
    s.unison = raw (unison);
    s.drift = raw (drift);
    s.phaseRandom = raw (phaseRandom);
    s.noiseMix = raw (noiseMix);
    s.noiseType = raw (noiseType);
    s.noiseHighpass = raw (noiseHighpass);
    return s;
}

void DisplayPanel::advanceOverview (juce::Rectangle<float> area)
{
    overviewFrameSettings = readOverviewSettings();
    overviewFrameArea = area;
    const auto dt = overview.takeTimeStep (nowMs());
    const auto peak =
        computeOverviewSamples (overviewFrameSettings, overview, dt, (int) area.getWidth(), overviewTrace);
    if (peak <= 0.0f)
    {
        overviewTrace.clear();
        return;
    }

    overview.displayGain = nextOverviewGain (overview.displayGain, peak, area.getHeight() / 2.0f);
    overviewPeak = peak;
    overviewHalfHeight = area.getHeight() / 2.0f;
    // The samples become their heights in place.
    const auto centre = area.getCentreY();
    for (auto& sample : overviewTrace)
        sample = juce::jlimit (area.getY(), area.getBottom(), centre - sample * overview.displayGain);
}

bool DisplayPanel::overviewTraceMoved() const
{
    // A frame that would move the line by less than a device pixel is left for a later one,
    // which draws the motion gathered since.
    constexpr float smallestShownMove = 1.0f; // device pixels
    const auto step = overviewFrameArea.getWidth() / (float) juce::jmax (1, (int) overviewTrace.size() - 1);
    return ! tracesWithin (paintedOverviewTrace, overviewTrace, step, smallestShownMove / overviewPixelScale);
}

void DisplayPanel::paintOverview (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& palette = ThemeManager::getInstance()->palette;
    const bool redMetal = isRedMetal();
    const auto centre = area.getCentreY();

    g.setColour (redMetal ? redMetalAccent.withAlpha (0.38f) : palette.c4);
    g.drawHorizontalLine ((int) centre, area.getX(), area.getRight());

    // A paint draws the frame the last tick computed; only a first frame, or one for new
    // settings or a new size, is computed here.
    if (overviewFrameArea != area || overviewFrameSettings != readOverviewSettings())
        advanceOverview (area);

    // The trace on screen, for the ticks to compare theirs with (a partial paint leaves most
    // of the old one standing).
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (g.getClipBounds().expanded (1).contains (animatedArea()))
    {
        paintedOverviewTrace = overviewTrace;
        overviewPixelScale = scale;
    }

    if (overviewTrace.empty())
    {
        strokeFlatLine (g, area, centre);
        return;
    }
    juce::Path path;
    addColumnDecimatedTrace (path, overviewTrace.data(), (int) overviewTrace.size(), area.getX(), area.getWidth(),
                             traceToleranceFor (scale));
    strokeCurve (g, path, redMetal ? redMetalAccent : palette.c10, redMetal);
}
