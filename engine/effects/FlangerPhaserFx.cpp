/*
 * Runs a sine-swept flanger or phaser in place on up to two channels, adding half of the mixed,
 * tone-tilted wet signal to the unchanged dry input. prepare must run first: it sets the 2 ms
 * smoothing coefficient, prepares the tone filter and allocates the two-channel ring, and process
 * returns early while the ring is empty. Both modes share the LFO phase, the smoothed settings and
 * the tone state. The flanger writes and reads the ring, while the phaser runs four one-state
 * all-pass stages per channel, fed back from the last stage. reset clears all of this.
 */
#include "engine/effects/FlangerPhaserFx.h"

#include <algorithm>
#include <cmath>

void FlangerPhaserFx::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    k = fxsmoothing::coefficient (0.002, sampleRate);
    tone.prepare (sampleRate);
    // This is the only allocation; process only indexes the ring.
    ring.assign (2 * ringLength, 0.0f);
    reset();
}

void FlangerPhaserFx::reset()
{
    lfoPhase = 0.0;
    for (auto& channel : allpass)
        std::fill (std::begin (channel), std::end (channel), 0.0f);
    phaserFeedback[0] = phaserFeedback[1] = 0.0f;
    writeIndex = 0;
    std::fill (ring.begin(), ring.end(), 0.0f);
    toneState[0] = toneState[1] = ToneTilt::State{};
    started = false;
}

void FlangerPhaserFx::process (juce::AudioBuffer<float>& buffer, const Settings& settings)
{
    if (ring.empty() || buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0)
        return;

    // The first block after a reset takes the targets directly instead of gliding up from zero.
    if (! started)
    {
        rate = settings.rate;
        depth = settings.depth;
        feedback = settings.feedback;
        mix = settings.mix;
        started = true;
    }

    const auto numChannels = std::min (buffer.getNumChannels(), 2);
    const auto numSamples = buffer.getNumSamples();
    // With a mono buffer the second pointer stays null; the channel loops stop at numChannels, so
    // it is never read.
    float* x[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    float* rings[2] = { ring.data(), ring.data() + ringLength };

    const auto phaser = settings.phaser;
    // The delay sweeps from 0.5 ms to 5 ms: at 48000 Hz, minDelay is 24 samples and delayRange is
    // 216.
    const auto minDelay = 0.0005 * sampleRate;
    const auto delayRange = 0.005 * sampleRate - minDelay;
    // Capping at ringLength - 2 keeps both the read position and its interpolation neighbour
    // inside the ring.
    const auto maxDelay = static_cast<double> (ringLength - 2);
    const auto rateRange = phaser ? 9.99f : 2.99f;
    // Capping the corner at 0.45 x sample rate keeps the tan argument below pi / 2.
    const auto maxPhaserFreq = 0.45 * sampleRate;
    const auto invSampleRate = 1.0 / sampleRate;

    auto phase = lfoPhase;
    auto index = writeIndex;

    for (int i = 0; i < numSamples; ++i)
    {
        rate = fxsmoothing::step (rate, settings.rate, k);
        depth = fxsmoothing::step (depth, settings.depth, k);
        feedback = fxsmoothing::step (feedback, settings.feedback, k);
        mix = fxsmoothing::step (mix, settings.mix, k);

        // The sweep stays within 0.5 +- 0.5 x depth, which lies inside 0..1; a depth of 0 holds it
        // at the midpoint.
        const auto sweep = 0.5 * depth * std::sin (juce::MathConstants<double>::twoPi * phase) + 0.5;

        if (! phaser)
        {
            const auto d = std::min (sweep * delayRange + minDelay, maxDelay);
            auto p = index - d;
            if (p < 0.0)
                p += ringLength;
            auto i0 = static_cast<int> (p);
            const auto frac = static_cast<float> (p - i0);
            // Guards the case where the wrapped position truncates to exactly ringLength.
            if (i0 >= ringLength)
                i0 -= ringLength;
            const auto i1 = i0 + 1 == ringLength ? 0 : i0 + 1;

            for (int ch = 0; ch < numChannels; ++ch)
            {
                auto* r = rings[ch];
                const auto in = x[ch][i];
                const auto wet = r[i0] + frac * (r[i1] - r[i0]);
                // Feedback is scaled by 0.9, so with feedback at most 0.95 the loop gain stays at
                // or below 0.855.
                r[index] = 0.9f * feedback * wet + in;
                x[ch][i] = in + 0.5f * mix * tone.process (wet, toneState[ch], settings.toneGain);
            }

            if (++index == ringLength)
                index = 0;
        }
        else
        {
            const auto f = std::min (200.0 + 1400.0 * sweep, maxPhaserFreq);
            // Gives K = (1 - g) / (1 + g) with g = tan (pi f / fs); for example, 800 Hz at 48000
            // Hz gives g of about 0.0524 and K of about 0.900.
            const auto g = std::tan (juce::MathConstants<double>::pi * f * invSampleRate);
            const auto K = static_cast<float> ((1.0 - g) / (1.0 + g));

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto in = x[ch][i];
                // The feedback is the last stage's output from the previous sample, scaled by 0.7.
                auto y = in + 0.7f * feedback * phaserFeedback[ch];
                for (auto& state : allpass[ch])
                {
                    const auto out = state - K * y;
                    state = K * out + y;
                    y = out;
                }
                phaserFeedback[ch] = y;
                x[ch][i] = in + 0.5f * mix * tone.process (y, toneState[ch], settings.toneGain);
            }
        }

        // The LFO runs at rate² x rateRange + 0.01 Hz: a rate of 1 gives 3 Hz for the flanger and
        // 10 Hz for the phaser, and a rate of 0.5 gives about 0.76 Hz for the flanger.
        phase += (rate * rate * rateRange + 0.01f) * invSampleRate;
    }

    // Only the fractional cycle is kept, so the phase does not grow across blocks.
    lfoPhase = phase - std::floor (phase);
    writeIndex = index;
}
