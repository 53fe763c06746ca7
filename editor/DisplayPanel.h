#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SynthAudioProcessor;

// The square visualisation panel the editor lays over every page; its mode follows the page
// (3 + tab index, 0 for none). This form keeps the mode and the message callback and draws
// nothing yet; it listens to no parameter, so the audio thread never reaches it.
class DisplayPanel : public juce::Component
{
public:
    explicit DisplayPanel (SynthAudioProcessor& processor);

    void setMode (int newMode);
    int getMode() const noexcept { return mode; }

    // Reports (text, help key) for the strip; the editor connects it to its showMessage.
    std::function<void (const juce::String&, const juce::String&)> onMessage;

    // Which LFO (mode 7) and which modulation envelope (mode 8) is drawn, 0..3.
    int shownLfo = 0;
    int shownEnvelope = 0;

private:
    SynthAudioProcessor& processor;
    int mode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayPanel)
};
