#pragma once

// Per-block settings of the master effects and the output equaliser, built by the processor
// from the parameter snapshot. Both records live on the stack; nothing here allocates.

struct FxParams
{
    bool modEnable = false;
    int modType = 0; // ModFxType
    float modRate = 0.0f, modDepth = 0.0f, modFeedback = 0.0f, modMix = 0.0f, modTone = 0.0f, modDelay = 0.0f;

    bool delayEnable = false;
    int delayDivision = 0; // DelayDivision
    float delayFeedback = 0.0f, delayMix = 0.0f;

    bool gritEnable = false;
    float gritWarm = 0.0f, gritTube = 0.0f;
    float gritCrush = 0.0f;

    int reverbMode = 0; // ReverbMode
    float reverbPreDelay = 0.0f; // milliseconds
    float reverbShimmer = 0.0f, reverbDuck = 0.0f;
    float reverbHold = 150.0f; // milliseconds
    bool reverbEnable = false;
    float reverbSize = 0.0f, reverbDecay = 0.0f, reverbMix = 0.0f, reverbWidth = 0.0f;

    float outputVolume = 1.0f;
};

// Equaliser settings, already modulated and clamped to their ranges.
struct EqParams
{
    bool lowOn = false;
    bool mid2On = false;
    float mid2Freq = 3000.0f, mid2Gain = 0.0f, mid2Q = 0.7f;
    bool midOn = false;
    bool highOn = false;
    float lowCut = 20.0f, lowQ = 0.707f, lowFreq = 120.0f, lowGain = 0.0f;
    float midFreq = 1000.0f, midGain = 0.0f, midQ = 0.7f;
    float highQ = 0.707f, highFreq = 8000.0f, highGain = 0.0f, highCut = 20000.0f;
};
