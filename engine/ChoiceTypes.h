/*
 * Lists the choices each choice parameter offers, one enum per parameter, each ending in count,
 * which equals its number of items. A parameter stores the item index, so an enumerator's position
 * is the stored value. Inserting or reordering items changes which item an already stored index
 * selects, so new items only keep older indexes valid when added just before count. Combo boxes
 * add one to each index to get the item id.
 */
#pragma once

// Choice enumerations shared by the parameter layout, the engine and the pages.
// A choice parameter stores the item index; combo boxes show item id = index + 1.

enum class WavetableId : int
{
    original,
    classic,
    hollow,
    metal,
    soft,
    grain,
    reed,
    glass,
    pulse,
    sync,
    triangle,
    vowels,
    wavefold,
    // count is the item total, not an item. Here it is 13, so a stored WavetableId lies in 0..12.
    count
};

enum class FilterType : int
{
    lowpass6,
    lowpass12,
    lowpass24,
    lowpass36,
    bandpass,
    highpass,
    notch,
    comb,
    ladder12,
    ladder24,
    diode18,
    tpt12,
    // Twelve filter types: indexes 0..11, shown as combo ids 1..12.
    count
};

enum class SaturationType : int
{
    warm,
    tube,
    hard,
    fold,
    rectify,
    crush,
    count
};

enum class FilterRouting : int
{
    filter1Only,
    filter2Only,
    parallel,
    serial,
    // off is the last item at index 4, not index 0 as in ArpMode.
    off,
    count
};

enum class ModFxType : int
{
    chorus,
    flanger,
    phaser,
    count
};

enum class DelayDivision : int
{
    sixteenth,
    sixteenthDotted,
    sixteenthTriplet,
    eighth,
    eighthDotted,
    eighthTriplet,
    quarter,
    quarterDotted,
    quarterTriplet,
    half,
    halfDotted,
    whole,
    count
};

enum class ReverbMode : int
{
    hall,
    room,
    plate,
    bright,
    shimmer,
    ducked,
    gated,
    count
};

enum class LfoTiming : int
{
    free,
    sync,
    count
};

enum class LfoSyncRate : int
{
    sixteenth,
    eighth,
    quarter,
    third,
    half,
    threeQuarters,
    whole,
    threeHalves,
    two,
    three,
    four,
    six,
    eight,
    twelve,
    sixteen,
    count
};

enum class LfoWave : int
{
    sine,
    triangle,
    rampUp,
    rampDown,
    square,
    sampleAndHold,
    randomRamp,
    drift,
    smoothRandom,
    impulse,
    count
};

enum class LfoStartPhase : int
{
    deg0,
    deg90,
    deg180,
    deg270,
    // Four start phases in 90-degree steps, so index x 90 gives the angle in degrees.
    count
};

enum class LfoMode : int
{
    shared,
    retrigger,
    oneShot,
    fade1x,
    fade2x,
    fade4x,
    fade8x,
    rise4x,
    count
};

enum class ArpChord : int
{
    singleNote,
    octave,
    power,
    minor,
    major,
    seventh,
    sus4,
    open,
    bassAndMinor,
    bassAndMajor,
    count
};

enum class ArpMode : int
{
    off,
    up,
    down,
    upDown,
    downUp,
    random,
    chord,
    outsideIn,
    insideOut,
    doubleUp,
    doubleDown,
    bassAlternate,
    topAlternate,
    count
};

enum class ArpRhythm : int
{
    straight,
    offbeatAccents,
    tresilloAccents,
    syncopatedAccents,
    swing,
    swingWithRests,
    twoHits,
    cinquillo,
    lateHit,
    charleston,
    galloping,
    threeSteps,
    fiveSteps,
    sixSteps,
    sevenSteps,
    count
};

enum class ArpRate : int
{
    whole,
    half,
    quarter,
    eighth,
    sixteenth,
    // thirtySecond is index 5, and the rates run from the longest note value to the shortest.
    thirtySecond,
    count
};
