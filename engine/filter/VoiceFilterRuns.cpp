#include "engine/filter/VoiceFilter.h"

#include "engine/filter/FilterCoefficients.h"
#include "engine/math/FastExp2.h"
#include "engine/math/SafeClamp.h"

#include <algorithm>
#include <cmath>

// The state-variable and TPT algorithms, one sample at a time and in runs. A run works out every
// sample's coefficients first, in a loop without a chain from sample to sample, then carries the
// state through the samples in registers. Both forms go through the same steps below.
namespace
{
using StateVariableCoefficients = VoiceFilter::StateVariableCoefficients;
using TptCoefficients = VoiceFilter::TptCoefficients;

struct StateVariableState
{
    double low, band, cascade1a, cascade2a, cascade1b, cascade2b;
};

// Above resonance 1 the damping turns negative and the band saturates: self-oscillation.
inline bool selfOscillates (double r) noexcept { return r > 1.0; }

inline double stateVariableDamping (double r) noexcept
{
    return selfOscillates (r) ? safeClamp (0.4 * (1.0 - r), -0.2, 0.0) : safeClamp (1.0 - r, 0.01, 1.0);
}

// One sample of the state-variable loop and of the two trapezoidal Butterworth sections that always
// follow its low output, so their states are current whichever state-variable type is chosen next.
inline double stateVariableStep (double xIn, double r, double fb, const StateVariableCoefficients& c, int t,
                                 StateVariableState& s) noexcept
{
    double x = xIn;

    // The library tanh here: with resonance above 1 and feedback this loop is chaotic, so any
    // approximation would drift audibly away from the exact result. It costs two calls at most.
    const double u = fb * r;
    if (u > 0.01)
        x += std::tanh (2.0 * u * s.low);

    const double low = s.low + c.f * s.band;
    const double high = x - low - c.q * s.band;
    double band = s.band + c.f * high;
    if (selfOscillates (r))
        band = 2.0 * std::tanh (band * 0.5);

    s.low = safeClamp (low, -15.0, 15.0);
    s.band = safeClamp (band, -15.0, 15.0);

    const double g = c.g, h = c.h;
    const double u1 = h * (s.cascade1a + g * (low - s.cascade2a));
    const double u2 = s.cascade2a + g * u1;
    s.cascade1a = 2.0 * u1 - s.cascade1a;
    s.cascade2a = 2.0 * u2 - s.cascade2a;

    const double w1 = h * (s.cascade1b + g * (u2 - s.cascade2b));
    const double w2 = s.cascade2b + g * w1;
    s.cascade1b = 2.0 * w1 - s.cascade1b;
    s.cascade2b = 2.0 * w2 - s.cascade2b;

    switch (t)
    {
        case static_cast<int> (FilterType::lowpass24): return u2;
        case static_cast<int> (FilterType::lowpass36): return w2;
        case static_cast<int> (FilterType::bandpass): return band;
        case static_cast<int> (FilterType::highpass): return high;
        case static_cast<int> (FilterType::notch): return x - band;
        case static_cast<int> (FilterType::lowpass12):
        default: return low;
    }
}

// Q from 1 to 6.5, times (1 + feedback).
inline TptCoefficients tptCoefficients (double g, double r, double fb) noexcept
{
    const double k = 1.0 / ((11.0 / 3.0 * r + 1.0) * (1.0 + fb));
    return { g, k + g, k * g + 1.0 + g * g };
}

inline double tptStep (double x, const TptCoefficients& c, double& tpt1, double& tpt2) noexcept
{
    const double a = c.g * (x - c.kPlusG * tpt1 - tpt2) / c.denominator;
    const double bp = tpt1 + a;
    tpt1 = bp + a;
    const double low = tpt2 + c.g * bp;
    tpt2 = low + c.g * bp;
    return low;
}
} // namespace

// 2^sweep, the envelope's factor on the cutoff. fastExp2 keeps the library's bits, which the
// self-oscillating state-variable filter needs (see sinOfCutoff).
double VoiceFilter::sweepFactor (double sweep) noexcept
{
    if (sweep != sweepKey)
    {
        sweepKey = sweep;
        sweepValue = fastExp2 (sweep);
    }
    return sweepValue;
}

double VoiceFilter::process (double x, float envelopeAmount, float envelopeLevel, float drive,
                             const VoiceFilterModulation& modulation) noexcept
{
    return processWith (x, settingsFor (envelopeAmount, envelopeLevel, modulation), drive);
}

inline VoiceFilter::SampleSettings VoiceFilter::settingsFor (float envelopeAmount, float envelopeLevel,
                                                             const VoiceFilterModulation& modulation) noexcept
{
    const double em = safeClamp (envelopeAmount, 0.0f, 1.0f);
    const double env = envelopeLevel;

    const double sweep = (2.0 * accentAmount + 7.0 * em) * env;
    double fc = (sweep == 0.0 ? cutoff : cutoff * sweepFactor (sweep)) + modulation.cutoff;
    fc = fc > 20.0 ? std::min (fc, maxCutoff) : 20.0;

    SampleSettings s;
    s.fc = fc;
    s.r = safeClamp (resonance + modulation.resonance + 0.1 * env * accentAmount, 0.0, 1.5);
    s.fb = safeClamp (static_cast<double> (feedback) + modulation.feedback, 0.0, 1.0);
    s.type = roundedChoice (type, modulation.type, 12, 0, lastType);
    return s;
}

double VoiceFilter::processStateVariable (double xIn, double fc, double r, double fb, int t) noexcept
{
    StateVariableCoefficients c;
    c.g = tanOfCutoff (fc);
    c.h = cascadeGain (c.g);
    c.f = selfOscillates (r) ? sinOfCutoff (fc) : stableSinValue;
    c.q = stateVariableDamping (r);

    StateVariableState s{ svfLow, svfBand, cascade1a, cascade2a, cascade1b, cascade2b };
    const double y = stateVariableStep (xIn, r, fb, c, t, s);
    svfLow = s.low;
    svfBand = s.band;
    cascade1a = s.cascade1a;
    cascade2a = s.cascade2a;
    cascade1b = s.cascade1b;
    cascade2b = s.cascade2b;
    return y;
}

// "TPT 12 dB": a trapezoidal state-variable low-pass.
double VoiceFilter::processTpt (double x, double fc, double r, double fb) noexcept
{
    return tptStep (x, tptCoefficients (tanOfCutoff (fc), r, fb), tpt1, tpt2);
}

void VoiceFilter::process (double* x, const VoiceFilterInput* input, int count) noexcept
{
    Run run;
    for (int start = 0; start < count; start += maxRunLength)
    {
        plan (input + start, std::min (maxRunLength, count - start), run);
        render (x + start, run);
    }
}

// Whether two samples' inputs give the same settings (the drive is none of them). The envelope's
// level counts only where it acts: through the envelope amount, or through the accent (a level
// that is not finite always).
bool VoiceFilter::sameSettings (const VoiceFilterInput& a, const VoiceFilterInput& b) const noexcept
{
    const bool envelopeActs = accentAmount != 0.0 || a.envelopeAmount != 0.0f || ! std::isfinite (a.envelopeLevel)
        || ! std::isfinite (b.envelopeLevel);
    return a.envelopeAmount == b.envelopeAmount && (! envelopeActs || a.envelopeLevel == b.envelopeLevel)
        && a.modulation.cutoff == b.modulation.cutoff && a.modulation.resonance == b.modulation.resonance
        && a.modulation.feedback == b.modulation.feedback && a.modulation.type == b.modulation.type;
}

// A run whose samples all have the same settings (no envelope movement, no modulation: most runs
// of a held note) has the same coefficients throughout: they are worked out once. inputAt (i) is
// sample i's input; the drive (the ladder's input gain) is no setting of the others and is kept for
// every sample.
template <typename InputAt>
void VoiceFilter::planFrom (int count, Run& run, InputAt&& inputAt) noexcept
{
    run.count = count = std::clamp (count, 0, maxRunLength);
    run.loop = Loop::none;
    if (count == 0)
        return;

    const VoiceFilterInput first = inputAt (0);
    bool uniform = true;
    for (int i = 1; i < count && uniform; ++i)
        uniform = sameSettings (inputAt (i), first);
    run.stride = uniform ? 0 : 1;
    run.entries = uniform ? 1 : count;

    for (int i = 0; i < count; ++i)
    {
        const VoiceFilterInput in = inputAt (i);
        if (i < run.entries)
            run.settings[i] = settingsFor (in.envelopeAmount, in.envelopeLevel, in.modulation);
        run.drive[i] = in.drive;
    }
    planCoefficients (run);
}

void VoiceFilter::plan (const VoiceFilterInput* input, int count, Run& run) noexcept
{
    planFrom (count, run, [input] (int i) -> const VoiceFilterInput& { return input[i]; });
}

void VoiceFilter::plan (float envelopeAmount, float drive, const float* envelopeLevels, int count, Run& run) noexcept
{
    planFrom (count, run,
              [=] (int i)
              {
                  VoiceFilterInput in;
                  in.envelopeAmount = envelopeAmount;
                  in.envelopeLevel = envelopeLevels[i];
                  in.drive = drive;
                  return in;
              });
}

// With the settings in place: a run on one algorithm of the state-variable family or on TPT gets
// its coefficients; any other run stays unplanned.
void VoiceFilter::planCoefficients (Run& run) noexcept
{
    for (int i = 1; i < run.entries; ++i)
        if (run.settings[i].type != run.settings[0].type)
            return;

    const auto path = pathOf (run.settings[0].type);
    if (path == Path::stateVariable)
    {
        enterPath (path);
        planStateVariable (run);
    }
    else if (path == Path::tpt)
    {
        enterPath (path);
        planTpt (run);
    }
}

void VoiceFilter::render (double* x, const Run& run) noexcept
{
    if (run.loop == Loop::none)
    {
        for (int i = 0; i < run.count; ++i)
            x[i] = processWith (x[i], run.settings[i * run.stride], run.drive[i]);
        return;
    }
    VoiceFilter* self = this;
    const Run* runs = &run;
    runSideBySide (&self, &runs, &x, 1);
}

// The tangents (and the stable loop's sines) of a run's cutoffs: once when the cutoff holds, from the
// cache; otherwise for every sample, leaving the cache at the last one.
void VoiceFilter::cutoffCoefficients (const SampleSettings* settings, int count, double* tangents,
                                      double* stableSines) noexcept
{
    const double first = settings[0].fc;
    bool held = true;
    for (int i = 1; i < count; ++i)
        held = held && settings[i].fc == first;

    if (held)
    {
        const double g = tanOfCutoff (first);
        std::fill (tangents, tangents + count, g);
        std::fill (stableSines, stableSines + count, stableSinValue);
        return;
    }

    for (int i = 0; i < count; ++i)
    {
        const auto c = FilterCoefficients::ofCutoff (settings[i].fc, sampleRate);
        tangents[i] = c.tan;
        stableSines[i] = c.stableSin;
    }
    tanKey = settings[count - 1].fc;
    tanValue = tangents[count - 1];
    stableSinValue = stableSines[count - 1];
}

void VoiceFilter::planStateVariable (Run& run) noexcept
{
    const int count = run.entries;
    double g[maxRunLength], stableSines[maxRunLength];
    cutoffCoefficients (run.settings, count, g, stableSines);

    for (int i = 0; i < count; ++i)
    {
        const auto& settings = run.settings[i];
        auto& c = run.stateVariable[i];
        c.g = g[i];
        c.h = FilterCoefficients::cascadeGain (g[i]);
        c.f = selfOscillates (settings.r) ? sinOfCutoff (settings.fc) : stableSines[i];
        c.q = stateVariableDamping (settings.r);
    }
    cascadeKey = g[count - 1];
    cascadeValue = run.stateVariable[count - 1].h;
    run.loop = Loop::stateVariable;
}

void VoiceFilter::planTpt (Run& run) noexcept
{
    const int count = run.entries;
    double g[maxRunLength], stableSines[maxRunLength];
    cutoffCoefficients (run.settings, count, g, stableSines);
    for (int i = 0; i < count; ++i)
        run.tpt[i] = tptCoefficients (g[i], run.settings[i].r, run.settings[i].fb);
    run.loop = Loop::tpt;
}

template <int lanes>
void VoiceFilter::stateVariableLanes (VoiceFilter* const* filters, const Run* const* runs, double* const* x) noexcept
{
    StateVariableState s[(std::size_t) lanes];
    for (int l = 0; l < lanes; ++l)
    {
        const auto& f = *filters[l];
        s[l] = { f.svfLow, f.svfBand, f.cascade1a, f.cascade2a, f.cascade1b, f.cascade2b };
    }

    const int count = runs[0]->count;
    for (int i = 0; i < count; ++i)
        for (int l = 0; l < lanes; ++l)
        {
            const auto& run = *runs[l];
            const int j = i * run.stride;
            const auto& settings = run.settings[j];
            x[l][i] = stateVariableStep (x[l][i], settings.r, settings.fb, run.stateVariable[j], settings.type, s[l]);
        }

    for (int l = 0; l < lanes; ++l)
    {
        auto& f = *filters[l];
        f.svfLow = s[l].low;
        f.svfBand = s[l].band;
        f.cascade1a = s[l].cascade1a;
        f.cascade2a = s[l].cascade2a;
        f.cascade1b = s[l].cascade1b;
        f.cascade2b = s[l].cascade2b;
    }
}

template <int lanes>
void VoiceFilter::tptLanes (VoiceFilter* const* filters, const Run* const* runs, double* const* x) noexcept
{
    double t1[(std::size_t) lanes], t2[(std::size_t) lanes];
    for (int l = 0; l < lanes; ++l)
    {
        t1[l] = filters[l]->tpt1;
        t2[l] = filters[l]->tpt2;
    }

    const int count = runs[0]->count;
    for (int i = 0; i < count; ++i)
        for (int l = 0; l < lanes; ++l)
            x[l][i] = tptStep (x[l][i], runs[l]->tpt[i * runs[l]->stride], t1[l], t2[l]);

    for (int l = 0; l < lanes; ++l)
    {
        filters[l]->tpt1 = t1[l];
        filters[l]->tpt2 = t2[l];
    }
}

// Up to four loops at a time: enough independent chains to cover one chain's latency, few enough
// that their states stay in registers.
void VoiceFilter::runSideBySide (VoiceFilter* const* filters, const Run* const* runs, double* const* x,
                                 int numFilters) noexcept
{
    constexpr int maxLanes = 4;
    for (int first = 0; first < numFilters; first += maxLanes)
    {
        const int lanes = std::min (maxLanes, numFilters - first);
        const auto* f = filters + first;
        const auto* r = runs + first;
        const auto* y = x + first;
        const bool tpt = r[0]->loop == Loop::tpt;
        switch (lanes)
        {
            case 1: tpt ? tptLanes<1> (f, r, y) : stateVariableLanes<1> (f, r, y); break;
            case 2: tpt ? tptLanes<2> (f, r, y) : stateVariableLanes<2> (f, r, y); break;
            case 3: tpt ? tptLanes<3> (f, r, y) : stateVariableLanes<3> (f, r, y); break;
            default: tpt ? tptLanes<4> (f, r, y) : stateVariableLanes<4> (f, r, y); break;
        }
    }
}
