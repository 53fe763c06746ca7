/*
 * Gives each drawn table's harmonic amplitude for a harmonic number n and a morph value e, each
 * harmonic's phase, a time-domain wavefold curve, and time-domain waveforms for the three tables
 * whose harmonic sums have a closed form. Tables with no formula here fall through their switch
 * and get 0. The functions share no state and may be called in any order.
 */
#include "engine/oscillator/WavetableSpectra.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

double square (double x) noexcept { return x * x; }

double frac (double x) noexcept { return x - std::floor (x); }

bool isOdd (int n) noexcept { return (n & 1) != 0; }

// Formant centres in Hz of the five vowels the "Vowels" table sweeps through.
constexpr double vowelFormants[5][3] = {
    { 800.0, 1150.0, 2900.0 }, { 400.0, 1700.0, 2600.0 }, { 300.0, 2200.0, 3000.0 },
    { 500.0, 800.0, 2600.0 },  { 350.0, 650.0, 2400.0 },
};
constexpr double formantWidths[3] = { 100.0, 160.0, 160.0 };

// d = 4e picks two neighbouring vowels and a blend: e = 0.6 gives d = 2.4, so vowels 2 and 3 are
// mixed at 0.4. Harmonic n sits at 110 n Hz and gains a Gaussian bump from each of the three
// formants. The sum falls by the square root of n, plus a 0.12 / n² floor.
double vowelsAmplitude (int n, double e) noexcept
{
    const double d = 4.0 * e;
    // The clamp to 4 keeps both rows inside the table at e = 1, where d = 4 and the blend is 0.
    const int v = std::min ((int) std::floor (d), 4);
    const int next = std::min (v + 1, 4);
    const double blend = d - v;
    const double harmonicHz = 110.0 * n;

    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        const double formant = vowelFormants[v][i] + (vowelFormants[next][i] - vowelFormants[v][i]) * blend;
        sum += std::exp (-0.5 * square ((harmonicHz - formant) / formantWidths[i]));
    }
    return sum / std::sqrt ((double) n) + 0.12 / square ((double) n);
}

// Square wave with a touch of even-harmonic saw, the building block of the "Hollow" drawing.
double hollowPulse (double tau, double e) noexcept
{
    return 0.08 * e * (1.0 - 2.0 * frac (2.0 * tau)) + (frac (tau) < 0.5 ? 1.0 : -1.0);
}
} // namespace

namespace WavetableSpectra
{
double amplitude (WavetableId table, int harmonic, double e) noexcept
{
    const int n = harmonic;
    const double dn = (double) n;

    switch (table)
    {
        // e = 0 leaves only the fundamental at -1. e = 0.5 gives -1/n on every harmonic. e = 1
        // leaves only the odd harmonics at -1/n.
        case WavetableId::classic:
            if (e < 0.5)
                return n == 1 ? -1.0 : -2.0 * e / dn;
            return isOdd (n) ? -1.0 / dn : -2.0 * (1.0 - e) / dn;

        case WavetableId::hollow:
        {
            const double h = 0.55 * e + 0.18;
            const double w = isOdd (n) ? 1.0 : 0.08 * e;
            return (0.85 * square (std::sin (h * dn)) + 0.15) * w / dn;
        }

        case WavetableId::metal:
        {
            const double f = 2.7 * e + 1.1;
            const double g = 45.0 * e + 8.0;
            const double a = std::pow (0.5 * std::cos (f * dn) + 0.5, 6.0) * std::exp (-dn / g) / std::sqrt (dn);
            return n == 1 ? a + 0.6 : a;
        }

        case WavetableId::soft: return std::exp (-(dn - 1.0) / (8.0 * e + 1.0)) / std::pow (dn, 1.5 - e);

        case WavetableId::grain:
        {
            const double a = std::exp (-dn / (110.0 * e + 4.0)) * e / std::pow (dn, 0.3);
            return n == 1 ? a + (1.0 - 0.85 * e) : a;
        }

        case WavetableId::reed:
        {
            const double w = isOdd (n) ? 1.0 : 0.5 * e + 0.15;
            const double formant = 1.5 * std::exp (-square ((dn - (8.0 * e + 3.0)) / 2.5)) + 0.35;
            return std::exp (-dn / (20.0 * e + 5.0)) * w / dn * formant;
        }

        case WavetableId::glass:
        {
            const double a = 0.6 * std::exp (-square ((dn - (10.0 * e + 5.0)) / 0.65))
                + 0.35 * std::exp (-square ((dn - (15.0 * e + 12.0)) / 1.1));
            return n == 1 ? a + 0.3 : a;
        }

        case WavetableId::triangle:
        {
            double s = 0.0;
            // Odd harmonics alternate +1/n² and -1/n², and even ones are 0. The triangle share
            // fades as e moves every harmonic towards 1/n.
            if (n % 4 == 1)
                s = 1.0 / square (dn);
            else if (n % 4 == 3)
                s = -1.0 / square (dn);
            return (1.0 - e) * s + e / dn;
        }

        case WavetableId::vowels: return vowelsAmplitude (n, e);

        case WavetableId::original:
        case WavetableId::pulse:
        case WavetableId::sync:
        case WavetableId::wavefold:
        case WavetableId::count: break;
    }
    return 0.0;
}

double phase (WavetableId table, int harmonic) noexcept
{
    // Only the grain table gets per-harmonic phases. They are fixed for each harmonic, so every
    // build gives the same table.
    if (table != WavetableId::grain)
        return 0.0;
    // fmod keeps the sign of its first argument, so the phase lies in (-2 pi, 2 pi).
    return 2.0 * pi * std::fmod (std::sin (127.1 * harmonic) * 43758.5453, 1.0);
}

double wavefoldSample (int t, double e) noexcept
{
    // The drive runs from π/2 at e = 0 to 5π/2 at e = 1. asin(sin x) folds the driven sine back
    // into [-π/2, π/2], and 2/π scales it to [-1, 1]. At e = 0 the output is the plain sine over a
    // 2048-sample cycle.
    const double drive = (4.0 * e + 1.0) * pi / 2.0;
    return std::asin (std::sin (std::sin (2.0 * pi * t / 2048.0) * drive)) * 2.0 / pi;
}

bool hasClosedFormDisplay (WavetableId table) noexcept
{
    return table == WavetableId::classic || table == WavetableId::hollow || table == WavetableId::triangle;
}

double closedFormDisplaySample (WavetableId table, double t, double e) noexcept
{
    const double u = (1.0 - 2.0 * t) * pi / 2.0; // the sum of sin(n x) / n: a falling ramp

    switch (table)
    {
        case WavetableId::classic:
        {
            // This is the amplitude branch summed over all harmonics. sin is the fundamental, u is
            // the sum over every harmonic of sin/n, and q = ±π/4 is the sum over odd harmonics of
            // sin/n. The whole is negated because the amplitudes are negative.
            if (e < 0.5)
                return -(2.0 * e * u + (1.0 - 2.0 * e) * std::sin (2.0 * pi * t));
            const double q = t < 0.5 ? pi / 4.0 : -pi / 4.0;
            return -((2.0 * e - 1.0) * q + 2.0 * (1.0 - e) * u);
        }

        case WavetableId::hollow:
        {
            // 0.85 sin²(h n) + 0.15 equals 0.575 − 0.425 cos(2 h n). Each cosine term turns into
            // two copies of the pulse, shifted by ±h/π of a cycle, at 0.2125 each. The π/4 factor
            // scales the pulse to the odd-harmonic 1/n series.
            const double h = (0.55 * e + 0.18) / pi;
            return (0.575 * hollowPulse (t, e) - 0.2125 * (hollowPulse (t + h, e) + hollowPulse (t - h, e))) * pi / 4.0;
        }

        // The odd 1/n² series with alternating signs sums to (π/4) asin(sin 2πt).
        case WavetableId::triangle: return std::asin (std::sin (2.0 * pi * t)) * (1.0 - e) * pi / 4.0 + u * e;

        case WavetableId::original:
        case WavetableId::metal:
        case WavetableId::soft:
        case WavetableId::grain:
        case WavetableId::reed:
        case WavetableId::glass:
        case WavetableId::pulse:
        case WavetableId::sync:
        case WavetableId::vowels:
        case WavetableId::wavefold:
        case WavetableId::count: break;
    }
    return 0.0;
}
} // namespace WavetableSpectra
