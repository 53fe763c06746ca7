// Aliasing of the drive stage alone on a band-limited saw at C6, as it runs and run at twice the
// rate between two half-band filters (a trial of oversampling, not the engine's code): the
// strongest partial off the harmonics against the fundamental, in dB. Prints; checks nothing.

#include "engine/filter/VoiceDrive.h"
#include "support/AliasingMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int c6 = 84;

// A band-limited saw at C6 (every harmonic below 20 kHz), as the drive stage sees a lead.
std::vector<float> bandLimitedSaw (double f0, int numSamples)
{
    std::vector<float> x ((size_t) numSamples, 0.0f);
    for (int n = 1; n * f0 < 20000.0; ++n)
        for (int i = 0; i < numSamples; ++i)
            x[(size_t) i] += (float) (0.5 / n * std::sin (2.0 * juce::MathConstants<double>::pi * n * f0 * i / rate));
    return x;
}

// A half-band low-pass of 2 taps + 1 around its centre, Kaiser-windowed: at twice the rate it
// passes below a quarter of that rate and stops above.
std::vector<double> halfBand (int taps)
{
    const int half = taps / 2;
    std::vector<double> h ((size_t) taps);
    const double beta = 7.0;
    const auto bessel = [] (double x)
    {
        double s = 1.0, t = 1.0;
        for (int k = 1; k < 30; ++k)
        {
            t *= (x / (2.0 * k)) * (x / (2.0 * k));
            s += t;
        }
        return s;
    };
    for (int n = -half; n <= half; ++n)
    {
        const double sinc =
            n == 0 ? 0.5 : std::sin (juce::MathConstants<double>::pi * n / 2.0) / (juce::MathConstants<double>::pi * n);
        const double r = (double) n / half;
        h[(size_t) (n + half)] = sinc * bessel (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / bessel (beta);
    }
    return h;
}

std::vector<float> driven (const std::vector<float>& x, float amount, int type, int taps)
{
    VoiceDrive drive;
    drive.setSampleRate (taps > 0 ? 2.0 * rate : rate);
    std::vector<float> y (x.size());
    if (taps == 0)
    {
        for (size_t i = 0; i < x.size(); ++i)
            y[i] = (float) drive.process (x[i], amount, type);
        return y;
    }
    const auto h = halfBand (taps);
    std::vector<double> up (2 * x.size(), 0.0), shaped (2 * x.size(), 0.0);
    for (size_t i = 0; i < x.size(); ++i)
        up[2 * i] = 2.0 * x[i];
    const auto filter = [&h] (const std::vector<double>& in, size_t i)
    {
        double sum = 0.0;
        for (size_t k = 0; k < h.size(); ++k)
            if (i >= k)
                sum += h[k] * in[i - k];
        return sum;
    };
    for (size_t i = 0; i < up.size(); ++i)
        shaped[i] = drive.process (filter (up, i), amount, type);
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = (float) filter (shaped, 2 * i);
    return y;
}
} // namespace

int main()
{
    const double f0 = 440.0 * std::exp2 ((c6 - 69) / 12.0);
    const auto saw = bandLimitedSaw (f0, (int) rate);
    std::printf ("%-22s %8s %12s %12s\n", "drive", "1x", "2x 11 taps", "2x 31 taps");
    const std::pair<int, float> drives[] = { { 0, 0.4f }, { 1, 0.3f }, { 1, 0.6f }, { 2, 0.5f }, { 3, 0.3f } };
    for (const auto& [type, amount] : drives)
        std::printf ("type %d amount %.1f       %8.1f %12.1f %12.1f\n", type, amount,
                     aliasingDb (driven (saw, amount, type, 0), f0, rate),
                     aliasingDb (driven (saw, amount, type, 11), f0, rate),
                     aliasingDb (driven (saw, amount, type, 31), f0, rate));
    std::printf ("saw itself: %.1f dB\n", aliasingDb (saw, f0, rate));
    return 0;
}
