/*
 * Passes each sample through four distortion stages in series, skipping each one while its
 * smoothed amount is near zero. The stages are a soft clip, a tube-like shaper that caps at +-0.75
 * before a make-up gain, quantisation to a smoothed bit depth, and a sample-and-hold. prepare sets
 * the 2 ms smoothing coefficient and resets. While disabled, every block resets the hold state and
 * the started flag, so the next enabled block starts at its targets.
 */
#include "engine/effects/GritFx.h"
#include "engine/effects/FxSmoothing.h"

#include <algorithm>
#include <cmath>

void GritFx::prepare (double sampleRate)
{
    k = fxsmoothing::coefficient (0.002, sampleRate);
    reset();
}

void GritFx::reset()
{
    started = false;
    hold[0] = hold[1] = 0.0;
    holdCounter[0] = holdCounter[1] = 0;
}

void GritFx::process (juce::AudioBuffer<float>& buffer, const Settings& settings)
{
    if (! settings.enabled)
    {
        reset();
        return;
    }

    const auto warmTarget = settings.warm;
    const auto tubeTarget = settings.tube;
    const auto crushTarget = settings.crush;
    // Crush 0 gives 16 bits, crush 1 gives 1 bit, and crush 0.5 gives 8.5 bits.
    const auto bitsTarget = 16.0f - 15.0f * crushTarget;

    if (! started)
    {
        warm = warmTarget;
        tube = tubeTarget;
        bits = bitsTarget;
        crush = crushTarget;
        started = true;
    }

    const auto numChannels = std::min (buffer.getNumChannels(), 2);
    const auto numSamples = buffer.getNumSamples();
    float w = warm, t = tube, b = bits, c = crush;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        // Every channel follows the same smoothing trajectory from the block start.
        w = warm;
        t = tube;
        b = bits;
        c = crush;
        auto* samples = buffer.getWritePointer (ch);
        auto held = hold[ch];
        auto counter = holdCounter[ch];
        float stepBits = -1.0f;
        double step = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            w = fxsmoothing::step (w, warmTarget, k);
            t = fxsmoothing::step (t, tubeTarget, k);
            b = fxsmoothing::step (b, bitsTarget, k);
            c = fxsmoothing::step (c, crushTarget, k);

            double x = samples[i];

            if (w > 0.001f)
            {
                const double amount = w;
                const auto v = (4.0 * amount + 1.0) * x;
                // The drive is 4w + 1, the shape is v / (0.7|v| + 1) and the make-up gain is 1 +
                // 0.5w; with w 1 and x 0.5, v = 2.5, the clip gives about 0.909, and the output is
                // about 1.36.
                x = v / (0.7 * std::abs (v) + 1.0) * (1.0 + 0.5 * amount);
            }

            if (t > 0.001f)
            {
                const double amount = t;
                x *= 3.0 * amount + 1.0;
                const auto a = std::abs (x);
                // Above 0.5 the slope eases off, and the curve is continuous at |x| = 1, where
                // both branches give 0.75.
                if (a >= 1.0)
                    x = x > 0.0 ? 0.75 : -0.75;
                else if (a >= 0.5)
                    x *= 1.0 - 0.5 * (a - 0.5);
                x *= 1.0 + 0.4 * amount;
            }

            // Depths above 15.9 bits skip quantisation entirely.
            if (b < 15.9f)
            {
                // Once the smoothing has settled, the bit depth repeats from sample to sample.
                if (b != stepBits)
                {
                    stepBits = b;
                    // The step spans the range -1..1: 8 bits give 2 / 256 = 0.0078125, and while
                    // the depth glides, fractional bit depths give in-between steps.
                    step = 2.0 / std::exp2 (static_cast<double> (b));
                }
                x = std::round (x / step) * step;
            }

            if (c > 0.01f)
            {
                // A new sample is taken every int (31c + 1) samples: crush 1 gives 32 and crush
                // 0.5 gives 16.
                if (++counter >= static_cast<int> (31.0 * c + 1.0))
                {
                    held = x;
                    counter = 0;
                }
                x = held;
            }
            else
            {
                // Just above the threshold the hold length is 1, so re-entering this branch passes
                // samples straight through.
                held = 0.0;
                counter = 0;
            }

            samples[i] = static_cast<float> (x);
        }

        hold[ch] = held;
        holdCounter[ch] = counter;
    }

    if (numChannels > 0)
    {
        warm = w;
        tube = t;
        bits = b;
        crush = c;
    }
}
