#include "processor/PluginProcessor.h"
#include "engine/voice/SynthVoice.h"
#include "processor/ParameterTable.h"
#include "processor/PresetManager.h"
#include "engine/voice/SynthSound.h"

#include <cmath>

namespace
{
constexpr double longestDelaySeconds = 4.0;
constexpr double delayMarginSeconds = 0.25;
constexpr int pendingMidiBytes = 4096;
} // namespace

SynthAudioProcessor::SynthAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr, "PARAMETERS", createParameterLayout())
{
    for (size_t i = 0; i < rawParameterValues.size(); ++i)
        if (auto* id = parameterIds[i])
            rawParameterValues[i] = apvts.getRawParameterValue (id);

    for (int lfo = 0; lfo < 4; ++lfo)
    {
        const auto prefix = "lfo" + juce::String (lfo + 1);

        if (lfo < 2)
        {
            lfoRateParams[(size_t) lfo] = apvts.getRawParameterValue (prefix + "Rate");
            lfoSyncParams[(size_t) lfo] = apvts.getRawParameterValue (prefix + "Sync");
        }

        lfoSpeedParams[(size_t) lfo] = apvts.getRawParameterValue (prefix + "Speed");
    }

    f1CutoffParameter = apvts.getParameter ("f1Cutoff");
    f1ResonanceParameter = apvts.getParameter ("f1Resonance");
    f1AttackParameter = apvts.getParameter ("f1Attack");
    f1DecayParameter = apvts.getParameter ("f1Decay");
    for (int osc = 0; osc < 3; ++osc)
        oscWaveParameters[(size_t) osc] = apvts.getParameter ("osc" + juce::String (osc + 1) + "Wave");

    for (int i = 0; i < numVoices; ++i)
    {
        auto* voice = new SynthVoice();
        voice->scopeBuffer = &scopeBuffer;
        voice->sharedLfoPhases = &sharedLfoPhases;
        synth.addVoice (voice);
    }
    synth.addSound (new SynthSound());

    // A host that processes before preparing must still find a usable rate and room for MIDI.
    synth.setCurrentPlaybackSampleRate (fallbackSampleRate);
    pendingMidi.ensureSize (pendingMidiBytes);
    blockMidi.ensureSize (blockMidiReservedBytes);

    // Not prepared yet, so the processor is ready and the default preset applies at once; the
    // fade-in it requests is served by the first block.
    presetManager = std::make_unique<PresetManager> (*this);
    presetManager->selectPreset (presetManager->presetIds.indexOf (PresetManager::defaultPresetId));
}

SynthAudioProcessor::~SynthAudioProcessor() = default;

int SynthAudioProcessor::delayLineCapacity (double sampleRate) noexcept
{
    const auto needed = (int) std::ceil (sampleRate * (longestDelaySeconds + delayMarginSeconds));
    return juce::jmax (192000, needed);
}

void SynthAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        sampleRate = fallbackSampleRate;
    const auto maxBlock = juce::jmax (1, maximumBlockSize);

    pendingMidi.ensureSize (pendingMidiBytes);
    pendingMidi.clear();
    pendingMidiEvents = 0;
    pendingMidiLostEvents = false;
    blockMidi.ensureSize (blockMidiReservedBytes);
    blockMidi.clear();

    synth.setCurrentPlaybackSampleRate (sampleRate);
    scopeBuffer.sampleRate.store (sampleRate);

    for (int lfo = 0; lfo < SharedLfoPhases::numLfos; ++lfo)
    {
        sharedLfoPhases.phase[lfo] = 0.0;
        sharedLfoPhases.increment[lfo] = 0.0;
    }
    for (auto& phase : displayLfoPhases)
        phase.store (0.0);

    // Sized here, never on the audio thread: at high sample rates the longest delay needs more
    // than the construction-time capacity.
    delayLine.setMaximumDelayInSamples (delayLineCapacity (sampleRate));
    delayLine.prepare ({ sampleRate, (juce::uint32) maxBlock, 2 });
    delayLine.reset();

    dcBlocker.prepare (sampleRate);
    gritDcBlocker.prepare (sampleRate);
    masterFx.prepare (sampleRate, maxBlock);
    outputEq.prepare (sampleRate, maxBlock, 2);
    outputLimiter.prepare (sampleRate);

    synth.allNotesOff (0, false);
    arpeggiator.prepare (sampleRate, maxBlock); // also forgets every held note

    // A preset fade-out under way must not be cut short by a re-prepare: the processor stays
    // silent (and so ready), and the preset manager's fade-in brings the sound back.
    const bool headingToSilence = outputSilent.load() || fadeOutRequested.load() || outputFade.getTargetValue() == 0.0f;
    const auto fadeGain = headingToSilence ? 0.0f : 1.0f;
    outputFade.reset ((int) std::floor (sampleRate * presetFadeSeconds));
    outputFade.setCurrentAndTargetValue (fadeGain);

    outputSilent.store (headingToSilence);
    prepared.store (true);
}

void SynthAudioProcessor::releaseResources() { prepared.store (false); }

void SynthAudioProcessor::reset() { resetRequested.store (true); }

bool SynthAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

void SynthAudioProcessor::resetSoundParameters()
{
    // The rows marked resetsWithSound: the oscillators without their tables, noise, drift, phase
    // random, unison, both filters with their routing, and the amp envelope.
    for (const auto& spec : parameterTable)
        if (spec.resetsWithSound)
            if (auto* parameter = apvts.getParameter (parameterIds[(size_t) spec.index]))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());

    effectsResetRequested.store (true);
}

bool SynthAudioProcessor::isReadyForPresetChange() const noexcept
{
    return ! prepared.load() || isSuspended() || outputSilent.load();
}

void SynthAudioProcessor::resetForPresetChange()
{
    keyboardState.reset();
    arpeggiator.reset();
    synth.allNotesOff (0, false);
    resetEffects();
}

void SynthAudioProcessor::resetEffects() noexcept
{
    delayLine.reset();
    dcBlocker.reset();
    gritDcBlocker.reset();
    masterFx.reset();
    outputEq.reset();
    outputLimiter.resetGain();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new SynthAudioProcessor(); }
