#pragma once

// Temporary minimal versions of the voice's building blocks that are being written
// alongside the voice (oscillator, noise, filters, drive, LFOs, modulation routing).
// They keep the names, fields and call shapes the voice uses, so each one is replaced by
// including the real header instead. Everything here is deliberately simple.

#include "engine/AdsrEnvelope.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace standin
{
constexpr double twoPi = 6.283185307179586;
}

// ---- Modulation target ids -------------------------------------------------------------
namespace ModTargetRange
{
    constexpr int none = 0;
    constexpr int firstVoice = 1;
    constexpr int lastVoice = 52;
    constexpr int firstFx = 53;
    constexpr int lastFx = 85;
    constexpr int count = 86;

    constexpr bool isVoiceTarget (int id) noexcept { return id >= firstVoice && id <= lastVoice; }
    constexpr bool isFxTarget (int id) noexcept { return id >= firstFx && id <= lastFx; }
}

namespace VoiceModTarget
{
    enum Id : int
    {
        osc1Wave = 1, osc1Coarse, osc1Fine, osc1Unison, osc1Mix,
        osc2Wave, osc2Coarse, osc2Fine, osc2Unison, osc2Mix,
        osc3Wave, osc3Coarse, osc3Fine, osc3Unison, osc3Mix,
        noiseType, noiseHighpass, noiseAttack, noiseDecay, noiseMix,
        ampAttack, ampDecay, ampSustain, ampRelease,
        drift, phaseRandom, unison,
        globalOctave, volume,
        f1Type, f1Cutoff, f1Resonance, f1Feedback, f1Drive, f1Saturation, f1EnvMod,
        f1Attack, f1Decay, f1Sustain, f1Release,
        f2Type, f2Cutoff, f2Resonance, f2Feedback, f2Drive, f2Saturation, f2EnvMod,
        f2Attack, f2Decay, f2Sustain, f2Release,
        filterMix
    };
}

// ---- ModTargets ------------------------------------------------------------------------
class ModTargets
{
public:
    static constexpr float depthThreshold = 0.001f;

    static float scale (int target) noexcept
    {
        using namespace VoiceModTarget;
        switch (target)
        {
            case osc1Coarse: case osc2Coarse: case osc3Coarse: return 12.0f;
            case osc1Fine: case osc2Fine: case osc3Fine: return 50.0f;
            case noiseDecay: return 1.0f;
            case globalOctave: return 2.0f;
            case f1Cutoff: case f2Cutoff: return 3000.0f;
            case f1Feedback: case f2Feedback: return 0.3f;
            case f1Drive: case f2Drive: return 5.0f;
            default: return ModTargetRange::isVoiceTarget (target) ? 0.5f : 0.0f;
        }
    }

    void clear() noexcept { sums.fill (0.0f); }
    void addLfo (int target, float value, float depth) noexcept { add (target, value, depth); }
    void addModEnvelope (int target, float value, float depth) noexcept { add (target, value, depth); }

    float get (int target) const noexcept
    {
        return ModTargetRange::isVoiceTarget (target) ? sums[(size_t) target] : 0.0f;
    }

    double octaveFactor() const noexcept
    {
        return std::exp2 (std::round ((double) get (VoiceModTarget::globalOctave)));
    }

private:
    void add (int target, float value, float depth) noexcept
    {
        if (ModTargetRange::isVoiceTarget (target))
            sums[(size_t) target] += value * depth * scale (target);
    }

    std::array<float, ModTargetRange::lastVoice + 1> sums {};
};

// ---- FxModValues (only the interface the voice needs) ------------------------------------
struct FxModValues
{
    std::array<float, 33> values {};
    void add (int, float) noexcept {}
    void addScaled (const FxModValues& other, float weight) noexcept
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] += weight * other.values[i];
    }
};

// ---- Shared LFO clock and sync lengths -------------------------------------------------
struct SharedLfoPhases
{
    static constexpr int numLfos = 4;
    double phase[numLfos] {};
    double increment[numLfos] {};

    double cyclesAt (int lfo, int sampleInBlock) const noexcept
    {
        return phase[lfo] + (double) sampleInBlock * increment[lfo];
    }
};

inline constexpr std::array<double, 15> lfoSyncBeats {
    0.0625, 0.125, 0.25, 0.333, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0
};

inline constexpr double lfoSyncBeatsAt (int rateIndex) noexcept
{
    return lfoSyncBeats[(size_t) std::clamp (rateIndex, 0, (int) lfoSyncBeats.size() - 1)];
}

// ---- LfoState: plain sine, no modes, no random shapes ----------------------------------
struct LfoState
{
    double phase = 0.0;
    double startPhase = 0.0;
    double rate = 2.0;
    bool sync = true;
    float speed = 2.0f;
    int rateIndex = 6;
    int wave = 0;
    float depth = 0.0f;
    double wholeCycles = 0.0;
    int seed = 0;
    int target = 0;
    int mode = 0;
    int cycleCount = 0;
    bool finished = false;
    double displayPosition = 0.0;
    float displayFraction = 0.0f;
    float displayValue = 0.0f;
    float displayGain = 1.0f;
    float heldValue = 0.0f;

    float getValue() noexcept { return (float) std::sin (phase + startPhase); }

    float evaluate() noexcept
    {
        const float v = getValue();
        displayPosition = phase / standin::twoPi + wholeCycles;
        displayFraction = (float) (phase / standin::twoPi);
        displayValue = v;
        displayGain = 1.0f;
        return v;
    }

    void advance (double sampleRate) noexcept
    {
        phase += rate * standin::twoPi / sampleRate;
        if (phase >= standin::twoPi)
        {
            phase -= standin::twoPi;
            wholeCycles += 1.0;
        }
    }

    bool isShared() const noexcept { return mode == 0; }
    bool runsOwnClock (bool sharedClockAttached) const noexcept { return ! (isShared() && sharedClockAttached); }

    void setSharedPhase (double cycles) noexcept
    {
        wholeCycles = std::floor (cycles);
        phase = (cycles - wholeCycles) * standin::twoPi;
    }

    void restart() noexcept
    {
        phase = 0.0;
        wholeCycles = 0.0;
        cycleCount = 0;
        finished = false;
        heldValue = 0.0f;
    }

    void updateRate (double tempo) noexcept
    {
        rate = sync ? tempo / (240.0 * lfoSyncBeatsAt (rateIndex)) : (double) speed;
    }
};

// ---- ModEnvelopeSlot -------------------------------------------------------------------
struct ModEnvelopeSlot
{
    AdsrEnvelope envelope;
    float attack = 0.1f, decay = 0.1f, sustain = 1.0f, release = 0.1f;
    float depth = 0.0f;
    int target = 0;
    int segment = 0;
    float noteOffLevel = 0.0f;
    float value = 0.0f;

    // Steps the envelope and follows its display segment.
    float step() noexcept
    {
        const float previous = value;
        const float c = envelope.step();
        const float sustainEdge = envelope.sustainLevel + 1e-5f;
        if (segment == 0 && (c >= 0.99999f || previous > c))
            segment = 1;
        if (segment == 1 && c <= sustainEdge)
            segment = 2;
        value = c;
        return value;
    }
};

// ---- WavetableOscillator: the analytic table only --------------------------------------
struct WavetableOscillator
{
    int tableId = 0;
    std::array<double, 13> tableWeights { 1.0 };
    double smoothedPosition = 0.5;
    double fadeInRamp = 0.0;
    double phase = 0.0;
    double increment = 0.0;
    double nextIncrement = 0.0;
    float position = 0.5f;
    int coarse = 0;
    float fine = 0.0f;
    float fat = 0.0f;
    float mix = 0.0f;

    float positionThisSample = 0.5f;

    // Resets the table crossfade to the current table alone and restarts its fade-in.
    void startNote() noexcept
    {
        tableWeights.fill (0.0);
        tableWeights[(size_t) std::clamp (tableId, 0, 12)] = 1.0;
        fadeInRamp = 0.0;
        smoothedPosition = position;
    }

    void prepareSample (int, float positionNow, double, double) noexcept { positionThisSample = positionNow; }

    float readSample (double phi) const noexcept
    {
        const double p = positionThisSample;
        const double saw = phi / juce::MathConstants<double>::pi - 1.0;
        if (p < 0.5)
            return (float) ((1.0 - 2.0 * p) * std::sin (phi) + 2.0 * p * saw);
        const double square = phi < juce::MathConstants<double>::pi ? -1.0 : 1.0;
        const double d = 2.0 * (p - 0.5);
        return (float) ((1.0 - d) * saw + d * square);
    }

    float readFat (double ownPhase, const double*, float) const noexcept { return readSample (ownPhase); }
};

// ---- Noise source: white noise only ----------------------------------------------------
struct NoiseSource
{
    juce::Random random;

    void reset() noexcept {}

    // The coloured, high-passed noise times the mix (the caller applies the envelope);
    // nothing at a mix of 0.01 or less.
    double process (float mix, float, float, double) noexcept
    {
        if (mix <= 0.01f)
            return 0.0;
        return mix * (2.0 * random.nextFloat() - 1.0);
    }
};

// ---- Voice filter and drive: pass-through ----------------------------------------------
struct VoiceFilterFrame
{
    double cutoff = 20000.0;
    double resonance = 0.0;
    float feedback = 0.0f;
    int type = 0;
    double drive = 0.0;
};

struct VoiceFilter
{
    void prepare (double) noexcept {}
    void reset() noexcept {}
    double process (double x, const VoiceFilterFrame&, double) noexcept { return x; }
};

struct VoiceDrive
{
    static double process (double x, float, int, double&, double) noexcept { return x; }
};
