/*
 * Holds the arpeggiator's constant tables, indexed by chord, rate and rhythm choice, and the rules
 * that turn them into step lengths and step velocities. Rhythm rows shorter than eight are
 * zero-padded, and arpRhythmLengths gives how many entries of each row are used.
 */
#include "processor/ArpTables.h"
#include "processor/RoundHalfEven.h"

#include <algorithm>
#include <cmath>

const ArpChordShape arpChordIntervals[arpNumChords] = {
    { 1, { 0 } }, // Single Note
    { 2, { 0, 12 } }, // Octave
    { 3, { 0, 7, 12 } }, // Power
    { 3, { 0, 3, 7 } }, // Minor
    { 3, { 0, 4, 7 } }, // Major
    { 4, { 0, 4, 7, 10 } }, // 7th
    { 3, { 0, 5, 7 } }, // Sus4
    { 4, { 0, 7, 12, 16 } }, // Open
    { 4, { -12, 0, 3, 7 } }, // Bass & Minor
    { 4, { -12, 0, 4, 7 } }, // Bass & Major
};

// Beats per step, indexed by rate choice.
const double arpBeatsPerStep[arpNumRates] = { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125 };

const int arpRhythmLengths[arpNumRhythms] = { 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 3, 5, 6, 7 };

const std::uint8_t arpRhythmSteps[arpNumRhythms][arpMaxRhythmLength] = {
    { 1, 1, 1, 1, 1, 1, 1, 1 }, // Straight
    { 0, 2, 0, 1, 0, 2, 0, 1 }, // Offbeat Accents
    { 2, 0, 0, 2, 0, 0, 1, 0 }, // Tresillo Accents
    { 2, 0, 1, 0, 0, 1, 2, 0 }, // Syncopated Accents
    { 2, 1, 1, 1, 2, 1, 1, 1 }, // Swing
    { 2, 0, 1, 1, 0, 1, 2, 1 }, // Swing with Rests
    { 0, 0, 1, 0, 0, 0, 1, 0 }, // Two Hits
    { 1, 0, 1, 1, 0, 1, 1, 0 }, // Cinquillo
    { 1, 0, 0, 1, 0, 0, 0, 1 }, // Late Hit
    { 1, 0, 0, 1, 0, 0, 0, 0 }, // Charleston
    { 1, 0, 1, 1, 1, 0, 1, 1 }, // Galloping
    { 1, 0, 1 }, // 3 Steps
    { 1, 0, 0, 1, 0 }, // 5 Steps
    { 1, 0, 0, 1, 0, 0 }, // 6 Steps
    { 1, 0, 0, 1, 0, 1, 0 }, // 7 Steps
};

namespace
{
bool isSwingRhythm (int rhythm) noexcept { return rhythm == 4 || rhythm == 5; }
bool hasSoftHits (int rhythm) noexcept { return rhythm >= 1 && rhythm <= 5; }
} // namespace

double arpEffectiveTempo (double tempo) noexcept
{
    // The negated comparison is false for NaN, so NaN also falls back to the default.
    if (! (tempo > 1.0)) // also catches NaN
        return arpDefaultTempo;

    return std::min (tempo, arpMaximumTempo);
}

ArpStepLengths computeArpStepLengths (int rate, int rhythm, double tempo, double sampleRate) noexcept
{
    const auto beats = arpBeatsPerStep[std::clamp (rate, 0, arpNumRates - 1)];
    // pair is the length of two consecutive steps in samples. Example: 48000 Hz at 120 BPM with
    // 0.25 beats per step gives 48000 * 60 / 120 * 0.25 * 2 = 12000.
    auto pair = roundHalfEven (sampleRate * 60.0 / arpEffectiveTempo (tempo) * beats * 2.0);

    // Raising very short pairs to 4 keeps the clamp range 2..pair-2 valid, so each step lasts at
    // least 2 samples.
    if (pair < 5)
        pair = 4;

    // Swing rhythms give the even step 60% of the pair. With the 12000 pair above that is 7200 and
    // 4800, and 6000 each otherwise.
    const auto share = isSwingRhythm (rhythm) ? 0.6 : 0.5;
    const auto even = std::clamp (roundHalfEven (pair * share), 2, pair - 2);
    return { even, pair - even };
}

int arpStepVelocity (int rhythm, int stepValue, int lastVelocity) noexcept
{
    // A non-positive last velocity falls back to 100.
    const auto base = lastVelocity > 0 ? lastVelocity : 100;
    // Plain hits in rhythms 1..5 play at 72% as soft notes, so a base of 100 gives 72. Accents,
    // and hits in all other rhythms, keep the full velocity.
    const auto factor = (stepValue == 1 && hasSoftHits (rhythm)) ? 0.72 : 1.0;
    return std::clamp (roundHalfEven (base * factor), 1, 127);
}
