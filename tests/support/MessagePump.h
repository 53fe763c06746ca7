#pragma once

#include <juce_events/juce_events.h>

// The build allows no modal loops, so the framework's runDispatchLoopUntil does not exist.
// The framework's own single-message dispatcher (declared here; defined in its Linux message
// loop) runs posted calls and timers one message at a time.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Dispatches every message that is already waiting, then returns.
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// Keeps dispatching messages (posted calls, timers) for about the given time.
inline void pumpMessagesFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Dispatches messages until the condition holds or the time is up; says whether it held. Timer
// tests wait on what a tick does rather than on a fixed time, so a loaded machine cannot fail them.
template <typename Condition>
bool pumpMessagesUntil (Condition&& condition, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}
