#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <iostream>

// A tree built with JUCE_LOG_ASSERTIONS=1 (the ASan tree) logs every failed framework assertion
// instead of dropping it. This logger prints each line and turns an assertion into a failure of
// the test that is running, so a singular transform or a look-and-feel deleted while in use is
// reported where it happened. Installed by the test mains for the whole run.
// For a test that feeds on purpose what an assertion warns about (a page error the code guards
// against, hostile outside input): while one is alive, assertions are printed but fail nothing.
class ExpectedAssertions
{
public:
    ExpectedAssertions() { ++depth(); }
    ~ExpectedAssertions() { --depth(); }
    ExpectedAssertions (const ExpectedAssertions&) = delete;
    ExpectedAssertions& operator= (const ExpectedAssertions&) = delete;

    static bool active() { return depth().load() > 0; }

private:
    static std::atomic<int>& depth()
    {
        static std::atomic<int> count{ 0 };
        return count;
    }
};

class FailOnAssertionLogger : public juce::Logger
{
public:
    FailOnAssertionLogger() { juce::Logger::setCurrentLogger (this); }
    ~FailOnAssertionLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        std::cerr << message << std::endl;
        if (message.startsWith ("JUCE Assertion failure") && ! ExpectedAssertions::active())
            ADD_FAILURE() << message;
    }
};
