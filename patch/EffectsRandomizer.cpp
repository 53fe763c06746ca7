#include "patch/EffectsRandomizer.h"

#include "engine/ChoiceTypes.h"
#include "patch/ParameterMutation.h"
#include "processor/ParameterLayout.h"
#include "processor/ReverbModeSetting.h"

#include <vector>

namespace
{
struct BaseValue
{
    const char* id;
    float normalised;
};

constexpr float eighthNote = choiceNormalised (DelayDivision::eighth);

// The setting every randomize starts from, in the order it is written.
const BaseValue baseValues[] = {
    { "modEnable", 0.0f },       { "modType", 0.0f },       { "modRate", 0.4f },
    { "modDepth", 0.6f },        { "modTone", 0.5f },       { "modDelay", 0.28f },
    { "modFeedback", 0.0f },     { "modMix", 0.8f },        { "delayEnable", 0.0f },
    { "delayTime", eighthNote }, { "delayFeedback", 0.3f }, { "delayMix", 0.3f },
    { "gritEnable", 0.0f },      { "gritWarm", 0.0f },      { "gritTube", 0.0f },
    { "gritCrush", 0.0f },       { "reverbMode", 0.0f },    { "reverbPreDelay", 0.0f },
    { "reverbShimmer", 0.5f },   { "reverbDuck", 0.5f },    { "reverbGate", 13.0f / 48.0f }, // 150 ms
    { "reverbEnable", 0.0f },    { "reverbSize", 0.5f },    { "reverbDecay", 0.5f },
    { "reverbWidth", 1.0f },     { "reverbMix", 0.3f },
};

// A type's settings as the randomizer writes them (normalised).
struct ModTypeSetting
{
    float type, rate, depth, feedback;
    bool setsDelay;
};

float plainValueOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    auto* parameter = tree.getParameter (id);
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

bool isOn (juce::AudioProcessorValueTreeState& tree, const juce::String& id) { return plainValueOf (tree, id) > 0.5f; }

class EffectsDraw
{
public:
    EffectsDraw (juce::AudioProcessorValueTreeState& t, RandomSource& r)
        : tree (t)
        , random (r)
    {
    }

    void run()
    {
        for (const auto& base : baseValues)
            set (base.id, base.normalised);

        drawModulation();
        drawDelay();
        drawGrit();
        drawReverb();
        if (effectsOn == 0)
            fallBackToDelay();
        set ("outputVolume", 0.8f - 0.25f * (warm + tube));
    }

private:
    void set (const char* id, float normalised) { setParameterNormalised (tree, id, normalised); }
    float draw() { return random.nextFloat(); }

    void drawModulation()
    {
        const float r = draw();
        set ("modEnable", r < 0.2f ? 1.0f : 0.0f);
        if (r >= 0.2f)
            return;

        const float tone = 0.25f + 0.5f * draw();
        set ("modTone", tone);
        ++effectsOn;
        set ("modMix", 0.8f);

        const float s = draw();
        const ModTypeSetting setting = s < 0.5f
            ? ModTypeSetting{ choiceNormalised (ModFxType::chorus), 0.4f, 0.6f, 0.0f, true }
            : s < 0.75f ? ModTypeSetting{ choiceNormalised (ModFxType::flanger), 0.28f, 0.8f, 0.8f, false }
                        : ModTypeSetting{ choiceNormalised (ModFxType::phaser), 0.14f, 0.8f, 0.8f, false };
        set ("modType", setting.type);
        set ("modRate", setting.rate);
        set ("modDepth", setting.depth);
        if (setting.setsDelay)
            set ("modDelay", 0.28f);
        set ("modFeedback", setting.feedback);
    }

    void drawDelay()
    {
        const float r = draw();
        set ("delayEnable", r < 0.5f ? 1.0f : 0.0f);
        if (r >= 0.5f)
            return;

        ++effectsOn;
        const float s = draw();
        auto division = DelayDivision::eighth;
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
        set ("delayTime", choiceNormalised (division));
        drawDelayLevels();
    }

    void drawDelayLevels()
    {
        const float feedback = 0.05f + 0.45f * draw();
        set ("delayFeedback", feedback);
        const float mix = 0.1f + 0.3f * draw();
        set ("delayMix", mix);
    }

    void drawGrit()
    {
        const float r = draw();
        if (r >= 0.4f)
            return;

        ++effectsOn;
        set ("gritEnable", 1.0f);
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
            set ("gritWarm", warm);
            return;
        }

        if (b < 0.5f)
            tube = 0.5f * draw();
        set ("gritWarm", warm);
        set ("gritTube", tube);
        const float crush = c < 0.1f ? 0.2f + 0.5f * draw() : 0.0f;
        set ("gritCrush", crush);
    }

    void drawReverb()
    {
        const float r = draw();
        set ("reverbEnable", r < 0.5f ? 1.0f : 0.0f);
        if (r >= 0.5f)
            return;

        ++effectsOn;
        const auto mode = (ReverbMode) random.nextInt ((int) ReverbMode::count);
        set ("reverbMode", choiceNormalised (mode));
        const float preDelay = 0.25f * draw();
        set ("reverbPreDelay", preDelay);
        const float size = draw();
        set ("reverbSize", size);
        const float decay = draw();
        set ("reverbDecay", decay);
        const float width = draw();
        set ("reverbWidth", width);
        const float level = 0.1f + 0.5f * draw();
        set ("reverbMix", level);
        const float shimmer = 0.2f + 0.5f * draw();
        set ("reverbShimmer", shimmer);
        const float duck = 0.2f + 0.6f * draw();
        set ("reverbDuck", duck);
        const float gate = 0.1f + 0.5f * draw();
        set ("reverbGate", gate);
    }

    // A sound never leaves with every effect off: an eighth-note delay, half the time with a
    // small dry-ish reverb.
    void fallBackToDelay()
    {
        set ("delayEnable", 1.0f);
        set ("delayTime", eighthNote);
        drawDelayLevels();
        const float r = draw();
        if (r >= 0.5f)
            return;

        set ("reverbEnable", 1.0f);
        set ("reverbSize", 0.5f);
        set ("reverbDecay", 0.5f);
        set ("reverbWidth", 0.0f);
        set ("reverbMix", 0.1f);
    }

    juce::AudioProcessorValueTreeState& tree;
    RandomSource& random;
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
    const bool modOn = isOn (tree, "modEnable");
    const bool delayOn = isOn (tree, "delayEnable");
    const bool gritOn = isOn (tree, "gritEnable");
    const bool reverbOn = isOn (tree, "reverbEnable");

    std::vector<juce::String> candidates;
    bool moved = false;
    const auto add = [&] (const juce::String& id)
    {
        candidates.push_back (id);
        moved = mutateParameter (tree, random, id) || moved;
    };

    if (modOn)
    {
        for (const auto* id : { "modTone", "modRate", "modDepth", "modMix" })
            add (id);
        add ((int) plainValueOf (tree, "modType") != (int) ModFxType::chorus ? "modFeedback" : "modDelay");
    }
    if (delayOn)
        for (const auto* id : { "delayFeedback", "delayMix" })
            add (id);
    if (gritOn)
        for (const auto* id : { "gritWarm", "gritTube", "gritCrush" })
            add (id);
    if (reverbOn)
    {
        for (const auto* id : { "reverbSize", "reverbDecay", "reverbMix", "reverbPreDelay" })
            add (id);
        add (parameterIds[(size_t) reverbModeSettingIndex ((int) plainValueOf (tree, "reverbMode"))]);
    }

    if (! moved && ! candidates.empty())
        stepParameter (tree, random, candidates[(size_t) random.nextInt ((int) candidates.size())]);
}
