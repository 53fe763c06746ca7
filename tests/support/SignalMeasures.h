#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

// Measures taken on rendered audio by the tests that check what a setting does to the sound.
namespace audioMeasures
{
inline double energy (const std::vector<float>& x, size_t from, size_t to)
{
    double e = 0.0;
    for (size_t n = from; n < to; ++n)
        e += (double) x[n] * x[n];
    return e;
}

// Energy of the first difference over the energy of the signal: grows with the share of high
// frequencies (a first difference weights each partial by about its frequency squared).
inline double brightness (const std::vector<float>& x, size_t from, size_t to)
{
    double d = 0.0;
    for (size_t n = std::max<size_t> (from, 1); n < to; ++n)
        d += ((double) x[n] - x[n - 1]) * ((double) x[n] - x[n - 1]);
    return d / std::max (energy (x, from, to), 1e-30);
}

inline int risingZeroCrossings (const std::vector<float>& x, size_t from, size_t to)
{
    int n = 0;
    for (size_t i = std::max<size_t> (from, 1); i < to; ++i)
        n += (x[i - 1] < 0.0f && x[i] >= 0.0f) ? 1 : 0;
    return n;
}

// Largest over smallest of a measure taken on the middle half of each 4800-sample stretch: the
// half-cycles of a 5 Hz LFO at 48 kHz.
inline double swingAcrossHalfCycles (const std::vector<float>& x, const std::function<double (size_t, size_t)>& measure)
{
    double lo = 1e300, hi = 0.0;
    for (size_t start = 0; start + 4800 <= x.size(); start += 4800)
    {
        const double m = measure (start + 1200, start + 3600);
        lo = std::min (lo, m);
        hi = std::max (hi, m);
    }
    return hi / std::max (lo, 1e-30);
}
// DC of x[from, to): its mean under a Hann window, so that a part-period at either end (of any
// note) adds next to nothing, where a plain mean would carry up to a period's worth of ripple.
inline double dcLevel (const std::vector<float>& x, size_t from, size_t to)
{
    const double length = (double) (to - from);
    double sum = 0.0, weights = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (6.283185307179586 * ((double) (i - from) + 0.5) / length);
        sum += w * x[i];
        weights += w;
    }
    return weights > 0.0 ? sum / weights : 0.0;
}

// Fundamental frequency of x[from, from + window) by the cumulative mean normalised difference of
// the signal with itself (the first clear dip is the period, refined by a parabola through its
// neighbours). Reads up to rate / minHz + 1 samples past the window; 0 when no period is found.
inline double fundamentalFrequency (const std::vector<float>& x, size_t from, double rate, size_t window = 4800,
                                    double minHz = 45.0, double maxHz = 4000.0)
{
    const auto maxLag = (size_t) (rate / minHz);
    const auto minLag = (size_t) (rate / maxHz);
    std::vector<double> d (maxLag + 2, 0.0), cmnd (maxLag + 2, 1.0);

    // Four lags at a time, each summed in its own order as one lag alone would be: the same sums,
    // with four independent additions in flight instead of one.
    constexpr size_t lanes = 4;
    size_t lag = 1;
    for (; lag + lanes - 1 <= maxLag + 1; lag += lanes)
    {
        double sums[lanes] = {};
        for (size_t i = 0; i < window; ++i)
            for (size_t k = 0; k < lanes; ++k)
            {
                const double diff = (double) x[from + i] - (double) x[from + i + lag + k];
                sums[k] += diff * diff;
            }
        for (size_t k = 0; k < lanes; ++k)
            d[lag + k] = sums[k];
    }
    for (; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0;
        for (size_t i = 0; i < window; ++i)
        {
            const double diff = (double) x[from + i] - (double) x[from + i + lag];
            sum += diff * diff;
        }
        d[lag] = sum;
    }

    double cumulative = 0.0;
    for (lag = 1; lag <= maxLag + 1; ++lag)
    {
        cumulative += d[lag];
        cmnd[lag] = cumulative > 0.0 ? d[lag] * (double) lag / cumulative : 1.0;
    }

    lag = minLag;
    while (lag < maxLag && cmnd[lag] >= 0.1)
        ++lag;
    while (lag < maxLag && cmnd[lag + 1] < cmnd[lag])
        ++lag;
    if (lag >= maxLag)
        return 0.0;

    const double a = d[lag - 1], b = d[lag], c = d[lag + 1];
    const double denominator = a - 2.0 * b + c;
    const double shift = denominator > 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return rate / ((double) lag + shift);
}
} // namespace audioMeasures
