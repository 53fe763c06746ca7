"""Organs: sustained drawbar-like tables, instant on and off."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

ORGAN = merge(
    filter1("TPT 12 dB", 12000, resonance=0.0, env=0.0),
    amp(0.005, 0.1, 1.0, 0.06),
    noise(0.05, colour=0.0, highpass=0.75, decay=0.02),  # key click
    reverb("Room", 0.15, size=0.55, decay=0.55))

PRESETS, preset = category("ORGAN", in_key(0.85))

preset("ORGAN - Chapel", "Pipe organ with principal, octave and sub pipes in a stone room.", ORGAN,
       mod_env(1, "Noise Osc - Mix", 0.8, d=0.15, s=0.0),  # the pipes' breathy chiff as they speak
       mod_env(2, "Osc 2 - Mix", -1.0, d=1.0, s=0.0),  # and the octave pipe speaking a second late
       osc(1, "Hollow", 0.35, mix=0.55), osc(2, "Original", 0.0, coarse=12, mix=0.35),
       osc(3, "Original", 0.0, coarse=-12, mix=0.4),
       amp(0.04, 0.1, 1.0, 0.35), noise(0.04, colour=0.5, highpass=0.6, decay=0.08),
       reverb("Hall", 0.3, size=0.85, decay=0.8, width=0.9))
preset("ORGAN - Amber Drawbars", "Drawbar organ with key click, a spinning phaser and tube warmth.", ORGAN,
       # The rotor's vibrato carries every drawbar: on the fundamental's alone it sank under the
       # difference the click's noise makes from one strike to the next.
       lfo(3, "Osc 1 - Fine", 0.4, hz=6.5), lfo(1, "Osc 2 - Fine", 0.4, hz=6.5), lfo(2, "Osc 3 - Fine", 0.4, hz=6.5),
       osc(1, "Original", 0.0, mix=0.6), osc(2, "Original", 0.0, coarse=12, mix=0.45),
       osc(3, "Original", 0.0, coarse=19, mix=0.3),
       noise(0.4, colour=0.0, highpass=0.8, decay=0.015),  # the click, as loud as the contacts' spark
       # A fast, deep phaser spins; the room's full width carries the spin around the listener.
       phaser(0.6, 0.8, 0.7, 0.35), grit(tube=0.25), reverb("Room", 0.3, size=0.55, decay=0.55, width=1.0),
       promise=clicks(6, off=noise(0.0)))
