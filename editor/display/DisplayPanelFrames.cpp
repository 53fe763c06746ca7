// What the display panel repaints, and when: its backdrop, and the frames a tick skips.
#include "editor/DisplayPanel.h"

#include "editor/ThemeManager.h"
#include "processor/PluginProcessor.h"

namespace
{
using Mode = DisplayMode;

// A double as two floats, so a comparison sees every change of it.
void pushDouble (std::vector<float>& values, double value)
{
    const auto whole = std::floor (value);
    values.push_back ((float) whole);
    values.push_back ((float) (value - whole));
}
} // namespace

void DisplayPanel::paintBeneath (juce::Graphics& g)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    // The parent's own painting and that of the siblings below the panel, as the parent
    // paints them, in the parent's coordinates.
    const juce::Graphics::ScopedSaveState inParent (g);
    g.setOrigin (-getPosition());
    parent->paint (g);
    for (auto* sibling : parent->getChildren())
    {
        if (sibling == this)
            break;
        if (! sibling->isVisible() || ! sibling->getBoundsInParent().intersects (getBoundsInParent()))
            continue;
        const juce::Graphics::ScopedSaveState inSibling (g);
        if (sibling->isTransformed())
            g.addTransform (sibling->getTransform());
        if (g.reduceClipRegion (sibling->getBounds()))
        {
            g.setOrigin (sibling->getPosition());
            sibling->paintEntireComponent (g, false);
        }
    }
}

std::vector<float> DisplayPanel::readDrawingSettings() const
{
    std::vector<float> values;
    values.reserve (numParameterIndices + 16);
    for (const auto v : { (int) mode, shownLfo, shownEnvelope, ThemeManager::getInstance()->themeId,
                          isRedMetal() ? 1 : 0, getWidth(), getHeight() })
        values.push_back ((float) v);
    pushDouble (values, sampleRate());
    for (size_t i = 0; i < numParameterIndices; ++i)
        values.push_back (raw ((int) i));
    return values;
}

std::vector<float> DisplayPanel::readDrawingMotion() const
{
    constexpr auto relaxed = std::memory_order_relaxed;
    const auto& scope = processor.scopeBuffer;

    std::vector<float> values;
    const bool voice = scope.displayFrequency.load (relaxed) > 0.0f;
    switch (mode)
    {
        case Mode::effects:
        case Mode::eq: values.assign (analyser->getBands().begin(), analyser->getBands().end()); break;
        case Mode::lfo:
        {
            const auto n = (size_t) juce::jlimit (0, 3, shownLfo);
            values.push_back (voice ? scope.lfoGains[n].load (relaxed) : 1.0f);
            // A random wave scrolls with its clock; a periodic one only moves its marker.
            if (! periodicLfoMarker (modulatorWaveArea (drawingArea())))
                pushDouble (values, lfoDisplay[n].position);
            break;
        }
        case Mode::envelope:
        {
            const auto n = (size_t) juce::jlimit (0, 3, shownEnvelope);
            values.push_back (voice ? 1.0f : 0.0f);
            if (voice)
                for (const auto v :
                     { (float) scope.modEnvSegments[n].load (relaxed), scope.modEnvLevels[n].load (relaxed),
                       scope.modEnvNoteOffLevels[n].load (relaxed) })
                    values.push_back (v);
            break;
        }
        case Mode::scope:
            values.push_back (scope.displayFrequency.load (relaxed));
            values.push_back (scopeGain);
            values.push_back (hasScopeTrace ? 1.0f : 0.0f);
            if (voice)
            {
                pushDouble (values, scope.sampleRate.load (relaxed));
                pushDouble (values, (double) scope.writeIndex.load (relaxed));
            }
            break;
        case Mode::none:
        case Mode::overview: // its motion is the trace, compared on its own
        case Mode::filters: break;
    }
    return values;
}

bool DisplayPanel::overviewMoves() const
{
    return overviewWouldMove (readOverviewSettings(), overview, overviewPeak, overviewHalfHeight);
}

juce::Rectangle<int> DisplayPanel::markerBounds (juce::Point<float> centre)
{
    // The 14-px halo, and a pixel for its antialiased edge.
    return juce::Rectangle<float> (16.0f, 16.0f).withCentre (centre).getSmallestIntegerContainer();
}

void DisplayPanel::noteWhatIsPainted (juce::Graphics& g)
{
    const auto clip = g.getClipBounds().expanded (1);
    const auto marker = mode == Mode::lfo ? periodicLfoMarker (modulatorWaveArea (drawingArea())) : std::nullopt;
    auto settings = readDrawingSettings();
    auto motion = readDrawingMotion();

    const bool sameSettings = settings == paintedSettings;
    const bool motionInClip = motion == paintedMotion || clip.contains (animatedArea());
    const bool markerInClip = ! marker || clip.contains (markerBounds (*marker));
    const bool oldMarkerInClip =
        ! paintedMarker || paintedMarker == marker || clip.contains (markerBounds (*paintedMarker));
    if (clip.contains (getLocalBounds()) || (sameSettings && motionInClip && markerInClip && oldMarkerInClip))
    {
        paintedSettings = std::move (settings);
        paintedMotion = std::move (motion);
        paintedMarker = marker;
    }
    else
    {
        // Part of a change falls outside this paint: the next tick repaints the whole panel.
        paintedSettings.clear();
    }
}

juce::Rectangle<int> DisplayPanel::animatedArea() const
{
    // Every moving part lies inside the panel's outer pixel (the analyser's spectrum reaches
    // into its second): leaving those out keeps a frame off the pixels the panel shares with
    // what lies beneath, which would otherwise be painted again too.
    const auto inside = getLocalBounds().reduced (hasAnalyser (mode) ? 1 : 2);
    if (mode != Mode::overview)
        return inside;

    // The overview's trace never leaves the band of 85% of the height about the centre line;
    // its glow reaches 3 pixels further.
    const auto area = drawingArea();
    const auto halfBand = 0.425f * area.getHeight() + 4.0f;
    return juce::Rectangle<float> (area.getX() - 4.0f, area.getCentreY() - halfBand, area.getWidth() + 8.0f,
                                   2.0f * halfBand)
        .getSmallestIntegerContainer()
        .getIntersection (inside);
}

bool DisplayPanel::isOnScreen() const
{
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return getPeer() != nullptr;
}

void DisplayPanel::repaintWhatChanged()
{
    if (readDrawingSettings() != paintedSettings)
    {
        requestRepaint();
        return;
    }
    if (mode == Mode::overview)
    {
        if (! overviewMoves())
            return;
        advanceOverview (drawingArea());
        if (overviewTraceMoved())
            requestRepaintOf (animatedArea());
        return;
    }
    if (readDrawingMotion() != paintedMotion)
    {
        requestRepaintOf (animatedArea());
        return;
    }

    if (mode != Mode::lfo)
        return;
    const auto marker = periodicLfoMarker (modulatorWaveArea (drawingArea()));
    if (marker == paintedMarker)
        return;
    if (paintedMarker)
        requestRepaintOf (markerBounds (*paintedMarker));
    if (marker)
        requestRepaintOf (markerBounds (*marker));
}
