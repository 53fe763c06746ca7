#include "engine/effects/ChorusFx.h"

#include <algorithm>

namespace
{
// Settings given to the chorus before it is prepared or reset, which snaps its internal
// smoothers to them: wet only and no internal feedback from the first sample (so no dry
// signal leaks into the wet return), and the same start as a freshly prepared one.
void setInitialSettings (juce::dsp::Chorus<float>& chorus)
{
    chorus.setRate (0.5f);
    chorus.setDepth (0.0f);
    chorus.setFeedback (0.0f);
    chorus.setMix (1.0f);
    chorus.setCentreDelay (5.0f);
}
} // namespace

void ChorusFx::prepare (double sampleRate)
{
    k = fxsmoothing::coefficient (0.002, sampleRate);
    tone.prepare (sampleRate);

    setInitialSettings (chorus);
    // The chorus only ever sees chunks of at most chunkLength samples.
    chorus.prepare ({ sampleRate, static_cast<juce::uint32> (chunkLength), 2 });
    prepared = true;

    reset();
}

void ChorusFx::reset()
{
    setInitialSettings (chorus);
    chorus.reset();
    mixStarted = false;
    centreDelayStarted = false;
    toneState[0] = toneState[1] = ToneTilt::State{};
}

void ChorusFx::process (juce::AudioBuffer<float>& buffer, const Settings& settings)
{
    if (! prepared || buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0)
        return;

    chorus.setRate (settings.rate * settings.rate * 2.99f + 0.01f);
    chorus.setDepth (settings.depth);
    chorus.setFeedback (0.0f);
    chorus.setMix (1.0f);

    const auto centreTarget = 5.0f + 25.0f * settings.delay;
    if (! centreDelayStarted)
    {
        centreDelayMs = centreTarget;
        centreDelayStarted = true;
    }
    if (! mixStarted)
    {
        mix = settings.mix;
        mixStarted = true;
    }

    // The chorus runs on a wet copy, so the buffer itself keeps the dry signal.
    float wetData[2][chunkLength];
    float* wetChannels[2] = { wetData[0], wetData[1] };

    const auto numChannels = std::min (buffer.getNumChannels(), 2);
    const auto numSamples = buffer.getNumSamples();

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const auto len = std::min (chunkLength, numSamples - start);

        for (int i = 0; i < len; ++i)
            centreDelayMs = fxsmoothing::step (centreDelayMs, centreTarget, k);
        chorus.setCentreDelay (centreDelayMs);

        std::copy_n (buffer.getReadPointer (0, start), len, wetData[0]);
        std::copy_n (buffer.getReadPointer (numChannels > 1 ? 1 : 0, start), len, wetData[1]);
        juce::dsp::AudioBlock<float> wetBlock (wetChannels, 2, static_cast<size_t> (len));
        chorus.process (juce::dsp::ProcessContextReplacing<float> (wetBlock));

        // Every channel follows the same mix trajectory from the chunk start.
        auto smoothedMix = mix;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* x = buffer.getWritePointer (ch, start);
            auto state = toneState[ch];
            smoothedMix = mix;

            for (int i = 0; i < len; ++i)
            {
                smoothedMix = fxsmoothing::step (smoothedMix, settings.mix, k);
                x[i] += 0.7f * smoothedMix * tone.process (wetData[ch][i], state, settings.toneGain);
            }

            toneState[ch] = state;
        }
        mix = smoothedMix;
    }
}
