#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <iostream>

#include "XErrorHandler.h"
#include "support/AssertionLogger.h"
#include "support/ScopedTempFolder.h"

// Tests that open real windows (the window tests and the hosted editor tests). They need an X
// display (scripts/test.sh runs them under xvfb-run) and fail at once without one rather than
// pass without having looked; only listing the tests (as the build does to register them with
// ctest) needs none. Each process gets a home folder of its own for what it writes.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    if (GTEST_FLAG_GET (list_tests))
        return RUN_ALL_TESTS();

    if (! hasDisplay())
    {
        std::cerr << argv[0] << " needs an X display (run under xvfb-run)\n";
        return 1;
    }
    ScopedHomeFolder home;
    installTolerantXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceInit;
    FailOnAssertionLogger assertionsFailTests;
    return RUN_ALL_TESTS();
}
