/*
 * Computes, one sample at a time, what the three oscillators of a voice output, as a slow
 * reference for the optimised oscillator. For each oscillator, prepareSample must run once per
 * sample before readSample or readFat. It smooths the position and the 13 table weights, advances
 * the fade-in ramp, and fixes the frames, levels, fade and pulse or sync parameters that the reads
 * use. readFat mixes the own read with up to eight detuned copies. Voice::render prepares all
 * three oscillators, sums their fat and unison reads weighted by mix, and then advances every
 * phase. Each bank read goes through one CheckedBank, whose counter is shared by all reads.
 */
#pragma once

// A plain, unoptimised rendering of the three oscillators of a voice, written straight from
// the oscillator's rules: every table read goes through a bounds-checked accessor that counts
// reads outside the bank, every power is computed afresh and nothing is skipped. The optimised
// WavetableOscillator and OscillatorLayers are checked against it.

#include "engine/oscillator/OscillatorLayers.h"
#include "engine/oscillator/WavetableBank.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace reference
{
constexpr double pi = 3.141592653589793238462643383279502884;
constexpr double twoPi = 2.0 * pi;
// Maps a bank table i (1 to 12) through entry i-1 to a slot; readSample reads frame slot * 17 +
// frame, so slot 2 covers bank frames 34 to 50.
constexpr int slotMap[12] = { 0, 1, 2, 3, 4, 5, 6, 10, 10, 7, 8, 9 };

// Removes whole turns to land in [0, twoPi); for example, -1.0 has floor(-1/twoPi) = -1, giving
// 5.283.
inline double wrap (double y) { return y - std::floor (y / twoPi) * twoPi; }

struct CheckedBank
{
    const WavetableBank& bank = WavetableBank::getInstance();
    // Mutable so that const reads can count misses; the tests expect it to stay at zero.
    mutable int outOfRangeReads = 0;

    // Any frame, level or index outside the bank returns 0.0 instead of reading, and adds one to
    // the count.
    double at (int frame, int level, int index) const
    {
        if (frame < 0 || frame >= WavetableBank::numFrames || level < 0 || level >= WavetableBank::numLevels
            || index < 0 || index >= WavetableBank::storedLength)
        {
            ++outOfRangeReads;
            return 0.0;
        }
        return bank.getCycle (frame, level)[index];
    }
};

struct Oscillator
{
    int tableId = 0;
    // Crossfade weight per table id; they sum to 1 while smoothing, because each step moves every
    // weight the same fraction toward a one-hot target.
    double weights[13] = { 1.0 };
    double smoothedPosition = 0.5;
    double ramp = 0.0, smoothstep = 0.0;
    // Starts at 0 so that the first prepareSample with a nonzero rate computes g and partialLimit.
    double cachedRate = 0.0, g = 0.0, partialLimit = 0.48;
    double phase = 0.0, increment = 0.0, nextIncrement = 0.0;
    float position = 0.5f;
    // Raw position used by the computed table 0 shapes, while smoothedPosition chooses bank
    // frames.
    float positionNow = 0.5f;

    int frameA = 0, frameB = 0, levelA = 0, levelB = 0;
    float frameMix = 0.0f, levelMix = 0.0f, fade = 1.0f;
    double pulseWidth = 0.5, pulseGain = 1.0;
    double syncRatio = 1.0, cyclesPerSample = 0.0, resetHeight = 1.0, syncOffset = 0.0, syncGain = 1.0;

    // Snaps all weight onto the chosen table, clamped to 0..12, restarts the fade-in and jumps the
    // smoothed position so a new note does not glide from the old one.
    void startNote()
    {
        for (auto& w : weights)
            w = 0.0;
        weights[std::clamp (tableId, 0, 12)] = 1.0;
        ramp = 0.0;
        smoothedPosition = position;
    }

    void prepareSample (int table, float pos, double rate, double c)
    {
        if (rate != cachedRate)
        {
            cachedRate = rate;
            // One-pole coefficient with a time constant of 0.005 * rate samples; at 48000 this is
            // 240 samples and g is about 0.00416.
            g = 1.0 - std::exp (-1.0 / (rate * 0.005));
            // At 48000, 1 - 20000/48000 = 0.583, inside [0.48, 0.6]; at 30000 it would clamp up to
            // 0.48.
            partialLimit = std::clamp (1.0 - 20000.0 / std::max (1.0, rate), 0.48, 0.6);
        }
        positionNow = pos;
        smoothedPosition += (pos - smoothedPosition) * g;

        const int target = std::clamp (table, 0, 12);
        for (int i = 0; i < 13; ++i)
            weights[i] += ((i == target ? 1.0 : 0.0) - weights[i]) * g;
        // Snapping makes weights[0] exactly 1.0 once table 0 settles, which the early returns
        // below and in readSample test for.
        if (weights[target] > 0.999999)
        {
            for (auto& w : weights)
                w = 0.0;
            weights[target] = 1.0;
        }

        // Uses the ramp before it advances, so the first sample after startNote has a smoothstep
        // of 0; the ramp reaches 1 after 0.003 * rate samples, which is 144 at 48000.
        smoothstep = (3.0 - 2.0 * ramp) * ramp * ramp;
        ramp = std::min (1.0, ramp + 1.0 / (rate * 0.003));

        if (weights[0] == 1.0)
            return;

        const double p = std::clamp (smoothedPosition, 0.0, 1.0);
        // Each slot holds 17 frames; p = 0.2 gives 3.2, so frameA 3, frameB 4, frameMix 0.2, and p
        // = 1 gives 16 and 16.
        frameA = (int) std::floor (16.0 * p);
        frameB = std::min (frameA + 1, 16);
        frameMix = (float) (16.0 * p - frameA);

        // With c = 0.01 and partialLimit 0.583, x = log2(17.55) = 4.13 and L = 5, and L - x = 0.87
        // gives no blend; x = 4.9 would give levelMix 0.6 toward level 6.
        const double x = std::log2 (std::max (c, 1e-9) * 1024.0 / partialLimit);
        const double L = std::ceil (x);
        if (L < 0)
        {
            levelA = 0, levelB = 1, levelMix = 0.0f;
        }
        else if (L < 10)
        {
            levelA = (int) L, levelB = (int) L + 1;
            levelMix = L - x < 0.25 ? (float) (1.0 - 4.0 * (L - x)) : 0.0f;
        }
        else
        {
            levelA = levelB = 10, levelMix = 0.0f;
        }
        // Falls from 1 at c = 0.45 to 0 at c = 0.49; c = 0.47 gives 0.5.
        fade = (float) std::clamp ((0.49 - c) / 0.04, 0.0, 1.0);

        if (weights[8] > 1e-6)
        {
            // Width runs from 0.5 at p = 0 down to 0.04 at p = 1; at 0.5 the gain is min(2,
            // 0.7071) = 0.7071.
            pulseWidth = 0.5 - 0.46 * p;
            pulseGain =
                std::min (1.0 / (1.0 - pulseWidth),
                          0.7071067811865476 / std::max (1e-6, 2.0 * std::sqrt (pulseWidth * (1.0 - pulseWidth))));
        }
        if (weights[9] > 1e-6)
        {
            // The ratio is at least 1 and at most 1 + 7p, capped by 0.45 / c. With p = 0.5 and c =
            // 0.01 it is min(45, 4.5) = 4.5, so r = 4, t = 0.5, resetHeight 0.5 and syncOffset =
            // -0.0556.
            const double R = std::min (std::max (1.0, 0.45 / c), 1.0 + 7.0 * p);
            syncRatio = R;
            cyclesPerSample = c;
            const double r = std::floor (R), t = R - r;
            resetHeight = t > 0.0 ? t : 1.0;
            syncOffset = (t * t - t) / R;
            // A mean square minus the squared syncOffset, floored at 1e-9 so that the square root
            // and division stay finite.
            const double v = std::max (
                (((2 * t - 1) * (2 * t - 1) * (2 * t - 1) + 1) / 6 + r / 3) / R - syncOffset * syncOffset, 1e-9);
            syncGain = std::min (2.0 / (std::abs (syncOffset) + 1.0), 0.7071067811865476 / std::sqrt (v));
        }
    }

    double bankRead (const CheckedBank& bank, int frame, double y) const
    {
        const double q = 2048.0 * y;
        // k is capped at 2047, so k + 1 reaches 2048 near the cycle end, and the stored cycle must
        // hold that point or the read is counted.
        const int k = std::min ((int) std::floor (q), 2047);
        const double u = q - k;
        const double sA =
            bank.at (frame, levelA, k) + (bank.at (frame, levelA, k + 1) - bank.at (frame, levelA, k)) * u;
        // The second level is read only when a blend is active.
        if (levelMix > 0.0f)
        {
            const double sB =
                bank.at (frame, levelB, k) + (bank.at (frame, levelB, k + 1) - bank.at (frame, levelB, k)) * u;
            return sA + (sB - sA) * levelMix;
        }
        return sA;
    }

    // Step correction spanning one step width on each side: -1 just after the jump, +1 just before
    // it, and 0 at x = ±1.
    static double blep (double x) { return x >= 0 ? 2 * x - x * x - 1 : x * x + 2 * x + 1; }

    double readSample (double phi, const CheckedBank& bank) const
    {
        const double p = positionNow;
        double a;
        const double saw = phi / pi - 1.0;
        // Below 0.5 blends sine into saw (p = 0.25 is half of each); above it, blends saw into a
        // square that is -1 for the first half-cycle.
        if (p < 0.5)
            a = (1 - 2 * p) * std::sin (phi) + 2 * p * saw;
        else
        {
            const double d = 2 * (p - 0.5);
            a = (1 - d) * saw + d * (phi < pi ? -1.0 : 1.0);
        }
        // Pure table 0 returns the shape unscaled. Otherwise table 0 keeps its plain weight, while
        // the bank tables below are also scaled by smoothstep.
        if (weights[0] == 1.0)
            return a;

        double result = weights[0] * a;
        const double y = phi / twoPi;
        for (int i = 1; i < 13; ++i)
        {
            // The negated test also skips a NaN weight.
            if (! (weights[i] > 1e-6))
                continue;
            double v = 0.0;
            if (fade > 0.0f)
            {
                if (i == 8)
                {
                    const double y2 = y - pulseWidth;
                    // Pulse is the difference of two reads of frame 170, with the second offset by
                    // pulseWidth and rewrapped into [0, 1).
                    v = (bankRead (bank, 170, y) - bankRead (bank, 170, y2 - std::floor (y2))) * pulseGain * fade;
                }
                else if (i == 9)
                {
                    const double R = syncRatio, c = cyclesPerSample;
                    const double h = R * y;
                    // h counts the R synced sub-cycles per cycle; n is a naive saw from -1 to 1
                    // across each one, and o is the nearest sub-cycle wrap.
                    double n = 2 * (h - std::floor (h)) - 1;
                    const double o = std::floor (h + 0.5);
                    // Only interior wraps (1 <= o < R) within R * c of h get the correction; the
                    // master reset at y = 0 or 1 is handled below with resetHeight.
                    if (1 <= o && o < R && R * c > std::abs (h - o))
                        n -= blep ((h - o) / (R * c));
                    if (y < c)
                        n -= blep (y / c) * resetHeight;
                    else if (y > 1 - c)
                        n -= blep ((y - 1) / c) * resetHeight;
                    // Subtracting syncOffset centres the wave before the gain.
                    v = (n - syncOffset) * syncGain * fade;
                }
                else
                {
                    const int slot = slotMap[i - 1];
                    v = bankRead (bank, slot * 17 + frameA, y);
                    if (frameMix > 0.0f)
                        v += (bankRead (bank, slot * 17 + frameB, y) - v) * frameMix;
                    v = v * fade;
                }
            }
            result += weights[i] * smoothstep * v;
        }
        return result;
    }

    double readFat (double own, const double* copies, float fat, const CheckedBank& bank) const
    {
        if (fat < 0.001f)
            return readSample (own, bank);
        // Each of four bands rises over a quarter of the fat range, and values under 0.05 count as
        // 0; fat 0.3 gives bands 1, 0.2, 0, 0.
        auto band = [] (double x)
        {
            const double b = std::clamp (x, 0.0, 1.0);
            return b < 0.05 ? 0.0 : b;
        };
        const double f = fat;
        const double b[4] = { band (4 * f), band (4 * (f - 0.25)), band (4 * (f - 0.5)), band (4 * (f - 0.75)) };
        // Doubled because each band weights two copies; fat 0.3 gives sqrt(1 + 2 * 1.04) = 1.755,
        // and all bands at 1 give 3.
        const double norm = std::sqrt (1 + 2 * (b[0] * b[0] + b[1] * b[1] + b[2] * b[2] + b[3] * b[3]));
        double result = readSample (own, bank) / norm;
        for (int copy = 1; copy <= 8; ++copy)
        {
            // Copies 1 and 2 use band 0, 3 and 4 use band 1, and so on; the own phase stands in
            // for copy 0.
            const double w = b[(copy - 1) / 2];
            if (w >= 0.05)
                result += w * readSample (copies[copy], bank) / norm;
        }
        return result;
    }
};

// The oscillator part of a voice: three oscillators, their copies and layers.
struct Voice
{
    // Fat copy detunes in units of 40 * fat cents; entry 0 stays on pitch and the others come in
    // symmetric pairs.
    static constexpr double pattern[9] = { 0, -0.25, 0.25, -0.5, 0.5, -0.75, 0.75, -1, 1 };
    // Unison layers start 30 degrees either side of the oscillator phase.
    static constexpr double offsets[3] = { 0, pi / 6, -pi / 6 };
    static constexpr double detunes[3] = { 0, -1, 1 };

    Oscillator osc[3];
    double fatPhases[3][9] = {};
    double unisonPhases[3][3] = {};
    CheckedBank bank;

    // Sets the unison phases from the oscillator phase; fat phases are not reset here.
    void startNote()
    {
        for (size_t k = 0; k < 3; ++k)
        {
            osc[k].startNote();
            for (int j = 0; j < 3; ++j)
                unisonPhases[k][j] = wrap (osc[k].phase + offsets[j]);
        }
    }

    double render (const OscillatorSampleValues& v, double rate, juce::Random& fatRandom)
    {
        for (size_t k = 0; k < 3; ++k)
        {
            // Adds 50 cents per unit of fat and 10 per unit of unison, which bound the upward
            // detunes given to copies and layers below, so the level is chosen for the fastest
            // one.
            const double m = std::exp2 (std::round ((double) v.octaveModulation) + v.coarseModulation[k] / 12.0
                                        + (v.fineModulation[k] + 50.0 * v.fat[k] + 10.0 * v.unison) / 1200.0);
            osc[k].prepareSample (osc[k].tableId, v.position[k], rate, v.driftFactor[k] * osc[k].increment * m / twoPi);
        }

        double out = 0.0;
        const double u = v.unison;
        for (size_t k = 0; k < 3; ++k)
        {
            const auto& o = osc[k];
            const double own = o.readFat (o.phase, fatPhases[k], v.fat[k], bank);
            if (u <= 0.001)
            {
                out += own * v.mix[k];
                continue;
            }
            // C is capped at 1 and ignored below 0.05. u = 0.5 gives G = 1/sqrt(1.5) = 0.816, and
            // for u between 0.001 and 0.05 G is 1 and only the own read is used.
            const double C = std::min (u, 1.0), B = C >= 0.05 ? C : 0.0, G = 1.0 / std::sqrt (1 + 2 * B * B);
            double ok = own * G;
            if (C >= 0.05)
            {
                ok += C * G * o.readFat (unisonPhases[k][1], fatPhases[k], v.fat[k], bank);
                ok += C * G * o.readFat (unisonPhases[k][2], fatPhases[k], v.fat[k], bank);
            }
            out += ok * v.mix[k];
        }

        const double O = std::exp2 (std::round ((double) v.octaveModulation));
        for (size_t k = 0; k < 3; ++k)
        {
            auto& o = osc[k];
            const double F = std::exp2 (v.coarseModulation[k] / 12.0) * O * std::exp2 (v.fineModulation[k] / 1200.0);
            const double drift = v.driftFactor[k];
            // The own phase steps by this sample's increment; after the next line, the layers and
            // copies step by nextIncrement.
            o.phase = wrap (o.phase + drift * o.increment * F);
            o.increment = o.nextIncrement;
            for (int j = 0; j < 3; ++j)
                unisonPhases[k][j] =
                    wrap (unisonPhases[k][j] + drift * o.increment * std::exp2 (u * detunes[j] * 10.0 / 1200.0) * F);
            const double f = v.fat[k];
            // Random jitter fades in from fat 0.8 to 1.0; fat 0.9 gives J = 0.5, up to ±5 cents
            // per copy per sample, and copy 0 is never jittered.
            const double J = std::clamp ((f - 0.8) * 5.0, 0.0, 1.0);
            for (int i = 0; i < 9; ++i)
            {
                double cents = pattern[i] * f * 40.0;
                if (i >= 1 && J > 0.01)
                    cents += (2.0 * fatRandom.nextFloat() - 1.0) * J * 10.0;
                fatPhases[k][i] = wrap (fatPhases[k][i] + std::exp2 (cents / 1200.0) * drift * o.increment * F);
            }
        }
        return out;
    }
};
} // namespace reference
