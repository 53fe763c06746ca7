// The factory bank report: every preset rendered with its category's phrase as several strikes
// (each with its own random start phases), one row of figures per preset (the median over the
// strikes and how far the strikes spread), a spectrogram per preset, and a summary per category
// (loudness against "INIT - Default", strike-to-strike spread of loudness and brightness, the
// limiter's worst strike, nearest and median pair distance against the strike floor). Run through
// scripts/bank_report.sh.
//
//   tarnwick_bank_report <output folder> [claims.json] [name|name...] [transpose]
//
// Writes <folder>/<preset>.png (strike 0) and <folder>/levels.tsv (name, median loudness relative
// to "INIT - Default"), which scripts/make_factory_bank.py --retrim reads; played with a name list
// it writes only those presets' levels, and --retrim leaves the others' trims alone.

#include "support/BankRender.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace
{
using bankRender::Analysis;
using bankRender::OverStrikes;
using bankRender::Strikes;

// Splits a name at its first " - ": "Bass - Deep Round" gives category "Bass" and title "Deep
// Round". A name without the separator is all category and has an empty title.
juce::String category (const juce::String& name) { return name.upToFirstOccurrenceOf (" - ", false, false); }
juce::String title (const juce::String& name) { return name.fromFirstOccurrenceOf (" - ", false, false); }

// Levels are floored at 1e-9, so silence reads -180 dB instead of taking the log of zero; a level
// of 0.5 gives about -6.0 dB.
double decibels (double level) { return 20.0 * std::log10 (std::max (level, 1.0e-9)); }

// Frames with no pitch (0 or below) are dropped and the rest are sorted. The median and the 10th
// and 90th percentiles are then read by index, so with 10 found values they are found[5], found[1]
// and found[9].
juce::String pitchTrack (const Analysis& a)
{
    std::vector<double> found;
    for (auto hz : a.pitch)
        if (hz > 0.0)
            found.push_back (hz);
    if (found.empty())
        return "-";
    std::sort (found.begin(), found.end());
    return juce::String (found[found.size() / 2], 1) + " (" + juce::String (juce::roundToInt (found[found.size() / 10]))
        + "-" + juce::String (juce::roundToInt (found[found.size() * 9 / 10])) + ")";
}

juce::String pitchOffsets (const bankRender::Probe& probe)
{
    juce::String text;
    // A missing offset (NaN) prints as "-", padded to the same five characters as a number so the
    // columns stay aligned.
    for (auto offset : probe.pitchOffsets)
        text << (std::isnan (offset) ? juce::String ("   -") : juce::String (offset, 1).paddedLeft (' ', 5)) << " ";
    return text;
}

// Everything the report prints of one preset.
struct Row
{
    // loudness and centroid hold one value per strike; the report prints their median and their
    // spread.
    OverStrikes loudness, centroid;
    // Features that pairDistances compares between two presets and selfDistances compares within
    // one.
    std::vector<bankRender::PairFeatures> features;
    OverStrikes selfDistance;
};

double matchedLoudness (const Analysis& a) { return a.matchedLoudness(); }
// Brightness is taken over the held part only, frames 0 up to heldFrames.
double heldCentroid (const Analysis& a) { return a.centroid (0, a.heldFrames()); }

// What switching the preset's modulators off changes, median and lowest strike, against how far
// two strikes lie apart (dB); "-" for a preset without any.
juce::String modulationEffect (const OverStrikes& effect, const OverStrikes& floor)
{
    // An empty list means the preset had no modulators to switch off. Otherwise the text reads
    // "median/lowest >floor", for example "4.2/3.1 >0.8".
    if (effect.values.empty())
        return "-";
    return juce::String (effect.median(), 1) + "/" + juce::String (effect.lowest(), 1) + " >"
        + juce::String (floor.median(), 1);
}

void printRows (const std::vector<Strikes>& bank, const std::vector<Row>& rows,
                const std::vector<OverStrikes>& modulation, const std::vector<bankRender::Probe>& probes)
{
    // Loudness is printed relative to the first row's median, so the first preset's strikes set
    // the zero point.
    const auto reference = rows.front().loudness.median();
    std::printf ("figures over %d strikes: median, then the strikes' spread (range in dB, ratio in brightness) or "
                 "the worst strike\n",
                 bankRender::strikeCount);
    // The header widths match the field widths of the row format below, so a column added to one
    // needs the same width in the other.
    std::printf ("%-32s %6s %5s %6s %7s %5s %6s %6s %5s %5s %5s %9s %5s %5s %5s %5s %-14s %5s  %-17s %s\n", "preset",
                 "loud", "+-", "peak", "centr", "x", "att", "decay", "corr", "dc%", "lim", "chord", "vel", "vel-",
                 "veldB", "C6nh", "mod/min >strk", "self", "pitch C2 C3 C5 st", "pitch Hz median (10-90 %)");
    for (size_t i = 0; i < bank.size(); ++i)
    {
        // A preset with no strikes prints no row.
        if (bank[i].empty())
            continue;
        const auto& strikes = bank[i];
        const auto& a = strikes.front();
        const auto& p = probes[i];
        const auto& row = rows[i];
        // Gives the median over the strikes of one per-strike figure; peak and limiter reduction
        // use the highest strike instead, to show the worst case.
        const auto over = [&strikes] (const std::function<double (const Analysis&)>& f)
        { return bankRender::overStrikes (strikes, f).median(); };
        std::printf (
            "%-32s %+6.1f %5.1f %6.1f %7.0f %5.2f %6.3f %6.2f %5.2f %5.2f %5.1f %4.1f/%4.1f %5.2f %5.2f %+5.1f %5.0f "
            "%-14s %5.1f  %-17s %s\n",
            a.name.toRawUTF8(), row.loudness.median() - reference, row.loudness.range(),
            decibels (bankRender::overStrikes (strikes, [] (const Analysis& x) { return x.peak; }).highest()),
            row.centroid.median(), row.centroid.ratio(), over ([] (const Analysis& x) { return x.attackSeconds(); }),
            over ([] (const Analysis& x) { return x.decaySeconds(); }),
            over ([] (const Analysis& x) { return x.correlation; }),
            100.0 * over ([] (const Analysis& x) { return x.dcShare; }),
            bankRender::overStrikes (strikes, [] (const Analysis& x) { return x.limiterReductionDb; }).highest(),
            p.chordLimiterDb.median(), p.chordLimiterDb.highest(), p.velocityBrightening().median(),
            p.velocityBrightening().lowest(), p.velocityLevelDb().median(), p.highNonHarmonicDb,
            modulationEffect (modulation[i], bankRender::strikeToStrikeDb (strikes)).toRawUTF8(),
            row.selfDistance.median(), pitchOffsets (p).toRawUTF8(), pitchTrack (a).toRawUTF8());
    }
}

// A pair distance over strikes: median / lowest strike.
juce::String medianAndLowest (const OverStrikes& d)
{
    return juce::String (d.median(), 1) + " / " + juce::String (d.lowest(), 1);
}

void printSummary (const std::vector<Strikes>& bank, const std::vector<Row>& rows,
                   const std::vector<bankRender::Probe>& probes)
{
    const auto reference = rows.front().loudness.median();
    // The std::map prints categories in sorted order and lists each category's members in bank
    // order.
    std::map<juce::String, std::vector<size_t>> groups;
    for (size_t i = 0; i < bank.size(); ++i)
        if (! bank[i].empty())
            groups[category (bank[i].front().name)].push_back (i);

    std::printf ("\nper category: loudness against INIT (median of strikes), the widest strike-to-strike spread of "
                 "loudness (dB) and brightness (x), the limiter's worst strike, velocity brightening (median), "
                 "pair distances (median over strikes) against the strike floor (a preset against itself)\n");
    std::printf ("%-6s %5s %14s %6s %6s %6s %11s %6s %7s %6s %6s  %s\n", "group", "count", "loudness", "+-", "x",
                 "limit", "vel ratio", "pitch", "nearest", "median", "floor", "nearest pair");
    for (const auto& [name, members] : groups)
    {
        // The start values lose to the first member: lo and hi are overwritten at once, ratio
        // starts at 1 (no spread) and velHi at 0.
        double lo = 1.0e9, hi = -1.0e9, spread = 0.0, ratio = 1.0, limit = 0.0, velLo = 1.0e9, velHi = 0.0;
        double nearest = 1.0e9;
        std::vector<double> distances, floors;
        int offKey = 0;
        juce::String pair = "-";
        for (size_t m = 0; m < members.size(); ++m)
        {
            const auto i = members[m];
            const auto& p = probes[i];
            limit = std::max (limit, p.chordLimiterDb.highest());
            velLo = std::min (velLo, p.velocityBrightening().median());
            velHi = std::max (velHi, p.velocityBrightening().median());
            // Counts, over all members of the group, the pitch probes that found no pitch or
            // missed by more than 0.5.
            for (auto offset : p.pitchOffsets)
                offKey += std::isnan (offset) || std::abs (offset) > 0.5 ? 1 : 0;
            lo = std::min (lo, rows[i].loudness.median() - reference);
            hi = std::max (hi, rows[i].loudness.median() - reference);
            spread = std::max (spread, rows[i].loudness.range());
            ratio = std::max (ratio, rows[i].centroid.ratio());
            floors.push_back (rows[i].selfDistance.median());
            // Starting n at m+1 visits each unordered pair once, so a category of 4 presets gives
            // 6 distances.
            for (size_t n = m + 1; n < members.size(); ++n)
            {
                const auto j = members[n];
                const auto d = bankRender::pairDistances (rows[i].features, rows[j].features).median();
                distances.push_back (d);
                if (d < nearest)
                {
                    nearest = d;
                    pair = title (bank[i].front().name) + " / " + title (bank[j].front().name);
                }
            }
        }
        // A one-member category has no distances, so nearest prints as 0 and the pair stays "-".
        const auto median = OverStrikes{ distances }.median();
        std::printf ("%-6s %5d %+6.1f..%+5.1f %6.1f %6.2f %6.1f %5.2f-%5.2f %6d %7.2f %6.2f %6.2f  %s\n",
                     name.toRawUTF8(), (int) members.size(), lo, hi, spread, ratio, limit, velLo, velHi, offKey,
                     distances.empty() ? 0.0 : nearest, median, OverStrikes{ floors }.median(), pair.toRawUTF8());
    }

    // Every pair of a category, nearest first, for finding the presets that sound alike.
    struct Pair
    {
        OverStrikes distance;
        // The larger of the two presets' median self-distances.
        double floor;
        juce::String names;
    };
    std::vector<Pair> pairs;
    for (const auto& [name, members] : groups)
        for (size_t m = 0; m < members.size(); ++m)
            for (size_t n = m + 1; n < members.size(); ++n)
            {
                const auto i = members[m], j = members[n];
                // The label gives the category once, as in "Bass - Deep / Round".
                pairs.push_back ({ bankRender::pairDistances (rows[i].features, rows[j].features),
                                   std::max (rows[i].selfDistance.median(), rows[j].selfDistance.median()),
                                   bank[i].front().name + " / " + title (bank[j].front().name) });
            }
    // Sorted by median distance, nearest first, across all categories; only the first 80 are
    // printed.
    std::sort (pairs.begin(), pairs.end(),
               [] (const Pair& x, const Pair& y) { return x.distance.median() < y.distance.median(); });
    std::printf ("\nnearest pairs (distance median / lowest strike, dB; floor: the farther apart of the two presets' "
                 "own strikes, median)\n");
    for (size_t i = 0; i < std::min<size_t> (80, pairs.size()); ++i)
        std::printf ("%-13s floor %5.2f  %s\n", medianAndLowest (pairs[i].distance).toRawUTF8(), pairs[i].floor,
                     pairs[i].names.toRawUTF8());
}

// Also writes claims.tsv (name, median measured value), which scripts/make_factory_bank.py
// --rebound reads to set each claim's bound from what its preset measures.
void printClaims (const std::vector<Strikes>& bank, const juce::File& file, const juce::File& folder)
{
    juce::String measured;
    std::printf ("\n%-32s %-6s %9s %9s %9s  %s\n", "preset", "claim", "median", "lowest", "highest", "promise");
    // Each claim is matched to presets by exact full name; a claim whose preset was not rendered
    // prints nothing and records nothing.
    for (const auto& claim : bankRender::readClaims (file))
        for (const auto& strikes : bank)
            if (! strikes.empty() && strikes.front().name == claim.name)
            {
                const auto value = bankRender::measureClaim (strikes, claim);
                const auto kept = [&claim] (double v) { return v >= claim.atLeast && v <= claim.atMost; };
                // The verdict is FAILS when the median lies outside [atLeast, atMost], ok when the
                // lowest and highest strikes are inside too, and some otherwise. With bounds 0..1,
                // a median of 0.5 and a highest of 1.2, the verdict is some.
                const auto verdict = ! kept (value.median())          ? "FAILS"
                    : kept (value.lowest()) && kept (value.highest()) ? "ok"
                                                                      : "some";
                measured << claim.name << "\t" << juce::String (value.median(), 6) << "\n";
                std::printf ("%-32s %-6s %9.3f %9.3f %9.3f  %s\n", claim.name.toRawUTF8(), verdict, value.median(),
                             value.lowest(), value.highest(), claim.text.toRawUTF8());
            }
    // The file is replaced on every run that reads claims, even when no claim matched.
    folder.getChildFile ("claims.tsv").replaceWithText (measured);
}
} // namespace

int main (int argc, char** argv)
{
    // Declared first, so the framework stays initialised until every framework object below has
    // been destroyed.
    juce::ScopedJuceInitialiser_GUI juceInit;
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <output folder> [claims.json]\n", argv[0]);
        return 2;
    }
    // A relative folder resolves against the working directory, and createDirectory makes it if it
    // is missing.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    // A third argument, names separated by "|", plays only the presets whose names contain one of
    // them (and "INIT - Default", the reference level).
    const auto only = juce::StringArray::fromTokens (argc > 3 ? argv[3] : "", "|", "");
    // With no third argument the list is empty and every preset is admitted; matching is by
    // case-sensitive substring.
    const bankRender::NameFilter include = [only] (const juce::String& name)
    {
        if (only.isEmpty() || name == "INIT - Default")
            return true;
        for (const auto& part : only)
            if (name.contains (part))
                return true;
        return false;
    };

    // A fourth argument plays every phrase that many semitones higher (negative: lower).
    const auto transpose = argc > 4 ? juce::String (argv[4]).getIntValue() : 0;
    // A fourth argument that is not a number gives getIntValue's 0, which means no transpose.
    const auto bank = bankRender::renderBank (transpose, include);
    const auto modulation = bankRender::modulationEffects (bank, transpose);
    // The probes take the name filter but not the transpose.
    const auto probes = bankRender::probeBank (include);

    // rows is indexed like bank; entries for presets without strikes stay default and every
    // printer skips them.
    std::vector<Row> rows (bank.size());
    for (size_t i = 0; i < bank.size(); ++i)
        if (! bank[i].empty())
        {
            rows[i].loudness = bankRender::overStrikes (bank[i], matchedLoudness);
            rows[i].centroid = bankRender::overStrikes (bank[i], heldCentroid);
            rows[i].features = bankRender::pairFeatures (bank[i]);
            rows[i].selfDistance = bankRender::selfDistances (rows[i].features);
        }

    printRows (bank, rows, modulation, probes);
    printSummary (bank, rows, probes);
    // An empty second argument skips the claims, so a name list can be given as the third argument
    // without a claims file.
    if (argc > 2 && juce::String (argv[2]).isNotEmpty())
        printClaims (bank, juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]), folder);

    juce::String levels;
    for (size_t i = 0; i < bank.size(); ++i)
    {
        if (bank[i].empty())
            continue;
        const auto& a = bank[i].front();
        // The same relative level as the loud column, written with two decimals for the retrim
        // script.
        levels << a.name << "\t" << juce::String (rows[i].loudness.median() - rows.front().loudness.median(), 2)
               << "\n";
        // Spaces become underscores in the image name, so "INIT - Default" is written as
        // INIT_-_Default.png.
        bankRender::writeSpectrogram (a, folder.getChildFile (a.name.replaceCharacters (" ", "_") + ".png"));
    }
    folder.getChildFile ("levels.tsv").replaceWithText (levels);
    std::printf ("\nspectrograms (strike 0) and levels.tsv in %s\n", folder.getFullPathName().toRawUTF8());
    return 0;
}
