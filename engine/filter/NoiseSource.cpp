/*
 * Turns attack and decay settings into noise-envelope times and makes the voice's noise samples.
 * processSounding draws one white sample and updates the pink and resonant "Focused" filters on
 * every call, whatever the type. It then cross-fades between the three colours and high-passes the
 * result. highpassCoefficient recomputes its coefficient only when the amount changes, and
 * setSampleRate invalidates that cache.
 */
#include "engine/filter/NoiseSource.h"

#include "engine/math/SafeClamp.h"

#include <cmath>

NoiseEnvelopeTimes NoiseEnvelopeTimes::fromSettings (float attack, float decay) noexcept
{
    NoiseEnvelopeTimes times;
    // At least 1 ms of attack; a decay of 0 still gives 10 ms, while anything above 1.99 s holds.
    times.attack = std::max (safeClamp (attack, 0.0f, 2.0f), 0.001f);
    const float d = safeClamp (decay, 0.0f, 2.0f);
    times.decay = holdsNoise (d) ? 0.0f : std::max (d, 0.01f);
    times.sustain = holdsNoise (d) ? 1.0f : 0.0f;
    return times;
}

bool NoiseEnvelopeTimes::isModulated (float attackModulation, float decayModulation) noexcept
{
    return std::abs (attackModulation) > 0.001f || std::abs (decayModulation) > 0.001f;
}

NoiseEnvelopeTimes NoiseEnvelopeTimes::fromModulation (float attack, float decay, float attackModulation,
                                                       float decayModulation) noexcept
{
    NoiseEnvelopeTimes times;
    times.attack = std::max (safeClamp (attack + attackModulation, 0.0f, 2.0f), 0.001f);

    const float h = decay + decayModulation;
    // Negative or NaN decays fade out in 10 ms; infinity passes the min as 2 and holds.
    if (! (h >= 0.0f))
    {
        times.decay = 0.01f;
        times.sustain = 0.0f;
    }
    else if (holdsNoise (std::min (h, 2.0f)))
    {
        times.decay = 10.0f;
        times.sustain = 1.0f;
    }
    else
    {
        // Here h is at most 1.99, since larger values took the branch above.
        times.decay = std::max (h, 0.01f);
        times.sustain = 0.0f;
    }
    return times;
}

NoiseSource::NoiseSource() = default;

NoiseSource::NoiseSource (juce::int64 seed)
    : random (seed)
{
}

void NoiseSource::setSampleRate (double newRate) noexcept
{
    if (newRate > 0.0 && std::isfinite (newRate))
    {
        sampleRate = newRate;
        // processSounding clamps amounts to 0..1, so -1 never matches and the next call
        // recomputes.
        cachedHighpassAmount = -1.0;
    }
}

double NoiseSource::highpassCoefficient (double amount) noexcept
{
    if (amount != cachedHighpassAmount)
    {
        constexpr double twoPi = 6.283185307179586476925;
        // 10 Hz at amount 0, about 283 Hz at 0.5, 8 kHz at 1.
        const double cutoff = 10.0 * std::pow (800.0, amount);
        cachedHighpassCoefficient = std::exp (-twoPi * cutoff / sampleRate);
        cachedHighpassAmount = amount;
    }
    return cachedHighpassCoefficient;
}

double NoiseSource::processSounding (float mixIn, float typeIn, float highpassIn, float envelope) noexcept
{
    const double mix = safeClamp (mixIn, 0.0f, 1.0f);

    // Uniform in -1..1.
    const double white = 2.0 * static_cast<double> (random.nextFloat()) - 1.0;

    // Three leaky one-pole filters of the white sample, summed with a little white and scaled,
    // give the pink colour.
    pink0 = 0.99765 * pink0 + 0.099046 * white;
    pink1 = 0.963 * pink1 + 0.2965164 * white;
    pink2 = 0.57 * pink2 + 1.0526913 * white;
    const double pink = 0.11 * (pink0 + pink1 + pink2 + 0.1848 * white);

    // A resonant loop with coefficient 0.15 and damping 0.5; its band output, tripled, is the
    // "Focused" colour.
    focusedLow += 0.15 * focusedBand;
    focusedBand += 0.15 * (white - focusedLow - 0.5 * focusedBand);
    const double focused = 3.0 * focusedBand;

    const double type = safeClamp (typeIn, 0.0f, 1.0f);
    double x;
    // Type 0..0.5 fades white to pink and 0.5..1 pink to focused: 0.75 gives half pink, half
    // focused.
    if (type < 0.5)
    {
        x = (1.0 - 2.0 * type) * white + 2.0 * type * pink;
    }
    else
    {
        const double f = 2.0 * (type - 0.5);
        x = (1.0 - f) * pink + f * focused;
    }

    const double a = highpassCoefficient (safeClamp (highpassIn, 0.0f, 1.0f));
    // One-pole high-pass: y = a (y_prev + x - x_prev).
    const double y = a * (highpassOutput + x - highpassInput);
    highpassInput = x;
    highpassOutput = y;

    return mix * y * static_cast<double> (envelope);
}
