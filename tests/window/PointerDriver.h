#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessagePump.h"

// Drives the main mouse through a window's peer, as the window system's events do, with event
// times the test chooses.
struct PointerDriver
{
    explicit PointerDriver (juce::Component& window)
        : top (window)
    {
    }

    // Milliseconds on the clock the events carry.
    static juce::int64 now() { return juce::Time::currentTimeMillis(); }

    // The centre of a component, or a point in it, in the window's coordinates.
    juce::Point<float> at (juce::Component& c) { return at (c, c.getLocalBounds().getCentre()); }
    juce::Point<float> at (juce::Component& c, juce::Point<int> local)
    {
        return top.getLocalPoint (&c, local.toFloat());
    }

    void move (juce::Point<float> position, juce::int64 time) { send (position, {}, time); }

    void press (juce::Point<float> position, juce::int64 time)
    {
        send (position, juce::ModifierKeys::leftButtonModifier, time);
    }

    void release (juce::Point<float> position, juce::int64 time) { send (position, {}, time); }

    // A press and its release 40 ms later.
    void click (juce::Point<float> position, juce::int64 time)
    {
        press (position, time);
        release (position, time + 40);
    }

    bool key (int keyCode) { return peer().handleKeyPress (juce::KeyPress (keyCode)); }

    juce::ComponentPeer& peer() { return *top.getPeer(); }

private:
    void send (juce::Point<float> position, juce::ModifierKeys buttons, juce::int64 time)
    {
        juce::ModifierKeys::currentModifiers =
            juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons.getRawFlags());
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                 juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& top;
};
