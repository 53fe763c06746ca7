#include <gtest/gtest.h>

#include "engine/voice/SynthVoice.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetDocument.h"
#include "support/AliasingMeasure.h"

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
            const auto db = aliasingDb (playHeldNote (record, variant), f0, rate);
            if (print)
                std::printf ("%-24s %-18s %7.1f dB\n", name, variant.name, db);
            if (neither)
            {
                EXPECT_LT (db, -80.0) << name;
            }
        }
    }
}
