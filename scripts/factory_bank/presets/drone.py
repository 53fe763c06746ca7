"""Drones: long, slowly evolving."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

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

PRESETS, preset = category("DRONE", evolves(1.0))

preset("DRONE - Continental Drift", "Immense, slowly drifting drone that never repeats.", DRONE,
       osc(1, "Classic", 0.5, fat=0.7, mix=0.6), osc(2, "Hollow", 0.4, coarse=-12, mix=0.5),
       lfo(2, "Filter 1 - Cutoff", 0.5, hz=0.3, wave="Smooth Random"), drift=1.0)
preset("DRONE - Broken Beacon", "Crushed pulse drone that flickers on and off.", DRONE,
       osc(1, "Pulse", 0.4, fat=0.3, mix=0.6),
       lfo(2, "Global - Volume", 0.7, hz=7.0, wave="Sample & Hold"),
       lfo(3, "Osc 1 - Position", 0.3, hz=0.9, wave="Square"),  # the pulse width jumps: broken
       lfo(4, "Filter 1 - Cutoff", 0.3, hz=0.5, wave="Sample & Hold"),
       grit(crush=0.2), modEnable=False, reverbMix=0.12,
       promise=flickers(10))
preset("DRONE - Slow Machinery", "Metal drone grinding through a comb filter in slow cycles.", DRONE,
       osc(1, "Metal", 0.4, fat=0.4, mix=0.6),
       {"filterRouting": "Serial"},
       filter2("Comb", 220, 0.8, 0.0, a=1.0, d=3.0, s=0.8, r=4.0),
       # The machine's cycle: the comb sweeps up and drops back, and the metal turns with it.
       lfo(2, "Filter 2 - Cutoff", 0.3, hz=0.15, wave="Ramp Up"),
       lfo(3, "Osc 1 - Position", 0.4, hz=0.15, wave="Ramp Up"),
       lfo(4, "Filter 1 - Cutoff", 0.0, hz=0.11))
preset("DRONE - Grain Field", "Rustling grain drone with a breeze of noise.", DRONE,
       noise(0.1, colour=0.5, highpass=0.3),
       osc(1, "Grain", 0.5, mix=0.6),  # no Fat: its low notes keep their pitch, every strike alike
       lfo(3, "Osc 1 - Position", 1.0, hz=0.08),
       lfo(1, "Osc 2 - Position", 0.6, hz=0.17, wave="Triangle"),
       lfo(4, "Noise Osc - Mix", 0.6, hz=0.2, wave="Smooth Random"))  # gusts of the breeze
