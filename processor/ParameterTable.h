#pragma once

#include "processor/ChoiceItems.h"
#include "processor/ParameterIndex.h"

#include <array>

// The one description of every published parameter. The layout the host sees, its groups, the
// list "reset sound" returns to defaults, the equaliser's modulation clamps and the editor's
// value texts are all read from this table, so each range and default is written once.
//
// Rows are in the order the host lists the parameters (group by group); a row's id and display
// name are those of its ParameterIndex in parameterIds / parameterDisplayNames.

enum class ParameterKind
{
    floating,
    integer,
    boolean,
    choice
};

// What the plain value means, so the editor can word it.
enum class ValueUnit
{
    none, // an amount, position or ratio without unit
    hertz,
    decibels,
    seconds,
    milliseconds,
    semitones,
    cents,
    octaves,
    percent, // already in percent
    gainFactor, // a linear factor 0..1 the editor shows in decibels, 0 as "Mute"
    onOff, // a switch
    choice // the item text of the parameter's choice list
};

// The sub-groups the host shows, in host order; each sits in one of the seven top-level groups.
enum class ParameterGroup
{
    osc1,
    osc2,
    osc3,
    noise,
    analog,
    oscVolume,
    routing,
    filter1,
    filter2,
    lfo1,
    lfo2,
    lfo3,
    lfo4,
    amp,
    env1,
    env2,
    env3,
    env4,
    fxMod,
    fxDelay,
    fxGrit,
    fxReverb,
    fxOutput,
    eqLow,
    eqMid1,
    eqMid2,
    eqHigh,
    performance,
    arp,
    count
};

struct ParameterGroupInfo
{
    const char* parentId;
    const char* parentName;
    const char* id;
    const char* name;
};

// The sub-groups' ids and names with those of their top-level groups, in ParameterGroup order.
extern const std::array<ParameterGroupInfo, (size_t) ParameterGroup::count> parameterGroups;


// Plain range: minimum, maximum, interval (0 = continuous) and skew (not symmetric).
struct ParameterRange
{
    float minimum, maximum, interval, skew;
};

struct ParameterSpec
{
    int index; // ParameterIndex
    ParameterGroup group;
    ParameterKind kind;
    ParameterRange range; // a choice runs over its item indices, a switch over 0..1
    float defaultValue; // plain: a choice's item index, 0 or 1 for a switch
    ChoiceList choices;
    ValueUnit unit;
    bool automatable;
    bool resetsWithSound; // returned to its default by "reset sound"
};

constexpr int numParameters =
    numParameterIndices - (ParameterIndex::lastWithoutParameter - ParameterIndex::firstWithoutParameter + 1);

// Every published parameter, in host order.
extern const std::array<ParameterSpec, numParameters> parameterTable;

// The row of an index that names a parameter.
const ParameterSpec& parameterSpec (int index) noexcept;

// The row of a ParameterIndex or parameter id; null for an index or id that names no parameter.
const ParameterSpec* findParameterSpec (int index) noexcept;
const ParameterSpec* findParameterSpecById (juce::StringRef parameterId) noexcept;

// The text the editor puts after a value of this unit (" Hz", " dB", " s", ...); empty for
// units it words itself (none, gain factors, switches, choices).
juce::String valueSuffix (ValueUnit unit);
