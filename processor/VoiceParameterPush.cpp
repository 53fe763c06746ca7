/*
 * Moves parameter values to the voices and turns MIDI control changes into parameter writes.
 * updateVoiceParameters first copies every atomic parameter value into one snapshot, then hands
 * each SynthVoice the same converted values. Floats pass unchanged, integer and choice values go
 * through whole, table ids are clamped to the table range, and enable switches are folded into
 * depths by multiplication. applyMidiCcMap maps a fixed set of controller numbers onto normalised
 * parameter writes.
 */
#include "processor/PluginProcessor.h"
#include "engine/ChoiceTypes.h"
#include "engine/voice/SynthVoice.h"

#include <cmath>

namespace
{
// Integer and choice values reach the voices truncated toward zero. A value that is not a finite
// number (never produced by the parameter ranges) becomes 0 instead of undefined behaviour.
int whole (float value) noexcept { return std::isfinite (value) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, value) : 0; }

constexpr int numTables = (int) WavetableId::count;

// A null parameter is skipped; the value is normalised 0..1, and the parameter's own range turns
// it into a real value.
void setNormalised (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (value);
}
} // namespace

void SynthAudioProcessor::updateVoiceParameters() noexcept
{
    // Every value is read into the snapshot before any voice is touched, so all voices get the
    // same set even if a parameter changes during the loop; a null entry keeps the previous
    // snapshot value.
    for (size_t i = 0; i < parameterSnapshot.size(); ++i)
        if (auto* value = rawParameterValues[i])
            parameterSnapshot[i] = value->load (std::memory_order_relaxed);

    using namespace ParameterIndex;
    const auto& s = parameterSnapshot;
    // at gives the raw float, while wholeAt truncates it, so a coarse tune of -2.7 arrives as -2.
    const auto at = [&s] (int index) { return s[(size_t) index]; };
    const auto wholeAt = [&s] (int index) { return whole (s[(size_t) index]); };

    for (int v = 0; v < synth.getNumVoices(); ++v)
    {
        // Voices of any other type are left alone.
        auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (v));
        if (voice == nullptr)
            continue;

        voice->setTempo (currentTempo);
        voice->setGlobalOctave (wholeAt (globalOctave));
        voice->setPitchBendRange (wholeAt (pitchBendRange));

        // Clamping makes a value past the last table pick the last table and a negative value pick
        // table 0.
        voice->oscillators[0].tableId = juce::jlimit (0, numTables - 1, wholeAt (osc1Table));
        voice->oscillators[1].tableId = juce::jlimit (0, numTables - 1, wholeAt (osc2Table));
        voice->oscillators[2].tableId = juce::jlimit (0, numTables - 1, wholeAt (osc3Table));

        voice->setOsc1 (at (osc1Wave), wholeAt (osc1Coarse), at (osc1Fine), at (osc1Unison), at (osc1Mix));
        voice->setOsc2 (at (osc2Wave), wholeAt (osc2Coarse), at (osc2Fine), at (osc2Unison), at (osc2Mix));
        voice->setOsc3 (at (osc3Wave), wholeAt (osc3Coarse), at (osc3Fine), at (osc3Unison), at (osc3Mix));

        voice->setNoiseMix (at (noiseMix));
        voice->setNoiseType (at (noiseType));
        voice->setNoiseAttack (at (noiseAttack));
        voice->setNoiseDecay (at (noiseDecay));
        voice->setNoiseHighpass (at (noiseHighpass));

        voice->setF1Cutoff (at (f1Cutoff));
        voice->setF1Resonance (at (f1Resonance));
        voice->setF1EnvMod (at (f1EnvMod));
        voice->setF1Accent (at (f1Accent));
        voice->setF1Type (wholeAt (f1Type));
        voice->setF1Feedback (at (f1Feedback));
        voice->setF1Saturation (wholeAt (f1Saturation));
        voice->setF1Envelope (at (f1Attack), at (f1Decay), at (f1Sustain), at (f1Release));

        voice->setF2Cutoff (at (f2Cutoff));
        voice->setF2Resonance (at (f2Resonance));
        voice->setF2EnvMod (at (f2EnvMod));
        voice->setF2Type (wholeAt (f2Type));
        voice->setF2Feedback (at (f2Feedback));
        voice->setF2Drive (at (f2Drive));
        voice->setF2Saturation (wholeAt (f2Saturation));
        voice->setF2Envelope (at (f2Attack), at (f2Decay), at (f2Sustain), at (f2Release));

        voice->setFilterRouting (wholeAt (filterRouting));
        voice->setFilterMix (at (filterMix));
        voice->setAmpEnvelope (at (ampAttack), at (ampDecay), at (ampSustain), at (ampRelease));

        voice->setDrive (at (drive));
        voice->setVolume (at (volume));
        voice->setDrift (at (drift));
        voice->setPhaseRandom (at (phaseRandom));
        voice->setUnison (at (unison));

        // LFOs 1 and 2 are complete; 3 and 4 always run free in Shared mode from phase 0.
        voice->setLfo (0, wholeAt (lfo1Rate), wholeAt (lfo1Wave), wholeAt (lfo1Phase), at (lfo1Depth) * at (lfo1Enable),
                       wholeAt (lfo1Target), wholeAt (lfo1Mode), wholeAt (lfo1Sync) != 0, at (lfo1Speed));
        // As for LFO 1, the enable value multiplies the depth, so with enable 0 the depth reaches
        // the voice as 0 whatever its setting. Sync is on for any nonzero whole value, so 0.5
        // counts as off.
        voice->setLfo (1, wholeAt (lfo2Rate), wholeAt (lfo2Wave), wholeAt (lfo2Phase), at (lfo2Depth) * at (lfo2Enable),
                       wholeAt (lfo2Target), wholeAt (lfo2Mode), wholeAt (lfo2Sync) != 0, at (lfo2Speed));
        voice->setLfo (2, 0, wholeAt (lfo3Wave), 0, at (lfo3Depth), wholeAt (lfo3Target), 0, false, at (lfo3Speed));
        voice->setLfo (3, 0, wholeAt (lfo4Wave), 0, at (lfo4Depth), wholeAt (lfo4Target), 0, false, at (lfo4Speed));

        // Envelopes 1 and 2 are full ADSR shapes; 3 and 4 attack-release (short decay, full sustain).
        voice->setModEnvelope (0, at (modEnv1Depth) * at (modEnv1Enable), wholeAt (modEnv1Target), at (modEnv1Attack),
                               at (modEnv1Decay), at (modEnv1Sustain), at (modEnv1Release));
        // Envelope enables work like the LFO ones; envelopes 3 and 4 have no enable and always
        // pass their depth.
        voice->setModEnvelope (1, at (modEnv2Depth) * at (modEnv2Enable), wholeAt (modEnv2Target), at (modEnv2Attack),
                               at (modEnv2Decay), at (modEnv2Sustain), at (modEnv2Release));
        voice->setModEnvelope (2, at (modEnv3Depth), wholeAt (modEnv3Target), at (modEnv3Attack), 0.001f, 1.0f,
                               at (modEnv3Release));
        voice->setModEnvelope (3, at (modEnv4Depth), wholeAt (modEnv4Target), at (modEnv4Attack), 0.001f, 1.0f,
                               at (modEnv4Release));
    }
}

// Writes go through the framework's parameter interface so the host and the editor see them as
// changes made by the plug-in. The framework takes its parameter-listener locks there; an open
// editor's controls are not told, they read the new value at their next poll.
void SynthAudioProcessor::applyMidiCcMap (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
    {
        // Only three-byte control changes pass (status high nibble 0xB0), on any of the 16
        // channels.
        if (event.numBytes < 3 || (event.data[0] & 0xf0) != 0xb0)
            continue;

        // The 7-bit controller value is scaled to 0..1: 0 gives 0, 64 gives about 0.504, and 127
        // gives 1.
        const auto v = juce::jlimit (0.0f, 1.0f, (float) (event.data[2] & 0x7f) / 127.0f);

        // Controllers 1 and 74 both drive filter 1 cutoff, 70 sets every oscillator wave to one
        // value, and other numbers are ignored. Events apply in buffer order, so the last one for
        // a parameter wins.
        switch (event.data[1])
        {
            case 1:
            case 74: setNormalised (f1CutoffParameter, v); break;
            case 70:
                for (auto* wave : oscWaveParameters)
                    setNormalised (wave, v);
                break;
            case 71: setNormalised (f1ResonanceParameter, v); break;
            case 73: setNormalised (f1AttackParameter, v); break;
            case 75: setNormalised (f1DecayParameter, v); break;
            default: break;
        }
    }
}
