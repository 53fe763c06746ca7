#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "support/LockRecorder.h"

#include <algorithm>
#include <random>
#include <vector>

// Host automation written the way the framework's VST3 client writes it: on the audio thread,
// before each block, setValueNotifyingHost for every parameter whose value changed. The values
// are drawn beforehand (nothing is allocated while playing): ten parameters move every block
// and, when asked, every parameter at once.
struct HostAutomationScript
{
    HostAutomationScript (juce::AudioProcessorValueTreeState& tree, int numBlocks)
    {
        for (auto* parameter : tree.processor.getParameters())
            all.push_back (parameter);
        for (const auto* id : { "f1Cutoff", "f1Resonance", "osc1Wave", "osc2Mix", "reverbMix", "delayFeedback",
                                "lfo1Depth", "eqMidGain", "drive", "outputVolume" })
            ten.push_back (tree.getParameter (id));

        std::mt19937 random (99u);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        values.resize ((size_t) numBlocks * all.size());
        for (auto& v : values)
            v = unit (random);
    }

    // The writes before one block: the ten, or every parameter. Only a changed value is passed on.
    void apply (int block, bool everyParameter) const
    {
        const auto* row = values.data() + (size_t) block * all.size();
        for (size_t i = 0; i < all.size(); ++i)
            if (everyParameter || std::find (ten.begin(), ten.end(), all[i]) != ten.end())
                if (all[i]->getValue() != row[i])
                    all[i]->setValueNotifyingHost (row[i]);
    }

    // The mutexes the framework takes to notify listeners of a parameter write, learned by
    // writing every parameter away and back while recording on this thread.
    std::vector<const void*> learnNotificationLocks() const
    {
        LockRecorder::Scope calibration;
        for (auto* parameter : all)
        {
            const auto value = parameter->getValue();
            parameter->setValueNotifyingHost (value < 0.5f ? 1.0f : 0.0f);
            parameter->setValueNotifyingHost (value);
        }
        return recordedMutexes (calibration);
    }

    std::vector<juce::AudioProcessorParameter*> all, ten;
    std::vector<float> values;
};
