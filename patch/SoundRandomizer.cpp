/*
 * Builds the whole-sound Randomize and Mutate. randomizeSound releases notes and resets the sound
 * parameters. One draw then picks a sparse chain (25 %) or a full chain; each writes parameters in
 * a fixed draw order, and anything it does not write keeps the reset value. In the full chain,
 * oscillator 1's wave and unison feed oscillator 2, and oscillator 2's fifth shapes oscillator 3's
 * interval. The pluck and sweep overlays run last and overwrite earlier amplitude and filter 1
 * values. mutateSound resets nothing: it runs mutateParameter only over the parts that currently
 * sound.
 */
#include "patch/SoundRandomizer.h"

#include "engine/ChoiceTypes.h"
#include "patch/ParameterMutation.h"
#include "processor/PluginProcessor.h"

namespace
{
using Tree = juce::AudioProcessorValueTreeState;

using Routing = FilterRouting;

// The enum's index as a float, the plain value a choice parameter takes through setParameterPlain.
float filterTypeIndex (FilterType type) { return (float) (int) type; }

namespace P = ParameterIndex;

struct OscillatorParameters
{
    int wave, fine, unison, mix;
};

// Walked in order by mutateSound; oscillator n sits at index n - 1.
constexpr OscillatorParameters oscillatorParameters[3]{
    { P::osc1Wave, P::osc1Fine, P::osc1Unison, P::osc1Mix },
    { P::osc2Wave, P::osc2Fine, P::osc2Unison, P::osc2Mix },
    { P::osc3Wave, P::osc3Fine, P::osc3Unison, P::osc3Mix },
};

struct EnvelopeParameters
{
    int attack, decay, sustain, release;
};

constexpr EnvelopeParameters ampEnvelope{ P::ampAttack, P::ampDecay, P::ampSustain, P::ampRelease };
constexpr EnvelopeParameters filter1Envelope{ P::f1Attack, P::f1Decay, P::f1Sustain, P::f1Release };
constexpr EnvelopeParameters filter2Envelope{ P::f2Attack, P::f2Decay, P::f2Sustain, P::f2Release };

// One draw, written as a normalised value. A stepped or choice parameter snaps it, so this also
// picks a uniform choice item.
void setUniform (Tree& tree, RandomSource& random, int id)
{
    const float u = random.nextFloat();
    setParameterNormalised (tree, id, u);
}

// Draws u and writes the plain value low + span x u.
void setPlainBetween (Tree& tree, RandomSource& random, int id, float low, float span)
{
    const float u = random.nextFloat();
    // setParameterPlain clamps to the range, so a span reaching past the range end is held at the
    // end.
    setParameterPlain (tree, id, low + span * u);
}

// Draws once; below chance, each id in turn gets a fresh uniform value.
void maybeSetUniform (Tree& tree, RandomSource& random, float chance, std::initializer_list<int> ids)
{
    // One draw decides for every id together, so the ids at 586 move together or not at all. Each
    // written id then takes one more draw.
    const float draw = random.nextFloat();
    if (draw < chance)
        for (const int id : ids)
            setUniform (tree, random, id);
}

// Seconds: mostly short, sometimes long, rarely very long.
float releaseDraw (RandomSource& random)
{
    const float band = random.nextFloat();
    // Drawn before the branch, so every release costs two draws whatever the band. The bands meet
    // at 0.6 s and 1.5 s. For example, band 0.7 and u 0.5 give 0.6 + 0.45 = 1.05 s.
    const float u = random.nextFloat();
    if (band < 0.65f)
        return 0.05f + 0.55f * u;
    if (band < 0.9f)
        return 0.6f + 0.9f * u;
    return 1.5f + 3.5f * u;
}

// A filter type index: the lowpasses most of the time, else one of the eight others.
float filterTypeDraw (RandomSource& random)
{
    // Cumulative bands: lowpass24 30 %, lowpass12 30 %, lowpass6 10 %, lowpass36 10 %, and the
    // rest 20 %.
    const float r = random.nextFloat();
    if (r < 0.3f)
        return filterTypeIndex (FilterType::lowpass24);
    if (r < 0.6f)
        return filterTypeIndex (FilterType::lowpass12);
    if (r < 0.7f)
        return filterTypeIndex (FilterType::lowpass6);
    if (r < 0.8f)
        return filterTypeIndex (FilterType::lowpass36);
    constexpr int firstOther = (int) FilterType::bandpass;
    // A second draw in this branch only. It picks uniformly among the indices from bandpass up to
    // count - 1.
    const int other = random.nextInt ((int) FilterType::count - firstOther);
    return (float) (firstOther + other);
}

// Attack, decay and sustain are normalised uniform; release is in seconds from releaseDraw. That
// makes five draws per envelope.
void randomizeEnvelope (Tree& tree, RandomSource& random, const EnvelopeParameters& envelope)
{
    setUniform (tree, random, envelope.attack);
    setUniform (tree, random, envelope.decay);
    setUniform (tree, random, envelope.sustain);
    const float release = releaseDraw (random);
    setParameterPlain (tree, envelope.release, release);
}

// Cutoff lands in 300..800 Hz and resonance in 0..0.7. Oscillators 2 and 3 are only ever muted or
// left at their reset values. Noise comes in 30 % of the time at a mix of 0.2..0.5.
void randomizeSparse (Tree& tree, RandomSource& random)
{
    randomizeEnvelope (tree, random, ampEnvelope);
    randomizeEnvelope (tree, random, filter1Envelope);

    setPlainBetween (tree, random, P::f1Cutoff, 300.0f, 500.0f);
    setPlainBetween (tree, random, P::f1Resonance, 0.0f, 0.7f);

    maybeSetUniform (tree, random, 0.5f, { P::osc1Wave });
    // Each mute has its own draw, so either, both or neither oscillator can be silenced.
    const float muteOsc2 = random.nextFloat();
    if (muteOsc2 < 0.5f)
        setParameterNormalised (tree, P::osc2Mix, 0.0f);
    const float muteOsc3 = random.nextFloat();
    if (muteOsc3 < 0.5f)
        setParameterNormalised (tree, P::osc3Mix, 0.0f);
    const float addNoise = random.nextFloat();
    if (addNoise < 0.3f)
    {
        const float mix = random.nextFloat();
        setParameterNormalised (tree, P::noiseMix, 0.2f + 0.3f * mix);
    }
}

// Oscillator 1's normalised wave position and unison, handed to randomizeOscillator2 for its
// detuned double.
struct Oscillator1
{
    float position;
    float fat;
};

Oscillator1 randomizeOscillator1 (Tree& tree, RandomSource& random)
{
    // Both start at 0; fat stays 0 when the unison draw misses, and that 0 is what a double
    // copies.
    Oscillator1 result{};
    const float centred = random.nextFloat();
    // A quarter of the time the position is 0.5 with no second draw.
    if (centred < 0.25f)
        result.position = 0.5f;
    else
        result.position = random.nextFloat();
    setParameterNormalised (tree, P::osc1Wave, result.position);

    const float fattened = random.nextFloat();
    if (fattened < 0.6f)
    {
        result.fat = random.nextFloat();
        setParameterNormalised (tree, P::osc1Unison, result.fat);
    }
    return result;
}

// Returns whether oscillator 2 went a fifth up.
bool randomizeOscillator2 (Tree& tree, RandomSource& random, Oscillator1 osc1)
{
    // 30 % silences oscillator 2. Of the rest, b splits evenly between a double of oscillator 1
    // and an independent oscillator.
    const float a = random.nextFloat();
    if (a >= 0.7f)
    {
        setParameterNormalised (tree, P::osc2Mix, 0.0f);
        return false;
    }

    const float b = random.nextFloat();
    if (b < 0.5f)
    {
        // A detuned double of oscillator 1, at its default mix.
        setParameterNormalised (tree, P::osc2Wave, osc1.position);
        const float detuned = random.nextFloat();
        if (detuned < 0.6f)
        {
            const float u = random.nextFloat();
            // 2..10 cents, oscillator 1 up and oscillator 2 down by the same amount; u 0.5 gives
            // +6 and -6.
            const float cents = 2.0f + 8.0f * u;
            setParameterPlain (tree, P::osc1Fine, cents);
            setParameterPlain (tree, P::osc2Fine, -cents);
        }
        const float octave = random.nextFloat();
        // 20 % of doubles sit an octave up. Otherwise the coarse tune keeps its reset value.
        if (octave < 0.2f)
            setParameterPlain (tree, P::osc2Coarse, 12.0f);
        setParameterNormalised (tree, P::osc2Unison, osc1.fat);
        return false;
    }

    // An independent oscillator.
    setUniform (tree, random, P::osc2Wave);
    const float mix = random.nextFloat();
    setParameterNormalised (tree, P::osc2Mix, 0.2f + 0.5f * mix);
    bool fifth = false;
    // c below 0.4 puts it an octave up (12), 0.4..0.5 a fifth (7), else the coarse tune is left.
    // Only the fifth is reported back.
    const float c = random.nextFloat();
    if (c < 0.4f)
    {
        setParameterPlain (tree, P::osc2Coarse, 12.0f);
    }
    else if (c < 0.5f)
    {
        setParameterPlain (tree, P::osc2Coarse, 7.0f);
        fifth = true;
    }
    maybeSetUniform (tree, random, 0.4f, { P::osc2Unison });
    return fifth;
}

// After a fifth on oscillator 2 the result is an octave multiple: 0 (80 %), 12 (15 %) or 24 (5 %).
// Otherwise: 0 60 %, 12 15 %, 24 10 %, 7 10 %, 19 5 %. Values are semitones.
float oscillator3Interval (float c, bool fifth)
{
    if (fifth)
        return c < 0.8f ? 0.0f : c < 0.95f ? 12.0f : 24.0f;
    if (c < 0.6f)
        return 0.0f;
    if (c < 0.75f)
        return 12.0f;
    if (c < 0.85f)
        return 24.0f;
    return c < 0.95f ? 7.0f : 19.0f;
}

void randomizeOscillator3 (Tree& tree, RandomSource& random, bool fifth)
{
    // Half the time oscillator 3 is silenced and nothing else is drawn.
    const float a = random.nextFloat();
    if (a >= 0.5f)
    {
        setParameterNormalised (tree, P::osc3Mix, 0.0f);
        return;
    }

    const float mix = random.nextFloat();
    setParameterNormalised (tree, P::osc3Mix, 0.2f + 0.5f * mix);
    const float b = random.nextFloat();
    // 60 % make a sub an octave down (90 %) or two down. Its wave is either normalised 0 or
    // uniform, at even odds.
    if (b < 0.6f)
    {
        // A sub oscillator.
        const float depth = random.nextFloat();
        setParameterPlain (tree, P::osc3Coarse, depth < 0.9f ? -12.0f : -24.0f);
        const float sine = random.nextFloat();
        if (sine < 0.5f)
            setParameterNormalised (tree, P::osc3Wave, 0.0f);
        else
            setUniform (tree, random, P::osc3Wave);
        return;
    }

    // Written as 0 here, then overwritten only when the drawn interval is not 0.
    setParameterPlain (tree, P::osc3Coarse, 0.0f);
    setUniform (tree, random, P::osc3Wave);
    const float c = random.nextFloat();
    const float interval = oscillator3Interval (c, fifth);
    if (interval != 0.0f)
        setParameterPlain (tree, P::osc3Coarse, interval);
    maybeSetUniform (tree, random, 0.3f, { P::osc3Unison });
}

void randomizeNoise (Tree& tree, RandomSource& random)
{
    const float sounding = random.nextFloat();
    if (sounding >= 0.3f)
        return; // defaults: silent

    const float mix = random.nextFloat();
    setParameterNormalised (tree, P::noiseMix, 0.2f + 0.5f * mix);

    // 30 % of sounding noise gets an attack of 0..0.2.
    const float hasAttack = random.nextFloat();
    if (hasAttack < 0.3f)
        setPlainBetween (tree, random, P::noiseAttack, 0.0f, 0.2f);

    maybeSetUniform (tree, random, 0.5f, { P::noiseType });

    // 50 % give a short decay of 0.02..0.2, 10 % the top value, and 40 % a uniform normalised one.
    const float decay = random.nextFloat();
    if (decay < 0.5f)
        setPlainBetween (tree, random, P::noiseDecay, 0.02f, 0.18f);
    else if (decay < 0.6f)
        setParameterPlain (tree, P::noiseDecay, 2.0f); // the top: no decay
    else
        setUniform (tree, random, P::noiseDecay);

    const float unfiltered = random.nextFloat();
    if (unfiltered < 0.5f)
        setParameterNormalised (tree, P::noiseHighpass, 0.0f);
    else
        setUniform (tree, random, P::noiseHighpass);
}

void randomizeVoiceSettings (Tree& tree, RandomSource& random)
{
    // Each setting has its own draw: half the time off at 0, else one more draw for a uniform
    // value.
    for (const int id : { P::drift, P::phaseRandom, P::unison })
    {
        const float off = random.nextFloat();
        if (off < 0.5f)
            setParameterNormalised (tree, id, 0.0f);
        else
            setUniform (tree, random, id);
    }
}

void randomizeFilter1Tone (Tree& tree, RandomSource& random)
{
    setParameterPlain (tree, P::f1Type, filterTypeDraw (random));
    setUniform (tree, random, P::f1Accent);
    maybeSetUniform (tree, random, 0.4f, { P::f1EnvMod });

    const float moveCutoff = random.nextFloat();
    if (moveCutoff < 0.4f)
    {
        const float free = random.nextFloat();
        if (free < 0.5f)
            setPlainBetween (tree, random, P::f1Cutoff, 300.0f, 1200.0f);
        else
        {
            // More envelope, darker base cutoff.
            const float e = normalisedValueOf (tree, P::f1EnvMod, 0.5f);
            const float lo = 200.0f + 600.0f * (1.0f - e);
            const float hi = 800.0f + 1700.0f * (1.0f - e);
            setPlainBetween (tree, random, P::f1Cutoff, lo, hi - lo);
        }
    }

    const float band = random.nextFloat();
    const float u = random.nextFloat();
    // Two draws whatever the band: 60 % give 0..0.7, 30 % 0.5..1.0 and 10 % 0.8..1.3. The plain
    // write holds any value past the range end at that end.
    const float resonance = band < 0.6f ? 0.7f * u : band < 0.9f ? 0.5f + 0.5f * u : 0.8f + 0.5f * u;
    setParameterPlain (tree, P::f1Resonance, resonance);

    maybeSetUniform (tree, random, 0.2f, { P::drive, P::f1Saturation });
    maybeSetUniform (tree, random, 0.2f, { P::f1Feedback });
}

// Cumulative bands: filter1Only 75 %, filter2Only 5 %, off 10 %, serial 5 %, parallel 5 %.
Routing routingDraw (RandomSource& random)
{
    const float r = random.nextFloat();
    if (r < 0.75f)
        return Routing::filter1Only;
    if (r < 0.8f)
        return Routing::filter2Only;
    if (r < 0.9f)
        return Routing::off;
    if (r < 0.95f)
        return Routing::serial;
    return Routing::parallel;
}

// Type every time; cutoff, resonance and envelope amount each 40 % on their own draws; drive with
// saturation 20 %, feedback 20 %; then the full envelope.
void randomizeFilter2 (Tree& tree, RandomSource& random)
{
    setParameterPlain (tree, P::f2Type, filterTypeDraw (random));
    for (const int id : { P::f2Cutoff, P::f2Resonance, P::f2EnvMod })
        maybeSetUniform (tree, random, 0.4f, { id });
    maybeSetUniform (tree, random, 0.2f, { P::f2Drive, P::f2Saturation });
    maybeSetUniform (tree, random, 0.2f, { P::f2Feedback });
    randomizeEnvelope (tree, random, filter2Envelope);
}

// Plain values of 0..0.01, 0.05..0.4, 0..0.15 and 0.05..0.25, overwriting the amplitude envelope
// drawn at the start of randomizeFull.
void pluckAmplitude (Tree& tree, RandomSource& random)
{
    setPlainBetween (tree, random, P::ampAttack, 0.0f, 0.01f);
    setPlainBetween (tree, random, P::ampDecay, 0.05f, 0.35f);
    setPlainBetween (tree, random, P::ampSustain, 0.0f, 0.15f);
    setPlainBetween (tree, random, P::ampRelease, 0.05f, 0.2f);
}

// Lowpass24 75 %, lowpass36 10 %, lowpass12 10 %, lowpass6 5 %. Cutoff lands in 200..500, envelope
// amount in 0.7..1.0, and filter 1's envelope is made short.
void filterSweep (Tree& tree, RandomSource& random)
{
    const float type = random.nextFloat();
    const auto lowpass = type < 0.75f ? FilterType::lowpass24
        : type < 0.85f                ? FilterType::lowpass36
        : type < 0.95f                ? FilterType::lowpass12
                                      : FilterType::lowpass6;
    setParameterPlain (tree, P::f1Type, filterTypeIndex (lowpass));
    setPlainBetween (tree, random, P::f1Cutoff, 200.0f, 300.0f);
    setPlainBetween (tree, random, P::f1EnvMod, 0.7f, 0.3f);
    setPlainBetween (tree, random, P::f1Attack, 0.0f, 0.005f);
    setPlainBetween (tree, random, P::f1Decay, 0.05f, 0.15f);
    setPlainBetween (tree, random, P::f1Sustain, 0.0f, 0.2f);
    setPlainBetween (tree, random, P::f1Release, 0.05f, 0.15f);
}

void randomizeFull (Tree& tree, RandomSource& random)
{
    randomizeEnvelope (tree, random, ampEnvelope);
    const auto osc1 = randomizeOscillator1 (tree, random);
    const bool fifth = randomizeOscillator2 (tree, random, osc1);
    randomizeOscillator3 (tree, random, fifth);
    randomizeNoise (tree, random);
    randomizeVoiceSettings (tree, random);
    randomizeFilter1Tone (tree, random);

    const auto routing = routingDraw (random);
    setParameterPlain (tree, P::filterRouting, (float) (int) routing);
    if (routing == Routing::parallel)
    {
        const float u = random.nextFloat();
        // Only parallel routing writes the blend, at 0.2..0.8.
        setParameterPlain (tree, P::filterMix, 0.2f + 0.6f * u);
    }
    // Filter 2 is drawn only when the routing uses it; off and filter1Only leave it at the reset
    // values and draw nothing for it.
    if (routing == Routing::filter2Only || routing == Routing::parallel || routing == Routing::serial)
        randomizeFilter2 (tree, random);

    // Drawn after the routing for every full run. A sweep below may then overwrite it.
    randomizeEnvelope (tree, random, filter1Envelope);

    // Bands: below 0.5 both, to 0.625 the plucked amplitude only, to 0.75 the sweep only.
    const float p = random.nextFloat();
    // Pluck and sweep each cost their own draws after p. For example, p 0.55 gives the pluck alone
    // and p 0.8 gives neither.
    if (p < 0.625f)
        pluckAmplitude (tree, random);
    if (p < 0.5f || (p >= 0.625f && p < 0.75f))
        filterSweep (tree, random);
}

// Each id gets its own mutateParameter, so each takes at least one draw.
void mutateAll (Tree& tree, RandomSource& random, std::initializer_list<int> ids)
{
    for (const int id : ids)
        mutateParameter (tree, random, id);
}

// A missing parameter reads the fallback 0, so it counts as not above zero.
bool isAboveZero (Tree& tree, int id) { return normalisedValueOf (tree, id) > 0.0f; }
} // namespace

void randomizeSound (SynthAudioProcessor& processor, RandomSource& random)
{
    // Done before any draw, so every parameter the chosen chain skips holds what the reset leaves.
    processor.releaseAllNotes();
    processor.resetSoundParameters();

    auto& tree = processor.apvts;
    const float sparse = random.nextFloat();
    if (sparse < 0.25f)
        randomizeSparse (tree, random);
    else
        randomizeFull (tree, random);
}

void mutateSound (Tree& tree, RandomSource& random)
{
    // An oscillator with mix 0 is skipped entirely. With its mix above 0 the mutate floor keeps
    // that mix from falling to 0.
    for (const auto& osc : oscillatorParameters)
        if (isAboveZero (tree, osc.mix))
            for (const int id : { osc.wave, osc.fine, osc.unison, osc.mix })
                mutateParameter (tree, random, id);

    if (isAboveZero (tree, P::noiseMix))
        mutateAll (tree, random, { P::noiseType, P::noiseAttack, P::noiseDecay, P::noiseHighpass, P::noiseMix });

    // The amplitude envelope is mutated every time, with no condition.
    mutateAll (tree, random, { P::ampAttack, P::ampDecay, P::ampSustain, P::ampRelease });

    // A voice setting at 0 stays off; only ones already on are nudged.
    for (const int id : { P::drift, P::phaseRandom, P::unison })
        if (isAboveZero (tree, id))
            mutateParameter (tree, random, id);

    // Turns the stored normalised value back into the choice index through the parameter's range,
    // then into the routing.
    const auto routing = (Routing) (int) tree.getParameterRange (parameterIds[P::filterRouting])
                             .convertFrom0to1 (normalisedValueOf (tree, P::filterRouting));
    // Filter type and saturation are not in either set, so a mutation never changes them. With
    // routing off, neither filter set is touched.
    if (routing == Routing::filter1Only || routing == Routing::parallel || routing == Routing::serial)
        mutateAll (tree, random,
                   { P::f1Cutoff, P::f1Resonance, P::f1Feedback, P::drive, P::f1EnvMod, P::f1Accent, P::f1Attack,
                     P::f1Decay, P::f1Sustain, P::f1Release });
    if (routing == Routing::filter2Only || routing == Routing::parallel || routing == Routing::serial)
        mutateAll (tree, random,
                   { P::f2Cutoff, P::f2Resonance, P::f2Feedback, P::f2Drive, P::f2EnvMod, P::f2Attack, P::f2Decay,
                     P::f2Sustain, P::f2Release });
    // The blend only matters in parallel, so only parallel routing nudges it.
    if (routing == Routing::parallel)
        mutateParameter (tree, random, P::filterMix);
}
