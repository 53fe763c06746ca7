#include <gtest/gtest.h>

#include "support/BankRender.h"

#include <map>

// Players expect a harder touch on a bass, a pluck, keys or brass to sound brighter, not only
// louder: filter 1's accent and envelope are there for it. Each preset of those categories plays
// its category's phrase at velocity 40 and at velocity 127 (tests/support/BankRender.cpp), as
// several strikes with their own random start phases, each hard strike against another soft one:
// the hard phrase's spectral centroid over the hold stands at least 1.3 times the soft one's as the
// median of the strikes, and above the soft one on every strike, unless the preset's description
// promises a sound that velocity only makes louder.
//
// The suite renders the four categories twice over; the sanitizer runs leave out suites named
// "*Heavy*" (scripts/sanitize.sh).

namespace
{
constexpr double leastBrightening = 1.3;
constexpr double leastBrighteningOnEveryStrike = 1.0;

bool answersTheTouch (const juce::String& name)
{
    for (const auto* category : { "BASS - ", "PLUCK - ", "KEYS - ", "BRASS - " })
        if (name.startsWith (category))
            return true;
    return false;
}

// Presets of those categories that velocity only makes louder, each with the description that
// says so.
const std::map<juce::String, juce::String> levelOnlyPresets = {};

class FactoryBankVelocityHeavy : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        probes = std::make_unique<std::vector<bankRender::Probe>> (
            bankRender::probeBank (answersTheTouch, bankRender::probeVelocity));
    }
    static void TearDownTestSuite() { probes.reset(); }

    static std::unique_ptr<std::vector<bankRender::Probe>> probes;
};

std::unique_ptr<std::vector<bankRender::Probe>> FactoryBankVelocityHeavy::probes;

TEST_F (FactoryBankVelocityHeavy, HarderPlayingBrightensBassesPlucksKeysAndBrass)
{
    const auto records = bankRender::bankRecords();
    ASSERT_EQ ((size_t) records.size(), probes->size());

    int checked = 0;
    juce::StringArray exemptFound;
    for (int i = 0; i < records.size(); ++i)
    {
        const auto name = records[i].getProperty ("name", {}).toString();
        if (! answersTheTouch (name))
            continue;
        if (const auto exempt = levelOnlyPresets.find (name); exempt != levelOnlyPresets.end())
        {
            // The exemption stands on the description: it must still say so.
            EXPECT_EQ (records[i].getProperty ("description", {}).toString(), exempt->second) << name;
            exemptFound.add (name);
            continue;
        }
        const auto& probe = (*probes)[(size_t) i];
        const auto brightening = probe.velocityBrightening();
        EXPECT_GE (brightening.median(), leastBrightening)
            << name << ": median centroid " << probe.softCentroid.median() << " Hz at velocity 40, "
            << probe.hardCentroid.median() << " Hz at velocity 127";
        EXPECT_GE (brightening.lowest(), leastBrighteningOnEveryStrike) << name << ": the least brightening strike";
        ++checked;
    }
    EXPECT_GE (checked, 40) << "the basses, plucks, keys and brass of the bank";
    EXPECT_EQ ((size_t) exemptFound.size(), levelOnlyPresets.size()) << "every exempt preset is in the bank";
}
} // namespace
