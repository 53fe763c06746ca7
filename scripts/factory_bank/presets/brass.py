"""Brass: the filter envelope swells in."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

BRASS = merge(
    osc(1, "Classic", 0.5, mix=0.65), osc(2, "Classic", 0.5, fine=6, mix=0.55), osc_off(3),
    filter1("12 dB Lowpass", 450, resonance=0.15, env=0.5, a=0.15, d=0.8, s=0.55, r=0.3),
    amp(0.06, 0.4, 0.85, 0.3),
    # Played harder, brass opens up: the accent adds up to two octaves to the filter's swell.
    {"f1Accent": 1.0},
    vibrato(amount=0.0),  # each horn chooses its own vibrato, or none
    reverb("Hall", 0.15, size=0.6, decay=0.55))

PRESETS, preset = category("BRASS", in_key(0.85))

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
