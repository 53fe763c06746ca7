/*
 * Verifies filterResponseDb, the per-model level in dB, against referenceDb, an evaluation written
 * from scratch with its own complex type Cx. The check covers model types 0 to 11 at chosen
 * cutoffs, resonances, feedbacks, drives and rates. Other tests pin the cutoff clamp, the damping
 * used above resonance 1, the flat result for unknown types and finite output at half the rate.
 * The FilterCurve tests cover computeFilterCurve, which samples the plotted curve over an array of
 * FilterSet: its end position, point counts, serial summing and comb averaging, plus the
 * level-to-y mapping.
 */
#include <gtest/gtest.h>
#include "editor/display/FilterResponse.h"

#include <cmath>

namespace
{
// A complex type of its own, so the reference shares no arithmetic with the code under test.
struct Cx
{
    double re = 0.0, im = 0.0;
};
Cx operator+ (Cx a, Cx b) { return { a.re + b.re, a.im + b.im }; }
Cx operator- (Cx a, Cx b) { return { a.re - b.re, a.im - b.im }; }
Cx operator* (Cx a, Cx b) { return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re }; }
Cx operator* (double k, Cx a) { return { k * a.re, k * a.im }; }
Cx operator/ (Cx a, Cx b)
{
    const auto d = b.re * b.re + b.im * b.im;
    return { (a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d };
}
Cx real (double v) { return { v, 0.0 }; }
Cx unit (double angle) { return { std::cos (angle), std::sin (angle) }; }
// Raises a to a non-negative whole power by repeated multiplication; an n of 0 or less gives 1.
Cx power (Cx a, int n)
{
    Cx r = real (1.0);
    for (int i = 0; i < n; ++i)
        r = r * a;
    return r;
}
// Level in dB from the squared magnitude, floored at 1e-12 so a zero response reads −120 dB rather
// than minus infinity.
double db (Cx h) { return 10.0 * std::log10 (std::max (h.re * h.re + h.im * h.im, 1e-12)); }
double clampTo (double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

constexpr double pi = 3.14159265358979323846;

// One model configuration: type selects the branch in referenceDb, and fs is the sample rate.
struct Case
{
    int type;
    double cutoff, resonance, feedback, drive, fs;
    // 99.0 is the unset marker that referenceDb tests for.
    double damping = 99.0; // when set: the damping the reference must use
};

// Builds each model's transfer function at z = e^{jθ} on the unit circle, with θ = 2πf/fs, and
// returns its level in dB.
double referenceDb (const Case& c, double f)
{
    // The cutoff is held to at least 20 Hz and at most the smaller of 0.45 of the rate and 20 kHz,
    // so at 44.1 kHz a cutoff of 21000 becomes 19845.
    const auto fc = c.cutoff < 20.0 ? 20.0 : std::min ({ c.cutoff, 0.45 * c.fs, 20000.0 });
    const auto theta = 2.0 * pi * f / c.fs;
    const auto z = unit (theta);
    const auto zi = unit (-theta);
    // The bilinear variable s = (1 − z⁻¹)/(tan(π fc/fs)(1 + z⁻¹)) is prewarped so that s = j
    // exactly at the cutoff. At f = fs/2 the factor 1 + z⁻¹ becomes zero.
    const auto s = (real (1.0) - zi) / (std::tan (pi * fc / c.fs) * (real (1.0) + zi));
    const auto rc = clampTo (c.resonance, 0.0, 1.5);
    const auto kc = clampTo (c.feedback, 0.0, 1.0);
    const Cx one = real (1.0);

    switch (c.type)
    {
        // A first-order low part 1/(1 + s) plus a band term scaled by 2·rc·q, where q shrinks as
        // the clamped feedback rises.
        case 0:
        {
            const auto q = 1.0 / (7.292893218813452 * kc + 0.7071067811865476);
            return db (one / (one + s) + (2.0 * rc * q) * s / (s * s + q * s + one));
        }
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        {
            // y = 2 sin(π fc/fs), held to [0, 1]; for 1000 Hz at 44.1 kHz it is about 0.142.
            const auto y = clampTo (2.0 * std::sin (pi * fc / c.fs), 0.0, 1.0);
            // Damping x is 1 − resonance (at least 0.01) up to resonance 1. Above that it turns
            // slightly negative: resonance 1.2 gives 0.4 × (1 − 1.2) = −0.08, inside [−0.2, 0].
            auto x = c.resonance <= 1.0 ? clampTo (1.0 - c.resonance, 0.01, 1.0)
                                        : clampTo (0.4 * (1.0 - c.resonance), -0.2, 0.0);
            if (c.damping != 99.0)
                x = c.damping;
            // w is 2·feedback·resonance once their product passes 0.01, and 0 otherwise; it uses
            // the unclamped inputs.
            const auto w = c.resonance * c.feedback > 0.01 ? 2.0 * c.feedback * c.resonance : 0.0;
            // Denominator expanded as a polynomial in z.
            const auto d = z * z + (y * (x + y) - 2.0) * z + real (1.0 - y * (x + y) + y * y * (1.0 - w));
            const auto lp = (y * y) * z / d;
            const auto bp = y * (z * z - z) / d;
            const auto bw = one / (s * s + 1.4142135623730951 * s + one);
            // Types 1 to 6 read different outputs of the same loop. Type 1 is the low output, 2
            // and 3 that output times one or two second-order s sections, 4 the band output, 5 the
            // numerator (z − 1)² over d, and 6 one plus the w term minus the band output.
            if (c.type == 1)
                return db (lp);
            if (c.type == 2)
                return db (lp * bw);
            if (c.type == 3)
                return db (lp * bw * bw);
            if (c.type == 4)
                return db (bp);
            if (c.type == 5)
                return db ((z * z - 2.0 * z + one) / d);
            return db (one + (w * y * y) * (one / d) - bp);
        }
        case 7:
        {
            // A comb delay of p = fs/fc samples, split into whole samples n and a fraction phi. zd
            // interpolates linearly between delays n and n + 1; for example 44100/1000 = 44.1
            // gives n = 44 and phi ≈ 0.1.
            const auto p = c.fs / fc;
            const auto n = std::floor (p);
            const auto phi = p - n;
            const auto zd = unit (-n * theta) * (real (1.0 - phi) + phi * unit (-theta));
            // Loop gain comes from resonance and feedback: rc 1.5 and kc 1.0 give 0.94 + 0.05 =
            // 0.99, still below 1.
            const auto g = 0.94 * rc / 1.5 + 0.05 * kc;
            // |zd| ≤ 1 and g < 1 keep the filtered term's magnitude at most 1, so this average of
            // it with the dry path never rises above 0 dB.
            return db (0.5 * (one + (1.0 - g) * zd / (one - g * zd)));
        }
        case 8:
        case 9:
        case 10:
        {
            // Types 8 to 10 differ in the stage count fed back (loop) and the stage count taken as
            // output (out). Type 8 outputs after two stages, type 9 after four, and type 10 feeds
            // back three and outputs three.
            const int loop = c.type == 10 ? 3 : 4;
            const int out = c.type == 8 ? 2 : (c.type == 9 ? 4 : 3);
            const auto fl = std::max (20.0, std::min (fc, 0.4 * c.fs));
            // Each stage p1 is a one-pole section with a = g/(1 + g), where g = tan(π fl/(2fs))
            // and fl is held to [20 Hz, 0.4 fs]. The halved argument matches stages run at twice
            // the rate.
            const auto g = std::tan (pi * fl / (2.0 * c.fs));
            const auto a = g / (1.0 + g);
            const auto k = (1.0 + 0.12 * c.feedback) * rc * (c.type == 10 ? 7.8 : 4.1);
            auto F = [&] (double om)
            {
                const auto u = unit (-om);
                const auto p1 = a * (one + u) / (one - (1.0 - 2.0 * a) * u);
                return power (p1, out) / (one + k * power (p1, loop));
            };
            // The stage chain is evaluated at the half angle om and at its image om + π. These are
            // weighted by (1 ± cos om)/4 and the two-tap factors 1 ± e^{−j om} to give the level
            // at the original rate.
            const auto om = theta / 2.0;
            const auto w0 = unit (-om);
            const auto h = (0.25 * (1.0 + std::cos (om))) * F (om) * (one + w0)
                + (0.25 * (1.0 - std::cos (om))) * F (om + pi) * (one - w0);
            // Output gain is sqrt(1 + 4·drive)·(1 + k/2), so drive 1 on its own contributes a
            // factor of √5.
            return db ((std::sqrt (1.0 + 4.0 * c.drive) * (1.0 + k / 2.0)) * h);
        }
        case 11:
        {
            // A second-order s section whose q grows with resonance and feedback: rc 0.4 with
            // feedback 0.2 gives 2.4667 × 1.2 ≈ 2.96.
            const auto q = (3.6666666666666665 * rc + 1.0) * (c.feedback + 1.0);
            return db (one / (s * s + (1.0 / q) * s + one));
        }
        // Any other type reads 0 dB, matching filterResponseDb for types 12 and −1.
        default: return 0.0;
    }
}

// Routes a Case to filterResponseDb, whose argument order places f and fs between resonance and
// feedback.
double underTest (const Case& c, double f)
{
    return filterResponseDb (c.type, c.cutoff, c.resonance, f, c.fs, c.feedback, c.drive);
}
} // namespace

TEST (FilterResponse, MatchesAnIndependentEvaluationForEveryModel)
{
    // Every model appears at least once, including resonance above 1, full feedback, drive, and
    // rates from 32 to 96 kHz.
    const Case cases[] = {
        { 0, 800.0, 0.0, 0.0, 0.0, 44100.0 },   { 0, 2500.0, 1.2, 0.6, 0.0, 48000.0 },
        { 1, 1000.0, 0.0, 0.0, 0.0, 44100.0 },  { 1, 300.0, 0.9, 0.5, 0.0, 96000.0 },
        { 2, 5000.0, 0.5, 0.0, 0.0, 48000.0 },  { 3, 150.0, 0.2, 0.3, 0.0, 44100.0 },
        { 4, 1200.0, 0.7, 0.0, 0.0, 44100.0 },  { 5, 700.0, 1.4, 0.2, 0.0, 32000.0 },
        { 6, 2000.0, 0.6, 0.8, 0.0, 48000.0 },  { 7, 1000.0, 1.0, 0.5, 0.0, 44100.0 },
        { 7, 333.3, 1.5, 1.0, 0.0, 48000.0 },   { 8, 900.0, 0.8, 0.4, 0.3, 44100.0 },
        { 9, 4000.0, 1.1, 0.0, 1.0, 48000.0 },  { 10, 600.0, 0.5, 0.9, 0.0, 44100.0 },
        { 11, 1500.0, 0.4, 0.2, 0.0, 44100.0 }, { 11, 8000.0, 1.5, 1.0, 0.0, 96000.0 },
    };
    // 999 and 1000 Hz sit next to cutoffs used above, and 15000 Hz lies beyond 0.45 of 32 kHz.
    const double frequencies[] = { 20.0, 55.0, 240.0, 999.0, 1000.0, 3100.0, 9000.0, 15000.0 };

    for (const auto& c : cases)
        for (const auto f : frequencies)
            EXPECT_NEAR (underTest (c, f), referenceDb (c, f), 1e-6)
                << "type " << c.type << " cutoff " << c.cutoff << " at " << f;
}

TEST (FilterResponse, CutoffIsHeldBetween20HzAnd045OfTheRate)
{
    for (int type = 0; type < 12; ++type)
        for (const auto f : { 30.0, 440.0, 5000.0, 19000.0 })
        {
            // 10 Hz must read as the 20 Hz floor and 21000 Hz as 0.45 × 44100 = 19845 Hz, so each
            // pair must agree exactly.
            EXPECT_DOUBLE_EQ (filterResponseDb (type, 10.0, 0.5, f, 44100.0, 0.2, 0.0),
                              filterResponseDb (type, 20.0, 0.5, f, 44100.0, 0.2, 0.0))
                << type;
            EXPECT_DOUBLE_EQ (filterResponseDb (type, 21000.0, 0.5, f, 44100.0, 0.2, 0.0),
                              filterResponseDb (type, 19845.0, 0.5, f, 44100.0, 0.2, 0.0))
                << type;
        }
}

TEST (FilterResponse, ResonanceAboveOneGivesTheClampedNegativeDampingAndAStrongPeak)
{
    // The −0.08 damping is the value referenceDb derives for resonance 1.2, and the peak at the
    // cutoff must pass 20 dB.
    const Case c{ 1, 1000.0, 1.2, 0.0, 0.0, 44100.0, -0.08 };
    for (const auto f : { 200.0, 1000.0, 4000.0 })
        EXPECT_NEAR (underTest (c, f), referenceDb (c, f), 1e-6);
    EXPECT_GT (underTest (c, 1000.0), 20.0);

    // Resonance 0 gives the loop a damping of 1.
    const Case gentle{ 1, 1000.0, 0.0, 0.0, 0.0, 44100.0 };
    for (double f = 20.0; f < 20000.0; f *= 1.1)
        EXPECT_LT (underTest (gentle, f), 1.5) << f; // at most a slight bump below the cutoff
    // An octave above the 1 kHz cutoff is already 3 dB down, 30 Hz is flat within 0.1 dB, and 10
    // kHz is more than 30 dB down.
    EXPECT_LT (underTest (gentle, 2000.0), -3.0);
    EXPECT_NEAR (underTest (gentle, 30.0), 0.0, 0.1);
    EXPECT_LT (underTest (gentle, 10000.0), -30.0);
}

TEST (FilterResponse, UnknownTypesAreFlatAndNothingIsNonFinite)
{
    EXPECT_DOUBLE_EQ (filterResponseDb (12, 1000.0, 1.0, 500.0, 44100.0, 0.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ (filterResponseDb (-1, 1000.0, 1.0, 500.0, 44100.0, 0.0, 0.0), 0.0);
    // At half the rate the prewarped variable is infinite: the level reads 60 rather than NaN.
    for (int type = 0; type < 12; ++type)
        EXPECT_TRUE (std::isfinite (filterResponseDb (type, 1000.0, 1.0, 22050.0, 44100.0, 1.0, 1.0))) << type;
}

TEST (FilterCurve, EndsAt049OfTheRateAndUsesFewerPointsForCombs)
{
    // At 32 kHz the curve stops at 0.49 × 32000 = 15680 Hz, which sits at about 0.965 of the plot
    // width.
    FilterSet set;
    set.sampleRate = 32000.0;
    auto curve = computeFilterCurve (&set, 1, false, 0.0, 300.0);
    // 900 points for width 300 is three per pixel.
    ASSERT_EQ (curve.size(), 900u);
    EXPECT_NEAR (curve.back().position, 0.965, 0.001);
    EXPECT_NEAR (filterPlotFrequency (curve.back().position), 15680.0, 0.5);
    EXPECT_DOUBLE_EQ (curve.front().position, 0.0);

    set.type = 7;
    // For the comb type the expected counts are 450 at width 300, 256 at width 50 and 2048 at
    // width 5000.
    EXPECT_EQ (computeFilterCurve (&set, 1, true, 1000.0, 300.0).size(), 450u);
    EXPECT_EQ (computeFilterCurve (&set, 1, true, 1000.0, 50.0).size(), 256u);
    EXPECT_EQ (computeFilterCurve (&set, 1, false, 1000.0, 5000.0).size(), 2048u);

    set.sampleRate = 96000.0;
    // At 96 kHz, 0.49 of the rate lies past the plot's end, so the last point reaches position
    // 1.0.
    EXPECT_DOUBLE_EQ (computeFilterCurve (&set, 1, false, 0.0, 300.0).back().position, 1.0);
}

TEST (FilterCurve, SerialCurveIsTheSumOfBothLevels)
{
    FilterSet a, b;
    a.type = 1;
    a.cutoff = 800.0;
    a.resonance = 0.5;
    b.type = 5;
    b.cutoff = 200.0;
    b.resonance = 0.3;
    const FilterSet both[] = { a, b };
    const auto one = computeFilterCurve (&a, 1, false, 0.0, 200.0);
    const auto two = computeFilterCurve (&b, 1, false, 0.0, 200.0);
    // With both sets passed as a count of 2, they act in series: at each point the dB levels add,
    // and every 37th point is checked.
    const auto sum = computeFilterCurve (both, 2, false, 0.0, 200.0);
    ASSERT_EQ (sum.size(), one.size());
    for (size_t i = 0; i < sum.size(); i += 37)
        EXPECT_NEAR (sum[i].levelDb, one[i].levelDb + two[i].levelDb, 1e-9);
}

TEST (FilterCurve, CombIsPowerAveragedAndBlendsIntoOnePeriodAtTheTop)
{
    FilterSet comb;
    comb.type = 7;
    comb.cutoff = 1000.0;
    comb.resonance = 1.5;
    comb.sampleRate = 44100.0;
    const auto curve = computeFilterCurve (&comb, 1, true, 1000.0, 300.0);

    // Power average of the comb over one full period: the level the top end blends into.
    double period = 0.0;
    // The teeth of a comb at 1000 Hz repeat every 1000 Hz, so 4096 midpoints across 10 to 11 kHz
    // cover exactly one period. Powers, not dB values, are averaged.
    for (int j = 0; j < 4096; ++j)
        period += std::pow (10.0, filterResponseDb (comb, 10000.0 + 1000.0 * (j + 0.5) / 4096) / 10.0);
    period = 10.0 * std::log10 (period / 4096);
    EXPECT_NEAR (curve.back().levelDb, period, 0.5);

    // Averaging keeps every point between the comb's own extremes and well away from its peaks.
    for (const auto& p : curve)
    {
        // The comb never exceeds 0 dB, and the 0.5 dB margin allows for averaging.
        EXPECT_LE (p.levelDb, 0.5);
        EXPECT_GT (p.levelDb, -40.0);
    }
}

TEST (FilterCurve, LevelAxisRunsFrom18To36Db)
{
    // With the top at y 10 and height 54, 18 dB maps to 10 and −36 dB to 64. 0 dB maps to 10 + 54
    // × 18/54 = 28, and 60 dB is held at the top.
    EXPECT_DOUBLE_EQ (filterLevelToY (18.0, 10.0, 54.0), 10.0);
    EXPECT_DOUBLE_EQ (filterLevelToY (-36.0, 10.0, 54.0), 64.0);
    EXPECT_DOUBLE_EQ (filterLevelToY (0.0, 10.0, 54.0), 28.0);
    EXPECT_DOUBLE_EQ (filterLevelToY (60.0, 10.0, 54.0), 10.0);
}
