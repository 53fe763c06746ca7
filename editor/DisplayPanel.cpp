/*
 * Implements the panel's behaviour. Parameter values come straight from the processor's atomics,
 * and a missing entry reads as 0. setMode resets the display queue and the analyser, the mouse
 * handling and the timer for each mode. Each tick either polls the filter values, feeds the
 * analyser or advances the LFO display clocks, and then repaints only what changed. Clicks cycle
 * the shown LFO or envelope, or toggle an effect switch. A paint draws the cached backdrop first
 * and then the current mode's drawing, using the shared stroke, marker and colour helpers at the
 * end of the file.
 */
#include "editor/DisplayPanel.h"

#include "editor/ColourContrast.h"
#include "editor/EditorFonts.h"
#include "editor/ThemeManager.h"
#include "engine/modulation/LfoSyncBeats.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
using Mode = DisplayMode;

// The values the filter drawing depends on, polled in the filter mode.
constexpr std::array<int, 11> drawnFilterParameters{
    ParameterIndex::filterRouting, ParameterIndex::f1Type,     ParameterIndex::f1Cutoff, ParameterIndex::f1Resonance,
    ParameterIndex::f1Feedback,    ParameterIndex::drive,      ParameterIndex::f2Type,   ParameterIndex::f2Cutoff,
    ParameterIndex::f2Resonance,   ParameterIndex::f2Feedback, ParameterIndex::f2Drive,
};

// Half-open containment, so a click on the shared edge of two areas belongs to one.
bool containsHalfOpen (const juce::Rectangle<float>& r, juce::Point<float> p) noexcept
{
    // Example: boxes spanning x 0..50 and 50..100 share the edge at 50, so a click at x = 50 falls
    // only in the second box.
    return p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom();
}
} // namespace

// handleClick uses one index i for both effectBoxes and this array, so entry i must describe box
// i.
const std::array<DisplayPanel::EffectSwitch, 4> DisplayPanel::effectSwitches{ {
    { ParameterIndex::modEnable, "Mod", "Modulation" },
    { ParameterIndex::delayEnable, "Delay", "Delay" },
    { ParameterIndex::gritEnable, "Grit", "Grit" },
    { ParameterIndex::reverbEnable, "Reverb", "Reverb" },
} };

const juce::PathStrokeType DisplayPanel::curveStroke{ 2.0f, juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded };
const juce::Colour DisplayPanel::redMetalAccent{ 0xffffa348 };
const juce::Colour DisplayPanel::redMetalMarker{ 0xffffd29a };
const juce::Colour DisplayPanel::redMetalText{ 0xfff4e1c7 };

DisplayPanel::DisplayPanel (SynthAudioProcessor& p)
    : processor (p)
    , analyser (std::make_unique<SpectrumAnalyser>())
    , scopeWindow (std::make_unique<ScopeWindow>())
    , scopeScratch (std::make_unique<std::array<float, 2 * ScopeWindow::maxPeriod + 1>>())
{
    // The panel starts in the none mode, which takes no clicks; setMode turns clicks on for the
    // modes whose takesClicks allows them.
    setInterceptsMouseClicks (false, false);
    // It paints what lies beneath it itself, so a frame repaints nothing but the panel.
    setOpaque (true);
    // The backdrop cache is opaque as well, so drawing it fills every pixel of the panel.
    backdrop.setOpaque (true);
}

DisplayPanel::~DisplayPanel()
{
    // The timer stops before the queue flag is cleared, so no tick can run against a queue that is
    // marked off.
    stopTimer();
    processor.displayFifo.enabled.store (false);
}

float DisplayPanel::raw (int index) const noexcept
{
    const auto* value = processor.rawParameterValues[(size_t) index];
    // A null entry in rawParameterValues reads as 0 rather than being dereferenced.
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

float DisplayPanel::normalised (int index) const noexcept
{
    // Maps the raw value into 0..1 through the parameter's own range. An id with no parameter
    // gives 0.
    if (auto* parameter = processor.apvts.getParameter (parameterIds[(size_t) index]))
        return parameter->convertTo0to1 (raw (index));
    return 0.0f;
}

double DisplayPanel::sampleRate() const noexcept
{
    const auto rate = processor.scopeBuffer.sampleRate.load (std::memory_order_relaxed);
    // Until the audio side has stored a positive rate, the panel assumes 44100 Hz.
    return rate > 0.0 ? rate : 44100.0;
}

bool DisplayPanel::isRedMetal() const { return isOnRedMetalSurface (this); }

//==============================================================================
void DisplayPanel::setMode (DisplayMode newMode)
{
    if (newMode == mode)
        return;

    auto& fifo = processor.displayFifo;
    // The queue is switched off and emptied, and the analyser is cleared, before the new mode
    // starts. This keeps samples gathered under the old mode out of the new one's analysis. The
    // queue is switched back on only when the new mode has an analyser.
    fifo.enabled.store (false);
    SpectrumAnalyser::drain (fifo);
    analyser->reset();
    if (hasAnalyser (newMode))
        fifo.enabled.store (true);

    mode = newMode;
    setInterceptsMouseClicks (takesClicks (mode), false);
    setMouseCursor (mode == Mode::effects ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    followModeTimer();

    // A fresh snapshot means the filter poll repaints only when a value actually changes after the
    // switch.
    drawnFilterValues = readDrawnFilterValues();
    // Zero marks "no previous tick", so the first advanceLfoClocks step uses dt 0 instead of the
    // time spent in another mode.
    lastLfoTick = 0.0;
    overview.restart();
    // An empty frame area records that no overview trace has been computed yet.
    overviewFrameArea = {};
    requestRepaint();
}

void DisplayPanel::setPaused (bool shouldPause)
{
    if (shouldPause == paused)
        return;
    paused = shouldPause;
    followModeTimer();
    if (! paused)
        requestRepaint();
}

void DisplayPanel::followModeTimer()
{
    // Pausing wins over both rates. Animated modes tick at 30 Hz, the filter mode polls at 15 Hz,
    // and every other mode runs no timer.
    if (! paused && isAnimated (mode))
        startTimerHz (animationHz);
    else if (! paused && mode == Mode::filters)
        startTimerHz (filterPollHz);
    else
        stopTimer();
}

std::array<float, 12> DisplayPanel::readDrawnFilterValues() const noexcept
{
    std::array<float, 12> values{};
    for (size_t i = 0; i < drawnFilterParameters.size(); ++i)
        values[i] = raw (drawnFilterParameters[i]);
    // The twelfth slot holds the sample rate, so a rate change also repaints the filter curves.
    values[11] = (float) sampleRate();
    return values;
}

void DisplayPanel::timerCallback()
{
    // Hidden (another window in front, editor minimised): nothing to show, nothing to do.
    if (! isOnScreen())
        return;

    if (mode == Mode::filters)
    {
        const auto values = readDrawnFilterValues();
        // The arrays are compared exactly, so any change in any value, however small, triggers a
        // repaint.
        if (values != drawnFilterValues)
        {
            drawnFilterValues = values;
            requestRepaint();
        }
        return;
    }

    if (hasAnalyser (mode))
        analyser->analyseSpectrum (processor.displayFifo, sampleRate());
    else if (mode == Mode::lfo)
        advanceLfoClocks();

    repaintWhatChanged();
}

void DisplayPanel::advanceLfoClocks()
{
    const auto now = nowMs();
    // Elapsed time in seconds; it is 0 on the first tick after a reset.
    const auto dt = lastLfoTick != 0.0 ? (now - lastLfoTick) / 1000.0 : 0.0;
    lastLfoTick = now;

    constexpr auto relaxed = std::memory_order_relaxed;
    const auto& scope = processor.scopeBuffer;
    // A positive display frequency means a voice is currently feeding the scope buffer, so its LFO
    // state is taken as shown.
    const bool voiceOwnsScope = scope.displayFrequency.load (relaxed) > 0.0f;

    static constexpr std::array<int, 2> modeParams{ ParameterIndex::lfo1Mode, ParameterIndex::lfo2Mode };
    static constexpr std::array<int, 2> syncParams{ ParameterIndex::lfo1Sync, ParameterIndex::lfo2Sync };
    static constexpr std::array<int, 2> rateParams{ ParameterIndex::lfo1Rate, ParameterIndex::lfo2Rate };
    static constexpr std::array<int, 2> speedParams{ ParameterIndex::lfo1Speed, ParameterIndex::lfo2Speed };

    for (size_t n = 0; n < lfoDisplay.size(); ++n)
    {
        auto& clock = lfoDisplay[n];
        double p = 0.0;
        // LFOs 2 and 3, and LFO 0 or 1 when its mode value is below 0.5, show the processor's
        // phase. Otherwise the voice's clock is copied when a voice owns the scope, or else the
        // clock runs freely here.
        if (n >= 2 || raw (modeParams[n]) < 0.5f)
        {
            p = processor.displayLfoPhases[n].load (relaxed);
        }
        else if (voiceOwnsScope)
        {
            clock.fraction = scope.lfoFractions[n].load (relaxed);
            clock.position = scope.lfoPositions[n].load (relaxed);
            continue;
        }
        else if (raw (syncParams[n]) > 0.5f)
        {
            const auto beats = lfoSyncBeatsAt ((int) raw (rateParams[n]));
            // Example: at tempo 120 with beats = 1 and dt = 0.1 s, the position advances by 0.1 *
            // 120 / 240 = 0.05 cycles.
            p = clock.position + dt * scope.tempo.load (relaxed) / (240.0 * beats);
        }
        else
        {
            // The speed value is multiplied by the elapsed seconds. Example: speed 2 over dt = 0.5
            // s adds one cycle.
            p = clock.position + raw (speedParams[n]) * dt;
        }
        clock.position = p;
        // Subtracting floor keeps the fraction in [0, 1) even for a negative position: -0.25 gives
        // 0.75.
        clock.fraction = p - std::floor (p);
    }
}

//==============================================================================
bool DisplayPanel::hitTest (int x, int y)
{
    // In effects mode only the box areas take clicks, so clicks between boxes go to whatever lies
    // beneath the panel.
    if (mode == Mode::effects)
    {
        const juce::Point<float> p ((float) x, (float) y);
        for (const auto& box : effectBoxes)
            if (containsHalfOpen (box, p))
                return true;
        return false;
    }
    return mode == Mode::lfo || mode == Mode::envelope;
}

void DisplayPanel::mouseDown (const juce::MouseEvent& event)
{
    handleClick (event.position, event.mods.isLeftButtonDown());
}

void DisplayPanel::handleClick (juce::Point<float> position, bool leftButton)
{
    if (mode == Mode::lfo)
    {
        // Cycles through 0..3, wrapping from 3 back to 0.
        shownLfo = (shownLfo + 1) % 4;
        requestRepaint();
        return;
    }
    if (mode == Mode::envelope)
    {
        shownEnvelope = (shownEnvelope + 1) % 4;
        requestRepaint();
        return;
    }
    // Effect switches respond only to the left button, and only in effects mode.
    if (mode != Mode::effects || ! leftButton)
        return;

    for (size_t i = 0; i < effectBoxes.size(); ++i)
    {
        if (! containsHalfOpen (effectBoxes[i], position))
            continue;

        const auto& effectSwitch = effectSwitches[i];
        auto* parameter = processor.apvts.getParameter (parameterIds[(size_t) effectSwitch.parameter]);
        if (parameter == nullptr)
            return;

        // getValue is normalised 0..1, so below 0.5 counts as off. The switch jumps to the
        // opposite end inside one gesture, so the host records a single change.
        const bool wasOff = parameter->getValue() < 0.5f;
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (wasOff ? 1.0f : 0.0f);
        parameter->endChangeGesture();

        if (onMessage)
            onMessage (juce::String (effectSwitch.name) + ": " + (wasOff ? "On" : "Off"),
                       parameterIds[(size_t) effectSwitch.parameter]);
        requestRepaint();
        return;
    }
}

//==============================================================================
juce::Rectangle<float> DisplayPanel::contentArea() const
{
    auto area = getLocalBounds().toFloat().reduced (1.0f);
    auto inset = [&area] (float left, float top, float right, float bottom)
    {
        // Width and height are clamped at 0, so a panel too small for the inset yields an empty
        // area instead of a negative one. Example: a 200 x 200 flat panel outside the analyser
        // modes is reduced to 198 x 198, then inset to 174 x 182.
        area = juce::Rectangle<float> (area.getX() + left, area.getY() + top,
                                       juce::jmax (0.0f, area.getWidth() - left - right),
                                       juce::jmax (0.0f, area.getHeight() - top - bottom));
    };

    if (hasAnalyser (mode))
        inset (1.0f, 2.0f, 1.0f, 2.0f);
    else if (isRedMetal())
        inset (4.0f, 3.0f, 4.0f, 3.0f);
    else
        inset (12.0f, 8.0f, 12.0f, 8.0f);
    return area;
}

juce::Rectangle<float> DisplayPanel::drawingArea() const
{
    auto area = contentArea();
    if (! hasAnalyser (mode) && ! isRedMetal())
    {
        // An empty header row (the filter labels sit in it), then a gap.
        area.removeFromTop (juce::jmin (area.getHeight(), 18.0f));
        area.removeFromTop (juce::jmin (area.getHeight(), 4.0f));
    }
    return area;
}

void DisplayPanel::paint (juce::Graphics& g)
{
    // The index passed to the backdrop differs for every combination of mode and red-metal state.
    // paintBeneath supplies the drawing of what lies beneath the panel.
    backdrop.draw (g, *this, (int) mode * 2 + (isRedMetal() ? 1 : 0),
                   [this] (juce::Graphics& layer) { paintBeneath (layer); });
    // This runs before the none-mode return, so an empty panel is recorded too.
    noteWhatIsPainted (g);
    if (mode == Mode::none)
        return;

    const auto area = drawingArea();
    switch (mode)
    {
        case Mode::overview: paintOverview (g, area); break;
        case Mode::filters: paintFilters (g, area); break;
        case Mode::effects: paintEffectsChain (g, area); break;
        case Mode::eq: paintEq (g, area); break;
        case Mode::lfo: paintLfo (g, area); break;
        case Mode::envelope: paintEnvelope (g, area); break;
        case Mode::scope: paintScope (g, area); break;
        case Mode::none: break;
    }
}

//==============================================================================
void DisplayPanel::strokeCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour, bool glow) const
{
    if (glow)
    {
        // The saved state restores the colour after the two wide, faint glow strokes, which lie
        // under the main stroke.
        juce::Graphics::ScopedSaveState saved (g);
        g.setColour (colour.withAlpha (0.05f));
        g.strokePath (path, juce::PathStrokeType (6.0f));
        g.setColour (colour.withAlpha (0.12f));
        g.strokePath (path, juce::PathStrokeType (3.5f));
    }
    g.setColour (colour);
    g.strokePath (path, curveStroke);
}

void DisplayPanel::strokeFlatLine (juce::Graphics& g, juce::Rectangle<float> area, float y) const
{
    juce::Path line;
    line.startNewSubPath (area.getX(), y);
    line.lineTo (area.getRight(), y);
    strokeCurve (g, line, ThemeManager::getInstance()->palette.c5, false);
}

void DisplayPanel::drawMarker (juce::Graphics& g, juce::Point<float> at, juce::Colour curveColour) const
{
    // A faint 14-pixel halo in the curve's colour surrounds a solid 5-pixel dot.
    g.setColour (curveColour.withAlpha (0.15f));
    g.fillEllipse (juce::Rectangle<float> (14.0f, 14.0f).withCentre (at));
    g.setColour (isRedMetal() ? redMetalMarker : ThemeManager::getInstance()->palette.c6);
    g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (at));
}

juce::Colour DisplayPanel::readableText (juce::Colour colour) const
{
    if (isRedMetal())
        return colour;
    const auto& palette = ThemeManager::getInstance()->palette;
    // A little over the minimum: small text is drawn with soft edges.
    return ColourContrast::towardsUntilDistinct (colour, palette.c6, { palette.c2 }, minimumTextContrast + 0.7);
}

juce::Colour DisplayPanel::modulatorCurveColour (bool off, float depth) const
{
    const auto& palette = ThemeManager::getInstance()->palette;
    // A depth within ±0.001 counts as no modulation and is drawn in the same colour as a
    // switched-off modulator.
    if (off || std::abs (depth) <= 0.001f)
        return palette.c5;
    return isRedMetal() ? redMetalAccent : palette.c10;
}
