/*
 * Draws, mutates and evolves the LFOs and modulation envelopes by writing their parameters in the
 * tree. A randomize resets a modulator, draws its timing, depth, target and shape, then passes the
 * target to limitModulatorOnEnvelopeTarget. The plural forms reset all four and fill a chain,
 * adding each target to the excluded list so no two modulators of that kind share one. Mutation
 * touches only modulators that are on with a nonzero depth, and forces one depth step when none
 * moved. evolveModulators sometimes silences, retargets or redraws one slot, taking value draws
 * and target draws from separate sources.
 */
#include "patch/ModulatorRandomizer.h"

#include "patch/ParameterMutation.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int rateCount = (int) LfoSyncRate::count, waveCount = (int) LfoWave::count,
              phaseCount = (int) LfoStartPhase::count, modeCount = (int) LfoMode::count;

// The waves from Drift on wander; a drawn LFO takes one of them only now and then.
constexpr int firstWanderingWave = (int) LfoWave::drift;

// Uniform over the waves from Drift to the last wave.
int drawWanderingWave (RandomSource& random)
{
    return firstWanderingWave + random.nextInt (waveCount - firstWanderingWave);
}

bool contains (const std::vector<int>& list, int value)
{
    return std::find (list.begin(), list.end(), value) != list.end();
}

float signOf (bool positive) { return positive ? 1.0f : -1.0f; }

// A fresh depth for a re-drawn modulator: either sign, 0.3 to 1 in magnitude.
float drawDepth (RandomSource& random)
{
    // Sign first, then magnitude; r 0.5 gives a magnitude of 0.65.
    const bool positive = random.nextBool();
    const float r = random.nextFloat();
    return signOf (positive) * (0.3f + 0.7f * r);
}

int drawLfoRateIndex (RandomSource& random)
{
    // 70% of the time one of lfoRandomRates, otherwise any rate index.
    const float usual = random.nextFloat();
    if (usual < 0.7f)
    {
        const int pick = random.nextInt ((int) lfoRandomRates.size());
        return lfoRandomRates[(size_t) pick];
    }
    return random.nextInt (rateCount);
}

int drawLfoPhaseIndex (RandomSource& random)
{
    // 80% phase index 0, otherwise uniform over 1..count - 1; drawLfoModeIndex splits the same
    // way.
    const float zero = random.nextFloat();
    if (zero < 0.8f)
        return 0;
    const int pick = random.nextInt (phaseCount - 1);
    return 1 + pick;
}

int drawLfoModeIndex (RandomSource& random)
{
    const float shared = random.nextFloat();
    if (shared < 0.8f)
        return 0;
    const int pick = random.nextInt (modeCount - 1);
    return 1 + pick;
}

// Choose the target of a re-drawn modulator; every caller weighs the groups alike.
int drawTarget (RandomSource& targetRandom, const std::vector<int>& excluded)
{
    // Group A weighs 0, so the volume target is never drawn; B and C weigh 0.4 each and D 0.2.
    return chooseRandomModulationTarget (targetRandom, 0.0f, 0.4f, 0.4f, 0.2f, excluded);
}

void resetLfo (juce::AudioProcessorValueTreeState& tree, int n)
{
    // Depth goes to 0 and every listed choice to its first option; enable, sync and speed are left
    // to the callers.
    setModulatorParameter (tree, true, n, ModulatorField::depth, 0.0f);
    for (const auto* field : { ModulatorField::target, ModulatorField::rate, ModulatorField::wave,
                               ModulatorField::phase, ModulatorField::mode })
        setModulatorParameter (tree, true, n, field, 0.0f);
}

void resetEnvelope (juce::AudioProcessorValueTreeState& tree, int n)
{
    setModulatorParameter (tree, false, n, ModulatorField::depth, 0.0f);
    for (const auto* field : { ModulatorField::target, ModulatorField::attack, ModulatorField::decay,
                               ModulatorField::sustain, ModulatorField::release })
        setModulatorParameter (tree, false, n, field, 0.0f);
    // The reset itself switches envelopes on, as they have no separate timing step.
    setModulatorParameter (tree, false, n, ModulatorField::enable, 1.0f);
}

// The drawn part of an envelope after its reset: depth, target, then its four stages (normalised values
// of the skewed time ranges). Returns the target drawn, or -1.
int drawEnvelope (juce::AudioProcessorValueTreeState& tree, int n, RandomSource& random, RandomSource& targetRandom,
                  const std::vector<int>& excluded)
{
    const float depth = drawDepth (random);
    setModulatorParameter (tree, false, n, ModulatorField::depth, depth);

    // The target draw uses targetRandom, so it does not shift the value draws; on -1 the reset
    // target stays.
    const int target = drawTarget (targetRandom, excluded);
    if (target >= 0)
        setModulatorTarget (tree, false, n, target);

    // Each stage makes both of its draws whichever range is chosen. Attack lands in 0..0.2 80% of
    // the time, else in 0.2..1.
    const float shortAttack = random.nextFloat();
    const float attackDraw = random.nextFloat();
    setModulatorParameter (tree, false, n, ModulatorField::attack,
                           shortAttack < 0.8f ? 0.2f * attackDraw : 0.2f + 0.8f * attackDraw);

    const float shortDecay = random.nextFloat();
    const float decayDraw = random.nextFloat();
    setModulatorParameter (tree, false, n, ModulatorField::decay,
                           shortDecay < 0.7f ? 0.1f + 0.4f * decayDraw : 0.5f + 0.5f * decayDraw);

    const float sustain1 = random.nextFloat();
    const float sustain2 = random.nextFloat();
    // The mean of two draws leans toward 0.5.
    setModulatorParameter (tree, false, n, ModulatorField::sustain, (sustain1 + sustain2) / 2.0f);

    const float shortRelease = random.nextFloat();
    const float releaseDraw = random.nextFloat();
    setModulatorParameter (tree, false, n, ModulatorField::release,
                           shortRelease < 0.8f ? 0.1f + 0.3f * releaseDraw : 0.4f + 0.6f * releaseDraw);
    return target;
}

int roundHalfAwayFromZero (float x) { return (int) std::round (x); }

// One choice step up or down (nextBool: up), held to 0..count - 1.
int stepChoiceIndex (int index, int count, RandomSource& random)
{
    const bool up = random.nextBool();
    // At either end the clamp leaves the index unchanged half of the time.
    return juce::jlimit (0, count - 1, up ? index + 1 : index - 1);
}

// The forced depth step when no active modulator's depth moved.
void forceOneDepthStep (juce::AudioProcessorValueTreeState& tree, bool isLfo, const std::vector<int>& active,
                        bool moved, RandomSource& random)
{
    // A forced step needs an active modulator; passing force skips the 50% gate.
    if (moved || active.empty())
        return;
    const int pick = random.nextInt ((int) active.size());
    mutateModulatorDepth (tree, modulatorParameterId (isLfo, active[(size_t) pick], ModulatorField::depth), random,
                          true);
}

bool isActiveForMutation (juce::AudioProcessorValueTreeState& tree, bool isLfo, int n)
{
    return isModulatorOn (tree, isLfo, n) && std::abs (modulatorDepth (tree, isLfo, n)) >= zeroModulationDepth;
}
} // namespace

void randomizeLfoTiming (juce::AudioProcessorValueTreeState& tree, int number, RandomSource& random)
{
    const float synced = random.nextFloat();
    setModulatorParameter (tree, true, number, ModulatorField::sync, synced < 0.7f ? 1.0f : 0.0f);
    const float speedDraw = random.nextFloat();
    // Sync is on 70% of the time. Speed is exponential in the draw: 0.1 x 80^u spans 0.1 to 8 Hz,
    // and u 0.5 gives about 0.89 Hz.
    setModulatorPlain (tree, true, number, ModulatorField::speed, 0.1f * std::pow (80.0f, speedDraw));
    setModulatorParameter (tree, true, number, ModulatorField::enable, 1.0f);
}

void randomizeLfo (juce::AudioProcessorValueTreeState& tree, int number, RandomSource& random,
                   RandomSource& targetRandom)
{
    // A number outside 1..4 changes nothing and makes no draws.
    if (number < 1 || number > numModulators)
        return;

    resetLfo (tree, number);
    randomizeLfoTiming (tree, number, random);
    setModulatorParameter (tree, true, number, ModulatorField::depth, drawDepth (random));

    // Only inactive targets are excluded here, so a single redraw may land on a target another
    // modulator already uses.
    const int target = drawTarget (targetRandom, inactiveModulationTargets (tree));
    if (target >= 0)
        setModulatorTarget (tree, true, number, target);

    setModulatorChoice (tree, true, number, ModulatorField::rate, drawLfoRateIndex (random), rateCount);

    const float usualWave = random.nextFloat();
    // 90% of the time a uniform wave below Drift, otherwise a wandering one.
    int wave = 0;
    if (usualWave < 0.9f)
        wave = random.nextInt (firstWanderingWave);
    else
        wave = drawWanderingWave (random);
    setModulatorChoice (tree, true, number, ModulatorField::wave, wave, waveCount);

    setModulatorChoice (tree, true, number, ModulatorField::phase, drawLfoPhaseIndex (random), phaseCount);
    setModulatorChoice (tree, true, number, ModulatorField::mode, drawLfoModeIndex (random), modeCount);
    // Runs after all draws, since it may rewrite the depth and target drawn above; -1 makes it a
    // no-op.
    limitModulatorOnEnvelopeTarget (tree, true, number, target, random);
}

void randomizeEnvelope (juce::AudioProcessorValueTreeState& tree, int number, RandomSource& random,
                        RandomSource& targetRandom)
{
    if (number < 1 || number > numModulators)
        return;

    resetEnvelope (tree, number);
    const int target = drawEnvelope (tree, number, random, targetRandom, inactiveModulationTargets (tree));
    limitModulatorOnEnvelopeTarget (tree, false, number, target, random);
}

void randomizeLfos (juce::AudioProcessorValueTreeState& tree, RandomSource& random, RandomSource& targetRandom)
{
    for (int n = 1; n <= numModulators; ++n)
    {
        // All four are reset, enabled and given default sync and speed first, so LFOs the chain
        // never reaches stay enabled with depth 0.
        resetLfo (tree, n);
        setModulatorParameter (tree, true, n, ModulatorField::enable, 1.0f);
        for (const auto* field : { ModulatorField::sync, ModulatorField::speed })
            if (auto* parameter = tree.getParameter (modulatorParameterId (true, n, field)))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }

    auto excluded = inactiveModulationTargets (tree);
    for (int n = 1; n <= numModulators; ++n)
    {
        // LFO 1 is always drawn. Each further LFO needs a draw below 0.5, and the chain stops at
        // the first miss, so one to four LFOs come on with chances 1/2, 1/4, 1/8 and 1/8.
        if (n > 1)
        {
            const float another = random.nextFloat();
            if (! (another < 0.5f))
                break;
        }

        randomizeLfoTiming (tree, n, random);
        setModulatorParameter (tree, true, n, ModulatorField::depth, drawDepth (random));

        const int target = drawTarget (targetRandom, excluded);
        if (target >= 0)
        {
            // Adding the target keeps later LFOs off it.
            excluded.push_back (target);
            setModulatorTarget (tree, true, n, target);
        }

        setModulatorChoice (tree, true, n, ModulatorField::rate, drawLfoRateIndex (random), rateCount);

        // 30% sine, 30% triangle, 30% a wave from rampUp up to just before Drift, 10% a wandering
        // wave.
        const float shape = random.nextFloat();
        int wave = 0;
        if (shape < 0.3f)
            wave = (int) LfoWave::sine;
        else if (shape < 0.6f)
            wave = (int) LfoWave::triangle;
        else if (shape < 0.9f)
            wave = (int) LfoWave::rampUp + random.nextInt (firstWanderingWave - (int) LfoWave::rampUp);
        else
            wave = drawWanderingWave (random);
        setModulatorChoice (tree, true, n, ModulatorField::wave, wave, waveCount);

        setModulatorChoice (tree, true, n, ModulatorField::phase, drawLfoPhaseIndex (random), phaseCount);
        setModulatorChoice (tree, true, n, ModulatorField::mode, drawLfoModeIndex (random), modeCount);
        limitModulatorOnEnvelopeTarget (tree, true, n, target, random);
    }
}

void randomizeEnvelopes (juce::AudioProcessorValueTreeState& tree, RandomSource& random, RandomSource& targetRandom)
{
    // The reset also enables all four envelopes, so those the chain never reaches stay on with
    // depth 0.
    for (int n = 1; n <= numModulators; ++n)
        resetEnvelope (tree, n);

    auto excluded = inactiveModulationTargets (tree);
    for (int n = 1; n <= numModulators; ++n)
    {
        if (n > 1)
        {
            // The same chain as the LFOs, but 30% per further envelope: one envelope 70% of the
            // time, two 21%, three 6.3% and four 2.7%.
            const float another = random.nextFloat();
            if (! (another < 0.3f))
                break;
        }

        const int target = drawEnvelope (tree, n, random, targetRandom, excluded);
        if (target >= 0)
            excluded.push_back (target);
        limitModulatorOnEnvelopeTarget (tree, false, n, target, random);
    }
}

bool mutateModulatorDepth (juce::AudioProcessorValueTreeState& tree, const juce::String& depthId, RandomSource& random,
                           bool force)
{
    if (! force)
    {
        // The gate draw is made only when not forced.
        const float go = random.nextFloat();
        if (go < 0.5f)
            return false;
    }

    auto* parameter = tree.getParameter (depthId);
    if (parameter == nullptr)
        return false;

    const float v = plainValueOf (tree, depthId);
    const float m = std::abs (v);
    // A depth below zeroModulationDepth counts as off and is left alone.
    if (m < zeroModulationDepth)
        return false;

    const bool up = random.nextBool();
    const float size = random.nextFloat();
    // The magnitude steps 0.01..0.2 up or down, and the depth keeps its sign. If clamping to
    // 0.01..1 leaves less than 0.005 of change, the step goes the other way. Example: magnitude
    // 1.0 stepping up by 0.1 clamps back to 1.0, so it becomes 0.9.
    const float step = (0.01f + 0.19f * size) * signOf (up);
    float m2 = juce::jlimit (0.01f, 1.0f, m + step);
    if (std::abs (m2 - m) < 0.005f)
        m2 = juce::jlimit (0.01f, 1.0f, m - step);

    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (v < 0.0f ? -m2 : m2)));
    return true;
}

void mutateChoiceParameter (juce::AudioProcessorValueTreeState& tree, RandomSource& random, const juce::String& id,
                            int count, float probability)
{
    // The gate draw comes before the checks, so it is spent even when the parameter is missing.
    const float go = random.nextFloat();
    auto* parameter = tree.getParameter (id);
    if (! (go < probability) || parameter == nullptr || count < 2)
        return;

    // The current index comes from the normalised value; the stepped index is written back as
    // index / (count - 1).
    const int index = roundHalfAwayFromZero (parameter->getValue() * (float) (count - 1));
    const int moved = stepChoiceIndex (index, count, random);
    parameter->setValueNotifyingHost ((float) moved / (float) (count - 1));
}

void mutateLfos (juce::AudioProcessorValueTreeState& tree, RandomSource& random)
{
    std::vector<int> active;
    bool moved = false;
    for (int n = 1; n <= numModulators; ++n)
    {
        if (! isActiveForMutation (tree, true, n))
            continue;

        active.push_back (n);
        // Every active depth takes its own chance, whatever the others did.
        const bool depthMoved =
            mutateModulatorDepth (tree, modulatorParameterId (true, n, ModulatorField::depth), random, false);
        moved = moved || depthMoved;

        // 10% chance to step the wave one choice up or down.
        const float reshape = random.nextFloat();
        if (reshape < 0.1f)
        {
            const float wave = normalisedValueOf (tree, modulatorParameterId (true, n, ModulatorField::wave));
            const int index = roundHalfAwayFromZero (wave * (float) (waveCount - 1));
            setModulatorChoice (tree, true, n, ModulatorField::wave, stepChoiceIndex (index, waveCount, random),
                                waveCount);
        }

        // A synced LFO steps its rate with a 5% chance; a free one nudges its normalised speed by
        // up to 0.1 either way half of the time.
        if (modulatorPlainValue (tree, true, n, ModulatorField::sync) > 0.5f)
        {
            mutateChoiceParameter (tree, random, modulatorParameterId (true, n, ModulatorField::rate), rateCount,
                                   0.05f);
        }
        else
        {
            const float nudge = random.nextFloat();
            if (nudge < 0.5f)
            {
                const auto speedId = modulatorParameterId (true, n, ModulatorField::speed);
                const float r = random.nextFloat();
                setParameterNormalised (tree, speedId, normalisedValueOf (tree, speedId) + 0.2f * r - 0.1f);
            }
        }
    }
    // After the loop, so the forced step happens only when no active LFO's depth moved.
    forceOneDepthStep (tree, true, active, moved, random);
}

void mutateEnvelopes (juce::AudioProcessorValueTreeState& tree, RandomSource& random)
{
    std::vector<int> active;
    bool moved = false;
    for (int n = 1; n <= numModulators; ++n)
    {
        if (! isActiveForMutation (tree, false, n))
            continue;

        active.push_back (n);
        const bool depthMoved =
            mutateModulatorDepth (tree, modulatorParameterId (false, n, ModulatorField::depth), random, false);
        moved = moved || depthMoved;
        // Each active envelope also mutates its four stage parameters through the shared
        // mutateParameter.
        for (const auto* field :
             { ModulatorField::attack, ModulatorField::decay, ModulatorField::sustain, ModulatorField::release })
            mutateParameter (tree, random, modulatorParameterId (false, n, field));
    }
    forceOneDepthStep (tree, false, active, moved, random);
}

bool retargetModulator (juce::AudioProcessorValueTreeState& tree, bool isLfo, int number, RandomSource& random)
{
    if (number < 1 || number > numModulators)
        return false;
    const float d = modulatorDepth (tree, isLfo, number);
    if (std::abs (d) < zeroModulationDepth)
        return false;

    // Excluded targets: those inactive in the patch, this modulator's own, and those of every
    // modulator that is on with a nonzero depth.
    auto used = inactiveModulationTargets (tree);
    used.push_back (modulatorTarget (tree, isLfo, number));
    for (const bool otherIsLfo : { true, false })
        for (int n = 1; n <= numModulators; ++n)
            if (isModulatorOn (tree, otherIsLfo, n)
                && std::abs (modulatorDepth (tree, otherIsLfo, n)) > zeroModulationDepth)
                used.push_back (modulatorTarget (tree, otherIsLfo, n));

    std::vector<int> candidates;
    for (const auto& row : movableModulationTargets)
    {
        if (contains (used, row.target))
            continue;
        if (! isLfo)
        {
            // An envelope only pushes one way: the setting needs room in that direction.
            const float position = normalisedValueOf (tree, row.parameter);
            // A negative depth needs the position above 0.01, a positive one below 0.99; LFOs skip
            // this check.
            if (d < 0.0f ? ! (position > 0.01f) : ! (position < 0.99f))
                continue;
        }
        candidates.push_back (row.target);
    }
    if (candidates.empty())
        return false;

    // The magnitude is capped at 0.15 with its sign kept, so -0.4 becomes -0.15; nothing is
    // written unless a candidate exists.
    setModulatorParameter (tree, isLfo, number, ModulatorField::depth,
                           (d < 0.0f ? -1.0f : 1.0f) * std::min (std::abs (d), 0.15f));
    const int pick = random.nextInt ((int) candidates.size());
    setModulatorTarget (tree, isLfo, number, candidates[(size_t) pick]);
    return true;
}

std::vector<ModulatorSlot> activeModulatorSlots (juce::AudioProcessorValueTreeState& tree)
{
    std::vector<ModulatorSlot> active;
    for (const bool isLfo : { true, false })
        for (int n = 1; n <= numModulators; ++n)
            if (std::abs (modulatorDepth (tree, isLfo, n)) > zeroModulationDepth
                && modulatorPlainValue (tree, isLfo, n, ModulatorField::target) > 0.0f
                && isModulatorOn (tree, isLfo, n))
                active.push_back ({ isLfo, n });
    return active;
}

std::vector<ModulatorSlot> spareModulatorSlots (juce::AudioProcessorValueTreeState& tree)
{
    const auto active = activeModulatorSlots (tree);
    std::vector<ModulatorSlot> spare;
    for (const bool isLfo : { true, false })
    {
        const auto isActive = [&active, isLfo] (int n)
        {
            return std::any_of (active.begin(), active.end(),
                                [isLfo, n] (const ModulatorSlot& s) { return s.isLfo == isLfo && s.number == n; });
        };
        int activeCount = 0;
        for (int n = 1; n <= numModulators; ++n)
            activeCount += isActive (n) ? 1 : 0;
        // A kind with two or more active slots offers none; otherwise every inactive slot of that
        // kind is spare. Example: with only LFO 1 active, LFOs 2, 3 and 4 are spare.
        if (activeCount >= 2)
            continue;
        for (int n = 1; n <= numModulators; ++n)
            if (! isActive (n))
                spare.push_back ({ isLfo, n });
    }
    return spare;
}

EvolveStep chooseEvolveStep (juce::AudioProcessorValueTreeState& tree, RandomSource& random)
{
    const float x = random.nextFloat();
    // x picks the action: below 0.01 silence, 0.01 to 0.05 redraw, 0.05 to 0.07 retarget,
    // otherwise nothing (93%).
    if (! (x < 0.07f))
        return {};

    const auto action = x < 0.01f ? EvolveAction::silence : x >= 0.05f ? EvolveAction::retarget : EvolveAction::redraw;
    // A redraw picks among spare slots, silence and retarget among active ones; with no slot the
    // empty step is returned.
    const auto slots = action == EvolveAction::redraw ? spareModulatorSlots (tree) : activeModulatorSlots (tree);
    if (slots.empty())
        return {};

    const int pick = random.nextInt ((int) slots.size());
    return { action, slots[(size_t) pick] };
}

EvolveStep evolveModulators (juce::AudioProcessorValueTreeState& tree, RandomSource& random, RandomSource& redrawRandom)
{
    // random chooses the step and serves the retarget and the redraw's target draws; redrawRandom
    // supplies the redraw's other values.
    const auto step = chooseEvolveStep (tree, random);
    const auto& slot = step.slot;
    switch (step.action)
    {
        case EvolveAction::none: break;
        case EvolveAction::silence:
            setModulatorParameter (tree, slot.isLfo, slot.number, ModulatorField::depth, 0.0f);
            break;
        // The retarget result is not checked, so the returned step can name a retarget that
        // changed nothing.
        case EvolveAction::retarget: retargetModulator (tree, slot.isLfo, slot.number, random); break;
        case EvolveAction::redraw:
            if (slot.isLfo)
                randomizeLfo (tree, slot.number, redrawRandom, random);
            else
                randomizeEnvelope (tree, slot.number, redrawRandom, random);
            break;
    }
    return step;
}
