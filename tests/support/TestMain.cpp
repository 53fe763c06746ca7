#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "AssertionLogger.h"
#include "ScopedTempFolder.h"

// JUCE needs its message manager and leak detectors set up for the whole run. Test processes run
// side by side: each gets a home folder of its own for the settings and presets it writes.
int main (int argc, char** argv)
{
    ScopedHomeFolder home;
    juce::ScopedJuceInitialiser_GUI juceInit;
    FailOnAssertionLogger assertionsFailTests;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
