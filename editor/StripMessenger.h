#pragma once

#include <cstdint>
#include <functional>
#include <juce_core/juce_core.h>

class MessageStrip;

// What the message strip says and for how long hover help must leave it alone. A shown message
// holds the strip for two seconds; hover help only sets text when no hold is running. While a
// value message is being captured (to learn what a control would say), messages are recorded
// instead of shown.
//
// The hold runs on a 64-bit monotonic millisecond clock, 0 meaning "no hold": the 32-bit
// counter wraps after 49.7 days of uptime and would then freeze or void holds.
class StripMessenger
{
public:
    using Clock = std::function<std::uint64_t()>;
    static constexpr std::uint64_t holdMs = 2000;
    static constexpr const char* idleText = "Hover over a control to see what it does.";

    explicit StripMessenger (MessageStrip& strip, Clock clock = systemClock());

    // Shows text joined with the help of the key and holds it; while capturing, records it.
    void showMessage (const juce::String& text, const juce::String& helpKey);
    // Sets the text without touching the hold (hover help).
    void setStripText (const juce::String& text);
    // Sets the text and starts a hold (touch help).
    void showAndHold (const juce::String& text);
    // One hover-help tick: unless a hold runs, shows hoverText() or, when that is empty, the
    // idle text, without a hold. hoverText is not asked while held.
    void hoverTick (const std::function<juce::String()>& hoverText);

    // What the strip shows and how long it is held, to put back later: a list closed without a
    // choice must leave the strip as it found it.
    struct Saved
    {
        juce::String text;
        std::uint64_t holdUntilMs = 0;
    };
    Saved save() const { return { stripText, holdUntilMs }; }
    void restore (const Saved& saved);

    bool isHeld() const;
    const juce::String& getStripText() const noexcept { return stripText; }
    std::uint64_t getHoldUntilMs() const noexcept { return holdUntilMs; }

    // Runs fn with messages captured and returns the last captured text ("" if none).
    juce::String capture (const std::function<void()>& fn);
    bool isCapturingValue() const noexcept { return capturingValue; }

    static Clock systemClock();
    void setClock (Clock newClock) { clock = std::move (newClock); }

private:
    void startHold();

    MessageStrip& strip;
    Clock clock;
    juce::String stripText;
    std::uint64_t holdUntilMs = 0;
    bool capturingValue = false;
    juce::String capturedText;
};
