#include <gtest/gtest.h>

#include "engine/ChoiceTypes.h"
#include "engine/voice/SynthSound.h"
#include "engine/voice/SynthVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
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
