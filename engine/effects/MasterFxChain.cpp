#include "engine/effects/MasterFxChain.h"
#include "engine/ChoiceTypes.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // Repeats per beat for each DelayDivision item.
    constexpr double delayDivisionsPerBeat[] = { 4.0, 8.0 / 3.0, 6.0, 2.0, 4.0 / 3.0, 3.0,
                                                 1.0, 2.0 / 3.0, 1.5, 0.5, 1.0 / 3.0, 0.25 };
    constexpr int numDelayDivisions = static_cast<int> (std::size (delayDivisionsPerBeat));
    static_assert (numDelayDivisions == static_cast<int> (DelayDivision::count), "one entry per division");

    // Settings given to a chorus before it is prepared or reset, which snaps its internal
    // smoothers to them: wet only and no internal feedback from the first sample (so no dry
    // signal leaks into the wet return), and the same start as a freshly prepared one.
    void setInitialChorusSettings (juce::dsp::Chorus<float>& chorus)
    {
        chorus.setRate (0.5f);
        chorus.setDepth (0.0f);
        chorus.setFeedback (0.0f);
        chorus.setMix (1.0f);
        chorus.setCentreDelay (5.0f);
    }

    float clamp01 (float x) noexcept { return juce::jlimit (0.0f, 1.0f, x); }

    float smoothStep (float current, float target, float coefficient) noexcept
    {
        return target + (current - target) * coefficient;
    }

    // Tilt around 1 kHz: positive tone raises the highs and lowers the lows by up to 6 dB.
    float applyTone (float wet, float& lowpass, float& gain, float targetGain, float toneCoeff, float gainCoeff) noexcept
    {
        lowpass = wet + (lowpass - wet) * toneCoeff;
        gain = targetGain + (gain - targetGain) * gainCoeff;
        return (wet - lowpass) * gain + lowpass / gain;
    }
}

int MasterFxChain::delayLineCapacityFor (double sampleRate) noexcept
{
    return static_cast<int> (std::ceil (maxDelaySeconds * std::max (1.0, sampleRate)));
}

int MasterFxChain::delayLengthInSamples (double sampleRate, double tempoBpm, int delayDivision, int maxDelay) noexcept
{
    // Hosts can report a tempo of 0 (or nothing sensible) while stopped.
    const auto tempo = std::isfinite (tempoBpm) ? juce::jlimit (1.0, 1000.0, tempoBpm) : 120.0;
    const auto perBeat = delayDivisionsPerBeat[juce::jlimit (0, numDelayDivisions - 1, delayDivision)];

    auto samples = std::trunc (sampleRate * 60.0 / (tempo * perBeat));
    samples = samples > 0.0 ? std::min (samples, std::trunc (maxDelaySeconds * sampleRate)) : 1.0;
    if (maxDelay > 0)
        samples = std::min (samples, static_cast<double> (maxDelay));
    return std::max (1, static_cast<int> (samples));
}

void MasterFxChain::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    k = static_cast<float> (std::exp (-1.0 / (0.002 * sampleRate)));
    toneCoeff = static_cast<float> (std::exp (-twoPi * 1000.0 / sampleRate));
    toneGainCoeff = static_cast<float> (std::exp (-1.0 / (0.02 * sampleRate)));

    reverb.prepare (sampleRate, maximumBlockSize);

    for (auto& chorus : choruses)
    {
        setInitialChorusSettings (chorus);
        // The chorus only ever sees chunks of at most chorusChunk samples.
        chorus.prepare ({ sampleRate, static_cast<juce::uint32> (chorusChunk), 2 });
    }

    for (auto& slot : slots)
        slot.ring.assign (2 * ringLength, 0.0f);

    reset();
}

void MasterFxChain::reset()
{
    reverb.reset();
    delayActive = false;
    delayMix[0] = delayMix[1] = delayFeedback[0] = delayFeedback[1] = 0.0f;

    for (int n = 0; n < numSlots; ++n)
        resetSlot (n);

    gritStarted = false;
    gritHold[0] = gritHold[1] = 0.0;
    gritHoldCounter[0] = gritHoldCounter[1] = 0;
}

void MasterFxChain::resetSlot (int slotIndex)
{
    const auto n = juce::jlimit (0, numSlots - 1, slotIndex);
    auto& s = slots[(size_t) n];

    setInitialChorusSettings (choruses[(size_t) n]);
    choruses[(size_t) n].reset();
    s.lfoPhase = 0.0;
    for (auto& channel : s.allpass)
        std::fill (std::begin (channel), std::end (channel), 0.0f);
    s.phaserFeedback[0] = s.phaserFeedback[1] = 0.0f;
    s.writeIndex = 0;
    std::fill (s.ring.begin(), s.ring.end(), 0.0f);
    s.toneLowpass[0] = s.toneLowpass[1] = 0.0f;
    s.toneGain[0] = s.toneGain[1] = 1.0f;
    s.flangerPhaserStarted = false;
    s.chorusMixStarted = false;
    s.centreDelayStarted = false;
    s.type = -1;
}

void MasterFxChain::processModulation (juce::AudioBuffer<float>& buffer, int slotIndex, const FxParams& params, const FxModValues& fx)
{
    const auto n = juce::jlimit (0, numSlots - 1, slotIndex);
    auto& s = slots[(size_t) n];

    if (! params.modEnable)
    {
        if (s.type != -1)
            resetSlot (n);
        return;
    }

    if (params.modType != s.type)
    {
        resetSlot (n);
        s.type = params.modType;
    }

    if (s.ring.empty() || buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0)
        return;

    const auto tone = juce::jlimit (-1.0f, 1.0f, params.modTone + fx.modTone);
    const ModSettings settings {
        clamp01 (params.modRate + fx.modRate),
        clamp01 (params.modDepth + fx.modDepth),
        clamp01 (params.modMix + fx.modMix),
        clamp01 (params.modDelay + fx.modDelay),
        juce::jlimit (0.0f, 0.95f, params.modFeedback + fx.modFeedback),
        std::pow (10.0f, 6.0f * tone / 20.0f)
    };

    switch (s.type)
    {
        case static_cast<int> (ModFxType::chorus):  processChorus (buffer, n, settings); break;
        case static_cast<int> (ModFxType::flanger): processFlangerPhaser (buffer, n, settings, false); break;
        case static_cast<int> (ModFxType::phaser):  processFlangerPhaser (buffer, n, settings, true); break;
        default: break;
    }
}

void MasterFxChain::processChorus (juce::AudioBuffer<float>& buffer, int n, const ModSettings& settings)
{
    auto& s = slots[(size_t) n];
    auto& chorus = choruses[(size_t) n];

    chorus.setRate (settings.rate * settings.rate * 2.99f + 0.01f);
    chorus.setDepth (settings.depth);
    chorus.setFeedback (0.0f);
    chorus.setMix (1.0f);

    const auto centreTarget = 5.0f + 25.0f * settings.delay;
    if (! s.centreDelayStarted)
    {
        s.centreDelayMs = centreTarget;
        s.centreDelayStarted = true;
    }
    if (! s.chorusMixStarted)
    {
        s.chorusMix = settings.mix;
        s.chorusMixStarted = true;
    }

    // The chorus runs on a wet copy, so the buffer itself keeps the dry signal.
    float wetData[2][chorusChunk];
    float* wetChannels[2] = { wetData[0], wetData[1] };

    const auto numChannels = std::min (buffer.getNumChannels(), 2);
    const auto numSamples = buffer.getNumSamples();

    for (int start = 0; start < numSamples; start += chorusChunk)
    {
        const auto len = std::min (chorusChunk, numSamples - start);

        for (int i = 0; i < len; ++i)
            s.centreDelayMs = smoothStep (s.centreDelayMs, centreTarget, k);
        chorus.setCentreDelay (s.centreDelayMs);

        std::copy_n (buffer.getReadPointer (0, start), len, wetData[0]);
        std::copy_n (buffer.getReadPointer (numChannels > 1 ? 1 : 0, start), len, wetData[1]);
        juce::dsp::AudioBlock<float> wetBlock (wetChannels, 2, static_cast<size_t> (len));
        chorus.process (juce::dsp::ProcessContextReplacing<float> (wetBlock));

        auto mix = s.chorusMix;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* x = buffer.getWritePointer (ch, start);
            auto lowpass = s.toneLowpass[ch];
            auto gain = s.toneGain[ch];
            mix = s.chorusMix;

            for (int i = 0; i < len; ++i)
            {
                mix = smoothStep (mix, settings.mix, k);
                x[i] += 0.7f * mix * applyTone (wetData[ch][i], lowpass, gain, settings.toneGain, toneCoeff, toneGainCoeff);
            }

            s.toneLowpass[ch] = lowpass;
            s.toneGain[ch] = gain;
        }
        s.chorusMix = mix;
    }
}

void MasterFxChain::processFlangerPhaser (juce::AudioBuffer<float>& buffer, int n, const ModSettings& settings, bool phaser)
{
    auto& s = slots[(size_t) n];

    if (! s.flangerPhaserStarted)
    {
        s.rate = settings.rate;
        s.depth = settings.depth;
        s.feedback = settings.feedback;
        s.mix = settings.mix;
        s.flangerPhaserStarted = true;
    }

    const auto numChannels = std::min (buffer.getNumChannels(), 2);
    const auto numSamples = buffer.getNumSamples();
    float* x[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    float* ring[2] = { s.ring.data(), s.ring.data() + ringLength };

    const auto minDelay = 0.0005 * sampleRate;
    const auto delayRange = 0.005 * sampleRate - minDelay;
    const auto maxDelay = static_cast<double> (ringLength - 2);
    const auto rateRange = phaser ? 9.99f : 2.99f;
    const auto maxPhaserFreq = 0.45 * sampleRate;
    const auto invSampleRate = 1.0 / sampleRate;

    auto phase = s.lfoPhase;
    auto writeIndex = s.writeIndex;

    for (int i = 0; i < numSamples; ++i)
    {
        s.rate = smoothStep (s.rate, settings.rate, k);
        s.depth = smoothStep (s.depth, settings.depth, k);
        s.feedback = smoothStep (s.feedback, settings.feedback, k);
        s.mix = smoothStep (s.mix, settings.mix, k);

        const auto sweep = 0.5 * s.depth * std::sin (twoPi * phase) + 0.5;

        if (! phaser)
        {
            const auto d = std::min (sweep * delayRange + minDelay, maxDelay);
            auto p = writeIndex - d;
            if (p < 0.0)
                p += ringLength;
            auto i0 = static_cast<int> (p);
            const auto frac = static_cast<float> (p - i0);
            if (i0 >= ringLength)
                i0 -= ringLength;
            const auto i1 = i0 + 1 == ringLength ? 0 : i0 + 1;

            for (int ch = 0; ch < numChannels; ++ch)
            {
                auto* r = ring[ch];
                const auto in = x[ch][i];
                const auto wet = r[i0] + frac * (r[i1] - r[i0]);
                r[writeIndex] = 0.9f * s.feedback * wet + in;
                x[ch][i] = in + 0.5f * s.mix * applyTone (wet, s.toneLowpass[ch], s.toneGain[ch],
                                                          settings.toneGain, toneCoeff, toneGainCoeff);
            }

            if (++writeIndex == ringLength)
                writeIndex = 0;
        }
        else
        {
            const auto f = std::min (200.0 + 1400.0 * sweep, maxPhaserFreq);
            const auto g = std::tan (juce::MathConstants<double>::pi * f * invSampleRate);
            const auto K = static_cast<float> ((1.0 - g) / (1.0 + g));

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto in = x[ch][i];
                auto y = in + 0.7f * s.feedback * s.phaserFeedback[ch];
                for (auto& state : s.allpass[ch])
                {
                    const auto out = state - K * y;
                    state = K * out + y;
                    y = out;
                }
                s.phaserFeedback[ch] = y;
                x[ch][i] = in + 0.5f * s.mix * applyTone (y, s.toneLowpass[ch], s.toneGain[ch],
                                                          settings.toneGain, toneCoeff, toneGainCoeff);
            }
        }

        phase += (s.rate * s.rate * rateRange + 0.01f) * invSampleRate;
    }

    s.lfoPhase = phase - std::floor (phase);
    s.writeIndex = writeIndex;
}

void MasterFxChain::processDelay (juce::AudioBuffer<float>& buffer, juce::dsp::DelayLine<float>& delayLine,
                                  const FxParams& params, const FxModValues& fx, double blockSampleRate, double tempoBpm)
{
    if (! params.delayEnable)
    {
        if (delayActive)
        {
            delayLine.reset();
            delayMix[0] = delayMix[1] = delayFeedback[0] = delayFeedback[1] = 0.0f;
        }
        delayActive = false;
        return;
    }

    delayActive = true;
    const auto rate = blockSampleRate > 0.0 ? blockSampleRate : sampleRate;
    const auto mixTarget = clamp01 (params.delayMix + fx.delayMix);
    const auto feedbackTarget = juce::jlimit (0.0f, 0.95f, params.delayFeedback + fx.delayFeedback);
    const auto g = static_cast<float> (std::exp (-1.0 / (0.01 * rate)));

    delayLine.setDelay (static_cast<float> (delayLengthInSamples (rate, tempoBpm, params.delayDivision,
                                                                  delayLine.getMaximumDelayInSamples())));

    const auto numChannels = std::min (buffer.getNumChannels(), 2);
    const auto numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* x = buffer.getWritePointer (ch);
        auto mix = delayMix[ch];
        auto feedback = delayFeedback[ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto wet = delayLine.popSample (ch);
            mix = smoothStep (mix, mixTarget, g);
            feedback = smoothStep (feedback, feedbackTarget, g);
            delayLine.pushSample (ch, feedback * wet + x[i]);
            x[i] = (1.0f - mix) * x[i] + mix * wet;
        }

        delayMix[ch] = mix;
        delayFeedback[ch] = feedback;
    }
}

void MasterFxChain::processGrit (juce::AudioBuffer<float>& buffer, const FxParams& params, const FxModValues& fx)
{
    if (! params.gritEnable)
    {
        gritStarted = false;
        gritHold[0] = gritHold[1] = 0.0;
        gritHoldCounter[0] = gritHoldCounter[1] = 0;
        return;
    }

    const auto warmTarget = clamp01 (params.gritWarm + fx.gritWarm);
    const auto tubeTarget = clamp01 (params.gritTube + fx.gritTube);
    const auto crushTarget = clamp01 (params.gritCrush + fx.gritCrush);
    const auto bitsTarget = 16.0f - 15.0f * crushTarget;

    if (! gritStarted)
    {
        gritWarm = warmTarget;
        gritTube = tubeTarget;
        gritBits = bitsTarget;
        gritCrush = crushTarget;
        gritStarted = true;
    }

    const auto numChannels = std::min (buffer.getNumChannels(), 2);
    const auto numSamples = buffer.getNumSamples();
    float warm = gritWarm, tube = gritTube, bits = gritBits, crush = gritCrush;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        // Every channel follows the same smoothing trajectory from the block start.
        warm = gritWarm; tube = gritTube; bits = gritBits; crush = gritCrush;
        auto* samples = buffer.getWritePointer (ch);
        auto hold = gritHold[ch];
        auto counter = gritHoldCounter[ch];
        float stepBits = -1.0f;
        double step = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            warm = smoothStep (warm, warmTarget, k);
            tube = smoothStep (tube, tubeTarget, k);
            bits = smoothStep (bits, bitsTarget, k);
            crush = smoothStep (crush, crushTarget, k);

            double x = samples[i];

            if (warm > 0.001f)
            {
                const double w = warm;
                const auto v = (4.0 * w + 1.0) * x;
                x = v / (0.7 * std::abs (v) + 1.0) * (1.0 + 0.5 * w);
            }

            if (tube > 0.001f)
            {
                const double t = tube;
                x *= 3.0 * t + 1.0;
                const auto a = std::abs (x);
                if (a >= 1.0)
                    x = x > 0.0 ? 0.75 : -0.75;
                else if (a >= 0.5)
                    x *= 1.0 - 0.5 * (a - 0.5);
                x *= 1.0 + 0.4 * t;
            }

            if (bits < 15.9f)
            {
                // Once the smoothing has settled, bits repeats from sample to sample.
                if (bits != stepBits)
                {
                    stepBits = bits;
                    step = 2.0 / std::exp2 (static_cast<double> (bits));
                }
                x = std::round (x / step) * step;
            }

            if (crush > 0.01f)
            {
                if (++counter >= static_cast<int> (31.0 * crush + 1.0))
                {
                    hold = x;
                    counter = 0;
                }
                x = hold;
            }
            else
            {
                hold = 0.0;
                counter = 0;
            }

            samples[i] = static_cast<float> (x);
        }

        gritHold[ch] = hold;
        gritHoldCounter[ch] = counter;
    }

    if (numChannels > 0)
    {
        gritWarm = warm; gritTube = tube; gritBits = bits; gritCrush = crush;
    }
}

void MasterFxChain::processReverb (juce::AudioBuffer<float>& buffer, const FxParams& params, const FxModValues& fx)
{
    ReverbFx::Settings settings;
    settings.size = clamp01 (params.reverbSize + fx.reverbSize);
    settings.decay = clamp01 (params.reverbDecay + fx.reverbDecay);
    settings.mix = clamp01 (params.reverbMix + fx.reverbMix);
    settings.width = clamp01 (params.reverbWidth + fx.reverbWidth);
    settings.preDelayMs = juce::jlimit (0.0f, 200.0f, params.reverbPreDelay + fx.reverbPreDelay);
    settings.shimmer = clamp01 (params.reverbShimmer + fx.reverbShimmer);
    settings.duck = clamp01 (params.reverbDuck + fx.reverbDuck);
    settings.holdMs = juce::jlimit (20.0f, 500.0f, params.reverbHold + fx.reverbGate);
    settings.mode = params.reverbMode;
    settings.enabled = params.reverbEnable;
    reverb.process (buffer, settings);
}
