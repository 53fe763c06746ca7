/*
 * Turns an oscillator-page knob's kind, oscillator number and plain value into its strip message
 * and the parameter id it is bound to. A per-kind table gives the label, unit suffix, decimals and
 * id fragment. The five per-oscillator kinds add "Osc n " to the label and "osc" plus n before the
 * fragment. oscValueText looks first for a named state, then formats the volume as a level, and
 * otherwise prints the number.
 */
#include "pages/OscValueText.h"

#include "engine/filter/NoiseSource.h"
#include "pages/PageValueTexts.h"

#include <cmath>

namespace
{
// One row of the table: label starts the message, suffix follows the number, decimals is the
// number of places shown, and id is the parameter id or its per-oscillator tail.
struct KnobText
{
    const char* label; // after "Osc n " for the per-oscillator knobs
    const char* suffix;
    int decimals;
    const char* id; // after "osc" + n for the per-oscillator knobs
};

KnobText knobText (OscKnob kind)
{
    switch (kind)
    {
        case OscKnob::position: return { "Position", "", 2, "Wave" };
        case OscKnob::coarse: return { "Coarse", " semitones", 0, "Coarse" };
        case OscKnob::fine: return { "Fine", " cents", 0, "Fine" };
        case OscKnob::fat: return { "Fat", "", 2, "Unison" };
        case OscKnob::mix: return { "Mix", "", 2, "Mix" };
        case OscKnob::noiseType: return { "Noise Type", "", 2, "noiseType" };
        case OscKnob::noiseAttack: return { "Noise Attack", " s", 2, "noiseAttack" };
        case OscKnob::noiseDecay: return { "Noise Decay", "s", 2, "noiseDecay" };
        case OscKnob::noiseFilter: return { "Noise Filter", " Hz", 0, "noiseHighpass" };
        case OscKnob::noiseMix: return { "Noise", "", 2, "noiseMix" };
        case OscKnob::volume: return { "Volume (into FX)", " dB", 1, "volume" };
        case OscKnob::drift: return { "Drift", "", 2, "drift" };
        case OscKnob::phaseRandom: return { "Phase Random", "", 2, "phaseRandom" };
        case OscKnob::unison: return { "Unison", "", 2, "unison" };
        case OscKnob::ampAttack: return { "Amp Attack", " s", 3, "ampAttack" };
        case OscKnob::ampDecay: return { "Amp Decay", " s", 3, "ampDecay" };
        case OscKnob::ampSustain: return { "Amp Sustain", "", 2, "ampSustain" };
        case OscKnob::ampRelease: return { "Amp Release", " s", 3, "ampRelease" };
    }
    return { "", "", 2, "" };
}

// Relies on the enum order: the per-oscillator kinds come first, up to mix, so a new
// per-oscillator kind must go before mix.
bool isPerOscillator (OscKnob kind) { return kind <= OscKnob::mix; }

// The names of the three exact positions of a continuous setting, or "" between them.
juce::String nameAtStops (float value, const char* atZero, const char* atHalf, const char* atOne)
{
    // Exact comparisons: only a value sitting on a stop is named, so 0.49 gets no name and falls
    // through to the number.
    if (value == 0.0f)
        return atZero;
    if (value == 0.5f)
        return atHalf;
    if (value == 1.0f)
        return atOne;
    return {};
}

juce::String specialName (OscKnob kind, float value, int tableIndex)
{
    // Only the analytic table morphs through these three shapes.
    if (kind == OscKnob::position)
        return tableIndex <= 0 ? nameAtStops (value, "Sine", "Saw", "Square") : juce::String();
    if (kind == OscKnob::noiseType)
        return nameAtStops (value, "White", "Pink", "Focused");
    if (kind == OscKnob::noiseDecay)
        return NoiseEnvelopeTimes::holdsNoise (value) ? "Off" : "";
    if (kind == OscKnob::noiseFilter)
    {
        if (value <= 0.01f)
            return "Off";
        // Maps 0..1 exponentially onto 10 Hz to 8000 Hz; 0.5 gives 10 × √800 ≈ 282.8, which the
        // int cast truncates to "282 Hz".
        const float hertz = 10.0f * std::pow (800.0f, value);
        return juce::String ((int) hertz) + " Hz";
    }
    return {};
}

} // namespace

juce::String oscKnobParameterId (OscKnob kind, int oscillator)
{
    const auto t = knobText (kind);
    // Position on oscillator 2 gives "osc2Wave"; noiseFilter gives "noiseHighpass" whatever the
    // oscillator.
    return isPerOscillator (kind) ? "osc" + juce::String (oscillator) + t.id : juce::String (t.id);
}

OscValueText oscValueText (OscKnob kind, int oscillator, float value, int tableIndex)
{
    const auto t = knobText (kind);
    const juce::String label =
        isPerOscillator (kind) ? "Osc " + juce::String (oscillator) + " " + t.label : juce::String (t.label);
    const auto key = oscKnobParameterId (kind, oscillator);

    const auto name = specialName (kind, value, tableIndex);
    // A named state wins over the number and sets named, so the editor may show it without the
    // user on the knob.
    if (name.isNotEmpty())
        return { label + ": " + name, key, true };

    if (kind == OscKnob::volume)
        return { label + ": " + outputVolumeText (value), key, false };

    return { valueMessage (label, nullptr, value, t.suffix, t.decimals), key, false };
}
