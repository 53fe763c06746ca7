#pragma once

#include <juce_core/juce_core.h>

// Attack, decay, sustain and release of the noise envelope, as the voice hands them to its
// envelope (the release is always 0.01 s).
struct NoiseEnvelopeTimes
{
    float attack = 0.001f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.01f;

    // From the settings (attack and decay in seconds, 0..2): a decay above 1.99 s holds the noise
    // at full level (decay 0, sustain 1).
    static NoiseEnvelopeTimes fromSettings (float attack, float decay) noexcept;

    // True for a decay setting (seconds) that holds the noise instead of decaying it. The
    // oscillator page's "Off" text asks the same question, so it never says "Off" while a decay
    // still plays.
    static bool holdsNoise (float decaySeconds) noexcept { return decaySeconds > 1.99f; }

    // Time modulation runs only while either modulation exceeds 0.001 in magnitude.
    static bool isModulated (float attackModulation, float decayModulation) noexcept;

    // Times under modulation: a negative decay gives a 0.01 s decay to silence, a decay above
    // 1.99 s holds the noise (decay 10 s, sustain 1).
    static NoiseEnvelopeTimes fromModulation (float attack, float decay, float attackModulation,
                                              float decayModulation) noexcept;
};

// The voice's noise: white noise morphing through pink to a band-limited "Focused" colour, then a
// one-pole high-pass from 10 Hz to 8 kHz, scaled by the mix and the noise envelope.
class NoiseSource
{
public:
    NoiseSource(); // randomly seeded white noise
    explicit NoiseSource (juce::int64 seed); // reproducible white noise

    // Rates of 0 or less (or not finite) are ignored.
    void setSampleRate (double sampleRate) noexcept;

    // Clears the pink, "Focused" and high-pass states (note start, hard stop).
    void reset() noexcept
    {
        pink0 = pink1 = pink2 = 0.0;
        focusedBand = focusedLow = 0.0;
        highpassInput = highpassOutput = 0.0;
    }

    // One sample of noise to add to the voice signal. mix, type and highpass are the settings plus
    // their modulation; each is clamped to 0..1 here. envelope is the noise envelope's value for
    // this sample. A mix of 0.01 or less returns 0, draws no random number and clears the states.
    double process (float mix, float type, float highpass, float envelope) noexcept
    {
        // Silent noise (the usual case) is decided here, inline in the voice loop.
        if (! (static_cast<double> (mix) > 0.01)) // NaN too, which the clamp makes 0
        {
            reset();
            return 0.0;
        }
        return processSounding (mix, type, highpass, envelope);
    }

private:
    double processSounding (float mix, float type, float highpass, float envelope) noexcept;

    double highpassCoefficient (double amount) noexcept;

    juce::Random random;
    double sampleRate = 44100.0;

    double pink0 = 0.0, pink1 = 0.0, pink2 = 0.0;
    double focusedBand = 0.0, focusedLow = 0.0;
    double highpassInput = 0.0, highpassOutput = 0.0;

    // The high-pass coefficient is recomputed only when its modulated amount changes.
    double cachedHighpassAmount = -1.0;
    double cachedHighpassCoefficient = 0.0;
};
