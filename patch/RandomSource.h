#pragma once

#include <juce_core/juce_core.h>

// The random numbers the randomize and mutate operations draw, one call per draw in the order
// the operation is written. Production passes the framework's generator; tests script the
// draws (the shared system generator cannot be seeded).
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    virtual float nextFloat() = 0; // uniform in [0, 1)
    virtual int nextInt (int maxValue) = 0; // uniform in [0, maxValue)
    virtual bool nextBool() = 0;
};

// Draws from a juce::Random that the caller keeps alive.
class JuceRandomSource final : public RandomSource
{
public:
    explicit JuceRandomSource (juce::Random& randomToUse)
        : random (randomToUse)
    {
    }

    float nextFloat() override { return random.nextFloat(); }
    int nextInt (int maxValue) override { return random.nextInt (maxValue); }
    bool nextBool() override { return random.nextBool(); }

private:
    juce::Random& random;
};
