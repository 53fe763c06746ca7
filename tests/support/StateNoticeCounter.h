#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Hears a processor as the framework's plug-in client does, and counts the notices that state
// other than parameters changed (the client passes them on for the host to mark the project as
// changed), and how many of them came from another thread than the message thread.
struct StateNoticeCounter : juce::AudioProcessorListener
{
    explicit StateNoticeCounter (juce::AudioProcessor& p)
        : processor (p)
    {
        processor.addListener (this);
    }
    ~StateNoticeCounter() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.nonParameterStateChanged)
            return;
        ++notices;
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++offMessageThread;
    }

    juce::AudioProcessor& processor;
    int notices = 0, offMessageThread = 0;
};
