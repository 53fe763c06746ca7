#pragma once

#include "engine/ChoiceTypes.h"
#include "engine/filter/TanhLadderKernel.h"

#include <array>
#include <cstddef>
#include <vector>

// Per-sample modulation of one voice filter (the filter's cutoff, resonance, feedback and type
// targets, already scaled: cutoff in Hz added after the envelope, type in units where 1 = 12 types).
struct VoiceFilterModulation
{
    float cutoff = 0.0f;
    float resonance = 0.0f;
    float feedback = 0.0f;
    float type = 0.0f;
};

// One of a voice's two filters: twelve types (FilterType) swept by the filter's envelope, with
// accent (filter 1), feedback, type modulation and the state hand-over between algorithms.
// All arithmetic is in double precision; process() never allocates.
class VoiceFilter
{
public:
    VoiceFilter(); // prepared for 44100 Hz

    // Sample-rate change: resizes and clears the comb buffer and clears the cascade, ladder, TPT
    // and bump states (the state-variable states survive). Allocates; call off the per-sample path.
    // Rates of 0 or less (or not finite) are ignored.
    void setSampleRate (double sampleRate);

    // Note start and hard stop: clears every state, including the state-variable band and low.
    void reset() noexcept;

    // Settings, each clamped to its working range.
    void setCutoff (double hz) noexcept; // 20..20000 Hz
    void setResonance (double resonance) noexcept; // 0..1.5
    void setFeedback (float feedback) noexcept; // 0..1
    void setType (int type) noexcept; // 0..11
    static constexpr int lastType = (int) FilterType::count - 1;
    void setAccent (float accent) noexcept; // 0..1; only filter 1 uses accent
    void setVelocity (float velocity) noexcept; // 0..1; velocities above 0.5 drive the accent

    // Filters one sample. envelopeAmount (0..1) and envelopeLevel (the filter envelope's value)
    // sweep the cutoff up to 7 octaves (9 with full accent); drive (0..1) is the filter's modulated
    // drive amount, which the ladder and diode types use as input gain.
    double process (double x, float envelopeAmount, float envelopeLevel, float drive,
                    const VoiceFilterModulation& modulation) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    double getCutoff() const noexcept { return cutoff; }
    int getCombLength() const noexcept { return static_cast<int> (comb.size()); }

private:
    enum class Path
    {
        none,
        bump,
        stateVariable,
        comb,
        ladder,
        tpt
    };

    void enterPath (Path path) noexcept;
    void clearCascade() noexcept;
    void clearLadder() noexcept;

    double sweepFactor (double sweep) noexcept;
    double tanOfCutoff (double fc) noexcept;
    double cascadeGain (double g) noexcept;
    double sinOfCutoff (double fc) noexcept;
    double ladderCoefficient (double fc) noexcept;

    double processBump (double x, double fc, double r, double fb) noexcept;
    double processStateVariable (double x, double fc, double r, double fb, int type) noexcept;
    double processComb (double x, double fc, double r, double fb) noexcept;
    double processLadderPath (double x, double fc, double r, double fb, double drive, int type) noexcept;
    double processTpt (double x, double fc, double r, double fb) noexcept;

    template <std::size_t stages, std::size_t tap, bool diode>
    double runLadder (double x, double k, double g1, double drive) noexcept;
    template <std::size_t stages, typename Stage>
    int solveSubSamples (const double* targets, int count, double k, double g1, std::array<double, 4>* y) noexcept;
    template <std::size_t stages, typename Stage>
    void primeLadderLoop (double target, double k, double g1) noexcept;
    template <std::size_t stages>
    bool solveLadderLoop (double target, double k, double g1, std::array<double, 4>& y) noexcept;
    template <std::size_t stages, typename Stage>
    void solveLadderByInput (double target, double k, double g1, std::array<double, 4>& y) noexcept;

    // Settings
    double cutoff = 1000.0;
    double resonance = 0.0;
    float feedback = 0.0f;
    int type = 0;
    float accent = 0.0f;
    float velocity = 0.0f;
    double accentAmount = 0.0;

    double sampleRate = 44100.0;
    double maxCutoff = 0.45 * 44100.0;
    Path currentPath = Path::none;

    // State-variable (band, low) and cascade (two second-order sections) states.
    double svfBand = 0.0, svfLow = 0.0;
    double cascade1a = 0.0, cascade2a = 0.0, cascade1b = 0.0, cascade2b = 0.0;

    // Ladder and diode. The loop solver keeps the stage inputs it last shaped, with their shaped
    // values and slopes, as the starting point for the next sub-sample (valid while primed).
    std::array<double, 4> ladderStage{};
    TanhLadderKernel::Loop ladderLoop{};
    bool ladderPrimed = false;
    double ladderPreviousInput = 0.0, ladderPreviousOutput = 0.0;
    int ladderType = -1;

    // TPT 12 dB.
    double tpt1 = 0.0, tpt2 = 0.0;

    // One-pole with bump.
    double bumpPole = 0.0, bump1 = 0.0, bump2 = 0.0;

    // Comb: enough delay for one period at 20 Hz.
    std::vector<double> comb;
    int combIndex = 0;
    bool combReady = false;

    // Coefficients are recomputed only when the cutoff (or sweep) they depend on changes: an
    // envelope at rest holds the sweep, a settled cutoff every coefficient.
    double sweepKey = 0.0, sweepValue = 1.0;
    double tanKey = -1.0, tanValue = 0.0, stableSinValue = 0.0; // tangent, and 2 sin clamped, of one angle
    double cascadeKey = 0.0, cascadeValue = 1.0;
    double sinKey = -1.0, sinValue = 0.0;
    double ladderKey = -1.0, ladderValue = 0.0;
};
