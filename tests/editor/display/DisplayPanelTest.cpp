#include <gtest/gtest.h>
#include "editor/DisplayPanel.h"
#include "editor/EditorTestSupport.h"
#include "support/MessagePump.h"

#include <atomic>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace
{
// A panel that believes it is on screen and counts its repaint requests.
class ProbePanel : public DisplayPanel
{
public:
    using DisplayPanel::DisplayPanel;
    std::atomic<int> repaints{ 0 };
    juce::Rectangle<int> repainted; // what the repaints since the last reset cover
    bool onScreen = true;
    std::optional<double> clock; // milliseconds; the real clock when empty

protected:
    bool isOnScreen() const override { return onScreen; }
    double nowMs() const override { return clock ? *clock : DisplayPanel::nowMs(); }
    void requestRepaint() override
    {
        ++repaints;
        repainted = getLocalBounds();
        DisplayPanel::requestRepaint();
    }
    void requestRepaintOf (juce::Rectangle<int> area) override
    {
        ++repaints;
        repainted = repainted.isEmpty() ? area : repainted.getUnion (area);
        DisplayPanel::requestRepaintOf (area);
    }
};

struct GestureCounter : juce::AudioProcessorListener
{
    int begins = 0, ends = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }
};

bool near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && a.getAlpha() > 200;
}

class DisplayPanelTest : public ::testing::Test
{
protected:
    std::unique_ptr<SynthAudioProcessor> processor = std::make_unique<SynthAudioProcessor>();
    std::unique_ptr<ProbePanel> panel = std::make_unique<ProbePanel> (*processor);

    // The panel's parent: a frame around it, so a probe can see anything drawn outside.
    juce::Component host;
    static constexpr int margin = 20;

    DisplayPanelTest()
    {
        host.setSize (240 + 2 * margin, 240 + 2 * margin);
        host.addAndMakeVisible (*panel);
        panel->setBounds (margin, margin, 240, 240);
    }

    ~DisplayPanelTest() override { panel.reset(); }

    void set (const char* id, float plainValue)
    {
        auto* parameter = processor->apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float raw (const char* id) { return processor->apvts.getRawParameterValue (id)->load(); }

    static juce::Image render (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }
    juce::Image render() { return render (host); }

    // The default sound's oscillators: a bank wave against another a few cents flat, so the
    // overview's line drifts slowly.
    void useSlowlyDriftingOverview()
    {
        set ("osc1Table", 1.0f);
        set ("osc1Mix", 0.75f);
        set ("osc2Table", 8.0f);
        set ("osc2Wave", 0.3f);
        set ("osc2Fine", -6.0f);
        set ("osc2Mix", 0.65f);
        set ("osc3Mix", 0.0f);
    }

    void feedAnalyser (double frequency, int ticks)
    {
        double phase = 0.0;
        for (int t = 0; t < ticks; ++t)
        {
            juce::AudioBuffer<float> block (2, 1600);
            for (int i = 0; i < 1600; ++i)
            {
                const auto v = (float) std::sin (phase);
                phase += 2.0 * juce::MathConstants<double>::pi * frequency / 44100.0;
                block.setSample (0, i, v);
                block.setSample (1, i, v);
            }
            processor->displayFifo.push (block);
            panel->timerCallback();
        }
    }

    // A 440 Hz note as the owning voice writes it.
    void playScope()
    {
        auto& scope = processor->scopeBuffer;
        scope.sampleRate = 48000.0;
        scope.displayFrequency = 440.0f;
        for (int c = 0; c < 6000; ++c)
            scope.ring[(size_t) c] =
                0.7f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * c / 48000.0);
        scope.writeIndex = 6000;
        for (auto& gain : scope.lfoGains)
            gain = 1.0f;
    }
};

using M = DisplayMode;

constexpr M allModes[] = { M::none, M::overview, M::filters, M::effects, M::eq, M::lfo, M::envelope, M::scope };
// The mode each page shows, in tab order.
constexpr M pageModes[] = { M::overview, M::filters, M::effects, M::eq, M::lfo, M::envelope, M::scope };
} // namespace

static_assert (! std::is_base_of_v<juce::AudioProcessorValueTreeState::Listener, DisplayPanel>,
               "the panel never listens to parameters: a host change on the audio thread would post a message there");
static_assert (! std::is_base_of_v<juce::AsyncUpdater, DisplayPanel>, "nothing posts updates to the panel");

TEST_F (DisplayPanelTest, ModeTableSetsFifoTimerClicksAndCursor)
{
    for (const auto mode : allModes)
    {
        panel->setMode (mode);
        render(); // lays out the effect boxes in the effects mode
        SCOPED_TRACE ((int) mode);

        EXPECT_EQ (processor->displayFifo.enabled.load(), mode == M::effects || mode == M::eq);
        const auto expectedInterval = mode == M::none
            ? 0
            : (mode == M::filters ? 1000 / DisplayPanel::filterPollHz : 1000 / DisplayPanel::animationHz);
        EXPECT_EQ (panel->getTickIntervalMs(), expectedInterval);

        const auto centre = panel->getLocalBounds().getCentre();
        const auto box = panel->getEffectBoxes()[1].getCentre().toInt();
        EXPECT_EQ (panel->hitTest (box.x, box.y), mode == M::effects || mode == M::lfo || mode == M::envelope);
        EXPECT_EQ (panel->hitTest (centre.x, 5), mode == M::lfo || mode == M::envelope);

        bool allowsClicks = false, childrenAllowed = true;
        panel->getInterceptsMouseClicks (allowsClicks, childrenAllowed);
        EXPECT_EQ (allowsClicks, mode == M::effects || mode == M::lfo || mode == M::envelope);
        EXPECT_FALSE (childrenAllowed);

        EXPECT_EQ (panel->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor),
                   mode == M::effects);
    }
    panel.reset();
    EXPECT_FALSE (processor->displayFifo.enabled.load());
}

TEST_F (DisplayPanelTest, SamePageKeepsTheSpectrumAndAnotherPageResetsIt)
{
    panel->setMode (M::effects);
    feedAnalyser (1000.0, 6);
    const auto bands = panel->getSpectrumBands();
    EXPECT_GT (*std::max_element (bands.begin(), bands.end()), -20.0f);

    panel->setMode (M::effects);
    EXPECT_EQ (panel->getSpectrumBands(), bands);

    panel->setMode (M::eq);
    for (const auto b : panel->getSpectrumBands())
        ASSERT_EQ (b, -90.0f);
    EXPECT_EQ (processor->displayFifo.fifo.getNumReady(), 0);
}

TEST_F (DisplayPanelTest, NothingIsDoneWhileNotShowing)
{
    panel->setMode (M::eq);
    panel->onScreen = false;
    const auto before = panel->repaints.load();
    feedAnalyser (1000.0, 6);
    EXPECT_EQ (panel->repaints.load(), before);
    for (const auto b : panel->getSpectrumBands())
        ASSERT_EQ (b, -90.0f);
}

TEST_F (DisplayPanelTest, ClickingGritSwitchesItInOneGesture)
{
    GestureCounter gestures;
    processor->addListener (&gestures);
    juce::String text, key;
    panel->onMessage = [&] (const juce::String& t, const juce::String& k)
    {
        text = t;
        key = k;
    };

    panel->setMode (M::effects);
    render();
    const auto boxes = panel->getEffectBoxes();
    ASSERT_GT (boxes[2].getWidth(), 0.0f);

    // Between two boxes the panel is not even hit.
    const auto gap = juce::Point<float> (boxes[1].getRight() + 4.0f, boxes[1].getCentreY()).toInt();
    EXPECT_FALSE (panel->hitTest (gap.x, gap.y));

    panel->handleClick (boxes[2].getCentre(), true);
    EXPECT_EQ (raw ("gritEnable"), 1.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (text, "Grit: On");
    EXPECT_EQ (key, "gritEnable");

    // Right button: nothing; the right edge of a box belongs to the gap.
    panel->handleClick (boxes[2].getCentre(), false);
    panel->handleClick ({ boxes[2].getRight(), boxes[2].getCentreY() }, true);
    EXPECT_EQ (raw ("gritEnable"), 1.0f);

    panel->handleClick (boxes[3].getTopLeft(), true);
    EXPECT_EQ (raw ("reverbEnable"), 1.0f);
    EXPECT_EQ (text, "Reverb: On");
    panel->handleClick (boxes[3].getTopLeft(), true);
    EXPECT_EQ (raw ("reverbEnable"), 0.0f);
    EXPECT_EQ (text, "Reverb: Off");
    processor->removeListener (&gestures);
}

TEST_F (DisplayPanelTest, ClicksCycleTheShownLfoAndEnvelope)
{
    panel->setMode (M::lfo);
    for (const auto expected : { 1, 2, 3, 0, 1 })
    {
        panel->handleClick ({ 10.0f, 10.0f }, false);
        EXPECT_EQ (panel->shownLfo, expected);
    }
    panel->setMode (M::envelope);
    for (const auto expected : { 1, 2, 3, 0 })
    {
        panel->handleClick ({ 100.0f, 100.0f }, true);
        EXPECT_EQ (panel->shownEnvelope, expected);
    }
    EXPECT_EQ (panel->shownLfo, 1);
}

TEST_F (DisplayPanelTest, LfoClocksFollowTheVoiceTheSharedPhasesOrRunFree)
{
    set ("lfo1Mode", 1.0f); // "Retrigger"
    set ("lfo1Sync", 0.0f); // free
    set ("lfo1Speed", 2.0f);
    set ("lfo2Mode", 1.0f);
    set ("lfo2Sync", 1.0f);
    set ("lfo2Rate", 6.0f); // one whole note
    processor->scopeBuffer.tempo = 120.0;
    processor->displayLfoPhases[2] = 5.75;

    panel->clock = 1000.0;
    panel->setMode (M::lfo);
    panel->timerCallback(); // the first tick after a mode change advances nothing
    EXPECT_EQ (panel->getLfoDisplayPosition (0), 0.0);
    panel->clock = 1060.0;
    panel->timerCallback();

    // No voice: over the 60 ms between the ticks LFO 1 runs at its speed, LFO 2 at 120 BPM over
    // one whole note (0.5 cycles/s).
    EXPECT_NEAR (panel->getLfoDisplayPosition (0), 2.0 * 0.06, 1.0e-9);
    EXPECT_NEAR (panel->getLfoDisplayPosition (1), 0.5 * 0.06, 1.0e-9);
    EXPECT_DOUBLE_EQ (panel->getLfoDisplayPosition (2), 5.75);
    EXPECT_DOUBLE_EQ (panel->getLfoDisplayFraction (2), 0.75);

    // A voice owns the display: LFO 1 follows it.
    processor->scopeBuffer.displayFrequency = 220.0f;
    processor->scopeBuffer.lfoPositions[0] = 3.25;
    processor->scopeBuffer.lfoFractions[0] = 0.25f;
    panel->timerCallback();
    EXPECT_DOUBLE_EQ (panel->getLfoDisplayPosition (0), 3.25);
    EXPECT_DOUBLE_EQ (panel->getLfoDisplayFraction (0), 0.25);

    // "Shared" follows the processor's phases whatever plays.
    set ("lfo1Mode", 0.0f);
    processor->displayLfoPhases[0] = 1.5;
    panel->timerCallback();
    EXPECT_DOUBLE_EQ (panel->getLfoDisplayPosition (0), 1.5);
}

TEST_F (DisplayPanelTest, FilterViewRepaintsSoonAfterAChangeFromAnotherThread)
{
    panel->setMode (M::filters);
    // Unchanged values: the poll repaints nothing.
    panel->timerCallback();
    panel->repaints = 0;
    panel->timerCallback();
    EXPECT_EQ (panel->repaints.load(), 0);

    std::thread other ([this] { set ("f1Cutoff", 2345.0f); });
    other.join();
    const auto changed = juce::Time::getMillisecondCounterHiRes();

    while (panel->repaints.load() == 0 && juce::Time::getMillisecondCounterHiRes() - changed < 2000.0)
        juce::dispatchNextMessageOnSystemQueue (true);

    // The running poll picks the change up, and it polls at least every 100 ms: so a change is
    // drawn within 100 ms, without a wall-clock bound that a loaded machine could break.
    EXPECT_GT (panel->repaints.load(), 0);
    EXPECT_LE (panel->getTickIntervalMs(), 100);
}

//==============================================================================
// Pixel probes: in every theme, and on red metal, each drawing shows its curve colour inside
// the panel and nothing outside it.

namespace
{
struct ProbeCounts
{
    int inside = 0;
    int outsideDrawn = 0;
};

ProbeCounts probe (const juce::Image& image, juce::Rectangle<int> panelBounds, juce::Colour colour)
{
    ProbeCounts counts;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (panelBounds.contains (x, y))
                counts.inside += near (pixel, colour) ? 1 : 0;
            else
                counts.outsideDrawn += pixel.getAlpha() > 0 ? 1 : 0;
        }
    return counts;
}
} // namespace

TEST_F (DisplayPanelTest, TicksRepaintOnlyWhatTheDrawingChanges)
{
    auto resetCount = [this]
    {
        panel->repaints = 0;
        panel->repainted = {};
    };

    playScope();
    processor->scopeBuffer.displayFrequency = 0.0f; // no voice: a flat line
    panel->setMode (M::scope);
    render();
    resetCount();
    panel->timerCallback();
    EXPECT_EQ (panel->repaints.load(), 0) << "nothing moved";

    set ("osc1Mix", 0.3f); // a value of the sound, which any drawing may show
    panel->timerCallback();
    EXPECT_EQ (panel->repaints.load(), 1);
    render();
    resetCount();
    processor->scopeBuffer.displayFrequency = 440.0f; // a voice starts
    panel->timerCallback();
    EXPECT_EQ (panel->repaints.load(), 1);

    // A free-running sine LFO moves its marker alone. It runs on the clock, so it runs slowly:
    // however late a loaded machine runs the next tick, the marker moves a short way.
    set ("lfo1Mode", 1.0f);
    set ("lfo1Wave", 0.0f);
    set ("lfo1Speed", 0.25f);
    set ("lfo1Depth", 1.0f);
    processor->scopeBuffer.displayFrequency = 0.0f;
    panel->setMode (M::lfo);
    panel->timerCallback(); // the first tick after a mode change advances nothing
    render();
    resetCount();
    const auto start = panel->getLfoDisplayFraction (0);
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            panel->timerCallback();
            return panel->repaints.load() > 0;
        }));
    EXPECT_NE (panel->getLfoDisplayFraction (0), start);
    EXPECT_LT (panel->repainted.getWidth(), panel->getWidth() / 2) << panel->repainted.toString();
}

namespace
{
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

// A slow drift moves the overview's line by less than a pixel at most ticks: those frames are
// left out, and the next one shows the motion gathered since, so the line is never late.
TEST_F (DisplayPanelTest, TheOverviewRepaintsWhenItsLineMovesAPixelAndKeepsTime)
{
    useSlowlyDriftingOverview();
    // A twin repainted at every tick, for where the line should be.
    juce::Component twinHost;
    ProbePanel twin (*processor);
    twinHost.setSize (host.getWidth(), host.getHeight());
    twinHost.addAndMakeVisible (twin);
    twin.setBounds (panel->getBounds());

    double now = 1000.0;
    for (auto* p : { panel.get(), &twin })
    {
        p->clock = now;
        p->setMode (M::overview);
    }
    render();
    render (twinHost);

    constexpr int ticks = 90; // three seconds
    int repaintedTicks = 0;
    for (int t = 0; t < ticks; ++t)
    {
        now += 1000.0 / DisplayPanel::animationHz;
        panel->clock = twin.clock = now;
        panel->repaints = 0;
        panel->timerCallback();
        twin.timerCallback();
        render (twinHost);
        if (panel->repaints.load() > 0)
        {
            ++repaintedTicks;
            render();
        }
    }
    EXPECT_GT (repaintedTicks, ticks / 6) << "the line keeps drifting";
    EXPECT_LT (repaintedTicks, ticks * 3 / 4) << "frames that move it by less than a pixel are left out";
    EXPECT_TRUE (samePixels (render(), render (twinHost))) << "a frame left out loses no time";
}

namespace
{
// A component painted at a display scale: an image `scale` times its size in device pixels.
juce::Image renderAt (juce::Component& c, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                       juce::roundToInt ((float) c.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, true);
    return image;
}

// How far a pixel differs from the same pixel of another image: the largest difference of its
// premultiplied channels, which grows with the share of the pixel a stroke covers.
int difference (const juce::Image::BitmapData& a, const juce::Image::BitmapData& b, int x, int y)
{
    const auto p = a.getPixelColour (x, y).getPixelARGB(), q = b.getPixelColour (x, y).getPixelARGB();
    return std::max (
        { std::abs ((int) p.getAlpha() - (int) q.getAlpha()), std::abs ((int) p.getRed() - (int) q.getRed()),
          std::abs ((int) p.getGreen() - (int) q.getGreen()), std::abs ((int) p.getBlue() - (int) q.getBlue()) });
}

// The overview's line measured against the picture of silence (a flat line along the centre)
// within an area, in device pixels. The centre is the row in which most columns of the silence
// and of a first picture of the line differ. The top of the line is, over the columns the line
// passes above the centre, the lowest mean row of the difference weighted by it: the middle of
// the anti-aliased stroke.
struct LineMeasure
{
    LineMeasure (const juce::Image& silence, const juce::Image& firstLine, juce::Rectangle<int> deviceArea)
        : background (silence)
        , area (deviceArea)
    {
        const juce::Image::BitmapData a (firstLine, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (background, juce::Image::BitmapData::readOnly);
        int mostColumns = -1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            int columns = 0;
            for (int x = area.getX(); x < area.getRight(); ++x)
                columns += difference (a, b, x, y) > 40 ? 1 : 0;
            if (columns > mostColumns)
            {
                centreRow = y;
                mostColumns = columns;
            }
        }
    }

    double top (const juce::Image& image) const
    {
        const juce::Image::BitmapData a (image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (background, juce::Image::BitmapData::readOnly);
        double highest = std::numeric_limits<double>::max();
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            double weight = 0.0, weightedRow = 0.0;
            for (int y = area.getY(); y < centreRow - 4; ++y)
            {
                const auto d = (double) difference (a, b, x, y);
                weight += d;
                weightedRow += d * ((double) y + 0.5);
            }
            if (weight > 100.0)
                highest = std::min (highest, weightedRow / weight);
        }
        return highest;
    }

    const juce::Image background;
    const juce::Rectangle<int> area;
    int centreRow = 0;
};
} // namespace

// At display scales 1, 1.5 and 2 a tick repaints the overview exactly when its line would move by
// a device pixel: the line of a sine grows back slowly after its level halves (the scale eases in),
// by steps of a few device pixels down to hundredths. Each tick is checked against a twin that
// repaints at every tick, by where the top of the line lies in the two pictures.
TEST_F (DisplayPanelTest, AtEveryDisplayScaleTheOverviewRepaintsOnceItsLineMovesADevicePixel)
{
    ScopedTheme theme (1);
    set ("osc1Table", 0.0f);
    set ("osc1Wave", 0.0f); // a sine
    for (const auto* id : { "osc2Mix", "osc3Mix", "noiseMix", "drift", "phaseRandom", "unison", "osc1Unison" })
        set (id, 0.0f);

    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        juce::Component twinHost;
        ProbePanel twin (*processor);
        twinHost.setSize (host.getWidth(), host.getHeight());
        twinHost.addAndMakeVisible (twin);
        twin.setBounds (panel->getBounds());
        const auto deviceArea = (panel->getBounds().toFloat() * scale).toNearestInt().reduced (2);

        double now = 1000.0;
        const auto tick = [&]
        {
            now += 1000.0 / DisplayPanel::animationHz;
            panel->clock = twin.clock = now;
            panel->repaints = 0;
            panel->timerCallback();
            twin.timerCallback();
        };
        panel->clock = twin.clock = now;
        panel->setMode (M::overview);
        twin.setMode (M::overview);

        // Both panels paint every frame until the line starts to grow back.
        const auto renderBoth = [&]
        {
            renderAt (twinHost, scale);
            return renderAt (host, scale);
        };
        set ("osc1Mix", 0.0f);
        tick();
        const auto silence = renderBoth();
        set ("osc1Mix", 0.8f);
        tick();
        const LineMeasure line (silence, renderBoth(), deviceArea);

        set ("osc1Mix", 0.4f); // the line halves at once, then grows back
        tick();
        auto shown = line.top (renderBoth());

        int repainted = 0, leftOut = 0;
        for (int t = 0; t < 150; ++t)
        {
            tick();
            const auto wanted = line.top (renderAt (twinHost, scale));
            const auto moved = std::abs (wanted - shown);
            if (panel->repaints.load() > 0)
            {
                ++repainted;
                EXPECT_GT (moved, 0.8) << "tick " << t << ": repainted for less than a device pixel";
                shown = line.top (renderAt (host, scale));
                EXPECT_NEAR (shown, wanted, 0.05) << "tick " << t;
            }
            else
            {
                ++leftOut;
                EXPECT_LT (moved, 1.2) << "tick " << t << ": a move of a device pixel left out";
            }
        }
        EXPECT_GT (repainted, 10);
        EXPECT_GT (leftOut, 10);
    }
}

// The host may change a value and the window repaint before the panel's next tick: the paint
// then draws the new settings, not the frame the last tick computed.
TEST_F (DisplayPanelTest, APaintBeforeTheNextTickDrawsNewSettings)
{
    set ("osc2Mix", 0.0f);
    set ("osc3Mix", 0.0f); // one plain oscillator: a still line
    panel->setMode (M::overview);
    render();
    panel->timerCallback();
    const auto before = render();
    set ("osc1Wave", 0.9f);
    EXPECT_FALSE (samePixels (before, render()));
}

TEST_F (DisplayPanelTest, EveryModeDrawsItsCurveColourInsideThePanelOnly)
{
    set ("lfo1Depth", 1.0f);
    set ("modEnv1Depth", 1.0f);
    set ("modEnable", 1.0f);
    set ("eqMidEnable", 1.0f);
    set ("eqMidGain", 9.0f);
    playScope();

    struct Look
    {
        int theme;
        bool redMetal;
    };
    for (const auto look : { Look{ 1, false }, Look{ 2, false }, Look{ 3, false }, Look{ 3, true } })
    {
        ScopedTheme theme (look.theme);
        host.getProperties().set ("redMetalSurface", look.redMetal);
        const auto accent = look.redMetal ? DisplayPanel::redMetalAccent : ThemeManager::getInstance()->palette.c10;

        for (const auto mode : { M::overview, M::filters, M::effects, M::eq, M::lfo, M::envelope, M::scope })
        {
            panel->setMode (mode);
            if (mode == M::effects || mode == M::eq)
                feedAnalyser (1000.0, 3);
            const auto counts = probe (render(), panel->getBounds(), accent);
            EXPECT_GT (counts.inside, 20)
                << "theme " << look.theme << (look.redMetal ? " red metal" : "") << " mode " << (int) mode;
            EXPECT_EQ (counts.outsideDrawn, 0) << "theme " << look.theme << " mode " << (int) mode;
        }
        panel->setMode (M::none);
        EXPECT_EQ (probe (render(), panel->getBounds(), accent).inside, 0);
    }
    host.getProperties().remove ("redMetalSurface");
}

TEST_F (DisplayPanelTest, SwitchedOffDrawingsAreFlatInTheInactiveColour)
{
    ScopedTheme theme (1);
    const auto& palette = ThemeManager::getInstance()->palette;

    set ("filterRouting", 4.0f); // "Off"
    panel->setMode (M::filters);
    auto image = render();
    EXPECT_EQ (probe (image, panel->getBounds(), palette.c10).inside, 0);
    EXPECT_GT (probe (image, panel->getBounds(), palette.c5).inside, 100);

    panel->setMode (M::scope); // no voice owns the scope
    image = render();
    EXPECT_EQ (probe (image, panel->getBounds(), palette.c10).inside, 0);
    EXPECT_GT (probe (image, panel->getBounds(), palette.c5).inside, 100);

    for (const auto id : { "osc1Mix", "osc2Mix", "osc3Mix", "noiseMix" })
        set (id, 0.0f);
    panel->setMode (M::overview);
    image = render();
    EXPECT_EQ (probe (image, panel->getBounds(), palette.c10).inside, 0);
    EXPECT_GT (probe (image, panel->getBounds(), palette.c5).inside, 100);

    panel->setMode (M::eq); // every EQ band off
    image = render();
    EXPECT_GT (probe (image, panel->getBounds(), palette.c5).inside, 100);

    set ("lfo1Enable", 0.0f);
    set ("lfo1Depth", 1.0f);
    panel->setMode (M::lfo);
    image = render();
    EXPECT_EQ (probe (image, panel->getBounds(), palette.c10).inside, 0);
    EXPECT_GT (probe (image, panel->getBounds(), palette.c5).inside, 100);
}

TEST_F (DisplayPanelTest, ScopeTraceFollowsTheVoice)
{
    ScopedTheme theme (1);
    playScope();
    panel->setMode (M::scope);
    const auto image = render();
    const auto accent = ThemeManager::getInstance()->palette.c10;
    // The trace reaches well above and below the centre line.
    int above = 0, below = 0;
    const auto bounds = panel->getBounds();
    for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
        for (int x = bounds.getX(); x < bounds.getRight(); ++x)
            if (near (image.getPixelAt (x, y), accent))
            {
                above += y < bounds.getCentreY() - 60 ? 1 : 0;
                below += y > bounds.getCentreY() + 60 ? 1 : 0;
            }
    EXPECT_GT (above, 5);
    EXPECT_GT (below, 5);
}

TEST (DisplayPanelInEditor, EveryPageShowsItsDrawingInEveryTheme)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        OpenEditor e (theme);
        auto set = [&e] (const char* id, float plainValue)
        {
            auto* parameter = e.processor.apvts.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        };
        set ("lfo1Depth", 1.0f);
        set ("modEnv1Depth", 1.0f);
        set ("reverbEnable", 1.0f);
        set ("eqHighEnable", 1.0f);
        auto& scope = e.processor.scopeBuffer;
        scope.displayFrequency = 300.0f;
        for (int c = 0; c < 6000; ++c)
            scope.ring[(size_t) c] =
                0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 300.0 * c / 44100.0);
        scope.writeIndex = 6000;

        for (int tab = 0; tab < numMainPages; ++tab)
        {
            e->tabs.setCurrentTabIndex (tab);
            dispatchPendingMessages();
            auto& panel = e->displayPanel;
            ASSERT_EQ (panel.getMode(), pageModes[tab]);
            const auto accent =
                isOnRedMetalSurface (&panel) ? DisplayPanel::redMetalAccent : ThemeManager::getInstance()->palette.c10;

            juce::Image image (juce::Image::ARGB, e->getWidth(), e->getHeight(), true);
            {
                juce::Graphics g (image);
                e->paintEntireComponent (g, true);
            }
            const auto area = e->getLocalArea (&panel, panel.getLocalBounds());
            int inside = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    inside += near (image.getPixelAt (x, y), accent) ? 1 : 0;
            EXPECT_GT (inside, 20) << "theme " << theme << " tab " << tab;
        }
    }
}
