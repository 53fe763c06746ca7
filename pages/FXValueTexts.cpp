/*
 * Turns an FX page knob's parameter id and value into its value message. fxValueMessage looks the
 * id up in a fixed table, and the row's kind picks how the knob value becomes the shown number and
 * how many decimals are printed. Label, number and suffix then go to valueMessage; the output
 * volume alone is worded by outputVolumeText instead. The modulation rate's curve depends on the
 * chosen modulation type, and its decimals come from the size of one knob step at the current
 * value.
 */
#include "pages/FXValueTexts.h"

#include "editor/PageLayout.h"
#include "pages/PageValueTexts.h"

#include <cmath>

namespace
{
enum class TextKind
{
    modRate, // Hz by the type's curve
    fromStep, // the value, decimals from the knob's step
    modDelayMs, // 25 v + 5 ms with two decimals
    percent, // 100 v rounded to a whole percent
    volume // decibels or "Mute"
};

// One knob's message: the label printed before the colon, the conversion applied to the value, and
// the unit appended after it; an empty suffix prints no unit.
struct TextRow
{
    const char* parameterId;
    const char* label;
    TextKind kind;
    const char* suffix;
};

const TextRow textRows[] = {
    { "modRate", "Mod Rate", TextKind::modRate, " Hz" },
    { "modDepth", "Mod Depth", TextKind::fromStep, "" },
    { "modFeedback", "Mod Feedback", TextKind::fromStep, "" },
    { "modDelay", "Mod Delay", TextKind::modDelayMs, " ms" },
    { "modTone", "Mod Tone", TextKind::percent, "%" },
    { "modMix", "Mod Mix", TextKind::percent, "%" },
    { "delayFeedback", "Delay Feedback", TextKind::fromStep, "" },
    { "delayMix", "Delay Mix", TextKind::percent, "%" },
    { "gritWarm", "Grit Warm", TextKind::fromStep, "" },
    { "gritTube", "Grit Tube", TextKind::fromStep, "" },
    { "gritCrush", "Crush", TextKind::percent, "%" },
    { "reverbSize", "Reverb Size", TextKind::fromStep, "" },
    { "reverbDecay", "Reverb Decay", TextKind::fromStep, "" },
    { "reverbMix", "Reverb Level", TextKind::percent, "%" },
    { "reverbWidth", "Reverb Width", TextKind::fromStep, "" },
    { "reverbPreDelay", "Reverb Pre delay", TextKind::fromStep, " ms" },
    { "reverbShimmer", "Reverb Amount", TextKind::fromStep, "" },
    { "reverbDuck", "Reverb Ducking", TextKind::fromStep, "" },
    { "reverbGate", "Reverb Hold", TextKind::fromStep, " ms" },
    { "outputVolume", "Final Volume (after FX and EQ)", TextKind::volume, "" },
};

constexpr int phaserIndex = 2;

// Only the phaser's item index gets the steeper curve; every other index, including -1 for no
// type, gets the shallower one.
double curveFactor (int modTypeIndex) { return modTypeIndex == phaserIndex ? 9.99 : 2.99; }
} // namespace

double modRateHz (double v, int modTypeIndex) { return v * v * curveFactor (modTypeIndex) + 0.01; }

int modRateDecimals (double v, double interval, int modTypeIndex)
{
    const double k = curveFactor (modTypeIndex);
    const double below = std::max (v - interval, 0.0);
    const double above = std::min (v + interval, 1.0);
    // Example: v = 0.4, interval 0.01, k = 2.99 gives (0.16 - 0.1521) x 2.99 ≈ 0.0236 Hz, and
    // ceil(1.63) = 2 decimals; at v = 0 the upward step, 0.0001 x 2.99, needs 4.
    const double step = v > 0.0 ? (v * v - below * below) * k : (above * above - v * v) * k;
    // A zero interval gives a zero step; that case, and a NaN, fall back to the most decimals.
    if (! (step > 0.0))
        return 6;
    return juce::jlimit (0, 6, (int) std::ceil (-std::log10 (step)));
}

juce::String fxValueMessage (const juce::String& parameterId, const juce::Slider& knob, double value, int modTypeIndex)
{
    // Linear search in which the first row with a matching id decides; an id in no row falls
    // through to the empty result.
    for (const auto& row : textRows)
    {
        if (parameterId != row.parameterId)
            continue;

        switch (row.kind)
        {
            case TextKind::modRate:
                return valueMessage (row.label, &knob, modRateHz (value, modTypeIndex), row.suffix,
                                     modRateDecimals (value, knob.getInterval(), modTypeIndex));
            // -1 lets valueMessage take the decimals from the knob's step.
            case TextKind::fromStep: return valueMessage (row.label, &knob, value, row.suffix, -1);
            // Example: a knob value of 0.28 prints as 12.00 ms.
            case TextKind::modDelayMs: return valueMessage (row.label, &knob, value * 25.0 + 5.0, row.suffix, 2);
            case TextKind::percent:
                // Rounded before printing: with no decimals the number text would otherwise
                // show the fraction of a continuous knob.
                return valueMessage (row.label, &knob, std::round (value * 100.0), row.suffix, 0);
            case TextKind::volume: return juce::String (row.label) + ": " + outputVolumeText (value);
        }
    }
    return {};
}
