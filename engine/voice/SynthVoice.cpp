/*
 * Implements the voice's note handling, pitch and rendering. startNote either hands a note over
 * legato, moving the pitch by a glide while envelopes, LFOs and filter states run on, or restarts
 * the note with a short steal fade from the last amplitude; stopNote releases the envelopes, and
 * hardStop silences and frees the voice. Rendering runs renderSideBySide, then renderGroup:
 * beginBlock on each voice, then for each chunk prepareChunk (steps 1 to 12 per sample into the
 * chunk arrays), the filter sections of all sounding voices together, and writeChunk, ending with
 * endBlock. A voice writes to the shared ScopeBuffer only while it holds owner, which it takes and
 * gives back by compare-exchange.
 */
#include "engine/voice/SynthVoice.h"

#include "engine/oscillator/OscillatorMath.h"
#include "engine/voice/SynthSound.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Works for float and double alike; keeps a parameter plus its modulation sum inside 0..1.
template <typename T>
T clamp01 (T v) noexcept
{
    return std::clamp (v, T (0), T (1));
}

} // namespace

SynthVoice::SynthVoice()
{
    // Drift phases start a third of a cycle apart, so the three oscillators never drift in step:
    // their sines begin at 0, +0.866 and -0.866.
    driftPhases = { 0.0, twoPi / 3.0, 2.0 * twoPi / 3.0 };
    // Both filters start fully open until the setters push the patch's cutoffs.
    filters.filter1.setCutoff (20000.0);
    filters.filter2.setCutoff (20000.0);

    noiseEnvelope.setPendingTimes (noiseTimes.attack, noiseTimes.decay, noiseTimes.sustain, noiseTimes.release);
    // Goes through the override so every envelope, the filters, the noise and the smoothing
    // coefficient have a rate before the processor sets the real one.
    setCurrentPlaybackSampleRate (44100.0);
}

SynthVoice::~SynthVoice() { releaseScopeOwnership(); }

bool SynthVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    // A disabled voice refuses every sound, so the synthesiser never hands it a note.
    return enabled && dynamic_cast<SynthSound*> (sound) != nullptr;
}

void SynthVoice::pitchWheelMoved (int newValue)
{
    lastWheelValue = newValue;
    // The wheel's 0..16383 with centre 8192 maps linearly to plus or minus bendRange semitones,
    // then to a ratio: with range 2, value 0 gives 2^(-2/12), about 0.8909, and 16383 just under
    // 2^(2/12), about 1.1224.
    bendFactor = std::pow (2.0, ((newValue - 8192) / 8192.0) * bendRange / 12.0);
    updatePitch();
}

void SynthVoice::setCurrentPlaybackSampleRate (double newRate)
{
    // The negated test also rejects NaN; a zero, negative or NaN rate leaves everything on the
    // previous rate.
    if (! (newRate > 0.0))
        return;

    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);
    sampleRate = newRate;
    for (auto* env : { &ampEnvelope, &filter1Envelope, &filter2Envelope, &noiseEnvelope })
        env->setSampleRate (newRate);
    for (auto& slot : modEnvelopes)
        slot.envelope.setSampleRate (newRate);

    filters.setSampleRate (newRate);
    noise.setSampleRate (newRate);
    // One-pole coefficient for a 5 ms time constant: at 44100 Hz, exp(-1/220.5) is about 0.99547,
    // so the smoothed phase amount covers about 63% of a step in 220 samples.
    phaseSmoothingCoefficient = (float) std::exp (-1.0 / (newRate * 0.005));
    // Increments are radians per sample, so a new rate needs new increments.
    updatePitch();
}

void SynthVoice::seedRandomSources (juce::int64 seed) noexcept
{
    // The noise source is replaced whole, so its sample rate is set again; the offsets 1 and 2
    // keep the three generators off the same sequence.
    noise = NoiseSource (seed);
    noise.setSampleRate (sampleRate);
    fatRandom.setSeed (seed + 1);
    startPhaseRandom.setSeed (seed + 2);
}

void SynthVoice::scatterFatPhases (juce::int64 seed) noexcept
{
    // A local generator: the voice's own random sources keep their state.
    juce::Random random (seed);
    oscillatorLayers.scatterFatPhases (random);
}

void SynthVoice::updatePitch() noexcept
{
    // The pow runs only when the octave changed, since a glide calls this every sample.
    if (globalOctave != tunedOctave)
    {
        tunedOctave = globalOctave;
        octaveFactor = std::pow (2.0, (double) globalOctave);
    }
    // Note 69 is 440 Hz with 12 notes an octave; currentNote is fractional during a glide. Note 60
    // at octave 0 without bend gives about 261.63 Hz.
    const double base = 440.0 * std::pow (2.0, (currentNote - 69.0) / 12.0) * octaveFactor * bendFactor;

    double lowest = std::numeric_limits<double>::max();
    bool anySounding = false;
    for (size_t k = 0; k < oscillators.size(); ++k)
    {
        auto& osc = oscillators[k];
        auto& tuning = tunings[k];
        if (osc.coarse != tuning.coarse)
        {
            tuning.coarse = osc.coarse;
            tuning.coarseFactor = std::pow (2.0, osc.coarse / 12.0);
        }
        if (osc.fine != tuning.fine)
        {
            tuning.fine = osc.fine;
            tuning.fineFactor = std::pow (2.0, osc.fine / 1200.0);
        }
        const double frequency = base * tuning.coarseFactor * tuning.fineFactor;
        // Written to nextIncrement rather than increment; the oscillator code takes it from there.
        osc.nextIncrement = twoPi * frequency / sampleRate;
        // Only oscillators with mix above 0.001 count for the display, which shows the lowest of
        // them, or the base frequency when all are silent; one audible oscillator at coarse -12
        // shows base / 2.
        if (osc.mix > 0.001f)
        {
            anySounding = true;
            lowest = std::min (lowest, frequency);
        }
    }
    displayFrequency = anySounding ? lowest : base;
}

void SynthVoice::clearFilterStates() noexcept
{
    // Clears filter and noise states so a fresh note does not inherit the previous note's ringing.
    filters.reset();
    noise.reset();
}

void SynthVoice::startNote (int midiNoteNumber, float newVelocity, juce::SynthesiserSound*,
                            int currentPitchWheelPosition)
{
    // The takeover flag is consumed here, so any later stop without tail-off is honoured again.
    takeoverPending = false;

    // Legato hand-over: envelopes, LFOs, phases and filter states continue; only velocity, note
    // number and pitch change.
    if (legatoNext)
    {
        legatoNext = false;
        velocity = newVelocity;
        filters.filter1.setVelocity (newVelocity);
        noteNumber = midiNoteNumber;

        // Glide length in samples, negative times counted as 0 and the result held within int:
        // 0.05 s at 48000 Hz gives 2400 steps.
        const double steps = std::floor (sampleRate * std::max (0.0, glideTime));
        const int glideLength =
            steps < (double) std::numeric_limits<int>::max() ? (int) steps : std::numeric_limits<int>::max();
        glideStepsLeft = 0;
        targetNote = currentNote;
        const double newNote = (double) midiNoteNumber;
        // A relative-epsilon test: repeating the sounding note leaves targetNote at currentNote
        // and starts no glide.
        if (std::abs (newNote - currentNote) > std::abs (currentNote) * std::numeric_limits<double>::epsilon())
        {
            targetNote = newNote;
            if (glideLength > 0)
            {
                glideStepsLeft = glideLength;
                // The per-sample step: 60 to 72 over 2400 samples moves 0.005 semitones a sample.
                glideStep = (newNote - currentNote) / glideLength;
            }
            else
            {
                // With no glide time the pitch jumps straight to the new note.
                currentNote = newNote;
            }
        }
        // Also recomputes the pitch, now from the updated currentNote.
        pitchWheelMoved (currentPitchWheelPosition);
    }
    else
    {
        // Sets bendFactor; the pitch this computes from the old note is replaced by the
        // updatePitch further down.
        pitchWheelMoved (currentPitchWheelPosition);

        // A voice still sounding, stolen or taken over, crossfades from its last amplitude over
        // stealFadeLength samples instead of jumping to the new envelope's start.
        if (! ampEnvelope.isIdle())
        {
            stealFadeActive = true;
            stealFadeRemaining = stealFadeLength;
            stealFadeLevel = lastAmpLevel;
        }
        else
        {
            stealFadeActive = false;
            stealFadeRemaining = 0;
            stealFadeLevel = 0.0f;
        }

        glideStepsLeft = 0;
        velocity = newVelocity;
        filters.filter1.setVelocity (newVelocity);
        noteNumber = midiNoteNumber;
        // A fresh note starts at its own pitch with no glide.
        currentNote = targetNote = (double) midiNoteNumber;

        clearFilterStates();

        // New start phases each note, each in [0, 2π).
        for (auto& p : randomPhases)
            p = (double) startPhaseRandom.nextFloat() * twoPi;

        // Amounts at or below 0.01 count as 0, putting every oscillator at phase 0; the smoothed
        // amount starts at the target, so advanceAnalogPhases shifts nothing at the note's start.
        const float p = phaseRandom > 0.01f ? phaseRandom : 0.0f;
        smoothedPhaseAmount = p;
        for (size_t k = 0; k < 3; ++k)
            oscillators[k].phase = p * randomPhases[k];
        // Runs after the phases are set, with the oscillators as they now stand.
        oscillatorLayers.startNote (oscillators);

        updatePitch();

        ampEnvelope.noteOn();
        filter1Envelope.noteOn();
        filter2Envelope.noteOn();
        noiseEnvelope.noteOn();

        restartLfos (lfos);

        for (auto& slot : modEnvelopes)
            slot.noteOn();
    }

    // Claims the display outright, from whichever voice held it, so the newest note is shown.
    if (scopeBuffer != nullptr)
        scopeBuffer->owner.store (this);
}

void SynthVoice::stopNote (float, bool allowTailOff)
{
    // During a legato hand-over the old note's stop is ignored, so the envelopes run on into the
    // new note.
    if (legatoNext)
        return;

    // The framework hard-stops a sounding voice right before restarting it; the restart
    // fades from the current level instead, so that stop is skipped.
    if (takeoverPending && ! allowTailOff)
        return;

    for (auto* env : { &ampEnvelope, &filter1Envelope, &filter2Envelope, &noiseEnvelope })
        env->noteOff();

    // Modulation envelopes already in release are not sent a second note-off.
    for (auto& slot : modEnvelopes)
        if (! slot.envelope.released)
            slot.noteOff();

    // With tail-off the voice sounds on until beginBlock finds the amplitude envelope idle;
    // otherwise it stops at once.
    if (allowTailOff && ! ampEnvelope.isIdle())
        return;

    hardStop();
}

void SynthVoice::hardStop() noexcept
{
    for (auto* env : { &ampEnvelope, &filter1Envelope, &filter2Envelope, &noiseEnvelope })
        env->hardStop();
    for (auto& slot : modEnvelopes)
        slot.hardStop();
    // The steal fade state is cleared with the envelopes, so no fade carries into silence.
    lastAmpLevel = 0.0f;
    stealFadeActive = false;
    stealFadeRemaining = 0;
    clearFilterStates();
    releaseScopeOwnership();
    // Tells the framework the voice is free for a new note.
    clearCurrentNote();
}

void SynthVoice::releaseScopeOwnership() noexcept
{
    if (scopeBuffer == nullptr)
        return;

    // The exchange clears owner only if it is still this voice, so a voice that has since taken
    // the display keeps it; displayFrequency 0 marks the buffer as unowned.
    SynthVoice* expected = this;
    if (scopeBuffer->owner.compare_exchange_strong (expected, nullptr))
        scopeBuffer->displayFrequency.store (0.0f, std::memory_order_relaxed);
}

void SynthVoice::applyEnvelopeTimeModulation (AdsrEnvelope& env, const EnvelopeTimes& base,
                                              const VoiceModTarget::EnvelopeTargets& targets) noexcept
{
    // Only reached in modulated blocks, so the sums are read for real.
    const float a = modulation<true> (targets.attack), d = modulation<true> (targets.decay),
                s = modulation<true> (targets.sustain), r = modulation<true> (targets.release);
    const float t = ModTargets::depthThreshold;
    // Pending times change only when some sum passes the threshold, otherwise the setters' base
    // times stand; times are held to 1 ms..5 s and sustain to 0..1, so attack 0.1 plus 6 gives 5
    // s.
    if (std::abs (a) > t || std::abs (d) > t || std::abs (s) > t || std::abs (r) > t)
        env.setPendingTimes (std::clamp (base.attack + a, 0.001f, 5.0f), std::clamp (base.decay + d, 0.001f, 5.0f),
                             std::clamp (base.sustain + s, 0.0f, 1.0f), std::clamp (base.release + r, 0.001f, 5.0f));
}

void SynthVoice::applyNoiseTimeModulation() noexcept
{
    const float attackMod = modulation<true> (VoiceModTarget::noiseAttack);
    const float decayMod = modulation<true> (VoiceModTarget::noiseDecay);
    // Without a noticeable sum the noise envelope keeps its base times.
    if (! NoiseEnvelopeTimes::isModulated (attackMod, decayMod))
        return;

    const auto t = NoiseEnvelopeTimes::fromModulation (noiseAttack, noiseDecay, attackMod, decayMod);
    noiseEnvelope.setPendingTimes (t.attack, t.decay, t.sustain, t.release);
}

// The modulation of one filter channel for this sample.
template <bool modulated>
FilterChannelInput SynthVoice::filterChannelInput (const VoiceModTarget::FilterTargets& targets,
                                                   float envelopeLevel) const noexcept
{
    // The per-sample input the filter section reads while its inputs are modulated: one channel's
    // sums and its envelope level.
    FilterChannelInput in;
    in.envelopeLevel = envelopeLevel;
    in.filter.type = modulation<modulated> (targets.type);
    in.filter.cutoff = modulation<modulated> (targets.cutoff);
    in.filter.resonance = modulation<modulated> (targets.resonance);
    in.filter.feedback = modulation<modulated> (targets.feedback);
    in.driveModulation = modulation<modulated> (targets.drive);
    in.saturationModulation = modulation<modulated> (targets.saturation);
    in.envelopeAmountModulation = modulation<modulated> (targets.envMod);
    return in;
}

void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // A lone voice renders as a group of one, so it takes the same path as voices rendered
    // together.
    SynthVoice* self = this;
    renderSideBySide (&self, 1, output, startSample, numSamples);
}

void SynthVoice::renderSideBySide (SynthVoice* const* voices, int numVoices, juce::AudioBuffer<float>& output,
                                   int startSample, int numSamples) noexcept
{
    // Groups of at most maxSideBySide: with a group size of 4, ten voices render as groups of 4, 4
    // and 2.
    for (int first = 0; first < numVoices; first += maxSideBySide)
        renderGroup (voices + first, std::min (maxSideBySide, numVoices - first), output, startSample, numSamples);
}

void SynthVoice::renderGroup (SynthVoice* const* voices, int numVoices, juce::AudioBuffer<float>& output,
                              int startSample, int numSamples) noexcept
{
    // Fixed arrays on the stack keep allocation off the audio thread.
    SynthVoice* sounding[maxSideBySide];
    int numSounding = 0;
    // beginBlock clears a silent voice, which then drops out of the group.
    for (int v = 0; v < numVoices; ++v)
        if (voices[v]->beginBlock (startSample, numSamples))
            sounding[numSounding++] = voices[v];
    if (numSounding == 0)
        return;

    const int numChannels = output.getNumChannels();
    float* const* channels = output.getArrayOfWritePointers();
    VoiceFilterSection* sections[maxSideBySide];
    VoiceFilterSection::Run* runs[maxSideBySide];
    double* signals[maxSideBySide];
    // The per-voice buffers are members, so their addresses are gathered once for the whole block.
    for (int v = 0; v < numSounding; ++v)
    {
        sections[v] = &sounding[v]->filters;
        runs[v] = &sounding[v]->chunk.filterRun;
        signals[v] = sounding[v]->chunk.signal.data();
    }

    const int endSample = startSample + numSamples;
    // Chunks of at most chunkLength: with 128, a block of 300 samples runs chunks of 128, 128 and
    // 44.
    for (int chunkStart = startSample; chunkStart < endSample; chunkStart += chunkLength)
    {
        const int count = std::min (chunkLength, endSample - chunkStart);
        for (int v = 0; v < numSounding; ++v)
        {
            auto& voice = *sounding[v];
            // prepareChunk must fill chunk.signal and the filter inputs before beginRun reads
            // them.
            voice.prepareChunk (chunkStart, count);
            voice.filters.beginRun (signals[v], voice.filterRunInput(), count, *runs[v]);
        }

        // 13. Filters. The filter section depends on nothing else a voice computes, and nothing
        // a voice computes depends on it: each voice's chunk goes through its filters at once,
        // the filters of all voices side by side.
        VoiceFilterSection::renderFiltersSideBySide (sections, runs, signals, numSounding);

        for (int v = 0; v < numSounding; ++v)
        {
            auto& voice = *sounding[v];
            // After the shared pass chunk.signal holds the filtered signal, which writeChunk
            // reads.
            voice.filters.finishRun (signals[v], voice.filterRunInput(), *runs[v]);
            voice.writeChunk (channels, numChannels, chunkStart, count);
        }
    }

    // Runs once after every chunk, so the display values are those at the block's end.
    for (int v = 0; v < numSounding; ++v)
        sounding[v]->endBlock();
}

bool SynthVoice::beginBlock (int startSample, int numSamples) noexcept
{
    // A voice whose amplitude envelope has finished is freed here, which ends a tail-off without
    // another stop.
    if (ampEnvelope.isIdle())
    {
        releaseScopeOwnership();
        clearCurrentNote();
        return false;
    }

    // The block state, including the steady stretch, starts fresh each block, so a steady run
    // never crosses a block boundary.
    block = {};
    block.endSample = startSample + numSamples;
    if (scopeBuffer != nullptr)
    {
        // Takes the display only when nobody holds it; the load then also sees an ownership
        // startNote already gave this voice.
        SynthVoice* expected = nullptr;
        scopeBuffer->owner.compare_exchange_strong (expected, this);
        block.isOwner = scopeBuffer->owner.load() == this;
        if (block.isOwner)
            scopeBuffer->displayFrequency.store ((float) displayFrequency, std::memory_order_relaxed);
    }
    // Makes advanceDrift restart its rotation from library sines in this block.
    driftRotationValid = false;

    // Most patches modulate nothing inside the voice: their blocks run with every modulation
    // sum a constant 0, which removes the sums' reads and the envelope-time updates.
    block.modulated = anySourceModulatesVoice (lfos, modEnvelopes);
    if (block.modulated)
    {
        // Envelope times are rarely modulated: without a source on them their sums stay 0 and
        // the per-sample checks can go.
        envelopeTimesModulated = anySourceModulates (lfos, modEnvelopes, VoiceModTarget::isEnvelopeTime);
        // Sources on the filters or the level alone leave the oscillators' set-up as it would be
        // without modulation, and steady stretches can render ahead as they do there.
        oscillatorsModulated = anySourceModulates (lfos, modEnvelopes, VoiceModTarget::isOscillatorSetUp);
        // Without a source on the filter section its inputs are those of a block without
        // modulation: the envelope levels, every sum 0.
        block.filtersModulated = anySourceModulates (lfos, modEnvelopes, VoiceModTarget::isFilterSectionInput);
        stepUnheardModEnvelopes (modEnvelopes, numSamples);
    }
    else
    {
        // Cleared so no sum from an earlier modulated block remains in mod.
        mod.clear();
        // The sources still move through the whole block in one call.
        stepUnheardModulationSources (startSample, block.endSample);
    }
    return true;
}

void SynthVoice::prepareChunk (int chunkStart, int count) noexcept
{
    // The runtime flag picks one of two compiled loops, so the unmodulated loop carries no reads
    // of the sums.
    if (block.modulated)
        prepareChunk<true> (chunkStart, count);
    else
        prepareChunk<false> (chunkStart, count);
}

VoiceFilterSection::RunInput SynthVoice::filterRunInput() const noexcept
{
    // Modulated filter inputs pass the full per-sample array; otherwise only the two
    // envelope-level arrays, with the first pointer null.
    if (block.filtersModulated)
        return { chunk.filterInput.data() };
    return { nullptr, chunk.envelope1.data(), chunk.envelope2.data() };
}

void SynthVoice::endBlock() noexcept
{
    // Only the display owner writes the per-block values.
    if (block.isOwner)
        writeScopeValues();
}

// Everything of count samples from chunkStart but the filter section: the filter's input signal and
// modulation, and the output gain, for each sample. The numbered steps follow a sample through the
// voice: 1 to 12 here, 13 the filter section (renderGroup), 14 and 15 in writeChunk.
template <bool modulated>
void SynthVoice::prepareChunk (int chunkStart, int count) noexcept
{
    // endSample is also the limit for reading steady oscillators ahead, which never run past the
    // block.
    const int endSample = block.endSample;
    auto& steady = block.steady;
    if constexpr (modulated)
        renderLfoStretch (lfos, sharedLfoPhases, chunkStart, count, endSample - 1, sampleRate, lfoStretch);
    for (int i = 0; i < count; ++i)
    {
        const int s = chunkStart + i;

        // 1. Glide
        if (glideStepsLeft > 0)
        {
            // Decrement first: of N steps, N-1 add glideStep and the last lands exactly on
            // targetNote, so rounding cannot leave the pitch off. 3 steps from 60 to 61 give
            // 60.333, 60.667, 61.
            --glideStepsLeft;
            if (glideStepsLeft == 0)
                currentNote = targetNote;
            else
                currentNote += glideStep;
            updatePitch();
        }

        // 2. Modulation (the LFOs ran the chunk ahead, unheard sources their block)
        if constexpr (modulated)
            accumulateModulationWith (
                lfos, [this, i] (int lfo) { return lfoStretch[(size_t) lfo][(size_t) i]; }, modEnvelopes, mod, false);

        // Once steady, the set-up below is skipped for the rest of the block.
        if (! steady.oscillators)
        {
            // 3. Analog values
            const float driftNow = clamp01 (drift + modulation<modulated> (VoiceModTarget::drift));
            const float unisonNow = clamp01 (unison + modulation<modulated> (VoiceModTarget::unison));
            const bool phaseAmountSettled =
                advanceAnalogPhases (clamp01 (phaseRandom + modulation<modulated> (VoiceModTarget::phaseRandom)));

            // 4. Drift
            advanceDrift (driftNow);

            // 5. Oscillator values for this sample
            oscillatorValues.unison = unisonNow;
            oscillatorValues.octaveModulation = modulation<modulated> (VoiceModTarget::globalOctave);
            oscillatorValues.driftFactor = driftFactors;
            for (size_t k = 0; k < 3; ++k)
            {
                const auto& targets = VoiceModTarget::oscillator[k];
                const auto& osc = oscillators[k];
                oscillatorValues.position[k] = clamp01 (osc.position + modulation<modulated> (targets.position));
                oscillatorValues.coarseModulation[k] = modulation<modulated> (targets.coarse);
                oscillatorValues.fineModulation[k] = modulation<modulated> (targets.fine);
                oscillatorValues.fat[k] = clamp01 (osc.fat + modulation<modulated> (targets.fat));
                oscillatorValues.mix[k] = clamp01 (osc.mix + modulation<modulated> (targets.mix));
            }
            oscillatorLayers.prepareSample (oscillators, oscillatorValues, sampleRate);

            // Without modulation of the oscillators, drift or a glide, nothing that sets up the
            // oscillators changes for the rest of the block once the phase amount and every
            // oscillator have settled and no pitch change is pending: those samples repeat this
            // one's set-up.
            if (! modulated || ! oscillatorsModulated)
                steady.oscillators = glideStepsLeft == 0 && ! (driftNow > 0.01f) && phaseAmountSettled
                    && oscillatorLayers.beginSteady (oscillators, oscillatorValues);
        }

        // 6. Noise envelope
        if constexpr (modulated)
            if (envelopeTimesModulated)
                applyNoiseTimeModulation();
        // Stepped every sample, steady or not, so the envelope's timing does not depend on the
        // path taken.
        const float noiseEnv = noiseEnvelope.step();

        // 7. Oscillators and noise
        double signal;
        if (steady.oscillators)
        {
            // Steady oscillators depend on nothing below: they render ahead, a run at a time.
            if (steady.read == steady.rendered)
            {
                steady.rendered = std::min ((int) steadySignal.size(), endSample - s);
                steady.read = 0;
                oscillatorLayers.renderSteady (oscillators, oscillatorValues, fatRandom, steadySignal.data(),
                                               steady.rendered);
            }
            signal = steadySignal[(size_t) steady.read++];
        }
        else
        {
            signal = mixOscillators();
        }
        // Noise goes on after the oscillators; its settings plus their sums go to the noise source
        // unclamped.
        signal += noise.process (noiseMix + modulation<modulated> (VoiceModTarget::noiseMix),
                                 noiseType + modulation<modulated> (VoiceModTarget::noiseType),
                                 noiseHighpass + modulation<modulated> (VoiceModTarget::noiseHighpass), noiseEnv);
        // The pre-filter signal; the filter section later overwrites it in place.
        chunk.signal[(size_t) i] = signal;

        // 8. Filter envelopes
        if (modulated && envelopeTimesModulated)
        {
            applyEnvelopeTimeModulation (filter1Envelope, filter1Times, VoiceModTarget::filter1.envelope);
            applyEnvelopeTimeModulation (filter2Envelope, filter2Times, VoiceModTarget::filter2.envelope);
        }
        const float env1 = filter1Envelope.step();
        const float env2 = filter2Envelope.step();

        // 9. Envelope and drive amounts for the filters and drives
        if (modulated && block.filtersModulated)
        {
            auto& filterInput = chunk.filterInput[(size_t) i];
            filterInput.channel1 = filterChannelInput<modulated> (VoiceModTarget::filter1, env1);
            filterInput.channel2 = filterChannelInput<modulated> (VoiceModTarget::filter2, env2);
            filterInput.mixModulation = modulation<modulated> (VoiceModTarget::filterMix);
        }
        else
        {
            chunk.envelope1[(size_t) i] = env1;
            chunk.envelope2[(size_t) i] = env2;
        }

        // 10. Amplitude envelope with the steal fade
        if (modulated && envelopeTimesModulated)
            applyEnvelopeTimeModulation (ampEnvelope, ampTimes, VoiceModTarget::ampEnvelope);
        float amp = ampEnvelope.step();
        // The level before the steal fade's blend, which is what a later steal fades from.
        lastAmpLevel = amp;
        if (stealFadeActive)
        {
            // Linear crossfade with r going from 1 to 1/64: the first sample is all old level, at
            // 32 remaining half each, and after the last sample the fade ends.
            const float r = (float) stealFadeRemaining / (float) stealFadeLength;
            amp = r * stealFadeLevel + (1.0f - r) * amp;
            if (--stealFadeRemaining <= 0)
                stealFadeActive = false;
        }

        // 11. Output gain
        chunk.gain[(size_t) i] = (double) amp * (double) velocity;
        chunk.level[(size_t) i] = clamp01 (volume + modulation<modulated> (VoiceModTarget::volume));

        // 12. Phase advance (the LFOs advanced ahead)
        if (! steady.oscillators)
            advanceOscillatorPhases();
    }
}

// The filtered chunk with its gains into the display ring and every channel.
void SynthVoice::writeChunk (float* const* channels, int numChannels, int chunkStart, int count) noexcept
{
    const bool isOwner = block.isOwner;
    for (int i = 0; i < count; ++i)
    {
        const auto j = (size_t) i;
        // The output is gain times the filtered signal times the modulated volume.
        const float out = (float) (chunk.gain[j] * chunk.signal[j] * chunk.level[j]);

        // 14. Display ring
        if (isOwner)
        {
            // Only the owner writes the ring, so the index moves by a relaxed load and store; the
            // mask wraps the slot, index 8193 writing slot 1.
            const auto w = scopeBuffer->writeIndex.load (std::memory_order_relaxed);
            scopeBuffer->ring[(size_t) (w & ScopeBuffer::ringMask)].store (out, std::memory_order_relaxed);
            scopeBuffer->writeIndex.store (w + 1, std::memory_order_relaxed);
        }

        // 15. Mix into every channel
        for (int c = 0; c < numChannels; ++c)
            channels[c][chunkStart + i] += out;
    }
}

void SynthVoice::writeScopeValues() noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& lfo = lfos[i];
        // The display reads these four-wide arrays one LFO and one modulation envelope per slot.
        scopeBuffer->lfoPositions[i].store (lfo.displayPosition, relaxed);
        scopeBuffer->lfoFractions[i].store (lfo.displayFraction, relaxed);
        scopeBuffer->lfoValues[i].store (lfo.displayValue, relaxed);
        scopeBuffer->lfoGains[i].store (lfo.displayGain, relaxed);
        const auto& slot = modEnvelopes[i];
        scopeBuffer->modEnvLevels[i].store (slot.value, relaxed);
        scopeBuffer->modEnvNoteOffLevels[i].store (slot.noteOffLevel, relaxed);
        scopeBuffer->modEnvSegments[i].store (slot.segment, relaxed);
    }
}

bool SynthVoice::advanceAnalogPhases (float phaseAmountTarget) noexcept
{
    const float previous = smoothedPhaseAmount;
    // One-pole smoothing toward the target; each oscillator's phase moves by the change times its
    // random phase, keeping every phase at the smoothed amount times randomPhases[k].
    smoothedPhaseAmount = phaseAmountTarget + (smoothedPhaseAmount - phaseAmountTarget) * phaseSmoothingCoefficient;
    const double d = (double) smoothedPhaseAmount - (double) previous;
    // Once the float amount stops changing, the phases stand still and the amount counts as
    // settled.
    if (d == 0.0)
        return true;

    for (size_t k = 0; k < 3; ++k)
    {
        const double shift = d * randomPhases[k];
        oscillatorLayers.shiftPhases (oscillators, (int) k, shift);
    }
    return false;
}

void SynthVoice::advanceDrift (float driftNow) noexcept
{
    // At 0.01 or below drift is off and every factor is 1.
    if (driftNow > 0.01f)
    {
        // The sine of each drift phase turns by the same small angle every sample: a rotation
        // follows it, restarted from the library sine at every block start so rounding cannot
        // build up. Rate and sample rate stay the same within a block, and so does the step.
        if (! driftRotationValid)
        {
            // Computed on the block's first drifting sample, since rate and sample rate hold
            // within the block.
            driftStep = twoPi * driftRate / sampleRate;
            driftStepSin = std::sin (driftStep);
            driftStepCos = std::cos (driftStep);
        }
        const double step = driftStep;
        for (size_t k = 0; k < 3; ++k)
        {
            driftPhases[k] += step;
            // The wrap only bounds the phases; their sines and cosines are unchanged by it.
            if (driftPhases[k] > twoPi)
                driftPhases[k] -= twoPi;
        }

        if (driftRotationValid)
        {
            // Three independent rotations, written as one pass so they run side by side.
            const auto s = driftSines, c = driftCosines;
            for (size_t k = 0; k < 3; ++k)
            {
                // Angle-addition formulas: sin(x + h) and cos(x + h) from sin x, cos x and the
                // step's sine and cosine.
                driftSines[k] = s[k] * driftStepCos + c[k] * driftStepSin;
                driftCosines[k] = c[k] * driftStepCos - s[k] * driftStepSin;
            }
        }
        else
        {
            for (size_t k = 0; k < 3; ++k)
            {
                // The block's first drifting sample takes exact library values, restarting the
                // rotation.
                driftSines[k] = std::sin (driftPhases[k]);
                driftCosines[k] = std::cos (driftPhases[k]);
            }
        }

        // At most 3 cents, well inside the short series' range. Cents become octaves by a
        // multiplication, which is a division's result to within its last bit.
        for (size_t k = 0; k < 3; ++k)
            driftFactors[k] = OscillatorMath::smallExp2 (3.0 * driftNow * driftSines[k] * (1.0 / 1200.0));
        driftRotationValid = true;
    }
    else
    {
        // No drift leaves each oscillator at its tuned frequency.
        driftFactors = { 1.0, 1.0, 1.0 };
    }
}

// The three oscillators with their "Fat" copies and unison layers, from this sample's values.
double SynthVoice::mixOscillators() const noexcept
{
    return oscillatorLayers.mixOscillators (oscillators, oscillatorValues);
}

void SynthVoice::advanceOscillatorPhases() noexcept
{
    oscillatorLayers.advanceOscillatorPhases (oscillators, oscillatorValues, fatRandom);
}

void SynthVoice::stepUnheardModulationSources (int startSample, int endSample) noexcept
{
    // A block without modulation in the voice moves every source over the whole range in one call.
    stepUnheardModulationBlock (lfos, sharedLfoPhases, modEnvelopes, startSample, endSample, sampleRate);
}

FxModValues SynthVoice::getSharedLfoFxModulation() const noexcept
{
    // Effect modulation from the shared LFO phases, reported once per block.
    return sharedLfoFxModulation (lfos, sharedLfoPhases);
}

FxModValues SynthVoice::getVoiceFxModulation() const noexcept { return voiceFxModulation (lfos, modEnvelopes); }
