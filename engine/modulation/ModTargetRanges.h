#pragma once

// Modulation target ids (ModTargetId 0..85): 0 is none, 1..52 act inside each voice,
// 53..85 on the master effects and the output equaliser.
namespace ModTargetRange
{
constexpr int none = 0;
constexpr int firstVoice = 1;
constexpr int lastVoice = 52;
constexpr int firstFx = 53;
constexpr int lastFx = 85;
constexpr int count = 86;

constexpr bool isVoiceTarget (int id) noexcept { return id >= firstVoice && id <= lastVoice; }
constexpr bool isFxTarget (int id) noexcept { return id >= firstFx && id <= lastFx; }
} // namespace ModTargetRange

// The voice targets by id, named after the parameters they modulate. Many share their names with
// voice members (globalOctave, volume, drift, ...): always write them qualified, never with a
// using-directive, and read the voice's sums through functions that take an Id, so that a member
// of the same name cannot stand in for a target.
namespace VoiceModTarget
{
enum Id : int
{
    osc1Wave = 1,
    osc1Coarse,
    osc1Fine,
    osc1Unison,
    osc1Mix,
    osc2Wave,
    osc2Coarse,
    osc2Fine,
    osc2Unison,
    osc2Mix,
    osc3Wave,
    osc3Coarse,
    osc3Fine,
    osc3Unison,
    osc3Mix,
    noiseType,
    noiseHighpass,
    noiseAttack,
    noiseDecay,
    noiseMix,
    ampAttack,
    ampDecay,
    ampSustain,
    ampRelease,
    drift,
    phaseRandom,
    unison,
    globalOctave,
    volume,
    f1Type,
    f1Cutoff,
    f1Resonance,
    f1Feedback,
    f1Drive,
    f1Saturation,
    f1EnvMod,
    f1Attack,
    f1Decay,
    f1Sustain,
    f1Release,
    f2Type,
    f2Cutoff,
    f2Resonance,
    f2Feedback,
    f2Drive,
    f2Saturation,
    f2EnvMod,
    f2Attack,
    f2Decay,
    f2Sustain,
    f2Release,
    filterMix
};

static_assert (filterMix == 52, "voice targets run from 1 to 52");

struct OscillatorTargets
{
    Id position, coarse, fine, fat, mix;
};

constexpr OscillatorTargets oscillator[3]{
    { osc1Wave, osc1Coarse, osc1Fine, osc1Unison, osc1Mix },
    { osc2Wave, osc2Coarse, osc2Fine, osc2Unison, osc2Mix },
    { osc3Wave, osc3Coarse, osc3Fine, osc3Unison, osc3Mix },
};

struct EnvelopeTargets
{
    Id attack, decay, sustain, release;
};

constexpr EnvelopeTargets ampEnvelope{ ampAttack, ampDecay, ampSustain, ampRelease };

struct FilterTargets
{
    Id type, cutoff, resonance, feedback, drive, saturation, envMod;
    EnvelopeTargets envelope;
};

constexpr FilterTargets filter1{ f1Type,  f1Cutoff,     f1Resonance, f1Feedback,
                                 f1Drive, f1Saturation, f1EnvMod,    { f1Attack, f1Decay, f1Sustain, f1Release } };
constexpr FilterTargets filter2{ f2Type,  f2Cutoff,     f2Resonance, f2Feedback,
                                 f2Drive, f2Saturation, f2EnvMod,    { f2Attack, f2Decay, f2Sustain, f2Release } };

// Targets that change the oscillators' set-up: their own targets, drift, phase randomisation,
// unison and the octave.
constexpr bool isOscillatorSetUp (int id) noexcept
{
    return (id >= osc1Wave && id <= osc3Mix) || (id >= drift && id <= globalOctave);
}

// Targets the filter section reads each sample: the filters' own settings, their drives and
// envelope amounts, and the parallel mix (their envelopes' times are read by the envelopes).
constexpr bool isFilterSectionInput (int id) noexcept
{
    return (id >= f1Type && id <= f1EnvMod) || (id >= f2Type && id <= f2EnvMod) || id == filterMix;
}

// Targets that change an envelope's times (noise, amplitude and both filter envelopes).
constexpr bool isEnvelopeTime (int id) noexcept
{
    return (id >= noiseAttack && id <= noiseDecay) || (id >= ampAttack && id <= ampRelease)
        || (id >= f1Attack && id <= f1Release) || (id >= f2Attack && id <= f2Release);
}
} // namespace VoiceModTarget

// The effect and equaliser targets by id, named after the parameters they modulate (and the
// FxModValues fields they feed). Written qualified, as the voice targets are.
namespace FxModTarget
{
enum Id : int
{
    modRate = ModTargetRange::firstFx,
    modDepth,
    modFeedback,
    modMix,
    modTone,
    modDelay,
    delayFeedback,
    delayMix,
    gritWarm,
    gritTube,
    gritCrush,
    reverbSize,
    reverbDecay,
    reverbWidth,
    reverbMix,
    reverbPreDelay,
    reverbShimmer,
    reverbDuck,
    reverbGate,
    eqHpFreq,
    eqLowFreq,
    eqLowGain,
    eqLowQ,
    eqMidFreq,
    eqMidGain,
    eqMidQ,
    eqMid2Freq,
    eqMid2Gain,
    eqMid2Q,
    eqHighFreq,
    eqHighGain,
    eqHighQ,
    eqLpFreq
};

static_assert (modRate == 53 && eqLpFreq == ModTargetRange::lastFx, "effect targets run from 53 to 85");

// The targets of one stage of the chain, first to last.
struct Span
{
    Id first, last;
};

constexpr Span modulationEffect{ modRate, modDelay };
constexpr Span delay{ delayFeedback, delayMix };
constexpr Span grit{ gritWarm, gritCrush };
constexpr Span reverb{ reverbSize, reverbGate };
constexpr Span equaliser{ eqHpFreq, eqLpFreq };
} // namespace FxModTarget
