#pragma once

// Scaled modulation of the effect and equaliser targets 53..85 for one block.
// Each field is named after the parameter it modulates; the effect stages and the
// equaliser settings add it to that parameter's value.
struct FxModValues
{
    float modRate = 0.0f;
    float modDepth = 0.0f;
    float modFeedback = 0.0f;
    float modMix = 0.0f;
    float delayFeedback = 0.0f;
    float delayMix = 0.0f;
    float gritWarm = 0.0f;
    float gritTube = 0.0f;
    float gritCrush = 0.0f;
    float reverbSize = 0.0f;
    float reverbDecay = 0.0f;
    float reverbMix = 0.0f;
    float reverbWidth = 0.0f;
    float modTone = 0.0f;
    float modDelay = 0.0f;
    float reverbPreDelay = 0.0f; // milliseconds
    float reverbShimmer = 0.0f;
    float reverbDuck = 0.0f;
    float reverbGate = 0.0f; // milliseconds of hold
    float eqHpFreq = 0.0f;
    float eqLowFreq = 0.0f;
    float eqLowGain = 0.0f;
    float eqLowQ = 0.0f;
    float eqMidFreq = 0.0f;
    float eqMidGain = 0.0f;
    float eqMidQ = 0.0f;
    float eqMid2Freq = 0.0f;
    float eqMid2Gain = 0.0f;
    float eqMid2Q = 0.0f;
    float eqHighFreq = 0.0f;
    float eqHighGain = 0.0f;
    float eqHighQ = 0.0f;
    float eqLpFreq = 0.0f;

    static constexpr int numFields = 33;

    // Adds value x the target's scale to the field that target 53..85 feeds;
    // any other target is ignored.
    void add (int target, float value) noexcept;

    // Every field += weight x the other's field.
    void addScaled (const FxModValues& other, float weight) noexcept;

    // The field fed by a target and its scale; nullptr and 0 for targets outside 53..85.
    static float FxModValues::*fieldForTarget (int target) noexcept;
    static float scaleForTarget (int target) noexcept;

    // The fields in declaration order, for code that treats them alike.
    static float FxModValues::*const fields[numFields];
};
