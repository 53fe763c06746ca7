/*
 * Double-precision reference for the voice filter, with no caching. Each process call works out
 * the cutoff, resonance, feedback and a mode index from the public fields plus modulation, clears
 * the state of every mode not in use, and then runs one branch: a low-pass plus saturated
 * band-pass (modes 0 and below), a comb (7), a Chamberlin-style filter with two extra low-passes
 * (1–6), a Newton-solved ladder (8–10), or a trapezoidal low-pass (11 and above).
 */
#pragma once

#include "engine/filter/VoiceFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Plain, literal implementation of the voice filter, kept only to check the optimised one: library
// tanh, every Newton correction run, every hand-over clear done on every sample, nothing cached.
class ReferenceVoiceFilter
{
public:
    // Sized for the longest comb delay: a 20 Hz cutoff gives rate/20 samples, plus 2. At 44.1 kHz
    // that is 2205 + 2 = 2207.
    explicit ReferenceVoiceFilter (double rate = 44100.0)
        : sampleRate (rate)
    {
        comb.assign ((size_t) std::ceil (sampleRate / 20.0) + 2, 0.0);
    }

    // Read on every call with no smoothing, so a change takes effect on the next sample.
    double cutoff = 1000.0, resonance = 0.0;
    float feedback = 0.0f, accent = 0.0f, velocity = 0.0f;
    int type = 0;

    double process (double x, float em, float env, float drive, const VoiceFilterModulation& mod)
    {
        const double pi = 3.14159265358979323846;
        // Accent counts only for velocity above 0.5: a velocity of 0.75 gives half the accent, and
        // 1 or more gives all of it.
        const double a = accent * std::clamp (2.0 * (velocity - 0.5), 0.0, 1.0);
        // The exponent is in octaves: with em 1, env 1 and no accent the cutoff rises 7 octaves
        // (128 times) before mod.cutoff is added in Hz.
        double fc = cutoff * std::pow (2.0, (2.0 * a + 7.0 * em) * env) + mod.cutoff;
        // At 44.1 kHz the upper limit is min(19845, 20000) = 19845 Hz.
        fc = fc < 20.0 ? 20.0 : std::min (fc, std::min (0.45 * sampleRate, 20000.0));
        const double r = std::clamp (resonance + mod.resonance + 0.1 * env * a, 0.0, 1.5);
        const double fb = std::clamp ((double) feedback + mod.feedback, 0.0, 1.0);
        // Each 1/12 of mod.type shifts the mode by one; lround makes 0.04 (0.48 steps) no shift.
        const int t = type + (int) std::lround (mod.type * 12.0);

        // Leaving the comb only marks it, so its buffer is cleared on the next entry.
        if (t != 7)
            combReady = false;
        if (t < 8 || t > 10)
        {
            std::fill (std::begin (ls), std::end (ls), 0.0);
            lIn = lOut = 0.0;
            lType = -1;
        }
        if (t < 11)
            tp1 = tp2 = 0.0;
        if (t > 0)
            bs = b1 = b2 = 0.0;

        if (t <= 0)
        {
            const double g = std::tan (pi * fc / sampleRate);
            const double v = g / (1.0 + g) * (x - bs);
            const double lp = bs + v;
            bs = lp + v;
            // Damping falls from 1/0.7071 (about 1.414) at feedback 0 to 1/8 at feedback 1.
            const double k = 1.0 / (0.7071067811865476 + 7.292893218813452 * fb);
            const double aa = g * (x - (k + g) * b1 - b2) / (1.0 + g * k + g * g);
            const double bp = b1 + aa;
            b1 = bp + aa;
            b2 = b2 + 2.0 * g * bp;
            return lp + 2.0 * r * std::tanh (k * bp);
        }
        if (t == 7)
        {
            const int n = (int) comb.size();
            if (! combReady)
            {
                std::fill (comb.begin(), comb.end(), 0.0);
                ci = 0;
                combReady = true;
            }
            // The read point is rate/fc samples behind the write index; one wrap is enough because
            // that delay is at most rate/20, less than the buffer size. Example: 1 kHz at 44.1 kHz
            // reads 44.1 samples back, with linear interpolation.
            double p = ci - sampleRate / fc;
            if (p < 0)
                p += n;
            const int k = (int) std::floor (p);
            const double tap = comb[(size_t) k] + (comb[(size_t) ((k + 1) % n)] - comb[(size_t) k]) * (p - k);
            // Reaches at most 0.94 + 0.05 = 0.99 at resonance 1.5 and feedback 1.
            const double c = r * 0.94 / 1.5 + fb * 0.05;
            comb[(size_t) ci] = c * tap + x;
            ci = (ci + 1) % n;
            return 0.5 * ((1.0 - c) * tap + x);
        }
        if (t >= 1 && t <= 6)
        {
            const double f = std::clamp (2.0 * std::sin (pi * fc / sampleRate), 0.0, 1.0);
            const double u = fb * r;
            if (u > 0.01)
                x = x + std::tanh (2.0 * u * low);
            // Above resonance 1 the damping turns negative, down to 0.4 × (1 − 1.5) = −0.2; the
            // band state is then bounded by 2 tanh(bd/2).
            const double q = r <= 1.0 ? std::clamp (1.0 - r, 0.01, 1.0) : std::clamp (0.4 * (1.0 - r), -0.2, 0.0);
            const double lo = low + f * band;
            const double hi = x - lo - q * band;
            double bd = band + f * hi;
            if (r > 1.0)
                bd = 2.0 * std::tanh (bd / 2.0);
            low = std::clamp (lo, -15.0, 15.0);
            band = std::clamp (bd, -15.0, 15.0);
            // Two Butterworth-damped 2-pole trapezoidal low-passes cascade from lo; modes 2 and 3
            // return the output after the first or the second.
            const double g = std::tan (pi * fc / sampleRate);
            const double h = 1.0 / (1.0 + std::sqrt (2.0) * g + g * g);
            const double u1 = h * (c1a + g * (lo - c2a)), u2 = c2a + g * u1;
            c1a = 2 * u1 - c1a;
            c2a = 2 * u2 - c2a;
            const double w1 = h * (c1b + g * (u2 - c2b)), w2 = c2b + g * w1;
            c1b = 2 * w1 - c1b;
            c2b = 2 * w2 - c2b;
            switch (t)
            {
                case 1: return lo;
                case 2: return u2;
                case 3: return w2;
                case 4: return bd;
                case 5: return hi;
                default: return x - bd;
            }
        }
        if (t >= 8 && t <= 10)
        {
            // Entering a ladder mode, or switching between 8 and 10, zeroes the stages and sets
            // lIn to x, so the first midpoint input is x itself.
            if (t != lType)
            {
                std::fill (std::begin (ls), std::end (ls), 0.0);
                lOut = 0.0;
                lIn = x;
                lType = t;
            }
            // G runs from 1 at drive 0 to 5 at drive 1; the output is divided by sqrt(G).
            const double G = 4.0 * drive + 1.0;
            const bool diode = t == 10;
            const int stages = diode ? 3 : 4;
            const int tapStage = t == 8 ? 2 : (t == 9 ? 4 : 3);
            const double k = (1.0 + 0.12 * fb) * (diode ? 7.8 : 4.1) * r;
            // The loop runs twice per sample, so the coefficient uses fc/(2 × rate), with fc
            // capped at 0.4 × rate.
            const double g = std::tan (pi * std::clamp (fc, 20.0, 0.4 * sampleRate) / (2.0 * sampleRate));
            const double G1 = g / (1.0 + g);
            auto shaper = [diode] (double w) { return diode ? w / (1.0 + std::abs (w)) : std::tanh (w); };
            auto slope = [diode] (double w) {
                return diode ? 1.0 / ((1.0 + std::abs (w)) * (1.0 + std::abs (w)))
                             : 1.0 - std::tanh (w) * std::tanh (w);
            };
            double taps = 0.0;
            for (double in : { (x + lIn) / 2.0, x })
            {
                const double target = in * G;
                double v = target - k * lOut;
                // Five fixed Newton steps on v for v + k × (last stage of v) = target; the
                // derivative is 1 + k × P, and each step is clamped to ±4.
                for (int it = 0; it < 5; ++it)
                {
                    double w = v, P = 1.0;
                    for (int j = 0; j < stages; ++j)
                    {
                        const double d = slope (w);
                        w = ls[j] + G1 * (shaper (w) - ls[j]);
                        P *= d * G1;
                    }
                    v -= std::clamp ((k * w + v - target) / (k * P + 1.0), -4.0, 4.0);
                }
                double w = v, y[4]{};
                for (int j = 0; j < stages; ++j)
                {
                    w = ls[j] + G1 * (shaper (w) - ls[j]);
                    y[j] = w;
                }
                // Trapezoidal state update s = 2y − s.
                for (int j = 0; j < stages; ++j)
                    ls[j] = 2.0 * y[j] - ls[j];
                lOut = y[stages - 1];
                taps += y[tapStage - 1];
            }
            lIn = x;
            return (1.0 + k / 2.0) * (taps / 2.0) / std::sqrt (G);
        }
        const double g = std::tan (pi * fc / sampleRate);
        // k is 1 at resonance 0 and feedback 0, and 1/13 at resonance 1.5 and feedback 1.
        const double k = 1.0 / ((11.0 / 3.0 * r + 1.0) * (1.0 + fb));
        const double aa = g * (x - (k + g) * tp1 - tp2) / (k * g + 1.0 + g * g);
        const double bp = tp1 + aa;
        tp1 = bp + aa;
        const double lo = tp2 + g * bp;
        tp2 = lo + g * bp;
        return lo;
    }

private:
    double sampleRate;
    double band = 0, low = 0, c1a = 0, c2a = 0, c1b = 0, c2b = 0;
    double ls[4]{}, lIn = 0, lOut = 0;
    int lType = -1;
    double tp1 = 0, tp2 = 0, bs = 0, b1 = 0, b2 = 0;
    std::vector<double> comb;
    int ci = 0;
    bool combReady = false;
};
