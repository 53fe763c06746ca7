#include <gtest/gtest.h>

#include "support/BankRender.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// The factory bank as a player hears it: every preset rendered with its category's phrase (see
// tests/support/BankRender.cpp). Each recipe states what its name promises as a checkable claim
// (tests/processor/factory_bank_claims.json, written by scripts/make_factory_bank.py), and the
// rendered audio must keep it. The bank renders once for the suite.
//
// The suite renders minutes of audio; the sanitizer runs leave out suites named "*Heavy*"
// (scripts/sanitize.sh), where the same code paths run in the lighter bank tests.

namespace
{
class FactoryBankHeavy : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        bank = std::make_unique<std::vector<bankRender::Analysis>> (bankRender::renderBank());
    }
    static void TearDownTestSuite()
    {
        bank.reset();
        probes.reset();
    }

    static std::unique_ptr<std::vector<bankRender::Analysis>> bank;
    // The heavy suites share one process, and a filtered run may pick any of these tests: the probes
    // are rendered on first use, so only a run that includes a test using them pays for them.
    static const std::vector<bankRender::Probe>& probed()
    {
        if (probes == nullptr)
            probes = std::make_unique<std::vector<bankRender::Probe>> (bankRender::probeBank());
        return *probes;
    }

    static std::unique_ptr<std::vector<bankRender::Probe>> probes;
};

std::unique_ptr<std::vector<bankRender::Analysis>> FactoryBankHeavy::bank;
std::unique_ptr<std::vector<bankRender::Probe>> FactoryBankHeavy::probes;

// A preset whose modulation moves it less than this sounds the same without it.
constexpr double modulationFloorDb = 4.0;

juce::File claimsFile()
{
    return juce::File (TARNWICK_SOURCE_DIR).getChildFile ("tests/processor/factory_bank_claims.json");
}

bool promisesInharmonicPartials (const bankRender::Claim& claim)
{
    return claim.measure == "harmonicShare" && claim.atMost < 1.0;
}

// Checks the claim of every rendered preset whose name the filter accepts.
void expectClaimsKept (const std::vector<bankRender::Analysis>& rendered,
                       const std::function<bool (const juce::String& name)>& includes)
{
    const auto claims = bankRender::readClaims (claimsFile());
    ASSERT_EQ (claims.size(), rendered.size());
    for (size_t i = 0; i < claims.size(); ++i)
    {
        const auto& claim = claims[i];
        if (! includes (claim.name))
            continue;
        const auto& sound = rendered[i];
        ASSERT_EQ (claim.name, sound.name) << "claims follow the bank's order";
        const auto value = bankRender::measureClaim (sound, claim);
        EXPECT_GE (value, claim.atLeast) << sound.name << ": " << claim.text << " (measure " << claim.measure << ")";
        EXPECT_LE (value, claim.atMost) << sound.name << ": " << claim.text << " (measure " << claim.measure << ")";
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
// the leads' median loudness, so none thins out where the others still carry.
TEST_F (FactoryBankHeavy, LeadsStayLevelWithEachOtherTwoOctavesLower)
{
    constexpr double mostDb = 2.0;
    const bankRender::NameFilter leads = [] (const juce::String& name) { return name.startsWith ("LEAD - "); };
    const auto low = bankRender::renderBank (-24, leads);
    std::vector<double> levels;
    for (const auto& sound : low)
        if (leads (sound.name))
            levels.push_back (sound.matchedLoudness());
    ASSERT_GE (levels.size(), 3u);
    std::sort (levels.begin(), levels.end());
    const auto median = levels[levels.size() / 2];
    for (const auto& sound : low)
        if (leads (sound.name))
        {
            EXPECT_NEAR (sound.matchedLoudness(), median, mostDb) << sound.name;
        }
}

// Switching presets never jumps in level: over the phrase a player tries it with, every preset
// plays within 2 dB of "INIT - Default" (percussion and effects, which stand out by character,
// within 3 dB), and none reaches the output limiter's ceiling. Sounds that die away by nature
// (plucks, percussion, bells) are judged by their loudest 400 ms: averaged over a hold that is
// mostly their tail, they were trimmed so hot that chords ran into the limiter.
TEST_F (FactoryBankHeavy, EveryPresetPlaysAtTheLevelOfTheInitPresetOverItsRealHold)
{
    constexpr double limiterCeiling = 0.891;
    const auto reference = bank->front().loudness;
    for (const auto& sound : *bank)
    {
        const auto byCharacter = sound.name.startsWith ("PERC - ") || sound.name.startsWith ("FX - ");
        EXPECT_NEAR (sound.matchedLoudness(), reference, byCharacter ? 3.0 : 2.0) << sound.name;
        EXPECT_LT (sound.peak, limiterCeiling) << sound.name;
    }
}

// The output limiter is a safety net, not part of any sound: a C3 triad at velocity 100 (four
// notes for pads and drones) loses at most 1.5 dB of its peaks to it.
TEST_F (FactoryBankHeavy, AChordAtVelocity100StaysOutOfTheLimiter)
{
    constexpr double mostReductionDb = 1.5;
    for (size_t i = 0; i < bank->size(); ++i)
        EXPECT_LE (probed()[i].chordLimiterDb, mostReductionDb) << (*bank)[i].name;
}

// What a player hears as the note's pitch (the pitch track's median) is the key, with the
// preset's octave setting, at C2, C3 and C5; unless its description promises otherwise. Sub
// oscillators and octave layers may carry the pitch a whole octave or two away: that is still the
// note played, where a fifth or a twelfth above is a wrong note.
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
            const auto& name = (*bank)[i].name;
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
// promises inharmonic partials.
TEST_F (FactoryBankHeavy, EveryPresetWithoutGritSoundsCleanAtC6)
{
    constexpr double mostOffHarmonicDb = -40.0;
    const auto claims = bankRender::readClaims (claimsFile());
    ASSERT_EQ (claims.size(), bank->size());
    for (size_t i = 0; i < bank->size(); ++i)
    {
        if (! claims[i].isExempt ("grit") && ! promisesInharmonicPartials (claims[i]))
        {
            EXPECT_LT (probed()[i].highNonHarmonicDb, mostOffHarmonicDb) << (*bank)[i].name;
        }
    }
}

// Modulation is there because the sound needs it: switching a preset's LFOs and modulation
// envelopes off moves its spectrogram, somewhere in the phrase, by more than tells two presets
// apart. (Fine bins count: a vibrato moves the upper harmonics by whole bins.)
TEST_F (FactoryBankHeavy, EveryPresetsModulationIsHeard)
{
    const auto records = bankRender::bankRecords();
    const auto unmodulated = bankRender::renderBank (0, {}, bankRender::withoutModulation);
    ASSERT_EQ (unmodulated.size(), bank->size());
    for (size_t i = 0; i < bank->size(); ++i)
        if (bankRender::hasModulation (records[(int) i]))
        {
            EXPECT_GT (bankRender::modulationEffectDb ((*bank)[i], unmodulated[i]), modulationFloorDb)
                << (*bank)[i].name;
        }
}
} // namespace

// No near-twins: two presets of one category differ audibly in more than one setting. Their
// colour, level envelope and brightness track over the phrase together stand at least
// bankRender::twinFloorDb apart (see bankRender::comparePair).
TEST_F (FactoryBankHeavy, NoTwoPresetsOfACategorySoundAlike)
{
    auto category = [] (const juce::String& name) { return name.upToFirstOccurrenceOf (" - ", false, false); };
    for (size_t i = 0; i < bank->size(); ++i)
        for (size_t j = i + 1; j < bank->size(); ++j)
        {
            const auto& a = (*bank)[i];
            const auto& b = (*bank)[j];
            if (category (a.name) == category (b.name))
            {
                EXPECT_GE (bankRender::pairDistance (a, b), bankRender::twinFloorDb) << a.name << " / " << b.name;
            }
        }
}
