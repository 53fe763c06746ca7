/*
 * Measures how much each factory preset folds when one note is held at the probe key. Each record
 * is reduced to its plain tone, then rendered once per strike on the parallel driver. The stereo
 * output is mixed to mid and handed, along with the pitches of the sounding oscillators, to the
 * folded-partial measure. The results fill one OverStrikes per preset, in bank order.
 */
#include "support/BankAliasing.h"

#include "processor/PluginProcessor.h"
#include "processor/PresetDocument.h"
#include "support/BankRender.h"
#include "support/FoldedPartials.h"

#include <cmath>

namespace bankRender
{
namespace
{
// Each probe note is held 1.5 s with no tail; only the part after settledSeconds is measured.
constexpr double holdSeconds = 1.5;
// The attack and any pitch settling are over by then.
constexpr double settledSeconds = 0.3;

// Records without a parameter object are skipped silently.
void setValue (const juce::var& record, const juce::String& id, double value)
{
    if (auto* values = presetRecordParameters (record))
        values->setProperty (id, value);
}

// Unlike setValue, this requires the record to have a parameter object.
double value (const juce::var& record, const juce::String& id)
{
    return (double) presetRecordParameters (record)->getProperty (id);
}
} // namespace

juce::var forAliasingProbe (const juce::var& record)
{
    // The JSON round trip makes a deep copy; a plain var copy would share the same object, and
    // changing it would change the caller's record.
    auto copy = juce::JSON::parse (juce::JSON::toString (record));
    for (const auto* id : { "arpEnable", "reverbEnable", "delayEnable", "modEnable", "unison", "drift" })
        setValue (copy, id, 0.0);
    for (int n = 1; n <= 4; ++n)
    {
        setValue (copy, "lfo" + juce::String (n) + "Depth", 0.0);
        setValue (copy, "modEnv" + juce::String (n) + "Depth", 0.0);
    }
    for (int n = 1; n <= 3; ++n)
    {
        setValue (copy, "osc" + juce::String (n) + "Fine", 0.0);
        setValue (copy, "osc" + juce::String (n) + "Unison", 0.0);
    }
    setValue (copy, "phaseRandom", 1.0);
    return copy;
}

std::vector<double> probeFundamentals (const juce::var& record)
{
    // Key 84 is 440 · 2^(15/12) ≈ 1046.5 Hz; a globalOctave of -1 halves that to about 523 Hz.
    const auto key = 440.0 * std::pow (2.0, (aliasingProbeKey - 69) / 12.0 + value (record, "globalOctave"));
    std::vector<double> pitches;
    for (int n = 1; n <= 3; ++n)
    {
        const auto osc = "osc" + juce::String (n);
        // An oscillator with a mix of 0.001 or less counts as silent; coarse is in semitones, so a
        // coarse of 7 multiplies the key by about 1.498.
        if (value (record, osc + "Mix") > 0.001)
            pitches.push_back (key * std::pow (2.0, value (record, osc + "Coarse") / 12.0));
    }
    // If every oscillator is silent, the bare key pitch is used so that the measure still has a
    // line to test against.
    if (pitches.empty())
        pitches.push_back (key);
    return pitches;
}

std::vector<OverStrikes> foldedPartialsAtC6 (const NameFilter& include)
{
    const auto records = bankRecords();
    // Sized to every record; presets outside the filter keep empty values, so index i always
    // matches record i.
    std::vector<OverStrikes> figures ((size_t) records.size());
    for (int i = 0; i < records.size(); ++i)
        if (! include || include (presetRecordName (records[i])))
            figures[(size_t) i].values.assign (strikeCount, 0.0);
    forEachPresetInParallel (
        [&figures] (size_t i, int strike, const juce::var& record, SynthAudioProcessor& player)
        {
            const auto rendered = play (player, { aliasingProbeKey }, holdSeconds, 0.0);
            std::vector<float> mid (rendered.left.size());
            for (size_t s = 0; s < mid.size(); ++s)
                mid[s] = 0.5f * (rendered.left[s] + rendered.right[s]);
            // Each job writes only its own preset's strike slot, which was sized beforehand, so
            // concurrent jobs never resize a shared vector.
            figures[i].values[(size_t) strike] = foldedPartials::measure (mid, (size_t) (settledSeconds * sampleRate),
                                                                          sampleRate, probeFundamentals (record))
                                                     .foldedDb;
        },
        include, forAliasingProbe);
    return figures;
}
} // namespace bankRender
