/*
 * Builds the oscillator page's drawing from the settings alone. buildOverviewLayers turns each
 * audible oscillator into up to 27 layers: a base voice and up to four fat pairs, each with
 * optional unison copies, at ratios relative to the lowest audible oscillator.
 * computeOverviewSamples advances the OverviewState by dt and sums two reference cycles of every
 * layer into the buffer. That state covers drift, per-slot phases, random phase offsets re-rolled
 * every 0.8 s and the noise scroll. A looped noise table is added and the peak returned. The
 * caller feeds that peak to nextOverviewGain and overviewWouldMove, which reuses the same layer
 * build to decide whether another frame is needed.
 */
#include "editor/display/OscillatorOverview.h"

#include "engine/oscillator/WaveReadState.h"
#include "engine/oscillator/WavetableBank.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;
// Threshold used for each mix alone in isAudible and for their sum in isOverviewSilent.
constexpr float audibleMix = 0.001f;
constexpr int noiseTableSize = 256;
constexpr int tableOriginal = 0, tablePulse = 8, tableSync = 9;

bool isAudible (float mix) noexcept { return mix > audibleMix; }

// Fine counts three times over in the drawing, as the page has always shown it.
double pitchRatio (float coarse, float fine) noexcept { return std::pow (2.0, (coarse + 3.0 * fine / 100.0) / 12.0); }

// A layer's drawn phase moves by 12 times its distance from the nearest whole ratio (at least 1),
// in cycles per second. Whole-ratio layers therefore stand still: ratio 1.01 without drift moves
// 0.12 cycles per second, and ratio 0.4 moves (0.4 - 1) x 12 = -7.2.
double layerPhaseStep (double ratio, double driftFactor, double dt) noexcept
{
    return (ratio * driftFactor - std::max (std::round (ratio), 1.0)) * 12.0 * dt;
}

void fillNoiseTable (float noiseType, float highpass, std::array<float, noiseTableSize>& table)
{
    // The fixed seed rebuilds the same table on every call for the same settings. The noise
    // therefore does not flicker, and only noiseScroll moves it.
    juce::Random random (24301);
    // A one-pole smoother: noiseType 0 gives c = 1 (raw white), and noiseType 1 gives c = 0.15, a
    // much darker table. The first 256 draws only warm it up.
    const auto c = 1.0f - 0.85f * noiseType;
    float s = 0.0f;
    for (int i = 0; i < noiseTableSize; ++i)
        s = (2.0f * random.nextFloat() - 1.0f) * c + (1.0f - c) * s;

    float largest = 0.0f;
    for (auto& entry : table)
    {
        s = (2.0f * random.nextFloat() - 1.0f) * c + (1.0f - c) * s;
        entry = s;
        largest = std::max (largest, std::abs (s));
    }
    // Normalised to a peak of 1; the 0.01 floor caps the gain at 100.
    const auto scale = 1.0f / std::max (0.01f, largest);
    for (auto& entry : table)
        entry *= scale;

    if (highpass > 0.01f)
    {
        // The first pass only settles the filter, so the stored pass loops seamlessly.
        const auto a = (float) std::exp (-twoPi * 10.0 * std::pow (800.0, (double) highpass) / 48000.0);
        float y = 0.0f, previous = 0.0f;
        for (const auto x : table)
        {
            y = (y + x - previous) * a;
            previous = x;
        }
        for (auto& entry : table)
        {
            const auto x = entry;
            y = (y + x - previous) * a;
            previous = x;
            entry = y;
        }
    }
}

// One layer's wave at phase psi (cycles, 0..1).
struct LayerWave
{
    int table = 0;
    double position = 0.0;
    // "Pulse"
    double duty = 0.5, pulseScale = 1.0;
    // "Sync"
    double syncRatio = 1.0, syncOffset = 0.0, syncGain = 1.0;
    // bank waves
    const float* frameA = nullptr;
    const float* frameB = nullptr;
    float frameMix = 0.0f;

    LayerWave (int tableId, float wavePosition)
        : table (tableId)
        , position (wavePosition)
    {
        const auto b = std::clamp ((double) wavePosition, 0.0, 1.0);
        if (table == tablePulse)
        {
            // Duty narrows from 0.5 at position 0 to 0.04 at position 1, with the mean removed by
            // subtracting 2 x duty. At duty 0.5, pulseScale is min(2, 0.707) = 0.707.
            duty = 0.5 - 0.46 * b;
            pulseScale = std::min (1.0 / (1.0 - duty),
                                   0.7071067811865476 / std::max (2.0 * std::sqrt (duty * (1.0 - duty)), 1e-6));
        }
        else if (table == tableSync)
        {
            // The sync ratio runs from 1 to 8 across the position. Offset and gain come from a
            // WaveReadState after updateSyncGain.
            syncRatio = 7.0 * b + 1.0;
            WaveReadState state;
            state.updateSyncGain (syncRatio);
            syncOffset = state.syncOffset;
            syncGain = state.syncGain;
        }
        else if (table != tableOriginal)
        {
            const auto& bank = WavetableBank::getInstance();
            // For the bank waves, the id minus one, clamped to 0..11, picks the slot in slotMap.
            const auto slot = WavetableBank::slotMap[(size_t) std::clamp (table - 1, 0, 11)];
            // Position spans 16 frame steps. Position 0.3 gives m = 4.8, so frames 4 and 5 are
            // mixed 0.8 towards 5. Both frame numbers are held to the slot's last frame, and the
            // bank index to the last bank frame.
            const auto m = 16.0 * b;
            const auto k0 = std::min ((int) m, WavetableBank::framesPerSlot - 1);
            const auto k1 = std::min (k0 + 1, WavetableBank::framesPerSlot - 1);
            auto frame = [slot] (int k)
            { return std::min (WavetableBank::frameIndex (slot, k), WavetableBank::numFrames - 1); };
            frameA = bank.getDisplayCycle (frame (k0));
            frameB = bank.getDisplayCycle (frame (k1));
            frameMix = (float) (m - k0);
        }
    }

    double valueAt (double psi) const noexcept
    {
        switch (table)
        {
            case tableOriginal:
            {
                const auto theta = twoPi * psi;
                const auto a = position;
                // Below halfway, a sine blends into a ramp that runs from -1 to 1 over the cycle.
                // Above halfway, that ramp blends into a square at -1 then +1, fully square at
                // position 1.
                if (a < 0.5)
                    return (1.0 - 2.0 * a) * std::sin (theta) + 2.0 * a * (theta / pi - 1.0);
                return (1.0 - 2.0 * (a - 0.5)) * (theta / pi - 1.0) + 2.0 * (a - 0.5) * (theta < pi ? -1.0 : 1.0);
            }
            case tablePulse: return ((psi < duty ? 2.0 : 0.0) - 2.0 * duty) * pulseScale;
            case tableSync:
            {
                const auto s = syncRatio * psi;
                return ((s - std::floor (s)) * 2.0 - 1.0 - syncOffset) * syncGain;
            }
            default:
            {
                constexpr int length = WavetableBank::cycleLength;
                // n is held to length - 1, so reads go up to frameA[length] and t can reach 1 at
                // psi = 1.
                const auto n = std::min ((int) (length * psi), length - 1);
                const auto t = (float) (length * psi - n);
                const auto a = frameA[n] + (frameA[n + 1] - frameA[n]) * t;
                const auto b = frameB[n] + (frameB[n + 1] - frameB[n]) * t;
                return a + (b - a) * frameMix;
            }
        }
    }
};

// The "Original" wave below its halfway position, a sine blended with a ramp, at the phases
// start + i x increment: the sine turns by a fixed angle per point, so it is rotated on instead
// of computed afresh (the rounding this adds stays far below a pixel for 4097 points).
void addSineAndRampLayer (float* samples, int count, double increment, double start, double amplitude,
                          double position) noexcept
{
    const auto sineShare = amplitude * (1.0 - 2.0 * position), rampShare = amplitude * 2.0 * position;
    const auto turnCos = std::cos (twoPi * increment), turnSin = std::sin (twoPi * increment);
    auto sine = std::sin (twoPi * start), cosine = std::cos (twoPi * start);
    for (int i = 0; i < count; ++i)
    {
        // Only the sine is rotated; the ramp is still taken from the wrapped phase at each point.
        const auto phi = i * increment + start;
        const auto psi = phi - std::floor (phi);
        samples[i] += (float) (sineShare * sine + rampShare * (2.0 * psi - 1.0));
        // Angle addition carries (sine, cosine) from phase phi to phi + increment without a sin or
        // cos call per point.
        const auto nextSine = sine * turnCos + cosine * turnSin;
        cosine = cosine * turnCos - sine * turnSin;
        sine = nextSine;
    }
}
} // namespace

bool isOverviewSilent (const OverviewSettings& s) noexcept
{
    // Tests the sum rather than each mix. Three mixes of 0.0005 are not silent here though none is
    // audible alone; with no noise the buffer then stays zero and the peak is 1e-6.
    return s.mix[0] + s.mix[1] + s.mix[2] + s.noiseMix <= audibleMix;
}

OverviewLayers buildOverviewLayers (const OverviewSettings& s) noexcept
{
    OverviewLayers result;

    std::array<double, 3> ratios{};
    bool anyAudible = false;
    double reference = 0.0;
    for (int j = 0; j < 3; ++j)
    {
        ratios[(size_t) j] = pitchRatio (s.coarse[(size_t) j], s.fine[(size_t) j]);
        // The reference is the lowest ratio among audible oscillators, so that oscillator shows
        // exactly two cycles. It stays 1 when none is audible.
        if (isAudible (s.mix[(size_t) j]) && (! anyAudible || ratios[(size_t) j] < reference))
        {
            reference = ratios[(size_t) j];
            anyAudible = true;
        }
    }
    result.reference = anyAudible ? reference : 1.0;

    const auto g = (double) s.unison;
    // h is the level of each unison copy: 0 below 0.05 and at most 1. o is the copies' detune, 30
    // cents times unison. t keeps the power of 1 + 2 h squared voices at that of one, so unison
    // 0.5 gives t = 1 / sqrt(1.5), about 0.816.
    const auto h = g < 0.05 ? 0.0 : std::min (g, 1.0);
    const auto o = std::pow (2.0, 30.0 * g / 1200.0);
    const auto t = 1.0 / std::sqrt (1.0 + 2.0 * h * h);

    for (int j = 0; j < 3; ++j)
    {
        const auto mix = (double) s.mix[(size_t) j];
        if (! isAudible (s.mix[(size_t) j]))
            continue;

        std::array<double, 4> q{};
        double sumSquares = 0.0;
        for (int k = 0; k < 4; ++k)
        {
            // Each fat pair fades in over its own quarter of fat. fat 0.6 gives q = 1, 1, 0.4, 0,
            // and values under 0.05 are dropped to 0.
            auto v = std::clamp ((s.fat[(size_t) j] - 0.25 * k) * 4.0, 0.0, 1.0);
            q[(size_t) k] = v < 0.05 ? 0.0 : v;
            sumSquares += q[(size_t) k] * q[(size_t) k];
        }
        // Divides out the added power of the fat pairs, so turning fat up does not raise the drawn
        // level.
        const auto base = mix / std::sqrt (1.0 + 2.0 * sumSquares) * t;
        const auto r = ratios[(size_t) j];

        auto& layers = result.layers[(size_t) j];
        auto& count = result.count[(size_t) j];
        auto add = [&] (int slot, double ratio, double amplitude) {
            // Ratios are capped at 16. Slots are fixed per voice, so a layer keeps its stored
            // phase when other pairs switch on or off.
            layers[(size_t) count++] = { slot, std::min (ratio / result.reference, OverviewLayers::maxRatio),
                                         amplitude };
        };

        // Each voice of a stack: itself and, with unison, a copy either side.
        auto addStack = [&] (int slot, double ratio, double amplitude)
        {
            add (slot, ratio, amplitude);
            if (h > 0.0)
            {
                add (slot + 1, ratio * o, h * amplitude);
                add (slot + 2, ratio / o, h * amplitude);
            }
        };

        addStack (0, r, base);
        for (int k = 0; k < 4; ++k)
        {
            if (q[(size_t) k] == 0.0)
                continue;
            // Pair k sits at plus and minus 30 x (k + 1) cents: 30, 60, 90 or 120.
            const auto detune = std::pow (2.0, 30.0 * (k + 1) / 1200.0);
            addStack (3 + 6 * k, r * detune, q[(size_t) k] * base);
            addStack (6 + 6 * k, r / detune, q[(size_t) k] * base);
        }
    }
    return result;
}

int overviewPointCount (const OverviewSettings& s, const OverviewLayers& layers, int width) noexcept
{
    double highest = 0.0;
    for (int j = 0; j < 3; ++j)
        if (s.table[(size_t) j] > 0)
            for (int l = 0; l < layers.count[(size_t) j]; ++l)
                highest = std::max (highest, layers.layers[(size_t) j][(size_t) l].ratio);

    // Only oscillators with a table id above 0 raise the count. A ratio of 2 asks for 2049 points,
    // and every request is capped at 4097 and raised to at least 256 and twice the width.
    const auto forRatio = (int) std::min (std::ceil (1024.0 * highest) + 1.0, 4097.0);
    return std::max ({ 256, 2 * std::max (width, 0), forRatio });
}

double OverviewState::takeTimeStep (double nowMs) noexcept
{
    // The step is 0 on the first paint and when the clock goes backwards. It is capped at 0.1 s,
    // so a stalled editor does not jump the animation.
    const auto dt =
        (lastPaintTime == 0.0 || nowMs < lastPaintTime) ? 0.0 : std::min ((nowMs - lastPaintTime) / 1000.0, 0.1);
    lastPaintTime = nowMs;
    return dt;
}

float computeOverviewSamples (const OverviewSettings& s, OverviewState& state, double dt, int width,
                              std::vector<float>& samples)
{
    if (isOverviewSilent (s))
        return 0.0f;

    const auto layers = buildOverviewLayers (s);

    // Drift: one turn in 8 s, up to 25 cents.
    state.driftAngle = std::fmod (state.driftAngle + dt * pi / 4.0, twoPi);
    std::array<double, 3> driftFactor{ 1.0, 1.0, 1.0 };
    if (s.drift > 0.001f)
        for (int j = 0; j < 3; ++j)
            driftFactor[(size_t) j] = std::pow (2.0, std::sin (2.1 * j + state.driftAngle) * s.drift * 25.0 / 1200.0);

    for (int j = 0; j < 3; ++j)
        for (int l = 0; l < layers.count[(size_t) j]; ++l)
        {
            const auto& layer = layers.layers[(size_t) j][(size_t) l];
            auto& phase = state.layerPhases[(size_t) j][(size_t) layer.slot];
            // fmod keeps each phase within -1..1. Negative phases from layers below their whole
            // ratio are folded back into 0..1 by the floor in the drawing loops.
            phase = std::fmod (phase + layerPhaseStep (layer.ratio, driftFactor[(size_t) j], dt), 1.0);
        }

    if (s.phaseRandom > 0.001f)
    {
        state.phaseRandomTimer += dt;
        // Offsets are re-rolled after 0.8 s of accumulated step and only take effect scaled by
        // phaseRandom.
        if (state.phaseRandomTimer >= 0.8)
        {
            state.phaseRandomTimer = 0.0;
            for (auto& offset : state.phaseOffsets)
                offset = state.phaseOffsetRandom.nextDouble();
        }
    }

    const bool noiseOn = s.noiseMix > 0.001f;
    std::array<float, noiseTableSize> noise{};
    if (noiseOn)
    {
        fillNoiseTable (s.noiseType, s.noiseHighpass, noise);
        // Scrolls 90 table entries per second, while 96 entries span the width.
        state.noiseScroll = std::fmod (state.noiseScroll + 90.0 * dt, (double) noiseTableSize);
    }

    const auto count = overviewPointCount (s, layers, width);
    samples.assign ((size_t) count, 0.0f);
    const auto step = 2.0 / (count - 1); // two reference cycles across the width

    for (int j = 0; j < 3; ++j)
    {
        if (layers.count[(size_t) j] == 0)
            continue;
        const LayerWave wave (s.table[(size_t) j], s.position[(size_t) j]);
        const auto offset = state.phaseOffsets[(size_t) j] * s.phaseRandom;

        for (int l = 0; l < layers.count[(size_t) j]; ++l)
        {
            const auto& layer = layers.layers[(size_t) j][(size_t) l];
            const auto start = state.layerPhases[(size_t) j][(size_t) layer.slot] + offset;
            if (wave.table == tableOriginal && wave.position < 0.5)
            {
                // The rotated path is used only where valueAt would compute the same sine-and-ramp
                // blend.
                addSineAndRampLayer (samples.data(), count, step * layer.ratio, start, layer.amplitude, wave.position);
                continue;
            }
            for (int i = 0; i < count; ++i)
            {
                const auto phi = i * step * layer.ratio + start;
                samples[(size_t) i] += (float) (layer.amplitude * wave.valueAt (phi - std::floor (phi)));
            }
        }
    }

    if (noiseOn)
    {
        for (int i = 0; i < count; ++i)
        {
            // The scroll stays at or above 0, so whole is never negative and the modulo wraps the
            // table cleanly.
            const auto m = 96.0 * i / (count - 1) + state.noiseScroll;
            const auto whole = std::floor (m);
            const auto a = noise[(size_t) ((int) whole % noiseTableSize)];
            const auto b = noise[(size_t) (((int) whole + 1) % noiseTableSize)];
            samples[(size_t) i] += s.noiseMix * (a + (b - a) * (float) (m - whole));
        }
    }

    // The 1e-6 floor keeps nextOverviewGain from dividing by zero.
    float peak = 1.0e-6f;
    for (const auto v : samples)
        peak = std::max (peak, std::abs (v));
    return peak;
}

bool overviewWouldMove (const OverviewSettings& s, const OverviewState& state, float peak, float halfHeight) noexcept
{
    if (isOverviewSilent (s))
        return false;
    if (s.noiseMix > 0.001f || s.phaseRandom > 0.001f || s.drift > 0.001f)
        return true;
    // The scale has settled only when one more easing step leaves it unchanged.
    if (peak <= 0.0f || state.displayGain != nextOverviewGain (state.displayGain, peak, halfHeight))
        return true;

    // Without drift a layer stands still exactly when its step is zero.
    const auto layers = buildOverviewLayers (s);
    for (int j = 0; j < 3; ++j)
        for (int l = 0; l < layers.count[(size_t) j]; ++l)
            if (layerPhaseStep (layers.layers[(size_t) j][(size_t) l].ratio, 1.0, 1.0) != 0.0)
                return true;
    return false;
}

float nextOverviewGain (float gain, float peak, float halfHeight) noexcept
{
    const auto target = halfHeight * 0.85f / peak;
    // A gain of 0 (after restart) or one above the target jumps to the target. Otherwise it closes
    // 4% of the gap per call: 0.5 towards 1.5 becomes 0.54.
    return (gain > 0.0f && gain <= target) ? gain + (target - gain) * 0.04f : target;
}
