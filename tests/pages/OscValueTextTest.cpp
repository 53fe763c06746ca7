/*
 * Checks oscValueText, which turns a knob kind, oscillator number, real value and table choice
 * into the strip text, the parameter id used as its help key, and whether the value was shown by a
 * word rather than a number. The table test pins the text format for each kind. The second test
 * ties the decay text to the engine's NoiseEnvelopeTimes, so "Off" appears at exactly the
 * hundredths from 0 to 2 seconds where the engine holds the noise.
 */
#include <gtest/gtest.h>

#include "engine/filter/NoiseSource.h"
#include "pages/OscValueText.h"

TEST (OscValueText, TextTable)
{
    struct Case
    {
        OscKnob kind;
        int oscillator;
        float value;
        // Wavetable index used for position names; −1 means no selection and still gives shape
        // names.
        int table;
        const char* text;
        const char* key;
        // True where a word or a frequency label is shown; every Noise Filter row is named, while
        // Noise Type 0.30, between the named points, is not.
        bool named;
    };
    // Table 0 names positions 0.0, 0.5 and 1.0 (Sine, Saw, Square), while table 7 shows 0.50 as a
    // plain number.
    constexpr int original = 0, glass = 7;
    // Volume rows read as 20 · log10 of the value: 0.5 gives −6.02, shown "−6.0 dB"; 0.7 gives
    // −3.10; 0.995 gives about −0.04 and must read "0.0 dB" with no sign.
    const Case cases[] = {
        { OscKnob::position, 1, 0.5f, original, "Osc 1 Position: Saw", "osc1Wave", true },
        { OscKnob::position, 1, 0.0f, original, "Osc 1 Position: Sine", "osc1Wave", true },
        { OscKnob::position, 3, 1.0f, -1, "Osc 3 Position: Square", "osc3Wave", true }, // no selection
        { OscKnob::position, 1, 0.37f, original, "Osc 1 Position: 0.37", "osc1Wave", false },
        { OscKnob::position, 2, 0.5f, glass, "Osc 2 Position: 0.50", "osc2Wave", false },
        { OscKnob::coarse, 2, 7.0f, 0, "Osc 2 Coarse: 7 semitones", "osc2Coarse", false },
        { OscKnob::coarse, 3, -12.0f, 0, "Osc 3 Coarse: -12 semitones", "osc3Coarse", false },
        { OscKnob::fine, 1, -3.0f, 0, "Osc 1 Fine: -3 cents", "osc1Fine", false },
        { OscKnob::fat, 3, 0.25f, 0, "Osc 3 Fat: 0.25", "osc3Unison", false },
        { OscKnob::mix, 2, 0.7f, 0, "Osc 2 Mix: 0.70", "osc2Mix", false },
        { OscKnob::noiseType, 0, 0.5f, 0, "Noise Type: Pink", "noiseType", true },
        { OscKnob::noiseType, 0, 0.0f, 0, "Noise Type: White", "noiseType", true },
        { OscKnob::noiseType, 0, 1.0f, 0, "Noise Type: Focused", "noiseType", true },
        { OscKnob::noiseType, 0, 0.3f, 0, "Noise Type: 0.30", "noiseType", false },
        { OscKnob::noiseAttack, 0, 0.2f, 0, "Noise Attack: 0.20 s", "noiseAttack", false },
        { OscKnob::noiseDecay, 0, 1.5f, 0, "Noise Decay: 1.50s", "noiseDecay", false },
        { OscKnob::noiseDecay, 0, 1.98f, 0, "Noise Decay: 1.98s", "noiseDecay", false },
        { OscKnob::noiseDecay, 0, 1.99f, 0, "Noise Decay: 1.99s", "noiseDecay", false }, // still decays
        { OscKnob::noiseDecay, 0, 2.0f, 0, "Noise Decay: Off", "noiseDecay", true },
        { OscKnob::noiseFilter, 0, 0.0f, 0, "Noise Filter: Off", "noiseHighpass", true },
        { OscKnob::noiseFilter, 0, 0.01f, 0, "Noise Filter: Off", "noiseHighpass", true },
        { OscKnob::noiseFilter, 0, 0.02f, 0, "Noise Filter: 11 Hz", "noiseHighpass", true },
        { OscKnob::noiseFilter, 0, 0.25f, 0, "Noise Filter: 53 Hz", "noiseHighpass", true },
        { OscKnob::noiseFilter, 0, 0.5f, 0, "Noise Filter: 282 Hz", "noiseHighpass", true },
        { OscKnob::noiseFilter, 0, 1.0f, 0, "Noise Filter: 8000 Hz", "noiseHighpass", true },
        { OscKnob::noiseMix, 0, 0.4f, 0, "Noise: 0.40", "noiseMix", false },
        { OscKnob::volume, 0, 0.0f, 0, "Volume (into FX): Mute", "volume", false },
        { OscKnob::volume, 0, 0.5f, 0, "Volume (into FX): -6.0 dB", "volume", false },
        { OscKnob::volume, 0, 0.7f, 0, "Volume (into FX): -3.1 dB", "volume", false },
        { OscKnob::volume, 0, 1.0f, 0, "Volume (into FX): 0.0 dB", "volume", false },
        { OscKnob::volume, 0, 0.995f, 0, "Volume (into FX): 0.0 dB", "volume", false }, // -0.04 dB
        { OscKnob::drift, 0, 0.12f, 0, "Drift: 0.12", "drift", false },
        { OscKnob::phaseRandom, 0, 1.0f, 0, "Phase Random: 1.00", "phaseRandom", false },
        { OscKnob::unison, 0, 0.05f, 0, "Unison: 0.05", "unison", false },
        { OscKnob::ampAttack, 0, 0.003f, 0, "Amp Attack: 0.003 s", "ampAttack", false },
        { OscKnob::ampDecay, 0, 1.25f, 0, "Amp Decay: 1.250 s", "ampDecay", false },
        { OscKnob::ampSustain, 0, 0.8f, 0, "Amp Sustain: 0.80", "ampSustain", false },
        { OscKnob::ampRelease, 0, 0.0f, 0, "Amp Release: 0.000 s", "ampRelease", false },
    };
    for (const auto& c : cases)
    {
        // oscillator is 0 for page-wide kinds, which carry no "Osc n" prefix.
        const auto t = oscValueText (c.kind, c.oscillator, c.value, c.table);
        EXPECT_EQ (t.text, juce::String (c.text));
        // The key and named checks print the expected text so a failure names its row.
        EXPECT_EQ (t.helpKey, juce::String (c.key)) << c.text;
        EXPECT_EQ (t.named, c.named) << c.text;
    }
}

TEST (OscValueText, DecayTextSaysOffExactlyWhereTheNoiseHolds)
{
    // The engine holds the noise at full level where the page says "Off", and nowhere else.
    for (int hundredths = 0; hundredths <= 200; ++hundredths)
    {
        // Hundredth steps cover 1.98, 1.99 and 2.0, the edge where the table rows expect "Off" to
        // begin.
        const float seconds = (float) hundredths / 100.0f;
        // Attack is fixed at 0 so only decay varies; a sustain of exactly 1.0 is the held state
        // the text must match.
        const bool holds = NoiseEnvelopeTimes::fromSettings (0.0f, seconds).sustain == 1.0f;
        EXPECT_EQ (oscValueText (OscKnob::noiseDecay, 0, seconds, 0).text == "Noise Decay: Off", holds) << seconds;
    }
}
