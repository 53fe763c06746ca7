/*
 * Renders a fixed list of patches through three real SynthVoice objects and compares sparse output
 * samples with recorded values. patches() builds ten patches: four named ones and six seeded
 * random ones. Their order must match the order of VoiceRenderFingerprints::all. For each patch,
 * render() runs the voices over 18000 samples in blocks of changing length. At the start of every
 * block it pushes every setting through apply(), then triggers a legato hand-over, a pitch-wheel
 * move and the note-off at fixed block starts. Setting the environment variable writes a fresh
 * header before the comparison runs.
 */
#include <gtest/gtest.h>

#include "engine/ChoiceTypes.h"
#include "engine/voice/SynthVoice.h"

#include "SynthVoiceRenderFingerprints.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Whole voices render what they rendered before the voice was optimised: each case plays a small
// chord of a patch through real voices, block by block with the settings pushed every block as the
// processor does, and compares evenly spaced output samples with the stored fingerprints.
//
// To record new fingerprints (only after a deliberate change of the sound), run this suite with
// TARNWICK_WRITE_VOICE_FINGERPRINTS set to the path of SynthVoiceRenderFingerprints.h.
namespace
{
// This rate drives the voices and also the shared LFO increments.
constexpr double kRate = 48000.0;
constexpr int kLength = 18000; // 0.375 s
// Note-off goes out at the first block start at or after this sample, not exactly at it.
constexpr int kNoteOffAt = 12000; // the release runs in the last third
// Sampling starts at kStride / 2 = 63, which gives 142 fingerprint samples per patch (63, 190, …,
// 17970).
constexpr int kStride = 127; // one fingerprint sample every kStride output samples
// This is an absolute bound on the difference per sample, in output units.
constexpr double kTolerance = 1.0e-6;

// Field order is what brace initialisation in the patches relies on: table, position, coarse,
// fine, fat, mix.
struct OscSettings
{
    int table = 0;
    float position = 0.5f;
    int coarse = 0;
    float fine = 0.0f;
    float fat = 0.0f;
    float mix = 0.0f;
};

// The field order matches the argument order of setLfo, and the patches fill it positionally.
struct LfoSettings
{
    int rateIndex = 6, wave = 0, startPhase = 0;
    float depth = 0.0f;
    int target = 0, mode = 0;
    bool sync = true;
    float speed = 2.0f;
};

// Order: depth, target, then the attack, decay, sustain and release times passed to
// setModEnvelope.
struct ModEnvelopeSettings
{
    float depth = 0.0f;
    int target = 0;
    float attack = 0.01f, decay = 0.3f, sustain = 0.5f, release = 0.3f;
};

// In filter 1, drive goes to the voice-wide setDrive. Filter 2 has its own setF2Drive.
struct FilterSettings
{
    int type = (int) FilterType::comb;
    float cutoff = 1000.0f, resonance = 0.7f, envMod = 0.5f, feedback = 0.0f, drive = 0.0f;
    int saturation = 0;
    float attack = 0.003f, decay = 0.3f, sustain = 0.0f, release = 0.1f;
};

// The voice settings of one patch, as the processor's parameter push hands them over.
// Defaults are those of "INIT - Default".
struct VoicePatch
{
    std::string name;
    int octave = 0;
    // By default only oscillator 1 sounds (mix 0.7). Oscillator 3 sits an octave down but is
    // silent.
    std::array<OscSettings, 3> osc{ OscSettings{ 0, 0.5f, 0, 0.0f, 0.0f, 0.7f },
                                    OscSettings{ 0, 0.5f, 0, 0.0f, 0.0f, 0.0f },
                                    OscSettings{ 0, 0.5f, -12, 0.0f, 0.0f, 0.0f } };
    float noiseMix = 0.0f, noiseType = 0.0f, noiseAttack = 0.0f, noiseDecay = 2.0f, noiseHighpass = 0.0f;
    // Filter 1 starts open: type tpt12 at 20 kHz with no resonance or envelope amount. Its other
    // fields keep the FilterSettings defaults.
    FilterSettings f1{ (int) FilterType::tpt12, 20000.0f, 0.0f, 0.0f };
    FilterSettings f2;
    float f1Accent = 0.5f;
    int routing = (int) FilterRouting::filter1Only;
    float filterMix = 0.5f;
    float ampAttack = 0.003f, ampDecay = 0.3f, ampSustain = 1.0f, ampRelease = 0.15f;
    float volume = 0.5f, drift = 0.0f, phaseRandom = 0.0f, unison = 0.0f;
    std::array<LfoSettings, 4> lfos{};
    std::array<ModEnvelopeSettings, 4> modEnvelopes{};
    double glideSeconds = 0.0;
    int tableChangeAt = -1; // sample at which oscillator 1 switches to table 1 + its table (crossfade)
};

// The sample argument only decides whether oscillator 1 has switched table yet. Every other value
// is pushed unchanged at every block.
void apply (const VoicePatch& p, SynthVoice& v, int sample)
{
    v.setTempo (120.0);
    v.setGlobalOctave (p.octave);
    v.setPitchBendRange (2);
    for (size_t k = 0; k < 3; ++k)
    {
        const auto& o = p.osc[k];
        int table = o.table;
        if (k == 0 && p.tableChangeAt >= 0 && sample >= p.tableChangeAt)
            table = (table + 1) % WavetableOscillator::numTables;
        v.oscillators[k].tableId = table;
    }
    v.setOsc1 (p.osc[0].position, p.osc[0].coarse, p.osc[0].fine, p.osc[0].fat, p.osc[0].mix);
    v.setOsc2 (p.osc[1].position, p.osc[1].coarse, p.osc[1].fine, p.osc[1].fat, p.osc[1].mix);
    v.setOsc3 (p.osc[2].position, p.osc[2].coarse, p.osc[2].fine, p.osc[2].fat, p.osc[2].mix);
    v.setNoiseMix (p.noiseMix);
    v.setNoiseType (p.noiseType);
    v.setNoiseAttack (p.noiseAttack);
    v.setNoiseDecay (p.noiseDecay);
    v.setNoiseHighpass (p.noiseHighpass);

    v.setF1Cutoff (p.f1.cutoff);
    v.setF1Resonance (p.f1.resonance);
    v.setF1EnvMod (p.f1.envMod);
    v.setF1Accent (p.f1Accent);
    v.setF1Type (p.f1.type);
    v.setF1Feedback (p.f1.feedback);
    v.setF1Saturation (p.f1.saturation);
    v.setF1Envelope (p.f1.attack, p.f1.decay, p.f1.sustain, p.f1.release);
    v.setF2Cutoff (p.f2.cutoff);
    v.setF2Resonance (p.f2.resonance);
    v.setF2EnvMod (p.f2.envMod);
    v.setF2Type (p.f2.type);
    v.setF2Feedback (p.f2.feedback);
    v.setF2Drive (p.f2.drive);
    v.setF2Saturation (p.f2.saturation);
    v.setF2Envelope (p.f2.attack, p.f2.decay, p.f2.sustain, p.f2.release);

    v.setFilterRouting (p.routing);
    v.setFilterMix (p.filterMix);
    v.setAmpEnvelope (p.ampAttack, p.ampDecay, p.ampSustain, p.ampRelease);
    v.setDrive (p.f1.drive);
    v.setVolume (p.volume);
    v.setDrift (p.drift);
    v.setPhaseRandom (p.phaseRandom);
    v.setUnison (p.unison);

    for (int i = 0; i < 4; ++i)
    {
        const auto& l = p.lfos[(size_t) i];
        v.setLfo (i, l.rateIndex, l.wave, l.startPhase, l.depth, l.target, l.mode, l.sync, l.speed);
        const auto& e = p.modEnvelopes[(size_t) i];
        v.setModEnvelope (i, e.depth, e.target, e.attack, e.decay, e.sustain, e.release);
    }
    // Glide is written to the field directly; no setter is used.
    v.glideTime = p.glideSeconds;
}

VoicePatch initPatch()
{
    VoicePatch p;
    p.name = "init";
    return p;
}

VoicePatch bumblebeePatch()
{
    VoicePatch p;
    p.name = "bumblebee";
    p.octave = -1;
    p.osc = { OscSettings{ 1, 0.5f, 0, 0.0f, 0.0f, 0.75f }, OscSettings{ 8, 0.3f, 0, -6.0f, 0.0f, 0.45f },
              OscSettings{ 0, 0.0f, 0, 0.0f, 0.0f, 0.4f } };
    // Positional fields: lowpass24, cutoff 380, resonance 0.4, envMod 0.5, feedback 0, drive 0.2,
    // saturation 0, then envelope times 0.001/0.22/0.2/0.12.
    p.f1 = { (int) FilterType::lowpass24, 380.0f, 0.4f, 0.5f, 0.0f, 0.2f, 0, 0.001f, 0.22f, 0.2f, 0.12f };
    p.volume = 0.26f;
    p.ampAttack = 0.002f;
    p.ampDecay = 0.6f;
    p.ampSustain = 0.85f;
    p.ampRelease = 0.08f;
    p.glideSeconds = 0.06;
    return p;
}

// Three fat, layered, drifting oscillators through two driven ladder filters in series, with every
// LFO and modulation envelope at work, like the benchmark's heaviest patch.
VoicePatch heavyPatch (bool withFilters)
{
    VoicePatch p;
    p.name = withFilters ? "heavy" : "heavy unfiltered";
    for (int k = 0; k < 3; ++k)
        p.osc[(size_t) k] = { 1 + 4 * k, 0.3f + 0.2f * (float) k, k == 2 ? -12 : 0, k == 1 ? 7.0f : 0.0f, 1.0f, 0.6f };
    p.unison = 1.0f;
    p.drift = 1.0f;
    p.phaseRandom = 1.0f;
    p.noiseMix = 0.3f;
    p.noiseType = 0.5f;
    p.noiseHighpass = 0.3f;
    p.noiseAttack = 0.05f;
    p.noiseDecay = 2.0f;
    p.ampAttack = 0.003f;
    p.ampRelease = 0.2f;
    p.routing = withFilters ? (int) FilterRouting::serial : (int) FilterRouting::off;
    p.f1 = { (int) FilterType::ladder24, 1800.0f, 0.7f, 0.5f, 0.2f, 0.6f,
             (int) SaturationType::tube, 0.01f,   0.4f, 0.5f, 0.2f };
    p.f2 = { (int) FilterType::ladder12, 4000.0f, 0.5f, 0.4f, 0.1f, 0.5f,
             (int) SaturationType::warm, 0.02f,   0.5f, 0.6f, 0.2f };
    // Positional fields: rate index, wave, start phase, depth, target, mode, sync, speed. The
    // targets are raw indices.
    p.lfos[0] = { 6, (int) LfoWave::sine, 0, 0.4f, 1, (int) LfoMode::retrigger, false, 0.7f };
    p.lfos[1] = { 6, (int) LfoWave::triangle, 0, 0.5f, 6, (int) LfoMode::shared, false, 1.3f };
    p.lfos[2] = { 0, (int) LfoWave::smoothRandom, 0, 0.6f, 11, 0, false, 0.5f };
    p.lfos[3] = { 0, (int) LfoWave::rampDown, 0, 0.3f, 31, 0, false, 3.0f };
    p.modEnvelopes[0] = { 0.5f, 42, 0.2f, 0.6f, 0.4f, 0.3f };
    p.modEnvelopes[1] = { 0.3f, 32, 0.1f, 0.8f, 0.5f, 0.3f };
    p.modEnvelopes[2] = { -0.3f, 27, 0.5f, 0.001f, 1.0f, 0.3f };
    p.modEnvelopes[3] = { 0.4f, 20, 1.0f, 0.001f, 1.0f, 0.3f };
    // The table switch falls at the same block start as the legato hand-over at sample 6000.
    p.tableChangeAt = 6000;
    return p;
}

// Every setting drawn from a fixed seed; modulation sources point at random voice targets.
VoicePatch randomPatch (int seed)
{
    // The seed fixes the whole sequence of draws, so each patch is the same on every run. Adding,
    // removing or reordering a draw changes every later setting and makes the recorded data stale.
    juce::Random r (seed);
    const auto uniform = [&r] (float lo, float hi) { return lo + (hi - lo) * r.nextFloat(); };
    const auto pick = [&r] (int count) { return r.nextInt (count); };

    VoicePatch p;
    p.name = "random " + std::to_string (seed);
    // -1, 0 or +1.
    p.octave = pick (3) - 1;
    for (auto& o : p.osc)
    {
        o.table = pick (WavetableOscillator::numTables);
        o.position = uniform (0.0f, 1.0f);
        // Coarse tuning from -12 to +12, inclusive.
        o.coarse = pick (25) - 12;
        o.fine = uniform (-50.0f, 50.0f);
        o.fat = r.nextBool() ? 0.0f : uniform (0.0f, 1.0f);
        // One oscillator in four, on average, is muted.
        o.mix = pick (4) == 0 ? 0.0f : uniform (0.2f, 1.0f);
    }
    p.noiseMix = r.nextBool() ? 0.0f : uniform (0.0f, 0.5f);
    p.noiseType = uniform (0.0f, 1.0f);
    p.noiseAttack = uniform (0.0f, 0.1f);
    p.noiseDecay = uniform (0.0f, 2.0f);
    p.noiseHighpass = uniform (0.0f, 1.0f);
    for (auto* f : { &p.f1, &p.f2 })
    {
        f->type = pick ((int) FilterType::count);
        f->cutoff = uniform (100.0f, 12000.0f);
        f->resonance = uniform (0.0f, 0.8f);
        f->envMod = uniform (0.0f, 1.0f);
        f->feedback = uniform (0.0f, 0.3f);
        f->drive = uniform (0.0f, 0.7f);
        f->saturation = pick ((int) SaturationType::count);
        f->attack = uniform (0.0f, 0.05f);
        f->decay = uniform (0.0f, 0.5f);
        f->sustain = uniform (0.0f, 1.0f);
        f->release = uniform (0.0f, 0.3f);
    }
    p.routing = pick ((int) FilterRouting::count);
    p.filterMix = uniform (0.0f, 1.0f);
    p.ampAttack = uniform (0.0f, 0.02f);
    p.ampDecay = uniform (0.0f, 0.5f);
    p.ampSustain = uniform (0.3f, 1.0f);
    p.ampRelease = uniform (0.01f, 0.1f);
    p.volume = uniform (0.3f, 0.8f);
    p.drift = r.nextBool() ? 0.0f : uniform (0.0f, 1.0f);
    p.phaseRandom = r.nextBool() ? 0.0f : uniform (0.0f, 1.0f);
    p.unison = r.nextBool() ? 0.0f : uniform (0.0f, 1.0f);
    for (auto& l : p.lfos)
        l = { pick (15), pick ((int) LfoWave::count), pick (4),     uniform (-1.0f, 1.0f),
              pick (53), pick ((int) LfoMode::count), r.nextBool(), uniform (0.05f, 10.0f) };
    for (auto& e : p.modEnvelopes)
        e = { uniform (-1.0f, 1.0f), pick (53), uniform (0.001f, 0.2f), uniform (0.001f, 0.3f), uniform (0.0f, 1.0f),
              uniform (0.001f, 0.2f) };
    p.glideSeconds = r.nextBool() ? 0.0 : 0.05;
    // When a table change happens, it falls between sample 3000 and sample 8999.
    p.tableChangeAt = r.nextBool() ? -1 : 3000 + pick (6000);
    return p;
}

std::vector<VoicePatch> patches()
{
    // The recorded entries are matched by index, so this order must stay the same as when the
    // fingerprints were written.
    std::vector<VoicePatch> list{ initPatch(), bumblebeePatch(), heavyPatch (true), heavyPatch (false) };
    for (int seed = 1; seed <= 6; ++seed)
        list.push_back (randomPatch (seed));
    return list;
}

// Three voices (one of them handed a legato note with glide halfway), the pitch wheel moved once,
// blocks of changing length with the settings pushed at each block start.
std::vector<double> render (const VoicePatch& patch)
{
    constexpr int numVoices = 3;
    constexpr int notes[numVoices] = { 45, 57, 64 };
    constexpr float velocities[numVoices] = { 1.0f, 0.7f, 0.45f };
    // The sizes include 37 and 1, so block edges land at odd sample positions. The list repeats
    // until the render ends.
    constexpr int blockSizes[] = { 256, 100, 37, 256, 512, 1 };

    std::vector<std::unique_ptr<SynthVoice>> voices;
    SharedLfoPhases shared;
    for (int i = 0; i < SharedLfoPhases::numLfos; ++i)
        shared.increment[i] = patch.lfos[(size_t) i].speed / kRate;

    for (int i = 0; i < numVoices; ++i)
    {
        voices.push_back (std::make_unique<SynthVoice>());
        auto& v = *voices.back();
        v.setCurrentPlaybackSampleRate (kRate);
        // Each voice gets its own fixed seed, so drift and phase randomisation repeat from run to
        // run.
        v.seedRandomSources (100 + i);
        v.sharedLfoPhases = &shared;
        apply (patch, v, 0);
        // 8192 is the centre of the 14-bit pitch-wheel range, i.e. no bend.
        v.startNote (notes[i], velocities[i], nullptr, 8192);
    }

    juce::AudioBuffer<float> buffer (1, kLength);
    // All three voices render into this one cleared mono channel.
    buffer.clear();
    int position = 0;
    bool handedOver = false;
    for (std::size_t block = 0; position < kLength; ++block)
    {
        // The last block is cut short so that it ends exactly at kLength.
        const int size = std::min (blockSizes[block % std::size (blockSizes)], kLength - position);
        for (auto& v : voices)
            apply (patch, *v, position);

        // This fires once, at the first block start at or after sample 6000. Voice 0 is bent
        // upward (12000 lies above the 8192 centre) and voice 1 takes note 52 as a legato note.
        if (position >= 6000 && ! handedOver)
        {
            handedOver = true;
            voices[0]->pitchWheelMoved (12000);
            voices[1]->legatoNext = true;
            voices[1]->startNote (52, 0.9f, nullptr, 8192);
        }
        // The state of voice 0 gates the note-off. stopNote is called with tail-off allowed, so
        // the release still sounds during the last third.
        if (position >= kNoteOffAt && voices[0]->isHeldForLegato())
            for (auto& v : voices)
                v->stopNote (0.0f, true);

        for (auto& v : voices)
            v->renderNextBlock (buffer, position, size);
        position += size;
        // The shared phases advance only after all voices have rendered, so every voice in a block
        // sees the same phase from the block start.
        for (int i = 0; i < SharedLfoPhases::numLfos; ++i)
            shared.phase[i] += size * shared.increment[i];
    }

    std::vector<double> prints;
    for (int n = kStride / 2; n < kLength; n += kStride)
        prints.push_back (buffer.getSample (0, n));
    return prints;
}

void writeFingerprints (const char* path)
{
    FILE* file = std::fopen (path, "w");
    ASSERT_NE (file, nullptr);
    // The output is a header that defines VoiceRenderFingerprints::all as one vector per patch.
    std::fprintf (file,
                  "#pragma once\n\n// Recorded by SynthVoiceRenderFingerprintTest; see there.\n\n"
                  "#include <vector>\n\nnamespace VoiceRenderFingerprints\n{\n// clang-format off\n");
    std::fprintf (file, "inline const std::vector<std::vector<double>> all {\n");
    const auto list = patches();
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        std::fprintf (file, "    { // %s\n", list[i].name.c_str());
        const auto prints = render (list[i]);
        for (std::size_t n = 0; n < prints.size(); ++n)
            std::fprintf (file, "%s%.9g,%s", n % 8 == 0 ? "      " : " ", prints[n], n % 8 == 7 ? "\n" : "");
        std::fprintf (file, "\n    },\n");
    }
    std::fprintf (file, "};\n// clang-format on\n} // namespace VoiceRenderFingerprints\n");
    std::fclose (file);
}
} // namespace

TEST (SynthVoiceRenderFingerprint, PatchesRenderAsRecorded)
{
    // The header is compiled into this test, so a freshly written file is only compared against on
    // the next build. This run still checks against the old data.
    if (const char* path = std::getenv ("TARNWICK_WRITE_VOICE_FINGERPRINTS"))
        writeFingerprints (path);

    const auto list = patches();
    const auto& recorded = VoiceRenderFingerprints::all;
    // A different count means the patch list and the recorded header no longer match.
    ASSERT_EQ (recorded.size(), list.size());
    double overall = 0.0;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto prints = render (list[i]);
        ASSERT_EQ (prints.size(), recorded[i].size()) << list[i].name;
        double largest = 0.0, peak = 0.0;
        std::size_t worst = 0;
        for (std::size_t n = 0; n < prints.size(); ++n)
        {
            // The peak comes from the recorded values, so a patch recorded as silent fails below
            // even when its render matches.
            peak = std::max (peak, std::abs (recorded[i][n]));
            const double d = std::abs (prints[n] - recorded[i][n]);
            if (d > largest)
            {
                largest = d;
                worst = n;
            }
        }
        overall = std::max (overall, largest);
        // This reports the single largest absolute difference and where it occurs, not every
        // mismatch.
        EXPECT_LT (largest, kTolerance) << list[i].name << " at fingerprint " << worst;
        EXPECT_GT (peak, 0.01) << list[i].name << " must make sound for the comparison to mean anything";
    }
    // This prints the worst difference over all patches, even when everything passed, to show how
    // much margin remains under kTolerance.
    std::printf ("largest difference from the recorded renders: %.3g\n", overall);
}
