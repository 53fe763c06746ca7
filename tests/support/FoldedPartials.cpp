#include "support/FoldedPartials.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace foldedPartials
{
namespace
{
constexpr int fftOrder = 14;
constexpr size_t fftSize = size_t (1) << fftOrder;
// Frames overlap by half: averaged, a noise floor's ups and downs even out.
constexpr size_t frameHop = fftSize / 2;
constexpr double lowestHz = 20.0;
// A folded line this close to a true harmonic cannot be told from the harmonic's own skirt.
constexpr double harmonicGuardHz = 25.0;
// A line's energy: the bins of the window's main lobe (4 bins each side for Blackman-Harris).
constexpr int lineHalfWidthBins = 4;
// The floor around a line: bins this far either side, clear of every predicted line by the guard.
constexpr double floorReachHz = 80.0;
constexpr double floorGuardHz = 15.0;

double distanceToNearest (const std::vector<double>& sorted, double hz)
{
    const auto above = std::lower_bound (sorted.begin(), sorted.end(), hz);
    double nearest = 1.0e300;
    if (above != sorted.end())
        nearest = *above - hz;
    if (above != sorted.begin())
        nearest = std::min (nearest, hz - *std::prev (above));
    return nearest;
}

// The mean power per bin of a line's surroundings. A stray partial among them (an intermodulation
// product, a fold of a higher order) stands ten times over their median and is left out: over
// noise, that leaves all but a thousandth of the bins.
double floorOf (std::vector<double> around)
{
    if (around.empty())
        return 0.0;
    auto sorted = around;
    const auto middle = sorted.begin() + (long) (sorted.size() / 2);
    std::nth_element (sorted.begin(), middle, sorted.end());
    const auto ceiling = 10.0 * *middle;
    double sum = 0.0;
    size_t count = 0;
    for (auto p : around)
        if (p <= ceiling)
        {
            sum += p;
            ++count;
        }
    return count > 0 ? sum / (double) count : 0.0;
}

double decibels (double ratio) { return 10.0 * std::log10 (std::max (ratio, 1.0e-12)); }
} // namespace

Lines predictLines (const std::vector<double>& fundamentals, double sampleRate, double topHz, int folds)
{
    Lines lines;
    for (auto f : fundamentals)
        for (double h = f; f > 0.0 && h <= topHz + harmonicGuardHz; h += f)
            lines.harmonics.push_back (h);
    std::sort (lines.harmonics.begin(), lines.harmonics.end());

    std::vector<double> folded;
    for (auto f : fundamentals)
        for (double partial = std::ceil (0.5 * sampleRate / f) * f; f > 0.0 && partial <= folds * sampleRate;
             partial += f)
        {
            const auto heard = std::abs (partial - std::round (partial / sampleRate) * sampleRate);
            if (heard >= lowestHz && heard <= topHz && distanceToNearest (lines.harmonics, heard) > harmonicGuardHz)
                folded.push_back (heard);
        }
    std::sort (folded.begin(), folded.end());
    for (auto hz : folded)
        if (lines.folds.empty() || hz - lines.folds.back() > floorGuardHz)
            lines.folds.push_back (hz);
    return lines;
}

Figures measure (const std::vector<float>& signal, size_t from, double sampleRate,
                 const std::vector<double>& fundamentals, double topHz)
{
    const auto binHz = sampleRate / (double) fftSize;
    std::vector<double> power (fftSize / 2 + 1, 0.0);
    std::vector<float> data (2 * fftSize);
    for (auto start = from; start == from || start + fftSize <= signal.size(); start += frameHop)
    {
        std::fill (data.begin(), data.end(), 0.0f);
        for (size_t i = 0; i < fftSize && start + i < signal.size(); ++i)
        {
            const auto t = 2.0 * juce::MathConstants<double>::pi * (double) i / (double) fftSize;
            const auto w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2 * t) - 0.01168 * std::cos (3 * t);
            data[i] = (float) (w * signal[start + i]);
        }
        juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (data.data());
        for (size_t b = 0; b < power.size(); ++b)
            power[b] += (double) data[b] * data[b];
    }

    const auto lines = predictLines (fundamentals, sampleRate, topHz);
    std::vector<double> every (lines.harmonics);
    every.insert (every.end(), lines.folds.begin(), lines.folds.end());
    std::sort (every.begin(), every.end());

    const auto binOf = [binHz, &power] (double hz)
    { return (long) std::clamp (std::lround (hz / binHz), 0L, (long) power.size() - 1); };
    const auto lineEnergy = [&] (double hz)
    {
        double sum = 0.0;
        for (auto b = std::max (0L, binOf (hz) - lineHalfWidthBins);
             b <= std::min ((long) power.size() - 1, binOf (hz) + lineHalfWidthBins); ++b)
            sum += power[(size_t) b];
        return sum;
    };

    double total = 0.0;
    for (auto b = binOf (lowestHz); b <= binOf (topHz); ++b)
        total += power[(size_t) b];
    double strongestHarmonic = 1.0e-30;
    for (auto hz : lines.harmonics)
        if (hz <= topHz)
            strongestHarmonic = std::max (strongestHarmonic, lineEnergy (hz));

    Figures figures;
    double folded = 0.0, strongest = 0.0;
    for (auto hz : lines.folds)
    {
        std::vector<double> around;
        for (auto b = binOf (hz - floorReachHz); b <= binOf (hz + floorReachHz); ++b)
            if (distanceToNearest (every, (double) b * binHz) > floorGuardHz)
                around.push_back (power[(size_t) b]);
        const auto floorPerBin = floorOf (around);
        // Over noise alone a line stands as often below its floor as above: the sum, not each line,
        // is cut at zero, so the noise's ups and downs cancel instead of adding up.
        const auto excess = lineEnergy (hz) - (2 * lineHalfWidthBins + 1) * floorPerBin;
        folded += excess;
        strongest = std::max (strongest, excess);
    }
    figures.foldedDb = total > 0.0 ? decibels (std::max (0.0, folded) / total) : -120.0;
    figures.strongestLineDb = decibels (strongest / strongestHarmonic);
    return figures;
}
} // namespace foldedPartials
