/*
 * Decides what the message strip shows: explicit messages are shown and held for holdMs, while
 * hover ticks change the text only when no hold is running. Every text change goes through
 * setStripText, which skips unchanged text, and every hold goes through holdUntilMs, compared
 * against the injectable clock. While capture runs, showMessage records its text instead of
 * showing it.
 */
#include "editor/StripMessenger.h"

#include "editor/HelpMessage.h"
#include "editor/MessageStrip.h"

StripMessenger::StripMessenger (MessageStrip& s, Clock c)
    : strip (s)
    , clock (std::move (c))
{
}

StripMessenger::Clock StripMessenger::systemClock()
{
    return [] { return (std::uint64_t) juce::Time::getMillisecondCounterHiRes(); };
}

void StripMessenger::showMessage (const juce::String& text, const juce::String& helpKey)
{
    auto full = joinedHelpText (text, helpKey);
    // Only the last message during a capture is kept; earlier ones are overwritten.
    if (capturingValue)
    {
        capturedText = full;
        return;
    }
    showAndHold (full);
}

void StripMessenger::setStripText (const juce::String& text)
{
    // Skipping identical text spares the strip a redundant update on every hover tick.
    if (text == stripText)
        return;

    stripText = text;
    strip.setText (text);
}

void StripMessenger::showAndHold (const juce::String& text)
{
    setStripText (text);
    startHold();
}

void StripMessenger::hoverTick (const std::function<juce::String()>& hoverText)
{
    if (isHeld())
        return;

    // hoverText is only called after the hold check, so it is never evaluated while a message is
    // held.
    auto text = hoverText();
    setStripText (text.isEmpty() ? juce::String (idleText) : text);
}

void StripMessenger::restore (const Saved& saved)
{
    setStripText (saved.text);
    // The saved hold end is put back directly, so a hold that has since expired stays expired
    // instead of restarting.
    holdUntilMs = saved.holdUntilMs;
}

void StripMessenger::startHold() { holdUntilMs = clock() + holdMs; }

bool StripMessenger::isHeld() const { return holdUntilMs != 0 && clock() < holdUntilMs; }

juce::String StripMessenger::capture (const std::function<void()>& fn)
{
    // Nested captures keep the outer one going.
    const bool wasCapturing = capturingValue;
    const auto outerText = capturedText;
    capturingValue = true;
    // The inner capture starts empty, so it returns "" when fn shows no message; the outer flag
    // and text are put back afterwards.
    capturedText = {};
    fn();
    auto result = capturedText;
    capturingValue = wasCapturing;
    capturedText = outerText;
    return result;
}
