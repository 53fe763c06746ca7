/*
 * Supplies the display text of each choice list: one function per list returns its names as a new
 * StringArray, and choiceItems maps a ChoiceList to the matching function, with the wavetable and
 * modulation-target lists coming from wavetableNames and makeModTargetNames. A choice parameter's
 * value is an item index, so a text's position is what ties it to a value; reordering or inserting
 * names changes what an existing value selects.
 */
#include "processor/ChoiceItems.h"
#include "processor/ModTargetTable.h"
#include "processor/ParameterLayout.h"

juce::StringArray filterTypeNames()
{
    return { "6 dB Lowpass", "12 dB Lowpass", "24 dB Lowpass", "36 dB Lowpass", "Bandpass",    "Highpass",
             "Notch",        "Comb",          "Ladder 12 dB",  "Ladder 24 dB",  "Diode 18 dB", "TPT 12 dB" };
}

juce::StringArray saturationTypeNames() { return { "Warm", "Tube", "Hard", "Fold", "Rectify", "Crush" }; }

juce::StringArray filterRoutingNames() { return { "Filter 1 only", "Filter 2 only", "Parallel", "Serial", "Off" }; }

juce::StringArray modFxTypeNames() { return { "Chorus", "Flanger", "Phaser" }; }

juce::StringArray delayDivisionNames()
{
    // A dot marks a dotted length and T a triplet; lengths run from 1/16 up to 1/1.
    return { "1/16", "1/16.", "1/16T", "1/8", "1/8.", "1/8T", "1/4", "1/4.", "1/4T", "1/2", "1/2.", "1/1" };
}

juce::StringArray reverbModeNames() { return { "Hall", "Room", "Plate", "Bright", "Shimmer", "Ducked", "Gated" }; }

juce::StringArray lfoTimingNames() { return { "Free", "Sync" }; }

juce::StringArray lfoSyncRateNames()
{
    // updateLfoIncrements passes the chosen index to lfoSyncBeatsAt to get a synced LFO's cycle
    // length, so these texts must stay in that lookup's order.
    return {
        "1/16", "1/8", "1/4", "1/3", "1/2", "3/4", "1/1", "3/2", "2/1", "3/1", "4/1", "6/1", "8/1", "12/1", "16/1"
    };
}

juce::StringArray lfoWaveNames()
{
    return { "Sine",          "Triangle",    "Ramp Up", "Ramp Down",     "Square",
             "Sample & Hold", "Random Ramp", "Drift",   "Smooth Random", "Impulse" };
}

juce::StringArray lfoStartPhaseNames() { return { "0", "90", "180", "270" }; }

juce::StringArray lfoModeNames()
{
    return { "Shared", "Retrigger", "One Shot", "Fade 1x", "Fade 2x", "Fade 4x", "Fade 8x", "Rise 4x" };
}

juce::StringArray arpChordNames()
{
    // Counting from "Single Note" at 0, the Arpeggiator's default chord value 8 selects "Bass &
    // Minor".
    return {
        "Single Note", "Octave", "Power", "Minor", "Major", "7th", "Sus4", "Open", "Bass & Minor", "Bass & Major"
    };
}

juce::StringArray arpModeNames()
{
    // Index 0 is "Off"; the Arpeggiator's default mode value 1 selects "Up".
    return { "Off",        "Up",         "Down",      "Up/Down",     "Down/Up",        "Random",       "Chord",
             "Outside In", "Inside Out", "Double Up", "Double Down", "Bass Alternate", "Top Alternate" };
}

juce::StringArray arpRhythmNames()
{
    return { "Straight", "Offbeat Accents", "Tresillo Accents", "Syncopated Accents", "Swing",     "Swing with Rests",
             "Two Hits", "Cinquillo",       "Late Hit",         "Charleston",         "Galloping", "3 Steps",
             "5 Steps",  "6 Steps",         "7 Steps" };
}

// The default rate value 4 in ArpParameterValues picks "1/16".
juce::StringArray arpRateNames() { return { "1/1", "1/2", "1/4", "1/8", "1/16", "1/32" }; }

juce::StringArray choiceItems (ChoiceList list)
{
    // Every ChoiceList enumerator has a case here; numChoiceItems in the header returns the counts
    // for the same lists, taken from the enumerations rather than from these texts.
    switch (list)
    {
        case ChoiceList::none: return {};
        case ChoiceList::wavetable: return wavetableNames();
        case ChoiceList::filterType: return filterTypeNames();
        case ChoiceList::saturationType: return saturationTypeNames();
        case ChoiceList::filterRouting: return filterRoutingNames();
        case ChoiceList::modFxType: return modFxTypeNames();
        case ChoiceList::delayDivision: return delayDivisionNames();
        case ChoiceList::reverbMode: return reverbModeNames();
        case ChoiceList::lfoTiming: return lfoTimingNames();
        case ChoiceList::lfoSyncRate: return lfoSyncRateNames();
        case ChoiceList::lfoWave: return lfoWaveNames();
        case ChoiceList::lfoStartPhase: return lfoStartPhaseNames();
        case ChoiceList::lfoMode: return lfoModeNames();
        case ChoiceList::modTarget: return makeModTargetNames();
        case ChoiceList::arpChord: return arpChordNames();
        case ChoiceList::arpMode: return arpModeNames();
        case ChoiceList::arpRhythm: return arpRhythmNames();
        case ChoiceList::arpRate: return arpRateNames();
    }
    // Reached only for a value outside the enumerators, which then behaves like none and offers no
    // items.
    return {};
}
