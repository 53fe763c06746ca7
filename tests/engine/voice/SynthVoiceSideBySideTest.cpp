#include <gtest/gtest.h>

#include "engine/ChoiceTypes.h"
#include "engine/voice/SynthSound.h"
#include "engine/voice/SynthVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Voices rendered side by side (as the synthesiser renders them) give, sample for sample, what
// each gives rendered alone one after another: the filters of all voices interleave, but each
// voice's own order of work and the order in which voices are summed stay as they were.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kVoices = 7;

// Each voice a different filter set-up: planned state-variable and TPT loops, the ladder (which
// renders on its own), both filters in series and in parallel, modulation on the filters, and no
// modulation at all.
void setUpVoice (SynthVoice& v, int index)
{
    v.setCurrentPlaybackSampleRate (kRate);
    v.seedRandomSources (1000 + index);
    v.setOsc1 (0.5f, 0, 0.0f, 0.3f * (float) (index % 3), 0.8f);
    v.setOsc2 (0.2f, 7, 3.0f, 0.0f, index % 2 == 0 ? 0.4f : 0.0f);
    v.setUnison (index == 3 ? 0.4f : 0.0f);
    v.setDrift (index == 4 ? 0.5f : 0.0f);
    v.setVolume (0.5f);
    v.setAmpEnvelope (0.002f, 0.2f, 0.7f, 0.05f);
    v.setF1Envelope (0.01f, 0.08f, 0.3f, 0.05f);
    v.setF2Envelope (0.02f, 0.1f, 0.5f, 0.05f);
    v.setF1EnvMod (0.5f);
    v.setF2EnvMod (0.3f);
    v.setF1Accent (0.5f);
    v.setF1Cutoff (600.0f + 300.0f * (float) index);
    v.setF2Cutoff (2500.0f);
    v.setF1Resonance (index == 5 ? 1.3f : 0.4f);
    v.setF2Resonance (0.5f);
    v.setF1Feedback (index == 5 ? 0.5f : 0.0f);
    v.setDrive (index == 1 ? 0.4f : 0.0f);
    v.setF2Drive (0.2f);
    v.setF1Saturation ((int) SaturationType::warm);
    v.setF2Saturation ((int) SaturationType::rectify);
    v.setFilterMix (0.4f);

    const int types[kVoices] = { (int) FilterType::lowpass12, (int) FilterType::lowpass24, (int) FilterType::tpt12,
                                 (int) FilterType::ladder24,  (int) FilterType::bandpass,  (int) FilterType::notch,
                                 (int) FilterType::highpass };
    v.setF1Type (types[index]);
    v.setF2Type ((int) FilterType::tpt12);
    const int routings[kVoices] = { 0, 0, 0, 0, 3, 2, 1 };
    v.setFilterRouting (routings[index]);

    // Voices 0, 2 and 6 modulate nothing; 1 a filter cutoff, 4 the filter type (it leaves the
    // state-variable family at the top of the LFO), 5 an oscillator position.
    const std::array<int, kVoices> lfoTargets{ 0, 31, 0, 31, 30, 1, 0 };
    const int target = lfoTargets[(size_t) index];
    v.setLfo (0, 6, (int) LfoWave::sine, 0, target == 30 ? 0.2f : (target == 0 ? 0.0f : 0.5f), target,
              (int) LfoMode::retrigger, false, 9.0f);
}

struct VoiceSet
{
    SynthVoice* pointers[kVoices];
    std::array<std::unique_ptr<SynthVoice>, kVoices> voices;
    SynthSound sound;

    VoiceSet()
    {
        for (int i = 0; i < kVoices; ++i)
        {
            voices[(size_t) i] = std::make_unique<SynthVoice>();
            pointers[i] = voices[(size_t) i].get();
            setUpVoice (*pointers[i], i);
        }
        // Voice 6 never plays: it stays idle and is skipped.
        for (int i = 0; i < kVoices - 1; ++i)
            pointers[i]->startNote (45 + 5 * i, 0.6f + 0.05f * (float) i, &sound, 8192);
    }
};
} // namespace

TEST (SynthVoiceSideBySide, GivesWhatEachVoiceGivesAloneOneAfterAnother)
{
    VoiceSet together, alone;
    // Sub-blocks as MIDI splits them: whole blocks, odd lengths, single samples and one longer
    // than a chunk of the filters.
    const int blocks[] = { 256, 100, 37, 1, 64, 65, 300, 7, 256, 256 };
    int done = 0;
    for (size_t b = 0; b < std::size (blocks); ++b)
    {
        const int n = blocks[b];
        if (b == 4) // one voice released, one stolen with a fade, mid-way
        {
            together.pointers[2]->stopNote (0.0f, true);
            alone.pointers[2]->stopNote (0.0f, true);
            together.pointers[1]->startNote (70, 0.9f, &together.sound, 8192);
            alone.pointers[1]->startNote (70, 0.9f, &alone.sound, 8192);
        }

        juce::AudioBuffer<float> a (2, n), s (2, n);
        a.clear();
        s.clear();
        SynthVoice::renderSideBySide (together.pointers, kVoices, a, 0, n);
        for (auto* voice : alone.pointers)
            voice->renderNextBlock (s, 0, n);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a.getSample (c, i), s.getSample (c, i)) << "channel " << c << " sample " << done + i;
        done += n;
    }

    // Something was heard from every playing voice's set-up.
    float peak = 0.0f;
    juce::AudioBuffer<float> last (1, 256);
    last.clear();
    SynthVoice::renderSideBySide (together.pointers, kVoices, last, 0, 256);
    peak = last.getMagnitude (0, 256);
    EXPECT_GT (peak, 0.01f);
}

// Within a stretch of samples the filters work their settings out once when nothing moves, and
// per sample otherwise. Whatever does move there, a source on the feedback or a filter envelope
// coming to rest at its sustain, must sound as when every sample is rendered by a call of its own.
namespace
{
struct FilterPatch
{
    const char* name;
    int type;
    float resonance;
    float feedbackDepth; // an LFO on filter 1's feedback; 0 for none
};

const FilterPatch filterPatches[] = {
    { "12 dB, feedback moving", (int) FilterType::lowpass12, 0.9f, 0.6f },
    { "24 dB, feedback moving", (int) FilterType::lowpass24, 0.7f, 0.6f },
    { "bandpass, self-oscillating, feedback moving", (int) FilterType::bandpass, 1.2f, 0.5f },
    { "TPT, feedback moving", (int) FilterType::tpt12, 0.6f, 0.8f },
    { "6 dB, feedback moving", (int) FilterType::lowpass6, 0.8f, 0.8f },
    { "ladder, feedback moving", (int) FilterType::ladder24, 0.8f, 0.8f },
    { "12 dB, envelope settling", (int) FilterType::lowpass12, 0.9f, 0.0f },
    { "highpass, envelope settling", (int) FilterType::highpass, 0.5f, 0.0f },
    { "TPT, envelope settling", (int) FilterType::tpt12, 0.6f, 0.0f },
};
constexpr int kPatches = (int) std::size (filterPatches);

// A saw through filter 1, its envelope falling over 20 ms to a sustain of 0.4 and resting there.
void setUpFilterPatch (SynthVoice& v, const FilterPatch& patch, float feedbackDepth)
{
    v.setCurrentPlaybackSampleRate (kRate);
    v.seedRandomSources (7);
    v.setOsc1 (0.5f, 0, 0.0f, 0.0f, 1.0f);
    v.setVolume (0.5f);
    v.setAmpEnvelope (0.0f, 0.0f, 1.0f, 0.05f);
    v.setFilterRouting ((int) FilterRouting::filter1Only);
    v.setF1Type (patch.type);
    v.setF1Cutoff (700.0f);
    v.setF1Resonance (patch.resonance);
    v.setF1Feedback (0.2f);
    v.setF1EnvMod (0.5f);
    v.setF1Envelope (0.0f, 0.02f, 0.4f, 0.05f);
    v.setLfo (0, 6, (int) LfoWave::sine, 0, feedbackDepth, feedbackDepth == 0.0f ? 0 : VoiceModTarget::f1Feedback,
              (int) LfoMode::retrigger, false, 7.0f);
}

struct PatchVoices
{
    std::array<std::unique_ptr<SynthVoice>, kPatches> voices;
    SynthVoice* pointers[kPatches];
    SynthSound sound;

    explicit PatchVoices (bool withFeedbackSource = true)
    {
        for (int i = 0; i < kPatches; ++i)
        {
            const auto& patch = filterPatches[i];
            voices[(size_t) i] = std::make_unique<SynthVoice>();
            pointers[i] = voices[(size_t) i].get();
            setUpFilterPatch (*pointers[i], patch, withFeedbackSource ? patch.feedbackDepth : 0.0f);
            pointers[i]->startNote (48 + 3 * i, 0.8f, &sound, 8192);
        }
    }
};

constexpr int kPatchLength = 19 * 256; // about 0.1 s

// Each voice alone, one sample per render call.
std::vector<std::vector<float>> renderEverySampleAlone (PatchVoices& set)
{
    std::vector<std::vector<float>> out ((size_t) kPatches);
    for (int i = 0; i < kPatches; ++i)
        for (int n = 0; n < kPatchLength; ++n)
        {
            juce::AudioBuffer<float> one (1, 1);
            one.clear();
            set.pointers[i]->renderNextBlock (one, 0, 1);
            out[(size_t) i].push_back (one.getSample (0, 0));
        }
    return out;
}
} // namespace

TEST (SynthVoiceSideBySide, MovingFilterSettingsSoundAsRenderedSampleBySample)
{
    PatchVoices single, alone, together;
    const auto expected = renderEverySampleAlone (single);

    constexpr int blockLength = 256;
    for (int done = 0; done < kPatchLength; done += blockLength)
    {
        // Each voice on its own in whole blocks, then all of them side by side.
        for (int i = 0; i < kPatches; ++i)
        {
            juce::AudioBuffer<float> block (1, blockLength);
            block.clear();
            alone.pointers[i]->renderNextBlock (block, 0, blockLength);
            for (int n = 0; n < blockLength; ++n)
                ASSERT_EQ (block.getSample (0, n), expected[(size_t) i][(size_t) (done + n)])
                    << filterPatches[i].name << ", sample " << done + n;
        }

        juce::AudioBuffer<float> mix (1, blockLength);
        mix.clear();
        SynthVoice::renderSideBySide (together.pointers, kPatches, mix, 0, blockLength);
        for (int n = 0; n < blockLength; ++n)
        {
            float sum = 0.0f; // the voices add into the buffer in their order
            for (int i = 0; i < kPatches; ++i)
                sum += expected[(size_t) i][(size_t) (done + n)];
            ASSERT_EQ (mix.getSample (0, n), sum) << "side by side, sample " << done + n;
        }
    }

    // The moving feedback is heard.
    PatchVoices still (false);
    const auto withoutSource = renderEverySampleAlone (still);
    for (int i = 0; i < kPatches; ++i)
    {
        if (filterPatches[i].feedbackDepth == 0.0f)
            continue;
        float difference = 0.0f;
        for (int n = 0; n < kPatchLength; ++n)
            difference = std::max (difference,
                                   std::abs (expected[(size_t) i][(size_t) n] - withoutSource[(size_t) i][(size_t) n]));
        EXPECT_GT (difference, 1.0e-3f) << filterPatches[i].name;
    }
}
