#include "processor/ParameterLayout.h"
#include "processor/ChoiceItems.h"
#include "processor/ModTargetTable.h"
#include "processor/NonAutomatable.h"
#include "engine/ChoiceTypes.h"

#include <algorithm>

#define TARNWICK_PARAMETER_ID(id, name) #id,
const std::array<const char*, numParameterIndices> parameterIds { { TARNWICK_PARAMETER_TABLE (TARNWICK_PARAMETER_ID) } };
#undef TARNWICK_PARAMETER_ID

#define TARNWICK_PARAMETER_NAME(id, name) name,
const std::array<const char*, numParameterIndices> parameterDisplayNames { { TARNWICK_PARAMETER_TABLE (TARNWICK_PARAMETER_NAME) } };
#undef TARNWICK_PARAMETER_NAME

juce::StringArray wavetableNames()
{
    return { "Original", "Classic", "Hollow", "Metal", "Soft", "Grain", "Reed",
             "Glass", "Pulse", "Sync", "Triangle", "Vowels", "Wavefold" };
}

namespace
{
constexpr int parameterVersionHint = 1;

juce::ParameterID parameterIdFor (int index)
{
    return { parameterIds[(size_t) index], parameterVersionHint };
}

void putInSlot (ParameterSlots& slots, int index, std::unique_ptr<juce::RangedAudioParameter> parameter)
{
    jassert (ParameterIndex::namesParameter (index) && slots[(size_t) index] == nullptr);
    slots[(size_t) index] = std::move (parameter);
}

std::unique_ptr<juce::AudioProcessorParameterGroup> makeGroup (const juce::String& id, const juce::String& name)
{
    return std::make_unique<juce::AudioProcessorParameterGroup> (id, name, " / ");
}

void addSubGroup (juce::AudioProcessorParameterGroup& parent, ParameterSlots& slots,
                  const juce::String& id, const juce::String& name, std::initializer_list<int> indices)
{
    auto group = makeGroup (id, name);
    moveParametersIntoGroup (*group, slots, indices);
    parent.addChild (std::move (group));
}
} // namespace

void addFloatParameter (ParameterSlots& slots, int index, juce::NormalisableRange<float> range, float defaultValue)
{
    putInSlot (slots, index, std::make_unique<juce::AudioParameterFloat> (parameterIdFor (index),
                                                                          parameterDisplayNames[(size_t) index],
                                                                          range, defaultValue));
}

void addIntParameter (ParameterSlots& slots, int index, int minimum, int maximum, int defaultValue)
{
    putInSlot (slots, index, std::make_unique<juce::AudioParameterInt> (parameterIdFor (index),
                                                                        parameterDisplayNames[(size_t) index],
                                                                        minimum, maximum, defaultValue));
}

void addBoolParameter (ParameterSlots& slots, int index, bool defaultValue)
{
    putInSlot (slots, index, std::make_unique<juce::AudioParameterBool> (parameterIdFor (index),
                                                                         parameterDisplayNames[(size_t) index],
                                                                         defaultValue));
}

void addChoiceParameter (ParameterSlots& slots, int index, const juce::StringArray& items,
                         int defaultIndex, bool automatable)
{
    const auto id = parameterIdFor (index);
    const juce::String name (parameterDisplayNames[(size_t) index]);

    if (automatable)
        putInSlot (slots, index, std::make_unique<juce::AudioParameterChoice> (id, name, items, defaultIndex));
    else
        putInSlot (slots, index, std::make_unique<NonAutomatable<juce::AudioParameterChoice>> (id, name, items, defaultIndex));
}

void moveParametersIntoGroup (juce::AudioProcessorParameterGroup& group, ParameterSlots& slots,
                              std::initializer_list<int> indices)
{
    for (const int index : indices)
    {
        auto& slot = slots[(size_t) index];
        jassert (slot != nullptr); // every listed index is created once and moved once

        if (slot != nullptr)
            group.addChild (std::move (slot));
    }
}

namespace
{
void createParameters (ParameterSlots& slots)
{
    using namespace ParameterIndex;
    using Range = juce::NormalisableRange<float>;

    const Range unitRange { 0.0f, 1.0f, 0.01f, 1.0f };
    const Range centsRange { -100.0f, 100.0f, 1.0f, 1.0f };
    const Range attackRange { 0.0f, 2.0f, 0.001f, 0.5f };
    const Range decayRange { 0.001f, 5.0f, 0.001f, 0.5f };
    const Range releaseRange { 0.0f, 5.0f, 0.001f, 0.5f };
    const Range cutoffRange { 20.0f, 20000.0f, 1.0f, 0.3f };
    const Range resonanceRange { 0.0f, 1.5f, 0.01f, 1.0f };
    const Range noiseTimeRange { 0.0f, 2.0f, 0.01f, 1.0f };
    const Range modTimeRange { 0.0f, 2.0f, 0.001f, 0.5f };
    const Range depthRange { -1.0f, 1.0f, 0.01f, 1.0f };
    const Range lfoSpeedRange { 0.05f, 10.0f, 0.001f, 0.35f };
    const Range feedbackRange { 0.0f, 0.95f, 0.01f, 1.0f };
    const Range gainRange { -15.0f, 15.0f, 0.1f, 1.0f };
    const Range midQRange { 0.3f, 6.0f, 0.01f, 0.5f };
    const Range shelfQRange { 0.3f, 2.0f, 0.001f, 0.5f };
    const Range midFreqRange { 200.0f, 8000.0f, 1.0f, 0.3f };

    const auto tables = wavetableNames();
    const auto filterTypes = filterTypeNames();
    const auto saturationTypes = saturationTypeNames();
    const auto targets = makeModTargetNames();
    const auto lfoWaves = lfoWaveNames();

    // Filter 1
    addFloatParameter (slots, f1Cutoff, cutoffRange, 1000.0f);
    addFloatParameter (slots, f1Resonance, resonanceRange, 0.7f);
    addFloatParameter (slots, f1EnvMod, unitRange, 0.5f);
    addFloatParameter (slots, f1Accent, unitRange, 0.5f);

    // Oscillators
    struct OscIndices { int table, wave, coarse, fine, unison, mix, defaultCoarse; };
    for (const auto& osc : { OscIndices { osc1Table, osc1Wave, osc1Coarse, osc1Fine, osc1Unison, osc1Mix, 0 },
                             OscIndices { osc2Table, osc2Wave, osc2Coarse, osc2Fine, osc2Unison, osc2Mix, 0 },
                             OscIndices { osc3Table, osc3Wave, osc3Coarse, osc3Fine, osc3Unison, osc3Mix, -12 } })
    {
        addChoiceParameter (slots, osc.table, tables, 0, false);
        addFloatParameter (slots, osc.wave, unitRange, 0.5f);
        addIntParameter (slots, osc.coarse, -24, 24, osc.defaultCoarse);
        addFloatParameter (slots, osc.fine, centsRange, 0.0f);
        addFloatParameter (slots, osc.unison, unitRange, 0.0f);
        addFloatParameter (slots, osc.mix, unitRange, 0.7f);
    }

    addFloatParameter (slots, f1Attack, attackRange, 0.003f);
    addFloatParameter (slots, f1Decay, decayRange, 0.3f);
    addFloatParameter (slots, f1Sustain, unitRange, 0.0f);
    addFloatParameter (slots, f1Release, releaseRange, 0.1f);
    addFloatParameter (slots, f1Feedback, unitRange, 0.0f);
    addChoiceParameter (slots, f1Type, filterTypes, (int) FilterType::lowpass12);
    addChoiceParameter (slots, filterRouting, filterRoutingNames(), (int) FilterRouting::filter1Only);
    addFloatParameter (slots, filterMix, unitRange, 0.5f);

    // Amp envelope, noise, voice and performance settings
    addFloatParameter (slots, ampAttack, attackRange, 0.003f);
    addFloatParameter (slots, ampDecay, decayRange, 0.3f);
    addFloatParameter (slots, ampSustain, unitRange, 0.0f);
    addFloatParameter (slots, ampRelease, releaseRange, 0.1f);
    addFloatParameter (slots, noiseMix, unitRange, 0.0f);
    addFloatParameter (slots, noiseType, unitRange, 0.0f); // a continuous type position, not a choice
    addFloatParameter (slots, noiseAttack, noiseTimeRange, 0.0f);
    addFloatParameter (slots, noiseDecay, noiseTimeRange, 2.0f);
    addFloatParameter (slots, noiseHighpass, unitRange, 0.0f);
    addFloatParameter (slots, drive, unitRange, 0.0f);
    addFloatParameter (slots, volume, unitRange, 0.5f);
    addIntParameter (slots, globalOctave, -2, 2, 0);
    addIntParameter (slots, pitchBendRange, 0, 24, 2);
    addBoolParameter (slots, mono, false);
    addFloatParameter (slots, slide, Range { 0.0f, 2000.0f, 1.0f, 0.4f }, 0.0f);
    addFloatParameter (slots, drift, unitRange, 0.0f);
    addFloatParameter (slots, phaseRandom, unitRange, 0.0f);
    addFloatParameter (slots, unison, unitRange, 0.0f);
    addChoiceParameter (slots, f1Saturation, saturationTypes, (int) SaturationType::warm);

    // Filter 2
    addFloatParameter (slots, f2Cutoff, cutoffRange, 1000.0f);
    addFloatParameter (slots, f2Resonance, resonanceRange, 0.7f);
    addFloatParameter (slots, f2EnvMod, unitRange, 0.5f);
    addFloatParameter (slots, f2Feedback, unitRange, 0.0f);
    addFloatParameter (slots, f2Drive, unitRange, 0.0f);
    addChoiceParameter (slots, f2Saturation, saturationTypes, (int) SaturationType::warm);
    addChoiceParameter (slots, f2Type, filterTypes, (int) FilterType::comb);
    addFloatParameter (slots, f2Attack, attackRange, 0.003f);
    addFloatParameter (slots, f2Decay, decayRange, 0.3f);
    addFloatParameter (slots, f2Sustain, unitRange, 0.0f);
    addFloatParameter (slots, f2Release, releaseRange, 0.1f);

    // Master effects
    addBoolParameter (slots, modEnable, false);
    addChoiceParameter (slots, modType, modFxTypeNames(), (int) ModFxType::chorus);
    addFloatParameter (slots, modRate, unitRange, 0.4f);
    addFloatParameter (slots, modDepth, unitRange, 0.6f);
    addFloatParameter (slots, modFeedback, feedbackRange, 0.0f);
    addFloatParameter (slots, modMix, unitRange, 0.8f);
    addFloatParameter (slots, modTone, Range { -1.0f, 1.0f, 0.0f, 1.0f }, 0.0f);
    addFloatParameter (slots, modDelay, unitRange, 0.28f);
    addBoolParameter (slots, delayEnable, false);
    addChoiceParameter (slots, delayTime, delayDivisionNames(), (int) DelayDivision::sixteenthDotted);
    addFloatParameter (slots, delayFeedback, feedbackRange, 0.3f);
    addFloatParameter (slots, delayMix, unitRange, 0.0f);
    addBoolParameter (slots, gritEnable, false);
    addFloatParameter (slots, gritWarm, unitRange, 0.0f);
    addFloatParameter (slots, gritTube, unitRange, 0.0f);
    addFloatParameter (slots, gritCrush, unitRange, 0.0f);
    addBoolParameter (slots, reverbEnable, false);
    addFloatParameter (slots, reverbSize, unitRange, 0.5f);
    addFloatParameter (slots, reverbDecay, unitRange, 0.5f);
    addFloatParameter (slots, reverbMix, unitRange, 0.1f);
    addFloatParameter (slots, reverbWidth, unitRange, 0.0f);
    addChoiceParameter (slots, reverbMode, reverbModeNames(), (int) ReverbMode::hall);
    addFloatParameter (slots, reverbPreDelay, Range { 0.0f, 200.0f, 1.0f, 1.0f }, 0.0f);
    addFloatParameter (slots, reverbShimmer, unitRange, 0.5f);
    addFloatParameter (slots, reverbDuck, unitRange, 0.5f);
    addFloatParameter (slots, reverbGate, Range { 20.0f, 500.0f, 1.0f, 1.0f }, 150.0f);
    addFloatParameter (slots, outputVolume, unitRange, 0.8f);

    // Output equaliser
    addBoolParameter (slots, eqLowEnable, false);
    addBoolParameter (slots, eqMid2Enable, false);
    addFloatParameter (slots, eqMid2Freq, midFreqRange, 3000.0f);
    addFloatParameter (slots, eqMid2Gain, gainRange, 0.0f);
    addFloatParameter (slots, eqMid2Q, midQRange, 0.7f);
    addBoolParameter (slots, eqMidEnable, false);
    addBoolParameter (slots, eqHighEnable, false);
    addFloatParameter (slots, eqHpFreq, Range { 20.0f, 1000.0f, 1.0f, 0.3f }, 20.0f);
    addFloatParameter (slots, eqLowFreq, Range { 40.0f, 500.0f, 1.0f, 0.3f }, 120.0f);
    addFloatParameter (slots, eqLowQ, shelfQRange, 0.707f);
    addFloatParameter (slots, eqLowGain, gainRange, 0.0f);
    addFloatParameter (slots, eqMidFreq, midFreqRange, 1000.0f);
    addFloatParameter (slots, eqMidGain, gainRange, 0.0f);
    addFloatParameter (slots, eqMidQ, midQRange, 0.7f);
    addFloatParameter (slots, eqHighFreq, Range { 1000.0f, 18000.0f, 1.0f, 0.3f }, 8000.0f);
    addFloatParameter (slots, eqHighQ, shelfQRange, 0.707f);
    addFloatParameter (slots, eqHighGain, gainRange, 0.0f);
    addFloatParameter (slots, eqLpFreq, Range { 1000.0f, 20000.0f, 1.0f, 0.3f }, 20000.0f);

    // LFOs: 1 and 2 are full, 3 and 4 have speed, wave, depth and target only
    struct FullLfoIndices { int enable, sync, speed, rate, wave, phase, depth, target, mode; };
    for (const auto& lfo : { FullLfoIndices { lfo1Enable, lfo1Sync, lfo1Speed, lfo1Rate, lfo1Wave, lfo1Phase, lfo1Depth, lfo1Target, lfo1Mode },
                             FullLfoIndices { lfo2Enable, lfo2Sync, lfo2Speed, lfo2Rate, lfo2Wave, lfo2Phase, lfo2Depth, lfo2Target, lfo2Mode } })
    {
        addBoolParameter (slots, lfo.enable, true);
        addChoiceParameter (slots, lfo.sync, lfoTimingNames(), (int) LfoTiming::sync);
        addFloatParameter (slots, lfo.speed, lfoSpeedRange, 2.0f);
        addChoiceParameter (slots, lfo.rate, lfoSyncRateNames(), (int) LfoSyncRate::whole);
        addChoiceParameter (slots, lfo.wave, lfoWaves, (int) LfoWave::sine);
        addChoiceParameter (slots, lfo.phase, lfoStartPhaseNames(), (int) LfoStartPhase::deg0);
        addFloatParameter (slots, lfo.depth, depthRange, 0.0f);
        addChoiceParameter (slots, lfo.target, targets, ModTargetRange::none);
        addChoiceParameter (slots, lfo.mode, lfoModeNames(), (int) LfoMode::shared);
    }

    struct SimpleLfoIndices { int speed, wave, depth, target; };
    for (const auto& lfo : { SimpleLfoIndices { lfo3Speed, lfo3Wave, lfo3Depth, lfo3Target },
                             SimpleLfoIndices { lfo4Speed, lfo4Wave, lfo4Depth, lfo4Target } })
    {
        addFloatParameter (slots, lfo.speed, lfoSpeedRange, 2.0f);
        addChoiceParameter (slots, lfo.wave, lfoWaves, (int) LfoWave::sine);
        addFloatParameter (slots, lfo.depth, depthRange, 0.0f);
        addChoiceParameter (slots, lfo.target, targets, ModTargetRange::none);
    }

    // Modulation envelopes: 1 and 2 are full ADSR, 3 and 4 attack-release
    struct FullEnvIndices { int enable, depth, target, attack, decay, sustain, release; };
    for (const auto& env : { FullEnvIndices { modEnv1Enable, modEnv1Depth, modEnv1Target, modEnv1Attack, modEnv1Decay, modEnv1Sustain, modEnv1Release },
                             FullEnvIndices { modEnv2Enable, modEnv2Depth, modEnv2Target, modEnv2Attack, modEnv2Decay, modEnv2Sustain, modEnv2Release } })
    {
        addBoolParameter (slots, env.enable, true);
        addFloatParameter (slots, env.depth, depthRange, 0.0f);
        addChoiceParameter (slots, env.target, targets, ModTargetRange::none);
        addFloatParameter (slots, env.attack, modTimeRange, 0.01f);
        addFloatParameter (slots, env.decay, modTimeRange, 0.3f);
        addFloatParameter (slots, env.sustain, unitRange, 0.5f);
        addFloatParameter (slots, env.release, modTimeRange, 0.3f);
    }

    struct SimpleEnvIndices { int depth, target, attack, release; };
    for (const auto& env : { SimpleEnvIndices { modEnv3Depth, modEnv3Target, modEnv3Attack, modEnv3Release },
                             SimpleEnvIndices { modEnv4Depth, modEnv4Target, modEnv4Attack, modEnv4Release } })
    {
        addFloatParameter (slots, env.depth, depthRange, 0.0f);
        addChoiceParameter (slots, env.target, targets, ModTargetRange::none);
        addFloatParameter (slots, env.attack, modTimeRange, 0.01f);
        addFloatParameter (slots, env.release, modTimeRange, 0.3f);
    }

    // Arpeggiator
    addBoolParameter (slots, arpEnable, true);
    addChoiceParameter (slots, arpChord, arpChordNames(), (int) ArpChord::bassAndMinor);
    addChoiceParameter (slots, arpMode, arpModeNames(), (int) ArpMode::up);
    addChoiceParameter (slots, arpRhythm, arpRhythmNames(), (int) ArpRhythm::straight);
    addChoiceParameter (slots, arpRate, arpRateNames(), (int) ArpRate::sixteenth);
    addIntParameter (slots, arpOctaves, 1, 5, 1);
    // The only parameter with a unit label.
    putInSlot (slots, arpGate, std::make_unique<juce::AudioParameterFloat> (parameterIdFor (arpGate),
                                                                            parameterDisplayNames[(size_t) arpGate],
                                                                            Range { 1.0f, 100.0f, 1.0f, 1.0f }, 50.0f,
                                                                            juce::AudioParameterFloatAttributes().withLabel ("%")));
    addBoolParameter (slots, arpLatch, true);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace ParameterIndex;

    ParameterSlots slots;
    createParameters (slots);

    auto oscillators = makeGroup ("oscillators", "Oscillators");
    addSubGroup (*oscillators, slots, "oscillators_osc1", "Oscillator 1", { osc1Table, osc1Wave, osc1Unison, osc1Coarse, osc1Fine, osc1Mix });
    addSubGroup (*oscillators, slots, "oscillators_osc2", "Oscillator 2", { osc2Table, osc2Wave, osc2Unison, osc2Coarse, osc2Fine, osc2Mix });
    addSubGroup (*oscillators, slots, "oscillators_osc3", "Oscillator 3", { osc3Table, osc3Wave, osc3Unison, osc3Coarse, osc3Fine, osc3Mix });
    addSubGroup (*oscillators, slots, "oscillators_noise", "Noise", { noiseType, noiseHighpass, noiseAttack, noiseDecay, noiseMix });
    addSubGroup (*oscillators, slots, "oscillators_analog", "Analog", { drift, phaseRandom, unison, mono });
    addSubGroup (*oscillators, slots, "oscillators_oscVolume", "Volume", { volume });

    auto filters = makeGroup ("filters", "Filters");
    addSubGroup (*filters, slots, "filters_routing", "Routing", { filterRouting, filterMix });
    addSubGroup (*filters, slots, "filters_filter1", "Filter 1",
                 { f1Type, f1Cutoff, f1Resonance, f1Feedback, drive, f1Saturation, f1EnvMod, f1Accent,
                   f1Attack, f1Decay, f1Sustain, f1Release });
    addSubGroup (*filters, slots, "filters_filter2", "Filter 2",
                 { f2Type, f2Cutoff, f2Resonance, f2Feedback, f2Drive, f2Saturation, f2EnvMod,
                   f2Attack, f2Decay, f2Sustain, f2Release });

    auto lfos = makeGroup ("lfos", "LFOs");
    addSubGroup (*lfos, slots, "lfos_lfo1", "LFO 1",
                 { lfo1Phase, lfo1Mode, lfo1Sync, lfo1Speed, lfo1Rate, lfo1Wave, lfo1Depth, lfo1Target, lfo1Enable });
    addSubGroup (*lfos, slots, "lfos_lfo2", "LFO 2",
                 { lfo2Phase, lfo2Mode, lfo2Sync, lfo2Speed, lfo2Rate, lfo2Wave, lfo2Depth, lfo2Target, lfo2Enable });
    addSubGroup (*lfos, slots, "lfos_lfo3", "LFO 3", { lfo3Speed, lfo3Wave, lfo3Depth, lfo3Target });
    addSubGroup (*lfos, slots, "lfos_lfo4", "LFO 4", { lfo4Speed, lfo4Wave, lfo4Depth, lfo4Target });

    auto envelopes = makeGroup ("envelopes", "Envelopes");
    addSubGroup (*envelopes, slots, "envelopes_amp", "Amp", { ampAttack, ampDecay, ampSustain, ampRelease });
    addSubGroup (*envelopes, slots, "envelopes_env1", "Envelope 1",
                 { modEnv1Attack, modEnv1Decay, modEnv1Sustain, modEnv1Release, modEnv1Depth, modEnv1Target, modEnv1Enable });
    addSubGroup (*envelopes, slots, "envelopes_env2", "Envelope 2",
                 { modEnv2Attack, modEnv2Decay, modEnv2Sustain, modEnv2Release, modEnv2Depth, modEnv2Target, modEnv2Enable });
    addSubGroup (*envelopes, slots, "envelopes_env3", "Envelope 3", { modEnv3Attack, modEnv3Release, modEnv3Depth, modEnv3Target });
    addSubGroup (*envelopes, slots, "envelopes_env4", "Envelope 4", { modEnv4Attack, modEnv4Release, modEnv4Depth, modEnv4Target });

    auto fx = makeGroup ("fx", "FX");
    addSubGroup (*fx, slots, "fx_mod", "Modulation",
                 { modEnable, modType, modRate, modDepth, modFeedback, modDelay, modTone, modMix });
    addSubGroup (*fx, slots, "fx_delay", "Delay", { delayEnable, delayTime, delayFeedback, delayMix });
    addSubGroup (*fx, slots, "fx_grit", "Grit", { gritEnable, gritWarm, gritTube, gritCrush });
    addSubGroup (*fx, slots, "fx_reverb", "Reverb",
                 { reverbEnable, reverbMode, reverbSize, reverbDecay, reverbPreDelay, reverbWidth,
                   reverbShimmer, reverbDuck, reverbGate, reverbMix });
    addSubGroup (*fx, slots, "fx_output", "Output", { outputVolume });

    auto eq = makeGroup ("eq", "EQ");
    addSubGroup (*eq, slots, "eq_low", "Low", { eqLowEnable, eqHpFreq, eqLowFreq, eqLowGain, eqLowQ });
    addSubGroup (*eq, slots, "eq_mid1", "Mid 1", { eqMidEnable, eqMidFreq, eqMidGain, eqMidQ });
    addSubGroup (*eq, slots, "eq_mid2", "Mid 2", { eqMid2Enable, eqMid2Freq, eqMid2Gain, eqMid2Q });
    addSubGroup (*eq, slots, "eq_high", "High", { eqHighEnable, eqHighFreq, eqHighGain, eqHighQ, eqLpFreq });

    auto settings = makeGroup ("settings", "Settings");
    addSubGroup (*settings, slots, "settings_performance", "Performance", { globalOctave, pitchBendRange, slide });
    addSubGroup (*settings, slots, "settings_arp", "Arp",
                 { arpEnable, arpChord, arpMode, arpRhythm, arpRate, arpOctaves, arpGate, arpLatch });

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (oscillators), std::move (filters), std::move (lfos), std::move (envelopes),
                std::move (fx), std::move (eq), std::move (settings));

    // Every created parameter has been placed in a group.
    jassert (std::all_of (slots.begin(), slots.end(), [] (const auto& slot) { return slot == nullptr; }));
    return layout;
}
