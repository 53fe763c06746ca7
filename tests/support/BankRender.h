#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class SynthAudioProcessor;

// The factory bank played the way a player tries it and measured: one phrase per category (a bass
// note, a held chord, a lead note, a long drone, short hits), rendered through the whole processor
// at 48 kHz, then reduced to the figures the bank's tests and its report use.
//
// Every note draws its own random start phases, and the "Fat" copies run on from note to note:
// one render hears one outcome of a lottery, where oscillators at one pitch or an octave apart
// may add up or partly cancel. So every preset is played as several strikes, the same phrase with
// a different fixed set of seeds each, and every figure is taken over the strikes (median, lowest,
// highest). Rendering every preset takes a few seconds of processing per strike, so callers
// render the bank once and share it.
namespace bankRender
{
constexpr double sampleRate = 48000.0;
constexpr int fftOrder = 11;
constexpr size_t fftSize = size_t (1) << fftOrder;
constexpr size_t frameHop = 480; // 10 ms

// Strikes per preset. Strike s seeds voice v's random sources with 1000 + 100 s + v (strike 0
// plays the seeds single renders use) and scatters its Fat copies from seed 7000 + 100 s + v.
constexpr int strikeCount = 8;

// What a category's presets play: the keys pressed together, how long they are held, and how
// long the render runs on after they are let go. A chord held as long as a player holds one of
// the category (fullHoldSeconds) shows whether the output limiter takes a late peak.
struct Phrase
{
    const char* prefix;
    std::vector<int> notes;
    double holdSeconds;
    double tailSeconds;
    double fullHoldSeconds;
};

// A figure of one preset over its strikes.
struct OverStrikes
{
    std::vector<double> values; // per strike

    double median() const;
    double lowest() const;
    double highest() const;
    double range() const { return highest() - lowest(); } // for figures in dB
    double ratio() const { return highest() / std::max (lowest(), 1.0e-12); } // for figures in Hz
};

const Phrase& phraseFor (const juce::String& presetName);

struct Rendered
{
    std::vector<float> left, right;
    size_t heldSamples = 0;
    double noteHz = 0.0; // the lowest key's fundamental, with the preset's octave setting
    double limiterReductionDb = 0.0; // the most the output limiter took off the peaks
};

// One preset, rendered and measured. Spectra are power per bin of 2048-point Hann frames, every 10 ms.
struct Analysis
{
    juce::String name;
    const Phrase* phrase = nullptr;
    double noteHz = 0.0;
    size_t heldSamples = 0;
    size_t totalSamples = 0;

    bool finite = true;
    double peak = 0.0;
    double loudness = -120.0; // integrated, K-weighted and gated, over the whole phrase (LUFS)
    double loudestMoment = -120.0; // K-weighted, the loudest 400 ms of the phrase (LUFS)
    double limiterReductionDb = 0.0;
    double correlation = 1.0; // between left and right over the phrase
    double dcShare = 0.0; // DC over RMS where the sound is held and settled
    double harmonicShare = 0.0; // energy on the played notes' harmonics over all energy
    std::vector<double> levels; // RMS of the mid signal per 10 ms frame (hop), whole render
    std::vector<std::vector<float>> spectra; // per frame, fftSize / 2 + 1 bins
    std::vector<double> pitch; // Hz per 50 ms over the hold (0 where no period is found)

    size_t frameCount() const { return spectra.size(); }
    // The loudness that level matching compares: sounds that die away by nature are heard at
    // their loudest moment, not averaged over a hold that is mostly their fading tail.
    double matchedLoudness() const;
    size_t heldFrames() const;
    double frameSeconds (size_t frame) const;

    double centroid (size_t fromFrame, size_t toFrame) const; // Hz, power weighted
    double centroidAt (double fromSeconds, double toSeconds) const;
    double bandShare (double loHz, double hiHz, size_t fromFrame, size_t toFrame) const;
    double attackSeconds() const; // until the level first comes within 3 dB of its maximum
    double decaySeconds() const; // from the maximum until it is 20 dB down (-1: never)
    std::vector<double> bandSpectrumDb (size_t fromFrame, size_t toFrame) const; // third octaves
    std::vector<double> envelopeDb() const; // 50 ms levels relative to the loudest, floored 50 dB down
};

// Where the bank does not reach a bound yet: each preset with the figure it reaches today, which a
// test holds it to instead of the bound (so it cannot get worse) until its recipe is mended.
using KnownGaps = std::map<juce::String, double>;
inline double boundFor (const KnownGaps& gaps, const juce::String& name, double bound)
{
    const auto gap = gaps.find (name);
    return gap != gaps.end() ? gap->second : bound;
}

// A processor with the record's values, prepared at 48 kHz with the random seeds of one strike.
// Made on the message thread; it plays on any thread.
std::unique_ptr<SynthAudioProcessor> makePlayer (const juce::var& record, int strike = 0);

// The notes pressed together at the start, let go after the hold, then the tail.
Rendered play (SynthAudioProcessor& processor, const std::vector<int>& notes, double holdSeconds, double tailSeconds,
               int velocity = 100);

// Plucks, percussion, bells and keys: the sounds that die away while the key is still down.
bool diesAwayByNature (const juce::String& presetName);

Analysis analyse (const juce::String& name, const Phrase& phrase, const Rendered& rendered);
// Only levels, spectra and loudness: enough for centroids, band shares and the modulation effect.
Analysis analyseSpectra (const juce::String& name, const Phrase& phrase, const Rendered& rendered);

// Hands every factory preset, in bank order, to job once per strike, together with a player made
// from it with that strike's seeds. The engine costs real time per voice, so the jobs run on
// several threads at once; the players are made and let go on the calling thread.
// With a filter, only the presets whose names it accepts are played (for trying out a few).
using NameFilter = std::function<bool (const juce::String& name)>;
// With a change, every player is made from the changed record (for hearing what a setting does).
using RecordChange = std::function<juce::var (const juce::var& record)>;
using PresetJob = std::function<void (size_t index, int strike, const juce::var& record, SynthAudioProcessor& player)>;
void forEachPresetInParallel (const PresetJob& job, const NameFilter& include = {}, const RecordChange& change = {},
                              int strikes = strikeCount);

// The bank the renders play: the factory bank, or the bank document the environment variable
// TARNWICK_BANK_FILE names (a generated variant, e.g. with one feature of every preset switched off).
juce::Array<juce::var> bankRecords();

// The velocity the phrases are played with: 100, or what the environment variable
// TARNWICK_BANK_VELOCITY says (for hearing and seeing how a preset answers a soft or hard touch).
int phraseVelocity();

// One preset's strikes, in strike order (empty for a preset that was not played).
using Strikes = std::vector<Analysis>;

// Every factory preset rendered with its category's phrase and measured, strikes times each, in
// bank order; with a transpose, every phrase played that many semitones higher. Presets the
// filter leaves out keep no strikes.
std::vector<Strikes> renderBank (int transpose = 0, const NameFilter& include = {}, const RecordChange& change = {},
                                 int strikes = strikeCount);

// A figure taken on every strike.
OverStrikes overStrikes (const Strikes& strikes, const std::function<double (const Analysis&)>& figure);

// The record with every LFO and modulation envelope at depth 0; whether it has any to silence.
juce::var withoutModulation (const juce::var& record);
bool hasModulation (const juce::var& record);

// What a preset's modulation does: the most that one quarter-second stretch of its spectrogram
// moves when the modulators are switched off (dB RMS over the 10 ms frames and bins that sound in
// either, both against the modulated sound's loudest bin, floored 60 dB down). Bins are fine enough (23 Hz) that a
// vibrato's moving harmonics count, not only changes of colour or level.
double modulationEffectDb (const Analysis& modulated, const Analysis& unmodulated);

// The modulation effect on every strike: each strike of the bank against the same strike (same
// seeds) played with every LFO and modulation envelope at depth 0. Empty for presets that were
// not played or have no modulation.
std::vector<OverStrikes> modulationEffects (const std::vector<Strikes>& bank, int transpose = 0);

// How far two strikes of one preset lie apart on the same scale (strike s against strike s + 1):
// the floor below which a modulation cannot be told from the lottery of the start phases.
OverStrikes strikeToStrikeDb (const Strikes& strikes);

// How a preset answers the ways a player tries it beyond its phrase. The figures that depend on
// the strike are taken on every strike; pitch and the high note's cleanliness on strike 0.
struct Probe
{
    // A C3 triad at velocity 100 (four notes, C E G C, for pads and drones), held for the
    // category's full hold and let go: the most the output limiter took off, per strike.
    OverStrikes chordLimiterDb;
    // The pitch track's median against the key (with the preset's octave setting), in
    // semitones, for single notes at C2, C3 and C5; NaN where no pitch is found.
    std::vector<double> pitchOffsets;
    // The phrase at velocity 40 and 127, per strike: power-weighted spectral centroid over the
    // hold and loudness (K-weighted, loudest 400 ms).
    OverStrikes softCentroid, hardCentroid, softLoudness, hardLoudness;
    // One note at C6 held for a second, without arpeggiator, modulators, reverb, delay and
    // modulation effect: the energy below 20 kHz off the note's harmonics (aliasing, noise, inharmonic
    // partials; a harmonic detuned by up to 50 cents still counts as one) against all of it, dB.
    double highNonHarmonicDb = 0.0;

    // As a player hears it: strike s played hard against another strike (s + 1) played soft,
    // so the lottery of the start phases counts against the touch.
    OverStrikes velocityBrightening() const;
    OverStrikes velocityLevelDb() const;
};
constexpr int pitchProbeKeys[] = { 36, 48, 72 }; // C2, C3, C5 (60 is C4)

// What to probe: each costs renders, so a test asks only for what it checks.
enum ProbeKind : unsigned
{
    probeChordLimiter = 1u << 0,
    probePitch = 1u << 1,
    probeVelocity = 1u << 2,
    probeHighNote = 1u << 3,
    probeEverything = ~0u,
};

std::vector<Probe> probeBank (const NameFilter& include = {}, unsigned kinds = probeEverything);

struct Biquad
{
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    double process (double x)
    {
        const auto y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Per sample, the power of both channels summed after the K-weighting of broadcast loudness
// meters (a high shelf and a low cut; coefficients for 48 kHz).
std::vector<double> kWeightedPower (const std::vector<float>& left, const std::vector<float>& right);

// Loudness of the loudest 400 ms (K-weighted, 50 ms steps).
double loudestMomentLoudness (const std::vector<float>& left, const std::vector<float>& right);

// Loudness (K-weighted as broadcast meters do, 400 ms blocks, -70 LUFS and -10 LU gates).
double integratedLoudness (const std::vector<float>& left, const std::vector<float>& right);

// How far apart two presets of one phrase sound, in three parts a listener hears separately, each
// in dB (RMS over the phrase) and none counting overall level: the colour of each quarter-second
// (third-octave spectrum against its own loudest band), the level envelope (50 ms blocks against
// the loudest), and the brightness track (50 ms spectral centroids, 12 dB per octave: a twelfth of
// an octave is about the smallest brightness change heard, as 1 dB is for level). Timbre is heard
// as a space whose directions add up, so the parts combine as the length of a vector; two sounds
// that share a spectrum but move differently are apart, and so are two that move alike in
// different colours.
struct PairDistance
{
    double colourDb = 0.0, envelopeDb = 0.0, centroidDb = 0.0;
    double total() const;
};
PairDistance comparePair (const Analysis& a, const Analysis& b);
double pairDistance (const Analysis& a, const Analysis& b);

// What the pair distance reads of a sound, taken once so that many pairs compare quickly: the
// quarter-second colours and levels, the 50 ms envelope and the 50 ms centroids.
struct PairFeatures
{
    std::vector<std::vector<double>> colours; // per quarter second: third-octave bands against the loudest, floored
    std::vector<double> stretchLevelsDb; // per quarter second
    std::vector<double> envelope; // Analysis::envelopeDb()
    std::vector<double> centroids; // Hz per 50 ms block
};
PairFeatures pairFeatures (const Analysis& a);
PairDistance comparePair (const PairFeatures& a, const PairFeatures& b);

// Two presets compared strike by strike (strike s of one against strike s of the other).
OverStrikes pairDistances (const std::vector<PairFeatures>& a, const std::vector<PairFeatures>& b);
// A preset against itself, strike s against strike s + 1: how far apart the lottery of the start
// phases alone puts two strikes, the floor a pair of presets must clear.
OverStrikes selfDistances (const std::vector<PairFeatures>& strikes);
std::vector<PairFeatures> pairFeatures (const Strikes& strikes);
// Two presets of one category closer than this sound like copies. Copies of one lead that differ
// in a single setting of its tone (cutoff 1.2x to 2x, resonance, drive, wave position, attack,
// vibrato depth) measured 0.8 to 2.6 dB; a longer release or the echo switched off, which change
// how the phrase moves, 4.6 to 5.8 dB. 4 dB is four times the smallest change heard in level or
// brightness, kept up over the whole phrase.
constexpr double twinFloorDb = 4.0;

// A spectrogram as an image: time across, log frequency up (20 Hz .. 20 kHz), 0 .. -96 dB.
bool writeSpectrogram (const Analysis& analysis, const juce::File& png);

// A preset's promise, as the recipe states it, and whether the audio keeps it.
struct Claim
{
    juce::String name, text, measure;
    double lo = 0.0, hi = 0.0; // band edges for the band measures
    double atLeast = -1.0e300, atMost = 1.0e300;
    // Bank-wide checks the description sets the preset free of ("pitch": its pitch does not
    // follow the key; "velocity": velocity changes its level only; "grit": it aliases on purpose).
    juce::StringArray exempt;
    bool isExempt (const juce::String& check) const { return exempt.contains (check); }
};
std::vector<Claim> readClaims (const juce::File& file);
double measureClaim (const Analysis& analysis, const Claim& claim);
OverStrikes measureClaim (const Strikes& strikes, const Claim& claim);
} // namespace bankRender
