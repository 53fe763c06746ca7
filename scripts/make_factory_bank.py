#!/usr/bin/env python3
"""Builds the factory preset bank, resources/synth_presets_system.json.

Every preset is a recipe: a category base (a readable dict of the settings that make a bass a
bass, a pad a pad, ...) plus the few settings that give the preset its own character. Settings
are written with the parameter ids of the plug-in and plain values (Hertz, seconds, cents,
choice texts exactly as the plug-in shows them, True/False for switches). Everything a recipe
does not mention keeps the layout default, so every record ends up holding all 161 parameters.

Levels are matched in two steps: unless a recipe sets "volume" itself, the generator estimates
how loud the preset plays (oscillator spectra through the filter, envelope, drive, typical
number of notes, effects) and picks "volume" so that all presets sit near "INIT - Default";
then LEVEL_TRIMS_DB, measured by rendering every preset through the plug-in, corrects what the
estimate misses. --report prints the estimate, not the measurement.

Run it from anywhere:  python3 scripts/make_factory_bank.py  [--report]
                       python3 scripts/make_factory_bank.py --retrim <levels.tsv>  (see LEVEL_TRIMS_DB)
The build's tests run it as  make_factory_bank.py --check-layout <layout dump>  which writes
nothing and fails when LAYOUT differs from the plug-in's parameters or the committed bank from
what this script writes.
Standard library only.
"""

import hashlib
import json
import math
import os
import struct
import sys

# ---------------------------------------------------------------------------------------------
# The parameter layout, in the order the plug-in lists its parameters (the order of the
# "parameters" object in every record).
# ---------------------------------------------------------------------------------------------

WAVETABLES = ["Original", "Classic", "Hollow", "Metal", "Soft", "Grain", "Reed", "Glass", "Pulse",
              "Sync", "Triangle", "Vowels", "Wavefold"]
FILTER_TYPES = ["6 dB Lowpass", "12 dB Lowpass", "24 dB Lowpass", "36 dB Lowpass", "Bandpass",
                "Highpass", "Notch", "Comb", "Ladder 12 dB", "Ladder 24 dB", "Diode 18 dB", "TPT 12 dB"]
SATURATIONS = ["Warm", "Tube", "Hard", "Fold", "Rectify", "Crush"]
ROUTINGS = ["Filter 1 only", "Filter 2 only", "Parallel", "Serial", "Off"]
MOD_FX_TYPES = ["Chorus", "Flanger", "Phaser"]
DELAY_DIVISIONS = ["1/16", "1/16.", "1/16T", "1/8", "1/8.", "1/8T", "1/4", "1/4.", "1/4T", "1/2",
                   "1/2.", "1/1"]
REVERB_MODES = ["Hall", "Room", "Plate", "Bright", "Shimmer", "Ducked", "Gated"]
LFO_TIMINGS = ["Free", "Sync"]
LFO_SYNC_RATES = ["1/16", "1/8", "1/4", "1/3", "1/2", "3/4", "1/1", "3/2", "2/1", "3/1", "4/1",
                  "6/1", "8/1", "12/1", "16/1"]
LFO_WAVES = ["Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Sample & Hold", "Random Ramp",
             "Drift", "Smooth Random", "Impulse"]
LFO_PHASES = ["0", "90", "180", "270"]
LFO_MODES = ["Shared", "Retrigger", "One Shot", "Fade 1x", "Fade 2x", "Fade 4x", "Fade 8x", "Rise 4x"]
MOD_TARGETS = [
    "Off", "Osc 1 - Position", "Osc 1 - Coarse", "Osc 1 - Fine", "Osc 1 - Fat", "Osc 1 - Mix",
    "Osc 2 - Position", "Osc 2 - Coarse", "Osc 2 - Fine", "Osc 2 - Fat", "Osc 2 - Mix",
    "Osc 3 - Position", "Osc 3 - Coarse", "Osc 3 - Fine", "Osc 3 - Fat", "Osc 3 - Mix",
    "Noise Osc - Type", "Noise Osc - Filter", "Noise Osc - Attack", "Noise Osc - Decay",
    "Noise Osc - Mix", "Amp - Attack", "Amp - Decay", "Amp - Sustain", "Amp - Release",
    "Analog - Drift", "Analog - Phase", "Analog - Unison", "Global - Octave", "Global - Volume",
    "Filter 1 - Type", "Filter 1 - Cutoff", "Filter 1 - Resonance", "Filter 1 - Feedback",
    "Filter 1 - Drive", "Filter 1 - Saturation", "Filter 1 - Env Mod", "Filter 1 - Attack",
    "Filter 1 - Decay", "Filter 1 - Sustain", "Filter 1 - Release", "Filter 2 - Type",
    "Filter 2 - Cutoff", "Filter 2 - Resonance", "Filter 2 - Feedback", "Filter 2 - Drive",
    "Filter 2 - Saturation", "Filter 2 - Env Mod", "Filter 2 - Attack", "Filter 2 - Decay",
    "Filter 2 - Sustain", "Filter 2 - Release", "Filters - Mix", "FX - Mod Rate", "FX - Mod Depth",
    "FX - Mod Feedback", "FX - Mod Mix", "FX - Mod Tone", "FX - Mod Delay", "FX - Delay Feedback",
    "FX - Delay Mix", "FX - Grit Warm", "FX - Grit Tube", "FX - Grit Crush", "FX - Reverb Size",
    "FX - Reverb Decay", "FX - Reverb Width", "FX - Reverb Mix", "FX - Reverb Pre Delay",
    "FX - Reverb Amount", "FX - Reverb Ducking", "FX - Reverb Hold", "EQ - Low Cut",
    "EQ - Low Frequency", "EQ - Low Gain", "EQ - Low Q", "EQ - Mid 1 Frequency", "EQ - Mid 1 Gain",
    "EQ - Mid 1 Q", "EQ - Mid 2 Frequency", "EQ - Mid 2 Gain", "EQ - Mid 2 Q",
    "EQ - High Frequency", "EQ - High Gain", "EQ - High Q", "EQ - High Cut"]
ARP_CHORDS = ["Single Note", "Octave", "Power", "Minor", "Major", "7th", "Sus4", "Open",
              "Bass & Minor", "Bass & Major"]
ARP_MODES = ["Off", "Up", "Down", "Up/Down", "Down/Up", "Random", "Chord", "Outside In",
             "Inside Out", "Double Up", "Double Down", "Bass Alternate", "Top Alternate"]
ARP_RHYTHMS = ["Straight", "Offbeat Accents", "Tresillo Accents", "Syncopated Accents", "Swing",
               "Swing with Rests", "Two Hits", "Cinquillo", "Late Hit", "Charleston", "Galloping",
               "3 Steps", "5 Steps", "6 Steps", "7 Steps"]
ARP_RATES = ["1/1", "1/2", "1/4", "1/8", "1/16", "1/32"]


class Param:
    """One parameter: plain range (minimum, maximum, step) and default, or a choice list."""

    def __init__(self, pid, minimum, maximum, step, default, choices=None):
        self.id, self.minimum, self.maximum, self.step = pid, minimum, maximum, step
        self.default, self.choices = default, choices

    def plain(self, value):
        """The recipe value as the number the parameter holds, snapped to its step."""
        if self.choices is not None and isinstance(value, str):
            if value not in self.choices:
                raise ValueError(f"{self.id}: '{value}' is not one of {self.choices}")
            value = self.choices.index(value)
        if isinstance(value, bool):
            value = 1 if value else 0
        if isinstance(value, str):
            raise ValueError(f"{self.id}: text value '{value}' for a numeric parameter")
        if not self.minimum - 1e-9 <= value <= self.maximum + 1e-9:
            raise ValueError(f"{self.id}: {value} outside {self.minimum}..{self.maximum}")
        if self.step > 0:  # the same snapping the plug-in's ranges use
            value = self.minimum + self.step * math.floor((value - self.minimum) / self.step + 0.5)
        return min(max(value, self.minimum), self.maximum)


def unit(pid, default):
    return Param(pid, 0.0, 1.0, 0.01, default)


def choice(pid, items, default):
    return Param(pid, 0, len(items) - 1, 1, default, choices=items)


def integer(pid, minimum, maximum, default):
    return Param(pid, minimum, maximum, 1, default)


def switch(pid, default):
    return Param(pid, 0, 1, 1, 1 if default else 0)


def osc_params(n, coarse_default):
    return [choice(f"osc{n}Table", WAVETABLES, 0), unit(f"osc{n}Wave", 0.5), unit(f"osc{n}Unison", 0.0),
            integer(f"osc{n}Coarse", -24, 24, coarse_default), Param(f"osc{n}Fine", -100, 100, 1, 0.0),
            unit(f"osc{n}Mix", 0.7)]


def attack(pid, default): return Param(pid, 0.0, 2.0, 0.001, default)
def decay(pid, default): return Param(pid, 0.001, 5.0, 0.001, default)
def release(pid, default): return Param(pid, 0.0, 5.0, 0.001, default)
def cutoff(pid, default): return Param(pid, 20.0, 20000.0, 1.0, default)
def resonance(pid, default): return Param(pid, 0.0, 1.5, 0.01, default)
def mod_time(pid, default): return Param(pid, 0.0, 2.0, 0.001, default)
def depth(pid): return Param(pid, -1.0, 1.0, 0.01, 0.0)
def lfo_speed(pid): return Param(pid, 0.05, 10.0, 0.001, 2.0)
def feedback(pid, default): return Param(pid, 0.0, 0.95, 0.01, default)
def gain(pid): return Param(pid, -15.0, 15.0, 0.1, 0.0)
def hertz(pid, minimum, maximum, default): return Param(pid, minimum, maximum, 1.0, default)


def full_lfo(n):
    return [choice(f"lfo{n}Phase", LFO_PHASES, 0), choice(f"lfo{n}Mode", LFO_MODES, 0),
            choice(f"lfo{n}Sync", LFO_TIMINGS, 1), lfo_speed(f"lfo{n}Speed"),
            choice(f"lfo{n}Rate", LFO_SYNC_RATES, 6), choice(f"lfo{n}Wave", LFO_WAVES, 0),
            depth(f"lfo{n}Depth"), choice(f"lfo{n}Target", MOD_TARGETS, 0), switch(f"lfo{n}Enable", True)]


def simple_lfo(n):
    return [lfo_speed(f"lfo{n}Speed"), choice(f"lfo{n}Wave", LFO_WAVES, 0), depth(f"lfo{n}Depth"),
            choice(f"lfo{n}Target", MOD_TARGETS, 0)]


def full_env(n):
    return [mod_time(f"modEnv{n}Attack", 0.01), mod_time(f"modEnv{n}Decay", 0.3), unit(f"modEnv{n}Sustain", 0.5),
            mod_time(f"modEnv{n}Release", 0.3), depth(f"modEnv{n}Depth"),
            choice(f"modEnv{n}Target", MOD_TARGETS, 0), switch(f"modEnv{n}Enable", True)]


def simple_env(n):
    return [mod_time(f"modEnv{n}Attack", 0.01), mod_time(f"modEnv{n}Release", 0.3), depth(f"modEnv{n}Depth"),
            choice(f"modEnv{n}Target", MOD_TARGETS, 0)]


LAYOUT = (
    osc_params(1, 0) + osc_params(2, 0) + osc_params(3, -12)
    + [unit("noiseType", 0.0), unit("noiseHighpass", 0.0), Param("noiseAttack", 0.0, 2.0, 0.01, 0.0),
       Param("noiseDecay", 0.0, 2.0, 0.01, 2.0), unit("noiseMix", 0.0),
       unit("drift", 0.0), unit("phaseRandom", 0.0), unit("unison", 0.0), switch("mono", False),
       unit("volume", 0.5)]
    + [choice("filterRouting", ROUTINGS, 0), unit("filterMix", 0.5),
       choice("f1Type", FILTER_TYPES, 1), cutoff("f1Cutoff", 1000.0), resonance("f1Resonance", 0.7),
       unit("f1Feedback", 0.0), unit("drive", 0.0), choice("f1Saturation", SATURATIONS, 0),
       unit("f1EnvMod", 0.5), unit("f1Accent", 0.5), attack("f1Attack", 0.003), decay("f1Decay", 0.3),
       unit("f1Sustain", 0.0), release("f1Release", 0.1),
       choice("f2Type", FILTER_TYPES, 7), cutoff("f2Cutoff", 1000.0), resonance("f2Resonance", 0.7),
       unit("f2Feedback", 0.0), unit("f2Drive", 0.0), choice("f2Saturation", SATURATIONS, 0),
       unit("f2EnvMod", 0.5), attack("f2Attack", 0.003), decay("f2Decay", 0.3), unit("f2Sustain", 0.0),
       release("f2Release", 0.1)]
    + full_lfo(1) + full_lfo(2) + simple_lfo(3) + simple_lfo(4)
    + [attack("ampAttack", 0.003), decay("ampDecay", 0.3), unit("ampSustain", 0.0), release("ampRelease", 0.1)]
    + full_env(1) + full_env(2) + simple_env(3) + simple_env(4)
    + [switch("modEnable", False), choice("modType", MOD_FX_TYPES, 0), unit("modRate", 0.4),
       unit("modDepth", 0.6), feedback("modFeedback", 0.0), unit("modDelay", 0.28),
       Param("modTone", -1.0, 1.0, 0.0, 0.0), unit("modMix", 0.8),
       switch("delayEnable", False), choice("delayTime", DELAY_DIVISIONS, 1),
       feedback("delayFeedback", 0.3), unit("delayMix", 0.0),
       switch("gritEnable", False), unit("gritWarm", 0.0), unit("gritTube", 0.0), unit("gritCrush", 0.0),
       switch("reverbEnable", False), choice("reverbMode", REVERB_MODES, 0), unit("reverbSize", 0.5),
       unit("reverbDecay", 0.5), Param("reverbPreDelay", 0.0, 200.0, 1.0, 0.0), unit("reverbWidth", 0.0),
       unit("reverbShimmer", 0.5), unit("reverbDuck", 0.5), Param("reverbGate", 20.0, 500.0, 1.0, 150.0),
       unit("reverbMix", 0.1), unit("outputVolume", 0.8)]
    + [switch("eqLowEnable", False), hertz("eqHpFreq", 20.0, 1000.0, 20.0), hertz("eqLowFreq", 40.0, 500.0, 120.0),
       gain("eqLowGain"), Param("eqLowQ", 0.3, 2.0, 0.001, 0.707),
       switch("eqMidEnable", False), hertz("eqMidFreq", 200.0, 8000.0, 1000.0), gain("eqMidGain"),
       Param("eqMidQ", 0.3, 6.0, 0.01, 0.7),
       switch("eqMid2Enable", False), hertz("eqMid2Freq", 200.0, 8000.0, 3000.0), gain("eqMid2Gain"),
       Param("eqMid2Q", 0.3, 6.0, 0.01, 0.7),
       switch("eqHighEnable", False), hertz("eqHighFreq", 1000.0, 18000.0, 8000.0), gain("eqHighGain"),
       Param("eqHighQ", 0.3, 2.0, 0.001, 0.707), hertz("eqLpFreq", 1000.0, 20000.0, 20000.0)]
    + [integer("globalOctave", -2, 2, 0), integer("pitchBendRange", 0, 24, 2),
       Param("slide", 0.0, 2000.0, 1.0, 0.0),
       switch("arpEnable", True), choice("arpChord", ARP_CHORDS, 8), choice("arpMode", ARP_MODES, 1),
       choice("arpRhythm", ARP_RHYTHMS, 0), choice("arpRate", ARP_RATES, 4), integer("arpOctaves", 1, 5, 1),
       Param("arpGate", 1.0, 100.0, 1.0, 50.0), switch("arpLatch", True)]
)
PARAMS = {p.id: p for p in LAYOUT}
assert len(LAYOUT) == 161 and len(PARAMS) == 161, "the layout has 161 parameters"

# ---------------------------------------------------------------------------------------------
# Building blocks for recipes. Each returns a dict of settings that a recipe merges in.
# ---------------------------------------------------------------------------------------------

def osc(n, table, position=0.5, coarse=0, fine=0, fat=0.0, mix=0.7):
    """Oscillator n (1..3): table, morph position, tuning in semitones and cents, Fat, level."""
    return {f"osc{n}Table": table, f"osc{n}Wave": position, f"osc{n}Coarse": coarse,
            f"osc{n}Fine": fine, f"osc{n}Unison": fat, f"osc{n}Mix": mix}


def osc_off(n):
    return {f"osc{n}Mix": 0.0}


def amp(a, d, s, r):
    return {"ampAttack": a, "ampDecay": d, "ampSustain": s, "ampRelease": r}


def filter1(kind, cutoff, resonance=0.0, env=0.0, a=0.003, d=0.3, s=0.0, r=0.1):
    """Filter 1 with its envelope; env is how far (0..1 = 0..7 octaves) the envelope opens it."""
    return {"f1Type": kind, "f1Cutoff": cutoff, "f1Resonance": resonance, "f1EnvMod": env,
            "f1Attack": a, "f1Decay": d, "f1Sustain": s, "f1Release": r}


def filter2(kind, cutoff, resonance=0.0, env=0.0, a=0.003, d=0.3, s=0.0, r=0.1):
    return {"f2Type": kind, "f2Cutoff": cutoff, "f2Resonance": resonance, "f2EnvMod": env,
            "f2Attack": a, "f2Decay": d, "f2Sustain": s, "f2Release": r}


def noise(mix, colour=0.0, highpass=0.0, attack=0.0, decay=2.0):
    """Noise: colour 0 white, 0.5 pink, 1 focused; a decay of 2 s holds it while the key is down."""
    return {"noiseMix": mix, "noiseType": colour, "noiseHighpass": highpass,
            "noiseAttack": attack, "noiseDecay": decay}


def lfo(n, target, amount, hz=None, sync=None, wave="Sine", mode="Shared", phase="0"):
    """LFO n aimed at a modulation target. LFOs 1 and 2 run free (hz) or tempo-synced (sync);
    LFOs 3 and 4 always run free and shared."""
    settings = {f"lfo{n}Target": target, f"lfo{n}Depth": amount, f"lfo{n}Wave": wave}
    if n <= 2:
        settings.update({f"lfo{n}Enable": True, f"lfo{n}Mode": mode, f"lfo{n}Phase": phase,
                         f"lfo{n}Sync": "Sync" if sync else "Free"})
        if sync:
            settings[f"lfo{n}Rate"] = sync
        else:
            settings[f"lfo{n}Speed"] = hz
    else:
        assert sync is None and mode == "Shared", "LFOs 3 and 4 run free and shared"
        settings[f"lfo{n}Speed"] = hz
    return settings


def vibrato(hz=5.5, amount=0.2, oscillators=(1, 2), delayed=True):
    """Pitch vibrato: one LFO per oscillator (there is no global pitch target), fading in over
    four cycles when delayed. amount 0.2 is +-10 cents."""
    settings = {}
    for index, lfo_number in enumerate((1, 2)):
        if amount != 0 and index < len(oscillators):
            settings.update(lfo(lfo_number, f"Osc {oscillators[index]} - Fine", amount, hz=hz,
                                mode="Rise 4x" if delayed else "Shared"))
        else:
            settings.update({f"lfo{lfo_number}Target": "Off", f"lfo{lfo_number}Depth": 0.0})
    return settings


def mod_env(n, target, amount, a=0.001, d=0.3, s=0.0, r=0.3):
    """Modulation envelope n; envelopes 3 and 4 only have attack and release (they hold at full)."""
    settings = {f"modEnv{n}Target": target, f"modEnv{n}Depth": amount,
                f"modEnv{n}Attack": a, f"modEnv{n}Release": r}
    if n <= 2:
        settings.update({f"modEnv{n}Enable": True, f"modEnv{n}Decay": d, f"modEnv{n}Sustain": s})
    return settings


def chorus(rate=0.3, amount=0.5, mix=0.5, delay=0.28, tone=0.0):
    return {"modEnable": True, "modType": "Chorus", "modRate": rate, "modDepth": amount,
            "modMix": mix, "modDelay": delay, "modTone": tone, "modFeedback": 0.0}


def phaser(rate=0.3, amount=0.6, mix=0.5, feedback=0.3, tone=0.0):
    return {"modEnable": True, "modType": "Phaser", "modRate": rate, "modDepth": amount,
            "modMix": mix, "modFeedback": feedback, "modTone": tone}


def flanger(rate=0.2, amount=0.6, mix=0.5, feedback=0.4, tone=0.0):
    return {"modEnable": True, "modType": "Flanger", "modRate": rate, "modDepth": amount,
            "modMix": mix, "modFeedback": feedback, "modTone": tone}


def echo(time="1/8.", feedback=0.3, mix=0.15):
    return {"delayEnable": True, "delayTime": time, "delayFeedback": feedback, "delayMix": mix}


def grit(warm=0.0, tube=0.0, crush=0.0):
    return {"gritEnable": True, "gritWarm": warm, "gritTube": tube, "gritCrush": crush}


def reverb(mode="Hall", mix=0.2, size=0.6, decay=0.6, width=0.8, predelay=0, shimmer=0.5,
           duck=0.5, gate=150):
    return {"reverbEnable": True, "reverbMode": mode, "reverbMix": mix, "reverbSize": size,
            "reverbDecay": decay, "reverbWidth": width, "reverbPreDelay": predelay,
            "reverbShimmer": shimmer, "reverbDuck": duck, "reverbGate": gate}


def eq(low_cut=None, low=None, mid=None, mid2=None, high=None, high_cut=None):
    """Output EQ. low/high: (Hz, dB) shelves; mid/mid2: (Hz, dB, Q) peaks; cuts in Hz. The cuts
    run with their side's shelf switch."""
    settings = {}
    for side, shelf, cut, cut_id in (("Low", low, low_cut, "eqHpFreq"), ("High", high, high_cut, "eqLpFreq")):
        if shelf is not None or cut is not None:
            settings[f"eq{side}Enable"] = True
        if shelf is not None:
            settings.update({f"eq{side}Freq": shelf[0], f"eq{side}Gain": shelf[1]})
        if cut is not None:
            settings[cut_id] = cut
    for band, peak in (("Mid", mid), ("Mid2", mid2)):
        if peak is not None:
            settings.update({f"eq{band}Enable": True, f"eq{band}Freq": peak[0], f"eq{band}Gain": peak[1],
                             f"eq{band}Q": peak[2]})
    return settings


def arp(chord, mode, rhythm="Straight", rate="1/16", octaves=1, gate=50, latch=True):
    return {"arpEnable": True, "arpChord": chord, "arpMode": mode, "arpRhythm": rhythm,
            "arpRate": rate, "arpOctaves": octaves, "arpGate": gate, "arpLatch": latch}


def merge(*parts):
    result = {}
    for part in parts:
        result.update(part)
    return result


# ---------------------------------------------------------------------------------------------
# Category bases: what every preset of a category starts from.
# ---------------------------------------------------------------------------------------------

# Every factory preset starts here: the layout defaults switch the arpeggiator on with latch,
# which only the ARP presets want.
COMMON = {"arpEnable": False}

INIT = merge(
    osc(1, "Original", 0.5, mix=0.7), osc_off(2), osc_off(3),
    filter1("TPT 12 dB", 20000, resonance=0.0, env=0.0),
    amp(0.003, 0.3, 1.0, 0.15),
    {"volume": 0.5})

# Basses, plucks and keys brighten when played harder. Velocity reaches the tone only through
# filter 1's accent, which scales with the filter envelope's level: so these start from a full
# accent, a filter envelope that holds a good part of its level, and a cutoff low enough that the
# accent's two octaves open it audibly (a snap the accent should keep rides on the envelope amount,
# which the accent multiplies, rather than on the cutoff in Hertz, which it does not).
BASS = merge(
    {"mono": True, "slide": 0, "globalOctave": -1},
    osc(1, "Classic", 0.5, mix=0.75), osc_off(2), osc(3, "Original", 0.0, coarse=0, mix=0.4),
    filter1("24 dB Lowpass", 320, resonance=0.3, env=0.45, a=0.001, d=0.25, s=0.15, r=0.12),
    amp(0.002, 0.6, 0.85, 0.08),
    {"drive": 0.1, "f1Saturation": "Warm", "f1Accent": 1.0})

LEAD = merge(
    {"mono": True, "slide": 30},
    osc(1, "Classic", 0.5, mix=0.6), osc(2, "Classic", 0.5, fine=7, mix=0.55), osc_off(3),
    filter1("12 dB Lowpass", 3000, resonance=0.25, env=0.3, a=0.003, d=0.5, s=0.5, r=0.2),
    amp(0.004, 0.3, 1.0, 0.18),
    vibrato(amount=0.0),  # each lead chooses its own vibrato, or none
    echo("1/8.", 0.3, 0.14), reverb("Plate", 0.12, size=0.5, decay=0.5))

PAD = merge(
    osc(1, "Soft", 0.4, fat=0.45, mix=0.6), osc(2, "Classic", 0.5, fine=7, fat=0.3, mix=0.45), osc_off(3),
    {"unison": 0.3, "drift": 0.3},
    filter1("12 dB Lowpass", 1800, resonance=0.2, env=0.15, a=0.8, d=1.5, s=0.6, r=2.0),
    amp(0.9, 1.5, 0.9, 2.5),
    chorus(0.25, 0.5, 0.45), reverb("Hall", 0.3, size=0.8, decay=0.75, width=1.0, predelay=20))

# Plucks start each note at a random phase: notes struck together do not line their waves up
# into one peak, so a chord stays clear of the output limiter.
PLUCK = merge(
    {"phaseRandom": 1.0, "f1Accent": 1.0},
    osc(1, "Classic", 0.5, mix=0.7), osc(2, "Triangle", 0.3, coarse=12, mix=0.3), osc_off(3),
    filter1("24 dB Lowpass", 600, resonance=0.3, env=0.6, a=0.001, d=0.25, s=0.0, r=0.2),
    amp(0.001, 0.45, 0.0, 0.3),
    echo("1/8", 0.25, 0.12), reverb("Room", 0.15, size=0.5, decay=0.5))

KEYS = merge(
    osc(1, "Soft", 0.3, mix=0.7), osc(2, "Original", 0.0, coarse=12, mix=0.25), osc_off(3),
    filter1("12 dB Lowpass", 3000, resonance=0.1, env=0.3, a=0.001, d=1.2, s=0.3, r=0.4),
    amp(0.002, 2.5, 0.35, 0.45),
    {"f1Accent": 1.0},
    reverb("Room", 0.14, size=0.45, decay=0.5, width=0.7))

ORGAN = merge(
    filter1("TPT 12 dB", 12000, resonance=0.0, env=0.0),
    amp(0.005, 0.1, 1.0, 0.06),
    noise(0.05, colour=0.0, highpass=0.75, decay=0.02),  # key click
    reverb("Room", 0.15, size=0.55, decay=0.55))

BRASS = merge(
    osc(1, "Classic", 0.5, mix=0.65), osc(2, "Classic", 0.5, fine=6, mix=0.55), osc_off(3),
    filter1("12 dB Lowpass", 450, resonance=0.15, env=0.5, a=0.15, d=0.8, s=0.55, r=0.3),
    amp(0.06, 0.4, 0.85, 0.3),
    # Played harder, brass opens up: the accent adds up to two octaves to the filter's swell.
    {"f1Accent": 1.0},
    vibrato(amount=0.0),  # each horn chooses its own vibrato, or none
    reverb("Hall", 0.15, size=0.6, decay=0.55))

BELL = merge(
    osc(1, "Glass", 0.4, mix=0.7), osc(2, "Metal", 0.5, coarse=12, fine=3, mix=0.3), osc_off(3),
    filter1("12 dB Lowpass", 6000, resonance=0.1, env=0.2, a=0.001, d=2.0, s=0.2, r=2.0),
    amp(0.001, 3.5, 0.0, 2.5),
    reverb("Hall", 0.25, size=0.7, decay=0.7, width=0.9))

ARP = merge(
    osc(1, "Classic", 0.5, mix=0.65), osc(2, "Pulse", 0.4, fine=-5, mix=0.4), osc_off(3),
    filter1("24 dB Lowpass", 700, resonance=0.3, env=0.55, a=0.001, d=0.2, s=0.1, r=0.15),
    amp(0.001, 0.35, 0.3, 0.15),
    echo("1/8.", 0.3, 0.18), reverb("Room", 0.12, size=0.5, decay=0.5),
    arp("Minor", "Up"))

DRONE = merge(
    osc(1, "Grain", 0.5, fat=0.6, mix=0.6), osc(2, "Vowels", 0.3, coarse=-12, mix=0.5),
    osc(3, "Soft", 0.5, coarse=7, mix=0.3),
    {"drift": 0.5, "unison": 0.3},
    filter1("12 dB Lowpass", 1200, resonance=0.3, env=0.1, a=1.0, d=3.0, s=0.8, r=4.0),
    amp(1.8, 5.0, 1.0, 5.0),
    lfo(1, "Osc 2 - Position", 0.4, hz=0.05, wave="Drift"),
    lfo(3, "Osc 1 - Position", 0.5, hz=0.07),
    lfo(4, "Filter 1 - Cutoff", 0.15, hz=0.11, wave="Smooth Random"),
    chorus(0.1, 0.6, 0.4), reverb("Hall", 0.4, size=0.95, decay=0.9, width=1.0, predelay=30))

PERC = merge(
    {"mono": True},
    osc(1, "Original", 0.0, mix=0.6), osc_off(2), osc_off(3),
    noise(0.5, colour=0.0, highpass=0.3, decay=0.12),
    filter1("12 dB Lowpass", 8000, resonance=0.1, env=0.3, a=0.0, d=0.1, s=0.0, r=0.05),
    amp(0.0, 0.18, 0.0, 0.05))

FX = merge(
    osc(1, "Classic", 0.5, mix=0.6), osc(2, "Metal", 0.5, mix=0.4), osc_off(3),
    filter1("12 dB Lowpass", 2000, resonance=0.3, env=0.2, a=0.01, d=1.0, s=0.5, r=1.0),
    amp(0.3, 1.0, 0.8, 1.5),
    reverb("Hall", 0.3, size=0.8, decay=0.75, width=1.0))


# ---------------------------------------------------------------------------------------------
# The recipes, in bank order.
# ---------------------------------------------------------------------------------------------

PRESETS = []

# What each preset promises, as a claim a test can check on the rendered audio: a sentence for
# people and a measure with its bound for the test (tests/processor/factory_bank_claims.json,
# written beside the bank; the measures are computed by tests/support/BankRender.cpp). A recipe
# states its own claim; otherwise its category's claim stands.


def claim(text, measure, at_least=None, at_most=None, off=None, **band):
    """A claim: text holds "{bound}" where its number goes, so a bound set from the measured
    effect (CLAIM_MEASURED) rewrites the sentence too. off: the settings that switch the claimed
    feature off (--switched-off), when the measure's own default does not fit the preset."""
    entry = {"claim": text, "measure": measure, **band}
    if at_least is not None:
        entry["atLeast"] = at_least
    if at_most is not None:
        entry["atMost"] = at_most
    if off is not None:
        entry["off"] = off
    return entry


def brightens(factor, off=None):
    return claim("brightness rises at least {bound:.2f}x over the first second", "brightening", at_least=factor,
                 off=off)


def sweeps(factor, off=None):
    return claim("its brightness sweeps over at least {bound:.2f}x while held", "sweep", at_least=factor, off=off)


def flickers(db, off=None):
    return claim("level ebbs and flickers by more than {bound:.1f} dB", "flickerDb", at_least=db, off=off)


def evolves(db, off=None):
    return claim("its spectrum moves by more than {bound:.1f} dB while held", "evolutionDb", at_least=db, off=off)


def wanders(octaves):
    return claim("its pitch wanders over more than {bound:.2f} octaves while held", "pitchSpanOctaves",
                 at_least=octaves)


def octave_steps():
    return claim("pitch steps by at least {bound:.2f} octaves", "pitchSpanOctaves", at_least=0.9)


def inharmonic(share):
    return claim("inharmonic partials: under {bound:.0%} of its energy on the note's harmonics",
                 "harmonicShare", at_most=share)


def in_key(share=0.85):
    return claim("follows the note: at least {bound:.0%} of its energy on the note's harmonics",
                 "harmonicShare", at_least=share)


def wide(correlation, off=None):
    return claim("wide: L/R correlation below {bound:.2f}", "correlation", at_most=correlation, off=off)


def body(lo, hi, share, off=None):
    return claim("body: at least {bound:.0%} of its energy between " + f"{lo} and {hi} Hz", "bandShare",
                 at_least=share, lo=lo, hi=hi, off=off)


def little_above(hz, share):
    return claim("no detached top: under {bound:.1%} of its energy above " + f"{hz} Hz", "bandShare",
                 at_most=share, lo=hz, hi=24000)


def distinct_notes(db, off):
    return claim("its notes stand apart: the level dips by more than {bound:.1f} dB between them", "flickerDb",
                 at_least=db, off=off)


# The bounds: each claim's measured value (scripts/bank_report.sh writes claims.tsv; --rebound
# copies it here), less a margin, so a claim fails as soon as the sound loses much of what it
# promises. Ratios keep 3/4 of their rise above 1 (in octaves), shares and dB figures 80 % of
# themselves; for "under" claims the bound sits a quarter of the way from the measure to the
# measure's worst value, and a share of a band that should stay (nearly) empty may grow by half
# or by one percent.
def bound_from(promise, measured):
    measure = promise["measure"]
    if "atLeast" in promise:
        if measure in ("brightening", "sweep"):
            return 2.0 ** (0.75 * math.log2(max(measured, 1.0)))
        return 0.8 * measured
    if measure == "bandShare":
        return max(1.5 * measured, measured + 0.01)
    worst = {"correlation": 1.0, "harmonicShare": 1.0, "decaySeconds": 2.0 * measured}[measure]
    return measured + 0.25 * (worst - measured)


def round_bound(value, at_least):
    """Two significant digits, rounded away from the measured value."""
    if value <= 0:
        return value
    scale = 10.0 ** (math.floor(math.log10(value)) - 1)
    return (math.floor if at_least else math.ceil)(value / scale) * scale


def finish_claim(name, promise):
    promise = dict(promise)
    promise.pop("off", None)
    key = "atLeast" if "atLeast" in promise else "atMost"
    if name in CLAIM_MEASURED:
        promise[key] = round(round_bound(bound_from(promise, CLAIM_MEASURED[name]), key == "atLeast"), 6)
    promise["claim"] = promise["claim"].format(bound=promise[key])
    return promise


CATEGORY_CLAIMS = {
    "INIT": in_key(0.9),
    "BASS": body(100, 400, 0.15),
    "LEAD": in_key(0.85),
    "PAD": evolves(1.0),
    "PLUCK": in_key(0.8),
    "KEYS": in_key(0.85),
    "ORGAN": in_key(0.85),
    "BRASS": in_key(0.85),
    "BELL": inharmonic(0.8),
    "ARP": evolves(1.0),
    "DRONE": evolves(1.0),
    "PERC": body(40, 200, 0.5, off=osc_off(1)),  # a drum's body is its tone; the click stays
    "FX": evolves(1.0),
}


# Bank-wide checks a preset's description sets it free of: "pitch" (what is heard is not the key:
# patterns, noise, a promised fifth or detuning), "velocity" (velocity changes its level only),
# "grit" (it aliases on purpose).
CATEGORY_EXEMPTIONS = {"ARP": ("pitch",)}
EXEMPTIONS = {
    "INIT - Default": ("grit",),  # the raw analytic saw, the plain place to start
    "BASS - Disto": ("grit",),  # crunch
    "BASS - Silt": ("grit",),  # a bed of noise
    "LEAD - Dirty Presence": ("grit",),  # gritty, driven
    "PAD - Paper Aurora": ("grit",),  # airy noise
    "PAD - Foam": ("grit",),  # noise
    "BRASS - Breathing Alloy": ("grit",),  # breath noise
    "BELL - Glass Orchard": ("pitch",),  # a fifth above
    "BELL - Rusted Chimes": ("pitch",),  # out of tune
    "PERC - Steam Snare": ("grit", "pitch"),  # a noise burst
    "PERC - Clockwork Rim": ("grit", "pitch"),  # a click
    "PERC - Noise Hit": ("grit", "pitch"),
    "DRONE - Grain Field": ("grit",),  # a breeze of noise
    "FX - Vacuum Bloom": ("grit",),  # a noise swell
    "FX - Relay Failure": ("grit", "pitch"),  # random pitch jumps, crushed bits
    "FX - Strange Attractor": ("pitch",),  # its pitch wanders, never settling on the key
    "FX - Magnetic Weather": ("grit", "pitch"),  # a noise storm
    "FX - Drunken Droid Choir": ("pitch",),  # out of tune
}

# Presets that sit under "INIT - Default" by design (dB); --retrim aims at these. Their peaks
# stand far above their loudness (clicks, ticks, noise, wide unison), and a chord of them would
# otherwise run into the output limiter.
LEVEL_TARGETS_DB = {
    "FX - Clockwork Spores": -2.5,
    "FX - Relay Failure": -1.0,
    "FX - Drunken Droid Choir": -1.5,
    "FX - Vacuum Bloom": -1.0,
    "FX - Strange Attractor": -1.5,  # level and pitch swing: its peaks stand far above its loudness
    "PAD - Anorak": -1.5,
    "PLUCK - Keep": -1.8,
    "PLUCK - Nectar": -1.0,
    "PLUCK - Reed Skipper": -1.5,
    "PLUCK - Rebus": -1.8,
    "PLUCK - Ringing Out": -1.0,
    "PLUCK - Width Walker": -1.5,
    "PLUCK - Eastward": -1.8,
    "PLUCK - French": -1.8,
    "PLUCK - Pippa": -1.8,
    "PLUCK - Satin": -1.5,
    "DRONE - Broken Beacon": -1.5,
    "ARP - Neon": -0.5,
    "PERC - Steam Snare": -1.0,
}


def preset(name, description, base, *parts, promise=None, exempt=(), **settings):
    category = name.split(" - ")[0]
    promise = dict(promise or CATEGORY_CLAIMS[category])
    exemptions = sorted(set(CATEGORY_EXEMPTIONS.get(category, ())) | set(EXEMPTIONS.get(name, ())) | set(exempt))
    if exemptions:
        promise["exempt"] = exemptions
    PRESETS.append((name, description, merge(COMMON, base, *parts, settings), promise))


def switched_off(name, recipe, promise):
    """The recipe with the feature its claim promises switched off: the claim's own "off"
    settings, or what switches off what the measure looks at."""
    if "off" in promise:
        return merge(recipe, promise["off"])
    measure = promise["measure"]
    no_modulation = {f"{kind}{n}Depth": 0.0 for n in (1, 2, 3, 4) for kind in ("lfo", "modEnv")}
    if measure in ("brightening", "sweep", "evolutionDb", "flickerDb", "pitchSpanOctaves"):
        # Everything that moves: modulation, envelopes, the pattern, beating copies, echoes.
        return merge(recipe, no_modulation, {"f1EnvMod": 0.0, "f2EnvMod": 0.0, "f1Accent": 0.0, "modEnable": False,
                                             "arpEnable": False, "drift": 0.0, "unison": 0.0, "osc1Unison": 0.0,
                                             "osc2Unison": 0.0, "osc3Unison": 0.0, "ampSustain": 1.0,
                                             "delayEnable": False, "reverbEnable": False, "gritEnable": False})
    if measure == "correlation":
        return merge(recipe, {"modEnable": False, "reverbEnable": False, "unison": 0.0, "osc1Unison": 0.0,
                              "osc2Unison": 0.0, "osc3Unison": 0.0})
    if measure == "decaySeconds":
        return merge(recipe, {"ampSustain": 1.0, "ampDecay": 5.0})
    if measure == "harmonicShare" and "atLeast" in promise:
        return merge(recipe, osc_off(1), osc_off(2), osc_off(3), noise(1.0))
    if measure == "harmonicShare":
        return merge(recipe, osc(1, "Original", 0.0, mix=0.7), osc_off(2), osc_off(3), noise(0.0),
                     {"gritEnable": False, "filterRouting": "Off"})
    if measure == "bandShare" and "atLeast" in promise:
        centre = math.sqrt(promise["lo"] * promise["hi"])
        return merge(recipe, eq(mid=(max(200, centre), -15.0, 0.3), mid2=(max(200, promise["hi"]), -15.0, 0.3)),
                     {"eqLowEnable": False})
    if measure == "bandShare":
        return merge(recipe, noise(1.0, highpass=1.0), {"filterRouting": "Off"},
                     eq(high=(promise["lo"], 15.0), high_cut=20000))
    raise ValueError(f"{name}: no way to switch off {measure}")


preset("INIT - Default", "A single saw through an open filter: a plain place to start.", INIT)

# --- Basses: mono, an octave down, short filter snap; some glide -----------------------------

preset("BASS - Bumblebee", "Buzzing saw and pulse bass with a snappy filter and a little glide.", BASS,
       osc(2, "Pulse", 0.3, fine=-6, mix=0.65),
       filter1("24 dB Lowpass", 82, resonance=0.4, env=0.37, a=0.001, d=0.22, s=0.65, r=0.12),
       lfo(1, "Osc 2 - Position", 0.4, hz=7.0, wave="Triangle"),
       drive=0.2, slide=60)
# The talk is the accent's: a hard note opens the ladder two octaves further, and the filter
# envelope's slow rise and high sustain keep that "yow" over the whole note.
preset("BASS - Tongue", "Rubbery ladder bass that talks when you play harder.", BASS,
       filter1("Ladder 24 dB", 21, resonance=0.5, env=0.66, a=0.03, d=0.35, s=0.7, r=0.1),
       mod_env(1, "Filter 1 - Cutoff", 0.15, a=0.08, d=0.25, s=0.0),  # the "wa" of every word
       slide=90)
preset("BASS - Cocoon", "Soft, round and warm bass wrapped in a gentle low-pass.", BASS,
       mod_env(1, "Filter 1 - Cutoff", 0.06, a=0.04, d=0.5, s=0.0),  # a soft bloom as the wrap opens
       osc(1, "Soft", 0.6, mix=0.75), osc(2, "Soft", 0.8, coarse=12, mix=0.35),
       filter1("12 dB Lowpass", 90, resonance=0.1, env=0.0, a=0.001, d=0.4, s=1.0, r=0.15),
       amp(0.01, 0.8, 0.9, 0.12), drive=0.05)
preset("BASS - Driver", "Overdriven twin-saw bass that pushes a track forward.", BASS,
       mod_env(1, "Filter 1 - Drive", 1.0, d=0.3), mod_env(2, "Filter 1 - Cutoff", 0.4, d=0.2),  # the push at every note
       osc(2, "Classic", 0.5, fine=10, mix=0.5),
       filter1("24 dB Lowpass", 485, resonance=0.3, env=0.0, a=0.001, d=0.2, s=1.0, r=0.1),
       grit(tube=0.3), drive=0.55, f1Saturation="Tube")
preset("BASS - Shade", "Dark sub bass: a soft triangle over a deep sine.", BASS,
       mod_env(1, "Filter 1 - Cutoff", 0.05, d=0.3),
       osc(1, "Triangle", 0.2, mix=0.6), osc(3, "Original", 0.0, coarse=-12, mix=0.6),
       filter1("24 dB Lowpass", 42, resonance=0.1, env=0.23, a=0.001, d=0.3, s=0.6, r=0.1),
       globalOctave=0, drive=0.0)
preset("BASS - Obesity", "Huge detuned bass with Fat oscillators and unison.", BASS,
       lfo(3, "Osc 2 - Fine", 0.15, hz=0.3),
       osc(1, "Classic", 0.5, fat=0.6, mix=0.7), osc(2, "Classic", 0.75, fine=-12, fat=0.4, mix=0.55),
       osc(3, "Original", 0.0, mix=0.4),
       filter1("24 dB Lowpass", 27, resonance=0.25, env=0.44, a=0.001, d=0.3, s=0.8, r=0.12),
       eq(mid=(200, 5.0, 0.8)),
       unison=0.3, drive=0.1)
preset("BASS - Furnace", "Hot folded bass glowing through tube drive and grit.", BASS,
       mod_env(1, "Osc 1 - Position", 0.35, d=0.35, s=0.2),
       osc(1, "Wavefold", 0.2, mix=0.7), osc_off(3),
       filter1("36 dB Lowpass", 20, resonance=0.35, env=0.51, a=0.001, d=0.25, s=0.8, r=0.1),
       grit(warm=0.4), drive=0.1, f1Saturation="Tube")
preset("BASS - Rubber Conveyor", "Bouncing ladder bass pulsing in eighth notes, with long glides.", BASS,
       filter1("Ladder 12 dB", 127, resonance=0.8, env=0.55, a=0.001, d=0.2, s=0.4, r=0.1),
       lfo(1, "Filter 1 - Cutoff", 0.08, sync="1/8", wave="Square"), slide=120)
preset("BASS - Copper Ratchet", "Metallic bass with a ratcheting sixteenth filter.", BASS,
       osc(1, "Metal", 0.4, mix=0.6), osc(2, "Classic", 0.5, mix=0.45),
       filter1("24 dB Lowpass", 38, resonance=0.5, env=0.49, a=0.001, d=0.12, s=0.65, r=0.08),
       lfo(1, "Filter 1 - Cutoff", 0.1, sync="1/16", wave="Ramp Down"))
preset("BASS - Smarty", "Clean, punchy pulse bass that sits tight in the mix.", BASS,
       mod_env(1, "Osc 1 - Position", -0.4, d=0.25),  # the punch: a square thump that tightens
       osc(1, "Pulse", 0.4, mix=0.7),
       filter1("12 dB Lowpass", 234, resonance=0.2, env=0.0, a=0.001, d=0.15, s=1.0, r=0.08),
       amp(0.001, 0.4, 0.7, 0.06))
preset("BASS - Reverent", "Deep, solemn hollow bass with a slow bloom.", BASS,
       mod_env(1, "Filter 1 - Env Mod", 0.3, a=0.5, d=0.8, s=0.3),  # the slow bloom
       osc(1, "Hollow", 0.5, mix=0.7), osc(2, "Soft", 0.5, coarse=-12, mix=0.4),
       filter1("12 dB Lowpass", 80, resonance=0.1, env=0.1, a=0.02, d=0.6, s=1.0, r=0.3),
       amp(0.02, 1.0, 0.9, 0.3), reverb("Room", 0.08, size=0.4, decay=0.4, width=0.3))
# The envelope amount is zero and the squelch is left to the accent, which the envelope's level
# scales: accented notes open two octaves higher and fall back to three quarters of that, while
# soft notes stay dark.
preset("BASS - Thirty Three", "Squelchy acid line: diode filter, high resonance, accent and slide.", BASS,
       osc_off(3),
       mod_env(1, "Filter 1 - Drive", 0.2, d=0.3, s=0.0),  # each note bites, then eases
       filter1("Diode 18 dB", 76, resonance=1.0, env=0.0, a=0.001, d=0.25, s=0.75, r=0.1),
       amp(0.001, 0.5, 0.8, 0.06),
       f1Feedback=0.2, drive=0.3, slide=70)
preset("BASS - Mollusk", "Squishy bass whose filter oozes open, with slow glides.", BASS,
       lfo(3, "Filter 1 - Cutoff", 0.05, hz=0.4),  # the squish
       osc(1, "Classic", 0.7, mix=0.75),
       filter1("24 dB Lowpass", 80, resonance=0.55, env=0.24, a=0.5, d=0.5, s=1.0, r=0.3),
       slide=150,
       promise=brightens(2))
preset("BASS - Disto", "Distorted saw and square bass with crunch.", BASS,
       lfo(3, "Osc 2 - Position", 0.7, hz=0.5),
       osc(2, "Classic", 1.0, fine=7, mix=0.5),
       filter1("24 dB Lowpass", 60, resonance=0.2, env=0.29, a=0.001, d=0.2, s=0.8, r=0.08),
       grit(tube=0.5, crush=0.15), drive=0.7, f1Saturation="Hard")
preset("BASS - Fortitude", "Solid layered bass with a firm low end.", BASS,
       osc(2, "Hollow", 0.4, coarse=12, mix=0.45),
       mod_env(1, "Osc 2 - Mix", -0.9, d=0.2, s=0.0),  # the upper layer only in the attack
       filter1("Ladder 24 dB", 129, resonance=0.3, env=0.51, a=0.001, d=0.25, s=0.5, r=0.1),
       eq(low=(80, 3.0)), drive=0.2)
preset("BASS - Cargo", "Heavy, dense reed and saw bass through a ladder filter.", BASS,
       mod_env(1, "Osc 2 - Position", 1.0, d=0.5, s=0.2),
       osc(1, "Classic", 0.6, fat=0.3, mix=0.7), osc(2, "Reed", 0.5, mix=0.4),
       filter1("Ladder 24 dB", 137, resonance=0.3, env=0.51, a=0.001, d=0.3, s=0.5, r=0.1),
       drive=0.3)
preset("BASS - Shriek", "Screaming resonant bass with filter feedback.", BASS,
       osc(1, "Classic", 0.5, mix=0.75), osc(2, "Pulse", 0.5, coarse=12, mix=0.3),
       osc(3, "Original", 0.0, mix=0.9),  # the sine keeps the bass under the scream
       filter1("Ladder 24 dB", 62, resonance=0.8, env=0.41, a=0.001, d=0.35, s=0.5, r=0.1),
       mod_env(1, "Filter 1 - Cutoff", 0.6, a=0.3, d=0.7, s=0.0),  # the scream: the resonance rises
       drive=0.0, f1Feedback=0.3,  # driven, the ladder would swallow its own resonance
       promise=sweeps(2, off={"modEnv1Depth": 0.0, "f1EnvMod": 0.0, "f1Accent": 0.0}))
preset("BASS - Tow", "Heavy bass that drags itself from note to note.", BASS,
       lfo(3, "Filter 1 - Env Mod", 0.15, hz=0.25),
       osc(3, "Original", 0.0, coarse=-12, mix=0.45),
       filter1("24 dB Lowpass", 120, resonance=0.2, env=0.15, a=0.001, d=0.4, s=1.0, r=0.12),
       globalOctave=0, slide=220)
preset("BASS - Silt", "Murky grainy bass with a bed of pink noise.", BASS,
       lfo(3, "Osc 1 - Position", 0.7, hz=0.2),
       osc(1, "Grain", 0.3, mix=0.7), osc(2, "Grain", 0.5, coarse=12, mix=0.45), noise(0.1, colour=0.5),
       filter1("24 dB Lowpass", 497, resonance=0.2, env=0.22, a=0.001, d=0.35, s=0.4, r=0.12))
preset("BASS - Derrick", "Mechanical pumping pulse bass, rising every beat.", BASS,
       osc(1, "Pulse", 0.6, mix=0.7),
       filter1("24 dB Lowpass", 241, resonance=0.35, env=0.0, a=0.001, d=0.1, s=1.0, r=0.08),
       lfo(1, "Filter 1 - Cutoff", 0.06, sync="1/4", wave="Ramp Up"),
       drive=0.3, f1Saturation="Hard")
preset("BASS - Pants", "Funky squared bass with a quick filter snap.", BASS,
       mod_env(1, "Filter 1 - Resonance", 0.8, d=0.2),  # the snap quacks
       osc(1, "Pulse", 0.5, mix=0.7),
       filter1("12 dB Lowpass", 46, resonance=0.6, env=0.93, a=0.001, d=0.12, s=0.4, r=0.08),
       amp(0.001, 0.22, 0.45, 0.05), slide=30)
preset("BASS - Diode Rubber", "Elastic diode-filter bass with a rubbery glide.", BASS,
       osc(1, "Reed", 0.6, mix=0.75), osc(2, "Reed", 0.3, coarse=12, mix=0.45),
       filter1("Diode 18 dB", 20, resonance=0.85, env=0.94, a=0.001, d=0.45, s=0.6, r=0.1),
       mod_env(1, "Osc 1 - Coarse", 0.12, d=0.06), lfo(3, "Filter 1 - Resonance", 0.3, hz=0.8),
       slide=100)
preset("BASS - Little Lamb", "Gentle, bleating triangle bass with a soft vibrato.", BASS,
       osc(1, "Triangle", 0.6, mix=0.7), osc(2, "Triangle", 0.7, coarse=12, mix=0.45),
       osc(3, "Original", 0.0, mix=0.1),
       filter1("12 dB Lowpass", 106, resonance=0.0, env=0.0, a=0.001, d=0.3, s=1.0, r=0.15),
       amp(0.01, 0.6, 0.85, 0.12),
       vibrato(6.0, 1.0, delayed=False), drive=0.0)
preset("BASS - Velvet", "Smooth chorused bass, soft and wide.", BASS,
       lfo(3, "Osc 1 - Fat", 0.2, hz=0.3),
       osc(1, "Soft", 1.0, fat=0.3, mix=0.75),
       filter1("12 dB Lowpass", 62, resonance=0.15, env=0.17, a=0.001, d=0.4, s=0.8, r=0.12),
       chorus(0.25, 0.4, 0.25), reverb("Room", 0.3, size=0.45, decay=0.4, width=1.0), slide=50,
       promise=wide(0.95))
preset("BASS - Slipstream", "Gliding twin-saw bass that slides between every note.", BASS,
       osc(1, "Classic", 0.5, fat=0.2, mix=0.7), osc(2, "Classic", 0.5, fine=-8, mix=0.6),
       filter1("24 dB Lowpass", 279, resonance=0.3, env=0.0, a=0.001, d=0.3, s=1.0, r=0.1),
       lfo(3, "Osc 2 - Fine", 0.5, hz=0.35), lfo(4, "Filter 1 - Cutoff", 0.04, hz=0.2),
       phaser(0.2, 0.5, 0.35, 0.3), slide=300,
       promise=evolves(2))
preset("BASS - Gearshift", "Bass that shifts octaves through three gears every half note.", BASS,
       filter1("24 dB Lowpass", 20, resonance=0.3, env=0.96, a=0.001, d=0.2, s=0.7, r=0.1),
       lfo(1, "Global - Octave", 0.74, sync="1/2", wave="Ramp Up", mode="Retrigger"),
       globalOctave=0,
       promise=octave_steps())
preset("BASS - Fold Wobble", "Wavefolded wobble bass moving in quarter notes.", BASS,
       osc(1, "Wavefold", 0.3, mix=0.7),
       filter1("24 dB Lowpass", 40, resonance=0.35, env=0.25, a=0.001, d=0.3, s=1.0, r=0.1),
       lfo(1, "Osc 1 - Position", 0.6, sync="1/4", wave="Sine"),
       lfo(2, "Filter 1 - Env Mod", 0.2, sync="1/4", wave="Sine"),
       drive=0.3, f1Saturation="Fold",
       promise=sweeps(2))

# --- Leads: mono, present, glide and delayed vibrato -------------------------------------------

preset("LEAD - Anchor", "Solid, centred saw lead with a touch of drive.", LEAD,
       osc(1, "Classic", 0.7, mix=0.6), filter1("12 dB Lowpass", 2200, 0.25, 0.3, d=0.5, s=0.5, r=0.2),
       vibrato(5.0, 0.12),  # solid and centred: a narrow, late vibrato
       drive=0.15)
preset("LEAD - Waver", "Lead with a wide, restless vibrato and analog drift.", LEAD,
       osc(1, "Classic", 0.5, mix=0.6), osc(2, "Triangle", 0.5, fine=-9, mix=0.5),
       filter1("12 dB Lowpass", 1800, 0.35, 0.2, a=0.05, d=0.6, s=0.6, r=0.3),
       vibrato(6.5, 0.6, delayed=False),
       lfo(3, "Filter 1 - Cutoff", 0.12, hz=6.5),
       amp(0.04, 0.3, 1.0, 0.35), reverb("Hall", 0.22, size=0.7, decay=0.65, width=1.0), drift=0.4)
preset("LEAD - Beacon", "Bright square lead that cuts through anything.", LEAD,
       osc(1, "Pulse", 0.5, mix=0.6), osc_off(2),  # one hollow square, odd harmonics only
       filter1("12 dB Lowpass", 9000, 0.2, 0.2, d=0.5, s=0.6, r=0.2),
       lfo(3, "Osc 1 - Position", 0.7, hz=4.5),  # the pulse width moves; the pitch stays put and cuts
       eq(mid2=(3200, 10.0, 1.2)), delayEnable=False, reverbEnable=False, drive=0.35)
preset("LEAD - Volt", "Buzzing sync lead with an electric sweep on every note.", LEAD,
       osc(1, "Sync", 0.05, mix=0.6),
       mod_env(1, "Osc 1 - Position", 1.0, d=0.35, s=0.0),
       filter1("12 dB Lowpass", 900, 0.3, 0.45, d=0.4, s=0.1, r=0.2),
       vibrato(6.8, 0.15, oscillators=(1,)),  # a fast tremble on the sync layer only: the buzz crackles
       drive=0.3, f1Saturation="Tube",
       promise=sweeps(2))
preset("LEAD - Elastic Signal", "Springy lead that scoops into each note and glides far.", LEAD,
       osc(1, "Pulse", 0.45, mix=0.6), osc(2, "Classic", 0.6, fine=7, mix=0.45),
       mod_env(1, "Osc 1 - Coarse", -0.25, d=0.15, s=0.0),
       mod_env(2, "Osc 2 - Coarse", -0.25, d=0.15, s=0.0),
       filter1("24 dB Lowpass", 900, 0.45, 0.5, d=0.25, s=0.35, r=0.2),
       vibrato(4.8, 0.3),  # slow and wide, a spring settling
       echo("1/8", 0.25, 0.12), slide=120, pitchBendRange=12)
preset("LEAD - Basil", "Breathy green reed lead.", LEAD,
       osc(1, "Reed", 0.4, mix=0.6), osc(2, "Triangle", 0.5, coarse=12, mix=0.3),
       noise(0.05, colour=0.5, highpass=0.4),
       filter1("12 dB Lowpass", 2500, 0.2, 0.25, d=0.5, s=0.5, r=0.2),
       vibrato(5.3, 0.25))  # a reed player's vibrato, coming in as the note settles
# The two oscillators sound in tune: detuned by a few cents, their fundamentals beat so slowly on
# low notes (a second and more at C3) that a held note lost its fundamental for most of its length.
# The vowel sits at fixed frequencies and fills high notes more than low ones; the low shelf gives
# low notes the body to stand level with the other leads.
preset("LEAD - Marvao", "Airy vocal lead floating high above the hills.", LEAD,
       osc(1, "Reed", 0.3, mix=0.6), osc(2, "Soft", 0.5, mix=0.45),
       noise(0.04, colour=0.5, highpass=0.3),
       {"filterRouting": "Parallel", "filterMix": 0.2},
       filter1("12 dB Lowpass", 1400, 0.3, 0.0, s=1.0),  # the body, down to low notes' fundamentals
       filter2("Bandpass", 1250, 0.6, 0.0, s=1.0),  # the vowel
       lfo(3, "Filter 2 - Cutoff", 0.08, hz=0.25),
       eq(low=(250, 3.0)),
       vibrato(5.0, 0.25), reverb("Hall", 0.2, size=0.75, decay=0.7),
       promise=little_above(6000, 0.1))
preset("LEAD - Curfew", "Dark, restrained triangle lead with a long echo.", LEAD,
       osc(1, "Triangle", 0.6, mix=0.6), osc(2, "Triangle", 0.6, fine=6, mix=0.45),
       filter1("12 dB Lowpass", 1500, 0.3, 0.2, d=0.5, s=0.5, r=0.2),
       vibrato(4.2, 0.2),  # restrained: slow, and late
       echo("1/4.", 0.35, 0.25))
preset("LEAD - Elastic Comet", "Long-gliding sync lead with a trailing echo.", LEAD,
       osc(1, "Classic", 0.5, fat=0.6, mix=0.6), osc(2, "Sync", 0.4, fat=0.3, mix=0.45),
       mod_env(1, "Filter 1 - Cutoff", 0.4, d=0.6, s=0.1),
       vibrato(5.8, 0.15),  # once the long glide has landed
       echo("1/4", 0.6, 0.4), reverb("Hall", 0.3, size=0.7, decay=0.6, width=1.0), unison=0.5, slide=250,
       promise=wide(0.8))
preset("LEAD - Dirty Presence", "Gritty, driven lead with a forward mid-range.", LEAD,
       osc(2, "Classic", 1.0, fine=8, mix=0.5),
       filter1("12 dB Lowpass", 2800, 0.3, 0.3, d=0.5, s=0.5, r=0.2),
       vibrato(6.0, 0.45),  # a wide, late guitar-style vibrato
       # The mid-range pushed forward and the fizz above it cut, as through a small amplifier.
       grit(warm=0.35), eq(mid=(1200, 6.0, 0.8), high_cut=6000), drive=0.6, f1Saturation="Tube")
preset("LEAD - Plain", "One saw, a little vibrato, nothing else in the way.", LEAD,
       osc_off(2), vibrato(5.5, 0.12, oscillators=(1,)), delayEnable=False, reverbEnable=False,
       filterRouting="Off")  # not even a filter
preset("LEAD - Hector", "Bold, brassy square lead through a resonant ladder.", LEAD,
       osc(1, "Classic", 0.9, mix=0.6), osc(2, "Classic", 0.9, fine=-8, mix=0.55),
       filter1("Ladder 24 dB", 1800, 0.5, 0.4, a=0.02, d=0.5, s=0.5, r=0.2),
       vibrato(5.2, 0.2))  # a horn player's vibrato
preset("LEAD - Silk Voltage", "Smooth, nearly pure lead with a silky chorus.", LEAD,
       osc(1, "Soft", 0.2, mix=0.6), osc(2, "Classic", 0.15, coarse=12, mix=0.2),
       filter1("12 dB Lowpass", 4000, 0.1, 0.2, d=0.5, s=0.6, r=0.2),
       chorus(0.3, 0.5, 0.45),
       vibrato(5.0, 0.15),  # a gentle vibrato the chorus spreads into a silky shimmer
       reverb("Hall", 0.45, size=0.7, decay=0.6, width=1.0),
       promise=wide(0.9))
preset("LEAD - Petal", "Delicate glassy lead that blooms softly.", LEAD,
       osc(1, "Glass", 0.3, mix=0.6), osc(2, "Triangle", 0.0, mix=0.45),
       amp(0.03, 0.3, 1.0, 0.3), reverb("Plate", 0.25, size=0.6, decay=0.6),
       vibrato(4.5, 0.15))  # gentle and slow to arrive: part of the bloom
preset("LEAD - Stationary", "Static pulse lead: no vibrato, no glide, no echo.", LEAD,
       osc(1, "Pulse", 0.3, mix=0.6), osc(2, "Pulse", 0.3, fine=5, mix=0.45),
       filter1("12 dB Lowpass", 2800, 0.25, 0.2, d=0.5, s=0.6, r=0.2),
       vibrato(5.5, 0.0), slide=0, delayEnable=False)
preset("LEAD - Sync Screamer", "Screaming sync lead sweeping up on every note.", LEAD,
       osc(1, "Sync", 0.0, mix=0.6), osc(2, "Classic", 0.5, fine=10, mix=0.4),
       mod_env(1, "Osc 1 - Position", 1.0, a=0.4, d=0.5, s=1.0),
       mod_env(2, "Filter 1 - Cutoff", 0.8, a=0.4, d=0.5, s=1.0),
       lfo(3, "Osc 1 - Position", 0.1, hz=0.4),
       filter1("12 dB Lowpass", 1200, 0.5, 0.0, d=0.5, s=0.6, r=0.2),
       vibrato(6.5, 0.3),  # a wide scream once the sweep is up
       drive=0.4,
       promise=sweeps(2))
preset("LEAD - Sharpening Flute", "Breathy flute lead that brightens the longer it is held.", LEAD,
       osc(1, "Reed", 0.3, mix=0.6), osc(2, "Triangle", 0.1, coarse=12, mix=0.15),
       noise(0.06, colour=0.5, highpass=0.6, attack=0.8),
       filter1("24 dB Lowpass", 420, 0.15, 0.5, a=0.9, d=0.5, s=1.0, r=0.2),
       mod_env(1, "Filter 1 - Cutoff", 1.0, a=0.9, d=0.5, s=1.0, r=0.3),
       mod_env(2, "Osc 1 - Position", 0.8, a=1.2, d=0.5, s=1.0, r=0.3),
       amp(0.06, 0.3, 1.0, 0.2), vibrato(5.0, 0.22),
       promise=brightens(1.7))

# --- Pads: slow attack, long release, chorus and reverb space ----------------------------------

preset("PAD - Fire and Ice", "Warm saws under a shimmering layer of glass.", PAD,
       osc(1, "Classic", 0.5, fat=0.4, mix=0.6), osc(2, "Glass", 0.5, coarse=12, mix=0.35),
       filter1("12 dB Lowpass", 3500, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       lfo(3, "Osc 2 - Position", 0.3, hz=0.12),
       reverb("Shimmer", 0.3, size=0.8, decay=0.75, shimmer=0.5))
preset("PAD - Vault", "Hollow pad in a vast, cavernous hall.", PAD,
       lfo(3, "Osc 1 - Position", 0.8, hz=0.07),  # the hollow shifts through the hall
       osc(1, "Hollow", 0.5, fat=0.4, mix=0.6),
       filter1("12 dB Lowpass", 1200, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       reverb("Hall", 0.5, size=1.0, decay=0.95, width=1.0, predelay=80), amp(1.4, 1.5, 0.9, 3.5))
preset("PAD - Flannel", "Soft, fuzzy and warm, like an old shirt.", PAD,
       lfo(3, "Osc 2 - Position", 0.9, hz=0.12, wave="Triangle"),
       osc(1, "Soft", 0.6, fat=0.5, mix=0.6), osc(2, "Triangle", 0.5, fine=-6, mix=0.45),
       filter1("12 dB Lowpass", 1400, 0.1, 0.15, a=0.8, d=1.5, s=0.6, r=2.0))
preset("PAD - Prismatic Tide", "Evolving folded pad whose colours shift like light on water.", PAD,
       osc(1, "Wavefold", 0.3, fat=0.4, mix=0.6),
       lfo(3, "Osc 1 - Position", 0.4, hz=0.12),
       lfo(4, "Filter 1 - Cutoff", 0.15, hz=0.2),
       phaser(0.15, 0.6, 0.45, 0.3),
       promise=evolves(3))
preset("PAD - Hearth", "Cosy analog pad with a warm glow.", PAD,
       lfo(3, "Filter 1 - Cutoff", 0.2, hz=0.18),  # the glow flares and settles
       osc(1, "Classic", 0.45, fat=0.3, mix=0.6), osc(2, "Soft", 0.5, fine=5, mix=0.45),
       filter1("24 dB Lowpass", 1100, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       drift=0.35, reverbMode="Room", reverbMix=0.22)
preset("PAD - Soft Ambient", "Very soft, slow background pad.", PAD,
       lfo(3, "Osc 1 - Position", 0.9, hz=0.05),
       osc(1, "Soft", 0.2, fat=0.3, mix=0.6), osc(2, "Original", 0.0, coarse=12, mix=0.25),
       filter1("12 dB Lowpass", 1600, 0.1, 0.1, a=1.0, d=2.0, s=0.7, r=2.5),
       amp(1.5, 2.0, 0.9, 3.0), reverbMix=0.35)
preset("PAD - Undertow", "Dark saw pad with a slow filter pull beneath the surface.", PAD,
       osc(1, "Classic", 0.5, coarse=-12, fat=0.3, mix=0.6), osc(2, "Classic", 0.5, fine=9, mix=0.45),
       filter1("24 dB Lowpass", 600, 0.35, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       lfo(1, "Filter 1 - Cutoff", 0.15, hz=0.1))
preset("PAD - Dark Texture", "Grainy, shadowy pad with a whisper of noise.", PAD,
       lfo(3, "Filter 1 - Cutoff", 0.3, hz=0.2, wave="Smooth Random"),  # shadows shifting
       osc(1, "Grain", 0.7, fat=0.4, mix=0.6), noise(0.08, colour=0.5),
       filter1("12 dB Lowpass", 800, 0.25, 0.15, a=0.8, d=1.5, s=0.6, r=2.0))
preset("PAD - Tidal Glass", "Glass pad that ebbs and flows in slow waves.", PAD,
       osc(1, "Glass", 0.4, fat=0.3, mix=0.6), osc(2, "Soft", 0.5, fine=7, mix=0.4),
       lfo(1, "Osc 1 - Position", 0.5, hz=0.08),
       lfo(2, "Osc 2 - Position", 0.3, hz=0.11, phase="180"),
       lfo(3, "Amp - Sustain", 0.8, hz=0.22),  # the tide: the level swells and ebbs
       amp(0.9, 1.0, 0.6, 2.5),
       filter1("12 dB Lowpass", 4000, 0.15, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       promise=flickers(6))
preset("PAD - Anorak", "Thick, muffled pad, zipped up against the cold.", PAD,
       lfo(3, "Filter 1 - Cutoff", 0.15, hz=0.12),  # the hood opens and closes
       osc(1, "Classic", 0.6, fat=0.6, mix=0.6),
       filter1("24 dB Lowpass", 700, 0.1, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       unison=0.5)
preset("PAD - Thistle", "Prickly metallic pad with a random edge.", PAD,
       osc(1, "Metal", 0.3, fat=0.3, mix=0.55), osc(2, "Classic", 0.5, fine=7, mix=0.45),
       filter1("12 dB Lowpass", 2500, 0.35, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       lfo(1, "Filter 1 - Cutoff", 0.2, hz=6.0, wave="Sample & Hold"),
       lfo(3, "Osc 1 - Position", 0.5, hz=0.4, wave="Sample & Hold"),
       amp(0.4, 1.2, 0.8, 1.5), reverb("Plate", 0.3, size=0.6, decay=0.6, width=1.0))
preset("PAD - Paper Aurora", "Thin, airy vocal pad shimmering high in the sky.", PAD,
       lfo(3, "Osc 1 - Position", 0.7, hz=0.13),  # the vowels drift like the lights
       osc(1, "Vowels", 0.6, fat=0.3, mix=0.55), osc(2, "Glass", 0.5, coarse=12, mix=0.3),
       noise(0.06, colour=0.5, highpass=0.6),
       filter1("12 dB Lowpass", 4500, 0.15, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       reverb("Shimmer", 0.35, size=0.85, decay=0.8, shimmer=0.6))
preset("PAD - Sway", "Pad that sways gently in pitch and space.", PAD,
       lfo(1, "Osc 1 - Fine", 0.25, hz=0.25, wave="Triangle"),
       lfo(2, "Osc 2 - Fine", 0.25, hz=0.25, wave="Triangle", phase="180"),
       amp(1.6, 1.5, 0.9, 3.0), echo("1/4.", 0.4, 0.2),
       chorus(0.35, 0.7, 0.6))
preset("PAD - Horizon", "Wide unison saws stretching into a long echo.", PAD,
       lfo(3, "Filter 1 - Cutoff", 0.6, hz=0.15),
       osc(1, "Classic", 0.5, fat=0.5, mix=0.6),
       filter1("12 dB Lowpass", 2200, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       echo("1/4.", 0.4, 0.2), unison=0.6, reverbMix=0.35)
preset("PAD - Parallax", "Two filters side by side, their balance shifting slowly.", PAD,
       {"filterRouting": "Parallel", "filterMix": 0.5},
       filter1("12 dB Lowpass", 900, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       filter2("Bandpass", 1800, 0.4, 0.1, a=0.8, d=1.5, s=0.6, r=2.0),
       lfo(1, "Filters - Mix", 0.8, hz=0.3, wave="Triangle"), amp(0.5, 1.5, 0.9, 2.0))
preset("PAD - Foam", "Bubbly, frothy pad with noise and a phaser.", PAD,
       noise(0.15, colour=0.6, highpass=0.4),
       lfo(1, "Osc 1 - Position", 0.9, hz=5.0, wave="Sample & Hold"),
       lfo(2, "Filter 1 - Cutoff", 0.3, hz=3.0, wave="Sample & Hold"),
       amp(0.3, 1.5, 0.8, 1.5), phaser(0.4, 0.7, 0.5, 0.4))
preset("PAD - Hollow Tide", "Hollow pad whose tone rolls in and out like the tide.", PAD,
       osc(1, "Hollow", 0.5, fat=0.4, mix=0.6), osc(2, "Hollow", 0.3, fine=-7, mix=0.4),
       lfo(3, "Osc 1 - Position", 0.5, hz=0.09),
       lfo(4, "Osc 2 - Position", 0.4, hz=0.13))
preset("PAD - Five Vowel Choir", "Choir pad singing slowly through all five vowels.", PAD,
       osc(1, "Vowels", 0.5, fat=0.3, mix=0.6), osc(2, "Vowels", 0.5, fine=8, fat=0.3, mix=0.45),
       lfo(3, "Osc 1 - Position", 1.0, hz=0.1, wave="Triangle"),
       lfo(4, "Osc 2 - Position", 1.0, hz=0.1, wave="Triangle"),
       filter1("12 dB Lowpass", 3000, 0.1, 0.1, a=0.8, d=1.5, s=0.6, r=2.0))

# --- Plucks: no sustain, short decay ------------------------------------------------------------

preset("PLUCK - Tidal Ark", "Glassy pluck that echoes out in dotted eighths.", PLUCK,
       mod_env(1, "Osc 1 - Position", 0.3, d=0.3),
       osc(1, "Glass", 0.5, mix=0.75), osc(2, "Classic", 0.5, mix=0.4),
       filter1("24 dB Lowpass", 631, resonance=0.25, env=0.47, a=0.001, d=0.3, s=0.4, r=0.2),
       echo("1/8.", 0.45, 0.25))
preset("PLUCK - Urge", "Aggressive, punchy pluck with drive.", PLUCK,
       mod_env(1, "Filter 1 - Drive", 1.0, d=0.15), mod_env(2, "Osc 2 - Position", 1.0, d=0.15),  # it snarls at the strike
       osc(1, "Classic", 0.5, fat=0.3, mix=0.65), osc(2, "Classic", 0.8, mix=0.4),
       filter1("24 dB Lowpass", 52, resonance=0.4, env=1.0, a=0.001, d=0.18, s=0.4, r=0.15),
       amp(0.001, 0.22, 0.0, 0.12), grit(tube=0.35), drive=0.6, f1Saturation="Hard")
preset("PLUCK - Afterglow", "Soft pluck with a long, glowing reverb tail.", PLUCK,
       filter1("24 dB Lowpass", 34, resonance=0.3, env=0.62, a=0.001, d=0.25, s=0.65, r=0.2),
       mod_env(1, "Osc 1 - Position", 0.7, d=0.5),
       osc(1, "Soft", 0.4, mix=0.7),
       amp(0.001, 0.7, 0.0, 1.2), reverb("Hall", 0.3, size=0.75, decay=0.7))
preset("PLUCK - Nectar", "Sweet, round triangle pluck.", PLUCK,
       mod_env(1, "Osc 1 - Position", 0.8, d=0.25),  # sweet at the strike
       osc(1, "Triangle", 0.3, mix=0.7), osc(2, "Original", 0.0, coarse=12, mix=0.25),
       filter1("12 dB Lowpass", 48, resonance=0.1, env=0.5, a=0.001, d=0.3, s=0.65, r=0.2))
preset("PLUCK - Ringing Out", "Resonant pluck whose filter rings on.", PLUCK,
       mod_env(1, "Osc 1 - Position", 0.7, d=0.4),
       filter1("12 dB Lowpass", 91, resonance=1.05, env=0.89, a=0.001, d=0.6, s=0.4, r=0.3),
       amp(0.001, 0.9, 0.0, 0.5))
preset("PLUCK - Keep", "A plain, short saw pluck that fits anywhere.", PLUCK,
       osc(1, "Classic", 0.5, mix=0.95), osc_off(2), filter1("24 dB Lowpass", 212, resonance=0.25, env=0.0, a=0.001, d=0.25, s=1.0, r=0.15),
       amp(0.001, 0.28, 0.0, 0.15), delayEnable=False, drive=0.2)
preset("PLUCK - Satin", "Smooth, chorused pluck.", PLUCK,
       filter1("24 dB Lowpass", 150, resonance=0.3, env=0.0, a=0.001, d=0.25, s=1.0, r=0.2),
       mod_env(1, "Filter 1 - Env Mod", 0.35, d=0.4),  # a silky glint at the strike
       osc(1, "Soft", 0.5, fat=0.3, mix=0.7), chorus(0.3, 0.5, 0.35),
       amp(0.001, 0.55, 0.0, 0.35),
       reverb("Room", 0.55, size=0.55, decay=0.5, width=1.0),
       promise=wide(0.8))
preset("PLUCK - Firefly Loom", "Bright, twinkling glass pluck weaving sixteenth echoes.", PLUCK,
       osc(1, "Glass", 0.7, coarse=12, mix=0.6), osc(2, "Triangle", 0.2, mix=0.35),
       lfo(1, "Osc 1 - Position", 0.2, sync="1/16", wave="Sample & Hold"),
       filter1("12 dB Lowpass", 108, resonance=0.2, env=0.94, a=0.001, d=0.25, s=0.65, r=0.2),
       echo("1/16", 0.4, 0.22))
preset("PLUCK - Eastward", "Plucked string with a reedy twang and a small pitch drop.", PLUCK,
       osc(1, "Reed", 0.6, mix=0.6), osc(2, "Pulse", 0.7, mix=0.3),
       filter1("12 dB Lowpass", 20, resonance=0.3, env=1.0, a=0.001, d=0.2, s=0.7, r=0.2),
       mod_env(1, "Osc 1 - Coarse", 0.03, d=0.05),
       amp(0.001, 0.6, 0.0, 0.3))
preset("PLUCK - Rebus", "Puzzling pluck run through a comb filter.", PLUCK,
       filter1("24 dB Lowpass", 42, resonance=0.3, env=0.93, a=0.001, d=0.25, s=0.5, r=0.2),
       lfo(3, "Filter 2 - Cutoff", 0.1, hz=0.7),
       {"filterRouting": "Serial"}, osc(1, "Classic", 0.5, mix=1.0), osc(2, "Triangle", 0.3, coarse=12, mix=0.5),
       filter2("Comb", 440, 0.55, 0.3, a=0.001, d=0.4, s=0.0, r=0.2), f2Drive=0.15)
preset("PLUCK - French", "Harpsichord-like pluck of narrow pulses.", PLUCK,
       mod_env(1, "Osc 1 - Position", 0.1, d=0.2),
       osc(1, "Pulse", 0.65, mix=0.6), osc(2, "Pulse", 0.45, coarse=12, mix=0.35),
       filter1("12 dB Lowpass", 134, resonance=0.1, env=0.79, a=0.001, d=0.4, s=0.6, r=0.2),
       amp(0.001, 0.8, 0.0, 0.3))
preset("PLUCK - Reed Skipper", "Short reedy pluck skipping on sixteenth echoes.", PLUCK,
       mod_env(1, "Osc 1 - Position", 0.7, d=0.2),
       osc(1, "Reed", 0.5, mix=0.95), osc(2, "Reed", 0.3, coarse=12, mix=0.5),
       filter1("24 dB Lowpass", 44, resonance=0.3, env=0.89, a=0.001, d=0.2, s=0.4, r=0.1),
       amp(0.001, 0.35, 0.0, 0.15), echo("1/16", 0.5, 0.35), drive=0.25)
preset("PLUCK - Pippa", "Bright, metallic lute pluck with a quick pitch fall.", PLUCK,
       osc(1, "Metal", 0.2, mix=0.55), osc(2, "Pulse", 0.5, mix=0.35),
       filter1("12 dB Lowpass", 28, resonance=0.2, env=1.0, a=0.001, d=0.15, s=0.6, r=0.15),
       mod_env(1, "Osc 1 - Coarse", 0.05, d=0.03), amp(0.001, 0.5, 0.0, 0.25))
preset("PLUCK - Width Walker", "Wide unison pluck spreading across the stereo field.", PLUCK,
       filter1("24 dB Lowpass", 150, resonance=0.3, env=0.0, a=0.001, d=0.25, s=1.0, r=0.2),
       mod_env(1, "Filter 1 - Env Mod", 0.5, d=0.25),  # the strike
       lfo(3, "Osc 1 - Fat", 0.8, hz=0.5),
       osc(1, "Classic", 0.5, fat=0.4, mix=0.7), chorus(0.35, 0.7, 0.65),
       echo("1/8", 0.3, 0.2), reverb("Plate", 0.3, size=0.6, decay=0.55, width=1.0), unison=0.6,
       promise=wide(0.7))

# --- Keys: fast attack, decaying sustain, velocity brightness --------------------------------

preset("KEYS - Velvet Circuit", "Electric piano with a soft body and a bell-like tine.", KEYS,
       filter1("12 dB Lowpass", 450, resonance=0.1, env=0.35, a=0.001, d=1.2, s=0.5, r=0.4),
       osc(1, "Classic", 0.15, mix=0.7), osc(2, "Original", 0.0, coarse=12, mix=0.2),
       osc(3, "Glass", 0.2, coarse=24, mix=0.0),
       mod_env(1, "Osc 3 - Mix", 0.5, d=0.25, s=0.0),
       phaser(0.2, 0.4, 0.3, 0.2),
       promise=little_above(6000, 0.05))
preset("KEYS - Folded Velvet", "Folded electric keys that soften as they decay.", KEYS,
       filter1("12 dB Lowpass", 77, resonance=0.1, env=0.39, a=0.001, d=1.2, s=0.8, r=0.4),
       osc(1, "Wavefold", 0.5, mix=0.7),
       mod_env(1, "Osc 1 - Position", 0.3, d=0.5, s=0.0),
       chorus(0.3, 0.4, 0.3))
preset("KEYS - Lamplight", "Warm, mellow keys for quiet evenings.", KEYS,
       lfo(3, "Global - Volume", 0.4, hz=4.5),  # the lamp's tremolo
       osc(1, "Triangle", 0.5, mix=0.7), osc(2, "Triangle", 0.2, coarse=12, mix=0.2),
       filter1("12 dB Lowpass", 132, resonance=0.1, env=0.25, a=0.001, d=1.2, s=0.6, r=0.4))
preset("KEYS - Soft Bloom", "Keys with a gentle bloom on the attack.", KEYS,
       mod_env(1, "Filter 1 - Cutoff", 0.1, a=0.3, d=1.0, s=0.3),
       osc(1, "Soft", 0.7, mix=0.7),
       filter1("12 dB Lowpass", 252, resonance=0.1, env=0.0, a=0.05, d=1.2, s=1.0, r=0.4),
       amp(0.03, 2.5, 0.4, 0.5), chorus(0.25, 0.5, 0.35))

# --- Organs: sustained drawbar-like tables, instant on and off --------------------------------

preset("ORGAN - Chapel", "Pipe organ with principal, octave and sub pipes in a stone room.", ORGAN,
       mod_env(1, "Noise Osc - Mix", 0.8, d=0.15, s=0.0),  # the pipes' breathy chiff as they speak
       mod_env(2, "Osc 2 - Mix", -1.0, d=0.4, s=0.0),  # and the octave pipe speaking a moment late
       osc(1, "Hollow", 0.35, mix=0.55), osc(2, "Original", 0.0, coarse=12, mix=0.35),
       osc(3, "Original", 0.0, coarse=-12, mix=0.4),
       amp(0.04, 0.1, 1.0, 0.35), noise(0.04, colour=0.5, highpass=0.6, decay=0.08),
       reverb("Hall", 0.3, size=0.85, decay=0.8, width=0.9))
preset("ORGAN - Amber Drawbars", "Drawbar organ with key click, a spinning phaser and tube warmth.", ORGAN,
       lfo(3, "Osc 1 - Fine", 0.3, hz=6.5),  # the rotor's vibrato
       osc(1, "Original", 0.0, mix=0.6), osc(2, "Original", 0.0, coarse=12, mix=0.45),
       osc(3, "Original", 0.0, coarse=19, mix=0.3),
       noise(0.08, colour=0.0, highpass=0.8, decay=0.02),
       # A fast, deep phaser spins; the room's full width carries the spin around the listener.
       phaser(0.6, 0.8, 0.7, 0.35), grit(tube=0.25), reverb("Room", 0.3, size=0.55, decay=0.55, width=1.0),
       promise=wide(0.9))

# --- Brass: the filter envelope swells in ------------------------------------------------------

preset("BRASS - Copper Bloom", "Classic brass section that blooms open on every chord.", BRASS,
       filter1("12 dB Lowpass", 450, 0.15, 0.42, a=0.15, d=0.8, s=0.55, r=0.3),
       vibrato(5.2, 0.15))  # a section's late, gentle vibrato
preset("BRASS - Bent Neon", "Bright brass that bends up into each note.", BRASS,
       osc(1, "Classic", 0.8, mix=0.65), osc(2, "Pulse", 0.5, fine=6, mix=0.5),
       # A resonant edge and a lifted top keep it bright even played softly.
       filter1("12 dB Lowpass", 900, 0.55, 0.4, a=0.03, d=0.5, s=0.65, r=0.25),
       eq(high=(5000, 5.0)),
       mod_env(1, "Osc 1 - Coarse", -0.2, d=0.2),
       mod_env(2, "Osc 2 - Coarse", -0.2, d=0.2),
       amp(0.02, 0.3, 0.9, 0.25),
       vibrato(6.0, 0.2))
preset("BRASS - Breathing Alloy", "Metallic brass with breath noise and a slow, living filter.", BRASS,
       osc(2, "Metal", 0.6, fine=5, mix=0.55), noise(0.18, colour=0.5, highpass=0.5),
       amp(0.25, 0.6, 0.75, 0.5),
       # The living filter and the turning metal are its movement: no vibrato.
       lfo(3, "Filter 1 - Cutoff", 0.3, hz=0.5), lfo(4, "Osc 2 - Position", 0.4, hz=0.2))
preset("BRASS - Reed Swell", "Reedy horns that swell slowly to full strength.", BRASS,
       osc(1, "Reed", 0.6, mix=0.65),
       filter1("12 dB Lowpass", 450, 0.15, 0.3, a=0.9, d=0.9, s=0.7, r=0.4),
       amp(0.7, 0.5, 0.95, 0.4),
       vibrato(4.8, 0.2))  # slow, arriving with the swell

# --- Bells: glass and metal tables, long decay ------------------------------------------------

preset("BELL - Glass Orchard", "Glass bells with a fifth above, ringing in a wide hall.", BELL,
       lfo(3, "Osc 3 - Fine", 0.4, hz=0.3),
       osc(1, "Glass", 0.4, mix=0.5), osc(2, "Glass", 0.7, coarse=19, fine=4, mix=0.3),
       osc(3, "Original", 0.0, coarse=17, fine=58, mix=0.85),
       reverbMix=0.3, reverbWidth=0.5)
preset("BELL - Rusted Chimes", "Weathered metal chimes, slightly out of tune.", BELL,
       mod_env(1, "Osc 1 - Position", 0.3, d=1.5),
       osc(1, "Metal", 0.6, mix=0.7), osc(2, "Metal", 0.3, coarse=17, fine=20, mix=0.45),
       osc(3, "Original", 0.0, coarse=20, fine=-9, mix=0.35),
       grit(warm=0.2), drift=0.3)
preset("BELL - Porcelain Rain", "Small bright bells falling in dotted echoes.", BELL,
       mod_env(1, "Osc 1 - Position", -0.3, d=0.6),
       osc(1, "Glass", 0.8, coarse=12, mix=0.65), osc(2, "Triangle", 0.0, mix=0.3),
       osc(3, "Original", 0.0, coarse=17, fine=58, mix=0.7),
       amp(0.001, 1.6, 0.0, 1.2), echo("1/8.", 0.4, 0.3))
preset("BELL - Tubular Bell", "Deep orchestral tubular bell with a very long ring.", BELL,
       lfo(3, "Osc 1 - Position", 0.1, hz=0.2),
       osc(1, "Metal", 0.4, mix=0.45), osc(2, "Original", 0.0, coarse=17, fine=58, mix=0.75),
       osc(3, "Glass", 0.3, coarse=14, fine=-10, mix=0.3),
       amp(0.001, 5.0, 0.0, 3.0))
preset("BELL - Glass Mobile", "Glass bells turning slowly, each strike a little different.", BELL,
       osc(1, "Glass", 0.6, mix=0.7), osc(2, "Original", 0.0, coarse=12, mix=0.5),
       lfo(1, "Osc 1 - Position", 0.3, hz=0.2),
       lfo(2, "Osc 2 - Fine", 0.3, hz=1.0, wave="Sample & Hold"),
       echo("1/4.", 0.35, 0.2),
       promise=in_key(0.8))

# --- Arpeggios: the arpeggiator is on, with a chord, mode, rhythm and rate to suit the name -----

preset("ARP - Procedure", "Methodical minor arpeggio climbing two octaves in sixteenths.", ARP,
       lfo(3, "Filter 1 - Resonance", 1.0, hz=0.33, wave="Triangle"),  # each climb a little sharper
       arp("Minor", "Up", "Straight", "1/16", octaves=2))
preset("ARP - Seven Lanterns", "Glowing seventh-chord bells on a seven-step pattern.", ARP,
       lfo(3, "Osc 1 - Position", 0.7, hz=0.3),  # the lanterns glow brighter and dimmer
       osc(1, "Glass", 0.5, mix=0.6), osc(2, "Triangle", 0.3, coarse=12, mix=0.3),
       filter1("12 dB Lowpass", 4000, 0.2, 0.3, a=0.001, d=0.4, s=0.0, r=0.3),
       amp(0.001, 0.8, 0.0, 0.6),
       arp("7th", "Up", "7 Steps", "1/16", octaves=2))
preset("ARP - Swinging Sattelites", "Major arpeggio swinging up and down through orbiting echoes.", ARP,
       lfo(3, "Osc 2 - Fine", 0.5, hz=0.5),  # the upper glass orbits in pitch
       osc(1, "Triangle", 0.5, mix=0.6), osc(2, "Glass", 0.4, coarse=12, mix=0.3),
       echo("1/8", 0.4, 0.25),
       arp("Major", "Up/Down", "Swing", "1/16", octaves=2))
preset("ARP - Arpreciation", "Classic major arpeggio rolling over three octaves.", ARP,
       lfo(3, "Filter 1 - Cutoff", 0.6, hz=0.125, wave="Triangle"),  # the classic slow sweep
       arp("Major", "Up/Down", "Straight", "1/16", octaves=3))
preset("ARP - Velvet Switchback", "Soft suspended arpeggio turning back on itself.", ARP,
       lfo(3, "Osc 1 - Position", 0.9, hz=0.2, wave="Triangle"),  # soft and back again
       osc(1, "Soft", 0.5, fat=0.3, mix=0.65), osc_off(2),
       filter1("12 dB Lowpass", 1500, 0.15, 0.3, a=0.001, d=0.3, s=0.3, r=0.3),
       chorus(0.3, 0.5, 0.35),
       arp("Sus4", "Down/Up", "Swing with Rests", "1/8", octaves=2, gate=70))
preset("ARP - Five Step Orbit", "Open chord circling on a lopsided five-step pattern.", ARP,
       lfo(3, "Osc 1 - Position", 0.9, hz=0.4, wave="Triangle"),
       osc(1, "Hollow", 0.5, mix=0.6),
       arp("Open", "Up", "5 Steps", "1/16", octaves=2))
preset("ARP - Honeycomb Run", "Hollow minor run playing every note twice.", ARP,
       lfo(3, "Osc 2 - Position", 0.8, hz=0.7),  # the pulse layer narrows and widens
       osc(1, "Hollow", 0.4, mix=0.6), osc(2, "Pulse", 0.5, coarse=12, mix=0.3),
       # Open and short, so each doubled note is heard struck twice.
       filter1("12 dB Lowpass", 1400, 0.1, 0.3, a=0.001, d=0.12, s=0.2, r=0.08),
       amp(0.001, 0.14, 0.0, 0.08),
       arp("Minor", "Double Up", "Straight", "1/16", octaves=2, gate=40))
preset("ARP - Ratchet Current", "Octave ratchets streaming in thirty-second notes.", ARP,
       lfo(3, "Osc 1 - Position", 1.0, hz=0.3),  # the current surges
       osc(1, "Grain", 0.4, mix=0.65),
       filter1("24 dB Lowpass", 900, 0.0, 0.4, a=0.001, d=0.2, s=0.0, r=0.05),
       amp(0.001, 0.25, 0.0, 0.05),
       arp("Octave", "Double Down", "Straight", "1/32", octaves=2, gate=30))
preset("ARP - Three Moon Dance", "Power chord dancing on a three-step pattern, inside out.", ARP,
       lfo(3, "Osc 2 - Position", 0.8, hz=0.33),
       osc(1, "Triangle", 0.4, mix=0.6), osc(2, "Glass", 0.3, coarse=12, mix=0.3),
       arp("Power", "Inside Out", "3 Steps", "1/16", octaves=2))
preset("ARP - Charge", "Galloping power-chord arpeggio with drive.", ARP,
       lfo(3, "Osc 1 - Position", 0.8, hz=0.5, wave="Triangle"),  # the sync tears harder and softer
       osc(1, "Sync", 0.3, mix=0.65),
       filter1("24 dB Lowpass", 800, 0.35, 0.5, a=0.001, d=0.15, s=0.1, r=0.1),
       arp("Power", "Up", "Galloping", "1/16", octaves=2, gate=60), drive=0.35)
preset("ARP - Clockwork Relay", "Ticking metallic arpeggio on a cinquillo rhythm.", ARP,
       lfo(3, "Osc 1 - Position", 0.8, hz=0.25, wave="Sample & Hold"),  # each cog a new metal
       osc(1, "Metal", 0.5, mix=0.6), osc(2, "Pulse", 0.2, mix=0.3),
       amp(0.001, 0.15, 0.0, 0.08),
       arp("Major", "Outside In", "Cinquillo", "1/16", octaves=1, gate=25))
# Each note is struck apart: a short filter snap and a short amplitude decay, so the drive does
# not smear the pattern into one tone.
DRIVETRAIN_SMEARED = merge(filter1("Ladder 24 dB", 500, 0.5, 0.5, a=0.001, d=0.15, s=0.1, r=0.1),
                           amp(0.001, 0.35, 0.3, 0.15), {"drive": 0.4})
preset("ARP - Drivetrain", "Driven bass-and-minor pattern alternating with its root.", ARP,
       lfo(3, "Filter 1 - Drive", 0.12, hz=0.2, wave="Triangle"),  # the gears labour and ease
       filter1("Ladder 24 dB", 800, 0.3, 0.45, a=0.001, d=0.12, s=0.05, r=0.06),
       amp(0.001, 0.16, 0.2, 0.05),
       arp("Bass & Minor", "Bass Alternate", "Straight", "1/16", octaves=1, gate=60),
       drive=0.25,
       promise=distinct_notes(10, off=DRIVETRAIN_SMEARED))
preset("ARP - Orb", "Soft random notes floating in a big reverb.", ARP,
       lfo(3, "Osc 2 - Fine", 0.6, hz=0.3, wave="Smooth Random"),  # floating, never quite in place
       osc(1, "Soft", 0.3, mix=0.65), osc(2, "Glass", 0.3, coarse=12, mix=0.35),
       filter1("12 dB Lowpass", 1600, 0.1, 0.35, a=0.001, d=0.25, s=0.1, r=0.5),
       amp(0.003, 0.5, 0.15, 0.8), reverb("Hall", 0.3, size=0.8, decay=0.75, width=1.0),
       arp("Open", "Random", "Straight", "1/8", octaves=3, gate=80))
preset("ARP - Berlin", "Sequencer-school bass-and-minor run with filter and echo.", ARP,
       osc(1, "Classic", 0.5, mix=0.65), osc(2, "Classic", 0.5, fine=8, mix=0.45),
       filter1("24 dB Lowpass", 500, 0.45, 0.55, a=0.001, d=0.18, s=0.05, r=0.1),
       lfo(3, "Filter 1 - Cutoff", 0.5, hz=0.1),  # the sequencer school's slow filter ride
       echo("1/8.", 0.45, 0.22),
       arp("Bass & Minor", "Up", "Straight", "1/16", octaves=2))
preset("ARP - Neon", "Bright unison saws flashing on offbeat accents.", ARP,
       lfo(3, "Filter 1 - Cutoff", 0.5, hz=2.0, wave="Square"),  # the tube flickers
       osc(1, "Classic", 0.5, fat=0.5, mix=0.65), osc(2, "Wavefold", 0.3, coarse=12, mix=0.3),
       filter1("24 dB Lowpass", 1500, 0.25, 0.4, a=0.001, d=0.2, s=0.2, r=0.1),
       arp("7th", "Up", "Offbeat Accents", "1/16", octaves=2), unison=0.4)
preset("ARP - Circuit", "Pulse-wave minor pattern on a tresillo rhythm.", ARP,
       lfo(3, "Osc 1 - Position", 0.8, hz=0.5, wave="Triangle"),  # pulse width modulation
       osc(1, "Pulse", 0.5, mix=0.6), osc_off(2),
       arp("Minor", "Up/Down", "Tresillo Accents", "1/16", octaves=2))
preset("ARP - Tintinnabulation", "Ringing bells tumbling down from the top note.", ARP,
       lfo(3, "Osc 2 - Fine", 0.4, hz=3.0),  # the bells shimmer
       osc(1, "Glass", 0.6, mix=0.6), osc(2, "Metal", 0.4, coarse=12, mix=0.3),
       filter1("12 dB Lowpass", 5000, 0.1, 0.2, a=0.001, d=0.5, s=0.0, r=0.6),
       amp(0.001, 1.2, 0.0, 1.0), reverb("Hall", 0.25, size=0.7, decay=0.7),
       arp("7th", "Top Alternate", "Straight", "1/16", octaves=3))
preset("ARP - Shape Shifter", "Six-step pattern whose wave keeps changing shape.", ARP,
       osc(1, "Wavefold", 0.3, mix=0.6),
       lfo(1, "Osc 1 - Position", 0.6, sync="2/1", wave="Triangle"),
       arp("Minor", "Down", "6 Steps", "1/16", octaves=2))

# --- Drones: long, slowly evolving ------------------------------------------------------------

preset("DRONE - Continental Drift", "Immense, slowly drifting drone that never repeats.", DRONE,
       osc(1, "Classic", 0.5, fat=0.7, mix=0.6), osc(2, "Hollow", 0.4, coarse=-12, mix=0.5),
       lfo(2, "Filter 1 - Cutoff", 0.5, hz=0.3, wave="Smooth Random"), drift=1.0)
preset("DRONE - Broken Beacon", "Crushed pulse drone that flickers on and off.", DRONE,
       osc(1, "Pulse", 0.4, fat=0.3, mix=0.6),
       lfo(2, "Global - Volume", 0.7, hz=7.0, wave="Sample & Hold"),
       grit(crush=0.2), modEnable=False, reverbMix=0.12,
       promise=flickers(10))
preset("DRONE - Slow Machinery", "Metal drone grinding through a comb filter in slow cycles.", DRONE,
       osc(1, "Metal", 0.4, fat=0.4, mix=0.6),
       {"filterRouting": "Serial"},
       filter2("Comb", 220, 0.8, 0.0, a=1.0, d=3.0, s=0.8, r=4.0),
       lfo(2, "Filter 1 - Cutoff", 0.08, hz=0.4, wave="Square"))
preset("DRONE - Grain Field", "Rustling grain drone with a breeze of noise.", DRONE,
       noise(0.1, colour=0.5, highpass=0.3),
       lfo(3, "Osc 1 - Position", 0.8, hz=0.1))

# --- Percussion: very short, noise ------------------------------------------------------------

preset("PERC - Rubber Kick", "Round kick drum: a sine that drops an octave in a blink.", PERC,
       osc(1, "Original", 0.0, coarse=-12, mix=0.9),
       mod_env(1, "Osc 1 - Coarse", 1.0, d=0.045),
       noise(0.1, colour=0.0, highpass=0.7, decay=0.01),
       filter1("12 dB Lowpass", 3000, 0.1, 0.0, a=0.0, d=0.1, s=0.0, r=0.05),
       amp(0.0, 0.35, 0.0, 0.05))
preset("PERC - Steam Snare", "Snare with a hissing, steamy noise burst.", PERC,
       osc(1, "Triangle", 0.0, coarse=-5, mix=0.9),
       mod_env(1, "Osc 1 - Coarse", 0.5, d=0.04),
       noise(0.5, colour=0.0, highpass=0.45, decay=0.14),
       filter1("12 dB Lowpass", 7000, 0.1, 0.2, a=0.0, d=0.1, s=0.0, r=0.05),
       amp(0.0, 0.2, 0.0, 0.06), reverb("Room", 0.12, size=0.3, decay=0.3),
       promise=body(120, 400, 0.3))
preset("PERC - Clockwork Rim", "Dry, ticking rim click.", PERC,
       mod_env(1, "Osc 1 - Position", 0.4, d=0.03),
       osc(1, "Metal", 0.5, coarse=12, mix=1.0), noise(0.9, colour=0.0, highpass=0.6, decay=0.04),
       filter1("Bandpass", 2500, 0.3, 0.2, a=0.0, d=0.05, s=0.0, r=0.02),
       amp(0.0, 0.08, 0.0, 0.03), drive=0.4,
       promise=claim("dry: dies away 20 dB within {bound:.3f} s", "decaySeconds", at_most=0.08))
preset("PERC - Noise Hit", "A short burst of band-passed noise in a small room.", PERC,
       mod_env(1, "Noise Osc - Type", 1.0, d=0.2),  # the burst starts focused, then spreads
       osc_off(1), noise(1.0, colour=0.0, highpass=0.35, decay=0.3),
       filter1("12 dB Lowpass", 5000, 0.2, 0.3, a=0.0, d=0.15, s=0.0, r=0.05),
       amp(0.0, 0.3, 0.0, 0.08), reverb("Room", 0.2, size=0.4, decay=0.4),
       promise=inharmonic(0.6))

# --- Effects ----------------------------------------------------------------------------------

preset("FX - Vacuum Bloom", "A reversed-sounding swell that blooms out of silence.", FX,
       osc(1, "Classic", 0.5, fat=0.5, mix=0.6), noise(0.2, colour=0.5, highpass=0.5, attack=1.5),
       mod_env(1, "Filter 1 - Cutoff", 0.6, a=2.0, d=0.5, s=1.0, r=0.5),
       filter1("12 dB Lowpass", 300, 0.4, 0.0),
       amp(2.0, 1.0, 1.0, 0.3), reverb("Shimmer", 0.35, size=0.85, decay=0.8, shimmer=0.6),
       promise=brightens(1.8))
preset("FX - Relay Failure", "Glitching relays: random pitch jumps, stutters and crushed bits.", FX,
       osc(1, "Pulse", 0.5, mix=0.6),
       lfo(1, "Osc 1 - Coarse", 0.5, sync="1/16", wave="Sample & Hold"),
       lfo(2, "Global - Volume", 0.5, sync="1/8", wave="Square"),
       amp(0.001, 1.0, 0.8, 0.3), grit(crush=0.4))
# Four unrelated random motions at unrelated rates: each oscillator orbits the note on a random
# path of its own, up to five semitones either way, while the cutoff jumps and the level swells;
# they never line up the same way twice.
preset("FX - Strange Attractor", "Chaotic texture orbiting but never settling.", FX,
       osc(2, "Metal", 0.5, mix=0.3),
       filter1("Ladder 24 dB", 1200, 0.45, 0.2, a=0.01, d=1.0, s=0.5, r=1.0),
       lfo(1, "Osc 1 - Coarse", 0.4, hz=0.9, wave="Smooth Random"),
       lfo(2, "Osc 2 - Coarse", 0.4, hz=0.53, wave="Smooth Random"),
       lfo(3, "Filter 1 - Cutoff", 0.5, hz=2.1, wave="Sample & Hold"),
       lfo(4, "Amp - Sustain", 0.5, hz=1.1, wave="Smooth Random"), amp(0.3, 1.0, 0.8, 1.5),
       promise=wanders(0.3))
preset("FX - Clockwork Spores", "Ticking particles scattering through sixteenth echoes.", FX,
       osc(1, "Glass", 0.7, coarse=12, mix=0.6), osc(2, "Metal", 0.6, coarse=19, mix=0.3),
       lfo(1, "Global - Volume", 0.4, sync="1/16", wave="Impulse"),
       lfo(2, "Osc 1 - Position", 0.4, sync="1/4", wave="Sample & Hold"),
       echo("1/16", 0.6, 0.3))
preset("FX - Magnetic Weather", "A storm of pink noise swept by restless filters.", FX,
       osc_off(1), osc(2, "Metal", 0.3, coarse=-12, mix=0.35),
       noise(1.0, colour=0.7),
       filter1("Bandpass", 900, 0.2, 0.0),
       lfo(1, "Filter 1 - Cutoff", 0.4, hz=0.2, wave="Smooth Random"),
       lfo(3, "Filter 1 - Resonance", 0.15, hz=0.13),
       amp(1.0, 1.0, 1.0, 2.0), reverb("Hall", 0.4, size=0.95, decay=0.85, width=1.0),
       mono=True)  # one storm: more keys do not stack more noise
preset("FX - Drunken Droid Choir", "Robot choir staggering through vowels and out of tune.", FX,
       osc(1, "Vowels", 0.5, mix=0.6), osc(2, "Vowels", 0.3, fine=12, mix=0.45),
       lfo(1, "Osc 1 - Fine", 0.7, hz=0.6, wave="Smooth Random"),
       lfo(2, "Osc 2 - Fine", 0.7, hz=0.5, wave="Smooth Random"),
       lfo(3, "Osc 1 - Position", 0.8, hz=0.25, wave="Smooth Random"),
       grit(crush=0.2), chorus(0.4, 0.7, 0.5))
preset("FX - Metal Conveyor", "Metallic clatter riding a comb filter that ramps every bar.", FX,
       osc(1, "Metal", 0.6, mix=0.6), osc(2, "Pulse", 0.3, mix=0.3),
       {"filterRouting": "Serial"},
       filter2("Comb", 300, 1.0, 0.0),
       lfo(1, "Filter 2 - Cutoff", 0.08, sync="1/1", wave="Ramp Up"),
       lfo(2, "Global - Volume", 0.3, sync="1/8", wave="Ramp Down"))


# ---------------------------------------------------------------------------------------------
# Level matching: a rough loudness estimate, good enough to keep presets within a few dB.
# ---------------------------------------------------------------------------------------------

SAMPLE_RATE = 44100.0
HARMONICS = 64
NOISE_RMS = {"white": 0.578, "pink": 0.189, "focused": 0.678}  # measured from the noise colours
LOWPASS_POLES = {"6 dB Lowpass": 1, "12 dB Lowpass": 2, "24 dB Lowpass": 4, "36 dB Lowpass": 6,
                 "Ladder 12 dB": 2, "Ladder 24 dB": 4, "Diode 18 dB": 3, "TPT 12 dB": 2}
TYPICAL_NOTES = {"BASS": 1, "LEAD": 1, "PAD": 3, "PLUCK": 2, "KEYS": 3, "ORGAN": 3, "BRASS": 3,
                 "BELL": 2, "ARP": 1, "DRONE": 2, "PERC": 1, "FX": 2, "INIT": 1}


def table_spectrum(table, e):
    """Harmonic amplitudes 1..HARMONICS of a table at morph position e, at the level the
    oscillator plays them (tables are normalised to an rms of 0.7071, "Original" is not)."""
    ns = range(1, HARMONICS + 1)
    if table == "Original":
        saw = [-2.0 / (n * math.pi) for n in ns]
        square = [-4.0 / (n * math.pi) if n % 2 else 0.0 for n in ns]
        if e < 0.5:
            amps = [2 * e * s for s in saw]
            amps[0] += 1.0 - 2 * e
        else:
            d = 2 * (e - 0.5)
            amps = [(1 - d) * s + d * q for s, q in zip(saw, square)]
        return amps
    if table in ("Classic", "Wavefold"):  # the fold's brightness grows like the square's
        if e < 0.5:
            amps = [-1.0 if n == 1 else -2 * e / n for n in ns]
        else:
            amps = [-1.0 / n if n % 2 else -2 * (1 - e) / n for n in ns]
    elif table == "Hollow":
        h = 0.55 * e + 0.18
        amps = [(0.85 * math.sin(h * n) ** 2 + 0.15) * (1 if n % 2 else 0.08 * e) / n for n in ns]
    elif table == "Metal":
        f, g = 2.7 * e + 1.1, 45 * e + 8
        amps = [(0.5 * math.cos(f * n) + 0.5) ** 6 * math.exp(-n / g) / math.sqrt(n) + (0.6 if n == 1 else 0)
                for n in ns]
    elif table == "Soft":
        amps = [math.exp(-(n - 1) / (8 * e + 1)) / n ** (1.5 - e) for n in ns]
    elif table == "Grain":
        amps = [math.exp(-n / (110 * e + 4)) * e / n ** 0.3 + ((1 - 0.85 * e) if n == 1 else 0) for n in ns]
    elif table == "Reed":
        amps = [math.exp(-n / (20 * e + 5)) * (1 if n % 2 else 0.5 * e + 0.15) / n
                * (1.5 * math.exp(-((n - (8 * e + 3)) / 2.5) ** 2) + 0.35) for n in ns]
    elif table == "Glass":
        amps = [0.6 * math.exp(-((n - (10 * e + 5)) / 0.65) ** 2) + 0.35 * math.exp(-((n - (15 * e + 12)) / 1.1) ** 2)
                + (0.3 if n == 1 else 0) for n in ns]
    elif table == "Triangle":
        amps = [(1 - e) * ((1 if n % 4 == 1 else -1) / n ** 2 if n % 2 else 0) + e / n for n in ns]
    elif table == "Vowels":
        formants = [(800, 1150, 2900), (400, 1700, 2600), (300, 2200, 3000), (500, 800, 2600), (350, 650, 2400)]
        d = 4 * e
        v = min(int(d), 4)
        nxt = min(v + 1, 4)
        fs = [formants[v][i] + (formants[nxt][i] - formants[v][i]) * (d - v) for i in range(3)]
        amps = [sum(math.exp(-0.5 * ((110 * n - f) / w) ** 2) for f, w in zip(fs, (100, 160, 160))) / math.sqrt(n)
                + 0.12 / n ** 2 for n in ns]
    elif table == "Pulse":
        w = 0.5 - 0.46 * e
        amps = [math.sin(math.pi * n * w) / n for n in ns]
    else:  # "Sync": a saw at heart
        amps = [1.0 / n for n in ns]
    rms = math.sqrt(sum(a * a for a in amps) / 2) or 1e-6
    return [a * 0.7071 / rms for a in amps]


def filter_power(kind, cutoff, resonance, f):
    """Power gain of one voice filter at frequency f (a smooth textbook approximation)."""
    x = f / max(cutoff, 20.0)
    if kind in LOWPASS_POLES:
        return 1.0 / (1.0 + x ** (2 * LOWPASS_POLES[kind]))
    if kind == "Highpass":
        return 1.0 / (1.0 + (1.0 / x) ** 4)
    q = 1.0 / max(1.0 - resonance, 0.1)
    band = 1.0 / (1.0 + q * q * (x - 1.0 / x) ** 2)
    if kind == "Bandpass":
        return band * min(q, 3.0)
    if kind == "Notch":
        return 1.0 - band
    return 0.4  # "Comb": half of the sum of input and a decaying tap


def envelope_average(a, d, s, seconds):
    """Mean level of a linear attack-decay-sustain envelope over the first seconds of a note."""
    steps = 200
    total = 0.0
    for i in range(steps):
        t = (i + 0.5) * seconds / steps
        if t < a:
            total += t / a
        elif t < a + d:
            total += 1 - (1 - s) * (t - a) / d
        else:
            total += s
    return total / steps


def heard_seconds(v):
    """How long a typical note is heard: a gate of the arpeggiator, the body of a decaying
    sound, or the first second after the attack of a sustained one."""
    if v["arpEnable"]:
        step = 60.0 / 120.0 * 4 / [1, 2, 4, 8, 16, 32][v["arpRate"]]
        return step * v["arpGate"] / 100.0
    if v["ampSustain"] < 0.3:
        return min(0.3, v["ampAttack"] + v["ampDecay"])
    return v["ampAttack"] + 1.0


def effective_cutoff(v, n, seconds):
    """Cutoff of filter n while the note is heard: the envelope's average opening plus any
    modulation envelope aimed at the cutoff."""
    level = envelope_average(v[f"f{n}Attack"], v[f"f{n}Decay"], v[f"f{n}Sustain"], seconds)
    fc = v[f"f{n}Cutoff"] * 2 ** (7 * v[f"f{n}EnvMod"] * level)
    for e in (1, 2, 3, 4):
        if MOD_TARGETS[v[f"modEnv{e}Target"]] == f"Filter {n} - Cutoff":
            decay, sustain = (v[f"modEnv{e}Decay"], v[f"modEnv{e}Sustain"]) if e <= 2 else (0.001, 1.0)
            fc += v[f"modEnv{e}Depth"] * 3000 * envelope_average(v[f"modEnv{e}Attack"], decay, sustain, seconds)
    return min(max(fc, 20.0), 20000.0)


def voice_power(v, f, judged_seconds):
    """Power gain of the routing at frequency f."""
    routing = ROUTINGS[v["filterRouting"]]
    h1 = filter_power(FILTER_TYPES[v["f1Type"]], effective_cutoff(v, 1, judged_seconds), v["f1Resonance"], f)
    h2 = filter_power(FILTER_TYPES[v["f2Type"]], effective_cutoff(v, 2, judged_seconds), v["f2Resonance"], f)
    m = v["filterMix"]
    return {"Filter 1 only": h1, "Filter 2 only": h2, "Parallel": (1 - m) ** 2 * h1 + m ** 2 * h2,
            "Serial": h1 * h2, "Off": 1.0}[routing]


def drive_gain(v, rms):
    a = v["drive"]
    if a < 0.001 or ROUTINGS[v["filterRouting"]] in ("Filter 2 only", "Off"):
        return rms
    kind = SATURATIONS[v["f1Saturation"]]
    if kind == "Warm":
        return (1 + 0.4 * a) * math.tanh(rms * (3 * a + 1))
    if kind == "Tube":
        return (1 + 0.4 * a) * 0.8 * math.tanh(rms * (5 * a + 1))
    if kind == "Hard":
        return (1 + 1.2 * a) * min(rms * (9 * a + 1), 0.6)
    return rms


def estimated_level(name, v):
    """Rough rms of the output for a typical performance, before "volume"."""
    category = name.split(" - ")[0]
    note = 130.81 if category == "BASS" else 261.63  # the note a player typically holds
    octave = 2.0 ** v["globalOctave"]
    judged = heard_seconds(v)
    power = 0.0
    for n in (1, 2, 3):
        mix = v[f"osc{n}Mix"]
        if mix <= 0.001:
            continue
        f0 = note * octave * 2 ** (v[f"osc{n}Coarse"] / 12.0)
        spectrum = table_spectrum(WAVETABLES[v[f"osc{n}Table"]], v[f"osc{n}Wave"])
        for h, a in enumerate(spectrum, start=1):
            if h * f0 < SAMPLE_RATE / 2:
                power += (mix * a) ** 2 / 2 * voice_power(v, h * f0, judged)
    if v["noiseMix"] > 0.01:
        t = v["noiseType"]
        rms = (NOISE_RMS["white"] * (1 - 2 * t) + NOISE_RMS["pink"] * 2 * t if t < 0.5
               else NOISE_RMS["pink"] * (2 - 2 * t) + NOISE_RMS["focused"] * (2 * t - 1))
        held = 1.0 if v["noiseDecay"] > 1.99 else 0.6 * min(1.0, v["noiseDecay"] / 0.3)
        band = sum(voice_power(v, f, judged) for f in (100, 300, 1000, 3000, 8000)) / 5
        power += (v["noiseMix"] * rms * held) ** 2 * band
    level = drive_gain(v, math.sqrt(power))
    level *= envelope_average(v["ampAttack"], v["ampDecay"], v["ampSustain"], judged)
    notes = 1 if v["mono"] else TYPICAL_NOTES[category]
    if v["arpEnable"] and ARP_MODES[v["arpMode"]] == "Chord":
        notes = 3
    level *= math.sqrt(notes)
    if v["modEnable"]:
        wet = 0.7 if MOD_FX_TYPES[v["modType"]] == "Chorus" else 0.5
        level *= math.sqrt(1 + (wet * v["modMix"]) ** 2)
    if v["gritEnable"]:
        if v["gritWarm"] > 0.001:
            w = v["gritWarm"]
            x = level * (4 * w + 1)
            level = x / (0.7 * x + 1) * (1 + 0.5 * w)
        if v["gritTube"] > 0.001:
            t = v["gritTube"]
            level = min(level * (3 * t + 1), 0.75) * (1 + 0.4 * t)
    if v["reverbEnable"]:
        level *= math.sqrt(1 + 2 * v["reverbMix"] ** 2)
    return level * v["outputVolume"]


def match_level(name, values, target):
    """Sets "volume" (and, for very quiet sounds, "outputVolume") so the preset plays at about
    the target level."""
    values["volume"] = 1.0
    need = target / max(estimated_level(name, values), 1e-6)
    if need > 1.0:
        values["outputVolume"] = PARAMS["outputVolume"].plain(min(1.0, values["outputVolume"] * need))
        need = target / max(estimated_level(name, values), 1e-6)
    values["volume"] = PARAMS["volume"].plain(min(max(need, 0.1), 1.0))


# Loudness corrections in dB, measured through the plug-in: each preset plays the phrase a player
# tries it with (a bass note, a held chord for pads, keys and arpeggios, a lead or bell note, a
# 4-5 s hold for pads, drones and effects, short hits for plucks and percussion), and its
# integrated loudness, weighted and gated as broadcast meters do, is compared with
# "INIT - Default". The estimate above cannot follow drive, grit, resonance or several notes
# summing; these take out what it misses. To re-measure and retrim:
#   scripts/bank_report.sh
#   python3 scripts/make_factory_bank.py --retrim build/bank-report/levels.tsv
#   python3 scripts/make_factory_bank.py
LEVEL_TRIMS_DB = {
    "BASS - Bumblebee": +4.7,
    "BASS - Tongue": +8.2,
    "BASS - Cocoon": +2.2,
    "BASS - Driver": -3.7,
    "BASS - Shade": +0.3,
    "BASS - Obesity": +1.2,
    "BASS - Furnace": -2.5,
    "BASS - Rubber Conveyor": +4.7,
    "BASS - Copper Ratchet": +5.7,
    "BASS - Smarty": +2.3,
    "BASS - Reverent": +1.2,
    "BASS - Thirty Three": +3.0,
    "BASS - Mollusk": +6.6,
    "BASS - Disto": -9.4,
    "BASS - Fortitude": +6.8,
    "BASS - Cargo": +8.1,
    "BASS - Shriek": +11.3,
    "BASS - Tow": +2.0,
    "BASS - Silt": +4.4,
    "BASS - Derrick": +1.3,
    "BASS - Pants": +2.6,
    "BASS - Diode Rubber": +5.4,
    "BASS - Little Lamb": -1.9,
    "BASS - Velvet": +3.9,
    "BASS - Slipstream": +3.8,
    "BASS - Gearshift": +6.1,
    "BASS - Fold Wobble": +1.7,
    "LEAD - Anchor": +0.9,
    "LEAD - Waver": -0.4,
    "LEAD - Beacon": -2.0,
    "LEAD - Volt": +0.8,
    "LEAD - Elastic Signal": -0.2,
    "LEAD - Basil": -1.3,
    "LEAD - Marvao": -5.5,
    "LEAD - Curfew": +2.0,
    "LEAD - Elastic Comet": -3.0,
    "LEAD - Dirty Presence": -7.9,
    "LEAD - Plain": -0.4,
    "LEAD - Hector": +4.1,
    "LEAD - Silk Voltage": -1.5,
    "LEAD - Petal": -4.2,
    "LEAD - Stationary": -1.6,
    "LEAD - Sync Screamer": -0.5,
    "LEAD - Sharpening Flute": -1.1,
    "PAD - Fire and Ice": -7.1,
    "PAD - Vault": -13.8,
    "PAD - Flannel": -5.5,
    "PAD - Prismatic Tide": -7.0,
    "PAD - Hearth": -4.8,
    "PAD - Soft Ambient": -7.8,
    "PAD - Undertow": -4.2,
    "PAD - Dark Texture": -8.0,
    "PAD - Tidal Glass": -5.9,
    "PAD - Anorak": -8.2,
    "PAD - Thistle": -3.5,
    "PAD - Paper Aurora": -8.3,
    "PAD - Sway": -5.0,
    "PAD - Horizon": -6.6,
    "PAD - Parallax": -6.8,
    "PAD - Foam": -3.9,
    "PAD - Hollow Tide": -6.8,
    "PAD - Five Vowel Choir": -7.2,
    "PLUCK - Tidal Ark": +1.6,
    "PLUCK - Urge": -4.4,
    "PLUCK - Afterglow": +3.4,
    "PLUCK - Nectar": +2.4,
    "PLUCK - Ringing Out": -1.8,
    "PLUCK - Keep": -4.1,
    "PLUCK - Satin": -13.1,
    "PLUCK - Firefly Loom": -1.6,
    "PLUCK - Eastward": +2.4,
    "PLUCK - Rebus": +3.0,
    "PLUCK - French": +2.7,
    "PLUCK - Reed Skipper": +5.9,
    "PLUCK - Pippa": +3.1,
    "PLUCK - Width Walker": -16.7,
    "KEYS - Velvet Circuit": +4.2,
    "KEYS - Folded Velvet": +0.5,
    "KEYS - Lamplight": -1.3,
    "KEYS - Soft Bloom": -2.0,
    "ORGAN - Chapel": -1.6,
    "ORGAN - Amber Drawbars": -7.4,
    "BRASS - Copper Bloom": -0.8,
    "BRASS - Bent Neon": -1.9,
    "BRASS - Breathing Alloy": -1.2,
    "BRASS - Reed Swell": -3.6,
    "BELL - Glass Orchard": +0.9,
    "BELL - Rusted Chimes": -4.1,
    "BELL - Porcelain Rain": +5.1,
    "BELL - Tubular Bell": +2.0,
    "BELL - Glass Mobile": +0.7,
    "ARP - Procedure": +2.8,
    "ARP - Seven Lanterns": -1.8,
    "ARP - Swinging Sattelites": +3.0,
    "ARP - Arpreciation": +1.1,
    "ARP - Velvet Switchback": +2.9,
    "ARP - Five Step Orbit": +3.2,
    "ARP - Honeycomb Run": +1.9,
    "ARP - Ratchet Current": +3.3,
    "ARP - Three Moon Dance": +2.4,
    "ARP - Charge": +2.5,
    "ARP - Clockwork Relay": +4.6,
    "ARP - Drivetrain": +7.8,
    "ARP - Orb": -5.2,
    "ARP - Berlin": -0.5,
    "ARP - Neon": +1.6,
    "ARP - Circuit": +5.8,
    "ARP - Tintinnabulation": -2.6,
    "ARP - Shape Shifter": +4.3,
    "DRONE - Continental Drift": -12.8,
    "DRONE - Broken Beacon": -13.0,
    "DRONE - Slow Machinery": -12.7,
    "DRONE - Grain Field": -14.4,
    "PERC - Rubber Kick": +1.5,
    "PERC - Steam Snare": +0.7,
    "PERC - Clockwork Rim": +3.7,
    "PERC - Noise Hit": +1.5,
    "FX - Vacuum Bloom": -3.3,
    "FX - Relay Failure": -2.2,
    "FX - Strange Attractor": +3.5,
    "FX - Clockwork Spores": -7.7,
    "FX - Magnetic Weather": -7.7,
    "FX - Drunken Droid Choir": -2.6,
}


def effective_trims_db():
    """The part of each preset's trim that took effect: a trim beyond full "volume" and full
    "outputVolume" changes nothing, and retrimming from it would take many passes to come back."""
    trimmed = {name: values for _, name, _, values in build_records()[0]}
    saved = dict(LEVEL_TRIMS_DB)
    LEVEL_TRIMS_DB.clear()
    try:
        untrimmed = {name: values for _, name, _, values in build_records()[0]}
    finally:
        LEVEL_TRIMS_DB.update(saved)
    level = lambda v: v["volume"] * v["outputVolume"]
    return {name: 20.0 * math.log10(level(trimmed[name]) / level(untrimmed[name])) for name in saved}


def retrim(root, levels_path):
    """Adds the loudness each preset measured away from "INIT - Default" (levels.tsv of
    scripts/bank_report.sh; or away from its own LEVEL_TARGETS_DB entry) to its trim, and rewrites
    LEVEL_TRIMS_DB in this file. Presets missing from levels.tsv keep their trims."""
    trims = dict(LEVEL_TRIMS_DB)
    effective = effective_trims_db()
    with open(levels_path, encoding="utf-8") as levels:
        for line in levels:
            name, measured = line.rstrip("\n").split("\t")
            if name != "INIT - Default":
                trims[name] = round(effective.get(name, 0.0) - (float(measured) - LEVEL_TARGETS_DB.get(name, 0.0)), 1)
    rewrite_table("LEVEL_TRIMS_DB", "".join(f'    "{name}": {trims[name]:+.1f},\n'
                                            for name, _, _, _ in PRESETS if trims.get(name, 0.0) != 0.0))
    print(f"retrimmed {len(trims)} presets from {os.path.relpath(levels_path, root)}; run the generator again")
    return 0


def rewrite_table(table, body):
    """Replaces the entries of the dict named table in this file with body."""
    path = os.path.abspath(__file__)
    with open(path, encoding="utf-8") as source:
        text = source.read()
    start = text.index(table + " = {\n") + len(table + " = {\n")
    end = text.index("}\n", start)
    with open(path, "w", encoding="utf-8") as source:
        source.write(text[:start] + body + text[end:])


def modulates_volume(values):
    """An LFO or envelope on the voice level adds to "volume": trimming "volume" would change the
    modulation's share, so these presets are trimmed after the voices."""
    sources = [f"lfo{n}" for n in (1, 2, 3, 4)] + [f"modEnv{n}" for n in (1, 2, 3, 4)]
    return any(MOD_TARGETS[values[f"{source}Target"]] == "Global - Volume" and values[f"{source}Depth"] != 0
               for source in sources)


def rebound(measured_path):
    """Sets CLAIM_MEASURED from a claims.tsv of scripts/bank_report.sh (name, measured value);
    presets missing from it keep their entries."""
    measured = dict(CLAIM_MEASURED)
    with open(measured_path, encoding="utf-8") as rows:
        for line in rows:
            name, value = line.rstrip("\n").split("\t")
            measured[name] = float(value)
    rewrite_table("CLAIM_MEASURED", "".join(f'    "{name}": {measured[name]:.4g},\n'
                                            for name, _, _, _ in PRESETS if name in measured))
    print(f"set {len(measured)} claim bounds from {measured_path}; run the generator again")
    return 0


# What each preset's claim measured (see bound_from); --rebound rewrites this table.
CLAIM_MEASURED = {
    "INIT - Default": 0.9992,
    "BASS - Bumblebee": 0.6604,
    "BASS - Tongue": 0.7628,
    "BASS - Cocoon": 0.1816,
    "BASS - Driver": 0.4339,
    "BASS - Shade": 0.3897,
    "BASS - Obesity": 0.2027,
    "BASS - Furnace": 0.4405,
    "BASS - Rubber Conveyor": 0.7509,
    "BASS - Copper Ratchet": 0.2068,
    "BASS - Smarty": 0.1485,
    "BASS - Reverent": 0.1877,
    "BASS - Thirty Three": 0.1522,
    "BASS - Mollusk": 1.901,
    "BASS - Disto": 0.352,
    "BASS - Fortitude": 0.5675,
    "BASS - Cargo": 0.4356,
    "BASS - Shriek": 3.549,
    "BASS - Tow": 0.6264,
    "BASS - Silt": 0.2715,
    "BASS - Derrick": 0.1897,
    "BASS - Pants": 0.2053,
    "BASS - Diode Rubber": 0.1836,
    "BASS - Little Lamb": 0.2292,
    "BASS - Velvet": 0.9164,
    "BASS - Slipstream": 8.459,
    "BASS - Gearshift": 2,
    "BASS - Fold Wobble": 3.999,
    "LEAD - Anchor": 0.9983,
    "LEAD - Waver": 0.9505,
    "LEAD - Beacon": 0.9912,
    "LEAD - Volt": 4.579,
    "LEAD - Elastic Signal": 0.9966,
    "LEAD - Basil": 0.9998,
    "LEAD - Marvao": 3e-06,
    "LEAD - Curfew": 0.9999,
    "LEAD - Elastic Comet": 0.618,
    "LEAD - Dirty Presence": 0.9979,
    "LEAD - Plain": 1,
    "LEAD - Hector": 0.998,
    "LEAD - Silk Voltage": 0.8946,
    "LEAD - Petal": 1,
    "LEAD - Stationary": 1,
    "LEAD - Sync Screamer": 2.879,
    "LEAD - Sharpening Flute": 2.606,
    "PAD - Fire and Ice": 4.854,
    "PAD - Vault": 3.778,
    "PAD - Flannel": 10.13,
    "PAD - Prismatic Tide": 4.751,
    "PAD - Hearth": 11.68,
    "PAD - Soft Ambient": 5.433,
    "PAD - Undertow": 7.159,
    "PAD - Dark Texture": 3.282,
    "PAD - Tidal Glass": 14.24,
    "PAD - Anorak": 10.91,
    "PAD - Thistle": 7.636,
    "PAD - Paper Aurora": 6.901,
    "PAD - Sway": 3.537,
    "PAD - Horizon": 6.575,
    "PAD - Parallax": 11.22,
    "PAD - Foam": 4.22,
    "PAD - Hollow Tide": 4.53,
    "PAD - Five Vowel Choir": 10.78,
    "PLUCK - Tidal Ark": 0.9906,
    "PLUCK - Urge": 0.9656,
    "PLUCK - Afterglow": 0.9972,
    "PLUCK - Nectar": 0.9982,
    "PLUCK - Ringing Out": 0.9054,
    "PLUCK - Keep": 0.9969,
    "PLUCK - Satin": 0.7624,
    "PLUCK - Firefly Loom": 0.9911,
    "PLUCK - Eastward": 0.9981,
    "PLUCK - Rebus": 0.996,
    "PLUCK - French": 0.9997,
    "PLUCK - Reed Skipper": 0.9892,
    "PLUCK - Pippa": 0.9979,
    "PLUCK - Width Walker": 0.6979,
    "KEYS - Velvet Circuit": 0.009878,
    "KEYS - Folded Velvet": 0.9999,
    "KEYS - Lamplight": 1,
    "KEYS - Soft Bloom": 0.9999,
    "ORGAN - Chapel": 0.9998,
    "ORGAN - Amber Drawbars": 0.808,
    "BRASS - Copper Bloom": 0.9874,
    "BRASS - Bent Neon": 0.9474,
    "BRASS - Breathing Alloy": 0.9925,
    "BRASS - Reed Swell": 0.9995,
    "BELL - Glass Orchard": 0.2102,
    "BELL - Rusted Chimes": 0.7183,
    "BELL - Porcelain Rain": 0.7515,
    "BELL - Tubular Bell": 0.7603,
    "BELL - Glass Mobile": 0.9999,
    "ARP - Procedure": 8.078,
    "ARP - Seven Lanterns": 18.28,
    "ARP - Swinging Sattelites": 22.41,
    "ARP - Arpreciation": 20.94,
    "ARP - Velvet Switchback": 27.79,
    "ARP - Five Step Orbit": 18.39,
    "ARP - Honeycomb Run": 19.3,
    "ARP - Ratchet Current": 19.14,
    "ARP - Three Moon Dance": 17.57,
    "ARP - Charge": 13.1,
    "ARP - Clockwork Relay": 6.893,
    "ARP - Drivetrain": 22.49,
    "ARP - Orb": 14.18,
    "ARP - Berlin": 11.37,
    "ARP - Neon": 14.43,
    "ARP - Circuit": 17.58,
    "ARP - Tintinnabulation": 16.43,
    "ARP - Shape Shifter": 14.76,
    "DRONE - Continental Drift": 5.795,
    "DRONE - Broken Beacon": 12.42,
    "DRONE - Slow Machinery": 4.257,
    "DRONE - Grain Field": 3.848,
    "PERC - Rubber Kick": 0.9653,
    "PERC - Steam Snare": 0.9201,
    "PERC - Clockwork Rim": 0.06,
    "PERC - Noise Hit": 0.3946,
    "FX - Vacuum Bloom": 1.987,
    "FX - Relay Failure": 6.276,
    "FX - Strange Attractor": 0.4844,
    "FX - Clockwork Spores": 7.486,
    "FX - Magnetic Weather": 12.95,
    "FX - Drunken Droid Choir": 8.032,
    "FX - Metal Conveyor": 4.726,
}


def apply_level_trim(name, values):
    """Applies the measured correction: through "volume", which sits before the master effects,
    except where grit would take the change as more or less distortion, or where a modulation of
    the voice level would change its share; there, and for what
    "volume" cannot give, through "outputVolume". What is left once "outputVolume" is full goes
    back to "volume"."""
    gain = 10.0 ** (LEVEL_TRIMS_DB.get(name, 0.0) / 20.0)
    if gain == 1.0:
        return
    volume, output = values["volume"], values["outputVolume"]
    if not values["gritEnable"] and not modulates_volume(values):
        volume *= gain
        gain = 1.0
        if volume > 1.0:
            gain, volume = volume, 1.0
    output *= gain
    if output > 1.0:
        volume, output = min(volume * output, 1.0), 1.0
    if values["gritEnable"] or modulates_volume(values):
        pass
    else:
        volume, output = nearest_on_grid(volume * output, output)
    values["volume"] = PARAMS["volume"].plain(max(volume, 0.01))
    values["outputVolume"] = PARAMS["outputVolume"].plain(max(output, 0.01))


def nearest_on_grid(level, output):
    """Both levels move in steps of 0.01: at a quiet "volume" one step is most of a decibel. The
    pair on the grid whose product comes nearest the level, "outputVolume" as near as possible to
    where it was."""
    best = None
    for step in range(1, 101):
        o = step / 100.0
        v = min(max(round(level / o, 2), 0.01), 1.0)
        error = abs(math.log(v * o / level))
        key = (max(error, 0.006), abs(o - output))  # within 0.05 dB counts as exact
        if best is None or key < best[0]:
            best = (key, v, o)
    return best[1], best[2]


# ---------------------------------------------------------------------------------------------
# Records and the document.
# ---------------------------------------------------------------------------------------------

DEFAULT_PRESET = ("BASS - Bumblebee", "3fae9aea")


def preset_id(name):
    """A stable id from the name, so editing a preset never changes its id."""
    if name == DEFAULT_PRESET[0]:
        return DEFAULT_PRESET[1]
    return hashlib.sha1(("tarnwick factory " + name).encode("utf-8")).hexdigest()[:8]


def as_float32(value):
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def format_number(value):
    """A value as the plug-in writes presets: the stored float, at most 15 decimals, trailing
    zeros dropped, whole numbers with ".0" (0.7 becomes 0.699999988079071)."""
    value = as_float32(value)
    if value == int(value):
        return f"{int(value)}.0"
    magnitude = abs(value)
    decimals = 15 if magnitude < 10 else 14 if magnitude < 100 else 13 if magnitude < 1000 else 12
    text = f"{value:.{decimals}f}".rstrip("0")
    return text + "0" if text.endswith(".") else text


def build_values(name, recipe):
    values = {}
    for param in LAYOUT:
        values[param.id] = param.plain(recipe.get(param.id, param.default))
    unknown = set(recipe) - set(PARAMS)
    if unknown:
        raise ValueError(f"{name}: unknown parameters {sorted(unknown)}")
    return values


def check_bank(records):
    names = [r[1] for r in records]
    ids = [r[0] for r in records]
    assert len(records) == 125, "the factory bank holds 125 presets"
    assert len(set(ids)) == len(ids), "preset ids are unique"
    assert names.index(DEFAULT_PRESET[0]) == 1 and ids[1] == DEFAULT_PRESET[1]
    for pid, name, description, values in records:
        assert len(pid) == 8 and all(c in "0123456789abcdef" for c in pid), name
        assert description and "\n" not in description and len(description) <= 100, name
        assert (values["arpEnable"] == 1) == name.startswith("ARP - "), f"{name}: arpeggiator switch"
        assert name.isascii() and description.isascii(), name


def json_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def render(records):
    lines = ["{", '  "presets": [']
    for index, (pid, name, description, values) in enumerate(records):
        lines += ["    {",
                  f'      "id": {json_string(pid)},',
                  f'      "name": {json_string(name)},',
                  f'      "description": {json_string(description)},',
                  '      "version": 2,',
                  '      "parameters": {']
        entries = [f'        "{param.id}": {format_number(values[param.id])}' for param in LAYOUT]
        lines += [entry + "," for entry in entries[:-1]] + [entries[-1]]
        lines += ["      }", "    }" + ("," if index < len(records) - 1 else "")]
    lines += ["  ]", "}"]
    return "\r\n".join(lines) + "\r\n"


def build_records(feature_off=False):
    records = []
    target = None
    for name, description, recipe, promise in PRESETS:
        if feature_off and target is not None:  # the reference level stays
            recipe = switched_off(name, recipe, promise)
        values = build_values(name, recipe)
        if target is None:  # the first preset, "INIT - Default", sets the reference level
            target = estimated_level(name, values) * values["volume"]
            if feature_off:
                values = build_values(name, switched_off(name, recipe, promise))
        if "volume" not in recipe:
            match_level(name, values, target)
        apply_level_trim(name, values)
        records.append((preset_id(name), name, description, values))
    unknown_trims = set(LEVEL_TRIMS_DB) - {name for _, name, _, _ in records}
    assert not unknown_trims, f"level trims for presets not in the bank: {sorted(unknown_trims)}"
    if not feature_off:
        check_bank(records)
    return records, target


# ---------------------------------------------------------------------------------------------
# The check against the plug-in's layout: a test of the build dumps the parameters the plug-in
# publishes (id, kind, plain range, default, choice texts, in host order); LAYOUT must match it
# and the committed bank must be exactly what this generator writes.
# ---------------------------------------------------------------------------------------------

def same_number(a, b):
    return abs(as_float32(a) - as_float32(b)) <= 1e-6 * max(1.0, abs(b))


def layout_differences(published):
    problems = []
    ours = [param.id for param in LAYOUT]
    theirs = [entry["id"] for entry in published]
    if ours != theirs:
        problems.append("parameter ids or their order differ: "
                        f"only here {sorted(set(ours) - set(theirs))}, "
                        f"only in the plug-in {sorted(set(theirs) - set(ours))}")
        return problems
    for param, entry in zip(LAYOUT, published):
        if (param.choices is not None) != (entry["kind"] == "choice"):
            problems.append(f"{param.id}: choice here is {param.choices is not None}, kind {entry['kind']} in the plug-in")
        elif param.choices is not None and list(param.choices) != entry["choices"]:
            problems.append(f"{param.id}: choice texts {param.choices} differ from {entry['choices']}")
        for field, ours_value in (("minimum", param.minimum), ("maximum", param.maximum),
                                  ("interval", param.step), ("default", param.default)):
            if not same_number(ours_value, entry[field]):
                problems.append(f"{param.id}: {field} {ours_value} here, {entry[field]} in the plug-in")
    return problems


CLAIMS_PATH = os.path.join("tests", "processor", "factory_bank_claims.json")


def render_claims():
    entries = [json.dumps(dict(name=name, **finish_claim(name, promise)), sort_keys=True)
               for name, _, _, promise in PRESETS]
    return '{\n  "claims": [\n    ' + ",\n    ".join(entries) + "\n  ]\n}\n"


def check_layout(root, dump_path):
    with open(dump_path, encoding="utf-8") as dump:
        problems = layout_differences(json.load(dump)["parameters"])
    path = os.path.join(root, "resources", "synth_presets_system.json")
    with open(path, "rb") as committed:
        if committed.read() != render(build_records()[0]).encode("utf-8"):
            problems.append(f"{os.path.relpath(path, root)} is not what this generator writes; run it")
    with open(os.path.join(root, CLAIMS_PATH), "rb") as committed:
        if committed.read() != render_claims().encode("utf-8"):
            problems.append(f"{CLAIMS_PATH} is not what this generator writes; run it")
    for problem in problems:
        print(problem)
    print("the generator matches the plug-in's layout" if not problems else f"{len(problems)} differences")
    return 1 if problems else 0


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if "--check-layout" in argv:
        return check_layout(root, argv[argv.index("--check-layout") + 1])
    if "--retrim" in argv:
        return retrim(root, argv[argv.index("--retrim") + 1])
    if "--rebound" in argv:
        return rebound(argv[argv.index("--rebound") + 1])
    if "--switched-off" in argv:
        # A scratch bank for checking that every claim fails without its feature: render it with
        # TARNWICK_BANK_FILE=<path> scripts/bank_report.sh (scripts/claims_switched_off.sh).
        with open(argv[argv.index("--switched-off") + 1], "wb") as out:
            out.write(render(build_records(feature_off=True)[0]).encode("utf-8"))
        return 0

    records, target = build_records()
    path = os.path.join(root, "resources", "synth_presets_system.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(render(records).encode("utf-8"))
    with open(os.path.join(root, CLAIMS_PATH), "wb") as out:
        out.write(render_claims().encode("utf-8"))

    if "--report" in argv:
        for pid, name, _, values in records:
            level = estimated_level(name, values) * values["volume"]
            print(f"{pid}  {name:32s} volume {values['volume']:.2f}  output {values['outputVolume']:.2f}"
                  f"  estimated level {20 * math.log10(level / target):+5.1f} dB")
    print(f"wrote {len(records)} presets to {os.path.relpath(path, root)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
