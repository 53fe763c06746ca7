#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "processor/PresetDocument.h"
#include "support/BankRender.h"
#include "support/SignalMeasures.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

// The factory bank played through the whole processor. Every preset plays a short phrase that
// suits its category; the audio must be finite, audible and under the limiter's ceiling, and it
// must show the traits that make a bass a bass, a pad a pad, and so on. The traits are measured
// on the audio, never read from the parameters, so a recipe that looks right on paper but sounds
// wrong through the engine fails here.
//
// Every preset plays as several strikes, each with its own random start phases
// (bankRender::strikeCount): every strike must play cleanly and in character, and the loudness
// holds for the median strike and for the loudest and softest one.
//
// TARNWICK_BANK_LEVELS=1 prints every preset's loudness (K-weighted, relative to "INIT - Default")
// and the measures behind the traits. The level trims of scripts/make_factory_bank.py come from
// the bank report (scripts/bank_report.sh), which plays each preset over its full phrase.

namespace
{
constexpr double rate = 48000.0;
constexpr float limiterCeiling = 0.891f;
constexpr double windowSeconds = 0.02;

enum Trait : unsigned
{
    lowEnergy = 1u << 0, // most of the energy below 500 Hz
    decays = 1u << 1, // falls well below its start while the key is still down
    softens = 1u << 2, // falls while held, less than a pluck
    slowAttack = 1u << 3, // quiet at 50 ms, full by about one second
    fastAttack = 1u << 4, // speaks within the first 50 ms
    sustains = 1u << 5, // holds its level while the key is down
    ringsOn = 1u << 6, // still sounds well after the key is let go
    severalOnsets = 1u << 7, // one held chord plays a stream of notes
};

// What each category plays, and what it must show. Notes are the keys pressed (basses sit an
// octave down through their own octave setting, so C3 sounds C2). Pads, drones and effects are
// held as long as a player holds them (4-5 s): their loudness only means something once their
// slow attacks have arrived.
struct CategoryPlan
{
    const char* prefix;
    std::vector<int> notes;
    double holdSeconds;
    double tailSeconds;
    unsigned traits;
};

const CategoryPlan plans[] = {
    { "INIT", { 60 }, 1.0, 0.3, fastAttack | sustains },
    { "BASS", { 48 }, 1.0, 0.2, lowEnergy | fastAttack },
    { "LEAD", { 72 }, 1.0, 0.3, fastAttack | sustains },
    { "PAD", { 60, 64, 67 }, 4.5, 0.5, slowAttack | ringsOn },
    { "PLUCK", { 60 }, 0.9, 0.2, fastAttack | decays },
    { "KEYS", { 60, 64, 67 }, 1.2, 0.3, fastAttack | softens },
    { "ORGAN", { 60, 64, 67 }, 1.0, 0.3, fastAttack | sustains },
    { "BRASS", { 60, 64, 67 }, 1.0, 0.3, sustains },
    { "BELL", { 72 }, 0.25, 1.0, fastAttack | ringsOn },
    { "ARP", { 60, 63, 67 }, 2.0, 0.0, severalOnsets },
    { "DRONE", { 48, 52, 55, 60 }, 5.0, 0.3, slowAttack | sustains },
    { "PERC", { 60 }, 0.5, 0.1, fastAttack | decays },
    { "FX", { 60 }, 4.0, 0.3, 0 },
};

const CategoryPlan& planFor (const juce::String& name)
{
    for (const auto& plan : plans)
        if (name.startsWith (juce::String (plan.prefix) + " - "))
            return plan;
    static const CategoryPlan unknown{ "?", { 60 }, 1.0, 0.3, 0 };
    return unknown;
}

using bankRender::Rendered;

//==============================================================================
// Measures.

std::vector<float> mid (const Rendered& r)
{
    std::vector<float> m (r.left.size());
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = 0.5f * (r.left[i] + r.right[i]);
    return m;
}

double rmsOf (const std::vector<float>& x, size_t from, size_t to)
{
    to = std::min (to, x.size());
    if (to <= from)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (to - from));
}

double rmsAt (const std::vector<float>& x, double fromSeconds, double toSeconds)
{
    return rmsOf (x, (size_t) (fromSeconds * rate), (size_t) (toSeconds * rate));
}

// Level of consecutive 20 ms windows from the start.
std::vector<double> windowLevels (const std::vector<float>& x, size_t to)
{
    const auto w = (size_t) (windowSeconds * rate);
    std::vector<double> levels;
    for (size_t start = 0; start + w <= to; start += w)
        levels.push_back (rmsOf (x, start, start + w));
    return levels;
}

double decibels (double level) { return 20.0 * std::log10 (std::max (level, 1.0e-9)); }

using bankRender::Biquad;

// Share of the energy below 500 Hz (two Butterworth sections at 500 Hz, a fourth-order slope).
double lowEnergyShare (const std::vector<float>& x, size_t to)
{
    auto makeLowPass = [] (double q)
    {
        const auto w0 = juce::MathConstants<double>::twoPi * 500.0 / rate;
        const auto alpha = std::sin (w0) / (2.0 * q);
        const auto cosW = std::cos (w0);
        const auto a0 = 1.0 + alpha;
        return Biquad{ (1.0 - cosW) / 2.0 / a0, (1.0 - cosW) / a0, (1.0 - cosW) / 2.0 / a0, -2.0 * cosW / a0,
                       (1.0 - alpha) / a0 };
    };
    auto first = makeLowPass (0.5412);
    auto second = makeLowPass (1.3066);
    double low = 0.0, all = 0.0;
    for (size_t i = 0; i < std::min (to, x.size()); ++i)
    {
        const auto y = second.process (first.process (x[i]));
        low += y * y;
        all += (double) x[i] * x[i];
    }
    return all > 0.0 ? low / all : 0.0;
}

// Note starts, by spectral flux: how much the log-magnitude spectrum grows from one 10 ms frame
// to the next. A new note (or a new pitch) lights up new bins even while the previous note still
// rings in the echo, where a level envelope shows hardly a dip; the log makes the measure
// independent of the preset's level. A start is a flux peak, the largest within 40 ms either side,
// that stands well above the flux around it (the local median takes out slow, steady motion).
std::vector<double> onsetStrengths (const std::vector<float>& x, size_t to)
{
    constexpr int order = 10;
    constexpr size_t frame = 1u << order;
    const auto hop = (size_t) (0.01 * rate);
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window (frame, juce::dsp::WindowingFunction<float>::hann, false);

    const auto bins = frame / 2 + 1;
    std::vector<float> data (2 * frame), previous (bins, 0.0f);
    std::vector<double> flux;
    for (size_t start = 0; start + frame <= std::min (to, x.size()); start += hop)
    {
        std::fill (data.begin(), data.end(), 0.0f);
        std::copy (x.begin() + (long) start, x.begin() + (long) (start + frame), data.begin());
        window.multiplyWithWindowingTable (data.data(), frame);
        fft.performFrequencyOnlyForwardTransform (data.data());
        double rise = 0.0;
        for (size_t bin = 0; bin < bins; ++bin)
        {
            // 1 at a sine of amplitude 1e-2
            const auto level = std::log1p (data[bin] * 400.0f / (float) frame);
            rise += std::max (0.0f, level - previous[bin]);
            previous[bin] = level;
        }
        flux.push_back (rise / (double) bins);
    }

    constexpr int reach = 4, medianReach = 15;
    std::vector<double> peaks;
    for (int i = 0; i < (int) flux.size(); ++i)
    {
        bool isPeak = true;
        for (int j = std::max (0, i - reach); isPeak && j <= std::min ((int) flux.size() - 1, i + reach); ++j)
            isPeak = j == i || (j < i ? flux[(size_t) j] < flux[(size_t) i] : flux[(size_t) j] <= flux[(size_t) i]);
        if (! isPeak)
            continue;
        std::vector<double> around (flux.begin() + std::max (0, i - medianReach),
                                    flux.begin() + std::min ((int) flux.size(), i + medianReach + 1));
        std::nth_element (around.begin(), around.begin() + (long) around.size() / 2, around.end());
        peaks.push_back (flux[(size_t) i] - around[around.size() / 2]);
    }
    std::sort (peaks.rbegin(), peaks.rend());
    return peaks;
}

// Onsets: peaks of at least 30 % of the strongest (the first note's start), and not lost in the
// floor.
int countOnsets (const std::vector<double>& strengths)
{
    if (strengths.empty())
        return 0;
    const auto threshold = std::max (0.02, 0.3 * strengths.front());
    return (int) std::count_if (strengths.begin(), strengths.end(), [&] (double s) { return s >= threshold; });
}

struct Measures
{
    double peak = 0.0;
    bool finite = true;
    double heldRms = 0.0;
    double loudness = -120.0; // K-weighted, loudest 400 ms of the phrase
    double lowShare = 0.0;
    double early = 0.0; // 10..50 ms
    double at50ms = 0.0; // 40..60 ms
    double at1s = 0.0; // 0.9..1.1 s (or the end of the hold)
    double loudestWindow = 0.0;
    double endOfHold = 0.0; // the last 200 ms of the hold
    double afterRelease = 0.0; // 0.3..0.5 s after the keys are let go
    int onsets = 0;
    double settledRms = 0.0;
    double dcShare = 0.0; // DC over RMS of the settled part of the hold
    double dcOfHeld = 0.0; // the same DC over the RMS of the whole hold
};

Measures measure (const Rendered& r)
{
    Measures m;
    for (const auto* channel : { &r.left, &r.right })
        for (auto s : *channel)
        {
            m.finite = m.finite && std::isfinite (s);
            m.peak = std::max (m.peak, (double) std::abs (s));
        }

    const auto x = mid (r);
    const auto held = r.heldSamples;
    const auto heldSeconds = (double) held / rate;
    const auto levels = windowLevels (x, held);

    m.heldRms = rmsOf (x, 0, held);
    m.loudness = bankRender::loudestMomentLoudness (r.left, r.right);
    m.lowShare = lowEnergyShare (x, held);
    m.early = rmsAt (x, 0.01, 0.05);
    m.at50ms = rmsAt (x, 0.04, 0.06);
    m.at1s = rmsAt (x, std::min (0.9, heldSeconds - 0.2), std::min (1.1, heldSeconds));
    m.loudestWindow = levels.empty() ? 0.0 : *std::max_element (levels.begin(), levels.end());
    m.endOfHold = rmsAt (x, heldSeconds - 0.2, heldSeconds);
    m.afterRelease = rmsAt (x, heldSeconds + 0.3, heldSeconds + 0.5);
    m.onsets = countOnsets (onsetStrengths (x, held));

    // DC where the sound is held and the output's DC blocker has settled from the note starts:
    // from 0.4 s (or the hold's second half, when shorter) to the end of the hold.
    const auto settled = std::min ((size_t) (0.4 * rate), held / 2);
    m.settledRms = rmsOf (x, settled, held);
    const auto dc = std::abs (audioMeasures::dcLevel (x, settled, held));
    m.dcShare = dc / std::max (m.settledRms, 1.0e-12);
    m.dcOfHeld = dc / std::max (m.heldRms, 1.0e-12);
    return m;
}

struct BankSound
{
    juce::String name;
    const CategoryPlan* plan = nullptr;
    std::vector<Measures> strikes;

    bankRender::OverStrikes loudness() const
    {
        bankRender::OverStrikes over;
        for (const auto& m : strikes)
            over.values.push_back (m.loudness);
        return over;
    }
};

// Every preset rendered once per strike and measured.
std::vector<BankSound> renderBank()
{
    const auto records = readFactoryPresets();
    std::vector<BankSound> sounds ((size_t) records.size());
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        sounds[i].name = presetRecordName (records[(int) i]);
        sounds[i].plan = &planFor (sounds[i].name);
        sounds[i].strikes.resize ((size_t) bankRender::strikeCount);
    }
    bankRender::forEachPresetInParallel (
        [&sounds] (size_t i, int strike, const juce::var&, SynthAudioProcessor& player)
        {
            const auto& plan = *sounds[i].plan;
            sounds[i].strikes[(size_t) strike] =
                measure (bankRender::play (player, plan.notes, plan.holdSeconds, plan.tailSeconds));
        });
    return sounds;
}

double relativeDb (double level, double reference) { return decibels (level) - decibels (reference); }

// The median strike's loudness, then strike 0's measures.
void printLevelTable (const std::vector<BankSound>& sounds)
{
    const auto reference = sounds.front().loudness().median();
    std::printf ("%-34s %7s %7s %7s %6s %6s %6s %6s %6s %4s %7s\n", "preset", "loud", "heldRms", "peak", "low", "50ms",
                 "end", "tail", "early", "ons", "dc%");
    for (const auto& s : sounds)
    {
        const auto& m = s.strikes.front();
        std::printf ("%-34s %+7.1f %7.1f %7.1f %6.2f %+6.1f %+6.1f %+6.1f %+6.1f %4d %7.3f\n", s.name.toRawUTF8(),
                     s.loudness().median() - reference, decibels (m.heldRms), decibels (m.peak), m.lowShare,
                     relativeDb (m.at50ms, m.at1s), relativeDb (m.endOfHold, m.loudestWindow),
                     relativeDb (m.afterRelease, m.loudestWindow), relativeDb (m.early, m.loudestWindow), m.onsets,
                     100.0 * m.dcShare);
    }
}

void expectPlaysCleanly (const juce::String& name, const Measures& m)
{
    EXPECT_TRUE (m.finite) << name;
    EXPECT_GT (decibels (m.heldRms), -40.0) << name << " is (nearly) silent";
    EXPECT_LE (m.peak, limiterCeiling) << name;
}

// The drive shapes' DC is taken out before the effects and the grit's after it: what is left of
// a DC that follows the envelopes, the LFOs and a chord's beating stays below 0.1 % of the level.
// A sound that dies away while held is compared with its level over the hold: its faint end is
// no level to compare with.
void expectNoDc (const juce::String& name, const Measures& m)
{
    const bool diesAway = relativeDb (m.endOfHold, m.loudestWindow) < -20.0;
    EXPECT_LT (diesAway ? m.dcOfHeld : m.dcShare, 1.0e-3) << name << ": DC at the output";
}

// Presets of one bank play at about one loudness, so switching presets never jumps by much.
// Percussion and effects may stand out by character. Neither the median strike nor the loudest or
// softest one leaves the range.
void expectMatchedLoudness (const BankSound& s, double reference)
{
    const juce::String prefix (s.plan->prefix);
    const auto spread = (prefix == "PERC" || prefix == "FX") ? 8.0 : 5.0;
    const auto loudness = s.loudness();
    EXPECT_NEAR (loudness.median(), reference, spread) << s.name << " (median strike)";
    EXPECT_NEAR (loudness.lowest(), reference, spread) << s.name << " (softest strike)";
    EXPECT_NEAR (loudness.highest(), reference, spread) << s.name << " (loudest strike)";
}

void expectCategoryTraits (const juce::String& n, const CategoryPlan& plan, const Measures& m)
{
    const auto traits = plan.traits;

    if (traits & lowEnergy)
    {
        EXPECT_GE (m.lowShare, 0.5) << n << ": energy below 500 Hz";
    }
    if (traits & fastAttack)
    {
        EXPECT_GE (relativeDb (m.early, m.loudestWindow), -12.0) << n << ": speaks late";
    }
    if (traits & slowAttack)
    {
        EXPECT_LE (relativeDb (m.at50ms, m.at1s), -9.0) << n << ": attack too quick";
    }
    if (traits & sustains)
    {
        EXPECT_GE (relativeDb (m.endOfHold, m.loudestWindow), -9.0) << n << ": fades while held";
    }
    if (traits & decays)
    {
        EXPECT_LE (relativeDb (m.endOfHold, m.loudestWindow), -12.0) << n << ": does not decay";
    }
    if (traits & softens)
    {
        EXPECT_LE (relativeDb (m.endOfHold, m.loudestWindow), -2.0) << n << ": does not soften";
    }
    if (traits & ringsOn)
    {
        EXPECT_GE (relativeDb (m.afterRelease, m.loudestWindow), -20.0) << n << ": stops short";
    }
    if (traits & severalOnsets)
    {
        EXPECT_GE (m.onsets, 4) << n << ": onsets from one held chord";
    }
}

// One test renders the bank once, every strike (each test runs in a process of its own under CTest).
TEST (FactoryBankSound, EveryPresetPlaysCleanlyAtMatchedLoudnessAndInCharacter)
{
    const auto sounds = renderBank();
    ASSERT_EQ (sounds.size(), 125u);
    if (std::getenv ("TARNWICK_BANK_LEVELS") != nullptr)
        printLevelTable (sounds);

    for (const auto& s : sounds)
    {
        ASSERT_STRNE (s.plan->prefix, "?") << s.name << ": no category";
        for (size_t strike = 0; strike < s.strikes.size(); ++strike)
        {
            const auto name = s.name + " (strike " + juce::String ((int) strike) + ")";
            const auto& m = s.strikes[strike];
            expectPlaysCleanly (name, m);
            expectNoDc (name, m);
            expectCategoryTraits (name, *s.plan, m);
        }
        expectMatchedLoudness (s, sounds.front().loudness().median());
    }
}
} // namespace
