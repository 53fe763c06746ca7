"""The plain starting point of the bank."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

INIT = merge(
    osc(1, "Original", 0.5, mix=0.7), osc_off(2), osc_off(3),
    filter1("TPT 12 dB", 20000, resonance=0.0, env=0.0),
    amp(0.003, 0.3, 1.0, 0.15),
    {"volume": 0.5})

PRESETS, preset = category("INIT", in_key(0.9))

preset("INIT - Default", "A single saw through an open filter: a plain place to start.", INIT)
