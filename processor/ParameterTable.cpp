/*
 * Holds the constexpr description of every published parameter, one ParameterSpec row each, plus
 * the group table that names where each row is shown. Small builder functions turn compact row
 * calls into full specs and fill in the fields each kind implies. Compile-time checks then prove
 * that the rows cover each named index exactly once, form one contiguous run per group in group
 * order, and keep defaults inside their ranges. A row-position table built at compile time lets
 * parameterSpec reach a row by index without searching. findParameterSpecById instead searches
 * linearly by id text.
 */
#include "processor/ParameterTable.h"
#include "processor/ParameterLayout.h"

namespace
{
// Row builders: the kind fixes what a row needs (a choice takes its range from its item list,
// a switch is 0..1 shown as on or off).
enum class SoundReset
{
    // A named pair rather than a bare bool, so each row reads "sound" or "kept". Every builder
    // turns it into the spec's final bool field by comparing it with reset.
    kept,
    reset
};

// Passes the range through unchanged and marks the row automatable. It sets ChoiceList::none,
// which defaultsLieInTheirRanges requires of every row that is not a choice.
constexpr ParameterSpec floating (int index, ParameterGroup group, ParameterRange range, float defaultValue,
                                  ValueUnit unit, SoundReset reset)
{
    return { index, group, ParameterKind::floating,   range, defaultValue, ChoiceList::none,
             unit,  true,  reset == SoundReset::reset };
}

// Builds a range with interval 1 and skew 1 from the whole-number bounds. For example, osc1Coarse
// spans -24..24 in 49 steps. createParameter later casts these floats back to int.
constexpr ParameterSpec integer (int index, ParameterGroup group, int minimum, int maximum, int defaultValue,
                                 ValueUnit unit, SoundReset reset)
{
    return { index,
             group,
             ParameterKind::integer,
             { (float) minimum, (float) maximum, 1.0f, 1.0f },
             (float) defaultValue,
             ChoiceList::none,
             unit,
             true,
             reset == SoundReset::reset };
}

// The range is 0..1 with interval 1 and the unit is onOff, whatever the row. A default of true
// becomes 1.0 and false becomes 0.0.
constexpr ParameterSpec boolean (int index, ParameterGroup group, bool defaultValue, SoundReset reset)
{
    return { index,
             group,
             ParameterKind::boolean,
             { 0.0f, 1.0f, 1.0f, 1.0f },
             defaultValue ? 1.0f : 0.0f,
             ChoiceList::none,
             ValueUnit::onOff,
             true,
             reset == SoundReset::reset };
}

// Item is an enum whose values are item positions, and (int) defaultItem makes the default that
// enumerator's number. The maximum is the item count minus one, so a list of 3 items gives 0..2,
// and an enumerator at or past the count fails defaultsLieInTheirRanges. automatable stays true
// unless a row passes notAutomatable.
template <typename Item>
constexpr ParameterSpec choice (int index, ParameterGroup group, ChoiceList list, Item defaultItem, SoundReset reset,
                                bool automatable = true)
{
    return { index,
             group,
             ParameterKind::choice,
             { 0.0f, (float) (numChoiceItems (list) - 1), 1.0f, 1.0f },
             (float) (int) defaultItem,
             list,
             ValueUnit::choice,
             automatable,
             reset == SoundReset::reset };
}

// Ranges that several parameters share.
constexpr ParameterRange unitRange{ 0.0f, 1.0f, 0.01f, 1.0f };
constexpr ParameterRange centsRange{ -100.0f, 100.0f, 1.0f, 1.0f };
// With skew 0.5, JUCE maps control position p to minimum + span * p^(1 / skew). The control's
// midpoint is therefore 2 * 0.5^2 = 0.5 s, and the first half of the travel covers 0..0.5 s.
constexpr ParameterRange attackRange{ 0.0f, 2.0f, 0.001f, 0.5f };
constexpr ParameterRange decayRange{ 0.001f, 5.0f, 0.001f, 0.5f };
constexpr ParameterRange releaseRange{ 0.0f, 5.0f, 0.001f, 0.5f };
// Skew 0.3 puts the control's midpoint at 20 + 19980 * 0.5^(1/0.3) ≈ 20 + 19980 * 0.0992 ≈ 2002
// Hz, so the lower half of the travel covers roughly 20 Hz to 2 kHz.
constexpr ParameterRange cutoffRange{ 20.0f, 20000.0f, 1.0f, 0.3f };
constexpr ParameterRange resonanceRange{ 0.0f, 1.5f, 0.01f, 1.0f };
constexpr ParameterRange noiseTimeRange{ 0.0f, 2.0f, 0.01f, 1.0f };
constexpr ParameterRange modTimeRange{ 0.0f, 2.0f, 0.001f, 0.5f };
// A bipolar range. Every row that uses it defaults to 0.0, the middle of the control.
constexpr ParameterRange depthRange{ -1.0f, 1.0f, 0.01f, 1.0f };
// Skew 0.35 puts the midpoint at about 0.05 + 9.95 * 0.138 ≈ 1.42 Hz. The rows default to 2.0 Hz,
// a little above the middle.
constexpr ParameterRange lfoSpeedRange{ 0.05f, 10.0f, 0.001f, 0.35f };
constexpr ParameterRange feedbackRange{ 0.0f, 0.95f, 0.01f, 1.0f };
// Symmetric ±15 dB in 0.1 dB steps with skew 1, so 0 dB, the default of every EQ gain row, sits at
// the middle of the control.
constexpr ParameterRange gainRange{ -15.0f, 15.0f, 0.1f, 1.0f };
constexpr ParameterRange midQRange{ 0.3f, 6.0f, 0.01f, 0.5f };
constexpr ParameterRange shelfQRange{ 0.3f, 2.0f, 0.001f, 0.5f };
constexpr ParameterRange midFreqRange{ 200.0f, 8000.0f, 1.0f, 0.3f };

using namespace ParameterIndex;
using G = ParameterGroup;
using L = ChoiceList;
using U = ValueUnit;
// This alias and the next two let each row state its reset flag and its automatability as words
// instead of bare enum values or bools.
constexpr auto sound = SoundReset::reset;
constexpr auto kept = SoundReset::kept;
constexpr bool notAutomatable = false;

// One row per published parameter, in host order: index, group, kind with range and default,
// unit, and whether "reset sound" covers it.
constexpr std::array<ParameterSpec, numParameters> rows{ {
    // Oscillators
    choice (osc1Table, G::osc1, L::wavetable, WavetableId::original, kept, notAutomatable),
    floating (osc1Wave, G::osc1, unitRange, 0.5f, U::none, sound),
    floating (osc1Unison, G::osc1, unitRange, 0.0f, U::none, sound),
    integer (osc1Coarse, G::osc1, -24, 24, 0, U::semitones, sound),
    floating (osc1Fine, G::osc1, centsRange, 0.0f, U::cents, sound),
    floating (osc1Mix, G::osc1, unitRange, 0.7f, U::none, sound),
    choice (osc2Table, G::osc2, L::wavetable, WavetableId::original, kept, notAutomatable),
    floating (osc2Wave, G::osc2, unitRange, 0.5f, U::none, sound),
    floating (osc2Unison, G::osc2, unitRange, 0.0f, U::none, sound),
    integer (osc2Coarse, G::osc2, -24, 24, 0, U::semitones, sound),
    floating (osc2Fine, G::osc2, centsRange, 0.0f, U::cents, sound),
    floating (osc2Mix, G::osc2, unitRange, 0.7f, U::none, sound),
    choice (osc3Table, G::osc3, L::wavetable, WavetableId::original, kept, notAutomatable),
    floating (osc3Wave, G::osc3, unitRange, 0.5f, U::none, sound),
    floating (osc3Unison, G::osc3, unitRange, 0.0f, U::none, sound),
    integer (osc3Coarse, G::osc3, -24, 24, -12, U::semitones, sound),
    floating (osc3Fine, G::osc3, centsRange, 0.0f, U::cents, sound),
    floating (osc3Mix, G::osc3, unitRange, 0.7f, U::none, sound),
    floating (noiseType, G::noise, unitRange, 0.0f, U::none, sound), // a continuous type position, not a choice
    floating (noiseHighpass, G::noise, unitRange, 0.0f, U::none, sound),
    floating (noiseAttack, G::noise, noiseTimeRange, 0.0f, U::seconds, sound),
    floating (noiseDecay, G::noise, noiseTimeRange, 2.0f, U::seconds, sound),
    floating (noiseMix, G::noise, unitRange, 0.0f, U::none, sound),
    floating (drift, G::analog, unitRange, 0.0f, U::none, sound),
    floating (phaseRandom, G::analog, unitRange, 0.0f, U::none, sound),
    floating (unison, G::analog, unitRange, 0.0f, U::none, sound),
    boolean (mono, G::analog, false, kept),
    floating (volume, G::oscVolume, unitRange, 0.5f, U::gainFactor, kept),

    // Filters
    choice (filterRouting, G::routing, L::filterRouting, FilterRouting::filter1Only, sound),
    floating (filterMix, G::routing, unitRange, 0.5f, U::none, sound),
    choice (f1Type, G::filter1, L::filterType, FilterType::lowpass12, sound),
    floating (f1Cutoff, G::filter1, cutoffRange, 1000.0f, U::hertz, sound),
    floating (f1Resonance, G::filter1, resonanceRange, 0.7f, U::none, sound),
    floating (f1Feedback, G::filter1, unitRange, 0.0f, U::none, sound),
    floating (drive, G::filter1, unitRange, 0.0f, U::none, sound),
    choice (f1Saturation, G::filter1, L::saturationType, SaturationType::warm, sound),
    floating (f1EnvMod, G::filter1, unitRange, 0.5f, U::none, sound),
    floating (f1Accent, G::filter1, unitRange, 0.5f, U::none, sound),
    floating (f1Attack, G::filter1, attackRange, 0.003f, U::seconds, sound),
    floating (f1Decay, G::filter1, decayRange, 0.3f, U::seconds, sound),
    floating (f1Sustain, G::filter1, unitRange, 0.0f, U::none, sound),
    floating (f1Release, G::filter1, releaseRange, 0.1f, U::seconds, sound),
    choice (f2Type, G::filter2, L::filterType, FilterType::comb, sound),
    floating (f2Cutoff, G::filter2, cutoffRange, 1000.0f, U::hertz, sound),
    floating (f2Resonance, G::filter2, resonanceRange, 0.7f, U::none, sound),
    floating (f2Feedback, G::filter2, unitRange, 0.0f, U::none, sound),
    floating (f2Drive, G::filter2, unitRange, 0.0f, U::none, sound),
    choice (f2Saturation, G::filter2, L::saturationType, SaturationType::warm, sound),
    floating (f2EnvMod, G::filter2, unitRange, 0.5f, U::none, sound),
    floating (f2Attack, G::filter2, attackRange, 0.003f, U::seconds, sound),
    floating (f2Decay, G::filter2, decayRange, 0.3f, U::seconds, sound),
    floating (f2Sustain, G::filter2, unitRange, 0.0f, U::none, sound),
    floating (f2Release, G::filter2, releaseRange, 0.1f, U::seconds, sound),

    // LFOs: 1 and 2 are full, 3 and 4 have speed, wave, depth and target only
    choice (lfo1Phase, G::lfo1, L::lfoStartPhase, LfoStartPhase::deg0, kept),
    choice (lfo1Mode, G::lfo1, L::lfoMode, LfoMode::shared, kept),
    choice (lfo1Sync, G::lfo1, L::lfoTiming, LfoTiming::sync, kept),
    floating (lfo1Speed, G::lfo1, lfoSpeedRange, 2.0f, U::hertz, kept),
    choice (lfo1Rate, G::lfo1, L::lfoSyncRate, LfoSyncRate::whole, kept),
    choice (lfo1Wave, G::lfo1, L::lfoWave, LfoWave::sine, kept),
    floating (lfo1Depth, G::lfo1, depthRange, 0.0f, U::none, kept),
    choice (lfo1Target, G::lfo1, L::modTarget, ModTargetRange::none, kept),
    boolean (lfo1Enable, G::lfo1, true, kept),
    choice (lfo2Phase, G::lfo2, L::lfoStartPhase, LfoStartPhase::deg0, kept),
    choice (lfo2Mode, G::lfo2, L::lfoMode, LfoMode::shared, kept),
    choice (lfo2Sync, G::lfo2, L::lfoTiming, LfoTiming::sync, kept),
    floating (lfo2Speed, G::lfo2, lfoSpeedRange, 2.0f, U::hertz, kept),
    choice (lfo2Rate, G::lfo2, L::lfoSyncRate, LfoSyncRate::whole, kept),
    choice (lfo2Wave, G::lfo2, L::lfoWave, LfoWave::sine, kept),
    floating (lfo2Depth, G::lfo2, depthRange, 0.0f, U::none, kept),
    choice (lfo2Target, G::lfo2, L::modTarget, ModTargetRange::none, kept),
    boolean (lfo2Enable, G::lfo2, true, kept),
    floating (lfo3Speed, G::lfo3, lfoSpeedRange, 2.0f, U::hertz, kept),
    choice (lfo3Wave, G::lfo3, L::lfoWave, LfoWave::sine, kept),
    floating (lfo3Depth, G::lfo3, depthRange, 0.0f, U::none, kept),
    choice (lfo3Target, G::lfo3, L::modTarget, ModTargetRange::none, kept),
    floating (lfo4Speed, G::lfo4, lfoSpeedRange, 2.0f, U::hertz, kept),
    choice (lfo4Wave, G::lfo4, L::lfoWave, LfoWave::sine, kept),
    floating (lfo4Depth, G::lfo4, depthRange, 0.0f, U::none, kept),
    choice (lfo4Target, G::lfo4, L::modTarget, ModTargetRange::none, kept),

    // Envelopes: modulation envelopes 1 and 2 are full ADSR, 3 and 4 attack-release
    floating (ampAttack, G::amp, attackRange, 0.003f, U::seconds, sound),
    floating (ampDecay, G::amp, decayRange, 0.3f, U::seconds, sound),
    floating (ampSustain, G::amp, unitRange, 0.0f, U::none, sound),
    floating (ampRelease, G::amp, releaseRange, 0.1f, U::seconds, sound),
    floating (modEnv1Attack, G::env1, modTimeRange, 0.01f, U::seconds, kept),
    floating (modEnv1Decay, G::env1, modTimeRange, 0.3f, U::seconds, kept),
    floating (modEnv1Sustain, G::env1, unitRange, 0.5f, U::none, kept),
    floating (modEnv1Release, G::env1, modTimeRange, 0.3f, U::seconds, kept),
    floating (modEnv1Depth, G::env1, depthRange, 0.0f, U::none, kept),
    choice (modEnv1Target, G::env1, L::modTarget, ModTargetRange::none, kept),
    boolean (modEnv1Enable, G::env1, true, kept),
    floating (modEnv2Attack, G::env2, modTimeRange, 0.01f, U::seconds, kept),
    floating (modEnv2Decay, G::env2, modTimeRange, 0.3f, U::seconds, kept),
    floating (modEnv2Sustain, G::env2, unitRange, 0.5f, U::none, kept),
    floating (modEnv2Release, G::env2, modTimeRange, 0.3f, U::seconds, kept),
    floating (modEnv2Depth, G::env2, depthRange, 0.0f, U::none, kept),
    choice (modEnv2Target, G::env2, L::modTarget, ModTargetRange::none, kept),
    boolean (modEnv2Enable, G::env2, true, kept),
    floating (modEnv3Attack, G::env3, modTimeRange, 0.01f, U::seconds, kept),
    floating (modEnv3Release, G::env3, modTimeRange, 0.3f, U::seconds, kept),
    floating (modEnv3Depth, G::env3, depthRange, 0.0f, U::none, kept),
    choice (modEnv3Target, G::env3, L::modTarget, ModTargetRange::none, kept),
    floating (modEnv4Attack, G::env4, modTimeRange, 0.01f, U::seconds, kept),
    floating (modEnv4Release, G::env4, modTimeRange, 0.3f, U::seconds, kept),
    floating (modEnv4Depth, G::env4, depthRange, 0.0f, U::none, kept),
    choice (modEnv4Target, G::env4, L::modTarget, ModTargetRange::none, kept),

    // Master effects
    boolean (modEnable, G::fxMod, false, kept),
    choice (modType, G::fxMod, L::modFxType, ModFxType::chorus, kept),
    floating (modRate, G::fxMod, unitRange, 0.4f, U::none, kept),
    floating (modDepth, G::fxMod, unitRange, 0.6f, U::none, kept),
    floating (modFeedback, G::fxMod, feedbackRange, 0.0f, U::none, kept),
    floating (modDelay, G::fxMod, unitRange, 0.28f, U::none, kept),
    floating (modTone, G::fxMod, ParameterRange{ -1.0f, 1.0f, 0.0f, 1.0f }, 0.0f, U::none, kept),
    floating (modMix, G::fxMod, unitRange, 0.8f, U::none, kept),
    boolean (delayEnable, G::fxDelay, false, kept),
    choice (delayTime, G::fxDelay, L::delayDivision, DelayDivision::sixteenthDotted, kept),
    floating (delayFeedback, G::fxDelay, feedbackRange, 0.3f, U::none, kept),
    floating (delayMix, G::fxDelay, unitRange, 0.0f, U::none, kept),
    boolean (gritEnable, G::fxGrit, false, kept),
    floating (gritWarm, G::fxGrit, unitRange, 0.0f, U::none, kept),
    floating (gritTube, G::fxGrit, unitRange, 0.0f, U::none, kept),
    floating (gritCrush, G::fxGrit, unitRange, 0.0f, U::none, kept),
    boolean (reverbEnable, G::fxReverb, false, kept),
    choice (reverbMode, G::fxReverb, L::reverbMode, ReverbMode::hall, kept),
    floating (reverbSize, G::fxReverb, unitRange, 0.5f, U::none, kept),
    floating (reverbDecay, G::fxReverb, unitRange, 0.5f, U::none, kept),
    floating (reverbPreDelay, G::fxReverb, ParameterRange{ 0.0f, 200.0f, 1.0f, 1.0f }, 0.0f, U::milliseconds, kept),
    floating (reverbWidth, G::fxReverb, unitRange, 0.0f, U::none, kept),
    floating (reverbShimmer, G::fxReverb, unitRange, 0.5f, U::none, kept),
    floating (reverbDuck, G::fxReverb, unitRange, 0.5f, U::none, kept),
    floating (reverbGate, G::fxReverb, ParameterRange{ 20.0f, 500.0f, 1.0f, 1.0f }, 150.0f, U::milliseconds, kept),
    floating (reverbMix, G::fxReverb, unitRange, 0.1f, U::none, kept),
    floating (outputVolume, G::fxOutput, unitRange, 0.8f, U::gainFactor, kept),

    // Output equaliser
    boolean (eqLowEnable, G::eqLow, false, kept),
    floating (eqHpFreq, G::eqLow, ParameterRange{ 20.0f, 1000.0f, 1.0f, 0.3f }, 20.0f, U::hertz, kept),
    floating (eqLowFreq, G::eqLow, ParameterRange{ 40.0f, 500.0f, 1.0f, 0.3f }, 120.0f, U::hertz, kept),
    floating (eqLowGain, G::eqLow, gainRange, 0.0f, U::decibels, kept),
    floating (eqLowQ, G::eqLow, shelfQRange, 0.707f, U::none, kept),
    boolean (eqMidEnable, G::eqMid1, false, kept),
    floating (eqMidFreq, G::eqMid1, midFreqRange, 1000.0f, U::hertz, kept),
    floating (eqMidGain, G::eqMid1, gainRange, 0.0f, U::decibels, kept),
    floating (eqMidQ, G::eqMid1, midQRange, 0.7f, U::none, kept),
    boolean (eqMid2Enable, G::eqMid2, false, kept),
    floating (eqMid2Freq, G::eqMid2, midFreqRange, 3000.0f, U::hertz, kept),
    floating (eqMid2Gain, G::eqMid2, gainRange, 0.0f, U::decibels, kept),
    floating (eqMid2Q, G::eqMid2, midQRange, 0.7f, U::none, kept),
    boolean (eqHighEnable, G::eqHigh, false, kept),
    floating (eqHighFreq, G::eqHigh, ParameterRange{ 1000.0f, 18000.0f, 1.0f, 0.3f }, 8000.0f, U::hertz, kept),
    floating (eqHighGain, G::eqHigh, gainRange, 0.0f, U::decibels, kept),
    floating (eqHighQ, G::eqHigh, shelfQRange, 0.707f, U::none, kept),
    floating (eqLpFreq, G::eqHigh, ParameterRange{ 1000.0f, 20000.0f, 1.0f, 0.3f }, 20000.0f, U::hertz, kept),

    // Settings
    integer (globalOctave, G::performance, -2, 2, 0, U::octaves, kept),
    integer (pitchBendRange, G::performance, 0, 24, 2, U::semitones, kept),
    floating (slide, G::performance, ParameterRange{ 0.0f, 2000.0f, 1.0f, 0.4f }, 0.0f, U::milliseconds, kept),
    boolean (arpEnable, G::arp, true, kept),
    choice (arpChord, G::arp, L::arpChord, ArpChord::bassAndMinor, kept),
    choice (arpMode, G::arp, L::arpMode, ArpMode::up, kept),
    choice (arpRhythm, G::arp, L::arpRhythm, ArpRhythm::straight, kept),
    choice (arpRate, G::arp, L::arpRate, ArpRate::sixteenth, kept),
    integer (arpOctaves, G::arp, 1, 5, 1, U::none, kept),
    floating (arpGate, G::arp, ParameterRange{ 1.0f, 100.0f, 1.0f, 1.0f }, 50.0f, U::percent, kept),
    boolean (arpLatch, G::arp, true, kept),
} };
// Row position of every ParameterIndex; -1 where no row names it.
constexpr std::array<int, numParameterIndices> rowPositions()
{
    // Every entry starts at -1, so the step modulator indices, which have no row, keep -1. Each
    // row then writes its own position at its index. For example, the first row names osc1Table
    // (index 4), so positions[4] becomes 0.
    std::array<int, numParameterIndices> positions{};
    for (auto& position : positions)
        position = -1;
    // If two rows named one index, the later row would win here; everyParameterHasExactlyOneRow
    // rules that out at compile time.
    for (int row = 0; row < numParameters; ++row)
        positions[(size_t) rows[(size_t) row].index] = row;
    return positions;
}

// Counts rows per index. It fails at once on a row whose index names no parameter, which also
// keeps the counting subscript in range. It then requires a count of 1 for each of the 161 named
// indices and 0 for the 43 in the step modulator block. Because rows has numParameters entries and
// each counts once, passing also proves numParameters is 161.
constexpr bool everyParameterHasExactlyOneRow()
{
    std::array<int, numParameterIndices> rowsPerIndex{};
    for (const auto& spec : rows)
    {
        if (! ParameterIndex::namesParameter (spec.index))
            return false;
        ++rowsPerIndex[(size_t) spec.index];
    }
    for (int index = 0; index < numParameterIndices; ++index)
        if (rowsPerIndex[(size_t) index] != (ParameterIndex::namesParameter (index) ? 1 : 0))
            return false;
    return true;
}

// The host builds the groups from runs of rows, so each group is one run, in group order.
constexpr bool groupsAreOneRunEachInOrder()
{
    // Starting at 0, each row's group may equal the previous row's group or be one higher. A
    // skipped group or a step backwards fails. For example, the osc1 rows (0) followed by the osc2
    // rows (1) pass, but an LFO row placed among the filter rows would step back and fail.
    int group = 0;
    for (const auto& spec : rows)
    {
        const int next = (int) spec.group;
        if (next != group && next != group + 1)
            return false;
        group = next;
    }
    // The loop alone would accept rows that start at group 1, so the first row is also required to
    // be in group 0. Together with steps of at most one and an end at the last group, this means
    // every group has at least one row.
    return (int) rows.front().group == 0 && group == (int) ParameterGroup::count - 1;
}

constexpr bool defaultsLieInTheirRanges()
{
    // Checks the default against the range. For choices the maximum is the item count minus one,
    // so a default item past the list fails too. For example, reverbGate's default of 150 lies in
    // 20..500 and passes.
    for (const auto& spec : rows)
        if (spec.defaultValue < spec.range.minimum || spec.defaultValue > spec.range.maximum
            || (spec.kind == ParameterKind::choice) != (spec.choices != ChoiceList::none))
            return false;
    return true;
}

static_assert (everyParameterHasExactlyOneRow(), "one row per published parameter, none for the step modulators");
static_assert (groupsAreOneRunEachInOrder(), "rows are in host order, group by group");
static_assert (defaultsLieInTheirRanges(), "defaults lie in their ranges; exactly the choices have item lists");

// Computed once at compile time from the checked rows, so parameterSpec reaches a row without a
// search.
constexpr std::array<int, numParameterIndices> rowOfIndex = rowPositions();
} // namespace

// One entry per ParameterGroup in enum order. Each entry gives a top-level id and name shared by
// its neighbours, then the sub-group's own id and name, and each sub-group id is its parent id, an
// underscore and a suffix. Entries with the same parent sit next to each other, which
// createParameterLayout needs so it closes each top-level group exactly once.
const std::array<ParameterGroupInfo, (size_t) ParameterGroup::count> parameterGroups{ {
    { "oscillators", "Oscillators", "oscillators_osc1", "Oscillator 1" },
    { "oscillators", "Oscillators", "oscillators_osc2", "Oscillator 2" },
    { "oscillators", "Oscillators", "oscillators_osc3", "Oscillator 3" },
    { "oscillators", "Oscillators", "oscillators_noise", "Noise" },
    { "oscillators", "Oscillators", "oscillators_analog", "Analog" },
    { "oscillators", "Oscillators", "oscillators_oscVolume", "Volume" },
    { "filters", "Filters", "filters_routing", "Routing" },
    { "filters", "Filters", "filters_filter1", "Filter 1" },
    { "filters", "Filters", "filters_filter2", "Filter 2" },
    { "lfos", "LFOs", "lfos_lfo1", "LFO 1" },
    { "lfos", "LFOs", "lfos_lfo2", "LFO 2" },
    { "lfos", "LFOs", "lfos_lfo3", "LFO 3" },
    { "lfos", "LFOs", "lfos_lfo4", "LFO 4" },
    { "envelopes", "Envelopes", "envelopes_amp", "Amp" },
    { "envelopes", "Envelopes", "envelopes_env1", "Envelope 1" },
    { "envelopes", "Envelopes", "envelopes_env2", "Envelope 2" },
    { "envelopes", "Envelopes", "envelopes_env3", "Envelope 3" },
    { "envelopes", "Envelopes", "envelopes_env4", "Envelope 4" },
    { "fx", "FX", "fx_mod", "Modulation" },
    { "fx", "FX", "fx_delay", "Delay" },
    { "fx", "FX", "fx_grit", "Grit" },
    { "fx", "FX", "fx_reverb", "Reverb" },
    { "fx", "FX", "fx_output", "Output" },
    { "eq", "EQ", "eq_low", "Low" },
    { "eq", "EQ", "eq_mid1", "Mid 1" },
    { "eq", "EQ", "eq_mid2", "Mid 2" },
    { "eq", "EQ", "eq_high", "High" },
    { "settings", "Settings", "settings_performance", "Performance" },
    { "settings", "Settings", "settings_arp", "Arp" },
} };

// The published copy of rows. createParameterLayout and indicesInGroup iterate it in row order.
const std::array<ParameterSpec, numParameters> parameterTable = rows;

const ParameterSpec& parameterSpec (int index) noexcept
{
    // Precondition: namesParameter(index). This jassert is the only check, and only in debug
    // builds. Code that may hold any index should call findParameterSpec, which tests first and
    // returns nullptr instead.
    jassert (ParameterIndex::namesParameter (index));
    // Two lookups: index to row position, then position to row. For example, index 4 (osc1Table)
    // maps to row 0, and index 86 (outputVolume) maps to the last row of the master effects
    // section.
    return rows[(size_t) rowOfIndex[(size_t) index]];
}

const ParameterSpec* findParameterSpec (int index) noexcept
{
    return ParameterIndex::namesParameter (index) ? &parameterSpec (index) : nullptr;
}

const ParameterSpec* findParameterSpecById (juce::StringRef parameterId) noexcept
{
    // A linear search over the rows that compares the text of each row's id. Ids of the step
    // modulator indices exist in parameterIds, but no row names them, so they are never found
    // here.
    for (const auto& spec : rows)
        if (parameterId == juce::StringRef (parameterIds[(size_t) spec.index]))
            return &spec;

    // Unknown or empty ids, and any text that is not exactly an id, end here.
    return nullptr;
}

juce::String valueSuffix (ValueUnit unit)
{
    // Every enumerator is listed and there is no default, so a compiler with switch warnings flags
    // a new unit left out here. For example, 150 ms reads "150 ms", while percent has no leading
    // space and 50 reads "50%".
    switch (unit)
    {
        case ValueUnit::hertz: return " Hz";
        case ValueUnit::decibels: return " dB";
        case ValueUnit::seconds: return " s";
        case ValueUnit::milliseconds: return " ms";
        case ValueUnit::semitones: return " semitones";
        case ValueUnit::cents: return " cents";
        case ValueUnit::octaves: return " octaves";
        case ValueUnit::percent: return "%";
        case ValueUnit::none:
        case ValueUnit::gainFactor:
        case ValueUnit::onOff:
        case ValueUnit::choice: break;
    }
    // Reached for none, gainFactor, onOff and choice, which get an empty suffix, so their value
    // text stands alone.
    return {};
}
