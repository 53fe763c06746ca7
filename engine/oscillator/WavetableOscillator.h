#pragma once

#include "engine/ChoiceTypes.h"
#include "engine/oscillator/WaveReadKernels.h"
#include "engine/oscillator/WaveReadState.h"

#include <array>
#include <cstring>

class WavetableBank;

// One wavetable oscillator of a voice: crossfades between tables when its table id changes,
// morphs through a table's frames by position, picks the band-limited level that suits its
// pitch and reads with linear interpolation. Table 0 ("Original") is computed analytically;
// "Pulse" and "Sync" are synthesised from the bank's saw and a polyBLEP-corrected synced saw.
//
// Per sample the voice calls prepareSample once, then reads at as many phases as it needs
// (the oscillator's own phase, its "Fat" copies, the unison layers). Reading accepts any phase:
// it is wrapped into one cycle first, and every table index stays inside the stored cycle.
class WavetableOscillator
{
public:
    static constexpr int numTables = (int) WavetableId::count;
    static constexpr int numFatCopies = 9; // copy 0 is the oscillator itself and is never read

    WavetableOscillator();

    // Note start: the current table alone at full weight, fade-in from silence, position unsmoothed.
    void startNote() noexcept;

    // Advances the position smoothing, the table crossfade and the fade-in, and sets up the
    // reads of this sample. cyclesPerSample is the pitch of the highest detuned copy, which
    // chooses the band-limit level. An oscillator that will not be read this sample (mix 0)
    // may pass willBeRead = false to skip the read set-up; its smoothing still advances.
    void prepareSample (int tableId, float position, double sampleRate, double cyclesPerSample,
                        bool willBeRead = true) noexcept;

    // True when the last prepareSample changed nothing: repeating it with the same inputs would
    // leave the read set-up as it is (no smoothing, crossfade or fade-in running).
    bool isAtRest() const noexcept { return atRest; }

    // Bit t is set for every table whose weight lies above the threshold below which a table is
    // not read (table 0 included, although it is computed rather than read).
    unsigned getAudibleTables() const noexcept { return audibleTables; }

    // One sample of the oscillator at a phase in radians.
    double readSample (double phase) const noexcept;

    // Reads at count phases at once: out[j] is readSample (phases[j]). Each table's rows and
    // blends are set up once for all phases.
    static constexpr int maxReadsAtOnce = 1 + (numFatCopies - 1) + 2;
    void readSamples (const double* phases, double* out, int count) const noexcept;

    // The oscillator with its "Fat" copies, at its own phase and, when layerPhases is not null, at
    // two unison layer phases: each is the read at that phase over the copies' normalisation plus
    // the copies' normalised sum. The copies keep their own phases in every layer, so they are
    // read once. copyPhases holds numFatCopies phases (copy 0 is not read).
    struct FatReads
    {
        double own = 0.0;
        double layers[2] = { 0.0, 0.0 };
    };
    // Defined below, inline into the voice's mix, which uses its results at once.
    FatReads readFat (double ownPhase, const double* copyPhases, float fatAmount,
                      const double* layerPhases) const noexcept;

    // Set by the processor's parameter push; the oscillator crossfades to a new table itself.
    int tableId = 0;
    const WavetableBank* bank = nullptr;
    WaveReadState readState;

    std::array<double, numTables> tableWeights{};
    double smoothedPosition = 0.5;
    double fadeInRamp = 0.0;
    double fadeInSmoothstep = 0.0;

    double cachedSampleRate = 0.0;
    double smoothingCoefficient = 0.0;
    double partialLimit = 0.48; // highest partial in cycles per sample that a level may hold

    double phase = 0.0; // radians, kept in [0, 2 pi)
    double increment = 0.0; // radians per sample in use
    double nextIncrement = 0.0; // written by the voice's pitch update, taken on the next advance

    float position = 0.5f;
    int coarse = 0;
    float fine = 0.0f;
    float fat = 0.0f;
    float mix = 0.0f;

private:
    void updateSampleRate (double sampleRate) noexcept;
    bool keepsReadSetUp (double cyclesPerSample) const noexcept;
    void advanceCrossfade (int targetTable) noexcept;
    void moveWeightsTowardsZero (double g) noexcept;
    void followPosition (float clampedPosition, double cyclesPerSample) noexcept;
    float setFrames (double clampedPosition) noexcept; // returns the frame mix
    void updateReadState (double cyclesPerSample) noexcept;
    void updateLevels (double cyclesPerSample) noexcept;
    void planReads() noexcept;
    void lookUpRows (unsigned tableMask) noexcept;
    void levelsFromLog2 (double scaledCycles) noexcept;

    void updatePulse (double position) noexcept;

    double fadeInStep = 0.0;
    int settledTable = 0; // table that alone has weight 1, or -1 during a crossfade
    unsigned audibleTables = 1u; // bit t set for every table whose weight is above the audible threshold
    float currentPosition = 0.5f;

    // Memoised inputs of the read set-up, recomputed only when they change.
    double levelCyclesPerSample = -1.0;
    double levelPartialLimit = -1.0;
    // Pitches (cycles per sample) strictly between these get the level choice made last, with no
    // blend: they lie in the same octave stretch, away from its crossfade quarter.
    double steadyLevelLow = 0.0, steadyLevelHigh = 0.0;

    // Set when a sample's set-up changed nothing but may have to be repeated with the same inputs.
    struct RestInputs
    {
        int table = -1;
        double cyclesPerSample = 0.0;
        bool willBeRead = false;
    };
    bool atRest = false;
    // The crossfade settled, the fade-in done and no pulse or sync read at the last full set-up.
    bool settledButPosition = false;
    RestInputs restInputs;


    // The rows in reads were looked up for these tables, frames and levels; while they stay the
    // same only the gains change from sample to sample.
    struct RowsKey
    {
        const WavetableBank* bank = nullptr;
        unsigned tableMask = 0;
        int frameA = -1;
        int frameB = -1;
        int levelA = -1;
        int levelB = -1;
        // The fields are compared as one sum of differences, so the compiler does not pair them
        // into wide loads of a key that was just built on the stack.
        bool operator== (const RowsKey& o) const noexcept
        {
            const unsigned differences = (tableMask ^ o.tableMask) | (unsigned) (frameA ^ o.frameA)
                | (unsigned) (frameB ^ o.frameB) | (unsigned) (levelA ^ o.levelA) | (unsigned) (levelB ^ o.levelB);
            return bank == o.bank && differences == 0;
        }
    };
    RowsKey rowsKey;
    int numPlannedReads = 0;
    double pulsePosition = -1.0; // position the pulse width and gain were set for

    // What this sample reads; rows stay while rowsKey does.
    WaveReadKernels::ReadPlan plan;

    // The copies' weights for a "Fat" amount, recomputed only when the amount changes.
    struct FatWeights
    {
        float amount = -1.0f;
        double norm = 1.0;
        int numCopies = 0; // the copies read: always the first ones
        double weights[numFatCopies]{};
    };
    const FatWeights& fatWeightsFor (float fatAmount) const noexcept
    {
        if (! (fatAmount == fatWeights.amount))
            setFatWeights (fatAmount);
        return fatWeights;
    }
    void setFatWeights (float fatAmount) const noexcept;
    // Two doubles that divide and multiply lane by lane, as two separate operations would.
    using DoublePair = double __attribute__ ((vector_size (16)));
    static DoublePair loadPair (const double* from) noexcept
    {
        DoublePair pair;
        std::memcpy (&pair, from, sizeof pair);
        return pair;
    }
    // Two reads the wide read loops have just stored, loaded one by one: a 16-byte load that is
    // not aligned inside those wide stores waits for them to reach the cache.
    static DoublePair readPair (const double* from) noexcept
    {
        double a = from[0], b = from[1];
#if defined(__SSE2__)
        asm("" : "+x"(a), "+x"(b));
#endif
        return DoublePair{ a, b };
    }
    template <int numCopies>
    static double sumOfCopies (const FatWeights& weights, const double* read) noexcept;
    mutable FatWeights fatWeights;
};

// The copies' weighted reads over the normalisation, summed in copy order. Two terms are divided
// at once (each quotient is the one a single division gives): the divisions are what this costs.
template <int numCopies>
inline double WavetableOscillator::sumOfCopies (const FatWeights& weights, const double* read) noexcept
{
    const DoublePair norm = { weights.norm, weights.norm };
    double terms[(std::size_t) numCopies];
    for (int j = 0; j < numCopies; j += 2)
    {
        const DoublePair t = loadPair (weights.weights + 1 + j) * readPair (read + 1 + j) / norm;
        std::memcpy (terms + j, &t, sizeof t);
    }
    double copySum = 0.0;
    for (int j = 0; j < numCopies; ++j)
        copySum += terms[j];
    return copySum;
}

[[gnu::always_inline]] inline WavetableOscillator::FatReads
WavetableOscillator::readFat (double ownPhase, const double* copyPhases, float fatAmount,
                              const double* layerPhases) const noexcept
{
    const auto& weights = fatWeightsFor (fatAmount);
    const double norm = weights.norm;
    const int numCopies = weights.numCopies;
    const WaveReadKernels::PhaseList list{ ownPhase, copyPhases + 1, numCopies, layerPhases,
                                           layerPhases != nullptr ? 2 : 0 };

    double read[WaveReadKernels::capacity];
    if (list.count() == 1)
        read[0] = WaveReadKernels::readPoint (plan, ownPhase); // no copies, no layers: the common case
    else
        WaveReadKernels::active().read (plan, list, read);

    double copySum = 0.0;
    switch (numCopies)
    {
        case 2: copySum = sumOfCopies<2> (weights, read); break;
        case 4: copySum = sumOfCopies<4> (weights, read); break;
        case 6: copySum = sumOfCopies<6> (weights, read); break;
        case 8: copySum = sumOfCopies<8> (weights, read); break;
        default: break;
    }

    FatReads result;
    result.own = read[0] / norm + copySum;
    if (layerPhases != nullptr)
    {
        const DoublePair layers = readPair (read + 1 + numCopies) / DoublePair{ norm, norm };
        result.layers[0] = layers[0] + copySum;
        result.layers[1] = layers[1] + copySum;
    }
    return result;
}
