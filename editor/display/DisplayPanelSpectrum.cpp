// The analyser backdrop, the effect chain and the EQ curve of the display panel.
#include "editor/DisplayPanel.h"

#include "editor/ColourContrast.h"
#include "editor/EditorFonts.h"
#include "editor/ThemeManager.h"
#include "editor/display/EqView.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
// Log scale over three decades from 20 Hz: 20 Hz maps to the left edge and 20 kHz to the right.
// Example: 632 Hz is 31.6 times 20 Hz, half of the three decades, so it lands mid-width.
float frequencyX (juce::Rectangle<float> area, double frequency)
{
    return area.getX() + area.getWidth() * (float) (std::log (frequency / 20.0) / std::log (1000.0));
}
} // namespace

// Reserves up to 12 px of labels at the bottom, fills and outlines the analyser spectrum, and
// draws lines for the 1-2-5 frequencies. It returns the plot rectangle so the effect boxes and the
// EQ curve share its scale.
juce::Rectangle<float> DisplayPanel::drawFrequencyGrid (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& palette = ThemeManager::getInstance()->palette;
    const bool redMetal = isRedMetal();
    const auto labelColour = redMetal ? redMetalText : palette.c8;
    const auto spectrumColour = redMetal ? redMetalAccent : palette.c10;

    const auto labelHeight = juce::jmin (area.getHeight(), 12.0f);
    const juce::Rectangle<float> plot (area.getX(), area.getY() + 2.0f, area.getWidth(),
                                       juce::jmax (area.getHeight() - labelHeight - 4.0f, 0.0f));
    const auto bottom = plot.getBottom();

    const auto& bands = analyser->getBands();
    juce::Path spectrum;
    spectrum.startNewSubPath (plot.getX(), bottom);
    for (int i = 0; i < SpectrumAnalyser::numBands; ++i)
    {
        // Band levels in dB map -90..0 onto 0..1 of the plot height, clamped. Example: -45 dB
        // reaches half height.
        const auto level = juce::jlimit (0.0f, 1.0f, (bands[(size_t) i] + 90.0f) / 90.0f);
        // The x step is width / 159, so band 159 lands on the right edge.
        spectrum.lineTo (plot.getX() + (float) i * plot.getWidth() / 159.0f, bottom - plot.getHeight() * level);
    }
    // Closing down to the baseline lets the fill cover the area under the spectrum.
    spectrum.lineTo (plot.getRight(), bottom);
    spectrum.closeSubPath();
    g.setColour (spectrumColour.withAlpha (0.16f));
    g.fillPath (spectrum);
    g.setColour (spectrumColour.withAlpha (0.28f));
    g.strokePath (spectrum, juce::PathStrokeType (1.0f));

    for (const auto f : { 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
    {
        // The decade lines (100 Hz, 1 kHz and 10 kHz) are drawn stronger than the others, and only
        // they get labels.
        const bool decade = f == 100.0 || f == 1000.0 || f == 10000.0;
        g.setColour (labelColour.withAlpha (decade ? 0.26f : 0.1f));
        g.drawVerticalLine ((int) frequencyX (plot, f), plot.getY(), bottom);
    }

    g.setColour (redMetal ? labelColour.withAlpha (0.75f) : readableText (labelColour));
    g.setFont (editorFont (10.0f));
    const auto labelTop = area.getBottom() - labelHeight;
    // Each label is 44 px wide and centred on the whole-pixel column its line was drawn in.
    for (const auto& [f, text] :
         { std::pair{ 100.0, "100 Hz" }, std::pair{ 1000.0, "1 kHz" }, std::pair{ 10000.0, "10 kHz" } })
        g.drawText (text, juce::Rectangle<float> ((float) (int) frequencyX (plot, f) - 22.0f, labelTop, 44.0f, 12.0f),
                    juce::Justification::centred, false);

    return plot;
}

void DisplayPanel::paintEffectsChain (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& palette = ThemeManager::getInstance()->palette;
    const bool redMetal = isRedMetal();
    const auto accent = redMetal ? redMetalAccent : palette.c10;
    const auto text = redMetal ? redMetalText : palette.c6;

    const auto plot = drawFrequencyGrid (g, area);
    // Four boxes share the width after three 8 px gaps (24 px).
    const auto boxWidth = (plot.getWidth() - 24.0f) / 4.0f;
    const auto boxHeight = juce::jmin (0.42f * plot.getHeight(), 36.0f);
    // The boxes are centred at three quarters of the plot's height, at most 36 px tall.
    const auto top = plot.getY() + 0.75f * plot.getHeight() - boxHeight / 2.0f;

    // A lit box is filled with the accent and labelled in the box colour; an unlit one keeps the
    // box colour, with an outline and a label dimmed only as far as they still read.
    const auto boxColour = redMetal ? juce::Colour (0xff211a13) : palette.c1;
    const auto dimmed = ColourContrast::towardsUntilDistinct (boxColour, text, { boxColour }, switchedOffContrast);

    for (size_t i = 0; i < effectSwitches.size(); ++i)
    {
        const bool on = isOn (effectSwitches[i].parameter);
        const juce::Rectangle<float> box (plot.getX() + (float) i * (boxWidth + 8.0f), top, boxWidth, boxHeight);
        // The rectangle of each box is stored as it is drawn, so effectBoxes matches the last
        // paint.
        effectBoxes[i] = box;

        g.setColour (boxColour.withAlpha (0.85f));
        g.fillRoundedRectangle (box, 4.0f);
        if (on)
        {
            g.setColour (accent.withAlpha (0.1f));
            // A lit box gets a faint halo 2 px wider than itself before its accent fill.
            g.fillRoundedRectangle (box.expanded (2.0f), 5.0f);
            g.setColour (accent);
            g.fillRoundedRectangle (box, 4.0f);
        }
        else
        {
            g.setColour (dimmed);
            // On whole pixels, so the thin outline is not spread into fainter blends.
            g.drawRoundedRectangle (box.toNearestInt().toFloat().reduced (0.5f), 4.0f, 1.0f);
        }

        g.setColour (on ? boxColour : dimmed);
        g.setFont (editorFont (juce::jmin (0.26f * boxWidth, 11.0f)));
        g.drawText (effectSwitches[i].label, box, juce::Justification::centred, false);

        // A ">" goes in each 8 px gap after the first three boxes.
        if (i < 3)
        {
            g.setColour (text.withAlpha (0.45f));
            g.setFont (editorFont (10.0f));
            g.drawText (">", juce::Rectangle<float> (box.getRight(), top, 8.0f, boxHeight),
                        juce::Justification::centred, false);
        }
    }
}

void DisplayPanel::paintEq (juce::Graphics& g, juce::Rectangle<float> area)
{
    using namespace ParameterIndex;
    const auto& palette = ThemeManager::getInstance()->palette;
    const bool redMetal = isRedMetal();

    const auto plot = drawFrequencyGrid (g, area);
    // Maps -18..+18 dB onto the plot height, clamped, with 0 dB at mid-height. Example: +9 dB sits
    // three quarters of the way up.
    auto levelY = [&plot] (float level)
    { return plot.getBottom() - plot.getHeight() * (juce::jlimit (-18.0f, 18.0f, level) + 18.0f) / 36.0f; };

    g.setColour ((redMetal ? redMetalText : palette.c8).withAlpha (0.35f));
    g.drawHorizontalLine ((int) levelY (0.0f), plot.getX(), plot.getRight());

    EqParams p;
    p.lowOn = isOn (eqLowEnable);
    p.midOn = isOn (eqMidEnable);
    p.mid2On = isOn (eqMid2Enable);
    p.highOn = isOn (eqHighEnable);
    p.lowCut = raw (eqHpFreq);
    p.lowFreq = raw (eqLowFreq);
    p.lowQ = raw (eqLowQ);
    p.lowGain = raw (eqLowGain);
    p.midFreq = raw (eqMidFreq);
    p.midQ = raw (eqMidQ);
    p.midGain = raw (eqMidGain);
    p.mid2Freq = raw (eqMid2Freq);
    p.mid2Q = raw (eqMid2Q);
    p.mid2Gain = raw (eqMid2Gain);
    p.highFreq = raw (eqHighFreq);
    p.highQ = raw (eqHighQ);
    p.highGain = raw (eqHighGain);
    p.highCut = raw (eqLpFreq);

    std::array<float, EqViewResponse::numPoints> levels{};
    // eqViewLevels returns false when no band is on, and then only the flat 0 dB line is drawn.
    if (! eqViewLevels (p, sampleRate(), levels))
    {
        strokeFlatLine (g, plot, levelY (0.0f));
        return;
    }

    juce::Path curve;
    for (int i = 0; i < EqViewResponse::numPoints; ++i)
    {
        // Points use the same width / 159 step as the spectrum bands.
        const juce::Point<float> point (plot.getX() + (float) i * plot.getWidth() / 159.0f,
                                        levelY (levels[(size_t) i]));
        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }
    strokeCurve (g, curve, redMetal ? redMetalAccent : palette.c10, redMetal);
}
