#include "Battery.h"
#include "HostedPluginTest.h"
#include "Vst3BusInfo.h"

#include <cmath>

// What validators ask of every published parameter and of the program list. The ids themselves
// (so that a rename is caught) are listed in ParameterBoundaryTest.cpp.

namespace
{
using namespace battery;
using HostedConformance = HostedPluginTest;

TEST_F (HostedConformance, EveryParameterHasANameAndADefaultInsideTheRange)
{
    for (auto* parameter : plugin->instance().getParameters())
    {
        const auto name = parameter->getName (128);
        EXPECT_TRUE (name.trim().isNotEmpty()) << "parameter " << parameter->getParameterIndex();
        EXPECT_GE (parameter->getDefaultValue(), 0.0f) << name;
        EXPECT_LE (parameter->getDefaultValue(), 1.0f) << name;
        EXPECT_GE (parameter->getValue(), 0.0f) << name;
        EXPECT_LE (parameter->getValue(), 1.0f) << name;
    }
}

TEST_F (HostedConformance, ExactlyOneBypassAndItIsNotOneOfThePluginsOwn)
{
    auto* bypass = plugin->instance().getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    int bypassLike = 0;
    for (auto* parameter : plugin->instance().getParameters())
        if (parameter->getName (128).containsIgnoreCase ("bypass"))
            ++bypassLike;
    EXPECT_EQ (bypassLike, 1);

    const auto own = ownParameters (*plugin);
    EXPECT_EQ (std::find (own.begin(), own.end(), bypass), own.end());
}

// Text shown for a value reads back to a value that shows the same text.
TEST_F (HostedConformance, ValueToTextToValueRoundTrips)
{
    const float probes[] = { 0.0f, 0.013f, 0.1f, 0.25f, 1.0f / 3.0f, 0.5f, 0.77f, 0.999f, 1.0f };

    for (auto* parameter : ownParameters (*plugin))
    {
        const auto name = parameter->getName (128);
        for (auto value : probes)
        {
            const auto text = parameter->getText (value, 1024);
            EXPECT_TRUE (text.isNotEmpty()) << name << " at " << value;
            const auto back = parameter->getValueForText (text);
            EXPECT_GE (back, 0.0f) << name;
            EXPECT_LE (back, 1.0f) << name;
            EXPECT_EQ (parameter->getText (back, 1024), text) << name << " at " << value;

            if (parameter->isDiscrete())
            {
                // A discrete value comes back exactly on one of its steps.
                const auto steps = (float) (parameter->getNumSteps() - 1);
                EXPECT_FLOAT_EQ (back * steps, std::round (back * steps)) << name << " at " << value;
            }
        }
    }
}

TEST_F (HostedConformance, TheSingleProgramHasAName)
{
    EXPECT_EQ (publishedProgramNames (plugin->instance()), juce::StringArray ("Tarnwick"));
}
} // namespace
