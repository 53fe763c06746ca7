#include <gtest/gtest.h>

#include "support/BankRender.h"

#include <functional>
#include <memory>

// The factory bank as a player hears it: every preset rendered with its category's phrase (see
// tests/support/BankRender.cpp). Each recipe states what its name promises as a checkable claim
// (tests/processor/factory_bank_claims.json, written by scripts/make_factory_bank.py), and the
// rendered audio must keep it. The bank renders once for the suite, which runs in one process.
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
    static void TearDownTestSuite() { bank.reset(); }

    static std::unique_ptr<std::vector<bankRender::Analysis>> bank;
};

std::unique_ptr<std::vector<bankRender::Analysis>> FactoryBankHeavy::bank;

juce::File claimsFile()
{
    return juce::File (TARNWICK_SOURCE_DIR).getChildFile ("tests/processor/factory_bank_claims.json");
}

// Checks the claim of every preset whose name the filter accepts; rendered holds those presets.
void expectClaimsKept (const std::vector<bankRender::Analysis>& rendered, const bankRender::NameFilter& includes)
{
    std::vector<bankRender::Claim> claims;
    for (const auto& claim : bankRender::readClaims (claimsFile()))
        if (includes (claim.name))
            claims.push_back (claim);
    ASSERT_FALSE (claims.empty());
    ASSERT_EQ (claims.size(), rendered.size());
    for (size_t i = 0; i < claims.size(); ++i)
    {
        const auto& claim = claims[i];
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
    const bankRender::NameFilter leadsAndBells = [] (const juce::String& name)
    { return name.startsWith ("LEAD - ") || name.startsWith ("BELL - "); };
    expectClaimsKept (bankRender::renderBank (12, leadsAndBells), leadsAndBells);
}

// Switching presets never jumps in level: over the phrase a player tries it with, every preset
// plays within 2 dB of "INIT - Default" (percussion and effects, which stand out by character,
// within 3 dB), and none reaches the output limiter's ceiling.
TEST_F (FactoryBankHeavy, EveryPresetPlaysAtTheLevelOfTheInitPresetOverItsRealHold)
{
    constexpr double limiterCeiling = 0.891;
    const auto reference = bank->front().loudness;
    for (const auto& sound : *bank)
    {
        const auto byCharacter = sound.name.startsWith ("PERC - ") || sound.name.startsWith ("FX - ");
        EXPECT_NEAR (sound.loudness, reference, byCharacter ? 3.0 : 2.0) << sound.name;
        EXPECT_LT (sound.peak, limiterCeiling) << sound.name;
    }
}
} // namespace

// No near-twins: two presets of one category differ audibly in more than one setting. Their
// third-octave spectra over time (colour, envelope and motion at once) stand at least 4 dB RMS
// apart; copies that differed only in cutoff measured 1.3 to 3.9 dB.
TEST_F (FactoryBankHeavy, NoTwoPresetsOfACategorySoundAlike)
{
    constexpr double floorDb = 4.0;
    auto category = [] (const juce::String& name) { return name.upToFirstOccurrenceOf (" - ", false, false); };
    for (size_t i = 0; i < bank->size(); ++i)
        for (size_t j = i + 1; j < bank->size(); ++j)
        {
            const auto& a = (*bank)[i];
            const auto& b = (*bank)[j];
            if (category (a.name) == category (b.name))
            {
                EXPECT_GE (bankRender::pairDistance (a, b), floorDb) << a.name << " / " << b.name;
            }
        }
}
