// The filter-curve drawing of the display panel.
#include "editor/DisplayPanel.h"

#include "editor/EditorFonts.h"
#include "editor/ThemeManager.h"
#include "engine/ChoiceTypes.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
// FilterSet stores its type as an int, so the comb type is kept as an int for direct comparison.
constexpr int combType = (int) FilterType::comb;
}

void DisplayPanel::drawFilterCurve (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool comb,
                                    double combFrequency, const FilterSet* sets, int numSets)
{
    const auto points = computeFilterCurve (sets, numSets, comb, combFrequency, area.getWidth());
    juce::Path path;
    // Each line segment of a juce::Path takes three floats (a marker and a point), so this
    // reserves room for the whole curve in one allocation.
    path.preallocateSpace (3 * (int) points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        // Curve positions run from 0 at the left edge to 1 at the right and are scaled to the
        // area's width.
        const juce::Point<float> point (area.getX() + (float) points[i].position * area.getWidth(),
                                        (float) filterLevelToY (points[i].levelDb, area.getY(), area.getHeight()));
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    // Comb curves are stroked in the plain style even on the red-metal surface.
    strokeCurve (g, path, colour, ! comb && isRedMetal());
}

void DisplayPanel::paintFilters (juce::Graphics& g, juce::Rectangle<float> area)
{
    using namespace ParameterIndex;
    const auto& palette = ThemeManager::getInstance()->palette;
    const bool redMetal = isRedMetal();
    const auto zeroY = (float) filterLevelToY (0.0, area.getY(), area.getHeight());

    g.setColour (palette.c4);
    g.drawHorizontalLine ((int) zeroY, area.getX(), area.getRight());
    g.setColour (palette.c4.withAlpha (0.4f));
    // Faint grid lines mark 100 Hz, 1 kHz and 10 kHz at their positions on the same frequency
    // scale as the curves.
    for (const auto f : { 100.0, 1000.0, 10000.0 })
        g.drawVerticalLine ((int) (area.getX() + area.getWidth() * (float) filterPlotPosition (f)), area.getY(),
                            area.getBottom());

    const auto routing = (int) raw (filterRouting);
    if (routing == (int) FilterRouting::off)
    {
        // With routing off nothing filters the sound, so only a flat line at 0 dB is drawn.
        strokeFlatLine (g, area, zeroY);
        return;
    }

    const auto colour1 = redMetal ? redMetalAccent : palette.c10;
    const auto colour2 = redMetal ? redMetalMarker : palette.c16;
    const auto fs = sampleRate();
    const FilterSet sets[] = {
        { (int) raw (f1Type), raw (f1Cutoff), raw (f1Resonance), fs, raw (f1Feedback), raw (drive) },
        { (int) raw (f2Type), raw (f2Cutoff), raw (f2Resonance), fs, raw (f2Feedback), raw (f2Drive) },
    };
    const bool comb1 = sets[0].type == combType, comb2 = sets[1].type == combType;

    // On the red-metal surface the labels sit inside the top of the area; otherwise they sit 22
    // pixels above it.
    const auto labelTop = redMetal ? area.getY() : area.getY() - 22.0f;
    auto label = [&] (const juce::String& text, juce::Colour colour, float width)
    {
        g.setColour (readableText (colour));
        g.setFont (editorFont (12.0f));
        g.drawText (text, juce::Rectangle<float> (area.getX(), labelTop, width, 14.0f),
                    juce::Justification::centredRight, false);
    };

    switch (routing)
    {
        case (int) FilterRouting::filter1Only:
            drawFilterCurve (g, area, colour1, comb1, sets[0].cutoff, &sets[0], 1);
            break;
        case (int) FilterRouting::filter2Only:
            drawFilterCurve (g, area, colour2, comb2, sets[1].cutoff, &sets[1], 1);
            break;
        case (int) FilterRouting::parallel:
            // Filter 2 is drawn first so filter 1's curve lies on top where the two cross.
            drawFilterCurve (g, area, colour2, comb2, sets[1].cutoff, &sets[1], 1);
            drawFilterCurve (g, area, colour1, comb1, sets[0].cutoff, &sets[0], 1);
            // Both labels are right-aligned; narrowing F1's box by 30 pixels puts it to the left
            // of F2 instead of over it.
            label ("F1", colour1, juce::jmax (area.getWidth() - 30.0f, 0.0f));
            label ("F2", colour2, area.getWidth());
            break;
        case (int) FilterRouting::serial:
        {
            // Serial routing draws one combined curve. When only filter 2 is comb its cutoff is
            // used, when both are comb the lower cutoff is used, and when only filter 1 is comb
            // its own cutoff is used.
            const auto combFrequency =
                ! comb1 ? sets[1].cutoff : (comb2 ? std::min (sets[0].cutoff, sets[1].cutoff) : sets[0].cutoff);
            drawFilterCurve (g, area, colour1, comb1 || comb2, combFrequency, sets, 2);
            label ("F1+F2", colour1, area.getWidth());
            break;
        }
        default: break;
    }
}
