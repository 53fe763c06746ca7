// The LFO, modulation-envelope and oscilloscope drawings of the display panel.
#include "editor/DisplayPanel.h"

#include "editor/EditorFonts.h"
#include "editor/ThemeManager.h"
#include "engine/ChoiceTypes.h"
#include "engine/modulation/RandomLfo.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr float waveScale = 0.425f; // the wave fills 85% of its height

// True for every wave whose enumerator lies from sampleAndHold to smoothRandom inclusive, so all
// random waves must sit together in that range of LfoWave.
bool isRandomWave (int wave) noexcept
{
    return wave >= (int) LfoWave::sampleAndHold && wave <= (int) LfoWave::smoothRandom;
}

// Maps a phase d in [0, 1) to a value in [-1, 1] for each periodic wave; any other wave, random
// ones included, gives 0. Example: the triangle gives 1 at d = 0, 0 at d = 0.25 and -1 at d = 0.5.
double periodicWaveValue (int wave, double d) noexcept
{
    switch (wave)
    {
        case (int) LfoWave::sine: return std::sin (twoPi * d);
        case (int) LfoWave::triangle: return 4.0 * std::abs (d - 0.5) - 1.0;
        case (int) LfoWave::rampUp: return 2.0 * d - 1.0;
        case (int) LfoWave::rampDown: return 1.0 - 2.0 * d;
        case (int) LfoWave::square: return d < 0.5 ? 1.0 : -1.0;
        // sin (x + pi/2) is cos x, so the impulse is four cycles of a cosine that starts at its
        // peak, scaled down linearly from 1 at d = 0 to 0 at d = 1.
        case (int) LfoWave::impulse: return std::sin (4.0 * twoPi * d + twoPi / 4.0) * (1.0 - d);
        default: return 0.0;
    }
}

// Parameter indices for one LFO; -1 marks a parameter that LFO lacks (LFOs 3 and 4 have no phase
// or enable), and every reader checks for >= 0 first.
struct LfoParams
{
    int wave, depth, phase, enable;
};
constexpr std::array<LfoParams, 4> lfoParams{ {
    { ParameterIndex::lfo1Wave, ParameterIndex::lfo1Depth, ParameterIndex::lfo1Phase, ParameterIndex::lfo1Enable },
    { ParameterIndex::lfo2Wave, ParameterIndex::lfo2Depth, ParameterIndex::lfo2Phase, ParameterIndex::lfo2Enable },
    { ParameterIndex::lfo3Wave, ParameterIndex::lfo3Depth, -1, -1 },
    { ParameterIndex::lfo4Wave, ParameterIndex::lfo4Depth, -1, -1 },
} };

// Envelopes 3 and 4 have no decay, sustain or enable; paintEnvelope takes a decay of -1 to mean an
// attack-release shape at full level.
struct EnvelopeParams
{
    int attack, decay, sustain, release, depth, enable;
};
constexpr std::array<EnvelopeParams, 4> envelopeParams{ {
    { ParameterIndex::modEnv1Attack, ParameterIndex::modEnv1Decay, ParameterIndex::modEnv1Sustain,
      ParameterIndex::modEnv1Release, ParameterIndex::modEnv1Depth, ParameterIndex::modEnv1Enable },
    { ParameterIndex::modEnv2Attack, ParameterIndex::modEnv2Decay, ParameterIndex::modEnv2Sustain,
      ParameterIndex::modEnv2Release, ParameterIndex::modEnv2Depth, ParameterIndex::modEnv2Enable },
    { ParameterIndex::modEnv3Attack, -1, -1, ParameterIndex::modEnv3Release, ParameterIndex::modEnv3Depth, -1 },
    { ParameterIndex::modEnv4Attack, -1, -1, ParameterIndex::modEnv4Release, ParameterIndex::modEnv4Depth, -1 },
} };
} // namespace

// Draws the title in a band of at most 18 px at the top, then returns the same wave area that
// modulatorWaveArea computes, so the painted curve and periodicLfoMarker agree on where the wave
// lies.
juce::Rectangle<float> DisplayPanel::drawModulatorTitle (juce::Graphics& g, juce::Rectangle<float> area,
                                                         const juce::String& title)
{
    const auto titleHeight = juce::jmin (area.getHeight(), 18.0f);
    g.setColour (isRedMetal() ? redMetalText : readableText (ThemeManager::getInstance()->palette.c8));
    g.setFont (editorFont (12.0f));
    g.drawText (title, area.withHeight (titleHeight), juce::Justification::centredLeft, false);

    return modulatorWaveArea (area);
}

// Insets the area 5 px at each side, starts 8 px below the title band and stops 8 px above the
// bottom, with no size going below zero. Example: 200 x 100 gives a title of 18 and a wave area of
// 190 x 66 starting 26 px down.
juce::Rectangle<float> DisplayPanel::modulatorWaveArea (juce::Rectangle<float> area)
{
    const auto titleHeight = juce::jmin (area.getHeight(), 18.0f);
    return { area.getX() + 5.0f, area.getY() + titleHeight + 8.0f, juce::jmax (area.getWidth() - 10.0f, 0.0f),
             juce::jmax (area.getHeight() - titleHeight - 16.0f, 0.0f) };
}

// Gives the marker's point on the same curve paintLfo draws, at fraction f of the width. Random
// waves get no point here, since their marker rides the left edge of the scrolling curve; the
// frame checks compare this point with the one last painted.
std::optional<juce::Point<float>> DisplayPanel::periodicLfoMarker (juce::Rectangle<float> waveArea) const
{
    const auto n = (size_t) juce::jlimit (0, 3, shownLfo);
    const auto& params = lfoParams[n];
    const auto waveIndex = (int) raw (params.wave);
    if (isRandomWave (waveIndex))
        return std::nullopt;

    constexpr auto relaxed = std::memory_order_relaxed;
    const auto& scope = processor.scopeBuffer;
    // Phase steps are quarter cycles: a raw phase of 2 shifts the wave by half a cycle. An LFO
    // without a phase parameter gets no shift.
    const auto offset = params.phase >= 0 ? (int) raw (params.phase) * 0.25 : 0.0;
    // While a voice is shown (displayFrequency above zero), the depth is scaled by that LFO's live
    // gain; otherwise the full depth is drawn.
    const auto amplitude =
        raw (params.depth) * (scope.displayFrequency.load (relaxed) > 0.0f ? scope.lfoGains[n].load (relaxed) : 1.0f);
    const auto f = lfoDisplay[n].fraction;
    const auto centre = waveArea.getY() + waveArea.getHeight() / 2.0f;
    return juce::Point<float> (waveArea.getX() + waveArea.getWidth() * (float) f,
                               centre
                                   - (float) (periodicWaveValue (waveIndex, std::fmod (f + offset, 1.0)) * amplitude)
                                       * waveArea.getHeight() * waveScale);
}

void DisplayPanel::paintLfo (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto n = (size_t) juce::jlimit (0, 3, shownLfo);
    const auto& params = lfoParams[n];
    // Only an LFO with an enable parameter can be shown as off.
    const bool off = params.enable >= 0 && ! isOn (params.enable);
    const auto depth = raw (params.depth);

    const auto wave = drawModulatorTitle (g, area, "LFO " + juce::String ((int) n + 1) + (off ? " : Off" : ""));
    const auto left = wave.getX(), width = wave.getWidth(), height = wave.getHeight();
    const auto centre = wave.getY() + height / 2.0f;

    g.setColour (ThemeManager::getInstance()->palette.c4);
    g.drawHorizontalLine ((int) std::round (centre), left, left + width);

    constexpr auto relaxed = std::memory_order_relaxed;
    const auto& scope = processor.scopeBuffer;
    const auto waveIndex = (int) raw (params.wave);
    const auto offset = params.phase >= 0 ? (int) raw (params.phase) * 0.25 : 0.0;
    const auto amplitude =
        depth * (scope.displayFrequency.load (relaxed) > 0.0f ? scope.lfoGains[n].load (relaxed) : 1.0f);
    const auto colour = modulatorCurveColour (off, depth);
    auto yFor = [&] (double value) { return centre - (float) value * height * waveScale; };

    juce::Path path;
    juce::Point<float> marker;
    if (isRandomWave (waveIndex))
    {
        // The next four cycles scroll past, the marker at the left edge.
        RandomLfoState state;
        // The scroll position moves the four-cycle window along the random sequence, and the phase
        // offset shifts it further.
        const auto start = offset + lfoDisplay[n].position;
        constexpr int segments = 320;
        const bool steps = waveIndex == (int) LfoWave::sampleAndHold;
        double previousStep = 0.0;
        float previousY = 0.0f;
        for (int i = 0; i <= segments; ++i)
        {
            // p covers four cycles across the width, so the 320 segments give 80 per cycle.
            const auto p = start + 4.0 * i / segments;
            const auto y = yFor (state.getValue (waveIndex, p, (int) n) * amplitude);
            const auto x = left + (float) i * width / segments;
            const auto step = std::floor (p);
            if (i == 0)
            {
                path.startNewSubPath (x, y);
                marker = { x, y };
            }
            else
            {
                // For sample-and-hold, a change of whole cycle between two segments gets a
                // vertical edge at the exact x where p crossed it. Example: with start 0.3 and
                // step 1, the edge sits at (1 - 0.3) * 0.25 = 0.175 of the width.
                if (steps && step != previousStep)
                {
                    const auto edge = left + (float) ((step - start) * 0.25) * width;
                    path.lineTo (edge, previousY);
                    path.lineTo (edge, y);
                }
                path.lineTo (x, y);
            }
            previousStep = step;
            previousY = y;
        }
    }
    else
    {
        // A periodic wave shows one cycle in 240 segments, starting at the phase offset.
        constexpr int segments = 240;
        for (int i = 0; i <= segments; ++i)
        {
            const auto d = std::fmod ((double) i / segments + offset, 1.0);
            const juce::Point<float> point (left + (float) i / segments * width,
                                            yFor (periodicWaveValue (waveIndex, d) * amplitude));
            if (i == 0)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }
        // periodicLfoMarker returns a point for every wave that is not random, so this branch
        // always has one.
        marker = *periodicLfoMarker (wave);
    }

    strokeCurve (g, path, colour, isRedMetal());
    drawMarker (g, marker, colour);
}

void DisplayPanel::paintEnvelope (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto n = (size_t) juce::jlimit (0, 3, shownEnvelope);
    const auto& params = envelopeParams[n];
    // Envelopes without a decay are drawn with sustain at 1 and a zero-width decay slope.
    const bool full = params.decay >= 0;
    const bool off = params.enable >= 0 && ! isOn (params.enable);
    const auto depth = raw (params.depth);

    const auto wave = drawModulatorTitle (g, area, "Env " + juce::String ((int) n + 1) + (off ? " : Off" : ""));
    const auto left = wave.getX(), width = wave.getWidth(), height = wave.getHeight();
    const auto bottom = wave.getBottom();

    // Slopes share 78% of the width by their times (none vanishes), the plateau takes 22%.
    const auto sustain = full ? raw (params.sustain) : 1.0f;
    // The 0.06 added to each time keeps every slope visible even at zero time. Example: times of
    // 0.2, 0.3 and 0.5 become 0.26, 0.36 and 0.56, so k = 0.78 / 1.18 = 0.661 and the attack takes
    // 0.172 of the width.
    const auto attack = normalised (params.attack) + 0.06f;
    const auto decay = full ? normalised (params.decay) + 0.06f : 0.0f;
    const auto release = normalised (params.release) + 0.06f;
    const auto k = 0.78f / (attack + decay + release);

    // Breakpoints at the start, the attack peak, the end of decay, the end of the plateau and the
    // end of release; the slopes and the plateau add up to the full width.
    const std::array<float, 5> xs{ left, left + k * attack * width, left + k * (attack + decay) * width,
                                   left + k * (attack + decay) * width + 0.22f * width, left + width };
    const std::array<float, 5> levels{ 0.0f, 1.0f, sustain, sustain, 0.0f };

    juce::Path path;
    path.startNewSubPath (xs[0], bottom);
    for (size_t i = 1; i < xs.size(); ++i)
        path.lineTo (xs[i], bottom - height * levels[i]);

    const auto colour = modulatorCurveColour (off, depth);
    strokeCurve (g, path, colour, isRedMetal());

    constexpr auto relaxed = std::memory_order_relaxed;
    const auto& scope = processor.scopeBuffer;
    const auto segment = scope.modEnvSegments[n].load (relaxed);
    // The live marker needs a sounding voice and a segment from 0 (attack) to 3 (release).
    if (! (scope.displayFrequency.load (relaxed) > 0.0f) || segment < 0 || segment > 3)
        return;

    const auto level = scope.modEnvLevels[n].load (relaxed);
    float progress = 0.5f;
    // Progress through the segment: attack uses the level itself, decay the share fallen from 1
    // towards sustain, and release the share fallen from the note-off level. Sustain stays
    // mid-plateau at 0.5. Example: sustain 0.4 and level 0.7 in decay give 0.3 / 0.6 = 0.5. The
    // 1e-5 floors keep a sustain of 1 or a note-off level of 0 from dividing by zero.
    switch (segment)
    {
        case 0: progress = level; break;
        case 1: progress = (1.0f - level) / juce::jmax (1.0f - sustain, 1.0e-5f); break;
        case 3: progress = 1.0f - level / juce::jmax (scope.modEnvNoteOffLevels[n].load (relaxed), 1.0e-5f); break;
        default: break;
    }
    progress = juce::jlimit (0.0f, 1.0f, progress);
    // s is at most 3, so s + 1 stays within the five breakpoints.
    const auto s = (size_t) segment;
    drawMarker (g,
                { xs[s] + (xs[s + 1] - xs[s]) * progress,
                  bottom - height * (levels[s] + (levels[s + 1] - levels[s]) * progress) },
                colour);
}

void DisplayPanel::paintScope (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto centre = area.getCentreY();
    g.setColour (ThemeManager::getInstance()->palette.c4);
    g.drawHorizontalLine ((int) centre, area.getX(), area.getRight());

    computeScopeWindow (processor.scopeBuffer, *scopeWindow, *scopeScratch);
    const auto& window = *scopeWindow;
    const auto colour = isRedMetal() ? redMetalAccent : ThemeManager::getInstance()->palette.c10;

    // If the window was overwritten while being read, the last good trace is stroked again, so the
    // picture holds instead of blanking.
    if (window.status == ScopeWindow::Status::overwritten && hasScopeTrace)
    {
        strokeCurve (g, lastScopeTrace, colour, false);
        return;
    }
    // Anything else that is not valid, or a peak below 0.001, resets the gain and drops the stored
    // trace, leaving a flat line.
    if (window.status != ScopeWindow::Status::valid || window.peak < 0.001f)
    {
        scopeGain = 0.0f;
        hasScopeTrace = false;
        strokeFlatLine (g, area, centre);
        return;
    }

    // nextScopeGain derives the new gain from the previous one, the window's peak and half the
    // area's height.
    scopeGain = nextScopeGain (scopeGain, window.peak, area.getHeight() / 2.0f);
    // One point per pixel of width, but never fewer than 64.
    const auto count = juce::jmax (64, (int) area.getWidth());
    lastScopeTrace.clear();
    lastScopeTrace.preallocateSpace (3 * count);
    for (int j = 0; j < count; ++j)
    {
        // o runs from 0 to 1 inclusive, so one period of the window spans the full width; y is
        // clamped to the area.
        const auto o = (double) j / (count - 1);
        const auto y =
            juce::jlimit (area.getY(), area.getBottom(), centre - window.sampleAt (window.period * o) * scopeGain);
        const juce::Point<float> point (area.getX() + (float) o * area.getWidth(), y);
        if (j == 0)
            lastScopeTrace.startNewSubPath (point);
        else
            lastScopeTrace.lineTo (point);
    }
    hasScopeTrace = true;
    strokeCurve (g, lastScopeTrace, colour, false);
}
