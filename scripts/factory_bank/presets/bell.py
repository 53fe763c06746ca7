"""Bells: glass and metal tables, long decay."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

BELL = merge(
    osc(1, "Glass", 0.4, mix=0.7), osc(2, "Metal", 0.5, coarse=12, fine=3, mix=0.3), osc_off(3),
    filter1("12 dB Lowpass", 6000, resonance=0.1, env=0.2, a=0.001, d=2.0, s=0.2, r=2.0),
    amp(0.001, 3.5, 0.0, 2.5),
    reverb("Hall", 0.25, size=0.7, decay=0.7, width=0.9))

PRESETS, preset = category("BELL", inharmonic(0.8))

preset("BELL - Glass Orchard", "Glass bells with a fifth above, ringing in a wide hall.", BELL,
       lfo(3, "Osc 3 - Fine", 0.4, hz=0.3),
       osc(1, "Glass", 0.4, mix=0.5), osc(2, "Glass", 0.7, coarse=19, fine=4, mix=0.3),
       osc(3, "Original", 0.0, coarse=17, fine=58, mix=0.85),
       reverbMix=0.3, reverbWidth=0.5)
preset("BELL - Rusted Chimes", "Weathered metal chimes, slightly out of tune.", BELL,
       mod_env(1, "Osc 1 - Position", 0.3, d=1.5),
       # Slightly out of tune: the strike tone sits a quarter of a semitone flat of the key.
       osc(1, "Metal", 0.6, fine=-25, mix=0.7), osc(2, "Metal", 0.3, coarse=17, fine=20, mix=0.45),
       osc(3, "Original", 0.0, coarse=20, fine=-9, mix=0.35),
       grit(warm=0.2), drift=0.3,
       promise=out_of_tune(15, off={"osc1Fine": 0.0}))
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
