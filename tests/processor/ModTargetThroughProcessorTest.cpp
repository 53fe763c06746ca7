#include "ProcessorHarness.h"

#include "engine/ChoiceTypes.h"
#include "engine/modulation/ModTargetRanges.h"
#include "processor/ModTargetTable.h"
#include "support/SignalMeasures.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Every modulation target through the whole processor. A reference patch uses every stage: three
// sine oscillators at unrelated pitches, noise, a low-pass and a high-pass filter in series, each
// with its envelope and drive, a phaser, the delay, grit, the reverb and all equaliser bands.
// LFO 3, a "Square" at its slowest speed, holds +1 for the whole phrase; the phrase at depth 1 is
// compared with the same phrase at depth 0.
//
// Each target, grouped by kind in one table, must move a measure of its own dimension (a pitch,
// a level, a band's share, a stage's level at the time that stage runs, an effect's own wet
// signal) by a given amount. And where the target adds to a parameter, the modulated phrase must
// sound like the phrase with that parameter itself moved by the same amount: a source aimed at a
// wrong id moves another parameter and sounds different.
//
// TARNWICK_TARGET_TABLE=1 prints each target's change of its measure.
namespace
{
using H = ProcessorHarness;
namespace T = VoiceModTarget;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int note = 57; // 220 Hz
constexpr double noteOffSeconds = 1.0;
constexpr double renderSeconds = 2.0;

// Oscillator k's frequency: the note, +530 cents, -480 cents. Chosen so that no partial a
// measure reads comes within 6.5 Hz of a harmonic or a low-order sum or difference tone of the
// others, whichever single pitch target moves them.
constexpr double oscillatorCents[3] = { 0.0, 530.0, -480.0 };
double oscillatorHz (int k) { return 220.0 * std::exp2 (oscillatorCents[k] / 1200.0); }

// Patch variants for targets that act only in some settings.
enum class Variant
{
    reference,
    parallelFilters, // the filter mix acts only in "Parallel"
    chorus, // the modulation delay acts only in "Chorus"
    shimmerReverb, // the reverb amount acts only in "Shimmer"
    duckedReverb, // ducking acts only in "Ducked"
    gatedReverb, // the hold acts only in "Gated"
    sawOscillator, // oscillator 1 a saw: partials above filter 1's cutoff after the noise has gone
    openTop, // filter 1 and the high cut open: the reverb's damping acts on the highest octaves
};

void applyReference (H& h)
{
    h.useTestSound();
    const std::pair<const char*, float> settings[] = {
        { "osc1Table", 0.0f },
        { "osc1Wave", 0.0f },
        { "osc1Coarse", 0.0f },
        { "osc1Fine", 0.0f },
        { "osc1Mix", 0.5f },
        { "osc2Table", 0.0f },
        { "osc2Wave", 0.0f },
        { "osc2Coarse", 5.0f },
        { "osc2Fine", 30.0f },
        { "osc2Mix", 0.4f },
        { "osc3Table", 0.0f },
        { "osc3Wave", 0.0f },
        { "osc3Coarse", -5.0f },
        { "osc3Fine", 20.0f },
        { "osc3Mix", 0.4f },
        { "osc1Unison", 0.0f },
        { "osc2Unison", 0.0f },
        { "osc3Unison", 0.0f },
        { "noiseMix", 0.3f },
        { "noiseType", 0.3f },
        { "noiseAttack", 0.0f },
        { "noiseDecay", 1.5f },
        { "noiseHighpass", 0.2f },
        { "ampAttack", 0.01f },
        { "ampDecay", 0.1f },
        { "ampSustain", 0.5f },
        { "ampRelease", 0.2f },
        { "volume", 0.5f },
        { "drift", 0.0f },
        { "phaseRandom", 0.0f },
        { "unison", 0.0f },
        { "filterRouting", (float) FilterRouting::serial },
        { "filterMix", 0.3f },
        { "f1Type", (float) FilterType::lowpass12 },
        { "f1Cutoff", 1500.0f },
        { "f1Resonance", 0.3f },
        { "f1Feedback", 0.1f },
        { "drive", 0.1f },
        { "f1Saturation", (float) SaturationType::warm },
        { "f1EnvMod", 0.3f },
        { "f1Accent", 0.0f },
        { "f1Attack", 0.01f },
        { "f1Decay", 0.1f },
        { "f1Sustain", 0.3f },
        { "f1Release", 0.2f },
        { "f2Type", (float) FilterType::highpass },
        { "f2Cutoff", 150.0f },
        { "f2Resonance", 0.3f },
        { "f2Feedback", 0.1f },
        { "f2Drive", 0.1f },
        { "f2Saturation", (float) SaturationType::warm },
        { "f2EnvMod", 0.3f },
        { "f2Attack", 0.01f },
        { "f2Decay", 0.1f },
        { "f2Sustain", 0.3f },
        { "f2Release", 0.2f },
        { "modEnable", 1.0f },
        { "modType", (float) ModFxType::phaser },
        { "modRate", 0.3f },
        { "modDepth", 0.5f },
        { "modFeedback", 0.3f },
        { "modMix", 0.4f },
        { "modTone", 0.0f },
        { "modDelay", 0.28f },
        { "delayEnable", 1.0f },
        { "delayTime", (float) DelayDivision::eighth },
        { "delayFeedback", 0.3f },
        { "delayMix", 0.25f },
        { "gritEnable", 1.0f },
        { "gritWarm", 0.1f },
        { "gritTube", 0.1f },
        { "gritCrush", 0.0f },
        { "reverbEnable", 1.0f },
        { "reverbMode", (float) ReverbMode::hall },
        { "reverbSize", 0.3f },
        { "reverbDecay", 0.3f },
        { "reverbMix", 0.15f },
        { "reverbWidth", 0.3f },
        { "reverbPreDelay", 10.0f },
        { "reverbShimmer", 0.3f },
        { "reverbDuck", 0.3f },
        { "reverbGate", 100.0f },
        { "eqLowEnable", 1.0f },
        { "eqHpFreq", 30.0f },
        { "eqLowFreq", 120.0f },
        { "eqLowGain", 3.0f },
        { "eqLowQ", 0.7f },
        { "eqMidEnable", 1.0f },
        { "eqMidFreq", 1000.0f },
        { "eqMidGain", 3.0f },
        { "eqMidQ", 1.0f },
        { "eqMid2Enable", 1.0f },
        { "eqMid2Freq", 3000.0f },
        { "eqMid2Gain", -3.0f },
        { "eqMid2Q", 1.0f },
        { "eqHighEnable", 1.0f },
        { "eqHighFreq", 8000.0f },
        { "eqHighGain", 3.0f },
        { "eqHighQ", 0.7f },
        { "eqLpFreq", 6000.0f },
        { "outputVolume", 0.8f },
    };
    for (const auto& [id, value] : settings)
        h.set (id, value);
}

void applyVariant (H& h, Variant v)
{
    applyReference (h);
    switch (v)
    {
        case Variant::reference: break;
        case Variant::parallelFilters: h.set ("filterRouting", (float) FilterRouting::parallel); break;
        case Variant::chorus: h.set ("modType", (float) ModFxType::chorus); break;
        case Variant::shimmerReverb: h.set ("reverbMode", (float) ReverbMode::shimmer); break;
        case Variant::duckedReverb: h.set ("reverbMode", (float) ReverbMode::ducked); break;
        case Variant::gatedReverb: h.set ("reverbMode", (float) ReverbMode::gated); break;
        case Variant::sawOscillator: h.set ("osc1Wave", 0.5f); break;
        case Variant::openTop:
            h.set ("f1Cutoff", 12000.0f);
            h.set ("eqLpFreq", 20000.0f);
            break;
    }
}

struct Render
{
    std::vector<float> mid, side;
};

// The phrase: the notes on at the start and off at 1 s, then the tails. LFO 3 on the target.
Render play (Variant variant, int target, float depth, std::initializer_list<int> notes = { note },
             const std::function<void (H&)>& extra = {}, double seconds = renderSeconds)
{
    H h{ rate, blockSize };
    applyVariant (h, variant);
    h.set ("lfo3Wave", (float) LfoWave::square);
    h.set ("lfo3Speed", 0.05f); // +1 for the first 10 s
    h.set ("lfo3Target", (float) target);
    h.set ("lfo3Depth", depth);
    if (extra)
        extra (h);
    for (int i = 0; i < h.processor.synth.getNumVoices(); ++i)
        h.voice (i).seedRandomSources (500 + i);

    const auto total = (size_t) (seconds * rate);
    const auto offAt = (size_t) (noteOffSeconds * rate);
    Render r;
    r.mid.reserve (total);
    r.side.reserve (total);
    for (size_t start = 0; start < total; start += blockSize)
    {
        juce::MidiBuffer midi;
        for (int n : notes)
        {
            if (start == 0)
                midi.addEvent (H::on (n, 100), 0);
            if (offAt >= start && offAt < start + blockSize)
                midi.addEvent (H::off (n), (int) (offAt - start));
        }
        const auto out = h.block (midi, (int) std::min<size_t> (blockSize, total - start));
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            r.mid.push_back (0.5f * (out.getSample (0, i) + out.getSample (1, i)));
            r.side.push_back (0.5f * (out.getSample (0, i) - out.getSample (1, i)));
        }
    }
    return r;
}

//==============================================================================
// Measures on a render. Times in seconds.

size_t at (double seconds) { return (size_t) (seconds * rate); }

double dB (double x) { return 20.0 * std::log10 (std::max (x, 1.0e-12)); }

double levelDb (const std::vector<float>& x, double from, double to) { return dB (H::rms (x, at (from), at (to))); }

// Hann-windowed DFT of x over [from, to) at one frequency.
std::complex<double> lineAt (const std::vector<float>& x, double from, double to, double hz)
{
    const auto a = at (from), b = at (to);
    const double n = (double) (b - a);
    std::complex<double> sum;
    const double w = juce::MathConstants<double>::twoPi * hz / rate;
    for (size_t i = a; i < b; ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (double) (i - a) / n);
        sum += hann * (double) x[i] * std::polar (1.0, -w * (double) i);
    }
    return sum * (2.0 / (0.5 * n));
}

double lineDb (const std::vector<float>& x, double hz, double from = 0.4, double to = 0.9)
{
    return dB (std::abs (lineAt (x, from, to, hz)));
}

// Power spectrum of one 8192-sample Hann frame from `from`.
std::vector<double> powerSpectrum (const std::vector<float>& x, double from)
{
    constexpr int order = 13;
    constexpr size_t size = 1u << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    const auto a = at (from);
    for (size_t i = 0; i < size; ++i)
        data[i] = x[a + i] * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (double) i / size));
    fft.performFrequencyOnlyForwardTransform (data.data());
    std::vector<double> power (size / 2);
    for (size_t i = 0; i < power.size(); ++i)
        power[i] = (double) data[i] * data[i];
    return power;
}

size_t bin (double hz) { return (size_t) std::lround (hz / rate * 8192.0); }

// Share of the power in [lo, hi) Hz, in dB.
double bandShareDb (const std::vector<float>& x, double from, double lo, double hi)
{
    const auto p = powerSpectrum (x, from);
    double band = 0.0, all = 1.0e-30;
    for (size_t i = 1; i < p.size(); ++i)
    {
        all += p[i];
        if (i >= bin (lo) && i < bin (hi))
            band += p[i];
    }
    return 10.0 * std::log10 (std::max (band / all, 1.0e-30));
}

// The noise floor in [lo, hi) Hz: the median bin, which the sparse partials do not reach.
double floorDb (const std::vector<float>& x, double from, double lo, double hi)
{
    const auto p = powerSpectrum (x, from);
    std::vector<double> band (p.begin() + (long) bin (lo), p.begin() + (long) bin (hi));
    std::nth_element (band.begin(), band.begin() + (long) band.size() / 2, band.end());
    return 10.0 * std::log10 (std::max (band[band.size() / 2], 1.0e-30));
}

// A partial's phase in a window, for changes that move phase but no magnitude.
double phaseOf (const std::vector<float>& x, int k, double from, double to)
{
    return std::arg (lineAt (x, from, to, oscillatorHz (k)));
}

using Measure = std::function<double (const Render&)>;

const double cents50 = std::exp2 (50.0 / 1200.0);

// Where oscillator k's partial sits: at f x ratio, against the strongest of the other places a
// pitch target could have moved it to (f itself, +50 cents, x2, x4).
Measure pitchMoved (int k, double ratio)
{
    return [k, ratio] (const Render& r)
    {
        const auto f = oscillatorHz (k);
        double others = -1.0e9;
        for (double elsewhere : { 1.0, cents50, 2.0, 4.0 })
            if (elsewhere != ratio)
                others = std::max (others, lineDb (r.mid, f * elsewhere));
        return lineDb (r.mid, f * ratio) - others;
    };
}

// Oscillator k's own level: its fundamental, early in the held note.
Measure partialLevel (int k)
{
    return [k] (const Render& r) { return lineDb (r.mid, oscillatorHz (k), 0.15, 0.4); };
}

// Oscillator k's brightness: its third harmonic against its fundamental.
Measure partialBrightness (int k)
{
    return [k] (const Render& r) { return lineDb (r.mid, 3.0 * oscillatorHz (k)) - lineDb (r.mid, oscillatorHz (k)); };
}

// Drift: the phase oscillator k's partial gains from 0.3 s to 0.9 s, in cycles.
Measure phaseGain (int k)
{
    return [k] (const Render& r)
    {
        return std::arg (lineAt (r.mid, 0.7, 0.9, oscillatorHz (k)) / lineAt (r.mid, 0.3, 0.5, oscillatorHz (k)))
            / juce::MathConstants<double>::twoPi;
    };
}

Measure level (double from, double to)
{
    return [from, to] (const Render& r) { return levelDb (r.mid, from, to); };
}

// A window's level against the held level.
Measure levelAgainstHeld (double from, double to)
{
    return [from, to] (const Render& r) { return levelDb (r.mid, from, to) - levelDb (r.mid, 0.7, 0.95); };
}

constexpr double heldFrame = 0.75; // an 8192-sample frame in the held part of the note

// The share above 1.2 kHz: filter 1's low-pass, the drives' harmonics.
double highShareAt (const Render& r, double from) { return bandShareDb (r.mid, from, 1200.0, 6000.0); }

Measure highShare (double from)
{
    return [from] (const Render& r) { return highShareAt (r, from); };
}

// The filter-1 resonance peak: the band around the held cutoff (1.5 kHz x 2^(7 x 0.3 x 0.3))
// against the bands an octave either side.
Measure resonancePeak()
{
    return [] (const Render& r)
    {
        return floorDb (r.mid, heldFrame, 2000.0, 2700.0)
            - 0.5 * (floorDb (r.mid, heldFrame, 1000.0, 1350.0) + floorDb (r.mid, heldFrame, 4000.0, 5400.0));
    };
}

Measure noiseFloor (double from, double lo, double hi)
{
    return [from, lo, hi] (const Render& r) { return floorDb (r.mid, from, lo, hi); };
}

Measure noiseFloorAgainst (double from, double reference)
{
    return [from, reference] (const Render& r)
    { return floorDb (r.mid, from, 1000.0, 2000.0) - floorDb (r.mid, reference, 1000.0, 2000.0); };
}

// The noise's colour: its floor at 3 kHz over its floor at 600 Hz.
Measure noiseTilt()
{
    return [] (const Render& r)
    { return floorDb (r.mid, heldFrame, 2500.0, 3500.0) - floorDb (r.mid, heldFrame, 450.0, 750.0); };
}

// The output is mono up to the reverb; the reverb's width makes the side signal, so the side
// signal is the reverb's own wet.
Measure reverbSide (double from, double to)
{
    return [from, to] (const Render& r) { return levelDb (r.side, from, to); };
}

// The reverb's width: its side against the whole output.
Measure reverbWidth()
{
    return [] (const Render& r) { return levelDb (r.side, 0.6, 0.95) - levelDb (r.mid, 0.6, 0.95); };
}

Measure sideBrightness()
{
    return [] (const Render& r) { return bandShareDb (r.side, heldFrame, 1200.0, 6000.0); };
}

// Echoes of the note's end, which has gone by 1.2 s: the first repeat (from 1.25 s) against the
// held note, and the second (from 1.5 s) against the first.
Measure firstEcho()
{
    return [] (const Render& r) { return levelDb (r.mid, 1.27, 1.45) - levelDb (r.mid, 0.7, 0.95); };
}
Measure repeats()
{
    return [] (const Render& r) { return levelDb (r.mid, 1.52, 1.7) - levelDb (r.mid, 1.27, 1.45); };
}

// The chorus's delayed copy reaches the output its delay after the dry note starts: the level just
// before 24 ms against the level after.
Measure chorusOnset()
{
    return [] (const Render& r) { return levelDb (r.mid, 0.014, 0.023) - levelDb (r.mid, 0.03, 0.05); };
}

// How far oscillator k's fundamental rises and falls across 100 ms frames of the held note:
// copies and layers detuned from it beat against it.
Measure beating (int k)
{
    return [k] (const Render& r)
    {
        double lo = 1.0e9, hi = -1.0e9;
        for (double t = 0.15; t < 0.95; t += 0.1)
        {
            const auto l = lineDb (r.mid, oscillatorHz (k), t, t + 0.1);
            lo = std::min (lo, l);
            hi = std::max (hi, l);
        }
        return hi - lo;
    };
}

// Above the filter-1 cutoff: the share from 3.5 to 7 kHz (the noise, mostly).
double brightnessAt (const Render& r, double from) { return bandShareDb (r.mid, from, 3500.0, 7000.0); }
Measure brightness (double from)
{
    return [from] (const Render& r) { return brightnessAt (r, from); };
}
Measure brightnessAgainstHeld (double from)
{
    return [from] (const Render& r) { return brightnessAt (r, from) - brightnessAt (r, heldFrame); };
}

// Below the filter-2 cutoff: the power under 240 Hz against 300 Hz to 1.2 kHz.
double lowTiltAt (const Render& r, double from)
{
    return bandShareDb (r.mid, from, 20.0, 240.0) - bandShareDb (r.mid, from, 300.0, 1200.0);
}
Measure lowTilt (double from)
{
    return [from] (const Render& r) { return lowTiltAt (r, from); };
}
Measure lowTiltAgainstHeld (double from)
{
    return [from] (const Render& r) { return lowTiltAt (r, from) - lowTiltAt (r, heldFrame); };
}

// The filter-2 resonance peak near its held cutoff (150 Hz x 2^(7 x 0.3 x 0.3)), in the noise.
Measure lowResonancePeak()
{
    return [] (const Render& r)
    { return floorDb (r.mid, heldFrame, 200.0, 270.0) - floorDb (r.mid, heldFrame, 450.0, 650.0); };
}

// The partial of oscillator 1, just under filter 2's held cutoff, against oscillator 2's, above it.
Measure nearCutoff()
{
    return [] (const Render& r) { return lineDb (r.mid, oscillatorHz (0)) - lineDb (r.mid, oscillatorHz (1)); };
}

// In the release the filter-2 envelope falls, and with it the high-pass cutoff: oscillator 3's
// partial (below the cutoff) against oscillator 2's (above it).
Measure belowCutoffInRelease()
{
    return [] (const Render& r)
    { return lineDb (r.mid, oscillatorHz (2), 1.03, 1.18) - lineDb (r.mid, oscillatorHz (1), 1.03, 1.18); };
}

// The reverb's tail, brighter with less damping.
Measure tailBrightness()
{
    return [] (const Render& r) { return bandShareDb (r.side, heldFrame, 6000.0, 16000.0); };
}

// The phaser's own wet: the phrase less the same phrase without the modulation effect.
std::vector<float> phaserWetOf (const Render& r)
{
    static const Render withoutPhaser =
        play (Variant::reference, 0, 0.0f, { note }, [] (H& h) { h.set ("modEnable", 0.0f); });
    std::vector<float> wet (r.mid.size());
    for (size_t i = 0; i < wet.size(); ++i)
        wet[i] = r.mid[i] - withoutPhaser.mid[i];
    return wet;
}

Measure phaserWet (double (*measure) (const std::vector<float>&))
{
    return [measure] (const Render& r) { return measure (phaserWetOf (r)); };
}

double wetLevel (const std::vector<float>& wet) { return levelDb (wet, 0.3, 0.95); }
double wetHighShare (const std::vector<float>& wet) { return bandShareDb (wet, heldFrame, 1200.0, 6000.0); }

// How much the wet's level changes from one 20 ms frame to the next, as its notches sweep.
double wetMotion (const std::vector<float>& wet)
{
    double sum = 0.0;
    for (double t = 0.3; t < 0.9; t += 0.02)
        sum += std::abs (levelDb (wet, t, t + 0.02) - levelDb (wet, t + 0.02, t + 0.04));
    return sum;
}

struct TargetRow
{
    int target;
    Measure measure;
    double minimumChange; // signed: the measure must move at least this far in this direction
    // The parameter the target modulates and the value it takes at +1 (clamped), when modulation
    // adds to the parameter itself; null where it acts elsewhere (after the filter envelope, or
    // through the noise envelope's own time mapping).
    const char* parameter;
    float movedValue;
    Variant variant = Variant::reference;
};

// Envelope windows: early (attack), the decay, just after the note-off (release).
constexpr double earlyFrom = 0.005, earlyTo = 0.035, decayFrom = 0.15, decayTo = 0.3, releaseFrom = 1.1,
                 releaseTo = 1.2;
constexpr double noiseFrame = 0.35; // noise and equaliser measures: a frame after the attacks

std::vector<TargetRow> targetRows()
{
    return {
        // Pitch: semitones (x2 at +12), cents (+50) and octaves (x4, every oscillator)
        { T::osc1Coarse, pitchMoved (0, 2.0), 20.0, "osc1Coarse", 12.0f },
        { T::osc2Coarse, pitchMoved (1, 2.0), 20.0, "osc2Coarse", 17.0f },
        { T::osc3Coarse, pitchMoved (2, 2.0), 20.0, "osc3Coarse", 7.0f },
        { T::osc1Fine, pitchMoved (0, cents50), 15.0, "osc1Fine", 50.0f },
        { T::osc2Fine, pitchMoved (1, cents50), 15.0, "osc2Fine", 80.0f },
        { T::osc3Fine, pitchMoved (2, cents50), 15.0, "osc3Fine", 70.0f },
        { T::globalOctave, pitchMoved (1, 4.0), 20.0, "globalOctave", 2.0f },

        // Oscillators: position (brightness), fat (copies beating), mix (level)
        { T::osc1Wave, partialBrightness (0), 6.0, "osc1Wave", 0.5f },
        { T::osc2Wave, partialBrightness (1), 6.0, "osc2Wave", 0.5f },
        { T::osc3Wave, partialBrightness (2), 6.0, "osc3Wave", 0.5f },
        { T::osc1Unison, beating (0), 3.0, "osc1Unison", 0.5f },
        { T::osc2Unison, beating (1), 3.0, "osc2Unison", 0.5f },
        { T::osc3Unison, beating (2), 3.0, "osc3Unison", 0.5f },
        { T::osc1Mix, partialLevel (0), 2.5, "osc1Mix", 1.0f },
        { T::osc2Mix, partialLevel (1), 2.5, "osc2Mix", 0.9f },
        { T::osc3Mix, partialLevel (2), 2.5, "osc3Mix", 0.9f },

        // Noise: type (colour), high-pass (its lows), attack (early), decay (late), mix (level)
        { T::noiseType, noiseTilt(), 1.5, "noiseType", 0.8f },
        { T::noiseHighpass, noiseFloor (0.1, 1000.0, 2000.0), -1.0, "noiseHighpass", 0.7f },
        { T::noiseAttack, noiseFloorAgainst (0.0, noiseFrame), -3.0, "noiseAttack", 0.5f },
        { T::noiseDecay, noiseFloor (0.8, 1000.0, 2000.0), 1.0, "noiseDecay", 2.0f }, // holds the noise
        { T::noiseMix, noiseFloor (noiseFrame, 1000.0, 2000.0), 3.0, "noiseMix", 0.8f },

        // Amplitude envelope: each stage's own time or level
        { T::ampAttack, levelAgainstHeld (earlyFrom, earlyTo), -10.0, "ampAttack", 0.51f },
        { T::ampDecay, levelAgainstHeld (decayFrom, decayTo), 2.0, "ampDecay", 0.6f },
        { T::ampSustain, level (0.7, 0.95), 4.0, "ampSustain", 1.0f },
        { T::ampRelease, levelAgainstHeld (releaseFrom, releaseTo), 3.0, "ampRelease", 0.7f },

        // Analog: drift (pitch wander), phase (the partials' phases), unison (layers beating)
        { T::drift, phaseGain (1), 0.02, "drift", 0.5f },
        { T::phaseRandom, [] (const Render& r) { return phaseOf (r.mid, 0, 0.4, 0.6); }, 0.1, "phaseRandom", 0.5f },
        { T::unison, beating (0), 3.0, "unison", 0.5f },

        // Level: the voice volume, and the parallel filters' mix (towards the high-pass)
        { T::volume, level (0.7, 0.95), 3.0, "volume", 1.0f },
        { T::filterMix, highShare (heldFrame), 0.7, "filterMix", 0.8f, Variant::parallelFilters },

        // Filter 1 (low-pass): brightness while held, its resonance, each envelope stage's own
        { T::f1Type, brightness (heldFrame), 3.0, "f1Type", (float) FilterType::comb },
        { T::f1Cutoff, brightness (heldFrame), 6.0, nullptr, 0.0f },
        { T::f1Resonance, resonancePeak(), 3.0, "f1Resonance", 0.8f },
        { T::f1Feedback, highShare (heldFrame), 1.0, "f1Feedback", 0.4f },
        { T::f1EnvMod, brightness (heldFrame), 3.0, "f1EnvMod", 0.8f },
        { T::f1Sustain, brightness (heldFrame), 3.0, "f1Sustain", 0.8f },
        { T::f1Attack, brightnessAgainstHeld (0.0), -3.0, "f1Attack", 0.51f },
        { T::f1Decay, brightnessAgainstHeld (0.15), 2.0, "f1Decay", 0.6f },
        { T::f1Release, brightnessAgainstHeld (1.02), 0.5, "f1Release", 0.7f, Variant::sawOscillator },

        // Filter 2 (high-pass): its lows while held, its resonance, each envelope stage's own
        { T::f2Type, brightness (heldFrame), -6.0, "f2Type", (float) FilterType::tpt12 },
        { T::f2Cutoff, lowTilt (heldFrame), -3.0, nullptr, 0.0f },
        { T::f2Resonance, nearCutoff(), 1.0, "f2Resonance", 0.8f },
        { T::f2Feedback, lowResonancePeak(), 1.0, "f2Feedback", 0.4f },
        { T::f2EnvMod, lowTilt (heldFrame), -3.0, "f2EnvMod", 0.8f },
        { T::f2Sustain, lowTilt (heldFrame), -3.0, "f2Sustain", 0.8f },
        { T::f2Attack, lowTiltAgainstHeld (0.0), 3.0, "f2Attack", 0.51f },
        { T::f2Decay, lowTiltAgainstHeld (0.15), -2.0, "f2Decay", 0.6f },
        { T::f2Release, belowCutoffInRelease(), -1.0, "f2Release", 0.7f },

        // Drive amounts and shapes of both filters
        // (at amount 0.1 "Warm" shapes fully, "Fold" blends in a tenth: the shape change is milder)
        { T::f1Drive, highShare (heldFrame), 4.0, "drive", 1.0f },
        { T::f1Saturation, highShare (heldFrame), -1.5, "f1Saturation", (float) SaturationType::fold },
        { T::f2Drive, highShare (heldFrame), 4.0, "f2Drive", 1.0f },
        { T::f2Saturation, highShare (heldFrame), -1.5, "f2Saturation", (float) SaturationType::fold },

        // Modulation effect: the phaser's notches in the noise, their motion, the tilt of its wet;
        // the chorus's delay
        { 53, phaserWet (wetMotion), 2.0, "modRate", 1.0f },
        { 54, phaserWet (wetMotion), 1.0, "modDepth", 1.0f },
        { 55, phaserWet (wetMotion), -1.0, "modFeedback", 0.8f }, // the resonant chain rings on: smoother
        { 56, phaserWet (wetLevel), 3.0, "modMix", 0.9f },
        { 57, phaserWet (wetHighShare), 2.0, "modTone", 1.0f },
        { 58, chorusOnset(), -1.0, "modDelay", 0.78f, Variant::chorus },

        // Delay: the first echo, the repeats
        { 59, repeats(), 6.0, "delayFeedback", 0.8f },
        { 60, firstEcho(), 6.0, "delayMix", 0.75f },

        // Grit: warm and tube shape (odd products), crush (steps between the partials)
        { 61, level (0.7, 0.95), 3.0, "gritWarm", 0.6f },
        { 62, level (0.7, 0.95), 3.0, "gritTube", 0.6f },
        { 63, brightness (heldFrame), 6.0, "gritCrush", 0.5f },

        // Reverb: its own wet, the side signal
        { 64, reverbSide (0.6, 0.95), 3.0, "reverbSize", 0.8f },
        { 65, tailBrightness(), 1.0, "reverbDecay", 0.8f, Variant::openTop }, // less damping
        { 66, reverbWidth(), 3.0, "reverbWidth", 0.8f },
        { 67, reverbSide (0.6, 0.95), 6.0, "reverbMix", 0.65f },
        { 68, reverbSide (0.0, 0.06), -6.0, "reverbPreDelay", 110.0f },
        { 69, sideBrightness(), 1.5, "reverbShimmer", 0.8f, Variant::shimmerReverb },
        { 70, reverbSide (0.6, 0.95), -3.0, "reverbDuck", 0.8f, Variant::duckedReverb },
        { 71, reverbSide (1.9, 2.0), 3.0, "reverbGate", 340.0f, Variant::gatedReverb }, // shut unmodulated

        // Equaliser: each band's level in the noise floor
        { 72, noiseFloor (noiseFrame, 150.0, 300.0), -6.0, "eqHpFreq", 480.0f },
        { 73, noiseFloor (noiseFrame, 250.0, 400.0), 2.0, "eqLowFreq", 500.0f },
        { 74, noiseFloor (noiseFrame, 60.0, 150.0), 6.0, "eqLowGain", 15.0f },
        { 75, noiseFloor (noiseFrame, 60.0, 150.0), 1.0, "eqLowQ", 2.0f },
        { 76, noiseFloor (noiseFrame, 800.0, 1250.0), -2.0, "eqMidFreq", 8000.0f },
        { 77, noiseFloor (noiseFrame, 800.0, 1250.0), 6.0, "eqMidGain", 15.0f },
        { 78, noiseFloor (noiseFrame, 650.0, 800.0), -1.0, "eqMidQ", 4.0f },
        { 79, noiseFloor (noiseFrame, 2500.0, 3500.0), 2.0, "eqMid2Freq", 8000.0f },
        { 80, noiseFloor (noiseFrame, 2500.0, 3500.0), 6.0, "eqMid2Gain", 12.0f },
        { 81, noiseFloor (noiseFrame, 2000.0, 2300.0), 1.0, "eqMid2Q", 4.0f },
        { 82, noiseFloor (noiseFrame, 9000.0, 12000.0), -2.0, "eqHighFreq", 18000.0f },
        { 83, noiseFloor (noiseFrame, 9000.0, 12000.0), 6.0, "eqHighGain", 15.0f },
        { 84, noiseFloor (noiseFrame, 6000.0, 8000.0), -1.0, "eqHighQ", 2.0f },
        { 85, noiseFloor (noiseFrame, 7000.0, 12000.0), 6.0, "eqLpFreq", 20000.0f },
    };
}

const char* code (int target) { return ModTargetTable::get (target).code; }

// Phases wrap: their change is taken the short way round.
double change (double after, double before, bool isPhase)
{
    const double d = after - before;
    return isPhase ? std::remainder (d, juce::MathConstants<double>::twoPi) : d;
}

// Energy of a - b over the energy of b - reference, over the length of the shorter: how far a
// lies from b, in units of how far b lies from the reference.
double relativeDistance (const Render& a, const Render& b, const Render& reference)
{
    double ab = 0.0, moved = 0.0;
    for (auto pick : { &Render::mid, &Render::side })
        for (size_t i = 0; i < std::min ((a.*pick).size(), (b.*pick).size()); ++i)
        {
            const double d1 = (double) (a.*pick)[i] - (b.*pick)[i];
            const double d2 = (double) (b.*pick)[i] - (reference.*pick)[i];
            ab += d1 * d1;
            moved += d2 * d2;
        }
    return ab / std::max (moved, 1.0e-30);
}
} // namespace

// For every target: the modulated phrase moves the target's own measure, and it sounds like the
// phrase with the target's parameter itself moved by the same amount, so it moved that parameter
// and nothing else.
TEST (ModTargetThroughProcessor, EveryTargetMovesItsOwnDimensionAndNothingElse)
{
    const auto rows = targetRows();

    std::vector<int> covered (ModTargetRange::count, 0);
    for (const auto& row : rows)
        ++covered[(size_t) row.target];
    for (int id = 1; id < ModTargetRange::count; ++id)
        EXPECT_EQ (covered[(size_t) id], 1) << code (id);

    const bool print = std::getenv ("TARNWICK_TARGET_TABLE") != nullptr;
    std::map<Variant, Render> unmodulated;
    for (const auto& row : rows)
        if (unmodulated.count (row.variant) == 0)
            unmodulated[row.variant] = play (row.variant, 0, 0.0f);

    for (const auto& row : rows)
    {
        const auto& before = unmodulated[row.variant];
        const auto after = play (row.variant, row.target, 1.0f);
        const auto own = change (row.measure (after), row.measure (before), row.target == T::phaseRandom);
        if (row.minimumChange > 0.0)
            EXPECT_GE (own, row.minimumChange) << code (row.target);
        else
            EXPECT_LE (own, row.minimumChange) << code (row.target);

        double distance = -1.0;
        if (row.parameter != nullptr)
        {
            const juce::String id (row.parameter);
            // The note and its release are enough to tell one parameter from another.
            const auto moved = play (
                row.variant, 0, 0.0f, { note }, [&] (H& h) { h.set (id, row.movedValue); }, 1.2);
            distance = relativeDistance (after, moved, before);
            if (print)
                std::printf ("        the parameter moves the sound by %.3g of its energy\n",
                             relativeDistance (moved, before,
                                               Render{ std::vector<float> (before.mid.size()),
                                                       std::vector<float> (before.side.size()) }));
            EXPECT_LT (distance, 0.01) << code (row.target) << " does not sound like " << row.parameter << " moved";
        }
        if (print)
            std::printf ("%-6s %+9.3f (%5.2f x)  distance from the moved parameter %.2g\n", code (row.target), own,
                         own / row.minimumChange, distance);
    }
}


namespace
{
// The effect amount that a modulation envelope (full level after 1 ms) adds to one effect target,
// for one note and for a three-note chord: the measure's change against depth 0.
double effectAmountChange (int target, const Measure& measure, std::initializer_list<int> notes)
{
    const auto withEnvelope = [target] (float depth)
    {
        return [target, depth] (H& h)
        {
            h.set ("modEnv1Enable", 1.0f);
            h.set ("modEnv1Target", (float) target);
            h.set ("modEnv1Depth", depth);
            h.set ("modEnv1Attack", 0.001f);
            h.set ("modEnv1Decay", 0.1f);
            h.set ("modEnv1Sustain", 1.0f);
            h.set ("modEnv1Release", 0.5f);
        };
    };
    const auto before = play (Variant::reference, 0, 0.0f, notes, withEnvelope (0.0f), 1.5);
    const auto after = play (Variant::reference, 0, 0.0f, notes, withEnvelope (1.0f), 1.5);
    return measure (after) - measure (before);
}
} // namespace

// Each voice reports its own modulation envelope; the processor averages the reports over the
// sounding voices, so a chord moves an effect as far as one note does. Summed, the chord would
// push both mixes to their limit of 1.
TEST (ModTargetThroughProcessor, PerVoiceEffectModulationIsTheSameForOneNoteAndAChord)
{
    const std::pair<int, Measure> cases[] = {
        { 67, reverbSide (0.6, 0.95) }, // reverb mix: the side, the reverb's own wet
        { 60, level (0.05, 0.2) }, // delay mix: the dry share, before the first echo arrives
    };
    for (const auto& [target, measure] : cases)
    {
        const auto single = effectAmountChange (target, measure, { note });
        const auto chord = effectAmountChange (target, measure, { note, note + 4, note + 7 });
        EXPECT_GT (std::abs (single), 3.0) << code (target);
        EXPECT_NEAR (chord, single, 1.0) << code (target);
    }
}
