#include "patch/ModulationTargets.h"

#include "patch/ModulatorParameters.h"

#include <algorithm>
#include <cmath>

namespace
{
// Group membership in draw order; D is every other target, ascending.
const std::vector<int> groupA{ 29 };
const std::vector<int> groupB{ 31, 32, 34, 22 };
const std::vector<int> groupC{ 1, 3, 20, 23, 27 };

bool contains (const std::vector<int>& list, int value)
{
    return std::find (list.begin(), list.end(), value) != list.end();
}

void appendRange (std::vector<int>& list, int first, int last)
{
    for (int t = first; t <= last; ++t)
        list.push_back (t);
}

std::vector<int> without (const std::vector<int>& group, const std::vector<int>& excluded)
{
    std::vector<int> left;
    for (const int t : group)
        if (! contains (excluded, t))
            left.push_back (t);
    return left;
}

const EnvelopeTargetLimit* limitRowOf (int target)
{
    for (const auto& row : envelopeTargetLimits)
        if (row.target == target)
            return &row;
    return nullptr;
}
} // namespace

const std::array<EnvelopeTargetLimit, 14> envelopeTargetLimits{ {
    { 21, "ampAttack", false, true },
    { 22, "ampDecay", false, true },
    { 23, "ampSustain", true, true },
    { 24, "ampRelease", false, true },
    { 36, "f1EnvMod", true, false },
    { 37, "f1Attack", false, false },
    { 38, "f1Decay", false, false },
    { 39, "f1Sustain", true, false },
    { 40, "f1Release", false, false },
    { 47, "f2EnvMod", true, false },
    { 48, "f2Attack", false, false },
    { 49, "f2Decay", false, false },
    { 50, "f2Sustain", true, false },
    { 51, "f2Release", false, false },
} };

const std::array<MovableTarget, 13> movableModulationTargets{ {
    { 1, "osc1Wave" },
    { 6, "osc2Wave" },
    { 11, "osc3Wave" },
    { 31, "f1Cutoff" },
    { 42, "f2Cutoff" },
    { 25, "drift" },
    { 26, "phaseRandom" },
    { 27, "unison" },
    { 53, "modRate" },
    { 54, "modDepth" },
    { 57, "modTone" },
    { 60, "delayMix" },
    { 67, "reverbMix" },
} };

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
    for (int t = 1; t < ModulatorTargets::count; ++t)
        if (! contains (groupA, t) && ! contains (groupB, t) && ! contains (groupC, t))
            rest.push_back (t);
    return rest;
}

std::vector<int> inactiveModulationTargets (juce::AudioProcessorValueTreeState& tree)
{
    std::vector<int> inactive{ ModulatorTargets::globalOctave };
    appendRange (inactive, 72, 85);

    const auto plain = [&tree] (const char* id) { return plainValueOf (tree, id); };
    if (plain ("osc1Mix") == 0.0f)
        appendRange (inactive, 1, 5);
    if (plain ("osc2Mix") == 0.0f)
        appendRange (inactive, 6, 10);
    if (plain ("osc3Mix") == 0.0f)
        appendRange (inactive, 11, 15);
    if (plain ("noiseMix") == 0.0f)
        appendRange (inactive, 16, 19);

    const int routing = (int) plain ("filterRouting");
    if (routing == 1 || routing == 4)
        appendRange (inactive, 30, 40);
    if (routing == 0 || routing == 4)
        appendRange (inactive, 41, 51);
    if (routing != 2)
        inactive.push_back (52);

    if (plain ("modEnable") < 0.5f)
        appendRange (inactive, 53, 58);
    else if (plain ("modType") == 0.0f)
        inactive.push_back (55);
    else
        inactive.push_back (58);

    if (plain ("delayEnable") < 0.5f)
        appendRange (inactive, 59, 60);
    if (plain ("gritEnable") < 0.5f)
        appendRange (inactive, 61, 63);

    if (plain ("reverbEnable") < 0.5f)
    {
        appendRange (inactive, 64, 71);
    }
    else
    {
        const int mode = (int) plain ("reverbMode");
        if (mode >= 4)
            inactive.push_back (66);
        if (mode != 4)
            inactive.push_back (69);
        if (mode != 5)
            inactive.push_back (70);
        if (mode != 6)
            inactive.push_back (71);
    }
    return inactive;
}

int chooseRandomModulationTarget (RandomSource& random, float weightA, float weightB, float weightC, float weightD,
                                  const std::vector<int>& excluded)
{
    const std::array<std::vector<int>, 4> groups{ without (modulationTargetGroup (0), excluded),
                                                  without (modulationTargetGroup (1), excluded),
                                                  without (modulationTargetGroup (2), excluded),
                                                  without (modulationTargetGroup (3), excluded) };
    std::array<float, 4> weights{ weightA, weightB, weightC, weightD };
    float total = 0.0f;
    for (size_t g = 0; g < groups.size(); ++g)
    {
        if (groups[g].empty() || ! (weights[g] > 0.0f))
            weights[g] = 0.0f;
        total += weights[g];
    }
    if (total <= 0.0f)
        return -1;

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
    const double e = plainValueOf (tree, row->parameterId);
    const double lo = row->isLevel ? 0.0 : 0.001;
    const double hi = row->isLevel ? 1.0 : 5.0;
    double room = std::max (0.0, std::min ({ e * 0.5, e - lo, hi - e }));
    if (row->isLevel)
        room = std::min (room, 0.1);
    double budget = std::min (2.0 * room, 0.35);

    for (const bool otherIsLfo : { true, false })
        for (int n = 1; n <= numModulators; ++n)
            if (! (otherIsLfo == isLfo && n == number) && isModulatorOn (tree, otherIsLfo, n)
                && modulatorTarget (tree, otherIsLfo, n) == target)
                budget -= std::abs ((double) modulatorDepth (tree, otherIsLfo, n));

    double step = 0.01;
    if (auto* depth = tree.getParameter (modulatorParameterId (isLfo, number, "Depth")))
        step = std::max ((double) depth->getNormalisableRange().interval, 0.001);

    const double share = random.nextFloat();
    const double magnitude = std::floor ((0.5 + 0.5 * share) * std::max (budget, 0.0) / step) * step;
    const float negative = random.nextFloat();
    const double sign = negative < 0.15f ? -1.0 : 1.0;
    setModulatorParameter (tree, isLfo, number, "Depth", (float) (sign * magnitude));
    if (magnitude < 0.001)
        setModulatorTarget (tree, isLfo, number, ModulatorTargets::off);

    if (! row->isAmp)
        return;

    if (isLfo)
    {
        const int pick = random.nextInt ((int) calmLfoWaves.size());
        setModulatorPlain (tree, true, number, "Wave", (float) calmLfoWaves[(size_t) pick]);
        const float speed = modulatorPlainValue (tree, true, number, "Speed", calmLfoSpeedHz);
        setModulatorPlain (tree, true, number, "Speed", std::min (speed, calmLfoSpeedHz));
        const float rate = modulatorPlainValue (tree, true, number, "Rate", (float) calmLfoRateIndex);
        setModulatorPlain (tree, true, number, "Rate", std::max (rate, (float) calmLfoRateIndex));
    }
    else
    {
        for (const auto* field : { "Attack", "Decay", "Release" })
        {
            const float time = modulatorPlainValue (tree, false, number, field, calmEnvelopeTimeSeconds);
            setModulatorPlain (tree, false, number, field, std::max (time, calmEnvelopeTimeSeconds));
        }
    }
}
