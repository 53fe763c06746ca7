#pragma once

#include <functional>
#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own dispatch of one queued message; no modal loops exist in this build, so
// tests pump the queue with it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace testing_support
{
// Runs queued messages until none is left (or a generous limit, against a message that keeps
// posting itself).
inline void pumpMessages (int limit = 1000)
{
    for (int i = 0; i < limit && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}
}
