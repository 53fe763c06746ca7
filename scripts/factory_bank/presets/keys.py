"""Keys: fast attack, decaying sustain, velocity brightness."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

KEYS = merge(
    osc(1, "Soft", 0.3, mix=0.7), osc(2, "Original", 0.0, coarse=12, mix=0.25), osc_off(3),
    filter1("12 dB Lowpass", 3000, resonance=0.1, env=0.3, a=0.001, d=1.2, s=0.3, r=0.4),
    amp(0.002, 2.5, 0.35, 0.45),
    {"f1Accent": 1.0},
    reverb("Room", 0.14, size=0.45, decay=0.5, width=0.7))

PRESETS, preset = category("KEYS", in_key(0.85))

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
