/*
 * Adds a reverberated copy of the input on top of the dry signal, which the buffer keeps. process
 * splits each block into chunks no longer than the prepared block size. For each chunk,
 * processChunk copies the input into the two-channel wet buffer. runWetPath then pre-delays it,
 * optionally gates it, feeds in the shimmer loop and runs the core reverb, and afterwards either
 * high-passes the result or writes it back into the shimmer rings. processChunk finally adds the
 * wet signal at the smoothed mix, scaled per sample by the duck or gate gain. prepare must run
 * first; until it has, process leaves the buffer untouched.
 */
#include "engine/effects/ReverbFx.h"
#include "engine/ChoiceTypes.h"

#include <algorithm>
#include <cmath>

namespace
{
// Settings carry the mode as an int, so the enum is compared through its underlying value.
constexpr int modeOf (ReverbMode m) noexcept { return static_cast<int> (m); }

// Cross-fade window of the two shimmer read taps over one sweep of the read counter.
float shimmerWindow (float x) noexcept
{
    // Trapezoid over 0..1: zero for the first and last eighth, a linear rise and fall of a quarter
    // each, and 1 across the middle quarter; x = 0.25 gives 0.5.
    if (x < 0.125f)
        return 0.0f;
    if (x < 0.375f)
        return 4.0f * (x - 0.125f);
    if (x < 0.625f)
        return 1.0f;
    if (x < 0.875f)
        return 1.0f - 4.0f * (x - 0.625f);
    return 0.0f;
}
} // namespace

void ReverbFx::prepare (double newSampleRate, int maximumBlockSize)
{
    // A rate of 0 or less falls back to 44100, so every time constant below stays finite.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    blockSize = std::max (1, maximumBlockSize);

    core.setSampleRate (sampleRate);

    // Room for 0.2 s plus four samples; runWetPath keeps the delay at or below 0.2 s less four
    // samples, inside this.
    preDelay.setMaximumDelayInSamples (static_cast<int> (std::ceil (0.2 * sampleRate)) + 4);
    preDelay.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 2 });

    // Shimmer, duck and mix glide over 20 ms (960 steps at 48 kHz), the pre-delay over 50 ms.
    const auto smoothingSteps = static_cast<int> (std::floor (0.02 * sampleRate));
    shimmerAmount.reset (smoothingSteps);
    duckAmount.reset (smoothingSteps);
    mixAmount.reset (smoothingSteps);
    preDelaySamples.reset (static_cast<int> (std::floor (0.05 * sampleRate)));

    // A 0.12 s ring rounded down to an even length, so the second shimmer tap sits exactly half a
    // ring from the first; at 48 kHz that is 5760 samples.
    shimmerLength = static_cast<int> (0.12 * sampleRate) & ~1;
    shimmerLeft.assign (static_cast<size_t> (std::max (0, shimmerLength)), 0.0f);
    shimmerRight.assign (static_cast<size_t> (std::max (0, shimmerLength)), 0.0f);

    // The cross-fade gains of the two shimmer taps depend on the read counter alone.
    shimmerCos.assign (static_cast<size_t> (std::max (0, shimmerLength)), 0.0f);
    shimmerSin.assign (static_cast<size_t> (std::max (0, shimmerLength)), 0.0f);
    for (int counter = 0; counter < shimmerLength; ++counter)
    {
        // Equal-power cross-fade: window 0 gives cos 1 and sin 0 (second tap only), window 1 the
        // reverse, and window 0.5 about 0.707 to each.
        const auto angle = shimmerWindow (static_cast<float> (counter) / static_cast<float> (shimmerLength))
            * juce::MathConstants<float>::halfPi;
        shimmerCos[(size_t) counter] = std::cos (angle);
        shimmerSin[(size_t) counter] = std::sin (angle);
    }
    // Pole of the roughly 40 Hz one-pole high-pass that shimmerWrite runs before the rings.
    c40 = static_cast<float> (std::exp (-2.0 * juce::MathConstants<double>::pi * 40.0 / sampleRate));

    // Sized for the largest chunk that process hands to processChunk.
    wet.setSize (2, blockSize, false, true, false);
    gateGains.assign (static_cast<size_t> (blockSize), 0.0f);

    // Starts from silence with lastMode at -1, so the first chunk also takes the mode-change path.
    reset();
}

void ReverbFx::clearShimmer()
{
    std::fill (shimmerLeft.begin(), shimmerLeft.end(), 0.0f);
    std::fill (shimmerRight.begin(), shimmerRight.end(), 0.0f);
    // Both indices restart at 0, so the taps' offset from the write position restarts with the
    // empty ring.
    shimmerWriteIndex = 0;
    shimmerReadCounter = 0;
    for (int ch = 0; ch < 2; ++ch)
        shimmerLowpass[ch] = shimmerPrevIn[ch] = shimmerPrevHighpass[ch] = 0.0f;
}

void ReverbFx::reset()
{
    core.reset();
    preDelay.reset();
    clearShimmer();
    preDelayStarted = false;
    // -1 matches no mode, so the next runWetPath clears the shimmer, bright and gate state again
    // and records the mode.
    lastMode = -1;
    gateCounter = 0;
    gateGain = 0.0f;
    brightState[0] = brightState[1] = 0.0f;
    duckFollower = 0.0f;
    // All three gains restart at 0, so after a reset the wet signal fades in over 20 ms instead of
    // starting at the new mix.
    shimmerAmount.setCurrentAndTargetValue (0.0f);
    duckAmount.setCurrentAndTargetValue (0.0f);
    mixAmount.setCurrentAndTargetValue (0.0f);
}

void ReverbFx::process (juce::AudioBuffer<float>& buffer, const Settings& settings)
{
    if (! settings.enabled)
    {
        // Switching off drops the tail so that switching on again starts from silence.
        if (active)
            reset();
        active = false;
        return;
    }

    active = true;
    // Also skips buffers without channels; in both cases the dry signal passes unchanged.
    if (buffer.getNumChannels() == 0 || wet.getNumSamples() < blockSize) // not prepared
        return;

    const auto numSamples = buffer.getNumSamples();
    // Chunks of at most blockSize: 1000 samples with a block size of 512 run as 512, then 488.
    for (int start = 0; start < numSamples; start += blockSize)
        processChunk (buffer, start, std::min (blockSize, numSamples - start), settings);
}

void ReverbFx::processChunk (juce::AudioBuffer<float>& buffer, int start, int n, const Settings& settings)
{
    const auto numOut = std::min (buffer.getNumChannels(), 2);
    const auto* inLeft = buffer.getReadPointer (0, start);
    // A mono buffer feeds its one channel to both reverb inputs and gets only the left wet channel
    // back.
    const auto* inRight = buffer.getReadPointer (numOut > 1 ? 1 : 0, start);

    // At a mix this small, or on a buffer flagged silent, the reverb gets silence while its tail
    // keeps running.
    if (settings.mix > 0.0001f && ! buffer.hasBeenCleared())
    {
        wet.copyFrom (0, 0, inLeft, n);
        wet.copyFrom (1, 0, inRight, n);
    }
    else
    {
        wet.clear (0, 0, n);
        wet.clear (1, 0, n);
    }

    runWetPath (n, settings);

    mixAmount.setTargetValue (settings.mix);
    // One-pole coefficients of the duck follower: 5 ms rise, 150 ms fall.
    const auto attack = static_cast<float> (std::exp (-1.0 / (0.005 * sampleRate)));
    const auto release = static_cast<float> (std::exp (-1.0 / (0.15 * sampleRate)));

    const auto* wetLeft = wet.getReadPointer (0);
    const auto* wetRight = wet.getReadPointer (1);
    float* out[2] = { buffer.getWritePointer (0, start), numOut > 1 ? buffer.getWritePointer (1, start) : nullptr };

    for (int i = 0; i < n; ++i)
    {
        float m = 1.0f;
        if (ducked)
        {
            // The buffer still holds the dry sample at i, so the follower tracks the dry peak
            // across both channels.
            auto peak = std::abs (out[0][i]);
            if (out[1] != nullptr)
                peak = std::max (peak, std::abs (out[1][i]));
            const auto q = peak > duckFollower ? attack : release;
            duckFollower = (1.0f - q) * peak + q * duckFollower;
            // A follower of 0.125 with duck 1 gives m = 0.5; a follower of 0.25 or more takes off
            // the whole duck amount.
            m = 1.0f - std::min (4.0f * duckFollower, 1.0f) * duckAmount.getNextValue();
        }
        else if (gated)
        {
            // The gain the gate reached at this sample in runWetPath, applied again to the reverb
            // output.
            m = gateGains[(size_t) i];
        }

        // The mix smoother advances every sample in every mode, the duck smoother only while
        // ducked.
        const auto r = mixAmount.getNextValue() * m;
        out[0][i] += r * wetLeft[i];
        if (out[1] != nullptr)
            out[1][i] += r * wetRight[i];
    }
}

void ReverbFx::runWetPath (int n, const Settings& settings)
{
    const auto mode = settings.mode;
    ducked = mode == modeOf (ReverbMode::ducked);
    gated = mode == modeOf (ReverbMode::gated);
    const auto shimmerMode = mode == modeOf (ReverbMode::shimmer);

    // Outside shimmer mode the amount jumps to 0 instead of gliding.
    if (shimmerMode)
        shimmerAmount.setTargetValue (settings.shimmer);
    else
        shimmerAmount.setCurrentAndTargetValue (0.0f);

    // Modes whose value lies from shimmer to gated force full width; the others use the width
    // setting.
    const auto width =
        (mode >= modeOf (ReverbMode::shimmer) && mode <= modeOf (ReverbMode::gated)) ? 1.0f : settings.width;

    if (ducked)
        duckAmount.setTargetValue (settings.duck);
    else
        duckAmount.setCurrentAndTargetValue (0.0f);

    // Shimmer amounts at the chunk's start and end; shimmerRead ramps linearly between them.
    const auto s0 = shimmerAmount.getCurrentValue();
    shimmerAmount.skip (n);
    const auto s1 = shimmerAmount.getCurrentValue();

    // A 150 ms hold at 48 kHz gives 7200 samples; a hold under one sample keeps the gate shut.
    const auto holdSamples = gated ? static_cast<int> (settings.holdMs * 0.001 * sampleRate) : 0;
    // Per-sample glide factors of the gate gain: about 1 ms to open, 15 ms to close.
    const auto gateAttack = static_cast<float> (1.0 - std::exp (-1.0 / (0.001 * sampleRate)));
    const auto gateRelease = static_cast<float> (1.0 - std::exp (-1.0 / (0.015 * sampleRate)));

    // A mode change drops the shimmer loop, the bright filter and the gate, so no state carries
    // from one mode into another.
    if (mode != lastMode)
    {
        clearShimmer();
        brightState[0] = brightState[1] = 0.0f;
        gateCounter = 0;
        gateGain = 0.0f;
        lastMode = mode;
    }

    auto damping = 1.0f - settings.decay;
    auto room = settings.size;
    // With decay 0.5 and size 0.5: room mode gives damping 0.7 and room 0.275, plate gives damping
    // 0.175 and room 0.55, and bright gives damping 0.15.
    if (mode == modeOf (ReverbMode::room))
    {
        damping = 0.6f * damping + 0.4f;
        room = 0.55f * room;
    }
    else if (mode == modeOf (ReverbMode::plate))
    {
        damping = 0.35f * damping;
        room = 0.5f * room + 0.3f;
    }
    else if (mode == modeOf (ReverbMode::bright))
    {
        damping = 0.3f * damping;
    }

    juce::Reverb::Parameters coreParameters;
    coreParameters.roomSize = room;
    coreParameters.damping = damping;
    // Wet only: the core returns just the reverb, and processChunk adds it at the mix.
    coreParameters.wetLevel = 1.0f;
    coreParameters.dryLevel = 0.0f;
    coreParameters.width = width;
    coreParameters.freezeMode = 0.0f;
    core.setParameters (coreParameters);

    auto* left = wet.getWritePointer (0);
    auto* right = wet.getWritePointer (1);

    const auto maxPreDelay = static_cast<float> (0.2 * sampleRate - 4.0);
    // Pre-delay in samples, clamped to 0 .. 0.2 s less four samples: 30 ms at 48 kHz is 1440.
    const auto preDelayTarget = juce::jlimit (0.0f, std::max (0.0f, maxPreDelay),
                                              static_cast<float> (settings.preDelayMs * 0.001 * sampleRate));
    // After each reset the first chunk jumps to the target rather than gliding up from zero; later
    // changes glide over 50 ms.
    if (! preDelayStarted)
    {
        preDelaySamples.setCurrentAndTargetValue (preDelayTarget);
        preDelayStarted = true;
    }
    preDelaySamples.setTargetValue (preDelayTarget);

    for (int i = 0; i < n; ++i)
    {
        const auto d = preDelaySamples.getNextValue();
        preDelay.pushSample (0, left[i]);
        preDelay.pushSample (1, right[i]);
        left[i] = preDelay.popSample (0, d);
        right[i] = preDelay.popSample (1, d);
    }

    if (gated)
    {
        for (int i = 0; i < n; ++i)
        {
            // Any sample above 0.01 on either channel re-arms the hold; once the hold runs out the
            // gain falls towards 0.
            if (std::max (std::abs (left[i]), std::abs (right[i])) > 0.01f)
                gateCounter = holdSamples;

            float open = 0.0f;
            if (gateCounter >= 1)
            {
                open = 1.0f;
                --gateCounter;
            }
            gateGain += (open - gateGain) * (open > gateGain ? gateAttack : gateRelease);
            gateGains[(size_t) i] = gateGain;
            left[i] *= gateGain;
            right[i] *= gateGain;
        }
    }

    // Shimmer goes into the reverb input, read from rings filled with earlier core output, which
    // closes the loop; it is skipped while the amount is at or below 0.001 at both ends.
    if (shimmerMode && std::max (s0, s1) > 0.001f)
    {
        // Larger rooms inject less: room 0.5 gives f 0.84, v 2.25, b about 0.274 and a tanh
        // ceiling of about 0.178.
        const auto f = juce::jlimit (0.0f, 0.99f, 0.28f * room + 0.7f);
        const auto v = 0.36f / (1.0f - f);
        const auto b = 0.85f / (v * 1.15f * 1.2f);
        shimmerRead (n, b * s0, b * s1, 0.4f / v);
    }

    core.processStereo (left, right, n);

    if (mode == modeOf (ReverbMode::bright))
    {
        // Subtracting a 400 Hz one-pole low-pass leaves a high-passed tail; each channel's state
        // carries across chunks.
        const auto h =
            static_cast<float> (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * 400.0 / sampleRate));
        float* channels[2] = { left, right };
        for (int ch = 0; ch < 2; ++ch)
        {
            auto state = brightState[ch];
            auto* x = channels[ch];
            for (int i = 0; i < n; ++i)
            {
                state += (x[i] - state) * h;
                x[i] -= state;
            }
            brightState[ch] = state;
        }
    }
    else if (shimmerMode)
    {
        // The core's output, filtered, becomes the loop content that later chunks read back.
        shimmerWrite (n, settings.decay);
    }
}

void ReverbFx::shimmerRead (int n, float amountStart, float amountEnd, float scale)
{
    const auto length = shimmerLength;
    // No ring, or a scale that is zero, negative or NaN, adds nothing.
    if (length < 1 || ! (scale > 0.0f))
        return;

    auto* left = wet.getWritePointer (0);
    auto* right = wet.getWritePointer (1);
    const auto half = length / 2;
    // Brings back indices of up to one length over.
    const auto wrap = [length] (int index) { return index >= length ? index - length : index; };

    // The write position plus i minus the counter can leave the ring by up to a block either way;
    // whole lengths bring it back.
    auto readTap = [&] (const std::vector<float>& ring, int counter, int i)
    {
        auto tap1 = shimmerWriteIndex + i - counter;
        while (tap1 < 0)
            tap1 += length;
        while (tap1 >= length)
            tap1 -= length;
        const auto tap2 = wrap (half + tap1);
        // tap1 lies counter samples behind the current write position, so it crosses that position
        // as the counter wraps through 0, where its weight sin is 0; tap2 crosses it at counter =
        // length/2, where its weight cos is 0.
        return shimmerCos[(size_t) counter] * ring[(size_t) tap2] + shimmerSin[(size_t) counter] * ring[(size_t) tap1];
    };

    for (int i = 0; i < n; ++i)
    {
        // Reaches amountEnd on the last sample: i = n - 1 gives (i + 1) / n = 1.
        const auto amount =
            amountStart + (amountEnd - amountStart) * static_cast<float> (i + 1) / static_cast<float> (n);

        // The read counter runs backwards while the write position runs forwards: the taps move
        // at twice the speed, which reads the loop an octave up.
        shimmerReadCounter = shimmerReadCounter == 0 ? length - 1 : shimmerReadCounter - 1;
        // The right counter runs a quarter ring ahead (1440 samples at 48 kHz), so its fades fall
        // between the left channel's.
        const auto counterRight = wrap (length / 4 + shimmerReadCounter);

        // scale times tanh adds a small tap nearly unchanged and never more than scale in
        // magnitude.
        left[i] += scale * std::tanh (readTap (shimmerLeft, shimmerReadCounter, i) * amount / scale);
        right[i] += scale * std::tanh (readTap (shimmerRight, counterRight, i) * amount / scale);
    }
}

void ReverbFx::shimmerWrite (int n, float decay)
{
    const auto length = shimmerLength;
    if (length < 1)
        return;

    // Decay 0 to 0.5 takes the cutoff from 2500 to 5000 Hz and the gain from 0.4 to 1.0; decay 0.5
    // to 1 takes them on to 7000 Hz and 1.15.
    const auto cutoff = decay < 0.5f ? 2500.0f + 5000.0f * decay : 5000.0f + 2000.0f * (2.0f * decay - 1.0f);
    const auto gain = decay < 0.5f ? 0.4f + 1.2f * decay : 1.0f + 0.15f * (2.0f * decay - 1.0f);
    const auto e = static_cast<float> (std::exp (-2.0 * juce::MathConstants<double>::pi * cutoff / sampleRate));

    const float* channels[2] = { wet.getReadPointer (0), wet.getReadPointer (1) };
    std::vector<float>* rings[2] = { &shimmerLeft, &shimmerRight };

    for (int ch = 0; ch < 2; ++ch)
    {
        auto& ring = *rings[ch];
        auto highpass = shimmerPrevHighpass[ch];
        auto prevIn = shimmerPrevIn[ch];
        auto lowpass = shimmerLowpass[ch];
        // Both channels start at the same write position, which moves on only after both are
        // written.
        auto index = shimmerWriteIndex;

        for (int i = 0; i < n; ++i)
        {
            const auto x = channels[ch][i];
            // One-pole high-pass with pole c40, then a one-pole low-pass at the cutoff; both
            // states carry across chunks.
            highpass = (x + highpass - prevIn) * c40;
            prevIn = x;
            lowpass += (highpass - lowpass) * (1.0f - e);
            ring[(size_t) index] = lowpass * gain;
            if (++index == length)
                index = 0;
        }

        shimmerPrevHighpass[ch] = highpass;
        shimmerPrevIn[ch] = prevIn;
        shimmerLowpass[ch] = lowpass;
    }

    // The modulo also covers chunks longer than the ring.
    shimmerWriteIndex = (shimmerWriteIndex + n) % length;
}
