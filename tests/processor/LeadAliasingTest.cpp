#include <gtest/gtest.h>

#include "engine/filter/VoiceDrive.h"
#include "engine/voice/SynthVoice.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetDocument.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// Aliasing of driven and synced leads at C6, through the processor: the strongest partial that is
// not a harmonic of the note, against the note's fundamental. Vibrato is off so that the
// harmonics stay on their bins; delay and reverb are off.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int c6 = 84;

struct Variant
{
    const char* name;
    std::function<void (juce::AudioProcessorValueTreeState&)> change;
};

void setPlain (juce::AudioProcessorValueTreeState& state, const char* id, float value)
{
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

std::vector<float> playHeldNote (const juce::var& record, const Variant& variant)
{
    auto processor = std::make_unique<SynthAudioProcessor>();
    auto* values = presetRecordParameters (record);
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (
                ranged->convertTo0to1 ((float) (double) values->getProperty (ranged->getParameterID())));
    setPlain (processor->apvts, "lfo1Depth", 0.0f);
    setPlain (processor->apvts, "lfo2Depth", 0.0f);
    setPlain (processor->apvts, "arpEnable", 0.0f);
    // Delay and reverb are linear and make no aliasing, but their echoes of the note's start
    // spread over the spectrum.
    setPlain (processor->apvts, "delayEnable", 0.0f);
    setPlain (processor->apvts, "reverbEnable", 0.0f);
    if (variant.change)
        variant.change (processor->apvts);
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);
    for (int i = 0; i < processor->synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (processor->synth.getVoice (i)))
            voice->seedRandomSources (1000 + i);

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int start = 0; start < (int) rate; start += blockSize)
    {
        juce::MidiBuffer midi;
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, c6, (juce::uint8) 100), 0);
        buffer.clear();
        processor->processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return out;
}

// The strongest partial between 100 Hz and 20 kHz that lies off every harmonic of f0, against the
// fundamental, in dB, from a Blackman-Harris-windowed spectrum of the held note. "Off" is farther
// than 40 Hz plus 7 cents of the harmonic (the leads detune their second oscillator by up to 10
// cents); at C6 and 48 kHz the folded partials land 139 Hz from the harmonics.
double aliasingDb (const std::vector<float>& x, double f0)
{
    constexpr int order = 15;
    constexpr int size = 1 << order;
    const int from = (int) (0.3 * rate);
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    for (int i = 0; i < size; ++i)
    {
        const double t = 2.0 * juce::MathConstants<double>::pi * i / size;
        const double w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2 * t) - 0.01168 * std::cos (3 * t);
        data[(size_t) i] = (float) (w * x[(size_t) (from + i)]);
    }
    fft.performFrequencyOnlyForwardTransform (data.data());

    const double binHz = rate / size;
    double fundamental = 0.0, strongest = 1.0e-30;
    for (int b = 1; b < size / 2; ++b)
    {
        const double hz = b * binHz;
        const double p = (double) data[(size_t) b] * data[(size_t) b];
        const double n = std::round (hz / f0);
        if (std::abs (hz - f0) < 20.0)
            fundamental = std::max (fundamental, p);
        else if (hz > 100.0 && hz < 20000.0 && (n < 1.0 || std::abs (hz - n * f0) > 40.0 + 0.004 * n * f0))
            strongest = std::max (strongest, p);
    }
    return 10.0 * std::log10 (strongest / std::max (fundamental, 1.0e-30));
}

void withoutDrives (juce::AudioProcessorValueTreeState& s)
{
    setPlain (s, "drive", 0.0f);
    setPlain (s, "f2Drive", 0.0f);
}

void classicForSync (juce::AudioProcessorValueTreeState& s)
{
    for (auto* id : { "osc1Table", "osc2Table", "osc3Table" })
        if (s.getRawParameterValue (id)->load() == 9.0f) // "Sync"
            setPlain (s, id, 1.0f); // "Classic"
}

void withoutGrit (juce::AudioProcessorValueTreeState& s) { setPlain (s, "gritEnable", 0.0f); }

const Variant variants[] = {
    { "as is", {} },
    { "no drive", withoutDrives },
    { "Classic for Sync", classicForSync },
    { "no grit", withoutGrit },
    { "neither",
      [] (auto& s)
      {
          withoutDrives (s);
          classicForSync (s);
          withoutGrit (s);
      } },
};

const char* const leads[] = { "LEAD - Sync Screamer", "LEAD - Dirty Presence", "LEAD - Volt", "LEAD - Elastic Signal" };

juce::var findPreset (const juce::Array<juce::var>& records, const char* name)
{
    for (const auto& record : records)
        if (presetRecordName (record) == name)
            return record;
    return {};
}
} // namespace

// The oscillators, filters and effects of the leads fold nothing back at C6 once the drives and
// the "Sync" table are out of the way: whatever aliasing the leads have comes from those two.
// TARNWICK_ALIASING=1 prints each lead as it is, without its drive, with "Classic" for "Sync",
// without grit, and without all of them.
TEST (LeadAliasing, LeadsAtC6AreCleanWithoutTheirDrivesAndSyncTable)
{
    const auto records = readFactoryPresets();
    const double f0 = 440.0 * std::exp2 ((c6 - 69) / 12.0);
    const bool print = std::getenv ("TARNWICK_ALIASING") != nullptr;
    for (const char* name : leads)
    {
        const auto record = findPreset (records, name);
        ASSERT_FALSE (record.isVoid()) << name;
        for (const auto& variant : variants)
        {
            const bool neither = juce::String (variant.name) == "neither";
            if (! (print || neither))
                continue;
            const auto db = aliasingDb (playHeldNote (record, variant), f0);
            if (print)
                std::printf ("%-24s %-18s %7.1f dB\n", name, variant.name, db);
            if (neither)
            {
                EXPECT_LT (db, -80.0) << name;
            }
        }
    }
}

namespace
{
// A band-limited saw at C6 (every harmonic below 20 kHz), as the drive stage sees a lead.
std::vector<float> bandLimitedSaw (double f0, int numSamples)
{
    std::vector<float> x ((size_t) numSamples, 0.0f);
    for (int n = 1; n * f0 < 20000.0; ++n)
        for (int i = 0; i < numSamples; ++i)
            x[(size_t) i] += (float) (0.5 / n * std::sin (2.0 * juce::MathConstants<double>::pi * n * f0 * i / rate));
    return x;
}

// A half-band low-pass of 2 taps + 1 around its centre, Kaiser-windowed: at twice the rate it
// passes below a quarter of that rate and stops above.
std::vector<double> halfBand (int taps)
{
    const int half = taps / 2;
    std::vector<double> h ((size_t) taps);
    const double beta = 7.0;
    const auto bessel = [] (double x)
    {
        double s = 1.0, t = 1.0;
        for (int k = 1; k < 30; ++k)
        {
            t *= (x / (2.0 * k)) * (x / (2.0 * k));
            s += t;
        }
        return s;
    };
    for (int n = -half; n <= half; ++n)
    {
        const double sinc =
            n == 0 ? 0.5 : std::sin (juce::MathConstants<double>::pi * n / 2.0) / (juce::MathConstants<double>::pi * n);
        const double r = (double) n / half;
        h[(size_t) (n + half)] = sinc * bessel (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / bessel (beta);
    }
    return h;
}

std::vector<float> driven (const std::vector<float>& x, float amount, int type, int taps)
{
    VoiceDrive drive;
    drive.setSampleRate (taps > 0 ? 2.0 * rate : rate);
    std::vector<float> y (x.size());
    if (taps == 0)
    {
        for (size_t i = 0; i < x.size(); ++i)
            y[i] = (float) drive.process (x[i], amount, type);
        return y;
    }
    const auto h = halfBand (taps);
    std::vector<double> up (2 * x.size(), 0.0), shaped (2 * x.size(), 0.0);
    for (size_t i = 0; i < x.size(); ++i)
        up[2 * i] = 2.0 * x[i];
    const auto filter = [&h] (const std::vector<double>& in, size_t i)
    {
        double sum = 0.0;
        for (size_t k = 0; k < h.size(); ++k)
            if (i >= k)
                sum += h[k] * in[i - k];
        return sum;
    };
    for (size_t i = 0; i < up.size(); ++i)
        shaped[i] = drive.process (filter (up, i), amount, type);
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = (float) filter (shaped, 2 * i);
    return y;
}
} // namespace

// The drive stage alone on a band-limited saw at C6: as it runs, and run at twice the rate
// between two half-band filters (a trial of oversampling, not the engine's code).
TEST (LeadAliasing, DriveShapesAloneAtOnceAndTwiceTheRate)
{
    if (std::getenv ("TARNWICK_ALIASING") == nullptr)
        GTEST_SKIP() << "figures only";
    const double f0 = 440.0 * std::exp2 ((c6 - 69) / 12.0);
    const auto saw = bandLimitedSaw (f0, (int) rate);
    std::printf ("%-22s %8s %12s %12s\n", "drive", "1x", "2x 11 taps", "2x 31 taps");
    const std::pair<int, float> drives[] = { { 0, 0.4f }, { 1, 0.3f }, { 1, 0.6f }, { 2, 0.5f }, { 3, 0.3f } };
    for (const auto& [type, amount] : drives)
        std::printf ("type %d amount %.1f       %8.1f %12.1f %12.1f\n", type, amount,
                     aliasingDb (driven (saw, amount, type, 0), f0), aliasingDb (driven (saw, amount, type, 11), f0),
                     aliasingDb (driven (saw, amount, type, 31), f0));
    std::printf ("saw itself: %.1f dB\n", aliasingDb (saw, f0));
}
