#pragma once

#include <juce_core/juce_core.h>

// Item texts of the choice enumerations in engine/ChoiceTypes.h, in enumerator order.
// A choice parameter's value is the item index; the wavetable list is wavetableNames()
// and the target list makeModTargetNames().
juce::StringArray filterTypeNames();
juce::StringArray saturationTypeNames();
juce::StringArray filterRoutingNames();
juce::StringArray modFxTypeNames();
juce::StringArray delayDivisionNames();
juce::StringArray reverbModeNames();
juce::StringArray lfoTimingNames();
juce::StringArray lfoSyncRateNames();
juce::StringArray lfoWaveNames();
juce::StringArray lfoStartPhaseNames();
juce::StringArray lfoModeNames();
juce::StringArray arpChordNames();
juce::StringArray arpModeNames();
juce::StringArray arpRhythmNames();
juce::StringArray arpRateNames();
