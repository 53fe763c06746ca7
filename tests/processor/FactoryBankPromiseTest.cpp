#include <gtest/gtest.h>

#include "support/BankAliasing.h"
#include "support/BankRender.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The factory bank as a player hears it: every preset rendered with its category's phrase (see
// tests/support/BankRender.cpp), as several strikes with their own random start phases. Each recipe
// states what its name promises as a checkable claim (tests/processor/factory_bank_claims.json,
// written by scripts/make_factory_bank.py), and the rendered audio must keep it. Every figure is
// bounded for the median strike and for the worst one. The bank renders once for the suite.
//
// The suite renders minutes of audio; the sanitizer runs leave out suites named "*Heavy*"
// (scripts/sanitize.sh), where the same code paths run in the lighter bank tests.

namespace
{
using bankRender::OverStrikes;
using bankRender::Strikes;

class FactoryBankHeavy : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { bank = std::make_unique<std::vector<Strikes>> (bankRender::renderBank()); }
    static void TearDownTestSuite()
    {
        bank.reset();
        probes.reset();
    }

    static std::unique_ptr<std::vector<Strikes>> bank;
    // The heavy suites share one process, and a filtered run may pick any of these tests: the probes
    // are rendered on first use, so only a run that includes a test using them pays for them.
    static const std::vector<bankRender::Probe>& probed()
    {
        if (probes == nullptr)
            probes = std::make_unique<std::vector<bankRender::Probe>> (bankRender::probeBank (
                {}, bankRender::probeChordLimiter | bankRender::probePitch | bankRender::probeHighNote));
        return *probes;
    }

    static const juce::String& nameAt (size_t i) { return (*bank)[i].front().name; }

    static std::unique_ptr<std::vector<bankRender::Probe>> probes;
};

std::unique_ptr<std::vector<Strikes>> FactoryBankHeavy::bank;
std::unique_ptr<std::vector<bankRender::Probe>> FactoryBankHeavy::probes;

double matchedLoudness (const bankRender::Analysis& a) { return a.matchedLoudness(); }
double heldCentroid (const bankRender::Analysis& a) { return a.centroid (0, a.heldFrames()); }

using bankRender::boundFor;
using bankRender::KnownGaps;

// A preset whose modulation moves it less than this sounds the same without it.
constexpr double modulationFloorDb = 4.0;
// ...or less than this above what two of its strikes differ by alone.
constexpr double modulationMarginDb = 2.0;

juce::File claimsFile()
{
    return juce::File (TARNWICK_SOURCE_DIR).getChildFile ("tests/processor/factory_bank_claims.json");
}

bool promisesInharmonicPartials (const bankRender::Claim& claim)
{
    return claim.measure == "harmonicShare" && claim.atMost < 1.0;
}

// Claims ("at least" ones) that some strikes, or the median, do not keep today: the least each
// keeps on its weakest strike.
const KnownGaps claimGaps = {
    { "ARP - Orb", 7.5 },
};

// Checks the claim of every rendered preset whose name the filter accepts, on the median strike
// and on every strike.
void expectClaimsKept (const std::vector<Strikes>& rendered,
                       const std::function<bool (const juce::String& name)>& includes)
{
    const auto claims = bankRender::readClaims (claimsFile());
    ASSERT_EQ (claims.size(), rendered.size());
    for (size_t i = 0; i < claims.size(); ++i)
    {
        const auto& claim = claims[i];
        if (! includes (claim.name))
            continue;
        ASSERT_FALSE (rendered[i].empty()) << claim.name;
        const auto& name = rendered[i].front().name;
        ASSERT_EQ (claim.name, name) << "claims follow the bank's order";
        const auto value = bankRender::measureClaim (rendered[i], claim);
        const auto what = name + ": " + claim.text + " (measure " + claim.measure + ")";
        const auto atLeast = std::min (claim.atLeast, boundFor (claimGaps, name, claim.atLeast));
        EXPECT_GE (value.median(), atLeast) << what;
        EXPECT_LE (value.median(), claim.atMost) << what;
        EXPECT_GE (value.lowest(), atLeast) << what << " on its lowest strike";
        EXPECT_LE (value.highest(), claim.atMost) << what << " on its highest strike";
    }
}

TEST_F (FactoryBankHeavy, EveryPresetKeepsTheClaimItsRecipeStates)
{
    expectClaimsKept (*bank, [] (const juce::String&) { return true; });
}

// Leads and bells are played high as often as in the middle: an octave up, C6, they keep their
// claims too.
TEST_F (FactoryBankHeavy, LeadsAndBellsKeepTheirClaimsAnOctaveHigher)
{
    // Only the presets it checks are played; the others keep an empty analysis.
    const bankRender::NameFilter leadsAndBells = [] (const juce::String& name)
    { return name.startsWith ("LEAD - ") || name.startsWith ("BELL - "); };
    expectClaimsKept (bankRender::renderBank (12, leadsAndBells), leadsAndBells);
}

// Leads are played low too: two octaves under their phrase, at C3, every lead plays within 2 dB of
// the leads' median loudness as its median strike (and within 3 dB on every strike), so none thins
// out where the others still carry.
TEST_F (FactoryBankHeavy, LeadsStayLevelWithEachOtherTwoOctavesLower)
{
    constexpr double mostDb = 2.0, mostOnAnyStrikeDb = 3.0;
    const bankRender::NameFilter leads = [] (const juce::String& name) { return name.startsWith ("LEAD - "); };
    const auto low = bankRender::renderBank (-24, leads);
    std::vector<double> levels;
    for (const auto& strikes : low)
        if (! strikes.empty())
            levels.push_back (bankRender::overStrikes (strikes, matchedLoudness).median());
    ASSERT_GE (levels.size(), 3u);
    const auto median = OverStrikes{ levels }.median();
    for (const auto& strikes : low)
        if (! strikes.empty())
        {
            const auto loudness = bankRender::overStrikes (strikes, matchedLoudness);
            const auto& name = strikes.front().name;
            EXPECT_NEAR (loudness.median(), median, mostDb) << name;
            EXPECT_NEAR (loudness.lowest(), median, mostOnAnyStrikeDb) << name << " (softest strike)";
            EXPECT_NEAR (loudness.highest(), median, mostOnAnyStrikeDb) << name << " (loudest strike)";
        }
}

// Switching presets never jumps in level: over the phrase a player tries it with, every preset
// plays within 2 dB of "INIT - Default" (percussion and effects, which stand out by character,
// within 3 dB) as its median strike, and none reaches the output limiter's ceiling on any strike.
// Sounds that die away by nature (plucks, percussion, bells, keys) are judged by their loudest
// 400 ms: averaged over a hold that is mostly their tail, they were trimmed so hot that chords ran
// into the limiter.
TEST_F (FactoryBankHeavy, EveryPresetPlaysAtTheLevelOfTheInitPresetOverItsRealHold)
{
    constexpr double limiterCeiling = 0.891;
    const auto reference = bankRender::overStrikes (bank->front(), matchedLoudness).median();
    for (const auto& strikes : *bank)
    {
        const auto& name = strikes.front().name;
        const auto byCharacter = name.startsWith ("PERC - ") || name.startsWith ("FX - ");
        const auto loudness = bankRender::overStrikes (strikes, matchedLoudness);
        EXPECT_LE (std::abs (loudness.median() - reference), byCharacter ? 3.0 : 2.0) << name;
        const auto peak = bankRender::overStrikes (strikes, [] (const bankRender::Analysis& a) { return a.peak; });
        EXPECT_LT (peak.highest(), limiterCeiling) << name;
    }
}

// Every strike of a preset sounds alike: the random start phases of its oscillators and Fat copies
// move its loudness by at most 2 dB and its brightness (centroid over the hold) by at most 1.25x
// from strike to strike, unless its description promises variation (claims exempt "strikes").
TEST_F (FactoryBankHeavy, EveryStrikeOfAPresetSoundsAlike)
{
    constexpr double mostLoudnessRangeDb = 2.0, mostBrightnessRatio = 1.25;
    const auto claims = bankRender::readClaims (claimsFile());
    ASSERT_EQ (claims.size(), bank->size());
    for (size_t i = 0; i < bank->size(); ++i)
    {
        if (claims[i].isExempt ("strikes"))
            continue;
        const auto& name = nameAt (i);
        EXPECT_LE (bankRender::overStrikes ((*bank)[i], matchedLoudness).range(), mostLoudnessRangeDb)
            << name << ": loudness from strike to strike (dB)";
        EXPECT_LE (bankRender::overStrikes ((*bank)[i], heldCentroid).ratio(), mostBrightnessRatio)
            << name << ": brightness from strike to strike";
    }
}

// The output limiter is a safety net, not part of any sound: a C3 triad at velocity 100 (four
// notes for pads and drones), held as long as a player holds the category's sounds (pads 8 s,
// drones 10 s, effects 6 s), loses at most 1.5 dB of its peaks to it on every strike.
TEST_F (FactoryBankHeavy, AChordAtVelocity100StaysOutOfTheLimiter)
{
    constexpr double mostReductionDb = 1.5;
    for (size_t i = 0; i < bank->size(); ++i)
        EXPECT_LE (probed()[i].chordLimiterDb.highest(), mostReductionDb) << nameAt (i);
}

// What a player hears as the note's pitch (the pitch track's median) is the key, with the
// preset's octave setting, at C2, C3 and C5; unless its description promises otherwise. Sub
// oscillators and octave layers may carry the pitch a whole octave or two away: that is still the
// note played, where a fifth or a twelfth above is a wrong note. (Strike 0: the start phases move
// the level and colour of a note, not its pitch, and three keys per preset cost real time.)
TEST_F (FactoryBankHeavy, EveryPresetSoundsTheKeyItIsPlayedWith)
{
    constexpr double toleranceSemitones = 0.5;
    const auto claims = bankRender::readClaims (claimsFile());
    ASSERT_EQ (claims.size(), bank->size());
    for (size_t i = 0; i < bank->size(); ++i)
    {
        if (claims[i].isExempt ("pitch"))
            continue;
        const auto& offsets = probed()[i].pitchOffsets;
        for (size_t k = 0; k < offsets.size(); ++k)
        {
            const auto& name = nameAt (i);
            const auto key = bankRender::pitchProbeKeys[k];
            if (std::isnan (offsets[k]))
            {
                // A sound that promises inharmonic partials may have no definite pitch; when it
                // has one, it is the key's.
                EXPECT_TRUE (promisesInharmonicPartials (claims[i])) << name << ": no pitch at key " << key;
                continue;
            }
            const auto octaves = std::round (offsets[k] / 12.0);
            EXPECT_LE (std::abs (offsets[k] - 12.0 * octaves), toleranceSemitones)
                << name << " at key " << key << " sounds " << offsets[k] << " semitones off";
            EXPECT_LE (std::abs (octaves), 2.0) << name << " at key " << key;
        }
    }
}

// Played high, a preset stays clean: one note at C6, without its modulators and time effects,
// puts less than -40 dB of its energy off the note's harmonics (folded partials of a raw table,
// of drive or of a filter's shaper), unless its description promises grit or noise, or it
// promises inharmonic partials. (Strike 0.)
TEST_F (FactoryBankHeavy, EveryPresetWithoutGritSoundsCleanAtC6)
{
    constexpr double mostOffHarmonicDb = -40.0;
    const auto claims = bankRender::readClaims (claimsFile());
    ASSERT_EQ (claims.size(), bank->size());
    for (size_t i = 0; i < bank->size(); ++i)
    {
        if (! claims[i].isExempt ("grit") && ! promisesInharmonicPartials (claims[i]))
        {
            EXPECT_LT (probed()[i].highNonHarmonicDb, mostOffHarmonicDb) << nameAt (i);
        }
    }
}

// Played high, a preset stays clean where aliasing lands: one note at C6, every oscillator on its
// own pitch, puts at most -40 dB of its energy on the lines where its partials above half the
// sample rate fold back (bankRender::foldedPartialsAtC6), on the median strike and on the worst;
// the check above counts a fold within 50 cents of a harmonic as clean, and at C6 most folds land
// there. Presets free of the check above are free of this one. TARNWICK_ALIASING=1 prints every
// preset's figures.
TEST_F (FactoryBankHeavy, NoPresetFoldsPartialsBackAtC6)
{
    constexpr double mostFoldedDb = -40.0;
    const auto claims = bankRender::readClaims (claimsFile());
    ASSERT_EQ (claims.size(), bank->size());
    const auto mayAlias = [] (const bankRender::Claim& claim)
    { return claim.isExempt ("grit") || promisesInharmonicPartials (claim); };
    const auto print = std::getenv ("TARNWICK_ALIASING") != nullptr;
    const auto folded = bankRender::foldedPartialsAtC6 (
        [&claims, &mayAlias, print] (const juce::String& name)
        {
            const auto claim =
                std::find_if (claims.begin(), claims.end(), [&name] (const auto& c) { return c.name == name; });
            return print || (claim != claims.end() && ! mayAlias (*claim));
        });
    for (size_t i = 0; i < bank->size(); ++i)
    {
        if (folded[i].values.empty())
            continue;
        if (print)
            std::printf ("%-32s median %7.1f dB  worst %7.1f dB%s\n", nameAt (i).toRawUTF8(), folded[i].median(),
                         folded[i].highest(), mayAlias (claims[i]) ? "  (free to alias)" : "");
        if (mayAlias (claims[i]))
            continue;
        EXPECT_LE (folded[i].median(), mostFoldedDb) << nameAt (i);
        EXPECT_LE (folded[i].highest(), mostFoldedDb) << nameAt (i) << " (worst strike)";
    }
}

// Modulation is there because the sound needs it: switching a preset's LFOs and modulation
// envelopes off moves its spectrogram, somewhere in the phrase, by more than tells two presets
// apart, and by more than two strikes of the preset differ by the lottery of their start phases
// alone (the same measure, strike against the next strike), with a margin: on the median strike
// and on every strike (each strike against the same strike played without modulation). (Fine
// bins count: a vibrato moves the upper harmonics by whole bins.) TARNWICK_MODULATION=1 prints
// every preset's figures.
TEST_F (FactoryBankHeavy, EveryPresetsModulationIsHeard)
{
    const auto effects = bankRender::modulationEffects (*bank);
    ASSERT_EQ (effects.size(), bank->size());
    const auto claims = bankRender::readClaims (claimsFile());
    ASSERT_EQ (claims.size(), bank->size());
    const auto print = std::getenv ("TARNWICK_MODULATION") != nullptr;
    for (size_t i = 0; i < bank->size(); ++i)
        if (! effects[i].values.empty())
        {
            EXPECT_GT (effects[i].median(), modulationFloorDb) << nameAt (i);
            EXPECT_GT (effects[i].lowest(), modulationFloorDb) << nameAt (i) << " (least moved strike)";

            // A preset that promises variation from strike to strike has no floor to beat.
            if (claims[i].isExempt ("strikes"))
                continue;
            const auto strikes = bankRender::strikeToStrikeDb ((*bank)[i]).median();
            if (print)
                std::printf ("%-32s modulation %5.1f (least %5.1f) strikes %5.1f\n", nameAt (i).toRawUTF8(),
                             effects[i].median(), effects[i].lowest(), strikes);
            EXPECT_GT (effects[i].median(), strikes + modulationMarginDb)
                << nameAt (i) << " moves less than its strikes differ";
            EXPECT_GT (effects[i].lowest(), strikes) << nameAt (i) << " (least moved strike, against its strikes)";
        }
}

} // namespace

// No near-twins: two presets of one category differ audibly in more than one setting. Their
// colour, level envelope and brightness track over the phrase together stand at least
// bankRender::twinFloorDb apart (see bankRender::comparePair), strike against strike, on the median
// strike and on every strike; and further apart than either preset lies from itself (strike
// against the next strike: the lottery of the start phases alone), by a margin a listener hears
// (unless one of them promises variation from strike to strike). TARNWICK_PAIRS=1 prints every
// pair with its floor.
TEST_F (FactoryBankHeavy, NoTwoPresetsOfACategorySoundAlike)
{
    // Twice the smallest change heard in level or brightness, over the whole phrase.
    constexpr double marginOverStrikesDb = 2.0;
    auto category = [] (const juce::String& name) { return name.upToFirstOccurrenceOf (" - ", false, false); };
    std::vector<std::vector<bankRender::PairFeatures>> features;
    std::vector<double> selfFloors;
    for (const auto& strikes : *bank)
    {
        features.push_back (bankRender::pairFeatures (strikes));
        selfFloors.push_back (bankRender::selfDistances (features.back()).median());
    }
    const auto claims = bankRender::readClaims (claimsFile());
    ASSERT_EQ (claims.size(), bank->size());
    const auto print = std::getenv ("TARNWICK_PAIRS") != nullptr;
    for (size_t i = 0; i < bank->size(); ++i)
        for (size_t j = i + 1; j < bank->size(); ++j)
            if (category (nameAt (i)) == category (nameAt (j)))
            {
                const auto distance = bankRender::pairDistances (features[i], features[j]);
                const auto pair = nameAt (i) + " / " + nameAt (j);
                const auto floor = std::max (selfFloors[i], selfFloors[j]);
                if (print)
                    std::printf ("%6.1f %6.1f  %s\n", distance.median(), floor, pair.toRawUTF8());
                EXPECT_GE (distance.median(), bankRender::twinFloorDb) << pair;
                EXPECT_GE (distance.lowest(), bankRender::twinFloorDb) << pair << " (nearest strike)";
                // A preset that promises variation from strike to strike sets no floor.
                if (! claims[i].isExempt ("strikes") && ! claims[j].isExempt ("strikes"))
                {
                    EXPECT_GE (distance.median(), floor + marginOverStrikesDb)
                        << pair << " lie closer than their own strikes, plus a margin";
                }
            }
}
