/*
 * Builds the parameter lists the benchmark renders: factory presets found by name in the bank's
 * records, every preset of the bank, and one hand-written patch that loads every stage of the
 * engine. Each patch is a name plus an ordered list of id/value pairs. addPolyphonicPlay appends
 * its two settings last, so a target that applies the list in order ends with the arpeggiator and
 * mono mode off, whatever the preset held. The runner calls tableAt again while rendering to step
 * the oscillators of a patch whose cyclesTables flag is set.
 */
#include "BenchPatches.h"

#include "engine/ChoiceTypes.h"

namespace BenchPatches
{
namespace
{
// The bank tables are the WavetableId values from classic up to, but not including, count; tableAt
// returns values only from that range for steps of zero or more.
constexpr int firstBankTable = (int) WavetableId::classic;
constexpr int numBankTables = (int) WavetableId::count - firstBankTable;

// Voice modulation targets (ModTargetId) used by the heaviest patch.
enum Target
{
    // Each value goes straight into an lfoNTarget or modEnvNTarget setting as a float with no
    // conversion, so changing a number here changes which target the patch modulates.
    osc1Position = 1,
    osc2Position = 6,
    osc3Position = 11,
    noiseMixTarget = 20,
    unisonTarget = 27,
    filter1Cutoff = 31,
    filter1Resonance = 32,
    filter2Cutoff = 42,
};

// Turns an enum choice into the plain value a choice parameter takes: its underlying integer as a
// float, e.g. an enumerator with value 2 becomes 2.0f.
template <typename Choice>
float choice (Choice value)
{
    return (float) (int) value;
}
} // namespace

int tableAt (int oscillator, int step) noexcept
{
    // Oscillator k starts k thirds of the bank ahead. The multiply comes before the division, so a
    // bank whose size is not a multiple of three still spreads them, e.g. with 10 tables the
    // offsets are 0, 3 and 6.
    const int offset = oscillator * numBankTables / 3;
    // The modulo wraps the walk back to the first table, so with 10 tables oscillator 2 at step 5
    // reads firstBankTable + (5 + 6) % 10, the second table. A negative step would give a
    // remainder below zero and a table outside the bank.
    return firstBankTable + (step + offset) % numBankTables;
}

std::vector<int> heldNotes (int count)
{
    // One note gives 57 alone. Any other count gives 40, 42, 44 and so on, e.g. 16 notes span 40
    // to 70, and zero or a negative count gives an empty list.
    if (count == 1)
        return { 57 };

    std::vector<int> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (40 + 2 * i);
    return notes;
}

void addPolyphonicPlay (BenchPatch& patch)
{
    // Appended after everything else, so these two win over any value a preset set for the same
    // ids when the settings are applied in order.
    patch.settings.push_back ({ "arpEnable", 0.0f });
    patch.settings.push_back ({ "mono", 0.0f });
}

namespace
{
// A record without a name gives an empty name. One whose parameters entry is not an object gives
// only the two polyphonic settings. Parameters keep the order the object holds them in.
BenchPatch patchFromRecord (const juce::var& record)
{
    BenchPatch patch;
    patch.name = record.getProperty ("name", {}).toString();
    if (auto* parameters = record.getProperty ("parameters", {}).getDynamicObject())
        for (const auto& property : parameters->getProperties())
            patch.settings.push_back ({ property.name.toString(), (float) property.value });

    addPolyphonicPlay (patch);
    return patch;
}
} // namespace

bool patchFromPresetRecords (const juce::Array<juce::var>& records, const juce::String& presetName, BenchPatch& patch)
{
    // Returns at the first record with the name, so a duplicate later in the bank is never used.
    // When none matches, patch is left as it was.
    for (const auto& record : records)
    {
        if (record.getProperty ("name", {}).toString() != presetName)
            continue;

        patch = patchFromRecord (record);
        return true;
    }
    return false;
}

std::vector<BenchPatch> bankPatches (const juce::Array<juce::var>& records)
{
    // One patch per record, in record order, with no check on names, so a record with no name or
    // parameters still becomes a patch.
    std::vector<BenchPatch> patches;
    for (const auto& record : records)
        patches.push_back (patchFromRecord (record));
    return patches;
}

BenchPatch heaviestPatch()
{
    BenchPatch patch;
    patch.name = heaviestName;
    // The runner's ScenarioPlayer reads this flag and moves all three oscillators on to the next
    // tableAt step after each tableStepSeconds of rendered audio.
    patch.cyclesTables = true;
    auto& s = patch.settings;

    for (int k = 0; k < 3; ++k)
    {
        const auto osc = "osc" + juce::String (k + 1);
        // Step 0 here matches the player's starting step, so the first table change comes at step
        // 1 rather than immediately.
        s.push_back ({ osc + "Table", (float) tableAt (k, 0) });
        // Wave positions are 0.3, 0.5 and 0.7. Oscillator 3 sits 12 down on Coarse and oscillator
        // 2 is 7 up on Fine, so the three layers differ in pitch as well as table.
        s.push_back ({ osc + "Wave", 0.3f + 0.2f * (float) k });
        s.push_back ({ osc + "Unison", 1.0f }); // "Fat" above 0.8 jitters every copy
        s.push_back ({ osc + "Coarse", k == 2 ? -12.0f : 0.0f });
        s.push_back ({ osc + "Fine", k == 1 ? 7.0f : 0.0f });
        s.push_back ({ osc + "Mix", 0.6f });
    }

    s.insert (s.end(),
              {
                  { "unison", 1.0f },
                  { "drift", 1.0f },
                  { "phaseRandom", 1.0f },
                  { "noiseMix", 0.3f },
                  { "noiseType", 0.5f },
                  { "noiseHighpass", 0.3f },
                  { "noiseAttack", 0.05f },
                  { "noiseDecay", 2.0f },
                  { "volume", 0.5f },
                  { "ampAttack", 0.003f },
                  { "ampDecay", 0.3f },
                  { "ampSustain", 1.0f },
                  { "ampRelease", 0.2f },

                  { "filterRouting", choice (FilterRouting::serial) },
                  { "filterMix", 0.5f },
                  { "f1Type", choice (FilterType::ladder24) },
                  { "f1Cutoff", 1800.0f },
                  { "f1Resonance", 0.7f },
                  { "f1Feedback", 0.2f },
                  { "drive", 0.6f },
                  { "f1Saturation", choice (SaturationType::tube) },
                  { "f1EnvMod", 0.5f },
                  { "f1Accent", 0.5f },
                  { "f1Attack", 0.01f },
                  { "f1Decay", 0.4f },
                  { "f1Sustain", 0.5f },
                  { "f1Release", 0.2f },
                  { "f2Type", choice (FilterType::ladder12) },
                  { "f2Cutoff", 4000.0f },
                  { "f2Resonance", 0.5f },
                  { "f2Feedback", 0.1f },
                  { "f2Drive", 0.5f },
                  { "f2Saturation", choice (SaturationType::warm) },
                  { "f2EnvMod", 0.4f },
                  { "f2Attack", 0.02f },
                  { "f2Decay", 0.5f },
                  { "f2Sustain", 0.6f },
                  { "f2Release", 0.2f },

                  { "lfo1Enable", 1.0f },
                  { "lfo1Sync", choice (LfoTiming::free) },
                  { "lfo1Speed", 0.7f },
                  { "lfo1Wave", choice (LfoWave::sine) },
                  { "lfo1Mode", choice (LfoMode::retrigger) },
                  { "lfo1Depth", 0.4f },
                  { "lfo1Target", (float) osc1Position },
                  { "lfo2Enable", 1.0f },
                  { "lfo2Sync", choice (LfoTiming::free) },
                  { "lfo2Speed", 1.3f },
                  { "lfo2Wave", choice (LfoWave::triangle) },
                  { "lfo2Mode", choice (LfoMode::shared) },
                  { "lfo2Depth", 0.5f },
                  { "lfo2Target", (float) osc2Position },
                  { "lfo3Speed", 0.5f },
                  { "lfo3Wave", choice (LfoWave::smoothRandom) },
                  { "lfo3Depth", 0.6f },
                  { "lfo3Target", (float) osc3Position },
                  { "lfo4Speed", 3.0f },
                  { "lfo4Wave", choice (LfoWave::rampDown) },
                  { "lfo4Depth", 0.3f },
                  { "lfo4Target", (float) filter1Cutoff },

                  { "modEnv1Enable", 1.0f },
                  { "modEnv1Depth", 0.5f },
                  { "modEnv1Target", (float) filter2Cutoff },
                  { "modEnv1Attack", 0.2f },
                  { "modEnv1Decay", 0.6f },
                  { "modEnv1Sustain", 0.4f },
                  { "modEnv1Release", 0.3f },
                  { "modEnv2Enable", 1.0f },
                  { "modEnv2Depth", 0.3f },
                  { "modEnv2Target", (float) filter1Resonance },
                  { "modEnv2Attack", 0.1f },
                  { "modEnv2Decay", 0.8f },
                  { "modEnv2Sustain", 0.5f },
                  { "modEnv2Release", 0.3f },
                  { "modEnv3Depth", -0.3f },
                  { "modEnv3Target", (float) unisonTarget },
                  { "modEnv3Attack", 0.5f },
                  { "modEnv3Release", 0.3f },
                  { "modEnv4Depth", 0.4f },
                  { "modEnv4Target", (float) noiseMixTarget },
                  { "modEnv4Attack", 1.0f },
                  { "modEnv4Release", 0.3f },

                  { "modEnable", 1.0f },
                  { "modType", choice (ModFxType::chorus) },
                  { "modRate", 0.4f },
                  { "modDepth", 0.6f },
                  { "modFeedback", 0.3f },
                  { "modMix", 0.5f },
                  { "modTone", 0.2f },
                  { "modDelay", 0.3f },
                  { "delayEnable", 1.0f },
                  { "delayTime", choice (DelayDivision::eighthDotted) },
                  { "delayFeedback", 0.5f },
                  { "delayMix", 0.3f },
                  { "gritEnable", 1.0f },
                  { "gritWarm", 0.4f },
                  { "gritTube", 0.3f },
                  { "gritCrush", 0.2f },
                  { "reverbEnable", 1.0f },
                  { "reverbMode", choice (ReverbMode::shimmer) },
                  { "reverbSize", 0.7f },
                  { "reverbDecay", 0.6f },
                  { "reverbMix", 0.3f },
                  { "reverbWidth", 0.8f },
                  { "reverbPreDelay", 20.0f },
                  { "reverbShimmer", 0.6f },
                  { "reverbDuck", 0.5f },
                  { "reverbGate", 150.0f },
                  { "outputVolume", 0.8f },

                  { "eqLowEnable", 1.0f },
                  { "eqHpFreq", 40.0f },
                  { "eqLowFreq", 120.0f },
                  { "eqLowGain", 3.0f },
                  { "eqLowQ", 0.707f },
                  { "eqMidEnable", 1.0f },
                  { "eqMidFreq", 800.0f },
                  { "eqMidGain", -2.0f },
                  { "eqMidQ", 1.0f },
                  { "eqMid2Enable", 1.0f },
                  { "eqMid2Freq", 3000.0f },
                  { "eqMid2Gain", 2.0f },
                  { "eqMid2Q", 0.7f },
                  { "eqHighEnable", 1.0f },
                  { "eqHighFreq", 8000.0f },
                  { "eqHighGain", 1.5f },
                  { "eqHighQ", 0.707f },
                  { "eqLpFreq", 16000.0f },
              });

    addPolyphonicPlay (patch);
    return patch;
}

bool allPatches (const juce::Array<juce::var>& records, std::vector<BenchPatch>& patches, juce::String& error)
{
    // Cleared first so the result holds only this call's patches. On a missing preset, the ones
    // found before it stay in patches while the call returns false.
    patches.clear();
    // Presets go in presetNames order, and the heaviest patch is appended last.
    for (const auto& name : presetNames)
    {
        BenchPatch patch;
        if (! patchFromPresetRecords (records, name, patch))
        {
            error = "the factory bank holds no preset \"" + name + "\"";
            return false;
        }
        patches.push_back (std::move (patch));
    }
    patches.push_back (heaviestPatch());
    return true;
}
} // namespace BenchPatches
