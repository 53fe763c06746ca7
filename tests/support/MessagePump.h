#pragma once

#include <juce_events/juce_events.h>

#include <utility>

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

// Keeps dispatching messages (posted calls, timers) until the condition holds or the time is
// up; true when it held. Polls, sleeping 1 ms whenever the queue is empty. Timer tests wait on
// what a tick does rather than on a fixed time, so a loaded machine cannot fail them.
template <typename Condition>
bool pumpUntil (Condition&& done, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

// Keeps dispatching messages for about the given time.
inline void pumpFor (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

// The older names of pumpFor and pumpUntil.
inline void pumpMessagesFor (int milliseconds) { pumpFor (milliseconds); }
template <typename Condition>
bool pumpMessagesUntil (Condition&& condition, int timeoutMilliseconds = 5000)
{
    return pumpUntil (std::forward<Condition> (condition), timeoutMilliseconds);
}

// Dispatches messages for about the given time the way a host's event loop does: asleep in the
// loop's poll until a message or an X event arrives, so the pump itself costs no CPU (a 1-ms
// polling pump costs several percent of a core). For CPU measurements. A 50-ms ticker wakes the
// loop so the time limit is kept when nothing else happens.
inline void pumpBlockingFor (int milliseconds)
{
    struct Ticker : juce::Timer
    {
        void timerCallback() override {}
    } ticker;
    ticker.startTimer (50);
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}
