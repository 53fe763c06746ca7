#include <gtest/gtest.h>

#include "support/BankRender.h"

#include <map>

// Players expect a harder touch on a bass, a pluck, keys or brass to sound brighter, not only
// louder: filter 1's accent and envelope are there for it. Each preset of those categories plays
// its category's phrase at velocity 40 and at velocity 127 (tests/support/BankRender.cpp); the hard
// phrase's spectral centroid over the hold stands at least 1.3 times the soft one's, unless the
// preset's description promises a sound that velocity only makes louder.
//
// The suite renders the four categories twice over; the sanitizer runs leave out suites named
// "*Heavy*" (scripts/sanitize.sh).

namespace
{
constexpr double leastBrightening = 1.3;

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
        probes = std::make_unique<std::vector<bankRender::Probe>> (bankRender::probeBank (answersTheTouch));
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
        EXPECT_GE (probe.velocityBrightening(), leastBrightening)
            << name << ": centroid " << probe.softCentroid << " Hz at velocity 40, " << probe.hardCentroid
            << " Hz at velocity 127";
        ++checked;
    }
    EXPECT_GE (checked, 40) << "the basses, plucks, keys and brass of the bank";
    EXPECT_EQ ((size_t) exemptFound.size(), levelOnlyPresets.size()) << "every exempt preset is in the bank";
}
} // namespace
