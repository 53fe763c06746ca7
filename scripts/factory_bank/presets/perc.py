"""Percussion: very short, noise."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

PERC = merge(
    {"mono": True},
    osc(1, "Original", 0.0, mix=0.6), osc_off(2), osc_off(3),
    noise(0.5, colour=0.0, highpass=0.3, decay=0.12),
    filter1("12 dB Lowpass", 8000, resonance=0.1, env=0.3, a=0.0, d=0.1, s=0.0, r=0.05),
    amp(0.0, 0.18, 0.0, 0.05))

# A drum's body is its tone; the click stays when the tone is switched off.
PRESETS, preset = category("PERC", body(40, 200, 0.5, off=osc_off(1)))

preset("PERC - Rubber Kick", "Round kick drum: a sine that drops an octave in a blink.", PERC,
       # Two octaves under the key, where a kick's thump sits (65 Hz at C4), and the drum rings out
       # its decay when the key is let go.
       osc(1, "Original", 0.0, coarse=-12, mix=0.9), {"globalOctave": -1},
       mod_env(1, "Osc 1 - Coarse", 1.0, d=0.045),
       noise(0.1, colour=0.0, highpass=0.7, decay=0.01),
       filter1("12 dB Lowpass", 3000, 0.1, 0.0, a=0.0, d=0.1, s=0.0, r=0.35),
       amp(0.0, 0.35, 0.0, 0.35),
       promise=body(30, 100, 0.5, off=osc_off(1)))
preset("PERC - Steam Snare", "Snare with a hissing, steamy noise burst.", PERC,
       osc(1, "Triangle", 0.0, coarse=-5, mix=0.9),
       mod_env(1, "Osc 1 - Coarse", 1.0, d=0.06),  # the head drops an octave as it is struck
       noise(0.5, colour=0.0, highpass=0.45, decay=0.14),
       filter1("12 dB Lowpass", 7000, 0.1, 0.2, a=0.0, d=0.1, s=0.0, r=0.05),
       amp(0.0, 0.2, 0.0, 0.06), reverb("Room", 0.12, size=0.3, decay=0.3),
       promise=body(120, 400, 0.3))
preset("PERC - Clockwork Rim", "Dry, ticking rim click.", PERC,
       mod_env(1, "Osc 1 - Position", 0.4, d=0.03),
       mod_env(2, "Noise Osc - Type", 1.0, d=0.03, s=0.8),  # the tick's noise stays focused on the rim
       osc(1, "Metal", 0.5, coarse=12, mix=1.0), noise(0.9, colour=0.0, highpass=0.6, decay=0.04),
       filter1("Bandpass", 2500, 0.3, 0.2, a=0.0, d=0.05, s=0.0, r=0.02),
       amp(0.0, 0.08, 0.0, 0.03), drive=0.4,
       promise=claim("dry: dies away 20 dB within {bound:.3f} s", "decaySeconds", at_most=0.08))
preset("PERC - Noise Hit", "A short burst of band-passed noise in a small room.", PERC,
       # The burst starts focused and barely spreads over its 0.3 s, so the band stays in the ear: a burst
       # that spread to white noise within 0.2 s changed it less than one strike's noise differs from the
       # next.
       mod_env(1, "Noise Osc - Type", 1.0, d=0.3, s=0.98),
       osc_off(1), noise(1.0, colour=0.0, highpass=0.35, decay=0.3),
       filter1("12 dB Lowpass", 5000, 0.2, 0.3, a=0.0, d=0.15, s=0.0, r=0.05),
       amp(0.0, 0.3, 0.0, 0.08), eq(mid=(2000, 10.0, 0.5)),  # the band, lifted: focused noise is quieter than white
       reverb("Room", 0.2, size=0.4, decay=0.4),
       promise=inharmonic(0.6))
