#include "engine/filter/VoiceFilter.h"

#include "engine/math/FastSinCos.h"
#include "engine/math/FastTanh.h"
#include "engine/math/SafeClamp.h"
#include "engine/filter/FilterCoefficients.h"
#include "engine/filter/TanhLadderKernel.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
constexpr double pi = 3.14159265358979323846;

using TanhLadderKernel::loopPasses;
using TanhLadderKernel::maxStep;
// The diode stages' shaping is exact (no approximation error to match), so their loop and the
// input-only fallback keep converging to this much tighter tolerance.
constexpr double newtonTolerance = 1e-7;
// Passes of the input-only fallback.
constexpr int newtonIterations = 5;

struct TanhStage
{
    static constexpr double maxLoopGain = 4.1;

    static double shape (double w, double& slope) noexcept
    {
        const double y = fastTanh (w);
        slope = 1.0 - y * y;
        return y;
    }

    static double shape (double w) noexcept { return fastTanh (w); }
};

struct DiodeStage
{
    static constexpr double maxLoopGain = 7.8;

    static double shape (double w, double& slope) noexcept
    {
        const double d = 1.0 / (1.0 + std::abs (w));
        slope = d * d;
        return w * d;
    }

    static double shape (double w) noexcept { return w / (1.0 + std::abs (w)); }

    template <size_t n>
    static void shapeAll (const std::array<double, 4>& w, std::array<double, 4>& y,
                          std::array<double, 4>& slope) noexcept
    {
        for (size_t j = 0; j < n; ++j)
        {
            const double d = 1.0 / (1.0 + std::abs (w[j]));
            slope[j] = d * d;
            y[j] = w[j] * d;
        }
    }
};
} // namespace

VoiceFilter::VoiceFilter() { setSampleRate (44100.0); }

void VoiceFilter::setSampleRate (double newRate)
{
    if (! (newRate > 0.0 && std::isfinite (newRate)))
        return;

    sampleRate = newRate;
    maxCutoff = std::min (0.45 * sampleRate, 20000.0);

    comb.assign (static_cast<size_t> (std::ceil (sampleRate / 20.0)) + 2, 0.0);
    combIndex = 0;
    combReady = false;

    clearCascade();
    clearLadder();
    tpt1 = tpt2 = 0.0;
    bumpPole = bump1 = bump2 = 0.0;

    tanKey = sinKey = ladderKey = -1.0;
}

void VoiceFilter::reset() noexcept
{
    std::fill (comb.begin(), comb.end(), 0.0);
    combIndex = 0;
    combReady = false;

    svfBand = svfLow = 0.0;
    clearCascade();
    clearLadder();
    tpt1 = tpt2 = 0.0;
    bumpPole = bump1 = bump2 = 0.0;
    currentPath = Path::none;
}

void VoiceFilter::setCutoff (double hz) noexcept { cutoff = safeClamp (hz, 20.0, 20000.0); }
void VoiceFilter::setResonance (double r) noexcept { resonance = safeClamp (r, 0.0, 1.5); }
void VoiceFilter::setFeedback (float fb) noexcept { feedback = safeClamp (fb, 0.0f, 1.0f); }
void VoiceFilter::setType (int t) noexcept { type = t < 0 ? 0 : (t > lastType ? lastType : t); }

void VoiceFilter::setAccent (float a) noexcept
{
    accent = safeClamp (a, 0.0f, 1.0f);
    setVelocity (velocity);
}

void VoiceFilter::setVelocity (float v) noexcept
{
    velocity = safeClamp (v, 0.0f, 1.0f);
    // Only velocities above half count towards the accent.
    accentAmount = accent * safeClamp (2.0 * (velocity - 0.5), 0.0, 1.0);
}

void VoiceFilter::clearCascade() noexcept { cascade1a = cascade2a = cascade1b = cascade2b = 0.0; }

void VoiceFilter::clearLadder() noexcept
{
    ladderStage.fill (0.0);
    ladderPreviousInput = ladderPreviousOutput = 0.0;
    ladderType = -1;
    ladderPrimed = false;
}

// Each algorithm's private states are cleared whenever another algorithm runs. They are untouched
// while their algorithm is not running, so clearing them once on the switch is enough. The
// state-variable and cascade states survive a type change.
void VoiceFilter::enterPath (Path path) noexcept
{
    if (path == currentPath)
        return;

    combReady = false;
    clearLadder();
    tpt1 = tpt2 = 0.0;
    bumpPole = bump1 = bump2 = 0.0;
    currentPath = path;
}

double VoiceFilter::tanOfCutoff (double fc) noexcept
{
    if (fc != tanKey)
    {
        tanKey = fc;
        const auto c = FilterCoefficients::ofCutoff (fc, sampleRate);
        tanValue = c.tan;
        stableSinValue = c.stableSin;
    }
    return tanValue;
}

double VoiceFilter::cascadeGain (double g) noexcept
{
    if (g != cascadeKey)
    {
        cascadeKey = g;
        cascadeValue = FilterCoefficients::cascadeGain (g);
    }
    return cascadeValue;
}

// The library sine: this coefficient drives the state-variable loop, which is chaotic above
// resonance 1, where even an ulp of difference grows into a different waveform. Below, the loop is
// stable and takes the sine that comes with the tangent (within a few ulp of the library's).
double VoiceFilter::sinOfCutoff (double fc) noexcept
{
    if (fc != sinKey)
    {
        sinKey = fc;
        sinValue = safeClamp (2.0 * std::sin (pi * fc / sampleRate), 0.0, 1.0);
    }
    return sinValue;
}

// g / (1 + g) with g = tan (pi fc / (2 rate)), which is sin / (sin + cos).
double VoiceFilter::ladderCoefficient (double fc) noexcept
{
    if (fc != ladderKey)
    {
        ladderKey = fc;
        const auto sc = fastSinCos (pi * safeClamp (fc, 20.0, 0.4 * sampleRate) / (2.0 * sampleRate));
        ladderValue = sc.sin / (sc.sin + sc.cos);
    }
    return ladderValue;
}

VoiceFilter::Path VoiceFilter::pathOf (int t) noexcept
{
    switch (t)
    {
        case static_cast<int> (FilterType::lowpass6): return Path::bump;
        case static_cast<int> (FilterType::comb): return Path::comb;
        case static_cast<int> (FilterType::ladder12):
        case static_cast<int> (FilterType::ladder24):
        case static_cast<int> (FilterType::diode18): return Path::ladder;
        case static_cast<int> (FilterType::tpt12): return Path::tpt;
        default: return Path::stateVariable;
    }
}

double VoiceFilter::processWith (double x, const SampleSettings& s, float drive) noexcept
{
    const auto path = pathOf (s.type);
    enterPath (path);
    switch (path)
    {
        case Path::bump: return processBump (x, s.fc, s.r, s.fb);
        case Path::comb: return processComb (x, s.fc, s.r, s.fb);
        case Path::ladder: return processLadderPath (x, s.fc, s.r, s.fb, safeClamp (drive, 0.0f, 1.0f), s.type);
        case Path::tpt: return processTpt (x, s.fc, s.r, s.fb);
        case Path::stateVariable:
        case Path::none: break;
    }
    return processStateVariable (x, s.fc, s.r, s.fb, s.type);
}

// "6 dB Lowpass": a one-pole low-pass plus a resonant band-pass bump whose Q follows the feedback
// and whose height follows the resonance.
double VoiceFilter::processBump (double x, double fc, double r, double fb) noexcept
{
    const double g = tanOfCutoff (fc);

    const double v = g / (1.0 + g) * (x - bumpPole);
    const double lp = bumpPole + v;
    bumpPole = lp + v;

    const double k = 1.0 / (0.7071067811865476 + 7.292893218813452 * fb);
    const double a = g * (x - (k + g) * bump1 - bump2) / (1.0 + g * k + g * g);
    const double bp = bump1 + a;
    bump1 = bp + a;
    bump2 += 2.0 * g * bp;

    return lp + 2.0 * r * fastTanh (k * bp);
}

// "Comb": a feedback comb whose delay is one period of the cutoff, read with linear interpolation.
double VoiceFilter::processComb (double x, double fc, double r, double fb) noexcept
{
    const int length = static_cast<int> (comb.size());
    if (! combReady)
    {
        std::fill (comb.begin(), comb.end(), 0.0);
        combIndex = 0;
        combReady = true;
    }

    const double delay = sampleRate / fc;
    double p = combIndex - delay;
    if (p < 0.0)
        p += length;

    const int k = std::min (static_cast<int> (p), length - 1);
    const int next = k + 1 == length ? 0 : k + 1;
    const double tap = comb[(size_t) k] + (comb[(size_t) next] - comb[(size_t) k]) * (p - k);

    const double c = r * 0.94 / 1.5 + fb * 0.05;
    comb[(size_t) combIndex] = c * tap + x;
    combIndex = combIndex + 1 == length ? 0 : combIndex + 1;

    return 0.5 * ((1.0 - c) * tap + x);
}

double VoiceFilter::processLadderPath (double x, double fc, double r, double fb, double drive, int t) noexcept
{
    if (t != ladderType)
    {
        ladderStage.fill (0.0);
        ladderPreviousOutput = 0.0;
        ladderPreviousInput = x;
        ladderType = t;
        ladderPrimed = false;
    }

    const double g1 = ladderCoefficient (fc);

    switch (t)
    {
        case static_cast<int> (FilterType::ladder12):
            return runLadder<4, 2, false> (x, (1.0 + 0.12 * fb) * TanhStage::maxLoopGain * r, g1, drive);
        case static_cast<int> (FilterType::ladder24):
            return runLadder<4, 4, false> (x, (1.0 + 0.12 * fb) * TanhStage::maxLoopGain * r, g1, drive);
        case static_cast<int> (FilterType::diode18):
        default: return runLadder<3, 3, true> (x, (1.0 + 0.12 * fb) * DiodeStage::maxLoopGain * r, g1, drive);
    }
}

// Saturating one-pole stages in a loop with zero-delay feedback, run at twice the sample rate. The
// loop equation v = a - k y(v) has a unique root, as y(v) rises monotonically.
template <size_t stages, size_t tap, bool diode>
double VoiceFilter::runLadder (double x, double k, double g1, double drive) noexcept
{
    using Stage = typename std::conditional<diode, DiodeStage, TanhStage>::type;

    const double inputGain = 4.0 * drive + 1.0;
    const double targets[2] = { 0.5 * (x + ladderPreviousInput) * inputGain, x * inputGain };
    std::array<double, 4> y[2];

    for (int done = 0; done < 2;)
        done += solveSubSamples<stages, Stage> (targets + done, 2 - done, k, g1, y + done);

    ladderPreviousInput = x;
    const double tapSum = y[0][tap - 1] + y[1][tap - 1];
    return (1.0 + 0.5 * k) * tapSum * 0.5 / std::sqrt (inputGain);
}

// Solves at least the first of the given sub-samples (up to count, all sharing k and g1), writes
// their stage outputs to y, advances the stage states and returns how many it solved.
template <size_t stages, typename Stage>
int VoiceFilter::solveSubSamples (const double* targets, int count, double k, double g1,
                                  std::array<double, 4>* y) noexcept
{
    int solved = 0;
    if (k == 0.0)
    {
        // Without feedback one pass through the stages is the solution.
        double w = targets[0];
        for (size_t j = 0; j < stages; ++j)
        {
            w = ladderStage[j] + g1 * (Stage::shape (w) - ladderStage[j]);
            y[0][j] = w;
        }
        ladderPrimed = false;
    }
    else
    {
        primeLadderLoop<stages, Stage> (targets[0], k, g1);

        if constexpr (std::is_same<Stage, TanhStage>::value && stages == 4)
        {
            // The kernel advances the stage states of the sub-samples it solves itself.
            solved = TanhLadderKernel::active() (ladderLoop, ladderStage, targets, count, k, g1, y);
            if (solved > 0)
            {
                ladderPreviousOutput = y[solved - 1][3];
                return solved;
            }
            ladderPrimed = false;
        }
        else if (solveLadderLoop<stages> (targets[0], k, g1, y[0]))
        {
            solved = 1;
        }

        if (solved == 0)
            solveLadderByInput<stages, Stage> (targets[0], k, g1, y[0]);
    }

    for (size_t j = 0; j < stages; ++j)
        ladderStage[j] = 2.0 * y[0][j] - ladderStage[j];
    ladderPreviousOutput = y[0][stages - 1];
    return 1;
}

// The all-stage solvers start from the previous sub-sample's last shaped inputs; without those
// (at the start, or after a hand-over) from one pass through the stages, with the previous output
// as feedback.
template <size_t stages, typename Stage>
void VoiceFilter::primeLadderLoop (double target, double k, double g1) noexcept
{
    if (ladderPrimed)
        return;

    double w = target - k * ladderPreviousOutput;
    for (size_t j = 0; j < stages; ++j)
    {
        ladderLoop.input[j] = w;
        ladderLoop.shaped[j] = Stage::shape (w, ladderLoop.slope[j]);
        w = ladderStage[j] + g1 * (ladderLoop.shaped[j] - ladderStage[j]);
    }
    ladderPrimed = true;
}

// Newton's method on all stage inputs at once: u0 = target - k y_last(u_last), u_j = y_(j-1)(u_(j-1)).
// Every pass shapes all stage inputs independently of one another (so they evaluate in parallel),
// then solves the linearised loop exactly, which costs a short chain of multiply-adds. The first
// correction starts from the kept shaped values and slopes, so it needs no shaping at all. Once a
// correction is below the tolerance the stage outputs are moved to the corrected inputs to first
// order, which differs from shaping them again by the square of the correction. This is the diode
// ladder's (three stages); the four tanh stages run the same method in TanhLadderKernel. Returns
// false (leaving the solver unprimed) when it hands the sub-sample over to the input-only solver.
template <size_t stages>
bool VoiceFilter::solveLadderLoop (double target, double k, double g1, std::array<double, 4>& y) noexcept
{
    using Stage = DiodeStage;
    // Local copies, so the compiler sees that nothing else aliases them.
    auto u = ladderLoop.input;
    auto t = ladderLoop.shaped;
    auto d = ladderLoop.slope;
    const auto s = ladderStage;
    constexpr size_t last = stages - 1;

    for (int pass = 0; pass < loopPasses; ++pass)
    {
        std::array<double, stages> out, gain, error;
        for (size_t j = 0; j < stages; ++j)
        {
            out[j] = s[j] + g1 * (t[j] - s[j]);
            gain[j] = g1 * d[j];
        }
        error[0] = u[0] - target + k * out[last];
        for (size_t j = 1; j < stages; ++j)
            error[j] = out[j - 1] - u[j];

        // Corrections c_j = a_j + b_j c_0 from the stage equations, then c_0 from the loop. The
        // reciprocal depends on the slopes alone, so it is under way while the a_j chain runs.
        std::array<double, stages> a, b;
        a[0] = 0.0;
        b[0] = 1.0;
        for (size_t j = 1; j < stages; ++j)
        {
            a[j] = error[j] + gain[j - 1] * a[j - 1];
            b[j] = gain[j - 1] * b[j - 1];
        }

        const double kGain = k * gain[last];
        const double reciprocal = 1.0 / (1.0 + kGain * b[last]);
        const double c0 = -(error[0] + kGain * a[last]) * reciprocal;

        // A jump this large is where the input-only solver limits its steps; it takes over, so
        // such jumps resolve exactly as they always have. (Also catches a NaN correction.)
        if (! (std::abs (c0) < maxStep))
            break;

        std::array<double, stages> c;
        double largest = 0.0;
        for (size_t j = 0; j < stages; ++j)
        {
            c[j] = a[j] + b[j] * c0;
            largest = std::max (largest, std::abs (c[j]));
        }

        if (largest < newtonTolerance)
        {
            for (size_t j = 0; j < stages; ++j)
                y[j] = out[j] + gain[j] * c[j];
            ladderLoop.input = u;
            ladderLoop.shaped = t;
            ladderLoop.slope = d;
            return true;
        }

        for (size_t j = 0; j < stages; ++j)
            u[j] += c[j];
        Stage::template shapeAll<stages> (u, t, d);
    }

    ladderPrimed = false;
    return false;
}

// The fallback: Newton's method on the first stage's input alone, each pass running the stages in
// turn, with steps limited to maxStep. When a correction is already below the tolerance the stage
// outputs of that pass are moved to the corrected input to first order (their slopes are known from
// the pass); otherwise one more pass runs at the last input.
template <size_t stages, typename Stage>
void VoiceFilter::solveLadderByInput (double target, double k, double g1, std::array<double, 4>& y) noexcept
{
    double v = target - k * ladderPreviousOutput;
    std::array<double, stages> slope;

    for (int iteration = 0; iteration < newtonIterations; ++iteration)
    {
        double w = v;
        double product = 1.0;
        for (size_t j = 0; j < stages; ++j)
        {
            double d;
            const double shaped = Stage::shape (w, d);
            w = ladderStage[j] + g1 * (shaped - ladderStage[j]);
            product *= d * g1;
            y[j] = w;
            slope[j] = product;
        }

        const double step = safeClamp ((k * w + v - target) / (k * product + 1.0), -maxStep, maxStep);
        v -= step;

        if (std::abs (step) < newtonTolerance)
        {
            for (size_t j = 0; j < stages; ++j)
                y[j] -= step * slope[j];
            return;
        }
    }

    double w = v;
    for (size_t j = 0; j < stages; ++j)
    {
        w = ladderStage[j] + g1 * (Stage::shape (w) - ladderStage[j]);
        y[j] = w;
    }
}
