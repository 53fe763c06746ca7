// The factory bank report: every preset rendered with its category's phrase, one row of figures
// per preset, a spectrogram per preset, and a summary per category (loudness spread, nearest
// pair and median pair distance with its parts). Run through scripts/bank_report.sh.
//
//   tarnwick_bank_report <output folder> [claims.json] [name|name...] [transpose]
//
// Writes <folder>/<preset>.png and <folder>/levels.tsv (name, loudness relative to
// "INIT - Default"), which scripts/make_factory_bank.py --retrim reads; played with a name list it
// writes only those presets' levels, and --retrim leaves the others' trims alone.

#include "support/BankRender.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace
{
juce::String category (const juce::String& name) { return name.upToFirstOccurrenceOf (" - ", false, false); }

juce::String pitchTrack (const bankRender::Analysis& a)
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
    for (auto offset : probe.pitchOffsets)
        text << (std::isnan (offset) ? juce::String ("   -") : juce::String (offset, 1).paddedLeft (' ', 5)) << " ";
    return text;
}

// What switching the preset's modulators off changes (dB), "-" for a preset without any.
juce::String modulationEffect (const bankRender::Analysis& modulated, const bankRender::Analysis& unmodulated,
                               bool hasModulation)
{
    return hasModulation ? juce::String (bankRender::modulationEffectDb (modulated, unmodulated), 1) : "-";
}

void printRows (const std::vector<bankRender::Analysis>& bank, const std::vector<bankRender::Analysis>& unmodulated,
                const std::vector<bankRender::Probe>& probes)
{
    const auto reference = bank.front().loudness;
    const auto records = bankRender::bankRecords();
    std::printf ("%-32s %6s %6s %7s %6s %6s %5s %6s %5s %5s %5s %5s %5s %5s  %-17s %s\n", "preset", "loud", "peak",
                 "centr", "att", "decay", "corr", "dc%", "lim", "chord", "vel", "veldB", "C6nh", "mod",
                 "pitch C2 C3 C5 st", "pitch Hz median (10-90 %)");
    for (size_t i = 0; i < bank.size(); ++i)
    {
        const auto& a = bank[i];
        const auto& p = probes[i];
        if (a.name.isEmpty())
            continue;
        std::printf ("%-32s %+6.1f %6.1f %7.0f %6.3f %6.2f %5.2f %6.2f %5.1f %5.1f %5.2f %+5.1f %5.0f %5s  %-17s %s\n",
                     a.name.toRawUTF8(), a.matchedLoudness() - reference, 20.0 * std::log10 (std::max (a.peak, 1.0e-9)),
                     a.centroid (0, a.heldFrames()), a.attackSeconds(), a.decaySeconds(), a.correlation,
                     100.0 * a.dcShare, a.limiterReductionDb, p.chordLimiterDb, p.velocityBrightening(),
                     p.velocityLevelDb(), p.highNonHarmonicDb,
                     modulationEffect (a, unmodulated[i], bankRender::hasModulation (records[(int) i])).toRawUTF8(),
                     pitchOffsets (p).toRawUTF8(), pitchTrack (a).toRawUTF8());
    }
}

// A pair distance's parts: colour / envelope / centroid (dB).
juce::String partsOf (const bankRender::PairDistance& d)
{
    return juce::String (d.colourDb, 1) + " / " + juce::String (d.envelopeDb, 1) + " / "
        + juce::String (d.centroidDb, 1);
}

void printSummary (const std::vector<bankRender::Analysis>& bank, const std::vector<bankRender::Probe>& probes)
{
    const auto reference = bank.front().loudness;
    std::map<juce::String, std::vector<const bankRender::Analysis*>> groups;
    std::map<juce::String, std::vector<const bankRender::Probe*>> groupProbes;
    for (size_t i = 0; i < bank.size(); ++i)
        if (bank[i].name.isNotEmpty())
        {
            groups[category (bank[i].name)].push_back (&bank[i]);
            groupProbes[category (bank[i].name)].push_back (&probes[i]);
        }

    std::printf ("\n%-6s %5s %14s %6s %11s %6s %7s %6s %-16s  %s\n", "group", "count", "loudness", "limit", "vel ratio",
                 "pitch", "nearest", "median", "(col / env / cen)", "nearest pair");
    for (const auto& [name, members] : groups)
    {
        double lo = 1.0e9, hi = -1.0e9, limit = 0.0, velLo = 1.0e9, velHi = 0.0;
        bankRender::PairDistance nearest{ 1.0e9, 0.0, 0.0 };
        std::vector<double> distances;
        int offKey = 0;
        for (const auto* p : groupProbes[name])
        {
            limit = std::max (limit, p->chordLimiterDb);
            velLo = std::min (velLo, p->velocityBrightening());
            velHi = std::max (velHi, p->velocityBrightening());
            for (auto offset : p->pitchOffsets)
                offKey += std::isnan (offset) || std::abs (offset) > 0.5 ? 1 : 0;
        }
        juce::String pair = "-";
        for (size_t i = 0; i < members.size(); ++i)
        {
            lo = std::min (lo, members[i]->matchedLoudness() - reference);
            hi = std::max (hi, members[i]->matchedLoudness() - reference);
            for (size_t j = i + 1; j < members.size(); ++j)
            {
                const auto d = bankRender::comparePair (*members[i], *members[j]);
                distances.push_back (d.total());
                if (d.total() < nearest.total())
                {
                    nearest = d;
                    pair = members[i]->name.fromFirstOccurrenceOf (" - ", false, false) + " / "
                        + members[j]->name.fromFirstOccurrenceOf (" - ", false, false);
                }
            }
        }
        std::sort (distances.begin(), distances.end());
        const auto median = distances.empty() ? 0.0 : distances[distances.size() / 2];
        if (distances.empty())
            nearest = {};
        std::printf ("%-6s %5d %+6.1f..%+5.1f %6.1f %5.2f-%5.2f %6d %7.2f %6.2f %-16s  %s\n", name.toRawUTF8(),
                     (int) members.size(), lo, hi, limit, velLo, velHi, offKey, nearest.total(), median,
                     partsOf (nearest).toRawUTF8(), pair.toRawUTF8());
    }

    // Every pair of a category, nearest first, for finding the presets that sound alike.
    std::vector<std::pair<bankRender::PairDistance, juce::String>> pairs;
    for (const auto& [name, members] : groups)
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = i + 1; j < members.size(); ++j)
                pairs.emplace_back (bankRender::comparePair (*members[i], *members[j]),
                                    members[i]->name + " / "
                                        + members[j]->name.fromFirstOccurrenceOf (" - ", false, false));
    std::sort (pairs.begin(), pairs.end(),
               [] (const auto& x, const auto& y) { return x.first.total() < y.first.total(); });
    std::printf ("\nnearest pairs (distance: colour / envelope / centroid, dB)\n");
    for (size_t i = 0; i < std::min<size_t> (80, pairs.size()); ++i)
        std::printf ("%6.2f %-16s  %s\n", pairs[i].first.total(), partsOf (pairs[i].first).toRawUTF8(),
                     pairs[i].second.toRawUTF8());
}

// Also writes claims.tsv (name, measured value), which scripts/make_factory_bank.py --rebound
// reads to set each claim's bound from what its preset measures.
void printClaims (const std::vector<bankRender::Analysis>& bank, const juce::File& file, const juce::File& folder)
{
    juce::String measured;
    std::printf ("\n%-32s %-6s %9s  %s\n", "preset", "claim", "measured", "promise");
    for (const auto& claim : bankRender::readClaims (file))
        for (const auto& a : bank)
            if (a.name.isNotEmpty() && a.name == claim.name)
            {
                const auto value = bankRender::measureClaim (a, claim);
                const auto kept = value >= claim.atLeast && value <= claim.atMost;
                measured << a.name << "\t" << juce::String (value, 6) << "\n";
                std::printf ("%-32s %-6s %9.3f  %s\n", a.name.toRawUTF8(), kept ? "ok" : "FAILS", value,
                             claim.text.toRawUTF8());
            }
    folder.getChildFile ("claims.tsv").replaceWithText (measured);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <output folder> [claims.json]\n", argv[0]);
        return 2;
    }
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    // A third argument, names separated by "|", plays only the presets whose names contain one of
    // them (and "INIT - Default", the reference level).
    const auto only = juce::StringArray::fromTokens (argc > 3 ? argv[3] : "", "|", "");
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
    const auto bank = bankRender::renderBank (transpose, include);
    const auto unmodulated = bankRender::renderBank (transpose, include, bankRender::withoutModulation);
    const auto probes = bankRender::probeBank (include);
    printRows (bank, unmodulated, probes);
    printSummary (bank, probes);
    if (argc > 2 && juce::String (argv[2]).isNotEmpty())
        printClaims (bank, juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]), folder);

    juce::String levels;
    for (const auto& a : bank)
    {
        if (a.name.isEmpty())
            continue;
        levels << a.name << "\t" << juce::String (a.matchedLoudness() - bank.front().loudness, 2) << "\n";
        bankRender::writeSpectrogram (a, folder.getChildFile (a.name.replaceCharacters (" ", "_") + ".png"));
    }
    folder.getChildFile ("levels.tsv").replaceWithText (levels);
    std::printf ("\nspectrograms and levels.tsv in %s\n", folder.getFullPathName().toRawUTF8());
    return 0;
}
