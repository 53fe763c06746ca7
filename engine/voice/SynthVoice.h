#pragma once

#include "engine/modulation/AdsrEnvelope.h"
#include "engine/modulation/FxModValues.h"
#include "engine/modulation/LfoState.h"
#include "engine/modulation/ModEnvelopeSlot.h"
#include "engine/modulation/ModTargets.h"
#include "engine/filter/NoiseSource.h"
#include "engine/oscillator/OscillatorLayers.h"
#include "engine/voice/ScopeBuffer.h"
#include "engine/modulation/SharedLfoPhases.h"
#include "engine/filter/VoiceFilterSection.h"
#include "engine/modulation/VoiceModulation.h"
#include "engine/oscillator/WavetableOscillator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// One polyphonic voice: three wavetable oscillators and noise, two filters with drive in one
// of five routings, the amplitude envelope, four LFOs and four modulation envelopes, rendered
// sample by sample.
//
// Threads: everything here runs on the audio thread. The processor pushes the block's
// parameter values through the setters once per block (SynthVoiceSetters.cpp), then the
// synthesiser calls startNote / stopNote / renderNextBlock. Nothing is allocated or locked.
//
// Per sample, in order (renderNextBlock, in chunks of samples): glide, modulation sums (the LFOs of
// the chunk rendered ahead, as nothing in the voice moves them) and envelopes (modulation/), analog
// drift and the oscillators' phases, the three oscillators with their copies and layers
// (oscillator/), noise and its envelope, the two filter envelopes, the amplitude
// envelope and the steal fade, the phase advance; then, for the whole chunk, the filter section
// with routing and drive (filter/); then the output and the scope ring when this voice owns the
// display. No stage reads what a later one computes, so every sample comes out as it would one
// sample at a time. Effect modulation (targets 53 and up) is reported once per block through
// getSharedLfoFxModulation / getVoiceFxModulation; the effects themselves (effects/) run on the
// summed voices in the processor.
//
// Kernel versions: the table-read, Fat-copy and ladder kernels pick their widest version this
// processor runs once, at library start-up (math/KernelChoice.h), before any voice renders.
class SynthVoice : public juce::SynthesiserVoice
{
public:
    SynthVoice();
    ~SynthVoice() override;

    bool canPlaySound (juce::SynthesiserSound*) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newValue) override;
    void controllerMoved (int, int) override {}
    void aftertouchChanged (int) override {}
    void channelPressureChanged (int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    void setCurrentPlaybackSampleRate (double newRate) override;

    // Renders several voices' blocks side by side, with the results each gives alone: chunk by
    // chunk, every sounding voice up to its filter section, then all their filter sections, whose
    // loops interleave, then every voice's output.
    static constexpr int maxSideBySide = VoiceFilterSection::maxSideBySide; // voices in one group
    static void renderSideBySide (SynthVoice* const* voices, int numVoices, juce::AudioBuffer<float>& output,
                                  int startSample, int numSamples) noexcept;

    void updatePitch() noexcept;

    // Reseeds the voice's random sources (noise, "Fat" jitter, start phases), for renders that
    // must repeat exactly. Voices are otherwise seeded at random.
    void seedRandomSources (juce::int64 seed) noexcept;

    // Puts the "Fat" copies at phases drawn from seed, where a voice that has played before
    // leaves them (they are not reset at a note start), for renders of a typical strike.
    void scatterFatPhases (juce::int64 seed) noexcept;

    // ---- Parameter setters (called once per block on the audio thread) ----
    void setTempo (double bpm) noexcept;
    void setGlobalOctave (int octave) noexcept;
    void setPitchBendRange (int semitones) noexcept;
    void setOsc1 (float position, int coarse, float fine, float fat, float mix) noexcept;
    void setOsc2 (float position, int coarse, float fine, float fat, float mix) noexcept;
    void setOsc3 (float position, int coarse, float fine, float fat, float mix) noexcept;
    void setNoiseMix (float value) noexcept;
    void setNoiseType (float value) noexcept;
    void setNoiseAttack (float seconds) noexcept;
    void setNoiseDecay (float seconds) noexcept;
    void setNoiseHighpass (float value) noexcept;
    void setF1Cutoff (float hz) noexcept;
    void setF2Cutoff (float hz) noexcept;
    void setF1Resonance (float value) noexcept;
    void setF2Resonance (float value) noexcept;
    void setF1EnvMod (float value) noexcept;
    void setF2EnvMod (float value) noexcept;
    void setF1Accent (float value) noexcept;
    void setF1Type (int type) noexcept;
    void setF2Type (int type) noexcept;
    void setF1Feedback (float value) noexcept;
    void setF2Feedback (float value) noexcept;
    void setF1Saturation (int type) noexcept;
    void setF2Saturation (int type) noexcept;
    void setDrive (float value) noexcept;
    void setF2Drive (float value) noexcept;
    void setF1Envelope (float attack, float decay, float sustain, float release) noexcept;
    void setF2Envelope (float attack, float decay, float sustain, float release) noexcept;
    void setAmpEnvelope (float attack, float decay, float sustain, float release) noexcept;
    void setFilterRouting (int routing) noexcept;
    void setFilterMix (float value) noexcept;
    void setVolume (float value) noexcept;
    void setDrift (float value) noexcept;
    void setPhaseRandom (float value) noexcept;
    void setUnison (float value) noexcept;
    void setLfo (int index, int rateIndex, int wave, int startPhase, float depth, int target, int mode, bool sync,
                 float speed) noexcept;
    void setModEnvelope (int index, float depth, int target, float attack, float decay, float sustain,
                         float release) noexcept;

    // ---- Effect modulation reports (once per block) ----
    FxModValues getSharedLfoFxModulation() const noexcept;
    FxModValues getVoiceFxModulation() const noexcept;

    // ---- Read-only views for the display and the tests ----
    const AdsrEnvelope& getAmpEnvelope() const noexcept { return ampEnvelope; }
    const LfoState& getLfo (int index) const noexcept { return lfos[(size_t) index]; }
    const ModEnvelopeSlot& getModEnvelope (int index) const noexcept { return modEnvelopes[(size_t) index]; }
    double getCurrentNote() const noexcept { return currentNote; }
    double getTargetNote() const noexcept { return targetNote; }
    int getGlideStepsLeft() const noexcept { return glideStepsLeft; }
    bool isStealFadeActive() const noexcept { return stealFadeActive; }
    double getDisplayFrequency() const noexcept { return displayFrequency; }
    float getVolume() const noexcept { return volume; }
    float getVelocity() const noexcept { return velocity; }
    double getBendFactor() const noexcept { return bendFactor; }
    double getF1Cutoff() const noexcept { return filters.filter1.getCutoff(); }

    // True while the note sounds with its key (or pedal) still holding it: a legato hand-over
    // onto this voice keeps a note alive only then.
    bool isHeldForLegato() const noexcept
    {
        return isVoiceActive() && ! ampEnvelope.released && ! ampEnvelope.isIdle();
    }

    // ---- Written by the synthesiser and the processor ----
    bool enabled = true; // the voice may take notes
    bool legatoNext = false; // the next startNote is a legato hand-over
    double glideTime = 0.0; // seconds

    // Set by the synthesiser just before the framework restarts this sounding voice: the
    // framework's preceding hard stop is skipped so the new note fades in from the old level.
    bool takeoverPending = false;

    std::array<WavetableOscillator, 3> oscillators;

    ScopeBuffer* scopeBuffer = nullptr;
    const SharedLfoPhases* sharedLfoPhases = nullptr;

private:
    struct EnvelopeTimes
    {
        float attack, decay, sustain, release;
    };

    void clearFilterStates() noexcept;
    void hardStop() noexcept;
    void releaseScopeOwnership() noexcept;
    void applyEnvelopeTimeModulation (AdsrEnvelope&, const EnvelopeTimes& base,
                                      const VoiceModTarget::EnvelopeTargets&) noexcept;
    void applyNoiseTimeModulation() noexcept;
    void updateEnvelope (AdsrEnvelope&, EnvelopeTimes& base, float attack, float decay, float sustain,
                         float release) noexcept;
    void setOscillator (int index, float position, int coarse, float fine, float fat, float mix) noexcept;
    void updateLfoRate (LfoState&) noexcept;

    // A block in which no source modulates the voice: the sources run the whole block at once.
    void stepUnheardModulationSources (int startSample, int endSample) noexcept;
    // Smooths the phase randomisation amount and moves the phases with it; true when the amount
    // stood still (at a constant target it then stays where it is).
    bool advanceAnalogPhases (float phaseAmountTarget) noexcept;
    void advanceDrift (float driftNow) noexcept;
    double mixOscillators() const noexcept;
    void advanceOscillatorPhases() noexcept;
    template <bool modulated>
    FilterChannelInput filterChannelInput (const VoiceModTarget::FilterTargets&, float envelopeLevel) const noexcept;
    // A block renders in chunks: first everything up to the filter section's input, then the
    // filter section over the whole chunk, then the output.
    static constexpr int chunkLength = VoiceFilter::maxRunLength;
    struct Chunk
    {
        std::array<double, chunkLength> signal{}; // the filter section's input, then its output
        std::array<FilterSectionInput, chunkLength> filterInput{}; // while a source modulates the voice
        std::array<float, chunkLength> envelope1{}, envelope2{}; // the filter envelopes otherwise
        std::array<double, chunkLength> gain{}; // amplitude envelope (with the steal fade) x velocity
        std::array<double, chunkLength> level{}; // modulated volume
        VoiceFilterSection::Run filterRun;
    };
    // Oscillators rendered ahead while their set-up holds, across the chunks of a block.
    struct SteadyStretch
    {
        bool oscillators = false;
        int rendered = 0, read = 0;
    };
    struct BlockState
    {
        int endSample = 0;
        bool isOwner = false; // this voice feeds the display
        bool modulated = false; // a source modulates the voice in this block
        bool filtersModulated = false; // a source modulates the filter section's inputs in this block
        SteadyStretch steady;
    };

    static void renderGroup (SynthVoice* const* voices, int numVoices, juce::AudioBuffer<float>& output,
                             int startSample, int numSamples) noexcept;
    // False for a voice that is not sounding (it is cleared).
    bool beginBlock (int startSample, int numSamples) noexcept;
    void prepareChunk (int chunkStart, int count) noexcept;
    template <bool modulated>
    void prepareChunk (int chunkStart, int count) noexcept;
    void writeChunk (float* const* channels, int numChannels, int chunkStart, int count) noexcept;
    VoiceFilterSection::RunInput filterRunInput() const noexcept;
    void endBlock() noexcept;
    BlockState block;
    Chunk chunk;
    static_assert (chunkLength <= maxLfoStretch);
    LfoStretchValues lfoStretch{};

    // A modulation sum, a constant 0 in blocks where no source modulates the voice. It takes a
    // target Id, not an int: a member named like a target (globalOctave, volume) cannot pass.
    template <bool modulated>
    float modulation (VoiceModTarget::Id target) const noexcept
    {
        if constexpr (modulated)
            return mod.get (target);
        else
            return 0.0f;
    }
    void writeScopeValues() noexcept;

    // Noise
    float noiseMix = 0.0f, noiseType = 0.0f, noiseAttack = 0.0f, noiseDecay = 0.0f;
    NoiseSource noise;
    AdsrEnvelope noiseEnvelope;
    EnvelopeTimes noiseTimes{ 0.001f, 0.0f, 0.0f, 0.01f };
    float noiseHighpass = 0.0f;

    // Filters and drives with their settings, states and routing
    VoiceFilterSection filters;

    // Envelopes and their base times
    AdsrEnvelope filter1Envelope;
    EnvelopeTimes filter1Times{ 0.1f, 0.1f, 1.0f, 0.1f };
    AdsrEnvelope filter2Envelope;
    EnvelopeTimes filter2Times{ 0.1f, 0.1f, 1.0f, 0.1f };
    AdsrEnvelope ampEnvelope;
    EnvelopeTimes ampTimes{ 0.1f, 0.1f, 1.0f, 0.1f };

    // Steal fade
    static constexpr int stealFadeLength = 64;
    bool stealFadeActive = false;
    int stealFadeRemaining = 0;
    float stealFadeLevel = 0.0f;
    float lastAmpLevel = 0.0f;

    // Pitch wheel
    double bendFactor = 1.0, bendRange = 2.0;
    int lastWheelValue = 8192;

    // Glide
    double currentNote = 60.0, targetNote = 60.0;
    int glideStepsLeft = 0;
    double glideStep = 0.0;

    double sampleRate = 44100.0;
    int noteNumber = 60;
    float velocity = 0.0f;
    float volume = 0.7f;
    int globalOctave = 0;
    double tempo = 120.0;

    double displayFrequency = 0.0;

    // 2^octave and each oscillator's 2^(coarse / 12) and 2^(fine / 1200), kept while the settings
    // hold: a glide updates the pitch every sample, when only the note moves.
    struct OscillatorTuning
    {
        int coarse = 0;
        float fine = 0.0f;
        double coarseFactor = 1.0, fineFactor = 1.0;
    };
    std::array<OscillatorTuning, 3> tunings{};
    int tunedOctave = 0;
    double octaveFactor = 1.0;

    // Analog behaviour
    float drift = 0.0f, phaseRandom = 0.0f;
    std::array<double, 3> randomPhases{};
    float smoothedPhaseAmount = 0.0f, phaseSmoothingCoefficient = 0.0f;
    float unison = 0.0f;
    juce::Random fatRandom;
    std::array<double, 3> driftPhases{};
    double driftRate = 0.1;
    std::array<double, 3> driftFactors{ 1.0, 1.0, 1.0 };
    std::array<double, 3> driftSines{}, driftCosines{};
    double driftStep = 0.0, driftStepSin = 0.0, driftStepCos = 1.0; // of this block
    bool driftRotationValid = false; // the sines above follow the phases (within this block)
    bool envelopeTimesModulated = true; // a source adds to an envelope's times in this block
    bool oscillatorsModulated = true; // a source adds to a target of the oscillators' set-up in this block

    // Fat copies and unison layers of the three oscillators, and this sample's modulated values
    OscillatorLayers oscillatorLayers;
    OscillatorSampleValues oscillatorValues;
    std::array<double, 64> steadySignal{}; // oscillator mix rendered ahead in steady stretches

    VoiceLfos lfos = makeVoiceLfos();
    std::array<ModEnvelopeSlot, 4> modEnvelopes;
    ModTargets mod;

    // Start phases are drawn here on the audio thread rather than from the process-wide
    // generator, which the message thread also uses.
    juce::Random startPhaseRandom;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoice)
};
