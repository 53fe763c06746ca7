#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <iostream>

#include "XErrorHandler.h"
#include "support/AssertionLogger.h"

// Tests that open real windows (the window tests and the hosted editor tests). They need an X
// display (scripts/test.sh runs them under xvfb-run) and fail at once without one rather than
// pass without having looked.
int main (int argc, char** argv)
{
    if (! hasDisplay())
    {
        std::cerr << argv[0] << " needs an X display (run under xvfb-run)\n";
        return 1;
    }
    installTolerantXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceInit;
    FailOnAssertionLogger assertionsFailTests;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
