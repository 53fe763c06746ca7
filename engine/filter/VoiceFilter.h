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

// The inputs of one sample, as process() takes them one by one.
struct VoiceFilterInput
{
    float envelopeAmount = 0.0f;
    float envelopeLevel = 0.0f;
    float drive = 0.0f;
    VoiceFilterModulation modulation;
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

    // Runs of samples. A run of up to maxRunLength samples gives the results of process() one
    // sample at a time. Where every sample of a run takes the state-variable or TPT algorithm, the
    // run is planned: each sample's settings and coefficients are worked out first, with no chain
    // from sample to sample, and only the loop that carries the filter's state remains. Those
    // loops of several voices' filters can then run side by side (runSideBySide), where each
    // hides the latency of the others' chains.
    static constexpr int maxRunLength = 64;

    struct StateVariableCoefficients
    {
        double f, q, g, h;
    };
    struct TptCoefficients
    {
        double g, kPlusG, denominator;
    };
    enum class Loop
    {
        none, // not planned: the run goes through the one-sample path
        stateVariable,
        tpt
    };
    struct SampleSettings // cutoff, resonance, feedback and type after envelope and modulation
    {
        double fc, r, fb;
        int type;
    };
    struct Run
    {
        int count = 0;
        Loop loop = Loop::none;
        int entries = 0; // settings and coefficients worked out: count, or 1 when every sample shares them
        int stride = 1; // sample i takes entry i x stride
        SampleSettings settings[maxRunLength];
        float drive[maxRunLength]; // every sample's
        union // by loop
        {
            StateVariableCoefficients stateVariable[maxRunLength];
            TptCoefficients tpt[maxRunLength];
        };
    };

    // Works out count samples' settings and, where the run can be planned, their coefficients.
    // A planned run enters its algorithm here, as its first sample would; the loop's state moves
    // only when the run is rendered, which must follow before anything else uses the filter.
    void plan (const VoiceFilterInput* input, int count, Run& run) noexcept;
    // The same for a run without modulation, whose only moving input is the envelope's level.
    void plan (float envelopeAmount, float drive, const float* envelopeLevels, int count, Run& run) noexcept;
    // Renders a run made by plan() in place.
    void render (double* x, const Run& run) noexcept;
    // Renders planned runs of one loop kind and one length, one per filter, their loops interleaved.
    static void runSideBySide (VoiceFilter* const* filters, const Run* const* runs, double* const* x,
                               int numFilters) noexcept;

    // count samples in place: plan and render.
    void process (double* x, const VoiceFilterInput* input, int count) noexcept;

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

    static Path pathOf (int type) noexcept;
    void enterPath (Path path) noexcept;

    SampleSettings settingsFor (float envelopeAmount, float envelopeLevel,
                                const VoiceFilterModulation& modulation) noexcept;
    double processWith (double x, const SampleSettings& settings, float drive) noexcept;
    bool sameSettings (const VoiceFilterInput& a, const VoiceFilterInput& b) const noexcept;

    // Planning of runs (VoiceFilterRuns.cpp).
    template <typename InputAt>
    void planFrom (int count, Run& run, InputAt&& inputAt) noexcept;
    void planCoefficients (Run& run) noexcept;
    void planStateVariable (Run& run) noexcept;
    void planTpt (Run& run) noexcept;
    void cutoffCoefficients (const SampleSettings* settings, int count, double* tangents, double* stableSines) noexcept;
    template <int lanes>
    static void stateVariableLanes (VoiceFilter* const* filters, const Run* const* runs, double* const* x) noexcept;
    template <int lanes>
    static void tptLanes (VoiceFilter* const* filters, const Run* const* runs, double* const* x) noexcept;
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
