#pragma once

#include "engine/oscillator/OscillatorMath.h"
#include "engine/oscillator/WavetableOscillator.h"

#include <algorithm>
#include <array>
#include <limits>

namespace juce
{
class Random;
}

// The modulated oscillator values of one sample, as the voice computes them.
struct OscillatorSampleValues
{
    std::array<float, 3> position{ 0.5f, 0.5f, 0.5f }; // clamped 0..1
    std::array<float, 3> mix{}; // clamped 0..1
    std::array<float, 3> fat{}; // clamped 0..1
    std::array<float, 3> coarseModulation{}; // semitones
    std::array<float, 3> fineModulation{}; // cents
    std::array<double, 3> driftFactor{ 1.0, 1.0, 1.0 };
    float octaveModulation = 0.0f; // octaves, rounded to whole octaves where used
    float unison = 0.0f; // clamped 0..1
};

// The voice's three oscillators with their "Fat" copies and unison layers: the per-sample read
// set-up, the mix and the phase advance. The voice owns the oscillators; this class owns the
// copy and layer phases, laid out so that the copy advance runs as one vector loop.
class OscillatorLayers
{
public:
    static constexpr int numOscillators = 3;
    static constexpr int numFatCopies = WavetableOscillator::numFatCopies;
    static constexpr int numUnisonLayers = 3;

    static constexpr std::array<double, numFatCopies> fatDetunePattern{ 0.0,   -0.25, 0.25, -0.5, 0.5,
                                                                        -0.75, 0.75,  -1.0, 1.0 };
    static constexpr std::array<double, numUnisonLayers> unisonStartOffsets{ 0.0, OscillatorMath::pi / 6.0,
                                                                             -OscillatorMath::pi / 6.0 };
    static constexpr std::array<double, numUnisonLayers> unisonDetuneFactors{ 0.0, -1.0, 1.0 };

    using Oscillators = std::array<WavetableOscillator, numOscillators>;

    // Note start, after the voice has set each oscillator's start phase: resets each oscillator's
    // crossfade, fade-in and position smoothing, and starts the unison layers around its phase.
    // The "Fat" copies are not reset: they run on from note to note.
    void startNote (Oscillators& oscillators) noexcept;

    // Sets every "Fat" copy to a phase drawn from random, as earlier notes leave them: the copies
    // run on from note to note at their own detunes, so only a new voice starts them together.
    void scatterFatPhases (juce::Random& random) noexcept;

    // Moves oscillator k's own phase, its copies and its layers by delta radians (phase
    // randomisation changing during a note).
    void shiftPhases (Oscillators& oscillators, int k, double delta) noexcept;

    // Read set-up of the three oscillators for this sample. The band-limit level is chosen for
    // the highest detuned copy.
    void prepareSample (Oscillators& oscillators, const OscillatorSampleValues& values, double sampleRate) noexcept;

    // The three oscillators with their copies and unison layers, weighted by their mix.
    double mixOscillators (const Oscillators& oscillators, const OscillatorSampleValues& values) const noexcept;

    // Advances own phases, unison layers and "Fat" copies after the output sample. Above fat 0.8
    // every copy's pitch jitters, drawing one value per copy from fatRandom, also for silent
    // oscillators, so the random sequence does not depend on the mix.
    //
    // Copies and layers that are not read (a silent oscillator, fat or unison off) and do not
    // jitter only sum their advance, and catch up in one step before they are read again: their
    // phases run on from note to note, but nobody hears them meanwhile.
    void advanceOscillatorPhases (Oscillators& oscillators, const OscillatorSampleValues& values,
                                  juce::Random& fatRandom) noexcept;

    // Steady stretches. Called after this sample's prepareSample, with the values it was given:
    // true when every later sample of the block, with the same values and unchanged pitches,
    // would find each oscillator's read set-up as it is, so prepareSample can be skipped. From
    // this sample on, renderSteady then replaces mixOscillators and advanceOscillatorPhases with
    // the same results, while the values stay as they are.
    bool beginSteady (const Oscillators& oscillators, const OscillatorSampleValues& values) noexcept;

    // count samples of a steady stretch: out[i] is the mix of sample i, each followed by the
    // phase advance.
    void renderSteady (Oscillators& oscillators, const OscillatorSampleValues& values, juce::Random& fatRandom,
                       double* out, int count) noexcept;

    // Phases of oscillator k's copies and layers, brought up to date first.
    const double* getFatPhases (int k) noexcept;
    const double* getUnisonPhases (int k) noexcept;

private:
    // The weights of the unison layers in the mix, from the unison amount.
    struct MixWeights
    {
        bool unisonOn = false;
        bool layersSound = false;
        double spread = 0.0;
        double layerNorm = 1.0;
        double layerGain = 0.0;
    };
    static MixWeights mixWeights (float unison) noexcept;
    // The weights for this unison amount, recomputed only when it changes.
    const MixWeights& mixWeightsFor (float unison) const noexcept;
    mutable MixWeights lastMixWeights = mixWeights (0.0f);
    mutable float lastMixUnison = 0.0f;
    double mixWith (const Oscillators& oscillators, const OscillatorSampleValues& values,
                    const MixWeights& weights) const noexcept;

    // How each oscillator's copies and layers move on a sample's advance: its step (radians at its
    // own pitch), whether they are read, and whether they only add the step to their pending sum
    // (unheard, at unchanged factors, no jitter).
    struct PhaseAdvance
    {
        std::array<double, numOscillators> step{};
        std::array<bool, numOscillators> layersRead{}, copiesRead{};
        std::array<bool, numOscillators> layersPending{}, copiesPending{};
    };
    // Oscillator k's flags in advance, each test made once.
    void decideAdvance (PhaseAdvance& advance, std::size_t k, const OscillatorSampleValues& values) const noexcept;
    void advanceCopiesAndLayers (const PhaseAdvance& advance, const OscillatorSampleValues& values,
                                 juce::Random& fatRandom) noexcept;

    // What a steady stretch repeats every sample: the mix weights and each oscillator's advance.
    struct SteadyPlan
    {
        MixWeights weights;
        PhaseAdvance advance;
    };
    SteadyPlan steady;

    // A steady stretch in which nothing but the oscillators' own phases is read or advanced
    // (no copies, no layers, no jitter).
    bool steadyReadsOwnPhasesOnly() const noexcept;
    void renderSteadyOwnPhases (Oscillators& oscillators, const OscillatorSampleValues& values, double* out,
                                int count) noexcept;

    // Tuning factors of one oscillator, recomputed only when their arguments change.
    struct TuningCache
    {
        OscillatorMath::MemoisedExp2 levelRatio;
        float levelCoarse = std::numeric_limits<float>::quiet_NaN(); // coarse offset the octaves below are for
        double levelCoarseOctaves = 0.0;
        // Fine, fat and unison offsets (none at first) and the octaves of their cents.
        float levelFine = std::numeric_limits<float>::quiet_NaN();
        float levelFat = std::numeric_limits<float>::quiet_NaN();
        float levelUnison = std::numeric_limits<float>::quiet_NaN();
        double levelCentsOctaves = 0.0;
        OscillatorMath::MemoisedExp2 octave;
        OscillatorMath::MemoisedExp2 coarse;
        OscillatorMath::MemoisedExp2 fine;
        // The product of octave, coarse and fine factors, and the arguments it was computed for
        // (none at first: NaN equals nothing).
        double tune = 1.0;
        double tuneOctaves = std::numeric_limits<double>::quiet_NaN();
        float tuneCoarse = std::numeric_limits<float>::quiet_NaN();
        float tuneFine = std::numeric_limits<float>::quiet_NaN();
        double copyFactorsFat = 0.0; // fat amount the copies' spread factors were computed for
        alignas (32) std::array<double, numFatCopies> copyFactors{ 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    };

    // Whether this sample reads oscillator k's copies or its unison layers. Anything read is
    // brought up to date in prepareSample and then advanced sample by sample.
    static bool readsCopies (const OscillatorSampleValues& values, std::size_t k) noexcept
    {
        return values.mix[k] != 0.0f && values.fat[k] >= 0.001f;
    }
    static bool readsLayers (const OscillatorSampleValues& values, std::size_t k) noexcept
    {
        return values.mix[k] != 0.0f && (double) values.unison > 0.001;
    }

    // Above fat 0.8 the copies' pitches jitter, by up to this share of ten cents.
    static double jitterAmount (float fat) noexcept { return std::clamp (((double) fat - 0.8) * 5.0, 0.0, 1.0); }
    static constexpr double jitterThreshold = 0.01;
    static bool jitters (float fat) noexcept { return jitterAmount (fat) > jitterThreshold; }

    template <typename CatchUp>
    static void addPendingAdvance (double& pending, double step, CatchUp&& catchUp) noexcept
    {
        pending += step;
        if (pending > largestPendingAdvance)
            catchUp();
    }

    double tuneFactor (std::size_t k, double octaves, const OscillatorSampleValues& values) noexcept;
    void advanceUnisonLayers (std::size_t k, double step, double unison, bool eager) noexcept;

    // Pitch factors of the lower and upper unison layers (at most ten cents), the same for every
    // oscillator, recomputed only when the unison amount changes.
    struct UnisonDetune
    {
        double amount = std::numeric_limits<double>::quiet_NaN(); // equals no amount at first
        double down = 1.0;
        double up = 1.0;
    };
    UnisonDetune unisonDetune;
    const UnisonDetune& unisonDetuneFor (double unison) noexcept;
    // Oscillator k's copies before this sample's advance: spread factors for a new fat amount, and
    // false when they need not move now (not read, no jitter), so they only sum the step.
    bool copiesAdvanceNow (std::size_t k, double step, float fat, bool eager) noexcept;
    void catchUpLayers (std::size_t k) noexcept;
    void catchUpCopies (std::size_t k) noexcept;

    // A summed advance is applied before it grows so large that its rounding would matter.
    static constexpr double largestPendingAdvance = 256.0;

    alignas (32) std::array<std::array<double, numFatCopies>, numOscillators> fatPhases{};
    std::array<std::array<double, numUnisonLayers>, numOscillators> unisonPhases{};
    std::array<TuningCache, numOscillators> tuning{};

    // Advance (radians at the oscillator's own pitch) summed while copies or layers were not
    // read, and the layers' pitch factors it applies with.
    std::array<double, numOscillators> pendingCopyAdvance{};
    std::array<double, numOscillators> pendingLayerAdvance{};
    std::array<std::array<double, numUnisonLayers>, numOscillators> layerFactors{};
    std::array<double, numOscillators> layerFactorsUnison{ -1.0, -1.0, -1.0 }; // unison they were computed for
};
