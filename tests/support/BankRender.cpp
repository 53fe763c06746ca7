/*
 * Renders each preset of the bank through a fresh processor per strike, with fixed seeds per
 * strike, and turns the audio into figures: per-frame spectra and levels, gated loudness, stereo
 * correlation, harmonic and noise shares, and pitch tracks. forEachPresetInParallel drives the
 * renders on up to eight threads, each job writing into a slot sized in advance; renderBank,
 * modulationEffects and probeBank build on it. Analysis holds one render's figures and OverStrikes
 * gathers one figure across strikes. Pair features compare two renders by colour, envelope and
 * brightness, and claims read from JSON choose which measure to take.
 */
#include "support/BankRender.h"

#include "engine/voice/SynthVoice.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetDocument.h"
#include "support/SignalMeasures.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>

namespace bankRender
{
namespace
{
// The same block size is given to prepareToPlay and used to slice every render, so the processor
// never sees a block larger than it was prepared for.
constexpr int blockSize = 256;

// The phrases a player tries each category with. Keys: 60 is middle C; basses sound an octave
// down through their own octave setting. Drones are held as chords of four: a single note matched
// to the others' loudness left no room for the chord a drone is usually played as.
// Pads, drones and effects are held longer than their phrase when the limiter is checked: their
// swells and sweeps may peak late.
const Phrase phrases[] = {
    { "INIT", { 60 }, 2.0, 0.5, 2.0 },
    { "BASS", { 48 }, 1.5, 0.3, 1.5 },
    { "LEAD", { 72 }, 2.0, 0.5, 2.0 },
    { "PAD", { 60, 64, 67 }, 4.5, 1.5, 8.0 },
    { "PLUCK", { 60 }, 0.6, 0.6, 0.6 },
    { "KEYS", { 60, 64, 67 }, 2.5, 0.8, 2.5 },
    { "ORGAN", { 60, 64, 67 }, 2.0, 0.5, 2.0 },
    { "BRASS", { 60, 64, 67 }, 2.5, 0.5, 2.5 },
    { "BELL", { 72 }, 0.4, 2.5, 0.4 },
    { "ARP", { 60, 63, 67 }, 3.0, 0.5, 3.0 },
    { "DRONE", { 48, 52, 55, 60 }, 5.0, 1.5, 10.0 },
    { "PERC", { 60 }, 0.3, 0.5, 0.3 },
    { "FX", { 60 }, 4.0, 1.5, 6.0 },
};

// The level is floored at 1e-9, which is -180 dB, so silence gives a finite number instead of
// minus infinity.
double decibels (double level) { return 20.0 * std::log10 (std::max (level, 1.0e-9)); }

// Shared by envelopeDb, which clamps to it, and envelopeDistance, which ignores blocks where both
// sounds sit at it.
constexpr double envelopeFloorDb = -50.0;

// For example, key 60 with octave -1 gives 261.6 / 2 ≈ 130.8 Hz.
double keyHz (int key, int octave) { return 440.0 * std::pow (2.0, (key - 69) / 12.0 + octave); }

int octaveOf (const juce::var& record)
{
    // The octave is stored as a double and truncated toward zero; this requires the record to have
    // a parameter object.
    return (int) (double) presetRecordParameters (record)->getProperty ("globalOctave");
}

double binHz (size_t bin) { return (double) bin * sampleRate / (double) fftSize; }

double percentile (std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    // Nearest-rank percentile: with 21 values and p = 0.95 the index is lround(19) = 19. The
    // vector is taken by value so nth_element can reorder it.
    const auto index = (size_t) std::lround (p * (double) (values.size() - 1));
    std::nth_element (values.begin(), values.begin() + (long) index, values.end());
    return values[index];
}

// Strike s + 1 after strike s, the last followed by the first.
size_t nextStrike (size_t strike, size_t count) { return (strike + 1) % count; }

// Negative durations give 0 frames; partial frames are truncated.
size_t framesFor (double seconds) { return (size_t) std::max (0.0, seconds * sampleRate / (double) frameHop); }

// Third-octave band edges from 25 Hz to 20 kHz.
std::vector<double> bandEdges()
{
    // Starting at 22.4 Hz and multiplying by 2^(1/3) each step gives band edges a third of an
    // octave apart, up to just below 22 kHz.
    std::vector<double> edges;
    for (double f = 22.4; f < 22000.0; f *= std::pow (2.0, 1.0 / 3.0))
        edges.push_back (f);
    return edges;
}

double rmsDifference (const std::vector<double>& a, const std::vector<double>& b)
{
    // Compares only the common length; two empty vectors give 0.
    const auto n = std::min (a.size(), b.size());
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return n > 0 ? std::sqrt (sum / (double) n) : 0.0;
}

// The most a held sound's spectrum moves: third-octave spectra of half-second stretches after the
// attack, each compared with the first (dB RMS).
double spectralEvolution (const Analysis& a)
{
    // Slow swells are measured from a third of the hold, so the attack itself does not count.
    const auto from = std::min (framesFor (a.attackSeconds()), a.heldFrames() / 3);
    const auto step = framesFor (0.5);
    // At least two half-second stretches are needed: the first as the reference and one more to
    // compare with it.
    if (from + 2 * step > a.heldFrames())
        return 0.0;
    const auto first = a.bandSpectrumDb (from, from + step);
    double most = 0.0;
    for (auto start = from + step; start + step <= a.heldFrames(); start += step)
        most = std::max (most, rmsDifference (first, a.bandSpectrumDb (start, start + step)));
    return most;
}

// How far the brightness travels while held: largest over smallest centroid of 50 ms stretches
// that sound within 30 dB of the loudest.
double centroidSweep (const Analysis& a)
{
    // The loudest level is taken over the whole render, tail included; levels must not be empty.
    const auto loudest = *std::max_element (a.levels.begin(), a.levels.end());
    double lo = 1.0e300, hi = 0.0;
    // Steps five frames at a time from 30 ms on; stretches quieter than 30 dB below the loudest
    // are skipped so that noise floors do not stretch the ratio.
    for (size_t f = framesFor (0.03); f + 5 <= a.heldFrames(); f += 5)
    {
        if (decibels (a.levels[f]) < decibels (loudest) - 30.0)
            continue;
        const auto c = a.centroid (f, f + 5);
        lo = std::min (lo, c);
        hi = std::max (hi, c);
    }
    // For example, centroids ranging from 400 Hz to 1600 Hz give 4; if no stretch qualified, the
    // result is 1.
    return hi > 0.0 ? hi / lo : 1.0;
}

// Level swing while held, from a frame on: the 95th over the 5th percentile of 10 ms levels (dB).
double levelFlicker (const Analysis& a, size_t fromFrame)
{
    std::vector<double> held;
    for (auto f = fromFrame; f < a.heldFrames(); ++f)
        held.push_back (decibels (a.levels[f]));
    // For example, if the loud end of the held levels is at -6 dB and the quiet end at -9 dB, the
    // flicker is 3 dB.
    return percentile (held, 0.95) - percentile (held, 0.05);
}

// A key click: the most the top (above 2 kHz) of the first 30 ms stands over the top of the held
// note after its first 300 ms, dB.
double onsetClickDb (const Analysis& a)
{
    const auto top = [&a] (size_t frame)
    {
        double sum = 0.0;
        // Sums power from the first bin at or above 2 kHz up to the top of the spectrum.
        for (size_t bin = (size_t) (2000.0 * (double) fftSize / sampleRate); bin < a.spectra[frame].size(); ++bin)
            sum += a.spectra[frame][bin];
        return sum;
    };
    double onset = 0.0, held = 0.0;
    for (size_t f = 0; f <= framesFor (0.03) && f < a.frameCount(); ++f)
        onset = std::max (onset, top (f));
    size_t count = 0;
    for (auto f = framesFor (0.3); f < a.heldFrames(); ++f, ++count)
        held += top (f);
    // Compares the onset's loudest single frame with the average held frame; the count is clamped
    // to 1 so that a hold shorter than 300 ms does not divide by zero.
    return 10.0
        * std::log10 (std::max (onset, 1.0e-30) / std::max (held / (double) std::max<size_t> (count, 1), 1.0e-30));
}

// How far the strongest partial within a semitone of the note's fundamental sits from it, in
// cents either way: the held frames' spectra summed, the peak placed between its bins by a parabola
// through the decibels of its neighbours.
double fundamentalOffsetCents (const Analysis& a)
{
    // Bins a semitone below and above the note, rounded outward so that both ends are included.
    const auto lo = (size_t) std::floor (a.noteHz * std::pow (2.0, -1.0 / 12.0) * (double) fftSize / sampleRate);
    const auto hi = (size_t) std::ceil (a.noteHz * std::pow (2.0, 1.0 / 12.0) * (double) fftSize / sampleRate);
    // Returns NaN when the range reaches the lowest bins or the top of the spectrum, because the
    // parabola reads one bin beyond each end.
    if (lo < 2 || a.spectra.empty() || hi + 1 >= a.spectra[0].size())
        return std::nan ("");
    std::vector<double> power (hi + 2, 0.0);
    // Sums at least one frame even when nothing was held, but never more than exist.
    for (size_t f = 0; f < std::max<size_t> (a.heldFrames(), 1) && f < a.frameCount(); ++f)
        for (auto bin = lo - 1; bin <= hi + 1; ++bin)
            power[bin] += a.spectra[f][bin];
    auto peak = lo;
    for (auto bin = lo; bin <= hi; ++bin)
        peak = power[bin] > power[peak] ? bin : peak;
    const auto db = [&power] (size_t bin) { return 10.0 * std::log10 (std::max (power[bin], 1.0e-30)); };
    // A negative curvature means a true peak; the shift then lies within half a bin. For example,
    // dB values of -10, -4, -10 give a curvature of -12 and a shift of 0.
    const auto curve = db (peak - 1) - 2.0 * db (peak) + db (peak + 1);
    const auto shift = curve < 0.0 ? 0.5 * (db (peak - 1) - db (peak + 1)) / curve : 0.0;
    // The cents are taken as an absolute value, so sharp and flat offsets count alike.
    return std::abs (1200.0 * std::log2 (binHz (peak) + shift * binHz (1)) - 1200.0 * std::log2 (a.noteHz));
}

double pitchSpanOctaves (const Analysis& a)
{
    std::vector<double> found;
    for (auto hz : a.pitch)
        if (hz > 0.0)
            found.push_back (std::log2 (hz));
    // Non-positive entries are frames where no pitch was found; with fewer than four detections
    // the span is 0.
    if (found.size() < 4)
        return 0.0;
    // The spread between the 10th and 90th percentiles of log2 pitch, so a few stray detections do
    // not widen it.
    return percentile (found, 0.9) - percentile (found, 0.1);
}

constexpr int longSpectrumOrder = 15;
constexpr size_t longSpectrumSize = size_t (1) << longSpectrumOrder;
double longSpectrumHz (size_t bin) { return (double) bin * sampleRate / (double) longSpectrumSize; }

// Power per bin of one long spectrum of the sound (0.68 s from 50 ms, Hann windowed): fine enough to
// part the harmonics of a low bass.
std::vector<double> longSpectrum (const std::vector<float>& mid)
{
    // The start is clamped to the length of the signal; anything past the end of mid stays zero in
    // the buffer.
    const auto from = std::min (mid.size(), (size_t) (0.05 * sampleRate));
    std::vector<float> data (2 * longSpectrumSize, 0.0f);
    std::copy (mid.begin() + (long) from, mid.begin() + (long) std::min (mid.size(), from + longSpectrumSize),
               data.begin());
    // Only the first longSpectrumSize samples are windowed; the buffer is twice that size because
    // the frequency-only transform needs the room.
    juce::dsp::WindowingFunction<float> window (longSpectrumSize, juce::dsp::WindowingFunction<float>::hann, false);
    window.multiplyWithWindowingTable (data.data(), longSpectrumSize);
    juce::dsp::FFT (longSpectrumOrder).performFrequencyOnlyForwardTransform (data.data());
    std::vector<double> power (longSpectrumSize / 2 + 1);
    for (size_t bin = 0; bin < power.size(); ++bin)
        power[bin] = (double) data[bin] * data[bin];
    return power;
}

// Share of the energy that lies near a multiple of half a played note (which also counts
// octave-down and fifth layers as harmonic), in the long spectrum.
double harmonicShare (const std::vector<float>& mid, const Phrase& phrase, double noteHz, double maxHz = sampleRate,
                      double toleranceCents = 0.0)
{
    std::vector<double> bases;
    for (auto key : phrase.notes)
        bases.push_back (noteHz * std::pow (2.0, (key - phrase.notes.front()) / 12.0) / 2.0);
    // The tolerance is in units of harmonic number: 0.1 for chords, where bases crowd together,
    // and 0.2 for single notes.
    const auto tolerance = bases.size() > 1 ? 0.1 : 0.2;

    const auto power = longSpectrum (mid);
    double near = 0.0, all = 0.0;
    for (size_t bin = 1; bin < power.size(); ++bin)
    {
        const auto hz = longSpectrumHz (bin);
        // Bins below 0.75 of the lowest base, or above maxHz, are left out of both sums.
        if (hz < 0.75 * bases.front() || hz > maxHz)
            continue;
        // Detuned copies (Fat, unison, chorus) sit a fixed number of cents off every harmonic.
        const auto reach = std::pow (2.0, toleranceCents / 1200.0) - 1.0;
        const auto onHarmonic = std::any_of (bases.begin(), bases.end(),
                                             [&] (double base)
                                             {
                                                 const auto n = std::round (hz / base);
                                                 // Example: a base of 523.25 Hz and a bin at 1600 Hz
                                                 // give a ratio of 3.058, so n = 3 and the distance
                                                 // of 0.058 counts as harmonic under a 0.2 tolerance.
                                                 return std::abs (hz / base - n) <= std::max (tolerance, n * reach);
                                             });
        all += power[bin];
        near += onHarmonic ? power[bin] : 0.0;
    }
    // Returns 0 when no energy falls in range.
    return all > 0.0 ? near / all : 0.0;
}

// Breath and other noise: the share of the energy in the middle half of each gap between the
// note's harmonics (more than a quarter of the note's frequency from every one of them), where
// a tone, however bright or wobbling with vibrato, puts next to nothing; in the long spectrum.
double betweenHarmonicsShare (const std::vector<float>& mid, double noteHz)
{
    const auto power = longSpectrum (mid);
    double between = 0.0, all = 0.0;
    for (size_t bin = 1; bin < power.size(); ++bin)
    {
        const auto hz = longSpectrumHz (bin);
        if (hz < 0.75 * noteHz || hz > 20000.0)
            continue;
        all += power[bin];
        // A bin counts as between harmonics when it is more than 0.25 from the nearest multiple of
        // the note; for example, 1.5 × the note counts.
        between += std::abs (hz / noteHz - std::round (hz / noteHz)) > 0.25 ? power[bin] : 0.0;
    }
    return all > 0.0 ? between / all : 0.0;
}
} // namespace

// The median works on a sorted copy; with an even count it averages the two middle values, and
// with none it gives 0.
double OverStrikes::median() const
{
    if (values.empty())
        return 0.0;
    auto sorted = values;
    std::sort (sorted.begin(), sorted.end());
    const auto half = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[half] : 0.5 * (sorted[half - 1] + sorted[half]);
}

double OverStrikes::lowest() const { return values.empty() ? 0.0 : *std::min_element (values.begin(), values.end()); }

double OverStrikes::highest() const { return values.empty() ? 0.0 : *std::max_element (values.begin(), values.end()); }

namespace
{
void applyPreset (SynthAudioProcessor& processor, const juce::var& record)
{
    // Only ranged parameters whose IDs appear in the record are set; the others keep their
    // defaults. The record must have a parameter object.
    auto* values = presetRecordParameters (record);
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto& value = values->getProperty (ranged->getParameterID());
            if (! value.isVoid())
                ranged->setValueNotifyingHost (ranged->convertTo0to1 ((float) (double) value));
        }
}

} // namespace

std::unique_ptr<SynthAudioProcessor> makePlayer (const juce::var& record, int strike)
{
    auto processor = std::make_unique<SynthAudioProcessor>();
    // The preset is applied before prepareToPlay, so preparation sees the preset's values.
    applyPreset (*processor, record);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    // Noise, Fat jitter, start phases and the arpeggiator's "Random" mode draw random numbers:
    // fixed seeds per strike make every run measure the same strikes. A fresh voice would start
    // its Fat copies together, which only a voice's very first note does in a host.
    for (int i = 0; i < processor->synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (processor->synth.getVoice (i)))
        {
            // Seeds differ per voice and per strike: strike 2, voice 3 gives 1203 for the random
            // sources and 7203 for the Fat phases.
            voice->seedRandomSources (1000 + 100 * strike + i);
            voice->scatterFatPhases (7000 + 100 * strike + i);
        }
    processor->arpeggiator.seedRandom (77 + strike);
    return processor;
}

Rendered play (SynthAudioProcessor& processor, const std::vector<int>& notes, double holdSeconds, double tailSeconds,
               int velocity)
{
    Rendered out;
    // The held part is truncated to whole samples; the tail follows it.
    out.heldSamples = (size_t) (holdSeconds * sampleRate);
    const auto total = out.heldSamples + (size_t) (tailSeconds * sampleRate);
    out.left.reserve (total);
    out.right.reserve (total);

    juce::AudioBuffer<float> buffer (2, blockSize);
    double lowestGain = 1.0;
    for (size_t start = 0; start < total; start += blockSize)
    {
        // The last block may be shorter than blockSize.
        const auto n = (int) std::min<size_t> (blockSize, total - start);
        juce::MidiBuffer midi;
        for (auto note : notes)
        {
            // Every note starts at sample 0 of the first block.
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), 0);
            // The note-off lands in the block that contains the held sample count; with no tail,
            // the hold ends exactly at the render's end, which no block contains, so the notes
            // stay on.
            if (out.heldSamples >= start && out.heldSamples < start + (size_t) n)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), (int) (out.heldSamples - start));
        }
        // Shrinking to a short last block keeps the allocation, and the buffer is cleared every
        // block so that no earlier block's output is fed back in.
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, midi);
        // The limiter holds its lowest gain for 30 ms, longer than a block: its gain at the end
        // of each block catches every reduction.
        lowestGain = std::min (lowestGain, (double) processor.outputLimiter.getGain());
        out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
    }
    // The deepest gain, given as a positive reduction: a gain of 0.5 gives about 6.02 dB.
    out.limiterReductionDb = -decibels (lowestGain);
    return out;
}

bool diesAwayByNature (const juce::String& presetName)
{
    for (const auto* prefix : { "PLUCK - ", "PERC - ", "BELL - ", "KEYS - " })
        if (presetName.startsWith (prefix))
            return true;
    return false;
}

// Presets that die away are matched by their loudest 400 ms; held ones by their gated integrated
// loudness.
double Analysis::matchedLoudness() const { return diesAwayByNature (name) ? loudestMoment : loudness; }

const Phrase& phraseFor (const juce::String& presetName)
{
    for (const auto& phrase : phrases)
        if (presetName.startsWith (juce::String (phrase.prefix) + " - "))
            return phrase;
    // Names without a known prefix get a static fallback phrase, so the returned reference stays
    // valid.
    static const Phrase unknown{ "?", { 60 }, 1.0, 0.3, 1.0 };
    return unknown;
}

// Never more than the frames that exist, even if the hold ran past the render.
size_t Analysis::heldFrames() const { return std::min (frameCount(), framesFor ((double) heldSamples / sampleRate)); }

double Analysis::frameSeconds (size_t frame) const { return (double) (frame * frameHop) / sampleRate; }

double Analysis::centroid (size_t fromFrame, size_t toFrame) const
{
    double weighted = 0.0, sum = 0.0;
    // The end is clamped to the frame count, and bin 0 (DC) is skipped.
    for (auto f = fromFrame; f < std::min (toFrame, frameCount()); ++f)
        for (size_t bin = 1; bin < spectra[f].size(); ++bin)
        {
            weighted += binHz (bin) * spectra[f][bin];
            sum += spectra[f][bin];
        }
    return sum > 0.0 ? weighted / sum : 0.0;
}

double Analysis::centroidAt (double fromSeconds, double toSeconds) const
{
    // Spans at least one frame, even when both times fall in the same frame.
    return centroid (framesFor (fromSeconds), std::max (framesFor (toSeconds), framesFor (fromSeconds) + 1));
}

double Analysis::bandShare (double loHz, double hiHz, size_t fromFrame, size_t toFrame) const
{
    double in = 0.0, all = 0.0;
    for (auto f = fromFrame; f < std::min (toFrame, frameCount()); ++f)
        for (size_t bin = 1; bin < spectra[f].size(); ++bin)
        {
            all += spectra[f][bin];
            in += (binHz (bin) >= loHz && binHz (bin) < hiHz) ? spectra[f][bin] : 0.0;
        }
    return all > 0.0 ? in / all : 0.0;
}

double Analysis::attackSeconds() const
{
    const auto loudest = *std::max_element (levels.begin(), levels.end());
    for (size_t f = 0; f < levels.size(); ++f)
        if (levels[f] >= loudest * std::pow (10.0, -3.0 / 20.0))
            return frameSeconds (f);
    return 0.0;
}

double Analysis::decaySeconds() const
{
    const auto top = (size_t) (std::max_element (levels.begin(), levels.end()) - levels.begin());
    for (auto f = top; f < levels.size(); ++f)
        if (levels[f] <= levels[top] * 0.1)
            return frameSeconds (f - top);
    return -1.0;
}

std::vector<double> Analysis::bandSpectrumDb (size_t fromFrame, size_t toFrame) const
{
    // The edges are computed once; static local initialisation is thread-safe, and the parallel
    // jobs rely on that.
    static const auto edges = bandEdges();
    std::vector<double> power (edges.size() - 1, 0.0);
    for (auto f = fromFrame; f < std::min (toFrame, frameCount()); ++f)
        for (size_t bin = 1; bin < spectra[f].size(); ++bin)
        {
            const auto hz = binHz (bin);
            // upper_bound finds the first edge above hz, so band - 1 is the band whose lower edge
            // is at or below hz; bins below the first edge or above the last are dropped.
            const auto band = (size_t) (std::upper_bound (edges.begin(), edges.end(), hz) - edges.begin());
            if (band >= 1 && band < edges.size())
                power[band - 1] += spectra[f][bin];
        }
    const auto total = std::accumulate (power.begin(), power.end(), 0.0);
    std::vector<double> db;
    for (auto p : power)
        db.push_back (std::max (10.0 * std::log10 (std::max (p / std::max (total, 1.0e-30), 1.0e-30)), -80.0));
    return db;
}

std::vector<double> Analysis::envelopeDb() const
{
    const auto loudest = *std::max_element (levels.begin(), levels.end());
    std::vector<double> db;
    // Groups of five levels become one RMS value relative to the loudest single level, floored at
    // -50 dB; leftover frames at the end are dropped.
    for (size_t f = 0; f + 5 <= levels.size(); f += 5)
    {
        double sum = 0.0;
        for (size_t i = f; i < f + 5; ++i)
            sum += levels[i] * levels[i];
        db.push_back (std::max (decibels (std::sqrt (sum / 5.0)) - decibels (loudest), envelopeFloorDb));
    }
    return db;
}

std::vector<double> kWeightedPower (const std::vector<float>& left, const std::vector<float>& right)
{
    std::vector<double> power (std::min (left.size(), right.size()), 0.0);
    // Power from both channels is summed per sample.
    for (const auto* channel : { &left, &right })
    {
        // The two cascaded biquads are built fresh for each channel, so the state of the left
        // channel's filters does not carry into the right's.
        Biquad shelf{ 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
        Biquad lowCut{ 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
        for (size_t i = 0; i < power.size(); ++i)
        {
            const auto y = lowCut.process (shelf.process ((*channel)[i]));
            power[i] += y * y;
        }
    }
    return power;
}

double loudestMomentLoudness (const std::vector<float>& left, const std::vector<float>& right)
{
    const auto power = kWeightedPower (left, right);
    const auto block = (size_t) (0.4 * sampleRate);
    const auto hop = (size_t) (0.05 * sampleRate);
    double loudest = 1.0e-12;
    // Mean power of 0.4 s blocks every 50 ms; the 1e-12 floor gives about -120.7 for silence or
    // for renders shorter than one block.
    for (size_t start = 0; start + block <= power.size(); start += hop)
        loudest = std::max (loudest,
                            std::accumulate (power.begin() + (long) start, power.begin() + (long) (start + block), 0.0)
                                / (double) block);
    return -0.691 + 10.0 * std::log10 (loudest);
}

double integratedLoudness (const std::vector<float>& left, const std::vector<float>& right)
{
    const auto power = kWeightedPower (left, right);
    const auto block = (size_t) (0.4 * sampleRate);
    // A quarter-block hop means 75% overlap between blocks.
    const auto hop = block / 4;
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= power.size(); start += hop)
        blocks.push_back (std::accumulate (power.begin() + (long) start, power.begin() + (long) (start + block), 0.0)
                          / (double) block);
    auto loudnessOf = [] (double p) { return -0.691 + 10.0 * std::log10 (std::max (p, 1.0e-30)); };
    auto gatedMean = [&] (double gate)
    {
        double sum = 0.0;
        int n = 0;
        for (auto p : blocks)
            if (loudnessOf (p) > gate)
            {
                sum += p;
                ++n;
            }
        return n > 0 ? sum / n : 0.0;
    };
    // Absolute gate at -70; if no block passes it, the render counts as silent at -120.
    const auto ungated = gatedMean (-70.0);
    if (ungated <= 0.0)
        return -120.0;
    // The relative gate sits 10 below the loudness of the absolutely gated mean; the blocks above
    // it are averaged again.
    return loudnessOf (gatedMean (loudnessOf (ungated) - 10.0));
}

namespace
{
std::vector<float> midOf (const Rendered& r)
{
    std::vector<float> mid (r.left.size());
    for (size_t i = 0; i < mid.size(); ++i)
        mid[i] = 0.5f * (r.left[i] + r.right[i]);
    return mid;
}

void measureSpectra (Analysis& a, const std::vector<float>& mid)
{
    juce::dsp::FFT fft (fftOrder);
    juce::dsp::WindowingFunction<float> window (fftSize, juce::dsp::WindowingFunction<float>::hann, false);
    std::vector<float> data (2 * fftSize);
    // One frame starts every frameHop samples and spans fftSize samples, zero-padded at the end;
    // its level is the RMS of its hop only.
    for (size_t start = 0; start < mid.size(); start += frameHop)
    {
        std::fill (data.begin(), data.end(), 0.0f);
        const auto n = std::min (fftSize, mid.size() - start);
        std::copy (mid.begin() + (long) start, mid.begin() + (long) (start + n), data.begin());
        double sum = 0.0;
        for (size_t i = start; i < std::min (start + frameHop, mid.size()); ++i)
            sum += (double) mid[i] * mid[i];
        // The last hop may be shorter, so the divisor is the count of samples actually summed.
        a.levels.push_back (std::sqrt (sum / (double) std::min (frameHop, mid.size() - start)));
        window.multiplyWithWindowingTable (data.data(), fftSize);
        fft.performFrequencyOnlyForwardTransform (data.data());
        std::vector<float> bins (fftSize / 2 + 1);
        for (size_t bin = 0; bin < bins.size(); ++bin)
            bins[bin] = data[bin] * data[bin];
        a.spectra.push_back (std::move (bins));
    }
}
} // namespace

Analysis analyseSpectra (const juce::String& name, const Phrase& phrase, const Rendered& r)
{
    Analysis a;
    a.name = name;
    a.phrase = &phrase;
    a.noteHz = r.noteHz;
    a.heldSamples = r.heldSamples;
    a.totalSamples = r.left.size();
    for (size_t i = 0; i < r.left.size(); ++i)
    {
        // A single non-finite sample in either channel marks the whole render as non-finite.
        a.finite = a.finite && std::isfinite (r.left[i]) && std::isfinite (r.right[i]);
        a.peak = std::max ({ a.peak, (double) std::abs (r.left[i]), (double) std::abs (r.right[i]) });
    }
    a.loudness = integratedLoudness (r.left, r.right);
    a.loudestMoment = loudestMomentLoudness (r.left, r.right);
    a.limiterReductionDb = r.limiterReductionDb;
    measureSpectra (a, midOf (r));
    return a;
}

Analysis analyse (const juce::String& name, const Phrase& phrase, const Rendered& r)
{
    auto a = analyseSpectra (name, phrase, r);
    const auto mid = midOf (r);

    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (size_t i = 0; i < mid.size(); ++i)
    {
        lr += (double) r.left[i] * r.right[i];
        ll += (double) r.left[i] * r.left[i];
        rr += (double) r.right[i] * r.right[i];
    }
    // +1 for identical channels, -1 for inverted ones; a silent channel counts as 1.
    a.correlation = ll > 0.0 && rr > 0.0 ? lr / std::sqrt (ll * rr) : 1.0;
    a.harmonicShare = harmonicShare (mid, phrase, r.noteHz);
    a.breathShare = betweenHarmonicsShare (mid, r.noteHz);

    // Settling starts at 0.4 s, or at half the hold if the hold is shorter than 0.8 s.
    const auto settled = std::min ((size_t) (0.4 * sampleRate), r.heldSamples / 2);
    double settledSum = 0.0;
    for (auto i = settled; i < r.heldSamples; ++i)
        settledSum += (double) mid[i] * mid[i];
    const auto settledRms = std::sqrt (settledSum / (double) std::max<size_t> (1, r.heldSamples - settled));
    // DC is given relative to the settled RMS, floored at 1e-12 so that silence does not divide by
    // zero.
    a.dcShare = std::abs (audioMeasures::dcLevel (mid, settled, r.heldSamples)) / std::max (settledRms, 1.0e-12);

    const auto window50ms = (size_t) (0.05 * sampleRate);
    // One period at 25 Hz plus two samples: each 1024-sample analysis window needs this much
    // beyond its end, and must fit inside the held part.
    const auto reach = (size_t) (sampleRate / 25.0) + 2;
    for (size_t start = 0; start + 1024 + reach < std::min (r.heldSamples, mid.size()); start += window50ms)
        a.pitch.push_back (audioMeasures::fundamentalFrequency (mid, start, sampleRate, 1024, 25.0, 4000.0));
    return a;
}

juce::Array<juce::var> bankRecords()
{
    // An environment variable can name a bank file to read instead of the factory presets.
    const auto path = juce::SystemStats::getEnvironmentVariable ("TARNWICK_BANK_FILE", {});
    if (path.isEmpty())
        return readFactoryPresets();
    juce::Array<juce::var> records;
    const auto text = juce::File (path).loadFileAsString();
    readPresetDocument (text.toRawUTF8(), text.getNumBytesAsUTF8(), records);
    return records;
}

void forEachPresetInParallel (const PresetJob& job, const NameFilter& include, const RecordChange& change, int strikes)
{
    auto records = bankRecords();
    // Changes are applied to every record before any player is made, so all strikes play the
    // changed record.
    if (change)
        for (auto& record : records)
            record = change (record);
    // Between one and eight workers; hardware_concurrency may report 0, which the clamp turns into
    // 1.
    const auto workers = (size_t) juce::jlimit (1, 8, (int) std::thread::hardware_concurrency());

    // Each worker slot plays one strike of one preset at a time; as soon as one finishes, the
    // calling thread makes the next player (and lets the finished one go) and starts it in that
    // slot, so a long phrase never holds up the short ones beside it.
    std::vector<std::unique_ptr<SynthAudioProcessor>> players (workers);
    std::vector<std::thread> threads (workers);
    std::mutex mutex;
    std::condition_variable slotFreed;
    std::vector<size_t> freeSlots;
    for (size_t slot = 0; slot < workers; ++slot)
        freeSlots.push_back (slot);

    for (int i = 0; i < records.size(); ++i)
    {
        if (include && ! include (presetRecordName (records[i])))
            continue;
        for (int strike = 0; strike < strikes; ++strike)
        {
            size_t slot = 0;
            {
                std::unique_lock<std::mutex> lock (mutex);
                // Blocks until some worker has handed its slot back.
                slotFreed.wait (lock, [&] { return ! freeSlots.empty(); });
                slot = freeSlots.back();
                freeSlots.pop_back();
            }
            // The old thread must be joined before its player is replaced, because that thread may
            // still be using the player.
            if (threads[slot].joinable())
                threads[slot].join();
            // Players are made on the calling thread; assigning one frees the previous player of
            // this slot.
            players[slot] = makePlayer (records[i], strike);
            // Captures records, job, players and the synchronisation state by reference (all
            // outlive the threads because of the final joins), and the slot, preset and strike by
            // value.
            threads[slot] = std::thread (
                [&, slot, i, strike]
                {
                    job ((size_t) i, strike, records[i], *players[slot]);
                    {
                        const std::lock_guard<std::mutex> lock (mutex);
                        freeSlots.push_back (slot);
                    }
                    // Notified after the lock is released, so the woken caller can take the mutex
                    // at once.
                    slotFreed.notify_one();
                });
        }
    }
    for (auto& thread : threads)
        if (thread.joinable())
            thread.join();
}

int phraseVelocity()
{
    const auto text = juce::SystemStats::getEnvironmentVariable ("TARNWICK_BANK_VELOCITY", {});
    // Defaults to 100; text is clamped to 1..127, so non-numeric text (which reads as 0) becomes
    // 1.
    return text.isEmpty() ? 100 : juce::jlimit (1, 127, text.getIntValue());
}

namespace
{
// The phrase's keys, transposed, and the lowest one's fundamental with the preset's octave.
Rendered playPhrase (SynthAudioProcessor& player, const juce::var& record, const Phrase& phrase, int transpose,
                     int velocity, double tailSeconds)
{
    auto keys = phrase.notes;
    for (auto& key : keys)
        key += transpose;
    auto rendered = play (player, keys, phrase.holdSeconds, tailSeconds, velocity);
    // The pitch is taken from the first key after transposing, with the preset's own octave.
    rendered.noteHz = keyHz (keys.front(), octaveOf (record));
    return rendered;
}

// A bank of strikes, each preset's list sized before the renders write into it from many threads.
std::vector<Strikes> emptyBank (const NameFilter& include, int strikes)
{
    const auto records = bankRecords();
    // Sized to every record; presets outside the filter keep empty lists, so bank[i] always
    // matches record i.
    std::vector<Strikes> bank ((size_t) records.size());
    for (int i = 0; i < records.size(); ++i)
        if (! include || include (presetRecordName (records[i])))
            bank[(size_t) i].resize ((size_t) strikes);
    return bank;
}
} // namespace

std::vector<Strikes> renderBank (int transpose, const NameFilter& include, const RecordChange& change, int strikes)
{
    auto bank = emptyBank (include, strikes);
    const auto velocity = phraseVelocity();
    forEachPresetInParallel (
        [&bank, transpose, velocity] (size_t i, int strike, const juce::var& record, SynthAudioProcessor& player)
        {
            const auto name = presetRecordName (record);
            const auto& phrase = phraseFor (name);
            // Each job writes only bank[i][strike], whose slot was created in advance by
            // emptyBank.
            bank[i][(size_t) strike] =
                analyse (name, phrase, playPhrase (player, record, phrase, transpose, velocity, phrase.tailSeconds));
        },
        include, change, strikes);
    return bank;
}

OverStrikes overStrikes (const Strikes& strikes, const std::function<double (const Analysis&)>& figure)
{
    OverStrikes over;
    for (const auto& a : strikes)
        over.values.push_back (figure (a));
    return over;
}

namespace
{
juce::StringArray modulationDepthIds()
{
    juce::StringArray ids;
    for (int n = 1; n <= 4; ++n)
    {
        ids.add ("lfo" + juce::String (n) + "Depth");
        ids.add ("modEnv" + juce::String (n) + "Depth");
    }
    return ids;
}
} // namespace

juce::var withoutModulation (const juce::var& record)
{
    auto copy = juce::JSON::parse (juce::JSON::toString (record));
    // Records without a parameter object come back unchanged.
    if (auto* values = presetRecordParameters (copy))
        for (const auto& id : modulationDepthIds())
            values->setProperty (id, 0.0);
    return copy;
}

bool hasModulation (const juce::var& record)
{
    auto* values = presetRecordParameters (record);
    for (int n = 1; n <= 4; ++n)
        for (const auto* kind : { "lfo", "modEnv" })
        {
            const auto prefix = juce::String (kind) + juce::String (n);
            const auto depth = (double) values->getProperty (prefix + "Depth");
            const auto target = (int) (double) values->getProperty (prefix + "Target");
            const auto enabled = values->getProperty (prefix + "Enable");
            // A modulator counts only if its depth is non-zero, its target is not 0, and its
            // enable is absent or non-zero; the record must have a parameter object.
            if (std::abs (depth) > 1.0e-6 && target != 0 && (enabled.isVoid() || (double) enabled != 0.0))
                return true;
        }
    return false;
}

double modulationEffectDb (const Analysis& modulated, const Analysis& unmodulated)
{
    const auto frames = std::min (modulated.frameCount(), unmodulated.frameCount());
    // Compares only the frames both renders share, and only bins below 16 kHz.
    const auto top = std::min (modulated.spectra.empty() ? size_t (0) : modulated.spectra[0].size(),
                               (size_t) (16000.0 * (double) fftSize / sampleRate));
    double loudest = 1.0e-30;
    for (size_t f = 0; f < frames; ++f)
        for (size_t bin = 1; bin < top; ++bin)
            loudest = std::max (loudest, (double) modulated.spectra[f][bin]);
    // Power is given relative to the modulated render's loudest bin and floored at -60 dB, so bins
    // that are silent in both renders can be skipped.
    auto db = [loudest] (float power)
    { return std::max (10.0 * std::log10 (std::max ((double) power / loudest, 1.0e-30)), -60.0); };

    const auto step = framesFor (0.25);
    double most = 0.0;
    // In each quarter-second group, the RMS difference over the bins where either render is above
    // the floor; the result is the largest such group value.
    for (size_t from = 0; from + step <= frames; from += step)
    {
        double sum = 0.0;
        size_t heard = 0;
        for (auto f = from; f < from + step; ++f)
            for (size_t bin = 1; bin < top; ++bin)
            {
                const auto a = db (modulated.spectra[f][bin]), b = db (unmodulated.spectra[f][bin]);
                if (std::max (a, b) > -60.0)
                {
                    sum += (a - b) * (a - b);
                    ++heard;
                }
            }
        if (heard > 0)
            most = std::max (most, std::sqrt (sum / (double) heard));
    }
    return most;
}

std::vector<OverStrikes> modulationEffects (const std::vector<Strikes>& bank, int transpose)
{
    // Records are read afresh and matched to the bank by index, so the bank must come from the
    // same bank source.
    const auto records = bankRecords();
    std::vector<OverStrikes> effects (bank.size());
    juce::StringArray modulated;
    size_t strikes = 0;
    for (size_t i = 0; i < bank.size(); ++i)
        if (! bank[i].empty() && hasModulation (records[(int) i]))
        {
            effects[i].values.resize (bank[i].size());
            modulated.add (presetRecordName (records[(int) i]));
            strikes = std::max (strikes, bank[i].size());
        }
    forEachPresetInParallel (
        [&bank, &effects, transpose] (size_t i, int strike, const juce::var& record, SynthAudioProcessor& player)
        {
            const auto name = presetRecordName (record);
            const auto& phrase = phraseFor (name);
            // Replays with the same transpose and phrase as the bank; makePlayer seeds by strike,
            // so the modulated and unmodulated renders of a strike share their random draws.
            const auto rendered = playPhrase (player, record, phrase, transpose, phraseVelocity(), phrase.tailSeconds);
            effects[i].values[(size_t) strike] =
                modulationEffectDb (bank[i][(size_t) strike], analyseSpectra (name, phrase, rendered));
        },
        [&modulated] (const juce::String& name) { return modulated.contains (name); }, withoutModulation,
        (int) strikes);
    return effects;
}

OverStrikes strikeToStrikeDb (const Strikes& strikes)
{
    OverStrikes over;
    // Each strike is compared with the next, the last with the first; a single strike gives no
    // values.
    for (size_t s = 0; strikes.size() > 1 && s < strikes.size(); ++s)
        over.values.push_back (modulationEffectDb (strikes[s], strikes[nextStrike (s, strikes.size())]));
    return over;
}

namespace
{
// The pitch track's median over a held single note against the key, in semitones.
double pitchOffset (const juce::var& record, int key)
{
    constexpr double hold = 1.0;
    // A player at the default strike, rendering one note held 1 s with no tail.
    auto player = makePlayer (record);
    const auto mid = midOf (play (*player, { key }, hold, 0.0));
    constexpr size_t window = 2048;
    const auto reach = (size_t) (sampleRate / 25.0) + 2;
    std::vector<double> found;
    // 2048-sample windows every 50 ms from 0.1 s, each with the 25 Hz reach after it still inside
    // the render.
    for (auto start = (size_t) (0.1 * sampleRate); start + window + reach < mid.size();
         start += (size_t) (0.05 * sampleRate))
        if (const auto hz = audioMeasures::fundamentalFrequency (mid, start, sampleRate, window, 25.0, 4000.0);
            hz > 0.0)
            found.push_back (hz);
    // Fewer than three detections gives NaN rather than a guess.
    if (found.size() < 3)
        return std::nan ("");
    // For example, a median of 220 Hz against a key at 440 Hz gives -12 semitones.
    return 12.0 * std::log2 (percentile (found, 0.5) / keyHz (key, octaveOf (record)));
}
} // namespace

namespace
{
// One note at C6 without arpeggiator, modulators and time effects (the tone itself): the share of
// its energy below 20 kHz off its harmonics, dB. Partials above 20 kHz may fold back above 20 kHz.
double highNoteNonHarmonicDb (const juce::var& record)
{
    constexpr int keyC6 = 84;
    auto fresh = makePlayer (record);
    for (auto* id : { "arpEnable", "reverbEnable", "delayEnable", "modEnable" })
        if (auto* parameter = fresh->apvts.getParameter (id))
            parameter->setValueNotifyingHost (0.0f);
    for (int n = 1; n <= 4; ++n)
        for (const auto& id : { "lfo" + juce::String (n) + "Depth", "modEnv" + juce::String (n) + "Depth" })
            if (auto* parameter = fresh->apvts.getParameter (id))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.0f));
    const auto mid = midOf (play (*fresh, { keyC6 }, 1.0, 0.0));
    static const Phrase single{ "", { keyC6 }, 1.0, 0.0, 1.0 };
    // Energy above 20 kHz is left out, and a 50-cent tolerance per harmonic absorbs detuned
    // copies.
    const auto share = harmonicShare (mid, single, keyHz (keyC6, octaveOf (record)), 20000.0, 50.0);
    // For example, a harmonic share of 0.99 gives -20 dB; the floor keeps a fully harmonic tone
    // finite at -120 dB.
    return 10.0 * std::log10 (std::max (1.0 - share, 1.0e-12));
}

// Per strike s: the figure of over's strike s against under's strike s + 1 (the last against the first).
OverStrikes againstNextStrike (const OverStrikes& over, const OverStrikes& under,
                               const std::function<double (double over, double under)>& compare)
{
    OverStrikes result;
    // Uses the shorter list, and nextStrike wraps within that length.
    const auto n = std::min (over.values.size(), under.values.size());
    for (size_t s = 0; s < n; ++s)
        result.values.push_back (compare (over.values[s], under.values[nextStrike (s, n)]));
    return result;
}
} // namespace

OverStrikes Probe::velocityBrightening() const
{
    // The soft centroid is floored at 1 Hz so that a silent soft render does not divide by zero.
    return againstNextStrike (hardCentroid, softCentroid,
                              [] (double hard, double soft) { return hard / std::max (soft, 1.0); });
}

OverStrikes Probe::velocityLevelDb() const
{
    return againstNextStrike (hardLoudness, softLoudness, [] (double hard, double soft) { return hard - soft; });
}

std::vector<Probe> probeBank (const NameFilter& include, unsigned kinds)
{
    // One probe per record; every strike list is sized for strikeCount before any job writes into
    // it.
    std::vector<Probe> probes ((size_t) bankRecords().size());
    for (auto& probe : probes)
        for (auto* over : { &probe.chordLimiterDb, &probe.softCentroid, &probe.hardCentroid, &probe.softLoudness,
                            &probe.hardLoudness })
            over->values.resize ((size_t) strikeCount);
    forEachPresetInParallel (
        [&probes, kinds] (size_t i, int strike, const juce::var& record, SynthAudioProcessor& player)
        {
            const auto name = presetRecordName (record);
            const auto& phrase = phraseFor (name);
            auto& probe = probes[i];
            const auto s = (size_t) strike;

            if ((kinds & probeChordLimiter) != 0)
            {
                // Pad and drone presets get a four-note chord, the others three notes, all held
                // for the phrase's full hold.
                const auto manyNotes = name.startsWith ("PAD - ") || name.startsWith ("DRONE - ");
                const auto chord = manyNotes ? std::vector<int>{ 48, 52, 55, 60 } : std::vector<int>{ 48, 52, 55 };
                probe.chordLimiterDb.values[s] =
                    play (player, chord, phrase.fullHoldSeconds, phrase.tailSeconds).limiterReductionDb;
            }

            // The pitch and high-note probes run once per preset, on strike 0 only.
            if (strike == 0 && (kinds & probePitch) != 0)
                for (auto key : pitchProbeKeys)
                    probe.pitchOffsets.push_back (pitchOffset (record, key));

            if (strike == 0 && (kinds & probeHighNote) != 0)
                probe.highNonHarmonicDb = highNoteNonHarmonicDb (record);

            if ((kinds & probeVelocity) != 0)
                for (auto velocity : { 40, 127 })
                {
                    // Each velocity gets its own fresh player seeded for the same strike, so the
                    // second render does not start from the state the first one left.
                    auto fresh = makePlayer (record, strike);
                    auto rendered = play (*fresh, phrase.notes, phrase.holdSeconds, 0.0, velocity);
                    rendered.noteHz = keyHz (phrase.notes.front(), octaveOf (record));
                    const auto a = analyseSpectra (name, phrase, rendered);
                    (velocity == 40 ? probe.softCentroid : probe.hardCentroid).values[s] =
                        a.centroid (0, a.heldFrames());
                    (velocity == 40 ? probe.softLoudness : probe.hardLoudness).values[s] = a.loudestMoment;
                }
        },
        include);
    return probes;
}

namespace
{
// Parts of a stretch or a 50 ms block further down than this under a sound's loudest are masked
// by what sounds with them, or lost in the room, and are not compared.
constexpr double heardRangeDb = 40.0;
// Only moments where a sound is within this of its loudest have a colour worth comparing.
constexpr double soundingRangeDb = 30.0;
// A change of brightness of a twelfth of an octave (6 %) is about the smallest a listener notices,
// as 1 dB is for level; so one octave of centroid counts as 12 dB.
constexpr double centroidDbPerOctave = 12.0;

double rootMeanSquare (double sumOfSquares, size_t count)
{
    // An empty set gives 0 rather than a division by zero.
    return count > 0 ? std::sqrt (sumOfSquares / (double) count) : 0.0;
}

double stretchLevelDb (const Analysis& a, size_t from, size_t to)
{
    double sum = 0.0;
    for (auto f = from; f < to; ++f)
        sum += a.levels[f] * a.levels[f];
    // An empty stretch is treated as one frame long, so the division stays finite.
    return decibels (std::sqrt (sum / (double) std::max<size_t> (1, to - from)));
}

// Third-octave spectra of quarter-second stretches, each against its own loudest band: the colour
// at each moment, apart from how loud the moment is (the envelope's part).
double colourDistance (const PairFeatures& a, const PairFeatures& b)
{
    // Compares only the stretches both sounds have.
    const auto stretches = std::min (a.colours.size(), b.colours.size());
    auto loudestOf = [stretches] (const PairFeatures& x)
    {
        // Each sound's loudest stretch; -300 is a start below any real level.
        return std::accumulate (x.stretchLevelsDb.begin(), x.stretchLevelsDb.begin() + (long) stretches, -300.0,
                                [] (double m, double level) { return std::max (m, level); });
    };
    const auto loudestA = loudestOf (a), loudestB = loudestOf (b);
    double sum = 0.0;
    size_t count = 0;
    for (size_t k = 0; k < stretches; ++k)
    {
        // A stretch is skipped only when both sounds are more than 30 dB below their own loudest.
        if (a.stretchLevelsDb[k] < loudestA - soundingRangeDb && b.stretchLevelsDb[k] < loudestB - soundingRangeDb)
            continue;
        const auto& x = a.colours[k];
        const auto& y = b.colours[k];
        for (size_t band = 0; band < x.size(); ++band)
            sum += (x[band] - y[band]) * (x[band] - y[band]);
        // The count grows by the number of bands, so the result is an RMS per band.
        count += x.size();
    }
    return rootMeanSquare (sum, count);
}

// Level over time in 50 ms blocks, each sound against its own loudest block: attack, decay,
// rhythm and tremolo, apart from overall level.
double envelopeDistance (const std::vector<double>& x, const std::vector<double>& y)
{
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < std::min (x.size(), y.size()); ++i)
        if (std::max (x[i], y[i]) > envelopeFloorDb)
        {
            sum += (x[i] - y[i]) * (x[i] - y[i]);
            ++count;
        }
    return rootMeanSquare (sum, count);
}

// Brightness over time: the power-weighted centroid of each 50 ms block where both sound, in
// octaves apart, on the scale above.
double centroidDistance (const PairFeatures& a, const PairFeatures& b)
{
    const auto& x = a.envelope;
    const auto& y = b.envelope;
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < std::min (x.size(), y.size()); ++i)
        if (x[i] > -soundingRangeDb && y[i] > -soundingRangeDb)
        {
            // Centroids are floored at 1 Hz; 2000 Hz against 1000 Hz is one octave, which the
            // scale turns into 12 dB.
            const auto octaves = std::log2 (std::max (a.centroids[i], 1.0) / std::max (b.centroids[i], 1.0));
            sum += octaves * octaves;
            ++count;
        }
    return centroidDbPerOctave * rootMeanSquare (sum, count);
}
} // namespace

double PairDistance::total() const
{
    // The three distances add as orthogonal components: 3, 4 and 0 give 5.
    return std::sqrt (colourDb * colourDb + envelopeDb * envelopeDb + centroidDb * centroidDb);
}

PairFeatures pairFeatures (const Analysis& a)
{
    PairFeatures features;
    const auto step = framesFor (0.25);
    // Quarter-second stretches; a partial stretch at the end is dropped.
    for (size_t from = 0; from + step <= a.frameCount(); from += step)
    {
        features.stretchLevelsDb.push_back (stretchLevelDb (a, from, from + step));
        auto bands = a.bandSpectrumDb (from, from + step);
        const auto top = *std::max_element (bands.begin(), bands.end());
        for (auto& band : bands)
            band = std::max (band - top, -heardRangeDb);
        features.colours.push_back (std::move (bands));
    }
    features.envelope = a.envelopeDb();
    const auto block = framesFor (0.05);
    // One centroid per envelope entry, over the matching run of frames.
    for (size_t i = 0; i < features.envelope.size(); ++i)
        features.centroids.push_back (a.centroid (i * block, (i + 1) * block));
    return features;
}

std::vector<PairFeatures> pairFeatures (const Strikes& strikes)
{
    std::vector<PairFeatures> features;
    for (const auto& a : strikes)
        features.push_back (pairFeatures (a));
    return features;
}

PairDistance comparePair (const PairFeatures& a, const PairFeatures& b)
{
    return { colourDistance (a, b), envelopeDistance (a.envelope, b.envelope), centroidDistance (a, b) };
}

PairDistance comparePair (const Analysis& a, const Analysis& b)
{
    return comparePair (pairFeatures (a), pairFeatures (b));
}

double pairDistance (const Analysis& a, const Analysis& b) { return comparePair (a, b).total(); }

OverStrikes pairDistances (const std::vector<PairFeatures>& a, const std::vector<PairFeatures>& b)
{
    OverStrikes over;
    // Strike s of one list is compared with strike s of the other, for the strikes both lists
    // have.
    for (size_t s = 0; s < std::min (a.size(), b.size()); ++s)
        over.values.push_back (comparePair (a[s], b[s]).total());
    return over;
}

OverStrikes selfDistances (const std::vector<PairFeatures>& strikes)
{
    OverStrikes over;
    for (size_t s = 0; strikes.size() > 1 && s < strikes.size(); ++s)
        over.values.push_back (comparePair (strikes[s], strikes[nextStrike (s, strikes.size())]).total());
    return over;
}

bool writeSpectrogram (const Analysis& a, const juce::File& png)
{
    constexpr int height = 256;
    // Short renders use two-pixel columns so that the image stays readable.
    const auto columnWidth = a.frameCount() < 400 ? 2 : 1;
    const auto width = (int) a.frameCount() * columnWidth;
    if (width == 0)
        return false;
    juce::Image image (juce::Image::RGB, width, height, true);
    const auto lowest = std::log2 (20.0), highest = std::log2 (20000.0);
    for (int x = 0; x < width; ++x)
    {
        const auto& bins = a.spectra[(size_t) (x / columnWidth)];
        for (int y = 0; y < height; ++y)
        {
            // Rows map to frequency on a log scale from 20 Hz at the bottom to 20 kHz at the top.
            const auto hz = std::pow (2.0, lowest + (highest - lowest) * (height - 1 - y) / (double) (height - 1));
            // Takes the nearest bin, clamped to the top bin.
            const auto bin = std::min (bins.size() - 1, (size_t) std::lround (hz * (double) fftSize / sampleRate));
            // Full scale: a sine of amplitude 1 puts (fftSize / 4)^2 into its bin.
            const auto db =
                10.0 * std::log10 (std::max ((double) bins[bin], 1.0e-30)) - 20.0 * std::log10 (fftSize / 4.0);
            // -96 dB maps to 0 and 0 dB to 1; hue runs from 0.7 down to 0 as the level rises.
            const auto v = (float) juce::jlimit (0.0, 1.0, (db + 96.0) / 96.0);
            image.setPixelAt (x, y, juce::Colour::fromHSV (0.7f - 0.7f * v, 0.9f, v, 1.0f));
        }
    }
    // FileOutputStream appends to an existing file, so the old image is deleted first.
    png.deleteFile();
    juce::FileOutputStream out (png);
    juce::PNGImageFormat format;
    return out.openedOk() && format.writeImageToStream (image, out);
}

std::vector<Claim> readClaims (const juce::File& file)
{
    std::vector<Claim> claims;
    const auto document = juce::JSON::parse (file);
    // A document without a claims array gives an empty list.
    if (auto* list = document.getProperty ("claims", {}).getArray())
        for (const auto& entry : *list)
        {
            Claim c;
            c.name = entry.getProperty ("name", {}).toString();
            c.text = entry.getProperty ("claim", {}).toString();
            c.measure = entry.getProperty ("measure", {}).toString();
            // Absent bounds default to values that constrain nothing: atLeast to -1e300 and atMost
            // to 1e300.
            c.lo = entry.getProperty ("lo", 0.0);
            c.hi = entry.getProperty ("hi", 0.0);
            c.atLeast = entry.getProperty ("atLeast", -1.0e300);
            c.atMost = entry.getProperty ("atMost", 1.0e300);
            if (auto* exempt = entry.getProperty ("exempt", {}).getArray())
                for (const auto& check : *exempt)
                    c.exempt.add (check.toString());
            claims.push_back (c);
        }
    return claims;
}

OverStrikes measureClaim (const Strikes& strikes, const Claim& claim)
{
    return overStrikes (strikes, [&claim] (const Analysis& a) { return measureClaim (a, claim); });
}

double measureClaim (const Analysis& a, const Claim& c)
{
    if (c.measure == "brightening")
        return a.centroidAt (0.8, 1.2) / std::max (a.centroidAt (0.03, 0.15), 1.0);
    if (c.measure == "sweep")
        return centroidSweep (a);
    if (c.measure == "flickerDb")
        return levelFlicker (a, framesFor (a.attackSeconds()));
    // Over the second half of the hold, when the envelopes have settled: beats, tremolo, wobble.
    if (c.measure == "heldFlickerDb")
        return levelFlicker (a, a.heldFrames() / 2);
    if (c.measure == "evolutionDb")
        return spectralEvolution (a);
    if (c.measure == "pitchSpanOctaves")
        return pitchSpanOctaves (a);
    if (c.measure == "harmonicShare")
        return a.harmonicShare;
    if (c.measure == "decaySeconds")
        return a.decaySeconds() < 0.0 ? 1.0e9 : a.decaySeconds();
    if (c.measure == "correlation")
        return a.correlation;
    if (c.measure == "bandShare")
        return a.bandShare (c.lo, c.hi, 0, a.heldFrames());
    if (c.measure == "heldCentroidHz")
        return a.centroid (a.heldFrames() / 2, a.heldFrames());
    if (c.measure == "breathShare")
        return a.breathShare;
    if (c.measure == "clickDb")
        return onsetClickDb (a);
    if (c.measure == "fundamentalOffsetCents")
        return fundamentalOffsetCents (a);
    // An unknown measure name gives NaN.
    return std::nan ("");
}
} // namespace bankRender
