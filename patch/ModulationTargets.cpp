/*
 * Sorts the modulation targets for the patch operations: fixed groups A to C plus a computed group
 * D, and the targets that make no sound given the current parameter values. It also makes a
 * weighted group-then-member draw, and limits the depth of modulators aimed at envelope settings.
 * Callers pass the inactive list as the excluded ids of chooseRandomModulationTarget.
 * limitModulatorOnEnvelopeTarget finds its row through limitRowOf and subtracts the depths of the
 * other modulators on the same target. Every read uses the tree's current values, so results
 * depend on parameters written earlier in the same operation.
 */
#include "patch/ModulationTargets.h"

#include "engine/modulation/ModTargetRanges.h"
#include "patch/ModulatorParameters.h"
#include "processor/ReverbModeSetting.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
namespace V = VoiceModTarget;

// Group membership in draw order; D is every other target, ascending.
const std::vector<int> groupA{ V::volume };
const std::vector<int> groupB{ V::f1Cutoff, V::f1Resonance, V::f1Drive, V::ampDecay };
const std::vector<int> groupC{ V::osc1Wave, V::osc1Fine, V::noiseMix, V::ampSustain, V::unison };

namespace F = FxModTarget;
namespace P = ParameterIndex;

// The targets of the reverb settings that depend on the mode, in reverbModeSettingIndices order.
constexpr int reverbModeSettingTargets[] = { F::reverbWidth, F::reverbShimmer, F::reverbDuck, F::reverbGate };

bool contains (const std::vector<int>& list, int value)
{
    return std::find (list.begin(), list.end(), value) != list.end();
}

// Appends first..last inclusive; first above last appends nothing.
void appendRange (std::vector<int>& list, int first, int last)
{
    for (int t = first; t <= last; ++t)
        list.push_back (t);
}

void appendRange (std::vector<int>& list, FxModTarget::Span span) { appendRange (list, span.first, span.last); }

// Keeps the group's order, so member draws follow the listed order of what remains.
std::vector<int> without (const std::vector<int>& group, const std::vector<int>& excluded)
{
    std::vector<int> left;
    for (const int t : group)
        if (! contains (excluded, t))
            left.push_back (t);
    return left;
}

// Linear search; any target not in the table, including -1, gives nullptr and makes the limit a
// no-op.
const EnvelopeTargetLimit* limitRowOf (int target)
{
    for (const auto& row : envelopeTargetLimits)
        if (row.target == target)
            return &row;
    return nullptr;
}
} // namespace

// Each row holds the target, the parameter it moves, whether that parameter is a 0..1 level
// (sustain and env mod) rather than a time, and whether it belongs to the amp envelope.
const std::array<EnvelopeTargetLimit, 14> envelopeTargetLimits{ {
    { V::ampAttack, P::ampAttack, false, true },
    { V::ampDecay, P::ampDecay, false, true },
    { V::ampSustain, P::ampSustain, true, true },
    { V::ampRelease, P::ampRelease, false, true },
    { V::f1EnvMod, P::f1EnvMod, true, false },
    { V::f1Attack, P::f1Attack, false, false },
    { V::f1Decay, P::f1Decay, false, false },
    { V::f1Sustain, P::f1Sustain, true, false },
    { V::f1Release, P::f1Release, false, false },
    { V::f2EnvMod, P::f2EnvMod, true, false },
    { V::f2Attack, P::f2Attack, false, false },
    { V::f2Decay, P::f2Decay, false, false },
    { V::f2Sustain, P::f2Sustain, true, false },
    { V::f2Release, P::f2Release, false, false },
} };

// Pairs each retarget destination with the parameter whose normalised position retargetModulator
// checks for room.
const std::array<MovableTarget, 13> movableModulationTargets{ {
    { V::osc1Wave, P::osc1Wave },
    { V::osc2Wave, P::osc2Wave },
    { V::osc3Wave, P::osc3Wave },
    { V::f1Cutoff, P::f1Cutoff },
    { V::f2Cutoff, P::f2Cutoff },
    { V::drift, P::drift },
    { V::phaseRandom, P::phaseRandom },
    { V::unison, P::unison },
    { F::modRate, P::modRate },
    { F::modDepth, P::modDepth },
    { F::modTone, P::modTone },
    { F::delayMix, P::delayMix },
    { F::reverbMix, P::reverbMix },
} };

// Groups 0 to 2 return copies of the fixed lists; any other number, negative too, builds D: every
// id from firstVoice to lastFx that is not in A, B or C, ascending.
std::vector<int> modulationTargetGroup (int group)
{
    switch (group)
    {
        case 0: return groupA;
        case 1: return groupB;
        case 2: return groupC;
        default: break;
    }
    std::vector<int> rest;
    for (int t = ModTargetRange::firstVoice; t <= ModTargetRange::lastFx; ++t)
        if (! contains (groupA, t) && ! contains (groupB, t) && ! contains (groupC, t))
            rest.push_back (t);
    return rest;
}

std::vector<int> inactiveModulationTargets (juce::AudioProcessorValueTreeState& tree)
{
    // Always inactive: the octave and the whole EQ span.
    std::vector<int> inactive{ V::globalOctave };
    appendRange (inactive, F::equaliser);

    const auto plain = [&tree] (int id) { return plainValueOf (tree, id); };
    const int oscillatorMixIds[] = { P::osc1Mix, P::osc2Mix, P::osc3Mix };
    // An oscillator whose mix is exactly 0 loses its whole range, from position through mix.
    for (size_t i = 0; i < std::size (oscillatorMixIds); ++i)
        if (plain (oscillatorMixIds[i]) == 0.0f)
            appendRange (inactive, V::oscillator[i].position, V::oscillator[i].mix);
    if (plain (P::noiseMix) == 0.0f)
        appendRange (inactive, V::noiseType, V::noiseDecay);

    // Routing is truncated to an int choice. Filter 1 is unused under Filter 2 Only or Off, and
    // Filter 2 under Filter 1 Only or Off. The filter mix counts only in Parallel.
    const int routing = (int) plain (P::filterRouting);
    const bool filter1Off = routing == (int) FilterRouting::filter2Only || routing == (int) FilterRouting::off;
    const bool filter2Off = routing == (int) FilterRouting::filter1Only || routing == (int) FilterRouting::off;
    if (filter1Off)
        appendRange (inactive, V::f1Type, V::f1Release);
    if (filter2Off)
        appendRange (inactive, V::f2Type, V::f2Release);
    if (routing != (int) FilterRouting::parallel)
        inactive.push_back (V::filterMix);

    // An effect below 0.5 on its switch drops its whole span. A running modulation effect drops
    // the dial its type hides: chorus its feedback, any other type its delay.
    if (plain (P::modEnable) < 0.5f)
        appendRange (inactive, F::modulationEffect);
    else if (plain (P::modType) == (float) ModFxType::chorus)
        inactive.push_back (F::modFeedback);
    else
        inactive.push_back (F::modDelay);

    if (plain (P::delayEnable) < 0.5f)
        appendRange (inactive, F::delay);
    if (plain (P::gritEnable) < 0.5f)
        appendRange (inactive, F::grit);

    if (plain (P::reverbEnable) < 0.5f)
    {
        appendRange (inactive, F::reverb);
    }
    else
    {
        // With the reverb on, each mode-dependent dial is dropped unless its setting index is the
        // current mode's, so only that mode's dial stays drawable.
        const int setting = reverbModeSettingIndex ((int) plain (P::reverbMode));
        for (size_t i = 0; i < std::size (reverbModeSettingIndices); ++i)
            if (reverbModeSettingIndices[i] != setting)
                inactive.push_back (reverbModeSettingTargets[i]);
    }
    return inactive;
}

int chooseRandomModulationTarget (RandomSource& random, float weightA, float weightB, float weightC, float weightD,
                                  const std::vector<int>& excluded)
{
    // Excluded ids are removed before weighing, so a group emptied by exclusion weighs nothing.
    const std::array<std::vector<int>, 4> groups{ without (modulationTargetGroup (0), excluded),
                                                  without (modulationTargetGroup (1), excluded),
                                                  without (modulationTargetGroup (2), excluded),
                                                  without (modulationTargetGroup (3), excluded) };
    std::array<float, 4> weights{ weightA, weightB, weightC, weightD };
    float total = 0.0f;
    for (size_t g = 0; g < groups.size(); ++g)
    {
        // The negated test also zeroes a NaN weight. If every weight ends at 0, -1 is returned
        // before any random draw.
        if (groups[g].empty() || ! (weights[g] > 0.0f))
            weights[g] = 0.0f;
        total += weights[g];
    }
    if (total <= 0.0f)
        return -1;

    // One float places u in 0..total, and groups 0 to 2 are walked while their weights are
    // subtracted. Example: weights 0, 0.4, 0.4, 0.2 and u0 0.7 give u 0.7. B's 0.4 does not exceed
    // it, so u becomes 0.3, and C's 0.4 exceeds 0.3, so C is chosen.
    const float u0 = random.nextFloat();
    float u = u0 * total;
    int chosen = -1;
    for (size_t g = 0; g < 3 && chosen < 0; ++g)
    {
        if (weights[g] > 0.0f)
        {
            if (weights[g] > u)
                chosen = (int) g;
            else
                u -= weights[g];
        }
    }
    // Group D is taken only when what is left of u falls inside its weight.
    if (chosen < 0 && weights[3] > 0.0f && u < weights[3])
        chosen = 3;

    if (chosen < 0)
    {
        // Rounding left nothing picked: the last id of the last weighted group.
        for (int g = 3; g >= 0; --g)
            if (weights[(size_t) g] > 0.0f)
                return groups[(size_t) g].back();
        return -1;
    }

    const auto& group = groups[(size_t) chosen];
    // Second draw: a uniform member of the chosen group.
    const int pick = random.nextInt ((int) group.size());
    return group[(size_t) pick];
}

void limitModulatorOnEnvelopeTarget (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, int target,
                                     RandomSource& random)
{
    const auto* row = limitRowOf (target);
    if (row == nullptr)
        return;

    // Double precision, so that a budget of whole depth steps floors exactly.
    const double e = plainValueOf (tree, row->parameter);
    const double lo = row->isLevel ? 0.0 : 0.001;
    const double hi = row->isLevel ? 1.0 : 5.0;
    // Room is the smallest of half the value, the distance to the floor and the distance to the
    // ceiling. Example: amp sustain at 0.7 gives min(0.35, 0.7, 0.3) = 0.3, capped to 0.1 for a
    // level, so the budget is 0.2. A 1 s time gives 0.5, and its budget caps at 0.35.
    double room = std::max (0.0, std::min ({ e * 0.5, e - lo, hi - e }));
    if (row->isLevel)
        room = std::min (room, 0.1);
    double budget = std::min (2.0 * room, 0.35);

    // Depth already used on this target by other modulators that are on comes out of the budget,
    // which may go negative; this modulator's own slot is skipped.
    for (const bool otherIsLfo : { true, false })
        for (int n = 1; n <= numModulators; ++n)
            if (! (otherIsLfo == isLfo && n == number) && isModulatorOn (tree, otherIsLfo, n)
                && modulatorTarget (tree, otherIsLfo, n) == target)
                budget -= std::abs ((double) modulatorDepth (tree, otherIsLfo, n));

    // The step is the depth parameter's interval, at least 0.001, or 0.01 when the depth parameter
    // is missing.
    double step = 0.01;
    if (auto* depth = tree.getParameter (modulatorParameterId (isLfo, number, ModulatorField::depth)))
        step = std::max ((double) depth->getNormalisableRange().interval, 0.001);

    // Magnitude spans half to all of the budget, floored to whole steps. Example: budget 0.2,
    // share 0.6 and step 0.01 give floor(0.8 x 0.2 / 0.01) x 0.01 = 0.16. Both draws are made even
    // when the budget is spent.
    const double share = random.nextFloat();
    const double magnitude = std::floor ((0.5 + 0.5 * share) * std::max (budget, 0.0) / step) * step;
    const float negative = random.nextFloat();
    const double sign = negative < 0.15f ? -1.0 : 1.0;
    setModulatorParameter (tree, isLfo, number, ModulatorField::depth, (float) (sign * magnitude));
    // A zero magnitude also sets the target to none.
    if (magnitude < 0.001)
        setModulatorTarget (tree, isLfo, number, ModTargetRange::none);

    if (! row->isAmp)
        return;

    // Only amp-envelope rows reach here. An LFO takes a calm wave, its speed is capped and its
    // rate index is raised to at least calmLfoRateIndex. An envelope's attack, decay and release
    // are raised to at least calmEnvelopeTimeSeconds. A missing field reads as the calm value.
    if (isLfo)
    {
        const int pick = random.nextInt ((int) calmLfoWaves.size());
        setModulatorPlain (tree, true, number, ModulatorField::wave, (float) calmLfoWaves[(size_t) pick]);
        const float speed = modulatorPlainValue (tree, true, number, ModulatorField::speed, calmLfoSpeedHz);
        setModulatorPlain (tree, true, number, ModulatorField::speed, std::min (speed, calmLfoSpeedHz));
        const float rate = modulatorPlainValue (tree, true, number, ModulatorField::rate, (float) calmLfoRateIndex);
        setModulatorPlain (tree, true, number, ModulatorField::rate, std::max (rate, (float) calmLfoRateIndex));
    }
    else
    {
        for (const auto* field : { ModulatorField::attack, ModulatorField::decay, ModulatorField::release })
        {
            const float time = modulatorPlainValue (tree, false, number, field, calmEnvelopeTimeSeconds);
            setModulatorPlain (tree, false, number, field, std::max (time, calmEnvelopeTimeSeconds));
        }
    }
}
