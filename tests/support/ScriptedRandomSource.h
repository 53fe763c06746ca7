#pragma once

#include "patch/RandomSource.h"

#include <vector>

// Hands out scripted draws in order, then a constant. nextInt (n) and nextBool take one draw
// each, as the float that would give them (u x n truncated; u < 0.5).
class ScriptedRandomSource final : public RandomSource
{
public:
    explicit ScriptedRandomSource (std::vector<float> scriptToUse, float thereafterValue = 0.5f)
        : script (std::move (scriptToUse))
        , thereafter (thereafterValue)
    {
    }

    float nextFloat() override
    {
        const auto index = (size_t) draws++;
        return index < script.size() ? script[index] : thereafter;
    }

    int nextInt (int maxValue) override
    {
        const auto u = nextFloat();
        return juce::jlimit (0, juce::jmax (0, maxValue - 1), (int) (u * (float) maxValue));
    }

    bool nextBool() override { return nextFloat() < 0.5f; }

    int draws = 0; // every call so far

private:
    std::vector<float> script;
    float thereafter;
};
