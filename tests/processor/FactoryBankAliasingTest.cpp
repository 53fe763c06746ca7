#include <gtest/gtest.h>

#include "support/BankAliasing.h"
#include "processor/PresetDocument.h"
#include "support/BankRender.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Played high, a preset stays clean where aliasing lands: one note at C6, over eight strikes with
// their own random start phases, puts at most -40 dB of its energy on the lines where its partials
// above half the sample rate fold back (tests/support/FoldedPartials.h), on the median strike and
// on the worst. Presets whose description promises grit or noise, or inharmonic partials, are free
// of it. TARNWICK_ALIASING=1 prints every preset's figures.
namespace
{
constexpr int strikes = 8;
constexpr double mostFoldedDb = -40.0;

std::vector<bankRender::Claim> bankClaims()
{
    return bankRender::readClaims (
        juce::File (TARNWICK_SOURCE_DIR).getChildFile ("tests/processor/factory_bank_claims.json"));
}

bool mayAlias (const bankRender::Claim& claim)
{
    return claim.isExempt ("grit") || (claim.measure == "harmonicShare" && claim.atMost < 1.0);
}
} // namespace

TEST (FactoryBankAliasingHeavy, NoPresetFoldsPartialsBackAtC6)
{
    const auto claims = bankClaims();
    const auto print = std::getenv ("TARNWICK_ALIASING") != nullptr;
    const auto checked = [&claims, print] (const juce::String& name)
    {
        const auto claim =
            std::find_if (claims.begin(), claims.end(), [&name] (const auto& c) { return c.name == name; });
        return print || (claim != claims.end() && ! mayAlias (*claim));
    };
    const auto figures = bankRender::foldedPartialsAtC6 (strikes, checked);
    const auto records = bankRender::bankRecords();
    ASSERT_EQ (figures.size(), (size_t) records.size());
    for (size_t i = 0; i < figures.size(); ++i)
    {
        auto strikeFigures = figures[i];
        if (strikeFigures.empty())
            continue;
        std::sort (strikeFigures.begin(), strikeFigures.end());
        const auto median = strikeFigures[strikeFigures.size() / 2];
        const auto worst = strikeFigures.back();
        const auto name = presetRecordName (records[(int) i]);
        if (print)
            std::printf ("%-32s median %7.1f dB  worst %7.1f dB%s\n", name.toRawUTF8(), median, worst,
                         checked (name) && ! mayAlias (claims[i]) ? "" : "  (free to alias)");
        if (mayAlias (claims[i]))
            continue;
        EXPECT_LE (median, mostFoldedDb) << name;
        EXPECT_LE (worst, mostFoldedDb) << name;
    }
}
