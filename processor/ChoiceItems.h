#pragma once

#include "engine/ChoiceTypes.h"
#include "engine/modulation/ModTargetRanges.h"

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

// The item list a choice parameter offers; none for the parameters that are no choice.
enum class ChoiceList
{
    none,
    wavetable,
    filterType,
    saturationType,
    filterRouting,
    modFxType,
    delayDivision,
    reverbMode,
    lfoTiming,
    lfoSyncRate,
    lfoWave,
    lfoStartPhase,
    lfoMode,
    modTarget,
    arpChord,
    arpMode,
    arpRhythm,
    arpRate
};

// Number of items of a list: the count of its enumeration.
constexpr int numChoiceItems (ChoiceList list) noexcept
{
    switch (list)
    {
        case ChoiceList::none: return 0;
        case ChoiceList::wavetable: return (int) WavetableId::count;
        case ChoiceList::filterType: return (int) FilterType::count;
        case ChoiceList::saturationType: return (int) SaturationType::count;
        case ChoiceList::filterRouting: return (int) FilterRouting::count;
        case ChoiceList::modFxType: return (int) ModFxType::count;
        case ChoiceList::delayDivision: return (int) DelayDivision::count;
        case ChoiceList::reverbMode: return (int) ReverbMode::count;
        case ChoiceList::lfoTiming: return (int) LfoTiming::count;
        case ChoiceList::lfoSyncRate: return (int) LfoSyncRate::count;
        case ChoiceList::lfoWave: return (int) LfoWave::count;
        case ChoiceList::lfoStartPhase: return (int) LfoStartPhase::count;
        case ChoiceList::lfoMode: return (int) LfoMode::count;
        case ChoiceList::modTarget: return ModTargetRange::count;
        case ChoiceList::arpChord: return (int) ArpChord::count;
        case ChoiceList::arpMode: return (int) ArpMode::count;
        case ChoiceList::arpRhythm: return (int) ArpRhythm::count;
        case ChoiceList::arpRate: return (int) ArpRate::count;
    }
    return 0;
}

// The item texts of a list, in item order (empty for none).
juce::StringArray choiceItems (ChoiceList list);
