#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "AssertionLogger.h"

// JUCE needs its message manager and leak detectors set up for the whole run.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    FailOnAssertionLogger assertionsFailTests;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
