#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <iostream>

// A tree built with JUCE_LOG_ASSERTIONS=1 (the ASan tree) logs every failed framework assertion
// instead of dropping it. This logger prints each line and turns an assertion into a failure of
// the test that is running, so a singular transform or a look-and-feel deleted while in use is
// reported where it happened. Installed by the test mains for the whole run.
class FailOnAssertionLogger : public juce::Logger
{
public:
    FailOnAssertionLogger() { juce::Logger::setCurrentLogger (this); }
    ~FailOnAssertionLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        std::cerr << message << std::endl;
        if (message.startsWith ("JUCE Assertion failure"))
            ADD_FAILURE() << message;
    }
};
