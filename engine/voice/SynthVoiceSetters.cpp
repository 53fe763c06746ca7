/*
 * Parameter setters for one synth voice: each clamps its inputs into a fixed range, stores them,
 * then refreshes whatever is derived from them. Octave and oscillator changes end in updatePitch,
 * a tempo change re-derives every LFO's rate, and envelope changes go through updateEnvelope,
 * which keeps a base copy of the times and hands them to the envelope. Filter setters forward
 * their values to the filter section unchanged. LFO and modulation-envelope slots are chosen by
 * index, and slots 2 and 3 have some settings forced before clamping.
 */
#include "engine/voice/SynthVoice.h"
#include "engine/ChoiceTypes.h"

#include <cmath>

namespace
{
// Clamps into [lo, hi]; a value that is not a number becomes the lower bound.
template <typename T>
T clampParam (T v, T lo, T hi) noexcept
{
    // Written as a negated >= rather than v < lo because every comparison with NaN is false, so
    // NaN takes this branch: clampParam (NaN, 0.0f, 1.0f) gives 0.
    if (! (v >= lo))
        return lo;
    return v > hi ? hi : v;
}

// The slot range accepted by setLfo and setModEnvelope, which return early for anything else.
bool isVoiceSourceIndex (int index) noexcept { return index >= 0 && index <= 3; }
} // namespace

void SynthVoice::updateEnvelope (AdsrEnvelope& env, EnvelopeTimes& base, float attack, float decay, float sustain,
                                 float release) noexcept
{
    // The base copy keeps the times as passed, so the noise setters can rebuild one stage while
    // reusing the stored others.
    base = { attack, decay, sustain, release };
    // After this call the base copy and the envelope's pending times hold the same four values.
    env.setPendingTimes (attack, decay, sustain, release);
}

void SynthVoice::setTempo (double bpm) noexcept
{
    // For example, 0 bpm becomes 20, so no LFO rate is derived from a zero tempo by this setter.
    tempo = clampParam (bpm, 20.0, 999.0);
    // Each LFO recomputes its rate from the new tempo through updateLfoRate.
    for (auto& lfo : lfos)
        updateLfoRate (lfo);
}

void SynthVoice::setGlobalOctave (int octave) noexcept
{
    // Limited to -2..2, then the pitch is recomputed at once.
    globalOctave = std::clamp (octave, -2, 2);
    updatePitch();
}

void SynthVoice::setPitchBendRange (int semitones) noexcept
{
    // The int is compared as a double because bendRange is compared as one; an unchanged range
    // does nothing.
    if ((double) semitones != bendRange)
    {
        bendRange = semitones;
        // Replaying the last wheel position recomputes the bend under the new range, so a wheel
        // left off centre moves to its new pitch immediately.
        pitchWheelMoved (lastWheelValue);
    }
}

void SynthVoice::setOscillator (int index, float position, int coarse, float fine, float fat, float mix) noexcept
{
    // The index must be a valid oscillator slot; the wrappers below pass 0, 1 and 2.
    auto& osc = oscillators[(size_t) index];
    osc.position = clampParam (position, 0.0f, 1.0f);
    osc.coarse = std::clamp (coarse, -24, 24);
    osc.fine = clampParam (fine, -100.0f, 100.0f);
    osc.fat = clampParam (fat, 0.0f, 1.0f);
    osc.mix = clampParam (mix, 0.0f, 1.0f);
    // The pitch is recomputed once, after all five fields are stored.
    updatePitch();
}

void SynthVoice::setOsc1 (float p, int c, float f, float fat, float mix) noexcept
{
    setOscillator (0, p, c, f, fat, mix);
}
void SynthVoice::setOsc2 (float p, int c, float f, float fat, float mix) noexcept
{
    setOscillator (1, p, c, f, fat, mix);
}
void SynthVoice::setOsc3 (float p, int c, float f, float fat, float mix) noexcept
{
    setOscillator (2, p, c, f, fat, mix);
}

void SynthVoice::setNoiseMix (float value) noexcept { noiseMix = clampParam (value, 0.0f, 1.0f); }
void SynthVoice::setNoiseType (float value) noexcept { noiseType = clampParam (value, 0.0f, 1.0f); }
void SynthVoice::setNoiseHighpass (float value) noexcept { noiseHighpass = clampParam (value, 0.0f, 1.0f); }

void SynthVoice::setNoiseAttack (float seconds) noexcept
{
    // A setting of 0 is kept in noiseAttack, while the envelope receives at least 0.001; decay,
    // sustain and release are reused from noiseTimes.
    noiseAttack = clampParam (seconds, 0.0f, 2.0f);
    updateEnvelope (noiseEnvelope, noiseTimes, std::max (noiseAttack, 0.001f), noiseTimes.decay, noiseTimes.sustain,
                    noiseTimes.release);
}

void SynthVoice::setNoiseDecay (float seconds) noexcept
{
    noiseDecay = clampParam (seconds, 0.0f, 2.0f);
    // Decay, sustain and release are all derived from both settings; the attack is reused from
    // noiseTimes, which already carries the 0.001 floor.
    const auto times = NoiseEnvelopeTimes::fromSettings (noiseAttack, noiseDecay);
    updateEnvelope (noiseEnvelope, noiseTimes, noiseTimes.attack, times.decay, times.sustain, times.release);
}

// The filter section's setters clamp each value into its working range.
void SynthVoice::setF1Cutoff (float hz) noexcept { filters.filter1.setCutoff (hz); }
void SynthVoice::setF2Cutoff (float hz) noexcept { filters.filter2.setCutoff (hz); }
void SynthVoice::setF1Resonance (float v) noexcept { filters.filter1.setResonance (v); }
void SynthVoice::setF2Resonance (float v) noexcept { filters.filter2.setResonance (v); }
void SynthVoice::setF1EnvMod (float v) noexcept { filters.setEnvelopeAmount1 (v); }
void SynthVoice::setF2EnvMod (float v) noexcept { filters.setEnvelopeAmount2 (v); }
void SynthVoice::setF1Accent (float v) noexcept { filters.filter1.setAccent (v); }
void SynthVoice::setF1Type (int type) noexcept { filters.filter1.setType (type); }
void SynthVoice::setF2Type (int type) noexcept { filters.filter2.setType (type); }
void SynthVoice::setF1Feedback (float v) noexcept { filters.filter1.setFeedback (v); }
void SynthVoice::setF2Feedback (float v) noexcept { filters.filter2.setFeedback (v); }
void SynthVoice::setF1Saturation (int type) noexcept { filters.setSaturation1 (type); }
void SynthVoice::setF2Saturation (int type) noexcept { filters.setSaturation2 (type); }
void SynthVoice::setDrive (float v) noexcept { filters.setDrive1 (v); }
void SynthVoice::setF2Drive (float v) noexcept { filters.setDrive2 (v); }

void SynthVoice::setF1Envelope (float a, float d, float s, float r) noexcept
{
    // Attack, decay and release are limited to 0..10 and sustain to 0..1; setF2Envelope uses the
    // same ranges.
    updateEnvelope (filter1Envelope, filter1Times, clampParam (a, 0.0f, 10.0f), clampParam (d, 0.0f, 10.0f),
                    clampParam (s, 0.0f, 1.0f), clampParam (r, 0.0f, 10.0f));
}

void SynthVoice::setF2Envelope (float a, float d, float s, float r) noexcept
{
    updateEnvelope (filter2Envelope, filter2Times, clampParam (a, 0.0f, 10.0f), clampParam (d, 0.0f, 10.0f),
                    clampParam (s, 0.0f, 1.0f), clampParam (r, 0.0f, 10.0f));
}

void SynthVoice::setAmpEnvelope (float a, float d, float s, float r) noexcept
{
    // The release never reaches 0, so a note always ends without a click.
    updateEnvelope (ampEnvelope, ampTimes, clampParam (a, 0.0f, 10.0f), clampParam (d, 0.0f, 10.0f),
                    clampParam (s, 0.0f, 1.0f), clampParam (r, 0.01f, 10.0f));
}

void SynthVoice::setFilterRouting (int routing) noexcept { filters.setRouting (routing); }
void SynthVoice::setFilterMix (float v) noexcept { filters.setMix (v); }
void SynthVoice::setVolume (float v) noexcept { volume = clampParam (v, 0.0f, 1.0f); }
void SynthVoice::setDrift (float v) noexcept { drift = clampParam (v, 0.0f, 1.0f); }
void SynthVoice::setPhaseRandom (float v) noexcept { phaseRandom = clampParam (v, 0.0f, 1.0f); }
void SynthVoice::setUnison (float v) noexcept { unison = clampParam (v, 0.0f, 1.0f); }

// Shared by setTempo and setLfo, so a rate always reflects the current tempo.
void SynthVoice::updateLfoRate (LfoState& lfo) noexcept { lfo.updateRate (tempo); }

void SynthVoice::setLfo (int index, int rateIndex, int wave, int startPhase, float depth, int target, int mode,
                         bool sync, float speed) noexcept
{
    // An out-of-range index leaves every slot unchanged.
    if (! isVoiceSourceIndex (index))
        return;

    // LFOs 3 and 4 always run free and shared.
    if (index >= 2)
    {
        // These overrides replace whatever the caller passed, and they happen before the clamping
        // below.
        sync = false;
        mode = 0;
        startPhase = 0;
    }

    auto& lfo = lfos[(size_t) index];
    lfo.rateIndex = std::clamp (rateIndex, 0, (int) LfoSyncRate::count - 1);
    lfo.wave = std::clamp (wave, 0, (int) LfoWave::count - 1);
    // The start-phase index is scaled by π/2, so index 2 gives a start phase of π.
    lfo.startPhase = std::clamp (startPhase, 0, (int) LfoStartPhase::count - 1) * juce::MathConstants<double>::halfPi;
    lfo.depth = clampParam (depth, -1.0f, 1.0f);
    lfo.sync = sync;
    lfo.speed = clampParam (speed, 0.05f, 10.0f);
    // The target is limited to 0..ModTargetRange::lastFx; setModEnvelope uses the same limit.
    lfo.target = std::clamp (target, 0, ModTargetRange::lastFx);
    lfo.mode = std::clamp (mode, 0, (int) LfoMode::count - 1);
    // The rate is recomputed last, after rateIndex, sync and speed have been stored.
    updateLfoRate (lfo);
}

void SynthVoice::setModEnvelope (int index, float depth, int target, float attack, float decay, float sustain,
                                 float release) noexcept
{
    if (! isVoiceSourceIndex (index))
        return;

    // Envelopes 3 and 4 are attack-release shapes that hold at full level.
    if (index >= 2)
    {
        // 0.001 equals the floor of the decay clamp below, and a sustain of 1 holds the level
        // reached at the end of the attack.
        decay = 0.001f;
        sustain = 1.0f;
    }

    auto& slot = modEnvelopes[(size_t) index];
    slot.depth = clampParam (depth, -1.0f, 1.0f);
    slot.target = std::clamp (target, 0, ModTargetRange::lastFx);
    // Each time is limited to 0.001..2 and sustain to 0..1 before setTimes receives them.
    slot.setTimes (clampParam (attack, 0.001f, 2.0f), clampParam (decay, 0.001f, 2.0f),
                   clampParam (sustain, 0.0f, 1.0f), clampParam (release, 0.001f, 2.0f));
}
