/*
 * Computes the filter page's curves from closed-form responses. filterResponseDb turns a frequency
 * into a point z on the unit circle and a bilinear-warped s, scaled so that s = j exactly at the
 * cutoff. It then picks a response by type and returns its power in dB. Type 0 is a one-pole
 * lowpass with a peak, 1 to 6 share one state-variable network, 7 is a comb, 8 to 10 are a ladder
 * evaluated at twice the rate, and 11 is a second-order lowpass; any other type stays at h = 1,
 * which is 0 dB. The plot helpers map positions and levels to the drawing, and computeFilterCurve
 * samples them and sums the sets' dB levels.
 */
#include "editor/display/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
using Complex = std::complex<double>;
constexpr double pi = 3.14159265358979323846;

constexpr double minPlotFrequency = 20.0;
// A ratio rather than a count: position 1 is 20 Hz x 1000.
constexpr double plotDecades = 1000.0; // 20 Hz .. 20 kHz
// With fs = 44100 this is 21609 Hz, which lies past position 1, so filterCurveEndPosition clamps
// the curve end to 1.
constexpr double curveEndRatio = 0.49;

// At s = j the peak term equals exactly 2 x resonance, whatever q is. q is the coefficient of s in
// the denominator, so more feedback lowers it and narrows the peak.
Complex onePoleLowpassWithPeak (Complex s, double resonance, double feedback)
{
    const auto q = 1.0 / (7.292893218813452 * feedback + 0.7071067811865476);
    return 1.0 / (1.0 + s) + 2.0 * resonance * q * s / (s * s + q * s + 1.0);
}

Complex stateVariable (int type, Complex z, Complex s, double cutoff, double fs, double r, double k)
{
    // y is the tuning coefficient, 2 sin(pi fc / fs). It is held to 0..1, so cutoffs near fs / 6
    // and above all use y = 1.
    const auto y = std::clamp (2.0 * std::sin (pi * cutoff / fs), 0.0, 1.0);
    // Up to r = 1, damping falls from 1 towards 0.01. Above that it turns negative: r = 1.25 gives
    // 0.4 x -0.25 = -0.1, and from r = 1.5 it stays at -0.2.
    const auto damping = r <= 1.0 ? std::clamp (1.0 - r, 0.01, 1.0) : std::clamp (0.4 * (1.0 - r), -0.2, 0.0);
    // Feedback acts only when r x k exceeds 0.01; r = 1 with k = 0.5 gives w = 1, which is
    // subtracted from the y squared term of d.
    const auto w = r * k > 0.01 ? 2.0 * k * r : 0.0;
    const auto zm1 = z - 1.0;
    // One denominator, written in z - 1, is shared by every output, so types 1 to 6 differ only in
    // their numerators and cascades.
    const auto d = zm1 * zm1 + y * (damping + y) * zm1 + y * y * (1.0 - w);
    const auto lowpass = y * y * z / d;
    const auto bandpass = y * z * zm1 / d;
    // A second-order Butterworth section at the same cutoff; types 2 and 3 multiply it in once or
    // twice for steeper slopes.
    const auto butterworth = 1.0 / (s * s + 1.4142135623730951 * s + 1.0);

    switch (type)
    {
        case 1: return lowpass;
        case 2: return lowpass * butterworth;
        case 3: return lowpass * butterworth * butterworth;
        case 4: return bandpass;
        case 5: return zm1 * zm1 / d;
        default: return 1.0 + w * y * y / d - bandpass;
    }
}

Complex comb (double theta, double cutoff, double fs, double resonance, double feedback)
{
    // The comb period in samples is split into a whole delay and a linear-interpolation fraction.
    // For example, fs = 48000 and a cutoff of 1000 give a 48-sample delay with frac 0.
    const auto period = fs / cutoff;
    const auto whole = std::floor (period);
    const auto frac = period - whole;
    const auto delay = std::polar (1.0, -whole * theta) * ((1.0 - frac) + frac * std::polar (1.0, -theta));
    const auto g = 0.94 * resonance / 1.5 + 0.05 * feedback;
    // At theta = 0 the delay is 1, so the result is exactly 1 for any g below 1. g reaches 0.94 +
    // 0.05 = 0.99 at the clamped maxima.
    return (1.0 + (1.0 - g) * delay / (1.0 - g * delay)) / 2.0;
}

// A ladder or diode model run at twice the sample rate, folded back to the base rate.
Complex ladder (int type, double theta, double cutoff, double fs, double resonance, double feedback, double drive)
{
    const int loopStages = type == 10 ? 3 : 4;
    const int outputStages = type == 8 ? 2 : (type == 9 ? 4 : 3);
    const auto limited = std::max (20.0, std::min (cutoff, 0.4 * fs));
    // Prewarped for a rate of 2 fs. The 0.4 fs limit is therefore 0.2 of the doubled rate.
    const auto g = std::tan (pi * limited / (2.0 * fs));
    const auto a = g / (1.0 + g);
    const auto loopGain = (1.0 + 0.12 * feedback) * resonance * (type == 10 ? 7.8 : 4.1);

    auto response = [&] (double omega)
    {
        const auto u = std::polar (1.0, -omega);
        // Each stage has unity gain at u = 1 and a zero at u = -1. The loop feeds loopGain times
        // the loop-stage cascade back against the input.
        const auto stage = a * (1.0 + u) / (1.0 - (1.0 - 2.0 * a) * u);
        return std::pow (stage, outputStages) / (1.0 + loopGain * std::pow (stage, loopStages));
    };

    const auto omega = theta / 2.0;
    const auto w0 = std::polar (1.0, -omega);
    // The base-rate angle theta is the doubled-rate angle theta / 2 plus its image at theta / 2 +
    // pi. Each half is weighted by a cosine lowpass or highpass and a two-tap sum or difference,
    // so the image's share is 0 at theta = 0.
    const auto folded = response (omega) * ((1.0 + std::cos (omega)) / 2.0) * ((1.0 + w0) / 2.0)
        + response (omega + pi) * ((1.0 - std::cos (omega)) / 2.0) * ((1.0 - w0) / 2.0);
    // The gain at theta = 0 is 1 / (1 + loopGain), and (1 + loopGain / 2) partly restores it.
    // Drive adds sqrt(1 + 4 x drive), about 2.24 at drive 1.
    return std::sqrt (1.0 + 4.0 * drive) * (1.0 + loopGain / 2.0) * folded;
}
} // namespace

double filterResponseDb (int type, double cutoff, double resonance, double frequency, double fs, double feedback,
                         double drive) noexcept
{
    // The cutoff is floored at 20 Hz, then held under 0.45 fs and 20 kHz. For example, 30 kHz at
    // fs = 44100 becomes 19845 Hz.
    const auto fc = cutoff < 20.0 ? 20.0 : std::min ({ cutoff, 0.45 * fs, 20000.0 });
    const auto theta = 2.0 * pi * frequency / fs;
    const auto z = std::polar (1.0, theta);
    const auto zInv = 1.0 / z;
    const auto s = (1.0 - zInv) / ((1.0 + zInv) * std::tan (pi * fc / fs));
    // stateVariable receives the unclamped resonance and feedback. The ladder and type 11 receive
    // the unclamped feedback.
    const auto rc = std::clamp (resonance, 0.0, 1.5);
    const auto kc = std::clamp (feedback, 0.0, 1.0);

    Complex h = 1.0;
    switch (type)
    {
        case 0: h = onePoleLowpassWithPeak (s, rc, kc); break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: h = stateVariable (type, z, s, fc, fs, resonance, feedback); break;
        case 7: h = comb (theta, fc, fs, rc, kc); break;
        case 8:
        case 9:
        case 10: h = ladder (type, theta, fc, fs, rc, feedback, drive); break;
        case 11:
        {
            // At s = j, h equals q, so resonance 0 with feedback 0 reads 0 dB at the cutoff.
            const auto q = (3.6666666666666665 * rc + 1.0) * (feedback + 1.0);
            h = 1.0 / (s * s + s / q + 1.0);
            break;
        }
        default: break;
    }

    const auto power = std::norm (h);
    // A pole on the unit circle gives infinite or NaN power. Such points are drawn at 60 dB, which
    // filterLevelToY clamps to the top edge.
    if (! std::isfinite (power))
        return 60.0;
    return 10.0 * std::log10 (std::max (power, 1e-12));
}

double filterResponseDb (const FilterSet& set, double frequency) noexcept
{
    return filterResponseDb (set.type, set.cutoff, set.resonance, frequency, set.sampleRate, set.feedback, set.drive);
}

double filterPlotFrequency (double position) noexcept { return minPlotFrequency * std::pow (plotDecades, position); }

double filterPlotPosition (double frequency) noexcept
{
    return std::log (frequency / minPlotFrequency) / std::log (plotDecades);
}

// At 48 kHz, 0.49 fs is 23520 Hz and clamps to 1. At 32 kHz it is 15680 Hz, giving log(784) /
// log(1000), about 0.965.
double filterCurveEndPosition (double sampleRate) noexcept
{
    return std::clamp (filterPlotPosition (curveEndRatio * sampleRate), 0.0, 1.0);
}

double filterLevelToY (double levelDb, double top, double height) noexcept
{
    // Linear in dB: 0 dB sits 18 / 54 of the height below the top, and levels outside -36..18
    // stick to the edges.
    return top + height - height * (std::clamp (levelDb, -36.0, 18.0) + 36.0) / 54.0;
}

std::vector<FilterCurvePoint> computeFilterCurve (const FilterSet* sets, int numSets, bool comb, double combFrequency,
                                                  double widthPixels)
{
    std::vector<FilterCurvePoint> points;
    if (sets == nullptr || numSets <= 0)
        return points;

    // Adding the dB levels multiplies the magnitudes, which is the response of the sets in series.
    auto level = [sets, numSets] (double f)
    {
        double sum = 0.0;
        for (int i = 0; i < numSets; ++i)
            sum += filterResponseDb (sets[i], f);
        return sum;
    };

    const auto fs = sets[0].sampleRate;
    const auto top = curveEndRatio * fs;
    const auto perPixel = comb ? 1.5 : 3.0;
    // About 3 points per pixel, or 1.5 for a comb, whose points each cost 64 or 128 evaluations.
    // For example, 400 px gives 1200 or 600 points, always within 256..2048, so count - 1 is never
    // 0.
    const auto count = (int) std::clamp (std::ceil (perPixel * widthPixels), 256.0, 2048.0);
    const auto end = filterCurveEndPosition (fs);
    const auto m = std::max (widthPixels, 1.0);
    constexpr int subPoints = 64;
    constexpr double blendPixels = 24.0;

    points.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const auto p = i * end / (count - 1);
        const auto f = filterPlotFrequency (p);

        if (! comb)
        {
            points.push_back ({ p, level (f) });
            continue;
        }

        // Power average over the point's pixel, so the comb teeth read as their density.
        const auto halfPixel = 0.5 / m;
        const auto lo = filterPlotFrequency (std::max (p - halfPixel, 0.0));
        const auto hi = filterPlotFrequency (std::min (p + halfPixel, end));
        const auto span = hi - lo;

        // b rises from 0 to 1 over the last 24 pixels before the curve end. The smoothstep b
        // squared (3 - 2b) then eases the switch to the period average.
        const auto b = std::clamp ((p - (end - blendPixels / m)) / (blendPixels / m), 0.0, 1.0);
        const auto blend = b * b * (3.0 - 2.0 * b);

        // The period window is at least one comb spacing wide and never reaches above 0.49 fs. Its
        // lower edge is floored at 20 Hz.
        const auto bandWidth = std::max (combFrequency, span);
        const auto upper = std::min (f + bandWidth / 2.0, top);
        const auto lower = std::max (upper - bandWidth, 20.0);

        double pixelSum = 0.0, periodSum = 0.0;
        for (int j = 0; j < subPoints; ++j)
        {
            const auto d = (j + 0.5) / subPoints;
            // Summed as linear power, not dB, so deep notches do not drag the average down more
            // than they weigh.
            pixelSum += std::pow (10.0, level (lo + span * d) / 10.0);
            if (blend > 0.0)
                periodSum += std::pow (10.0, level (lower + (upper - lower) * d) / 10.0);
        }

        // Both sums use the same 64 sub-points, so dividing once by subPoints averages each of
        // them.
        const auto power = ((1.0 - blend) * pixelSum + blend * periodSum) / subPoints;
        points.push_back ({ p, 10.0 * std::log10 (std::max (power, 1e-12)) });
    }
    return points;
}
