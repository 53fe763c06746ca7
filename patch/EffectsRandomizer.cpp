/*
 * Builds the effects part of a random patch, and nudges the effects of an existing one, by writing
 * straight into the parameter tree. randomizeEffects runs an EffectsDraw. It first writes every
 * base value, then draws modulation, delay, grit and reverb in that fixed order. If none came on
 * it falls back to a delay, and it sets the output volume from the grit drive it recorded.
 * mutateEffects reads the four enable switches once, then mutates only the dials of the effects
 * that were on. Every draw comes from the one RandomSource, so moving a draw or a call shifts
 * every later result.
 */
#include "patch/EffectsRandomizer.h"

#include "engine/ChoiceTypes.h"
#include "patch/ParameterMutation.h"
#include "processor/ParameterLayout.h"
#include "processor/ReverbModeSetting.h"

#include <vector>

namespace
{
namespace P = ParameterIndex;

// One entry of the base setting: a ParameterIndex and the normalised value written for it.
struct BaseValue
{
    int id;
    float normalised;
};

// Normalised position of the eighth-note choice; the base setting and the fallback delay both use
// it, so they write the same division.
constexpr float eighthNote = choiceNormalised (DelayDivision::eighth);

// The setting every randomize starts from, in the order it is written.
const BaseValue baseValues[] = {
    { P::modEnable, 0.0f },       { P::modType, 0.0f },       { P::modRate, 0.4f },
    { P::modDepth, 0.6f },        { P::modTone, 0.5f },       { P::modDelay, 0.28f },
    { P::modFeedback, 0.0f },     { P::modMix, 0.8f },        { P::delayEnable, 0.0f },
    { P::delayTime, eighthNote }, { P::delayFeedback, 0.3f }, { P::delayMix, 0.3f },
    { P::gritEnable, 0.0f },      { P::gritWarm, 0.0f },      { P::gritTube, 0.0f },
    { P::gritCrush, 0.0f },       { P::reverbMode, 0.0f },    { P::reverbPreDelay, 0.0f },
    { P::reverbShimmer, 0.5f },   { P::reverbDuck, 0.5f },    { P::reverbGate, 13.0f / 48.0f }, // 150 ms
    { P::reverbEnable, 0.0f },    { P::reverbSize, 0.5f },    { P::reverbDecay, 0.5f },
    { P::reverbWidth, 1.0f },     { P::reverbMix, 0.3f },
};

// A type's settings as the randomizer writes them (normalised).
struct ModTypeSetting
{
    // All normalised values; setsDelay marks the one type whose setting also writes the modulation
    // delay.
    float type, rate, depth, feedback;
    bool setsDelay;
};

// Converts the parameter's normalised value through its own range to get the plain value; an id
// the tree lacks reads as 0, which isOn treats as off.
float plainValueOf (juce::AudioProcessorValueTreeState& tree, int id)
{
    auto* parameter = tree.getParameter (parameterIdOf (id));
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

bool isOn (juce::AudioProcessorValueTreeState& tree, int id) { return plainValueOf (tree, id) > 0.5f; }

class EffectsDraw
{
public:
    EffectsDraw (juce::AudioProcessorValueTreeState& t, RandomSource& r)
        : tree (t)
        , random (r)
    {
    }

    // The base values must land first, because each draw only writes the dials of an effect it
    // switches on and leaves the rest at base. Volume example: warm 0.3 and tube 0.2 give 0.8 -
    // 0.25 x 0.5 = 0.675; with grit off both stay 0 and the volume is 0.8.
    void run()
    {
        for (const auto& base : baseValues)
            set (base.id, base.normalised);

        drawModulation();
        drawDelay();
        drawGrit();
        drawReverb();
        // Only the four draws above raise effectsOn, so this fires exactly when all four switch
        // draws missed and every effect still holds its base values.
        if (effectsOn == 0)
            fallBackToDelay();
        set (P::outputVolume, 0.8f - 0.25f * (warm + tube));
    }

private:
    void set (int id, float normalised) { setParameterNormalised (tree, id, normalised); }
    float draw() { return random.nextFloat(); }

    void drawModulation()
    {
        // A 1 in 5 chance; a miss uses just this draw and keeps the base setting. The type draw s
        // then gives chorus below 0.5, flanger from 0.5 to 0.75 and phaser above.
        const float r = draw();
        set (P::modEnable, r < 0.2f ? 1.0f : 0.0f);
        if (r >= 0.2f)
            return;

        const float tone = 0.25f + 0.5f * draw();
        set (P::modTone, tone);
        ++effectsOn;
        set (P::modMix, 0.8f);

        const float s = draw();
        const ModTypeSetting setting = s < 0.5f
            ? ModTypeSetting{ choiceNormalised (ModFxType::chorus), 0.4f, 0.6f, 0.0f, true }
            : s < 0.75f ? ModTypeSetting{ choiceNormalised (ModFxType::flanger), 0.28f, 0.8f, 0.8f, false }
                        : ModTypeSetting{ choiceNormalised (ModFxType::phaser), 0.14f, 0.8f, 0.8f, false };
        set (P::modType, setting.type);
        set (P::modRate, setting.rate);
        set (P::modDepth, setting.depth);
        // Only chorus rewrites the delay, to the same 0.28 the base set; flanger and phaser keep
        // the base delay.
        if (setting.setsDelay)
            set (P::modDelay, 0.28f);
        set (P::modFeedback, setting.feedback);
    }

    void drawDelay()
    {
        const float r = draw();
        set (P::delayEnable, r < 0.5f ? 1.0f : 0.0f);
        if (r >= 0.5f)
            return;

        ++effectsOn;
        const float s = draw();
        auto division = DelayDivision::eighth;
        // s below 0.6 keeps the eighth (60%). From 0.6 to 0.8 it gives a sixteenth and from 0.8 to
        // 0.9 a dotted eighth. Above 0.9 it gives one of the four rare divisions with equal
        // chance, 2.5% each.
        if (s >= 0.6f)
        {
            if (s < 0.8f)
                division = DelayDivision::sixteenth;
            else if (s < 0.9f)
                division = DelayDivision::eighthDotted;
            else
            {
                const DelayDivision rare[] = { DelayDivision::sixteenthDotted, DelayDivision::sixteenthTriplet,
                                               DelayDivision::eighthTriplet, DelayDivision::quarter };
                division = rare[random.nextInt ((int) std::size (rare))];
            }
        }
        set (P::delayTime, choiceNormalised (division));
        drawDelayLevels();
    }

    // Two draws, feedback first: feedback lands in 0.05..0.5 and mix in 0.1..0.4 (normalised);
    // drawDelay and the fallback both use this.
    void drawDelayLevels()
    {
        const float feedback = 0.05f + 0.45f * draw();
        set (P::delayFeedback, feedback);
        const float mix = 0.1f + 0.3f * draw();
        set (P::delayMix, mix);
    }

    void drawGrit()
    {
        // 40% chance; a miss leaves gritEnable at its base 0 without writing it again.
        const float r = draw();
        if (r >= 0.4f)
            return;

        ++effectsOn;
        set (P::gritEnable, 1.0f);
        // All three share draws are made up front whatever branch follows. a below 0.5 draws warm
        // in 0..0.6, b below 0.5 draws tube in 0..0.25, and c below 0.1 draws crush in 0.2..0.7.
        const float a = draw();
        const float b = draw();
        const float c = draw();
        if (a < 0.5f)
        {
            warm = 0.6f * draw();
        }
        else if (! (b < 0.5f) && ! (c < 0.1f))
        {
            // Neither tube nor crush: a gentle warm drive alone.
            warm = 0.2f;
            set (P::gritWarm, warm);
            return;
        }

        // Reached with warm drawn, or with warm left at 0 when a was 0.5 or above and tube or
        // crush was chosen. Example: a 0.7, b 0.3, c 0.5 gives warm 0, a drawn tube and no crush.
        if (b < 0.5f)
            tube = 0.5f * draw();
        set (P::gritWarm, warm);
        set (P::gritTube, tube);
        const float crush = c < 0.1f ? 0.2f + 0.5f * draw() : 0.0f;
        set (P::gritCrush, crush);
    }

    void drawReverb()
    {
        const float r = draw();
        set (P::reverbEnable, r < 0.5f ? 1.0f : 0.0f);
        if (r >= 0.5f)
            return;

        ++effectsOn;
        // The mode is uniform among ReverbMode::count modes, then come eight dial draws in this
        // fixed order.
        const auto mode = (ReverbMode) random.nextInt ((int) ReverbMode::count);
        set (P::reverbMode, choiceNormalised (mode));
        const float preDelay = 0.25f * draw();
        set (P::reverbPreDelay, preDelay);
        const float size = draw();
        set (P::reverbSize, size);
        const float decay = draw();
        set (P::reverbDecay, decay);
        const float width = draw();
        set (P::reverbWidth, width);
        const float level = 0.1f + 0.5f * draw();
        set (P::reverbMix, level);
        const float shimmer = 0.2f + 0.5f * draw();
        set (P::reverbShimmer, shimmer);
        const float duck = 0.2f + 0.6f * draw();
        set (P::reverbDuck, duck);
        const float gate = 0.1f + 0.5f * draw();
        set (P::reverbGate, gate);
    }

    // A sound never leaves with every effect off: an eighth-note delay, half the time with a
    // small dry-ish reverb.
    void fallBackToDelay()
    {
        // effectsOn is not raised here; run only needs the volume next, and that still comes from
        // warm and tube at 0 because grit stayed off.
        set (P::delayEnable, 1.0f);
        set (P::delayTime, eighthNote);
        drawDelayLevels();
        const float r = draw();
        if (r >= 0.5f)
            return;

        // Reverb mode and the other reverb dials keep their base values; width 0 and a mix of 0.1
        // keep the reverb small.
        set (P::reverbEnable, 1.0f);
        set (P::reverbSize, 0.5f);
        set (P::reverbDecay, 0.5f);
        set (P::reverbWidth, 0.0f);
        set (P::reverbMix, 0.1f);
    }

    juce::AudioProcessorValueTreeState& tree;
    RandomSource& random;
    // Counts the effects the draws switched on; warm and tube keep the grit drive so run can set
    // the volume after all draws.
    int effectsOn = 0;
    float warm = 0.0f, tube = 0.0f;
};
} // namespace

void randomizeEffects (juce::AudioProcessorValueTreeState& tree, RandomSource& random)
{
    EffectsDraw (tree, random).run();
}

void mutateEffects (juce::AudioProcessorValueTreeState& tree, RandomSource& random)
{
    // The switches are read before any mutation, so they alone decide which dials take part.
    const bool modOn = isOn (tree, P::modEnable);
    const bool delayOn = isOn (tree, P::delayEnable);
    const bool gritOn = isOn (tree, P::gritEnable);
    const bool reverbOn = isOn (tree, P::reverbEnable);

    std::vector<int> candidates;
    bool moved = false;
    // Each candidate is recorded and mutated at once; mutateParameter comes first in the OR, so it
    // is called for every candidate and never skipped once one has moved.
    const auto add = [&] (int id)
    {
        candidates.push_back (id);
        moved = mutateParameter (tree, random, id) || moved;
    };

    if (modOn)
    {
        for (const int id : { P::modTone, P::modRate, P::modDepth, P::modMix })
            add (id);
        // A chorus mutates its delay dial, any other type its feedback dial; the type value is
        // truncated to int before comparing.
        add ((int) plainValueOf (tree, P::modType) != (int) ModFxType::chorus ? P::modFeedback : P::modDelay);
    }
    if (delayOn)
        for (const int id : { P::delayFeedback, P::delayMix })
            add (id);
    if (gritOn)
        for (const int id : { P::gritWarm, P::gritTube, P::gritCrush })
            add (id);
    if (reverbOn)
    {
        for (const int id : { P::reverbSize, P::reverbDecay, P::reverbMix, P::reverbPreDelay })
            add (id);
        // reverbModeSettingIndex maps the truncated mode to the one mode-dependent dial it uses,
        // so only that dial is mutated.
        add (reverbModeSettingIndex ((int) plainValueOf (tree, P::reverbMode)));
    }

    // With no effect on, candidates stay empty and nothing moves; otherwise one uniformly picked
    // candidate takes a stepParameter.
    if (! moved && ! candidates.empty())
        stepParameter (tree, random, candidates[(size_t) random.nextInt ((int) candidates.size())]);
}
