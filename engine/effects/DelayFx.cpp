/*
 * Computes tempo-synced delay lengths and runs the echo on a delay line that the caller passes in;
 * that line must hold delayLineCapacityFor samples for the longest echo to fit. process sets the
 * line's delay once per block. Then, for each channel, it pops the echo, pushes input plus
 * fed-back echo, and blends dry with echo. Mix and feedback are smoothed per channel and carried
 * across blocks, and reset zeroes them, so a delay that is switched on fades in from silence.
 */
#include "engine/effects/DelayFx.h"
#include "engine/ChoiceTypes.h"
#include "engine/effects/FxSmoothing.h"

#include <algorithm>
#include <cmath>

namespace
{
// Repeats per beat for each DelayDivision item.
constexpr double delayDivisionsPerBeat[] = { 4.0, 8.0 / 3.0, 6.0, 2.0, 4.0 / 3.0, 3.0,
                                             1.0, 2.0 / 3.0, 1.5, 0.5, 1.0 / 3.0, 0.25 };
constexpr int numDelayDivisions = static_cast<int> (std::size (delayDivisionsPerBeat));
static_assert (numDelayDivisions == static_cast<int> (DelayDivision::count), "one entry per division");
} // namespace

int DelayFx::delayLineCapacityFor (double sampleRate) noexcept
{
    // The rate is floored at 1, so a zero or negative rate still gives a capacity; at 48000 Hz
    // this is ceil (4 x 48000) = 192000 samples.
    return static_cast<int> (std::ceil (maxDelaySeconds * std::max (1.0, sampleRate)));
}

int DelayFx::delayLengthInSamples (double sampleRate, double tempoBpm, int delayDivision, int maxDelay) noexcept
{
    // Hosts can report a tempo of 0 (or nothing sensible) while stopped.
    const auto tempo = std::isfinite (tempoBpm) ? juce::jlimit (1.0, 1000.0, tempoBpm) : 120.0;
    // Out-of-range division indices are clamped to the first or last entry of the table.
    const auto perBeat = delayDivisionsPerBeat[juce::jlimit (0, numDelayDivisions - 1, delayDivision)];

    // One repeat lasts 60 / (tempo x perBeat) seconds: at 48000 Hz, 120 BPM and 4 repeats per beat
    // this is trunc (48000 x 60 / 480) = 6000 samples.
    auto samples = std::trunc (sampleRate * 60.0 / (tempo * perBeat));
    // A non-positive or NaN result, such as from a zero sample rate, fails the test and becomes 1;
    // any other result is capped at the 4 s limit.
    samples = samples > 0.0 ? std::min (samples, std::trunc (maxDelaySeconds * sampleRate)) : 1.0;
    if (maxDelay > 0)
        samples = std::min (samples, static_cast<double> (maxDelay));
    return std::max (1, static_cast<int> (samples));
}

void DelayFx::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    reset();
}

void DelayFx::reset()
{
    active = false;
    mix[0] = mix[1] = feedback[0] = feedback[1] = 0.0f;
}

void DelayFx::process (juce::AudioBuffer<float>& buffer, juce::dsp::DelayLine<float>& delayLine,
                       const Settings& settings)
{
    if (! settings.enabled)
    {
        // The line is cleared only when the delay goes from active to off, so old echoes cannot
        // return when it is switched back on; while off, the buffer passes through untouched.
        if (active)
        {
            delayLine.reset();
            reset();
        }
        active = false;
        return;
    }

    active = true;
    const auto rate = settings.sampleRate > 0.0 ? settings.sampleRate : sampleRate;
    const auto g = fxsmoothing::coefficient (0.01, rate);

    // The delay length changes only at block boundaries, so a tempo change steps the echo time
    // instead of gliding it.
    delayLine.setDelay (static_cast<float> (
        delayLengthInSamples (rate, settings.tempoBpm, settings.division, delayLine.getMaximumDelayInSamples())));

    // Only the first two channels are processed, matching the two smoothing slots; any further
    // channels pass through dry.
    const auto numChannels = std::min (buffer.getNumChannels(), 2);
    const auto numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* x = buffer.getWritePointer (ch);
        auto channelMix = mix[ch];
        auto channelFeedback = feedback[ch];

        for (int i = 0; i < numSamples; ++i)
        {
            // The read comes before the write, so the echo heard now is a sample written one delay
            // length earlier, and the input plus feedback x echo written now returns a delay
            // later.
            const auto wet = delayLine.popSample (ch);
            channelMix = fxsmoothing::step (channelMix, settings.mix, g);
            channelFeedback = fxsmoothing::step (channelFeedback, settings.feedback, g);
            delayLine.pushSample (ch, channelFeedback * wet + x[i]);
            x[i] = (1.0f - channelMix) * x[i] + channelMix * wet;
        }

        // Storing the smoothed values lets the glide continue into the next block.
        mix[ch] = channelMix;
        feedback[ch] = channelFeedback;
    }
}
