#pragma once

#include "editor/CachedLayer.h"
#include "editor/display/DisplayMode.h"
#include "editor/display/FilterResponse.h"
#include "editor/display/OscillatorOverview.h"
#include "editor/display/ScopeWindow.h"
#include "editor/display/SpectrumAnalyser.h"
#include "processor/ParameterIndex.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SynthAudioProcessor;

// The square visualisation panel shown over every page. Its mode follows the page (DisplayMode):
// the oscillator overview, the filter curves, the effect chain or the EQ curve over the
// analyser, one LFO, one modulation envelope, the oscilloscope, or nothing. It reads the processor without locks and listens to no parameter: the animated
// modes look at what they draw 30 times a second, and the filter view polls the values it draws
// at 15 Hz, so nothing the audio thread does ever posts a message.
//
// The panel is opaque: it draws what lies beneath it (the canvas's faceplate or bar, the page's
// panels) from a cached image, so a frame repaints the panel alone. A tick repaints only when
// the drawing would change (a value it draws, its clock, the analyser, the voice, the overview's
// line moving by a device pixel), and where only the LFO marker moves, only the marker.
class DisplayPanel : public juce::Component, private juce::Timer
{
public:
    explicit DisplayPanel (SynthAudioProcessor& processor);
    ~DisplayPanel() override;

    // Called on every page change with the page's mode (none when no tab is selected).
    void setMode (DisplayMode newMode);
    DisplayMode getMode() const noexcept { return mode; }

    // While the editor is hidden the mode's timer stops; it starts again when the editor shows.
    void setPaused (bool shouldPause);

    // Which LFO (in the LFO mode) and which modulation envelope (in the envelope mode) is drawn, 0..3. The LFO and
    // envelope pages set them and then repaint the panel.
    int shownLfo = 0;
    int shownEnvelope = 0;

    // Shows a text with a help key in the editor's message strip.
    std::function<void (const juce::String& text, const juce::String& helpKey)> onMessage;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;

    // What a click at a panel position does (mouseDown with the button state).
    void handleClick (juce::Point<float> position, bool leftButton);

    // One tick of the mode's timer (public so the tests can step it).
    void timerCallback() override;

    // Milliseconds between ticks, 0 when the mode runs no timer.
    int getTickIntervalMs() const noexcept { return isTimerRunning() ? getTimerInterval() : 0; }

    const std::array<float, SpectrumAnalyser::numBands>& getSpectrumBands() const noexcept
    {
        return analyser->getBands();
    }
    // Display clock of LFO n (0..3): its position in cycles and the fraction of that.
    double getLfoDisplayPosition (int n) const noexcept { return lfoDisplay[(size_t) juce::jlimit (0, 3, n)].position; }
    double getLfoDisplayFraction (int n) const noexcept { return lfoDisplay[(size_t) juce::jlimit (0, 3, n)].fraction; }

    const std::array<juce::Rectangle<float>, 4>& getEffectBoxes() const noexcept { return effectBoxes; }

    // The timer rates of the modes: 30 Hz animated, 15 Hz polling the filter values.
    static constexpr int animationHz = 30;
    static constexpr int filterPollHz = 15;

    // Drawing constants shared by every curve of the panel.
    static const juce::PathStrokeType curveStroke;
    static const juce::Colour redMetalAccent; // ffffa348
    static const juce::Colour redMetalMarker; // ffffd29a
    static const juce::Colour redMetalText; // fff4e1c7
    // How far the label and outline of a switched-off effect box are dimmed: to this contrast
    // ratio against the box, with a margin over the 3:1 that dimmed text must keep, as the box
    // is not quite opaque.
    static constexpr double switchedOffContrast = 3.6;

    // The smallest contrast ratio of the panel's texts (titles, filter labels, frequencies).
    static constexpr double minimumTextContrast = 4.5;
    // A text colour of the panel: the colour as it is where it reads on the panel's fill, else
    // moved towards the palette's text colour until it does (outside red metal, whose fixed
    // colours read on its dark glass).
    juce::Colour readableText (juce::Colour colour) const;

protected:
    // Seams for the tests, which run without a screen.
    // Visible in a window. (Whether the window is minimised takes a round trip to the window
    // system: the editor asks that at its own slower tick and pauses the panel.)
    virtual bool isOnScreen() const;
    virtual void requestRepaint() { repaint(); }
    virtual void requestRepaintOf (juce::Rectangle<int> area) { repaint (area); }
    // The clock the animations run on, in milliseconds.
    virtual double nowMs() const { return juce::Time::getMillisecondCounterHiRes(); }

private:
    // The effect boxes in chain order: switch parameter, box label, name in messages.
    struct EffectSwitch
    {
        int parameter;
        const char* label;
        const char* name;
    };
    static const std::array<EffectSwitch, 4> effectSwitches;

    struct LfoClock
    {
        double fraction = 0.0;
        double position = 0.0;
    };

    float raw (int index) const noexcept;
    bool isOn (int index) const noexcept { return raw (index) > 0.5f; }
    float normalised (int index) const noexcept;
    double sampleRate() const noexcept;
    bool isRedMetal() const;
    juce::Rectangle<float> contentArea() const;

    void advanceLfoClocks();

    // The area the mode's drawing gets (inside the frame and the header row).
    juce::Rectangle<float> drawingArea() const;
    // The LFO wave's area below its title, for a drawing area.
    static juce::Rectangle<float> modulatorWaveArea (juce::Rectangle<float> area);
    // Where the marker of a periodic LFO wave sits, or nothing for a random wave (whose curve
    // scrolls with the marker).
    std::optional<juce::Point<float>> periodicLfoMarker (juce::Rectangle<float> waveArea) const;
    static juce::Rectangle<int> markerBounds (juce::Point<float> centre);

    // What lies beneath the panel, drawn into g in the panel's coordinates.
    void paintBeneath (juce::Graphics& g);
    // Remembers what a paint draws, unless part of a change falls outside its clip.
    void noteWhatIsPainted (juce::Graphics& g);
    // What the current drawing depends on: the settings (size, look, parameter values), and
    // what moves by itself (the analyser, a random LFO's clock, the voice's state), without the
    // LFO marker's place.
    std::vector<float> readDrawingSettings() const;
    std::vector<float> readDrawingMotion() const;
    // Where a frame that only moves things repaints.
    juce::Rectangle<int> animatedArea() const;
    // True when the oscillator overview would move on the next frame.
    bool overviewMoves() const;
    // Advances the overview to now and computes its trace for a drawing area; a tick does
    // this, and a paint when the settings or the area changed since the last frame.
    void advanceOverview (juce::Rectangle<float> area);
    // True when the overview's trace lies a device pixel or more from the one on screen.
    bool overviewTraceMoved() const;
    // After a tick: repaints what the next frame would change, nothing when nothing would.
    void repaintWhatChanged();
    OverviewSettings readOverviewSettings() const noexcept;
    std::array<float, 12> readDrawnFilterValues() const noexcept;

    // Drawings, each given the drawing area.
    void paintOverview (juce::Graphics&, juce::Rectangle<float>);
    void paintFilters (juce::Graphics&, juce::Rectangle<float>);
    void paintEffectsChain (juce::Graphics&, juce::Rectangle<float>);
    void paintEq (juce::Graphics&, juce::Rectangle<float>);
    void paintLfo (juce::Graphics&, juce::Rectangle<float>);
    void paintEnvelope (juce::Graphics&, juce::Rectangle<float>);
    void paintScope (juce::Graphics&, juce::Rectangle<float>);

    juce::Rectangle<float> drawFrequencyGrid (juce::Graphics&, juce::Rectangle<float>);
    void drawFilterCurve (juce::Graphics&, juce::Rectangle<float>, juce::Colour, bool comb, double combFrequency,
                          const FilterSet* sets, int numSets);
    void strokeCurve (juce::Graphics&, const juce::Path&, juce::Colour, bool glow) const;
    void strokeFlatLine (juce::Graphics&, juce::Rectangle<float>, float y) const;
    void drawMarker (juce::Graphics&, juce::Point<float>, juce::Colour curveColour) const;
    juce::Colour modulatorCurveColour (bool off, float depth) const;
    // Title row of the LFO and envelope drawings; returns the wave area below it.
    juce::Rectangle<float> drawModulatorTitle (juce::Graphics&, juce::Rectangle<float>, const juce::String& title);

    SynthAudioProcessor& processor;
    CachedLayer backdrop;
    // What the last paint drew from, and where it put the LFO marker.
    std::vector<float> paintedSettings, paintedMotion;
    std::optional<juce::Point<float>> paintedMarker;
    float overviewPeak = 0.0f, overviewHalfHeight = 0.0f;
    DisplayMode mode = DisplayMode::none;
    bool paused = false;
    void followModeTimer();

    std::unique_ptr<SpectrumAnalyser> analyser;
    std::array<juce::Rectangle<float>, 4> effectBoxes{};

    std::array<LfoClock, 4> lfoDisplay{};
    double lastLfoTick = 0.0;

    float scopeGain = 0.0f;
    std::unique_ptr<ScopeWindow> scopeWindow;
    std::unique_ptr<std::array<float, 2 * ScopeWindow::maxPeriod + 1>> scopeScratch;
    juce::Path lastScopeTrace;
    bool hasScopeTrace = false;

    OverviewState overview;
    // The current frame's trace (its heights, empty when silent), the settings and area it was
    // computed for (an empty area when there is none), and the trace last painted whole.
    std::vector<float> overviewTrace, paintedOverviewTrace;
    OverviewSettings overviewFrameSettings;
    juce::Rectangle<float> overviewFrameArea;
    float overviewPixelScale = 1.0f;

    std::array<float, 12> drawnFilterValues{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayPanel)
};
