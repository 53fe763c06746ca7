/*
 * Pins the host-facing parameter layout against hand-written tables. For each published parameter,
 * in the order the host lists them, it checks the id, display name, kind, range, skew, default,
 * automation flag, label and group path. A second table fixes the group tree: seven top-level
 * groups whose leaf sub-groups hold every parameter. Further tests check the total of 161
 * parameters and the 43 step-modulator indices that have ids and names but publish nothing. They
 * also check that ids are unique, that each choice list matches its enum and that defaults show
 * the right item. The fixture builds a fresh LayoutHostProcessor for each test.
 */
#include <gtest/gtest.h>

#include "engine/ChoiceTypes.h"
#include "processor/ChoiceItems.h"
#include "processor/ParameterLayout.h"
#include "support/LayoutHostProcessor.h"

#include <set>

namespace
{
// The parameter class as kindOf finds it, compared with each row's expected kind.
enum class Kind
{
    Float,
    Int,
    Bool,
    Choice
};

// One expected published parameter. index is its slot in parameterIds and parameterDisplayNames,
// which differs from the row's position: osc1Table is the first row but has index 4.
struct ParameterRow
{
    int index;
    const char* id;
    // The name the host shows, which must also equal parameterDisplayNames at index.
    const char* name;
    Kind kind;
    // Plain start, end, step and skew of the parameter's NormalisableRange. A skew of 1 is linear,
    // and a skew below 1, such as 0.3 on the cutoffs, gives more of the control's travel to the
    // low end.
    float minimum, maximum, interval, skew;
    float defaultValue; // plain value: choice index, 0/1 for a bool
    // False only for the three oscillator table choices, the same set the automation count test
    // checks.
    bool automatable;
    // Names of the enclosing groups from the top level down, joined by " / ", in the form
    // groupPathOf builds.
    const char* groupPath;
};

// Every published parameter, in the order the host lists them (the group tree order).
const ParameterRow parameterTable[] = {
    { 4, "osc1Table", "Osc 1 Table", Kind::Choice, 0.0f, 12.0f, 1.0f, 1.0f, 0.0f, false, "Oscillators / Oscillator 1" },
    { 5, "osc1Wave", "Osc 1 Position", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "Oscillators / Oscillator 1" },
    { 8, "osc1Unison", "Osc 1 Fat", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Oscillator 1" },
    { 6, "osc1Coarse", "Osc 1 Coarse", Kind::Int, -24.0f, 24.0f, 1.0f, 1.0f, 0.0f, true, "Oscillators / Oscillator 1" },
    { 7, "osc1Fine", "Osc 1 Fine", Kind::Float, -100.0f, 100.0f, 1.0f, 1.0f, 0.0f, true, "Oscillators / Oscillator 1" },
    { 9, "osc1Mix", "Osc 1 Mix", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.7f, true, "Oscillators / Oscillator 1" },
    { 10, "osc2Table", "Osc 2 Table", Kind::Choice, 0.0f, 12.0f, 1.0f, 1.0f, 0.0f, false,
      "Oscillators / Oscillator 2" },
    { 11, "osc2Wave", "Osc 2 Position", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true,
      "Oscillators / Oscillator 2" },
    { 14, "osc2Unison", "Osc 2 Fat", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Oscillator 2" },
    { 12, "osc2Coarse", "Osc 2 Coarse", Kind::Int, -24.0f, 24.0f, 1.0f, 1.0f, 0.0f, true,
      "Oscillators / Oscillator 2" },
    { 13, "osc2Fine", "Osc 2 Fine", Kind::Float, -100.0f, 100.0f, 1.0f, 1.0f, 0.0f, true,
      "Oscillators / Oscillator 2" },
    { 15, "osc2Mix", "Osc 2 Mix", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.7f, true, "Oscillators / Oscillator 2" },
    { 16, "osc3Table", "Osc 3 Table", Kind::Choice, 0.0f, 12.0f, 1.0f, 1.0f, 0.0f, false,
      "Oscillators / Oscillator 3" },
    { 17, "osc3Wave", "Osc 3 Position", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true,
      "Oscillators / Oscillator 3" },
    { 20, "osc3Unison", "Osc 3 Fat", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Oscillator 3" },
    { 18, "osc3Coarse", "Osc 3 Coarse", Kind::Int, -24.0f, 24.0f, 1.0f, 1.0f, -12.0f, true,
      "Oscillators / Oscillator 3" },
    { 19, "osc3Fine", "Osc 3 Fine", Kind::Float, -100.0f, 100.0f, 1.0f, 1.0f, 0.0f, true,
      "Oscillators / Oscillator 3" },
    { 21, "osc3Mix", "Osc 3 Mix", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.7f, true, "Oscillators / Oscillator 3" },
    { 35, "noiseType", "Noise Type", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Noise" },
    { 38, "noiseHighpass", "Noise High Pass", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Noise" },
    { 36, "noiseAttack", "Noise Attack", Kind::Float, 0.0f, 2.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Noise" },
    { 37, "noiseDecay", "Noise Decay", Kind::Float, 0.0f, 2.0f, 0.01f, 1.0f, 2.0f, true, "Oscillators / Noise" },
    { 34, "noiseMix", "Noise Mix", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Noise" },
    { 45, "drift", "Drift", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Analog" },
    { 46, "phaseRandom", "Phase Random", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Analog" },
    { 47, "unison", "Unison", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Oscillators / Analog" },
    { 43, "mono", "Mono", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, "Oscillators / Analog" },
    { 40, "volume", "Volume", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "Oscillators / Volume" },
    { 28, "filterRouting", "Filter Routing", Kind::Choice, 0.0f, 4.0f, 1.0f, 1.0f, 0.0f, true, "Filters / Routing" },
    { 29, "filterMix", "Filter Mix", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "Filters / Routing" },
    { 27, "f1Type", "Filter Type", Kind::Choice, 0.0f, 11.0f, 1.0f, 1.0f, 1.0f, true, "Filters / Filter 1" },
    { 0, "f1Cutoff", "Cutoff", Kind::Float, 20.0f, 20000.0f, 1.0f, 0.3f, 1000.0f, true, "Filters / Filter 1" },
    { 1, "f1Resonance", "Resonance", Kind::Float, 0.0f, 1.5f, 0.01f, 1.0f, 0.7f, true, "Filters / Filter 1" },
    { 26, "f1Feedback", "Feedback", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Filters / Filter 1" },
    { 39, "drive", "Drive", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Filters / Filter 1" },
    { 48, "f1Saturation", "Saturation", Kind::Choice, 0.0f, 5.0f, 1.0f, 1.0f, 0.0f, true, "Filters / Filter 1" },
    { 2, "f1EnvMod", "Env Mod", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "Filters / Filter 1" },
    { 3, "f1Accent", "Accent", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "Filters / Filter 1" },
    { 22, "f1Attack", "Filter Attack", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.003f, true, "Filters / Filter 1" },
    { 23, "f1Decay", "Filter Decay", Kind::Float, 0.001f, 5.0f, 0.001f, 0.5f, 0.3f, true, "Filters / Filter 1" },
    { 24, "f1Sustain", "Filter Sustain", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Filters / Filter 1" },
    { 25, "f1Release", "Filter Release", Kind::Float, 0.0f, 5.0f, 0.001f, 0.5f, 0.1f, true, "Filters / Filter 1" },
    { 55, "f2Type", "Filter Type 2", Kind::Choice, 0.0f, 11.0f, 1.0f, 1.0f, 7.0f, true, "Filters / Filter 2" },
    { 49, "f2Cutoff", "Cutoff 2", Kind::Float, 20.0f, 20000.0f, 1.0f, 0.3f, 1000.0f, true, "Filters / Filter 2" },
    { 50, "f2Resonance", "Resonance 2", Kind::Float, 0.0f, 1.5f, 0.01f, 1.0f, 0.7f, true, "Filters / Filter 2" },
    { 52, "f2Feedback", "Feedback 2", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Filters / Filter 2" },
    { 53, "f2Drive", "Drive 2", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Filters / Filter 2" },
    { 54, "f2Saturation", "Saturation 2", Kind::Choice, 0.0f, 5.0f, 1.0f, 1.0f, 0.0f, true, "Filters / Filter 2" },
    { 51, "f2EnvMod", "Env Mod 2", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "Filters / Filter 2" },
    { 56, "f2Attack", "Filter Attack 2", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.003f, true, "Filters / Filter 2" },
    { 57, "f2Decay", "Filter Decay 2", Kind::Float, 0.001f, 5.0f, 0.001f, 0.5f, 0.3f, true, "Filters / Filter 2" },
    { 58, "f2Sustain", "Filter Sustain 2", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Filters / Filter 2" },
    { 59, "f2Release", "Filter Release 2", Kind::Float, 0.0f, 5.0f, 0.001f, 0.5f, 0.1f, true, "Filters / Filter 2" },
    { 110, "lfo1Phase", "LFO 1 Phase", Kind::Choice, 0.0f, 3.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 1" },
    { 113, "lfo1Mode", "LFO 1 Mode", Kind::Choice, 0.0f, 7.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 1" },
    { 106, "lfo1Sync", "LFO 1 Sync", Kind::Choice, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, "LFOs / LFO 1" },
    { 107, "lfo1Speed", "LFO 1 Speed", Kind::Float, 0.05f, 10.0f, 0.001f, 0.35f, 2.0f, true, "LFOs / LFO 1" },
    { 108, "lfo1Rate", "LFO 1 Rate", Kind::Choice, 0.0f, 14.0f, 1.0f, 1.0f, 6.0f, true, "LFOs / LFO 1" },
    { 109, "lfo1Wave", "LFO 1 Wave", Kind::Choice, 0.0f, 9.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 1" },
    { 111, "lfo1Depth", "LFO 1 Depth", Kind::Float, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "LFOs / LFO 1" },
    { 112, "lfo1Target", "LFO 1 Target", Kind::Choice, 0.0f, 85.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 1" },
    { 105, "lfo1Enable", "LFO 1 Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, "LFOs / LFO 1" },
    { 119, "lfo2Phase", "LFO 2 Phase", Kind::Choice, 0.0f, 3.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 2" },
    { 122, "lfo2Mode", "LFO 2 Mode", Kind::Choice, 0.0f, 7.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 2" },
    { 115, "lfo2Sync", "LFO 2 Sync", Kind::Choice, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, "LFOs / LFO 2" },
    { 116, "lfo2Speed", "LFO 2 Speed", Kind::Float, 0.05f, 10.0f, 0.001f, 0.35f, 2.0f, true, "LFOs / LFO 2" },
    { 117, "lfo2Rate", "LFO 2 Rate", Kind::Choice, 0.0f, 14.0f, 1.0f, 1.0f, 6.0f, true, "LFOs / LFO 2" },
    { 118, "lfo2Wave", "LFO 2 Wave", Kind::Choice, 0.0f, 9.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 2" },
    { 120, "lfo2Depth", "LFO 2 Depth", Kind::Float, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "LFOs / LFO 2" },
    { 121, "lfo2Target", "LFO 2 Target", Kind::Choice, 0.0f, 85.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 2" },
    { 114, "lfo2Enable", "LFO 2 Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, "LFOs / LFO 2" },
    { 123, "lfo3Speed", "LFO 3 Speed", Kind::Float, 0.05f, 10.0f, 0.001f, 0.35f, 2.0f, true, "LFOs / LFO 3" },
    { 124, "lfo3Wave", "LFO 3 Wave", Kind::Choice, 0.0f, 9.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 3" },
    { 125, "lfo3Depth", "LFO 3 Depth", Kind::Float, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "LFOs / LFO 3" },
    { 126, "lfo3Target", "LFO 3 Target", Kind::Choice, 0.0f, 85.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 3" },
    { 127, "lfo4Speed", "LFO 4 Speed", Kind::Float, 0.05f, 10.0f, 0.001f, 0.35f, 2.0f, true, "LFOs / LFO 4" },
    { 128, "lfo4Wave", "LFO 4 Wave", Kind::Choice, 0.0f, 9.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 4" },
    { 129, "lfo4Depth", "LFO 4 Depth", Kind::Float, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "LFOs / LFO 4" },
    { 130, "lfo4Target", "LFO 4 Target", Kind::Choice, 0.0f, 85.0f, 1.0f, 1.0f, 0.0f, true, "LFOs / LFO 4" },
    { 30, "ampAttack", "Amp Attack", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.003f, true, "Envelopes / Amp" },
    { 31, "ampDecay", "Amp Decay", Kind::Float, 0.001f, 5.0f, 0.001f, 0.5f, 0.3f, true, "Envelopes / Amp" },
    { 32, "ampSustain", "Amp Sustain", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "Envelopes / Amp" },
    { 33, "ampRelease", "Amp Release", Kind::Float, 0.0f, 5.0f, 0.001f, 0.5f, 0.1f, true, "Envelopes / Amp" },
    { 134, "modEnv1Attack", "Mod Env 1 Attack", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.01f, true,
      "Envelopes / Envelope 1" },
    { 135, "modEnv1Decay", "Mod Env 1 Decay", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.3f, true,
      "Envelopes / Envelope 1" },
    { 136, "modEnv1Sustain", "Mod Env 1 Sustain", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true,
      "Envelopes / Envelope 1" },
    { 137, "modEnv1Release", "Mod Env 1 Release", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.3f, true,
      "Envelopes / Envelope 1" },
    { 132, "modEnv1Depth", "Mod Env 1 Depth", Kind::Float, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, true,
      "Envelopes / Envelope 1" },
    { 133, "modEnv1Target", "Mod Env 1 Target", Kind::Choice, 0.0f, 85.0f, 1.0f, 1.0f, 0.0f, true,
      "Envelopes / Envelope 1" },
    { 131, "modEnv1Enable", "Env 1 Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, "Envelopes / Envelope 1" },
    { 141, "modEnv2Attack", "Mod Env 2 Attack", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.01f, true,
      "Envelopes / Envelope 2" },
    { 142, "modEnv2Decay", "Mod Env 2 Decay", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.3f, true,
      "Envelopes / Envelope 2" },
    { 143, "modEnv2Sustain", "Mod Env 2 Sustain", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true,
      "Envelopes / Envelope 2" },
    { 144, "modEnv2Release", "Mod Env 2 Release", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.3f, true,
      "Envelopes / Envelope 2" },
    { 139, "modEnv2Depth", "Mod Env 2 Depth", Kind::Float, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, true,
      "Envelopes / Envelope 2" },
    { 140, "modEnv2Target", "Mod Env 2 Target", Kind::Choice, 0.0f, 85.0f, 1.0f, 1.0f, 0.0f, true,
      "Envelopes / Envelope 2" },
    { 138, "modEnv2Enable", "Env 2 Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, "Envelopes / Envelope 2" },
    { 147, "modEnv3Attack", "Mod Env 3 Attack", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.01f, true,
      "Envelopes / Envelope 3" },
    { 148, "modEnv3Release", "Mod Env 3 Release", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.3f, true,
      "Envelopes / Envelope 3" },
    { 145, "modEnv3Depth", "Mod Env 3 Depth", Kind::Float, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, true,
      "Envelopes / Envelope 3" },
    { 146, "modEnv3Target", "Mod Env 3 Target", Kind::Choice, 0.0f, 85.0f, 1.0f, 1.0f, 0.0f, true,
      "Envelopes / Envelope 3" },
    { 151, "modEnv4Attack", "Mod Env 4 Attack", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.01f, true,
      "Envelopes / Envelope 4" },
    { 152, "modEnv4Release", "Mod Env 4 Release", Kind::Float, 0.0f, 2.0f, 0.001f, 0.5f, 0.3f, true,
      "Envelopes / Envelope 4" },
    { 149, "modEnv4Depth", "Mod Env 4 Depth", Kind::Float, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, true,
      "Envelopes / Envelope 4" },
    { 150, "modEnv4Target", "Mod Env 4 Target", Kind::Choice, 0.0f, 85.0f, 1.0f, 1.0f, 0.0f, true,
      "Envelopes / Envelope 4" },
    { 60, "modEnable", "Mod Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, "FX / Modulation" },
    { 61, "modType", "Mod Type", Kind::Choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f, true, "FX / Modulation" },
    { 62, "modRate", "Mod Rate", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.4f, true, "FX / Modulation" },
    { 63, "modDepth", "Mod Depth", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.6f, true, "FX / Modulation" },
    { 64, "modFeedback", "Mod Feedback", Kind::Float, 0.0f, 0.95f, 0.01f, 1.0f, 0.0f, true, "FX / Modulation" },
    { 67, "modDelay", "Mod Delay", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.28f, true, "FX / Modulation" },
    { 66, "modTone", "Mod Tone", Kind::Float, -1.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, "FX / Modulation" },
    { 65, "modMix", "Mod Mix", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.8f, true, "FX / Modulation" },
    { 68, "delayEnable", "Delay Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, "FX / Delay" },
    { 69, "delayTime", "Delay Time", Kind::Choice, 0.0f, 11.0f, 1.0f, 1.0f, 1.0f, true, "FX / Delay" },
    { 70, "delayFeedback", "Delay Feedback", Kind::Float, 0.0f, 0.95f, 0.01f, 1.0f, 0.3f, true, "FX / Delay" },
    { 71, "delayMix", "Delay Mix", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "FX / Delay" },
    { 72, "gritEnable", "Grit Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, "FX / Grit" },
    { 73, "gritWarm", "Grit Warm", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "FX / Grit" },
    { 74, "gritTube", "Grit Tube", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "FX / Grit" },
    { 75, "gritCrush", "Grit Crush", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "FX / Grit" },
    { 76, "reverbEnable", "Reverb Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, "FX / Reverb" },
    { 81, "reverbMode", "Reverb Mode", Kind::Choice, 0.0f, 6.0f, 1.0f, 1.0f, 0.0f, true, "FX / Reverb" },
    { 77, "reverbSize", "Reverb Size", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "FX / Reverb" },
    { 78, "reverbDecay", "Reverb Decay", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "FX / Reverb" },
    { 82, "reverbPreDelay", "Reverb PreDelay", Kind::Float, 0.0f, 200.0f, 1.0f, 1.0f, 0.0f, true, "FX / Reverb" },
    { 80, "reverbWidth", "Reverb Width", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, true, "FX / Reverb" },
    { 83, "reverbShimmer", "Reverb Shimmer", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "FX / Reverb" },
    { 84, "reverbDuck", "Reverb Duck", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, true, "FX / Reverb" },
    { 85, "reverbGate", "Reverb Gate", Kind::Float, 20.0f, 500.0f, 1.0f, 1.0f, 150.0f, true, "FX / Reverb" },
    { 79, "reverbMix", "Reverb Level", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.1f, true, "FX / Reverb" },
    { 86, "outputVolume", "Output Volume", Kind::Float, 0.0f, 1.0f, 0.01f, 1.0f, 0.8f, true, "FX / Output" },
    { 87, "eqLowEnable", "EQ Low Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, "EQ / Low" },
    { 94, "eqHpFreq", "EQ Low Cut", Kind::Float, 20.0f, 1000.0f, 1.0f, 0.3f, 20.0f, true, "EQ / Low" },
    { 95, "eqLowFreq", "EQ Low Freq", Kind::Float, 40.0f, 500.0f, 1.0f, 0.3f, 120.0f, true, "EQ / Low" },
    { 97, "eqLowGain", "EQ Low Gain", Kind::Float, -15.0f, 15.0f, 0.1f, 1.0f, 0.0f, true, "EQ / Low" },
    { 96, "eqLowQ", "EQ Low Q", Kind::Float, 0.3f, 2.0f, 0.001f, 0.5f, 0.707f, true, "EQ / Low" },
    { 92, "eqMidEnable", "EQ Mid Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, "EQ / Mid 1" },
    { 98, "eqMidFreq", "EQ Mid Freq", Kind::Float, 200.0f, 8000.0f, 1.0f, 0.3f, 1000.0f, true, "EQ / Mid 1" },
    { 99, "eqMidGain", "EQ Mid Gain", Kind::Float, -15.0f, 15.0f, 0.1f, 1.0f, 0.0f, true, "EQ / Mid 1" },
    { 100, "eqMidQ", "EQ Mid Q", Kind::Float, 0.3f, 6.0f, 0.01f, 0.5f, 0.7f, true, "EQ / Mid 1" },
    { 88, "eqMid2Enable", "EQ Mid 2 Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, "EQ / Mid 2" },
    { 89, "eqMid2Freq", "EQ Mid 2 Freq", Kind::Float, 200.0f, 8000.0f, 1.0f, 0.3f, 3000.0f, true, "EQ / Mid 2" },
    { 90, "eqMid2Gain", "EQ Mid 2 Gain", Kind::Float, -15.0f, 15.0f, 0.1f, 1.0f, 0.0f, true, "EQ / Mid 2" },
    { 91, "eqMid2Q", "EQ Mid 2 Q", Kind::Float, 0.3f, 6.0f, 0.01f, 0.5f, 0.7f, true, "EQ / Mid 2" },
    { 93, "eqHighEnable", "EQ High Enable", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, "EQ / High" },
    { 101, "eqHighFreq", "EQ High Freq", Kind::Float, 1000.0f, 18000.0f, 1.0f, 0.3f, 8000.0f, true, "EQ / High" },
    { 103, "eqHighGain", "EQ High Gain", Kind::Float, -15.0f, 15.0f, 0.1f, 1.0f, 0.0f, true, "EQ / High" },
    { 102, "eqHighQ", "EQ High Q", Kind::Float, 0.3f, 2.0f, 0.001f, 0.5f, 0.707f, true, "EQ / High" },
    { 104, "eqLpFreq", "EQ High Cut", Kind::Float, 1000.0f, 20000.0f, 1.0f, 0.3f, 20000.0f, true, "EQ / High" },
    { 41, "globalOctave", "Octave", Kind::Int, -2.0f, 2.0f, 1.0f, 1.0f, 0.0f, true, "Settings / Performance" },
    { 42, "pitchBendRange", "Pitch Bend", Kind::Int, 0.0f, 24.0f, 1.0f, 1.0f, 2.0f, true, "Settings / Performance" },
    { 44, "slide", "Slide", Kind::Float, 0.0f, 2000.0f, 1.0f, 0.4f, 0.0f, true, "Settings / Performance" },
    { 196, "arpEnable", "Arp On", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, "Settings / Arp" },
    { 197, "arpChord", "Arp Chord", Kind::Choice, 0.0f, 9.0f, 1.0f, 1.0f, 8.0f, true, "Settings / Arp" },
    { 198, "arpMode", "Arp Mode", Kind::Choice, 0.0f, 12.0f, 1.0f, 1.0f, 1.0f, true, "Settings / Arp" },
    { 199, "arpRhythm", "Arp Rhythm", Kind::Choice, 0.0f, 14.0f, 1.0f, 1.0f, 0.0f, true, "Settings / Arp" },
    { 200, "arpRate", "Arp Rate", Kind::Choice, 0.0f, 5.0f, 1.0f, 1.0f, 4.0f, true, "Settings / Arp" },
    { 201, "arpOctaves", "Arp Octaves", Kind::Int, 1.0f, 5.0f, 1.0f, 1.0f, 1.0f, true, "Settings / Arp" },
    { 202, "arpGate", "Arp Gate", Kind::Float, 1.0f, 100.0f, 1.0f, 1.0f, 50.0f, true, "Settings / Arp" },
    { 203, "arpLatch", "Arp Latch", Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, "Settings / Arp" },
};

// One leaf sub-group together with its parent. Rows follow the order the tree is walked: each
// top-level group, then its sub-groups in turn.
struct GroupRow
{
    const char* topId;
    const char* topName;
    const char* subId;
    const char* subName;
    // Parameters held directly by the sub-group. The 29 counts add up to 161, the full published
    // total.
    int numParameters;
};

// Each count matches the parameterTable rows with that group path. Filter 1 has 12, from type to
// release, while Filter 2 has 11 because it has no Accent.
const GroupRow groupTable[] = {
    { "oscillators", "Oscillators", "oscillators_osc1", "Oscillator 1", 6 },
    { "oscillators", "Oscillators", "oscillators_osc2", "Oscillator 2", 6 },
    { "oscillators", "Oscillators", "oscillators_osc3", "Oscillator 3", 6 },
    { "oscillators", "Oscillators", "oscillators_noise", "Noise", 5 },
    { "oscillators", "Oscillators", "oscillators_analog", "Analog", 4 },
    { "oscillators", "Oscillators", "oscillators_oscVolume", "Volume", 1 },
    { "filters", "Filters", "filters_routing", "Routing", 2 },
    { "filters", "Filters", "filters_filter1", "Filter 1", 12 },
    { "filters", "Filters", "filters_filter2", "Filter 2", 11 },
    { "lfos", "LFOs", "lfos_lfo1", "LFO 1", 9 },
    { "lfos", "LFOs", "lfos_lfo2", "LFO 2", 9 },
    { "lfos", "LFOs", "lfos_lfo3", "LFO 3", 4 },
    { "lfos", "LFOs", "lfos_lfo4", "LFO 4", 4 },
    { "envelopes", "Envelopes", "envelopes_amp", "Amp", 4 },
    { "envelopes", "Envelopes", "envelopes_env1", "Envelope 1", 7 },
    { "envelopes", "Envelopes", "envelopes_env2", "Envelope 2", 7 },
    { "envelopes", "Envelopes", "envelopes_env3", "Envelope 3", 4 },
    { "envelopes", "Envelopes", "envelopes_env4", "Envelope 4", 4 },
    { "fx", "FX", "fx_mod", "Modulation", 8 },
    { "fx", "FX", "fx_delay", "Delay", 4 },
    { "fx", "FX", "fx_grit", "Grit", 4 },
    { "fx", "FX", "fx_reverb", "Reverb", 10 },
    { "fx", "FX", "fx_output", "Output", 1 },
    { "eq", "EQ", "eq_low", "Low", 5 },
    { "eq", "EQ", "eq_mid1", "Mid 1", 4 },
    { "eq", "EQ", "eq_mid2", "Mid 2", 4 },
    { "eq", "EQ", "eq_high", "High", 5 },
    { "settings", "Settings", "settings_performance", "Performance", 3 },
    { "settings", "Settings", "settings_arp", "Arp", 8 },
};

// Classifies by dynamic type. Anything that is not a choice, bool or int parameter counts as
// Float.
Kind kindOf (juce::AudioProcessorParameter* parameter)
{
    if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
        return Kind::Choice;
    if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        return Kind::Bool;
    if (dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr)
        return Kind::Int;
    return Kind::Float;
}

// getGroupsForParameter lists the groups holding the parameter from the top level down and leaves
// out the tree's root, so osc1Wave yields "Oscillators / Oscillator 1".
juce::String groupPathOf (const LayoutHostProcessor& host, juce::AudioProcessorParameter* parameter)
{
    juce::StringArray names;
    for (const auto* group : host.getParameterTree().getGroupsForParameter (parameter))
        names.add (group->getName());
    // The result is an empty string for a parameter that sits in no group.
    return names.joinIntoString (" / ");
}

// gtest constructs a new fixture for each test, so every value read back is the layout's fresh
// default.
class ParameterLayoutTest : public ::testing::Test
{
protected:
    LayoutHostProcessor host;
};
} // namespace

TEST_F (ParameterLayoutTest, EveryParameterMatchesTheTableInHostOrder)
{
    const auto& parameters = host.getParameters();
    // Table and host must have the same length before rows are matched by position.
    ASSERT_EQ (parameters.size(), (int) std::size (parameterTable));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = parameterTable[i];
        // Failure messages name both the host position and the expected id.
        SCOPED_TRACE (juce::String ("position ") + juce::String (i) + " " + row.id);

        // Every published parameter must be a ranged one, or the range and default checks below
        // could not run.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        // The index tables are checked at the row's index, not at its host position. For example,
        // f1Cutoff has index 0 but sits at position 31 in host order.
        EXPECT_STREQ (parameterIds[(size_t) row.index], row.id);
        EXPECT_STREQ (parameterDisplayNames[(size_t) row.index], row.name);
        EXPECT_EQ (parameter->getParameterID(), row.id);
        // A length limit of 100 characters is longer than any name in the table, so whole names
        // are compared.
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (kindOf (parameter), row.kind);
        EXPECT_EQ (parameter->isAutomatable(), row.automatable);
        // arpGate alone carries the label "%", and every other label is empty.
        EXPECT_EQ (parameter->getLabel(), juce::String (row.index == ParameterIndex::arpGate ? "%" : ""));
        EXPECT_EQ (groupPathOf (host, parameter), row.groupPath);

        // The range's stored plain values are compared against the row.
        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.skew, row.skew);

        // The tolerance grows with the default's size: 0.1 for f1Cutoff's 1000, 2 for eqLpFreq's
        // 20000, and 1e-4 for any default of magnitude 1 or less.
        const float tolerance = 1.0e-4f * std::max (1.0f, std::abs (row.defaultValue));
        // getDefaultValue is normalised to 0..1, so it is converted back to a plain value first.
        // For a choice this gives the item index, for example 7 for f2Type.
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue, tolerance);
        // The state tree's raw value is also a plain value, and on a fresh host it must already
        // equal the default.
        const auto* raw = host.apvts.getRawParameterValue (row.id);
        ASSERT_NE (raw, nullptr);
        EXPECT_NEAR (raw->load(), row.defaultValue, tolerance);

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            // A choice's range runs over its item indices, so osc1Table's maximum of 12 means 13
            // items.
            EXPECT_EQ (choice->choices.size(), (int) row.maximum + 1);
        }
    }
}

TEST_F (ParameterLayoutTest, GroupTreeHasTheSevenTopLevelGroupsAndTheirSubGroupsInOrder)
{
    const auto& tree = host.getParameterTree();
    // getParameters(false) reads only the root's direct parameters, so this checks that nothing
    // sits above the sub-groups.
    EXPECT_TRUE (tree.getParameters (false).isEmpty()) << "no parameter outside a sub-group";

    // Sub-groups are gathered one top-level group at a time, which is the order groupTable is
    // written in.
    std::vector<const juce::AudioProcessorParameterGroup*> subGroups;
    std::vector<const juce::AudioProcessorParameterGroup*> topGroups;
    for (const auto* top : tree.getSubgroups (false))
    {
        topGroups.push_back (top);
        // Top-level groups hold only sub-groups and never a parameter directly.
        EXPECT_TRUE (top->getParameters (false).isEmpty()) << top->getID();
        for (const auto* sub : top->getSubgroups (false))
            subGroups.push_back (sub);
    }

    // The seven are Oscillators, Filters, LFOs, Envelopes, FX, EQ and Settings, as named in
    // groupTable.
    EXPECT_EQ (topGroups.size(), 7u);
    // Equal sizes guard the indexing of groupTable in the loop; there are 29 rows.
    ASSERT_EQ (subGroups.size(), std::size (groupTable));

    for (size_t i = 0; i < subGroups.size(); ++i)
    {
        const auto& row = groupTable[i];
        const auto* sub = subGroups[i];
        // The parent is read through the sub-group's own link, and it must be the top-level group
        // that the row names.
        const auto* top = sub->getParent();
        SCOPED_TRACE (row.subId);

        EXPECT_EQ (top->getID(), row.topId);
        EXPECT_EQ (top->getName(), row.topName);
        // Both levels use " / " as their separator, the same text used to join group names in
        // parameterTable's paths.
        EXPECT_EQ (top->getSeparator(), " / ");
        EXPECT_EQ (sub->getID(), row.subId);
        EXPECT_EQ (sub->getName(), row.subName);
        EXPECT_EQ (sub->getSeparator(), " / ");
        EXPECT_EQ (sub->getParameters (false).size(), row.numParameters);
        // Sub-groups are leaves, so their direct parameters are their whole content.
        EXPECT_TRUE (sub->getSubgroups (false).isEmpty());
    }
}

// Only osc1Table, osc2Table and osc3Table opt out of automation; every other published parameter
// is automatable.
TEST_F (ParameterLayoutTest, PublishesOneHundredSixtyOneParametersOfWhichAllButTheTableChoicesAreAutomatable)
{
    const auto& parameters = host.getParameters();
    EXPECT_EQ (parameters.size(), 161);

    juce::StringArray notAutomatable;
    for (auto* parameter : parameters)
        if (! parameter->isAutomatable())
            notAutomatable.add (dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID());

    // 161 − 3 = 158 automatable parameters.
    EXPECT_EQ (parameters.size() - notAutomatable.size(), 158);
    // The StringArray comparison is order-sensitive, so the three table choices must also appear
    // in this host order.
    EXPECT_EQ (notAutomatable, juce::StringArray ({ "osc1Table", "osc2Table", "osc3Table" }));
}

// Indices 153 to 195 belong to the step modulators. They keep ids and display names in the index
// tables but publish no parameter.
TEST_F (ParameterLayoutTest, StepModulatorIndicesKeepIdsAndNamesButNameNoParameter)
{
    // A step-modulator id finds nothing in the state tree.
    EXPECT_EQ (host.apvts.getParameter ("stepMod1Step1"), nullptr);

    // Builds the id and display name expected at each step-modulator index, in index order. Each
    // modulator has sixteen steps, a rate and two target/amount pairs, and stepModSmooth follows
    // the first modulator's entries.
    std::vector<std::pair<juce::String, juce::String>> expected;
    for (int mod = 1; mod <= 2; ++mod)
    {
        const juce::String id ("stepMod" + juce::String (mod));
        // The trailing space lets each suffix be appended directly, as in "Step Mod 1 " + "Rate".
        const juce::String name ("Step Mod " + juce::String (mod) + " ");
        for (int step = 1; step <= 16; ++step)
            expected.emplace_back (id + "Step" + juce::String (step), name + "Step " + juce::String (step));
        expected.emplace_back (id + "Rate", name + "Rate");
        expected.emplace_back (id + "Target1", name + "Target 1");
        expected.emplace_back (id + "Amount1", name + "Amount 1");
        expected.emplace_back (id + "Target2", name + "Target 2");
        expected.emplace_back (id + "Amount2", name + "Amount 2");
        if (mod == 1)
            expected.emplace_back ("stepModSmooth", "Step Mod Smooth");
    }
    // 2 × 21 entries plus stepModSmooth make 43, the count of indices from 153 to 195.
    ASSERT_EQ (expected.size(), 43u);

    // Every index must be either published or one of these 43, never both. namesParameter and the
    // state lookup must each agree with the range test.
    for (int index = 0; index < numParameterIndices; ++index)
    {
        SCOPED_TRACE (parameterIds[(size_t) index]);
        // stepMod1Step1 sits at 153, stepModSmooth at 153 + 21 = 174, and the second modulator
        // fills 175 to 195.
        const bool isStepModIndex = index >= 153 && index <= 195;
        EXPECT_EQ (ParameterIndex::namesParameter (index), ! isStepModIndex);
        EXPECT_EQ (host.apvts.getParameter (parameterIds[(size_t) index]) == nullptr, isStepModIndex);

        if (isStepModIndex)
        {
            // Subtracting 153 maps the index range onto the expected list.
            EXPECT_EQ (juce::String (parameterIds[(size_t) index]), expected[(size_t) index - 153].first);
            EXPECT_EQ (juce::String (parameterDisplayNames[(size_t) index]), expected[(size_t) index - 153].second);
        }
    }
}

TEST (ParameterTables, IdsAreUniqueAndNamedIndicesPointAtTheirIds)
{
    // A set drops duplicates, so its size equals the index count only if every id is distinct.
    std::set<std::string> ids (parameterIds.begin(), parameterIds.end());
    EXPECT_EQ (ids.size(), (size_t) numParameterIndices);

    // Spot checks that named indices point at their own ids. This includes stepModSmooth, which
    // has an index but no published parameter.
    EXPECT_STREQ (parameterIds[ParameterIndex::f1Cutoff], "f1Cutoff");
    EXPECT_STREQ (parameterIds[ParameterIndex::outputVolume], "outputVolume");
    EXPECT_STREQ (parameterIds[ParameterIndex::eqLowEnable], "eqLowEnable");
    EXPECT_STREQ (parameterIds[ParameterIndex::stepModSmooth], "stepModSmooth");
    EXPECT_STREQ (parameterIds[ParameterIndex::arpLatch], "arpLatch");
    // Indices just outside the table, on both ends, name no parameter.
    EXPECT_FALSE (ParameterIndex::namesParameter (-1));
    EXPECT_FALSE (ParameterIndex::namesParameter (numParameterIndices));
}

TEST (ChoiceItems, EachListHasOneItemPerEnumerator)
{
    // Pairs each item list with its enum's count enumerator, so a list and its enum must grow
    // together.
    const std::pair<juce::StringArray, int> lists[] = {
        { wavetableNames(), (int) WavetableId::count },
        { filterTypeNames(), (int) FilterType::count },
        { saturationTypeNames(), (int) SaturationType::count },
        { filterRoutingNames(), (int) FilterRouting::count },
        { modFxTypeNames(), (int) ModFxType::count },
        { delayDivisionNames(), (int) DelayDivision::count },
        { reverbModeNames(), (int) ReverbMode::count },
        { lfoTimingNames(), (int) LfoTiming::count },
        { lfoSyncRateNames(), (int) LfoSyncRate::count },
        { lfoWaveNames(), (int) LfoWave::count },
        { lfoStartPhaseNames(), (int) LfoStartPhase::count },
        { lfoModeNames(), (int) LfoMode::count },
        { arpChordNames(), (int) ArpChord::count },
        { arpModeNames(), (int) ArpMode::count },
        { arpRhythmNames(), (int) ArpRhythm::count },
        { arpRateNames(), (int) ArpRate::count },
    };

    for (const auto& [items, count] : lists)
        EXPECT_EQ (items.size(), count) << items[0];
}

TEST_F (ParameterLayoutTest, FreshChoicesShowTheirDefaultItems)
{
    // The item text each choice shows at its default. Each must match the default index in
    // parameterTable: f2Type 7 is "Comb" and arpChord 8 is "Bass & Minor".
    const std::pair<const char*, const char*> defaults[] = {
        { "osc1Table", "Original" },    { "f1Type", "12 dB Lowpass" },
        { "f2Type", "Comb" },           { "filterRouting", "Filter 1 only" },
        { "f1Saturation", "Warm" },     { "f2Saturation", "Warm" },
        { "modType", "Chorus" },        { "delayTime", "1/16." },
        { "reverbMode", "Hall" },       { "lfo1Sync", "Sync" },
        { "lfo2Rate", "1/1" },          { "lfo3Wave", "Sine" },
        { "lfo1Phase", "0" },           { "lfo2Mode", "Shared" },
        { "lfo4Target", "Off" },        { "modEnv3Target", "Off" },
        { "arpChord", "Bass & Minor" }, { "arpMode", "Up" },
        { "arpRhythm", "Straight" },    { "arpRate", "1/16" },
    };

    for (const auto& [id, text] : defaults)
    {
        // dynamic_cast gives nullptr both for an unknown id and for a parameter that is not a
        // choice, and the assertion covers either case.
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (host.apvts.getParameter (id));
        ASSERT_NE (choice, nullptr) << id;
        EXPECT_EQ (choice->getCurrentChoiceName(), text) << id;
    }
}

TEST_F (ParameterLayoutTest, ContinuousModToneAcceptsAnyValueInRange)
{
    auto* tone = host.apvts.getParameter ("modTone");
    ASSERT_NE (tone, nullptr);
    // modTone has interval 0 and skew 1, so the conversion is a straight line with no snapping:
    // 0.123 maps to -1 + 0.246 = -0.754.
    EXPECT_FLOAT_EQ (tone->convertFrom0to1 (0.123f), -1.0f + 2.0f * 0.123f);
}
