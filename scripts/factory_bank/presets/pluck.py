"""Plucks: no sustain, short decay; each pluck chooses its own echo, or none."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

# Plucks start each note at a random phase: notes struck together do not line their waves up
# into one peak, so a chord stays clear of the output limiter. Two oscillators at one pitch would
# then meet at a random phase on every strike, adding up or partly cancelling (the level and the
# brightness of a strike a lottery): a pluck that layers two oscillators either tunes them apart
# (octave, detune) or starts them together ("phaseRandom" 0), and none uses Fat, whose copies run
# on from note to note at phases of their own; unison layers start at fixed offsets.
PLUCK = merge(
    {"phaseRandom": 1.0, "f1Accent": 1.0},
    osc(1, "Classic", 0.5, mix=0.7), osc(2, "Triangle", 0.3, coarse=12, mix=0.3), osc_off(3),
    filter1("24 dB Lowpass", 600, resonance=0.3, env=0.6, a=0.001, d=0.25, s=0.0, r=0.2),
    amp(0.001, 0.45, 0.0, 0.3),
    {"delayEnable": False}, reverb("Room", 0.15, size=0.5, decay=0.5))

PRESETS, preset = category("PLUCK", in_key(0.8))

preset("PLUCK - Tidal Ark", "Glassy pluck that echoes out in dotted eighths.", PLUCK,
       mod_env(1, "Osc 1 - Position", 0.3, d=0.3),
       {"phaseRandom": 0.0},  # the saw an octave over the glass, both starting together
       osc(1, "Glass", 0.5, mix=0.75), osc(2, "Classic", 0.5, coarse=12, mix=0.4),
       filter1("24 dB Lowpass", 631, resonance=0.25, env=0.47, a=0.001, d=0.3, s=0.4, r=0.2),
       echo("1/8.", 0.45, 0.25))
preset("PLUCK - Urge", "Aggressive, punchy pluck with drive.", PLUCK,
       mod_env(1, "Filter 1 - Resonance", 1.0, d=0.15), mod_env(2, "Osc 2 - Position", 1.0, d=0.15),  # it snarls at the strike
       {"phaseRandom": 0.0, "unison": 0.2},  # two saws starting together, thickened by unison
       osc(1, "Classic", 0.5, mix=0.65), osc(2, "Classic", 0.8, mix=0.4),
       filter1("24 dB Lowpass", 90, resonance=0.4, env=0.5, a=0.001, d=0.25, s=0.7, r=0.15),
       # The drive is the tube's, after the filter: a driven filter clipped a soft note as bright as
       # a hard one, and the accent's two octaves went unheard.
       amp(0.001, 0.22, 0.0, 0.12), grit(tube=0.5), f1Saturation="Hard")
preset("PLUCK - Afterglow", "Soft pluck with a long, glowing reverb tail.", PLUCK,
       filter1("24 dB Lowpass", 34, resonance=0.3, env=0.62, a=0.001, d=0.25, s=0.65, r=0.2),
       mod_env(1, "Osc 1 - Position", 0.9, d=0.5),  # the glow fades from the strike
       osc(1, "Soft", 0.4, mix=0.7), osc_off(2),
       amp(0.001, 0.7, 0.0, 1.2), reverb("Hall", 0.3, size=0.75, decay=0.7))
preset("PLUCK - Nectar", "Sweet, round triangle pluck.", PLUCK,
       mod_env(1, "Osc 1 - Position", 0.8, d=0.25),  # sweet at the strike
       osc(1, "Triangle", 0.3, mix=0.7), osc(2, "Original", 0.0, coarse=12, mix=0.25),
       filter1("12 dB Lowpass", 48, resonance=0.1, env=0.5, a=0.001, d=0.3, s=0.65, r=0.2),
       echo("1/4", 0.2, 0.1))
preset("PLUCK - Ringing Out", "Resonant pluck whose filter rings on.", PLUCK,
       {"phaseRandom": 0.0},  # its saw and octave triangle start together
       mod_env(1, "Osc 1 - Position", 0.7, d=0.4),
       filter1("12 dB Lowpass", 91, resonance=1.05, env=0.89, a=0.001, d=0.6, s=0.4, r=0.3),
       amp(0.001, 0.9, 0.0, 0.5), echo("1/4.", 0.3, 0.12))  # and rings on in a slow echo
preset("PLUCK - Keep", "A plain, short saw pluck that fits anywhere.", PLUCK,
       osc(1, "Classic", 0.5, mix=0.95), osc_off(2), filter1("24 dB Lowpass", 212, resonance=0.25, env=0.0, a=0.001, d=0.25, s=1.0, r=0.15),
       amp(0.001, 0.28, 0.0, 0.15), drive=0.2)
preset("PLUCK - Satin", "Smooth, chorused pluck.", PLUCK,
       filter1("24 dB Lowpass", 150, resonance=0.3, env=0.0, a=0.001, d=0.25, s=1.0, r=0.2),
       mod_env(1, "Filter 1 - Env Mod", 0.35, d=0.4),  # a silky glint at the strike
       # smooth on every strike: unison layers where Fat copies would beat at random
       {"phaseRandom": 0.0, "unison": 0.3},
       osc(1, "Soft", 0.5, mix=0.7), chorus(0.3, 0.5, 0.35),
       amp(0.001, 0.55, 0.0, 0.35),
       reverb("Room", 0.55, size=0.55, decay=0.5, width=1.0),
       promise=wide(0.8))
preset("PLUCK - Firefly Loom", "Bright, twinkling glass pluck weaving sixteenth echoes.", PLUCK,
       osc(1, "Glass", 0.7, coarse=12, mix=0.6), osc(2, "Triangle", 0.2, mix=0.35),
       lfo(1, "Osc 1 - Position", 0.2, sync="1/16", wave="Sample & Hold"),
       filter1("12 dB Lowpass", 108, resonance=0.2, env=0.94, a=0.001, d=0.25, s=0.65, r=0.2),
       echo("1/16", 0.4, 0.22))
preset("PLUCK - Eastward", "Plucked string with a reedy twang and a small pitch drop.", PLUCK,
       osc(1, "Reed", 0.6, mix=0.7), osc_off(2),
       filter1("12 dB Lowpass", 20, resonance=0.3, env=1.0, a=0.001, d=0.2, s=0.7, r=0.2),
       mod_env(1, "Osc 1 - Coarse", 0.03, d=0.05),
       amp(0.001, 0.6, 0.0, 0.3), echo("1/16.", 0.15, 0.1))  # a short slap off a courtyard wall
preset("PLUCK - Rebus", "Puzzling pluck run through a comb filter.", PLUCK,
       # its saw and octave triangle start together, and a 5 ms attack keeps a chord's first
       # peaks out of the limiter
       {"phaseRandom": 0.0}, amp(0.005, 0.45, 0.0, 0.3),
       filter1("24 dB Lowpass", 42, resonance=0.3, env=0.93, a=0.001, d=0.25, s=0.5, r=0.2),
       lfo(3, "Filter 2 - Cutoff", 0.1, hz=0.7),
       {"filterRouting": "Serial"}, osc(1, "Classic", 0.5, mix=1.0), osc(2, "Triangle", 0.3, coarse=12, mix=0.5),
       filter2("Comb", 440, 0.55, 0.3, a=0.001, d=0.4, s=0.0, r=0.2),
       echo("1/16T", 0.4, 0.16),  # triplet echoes tumbling off the beat: part of the puzzle
       f2Drive=0.15)
preset("PLUCK - French", "Harpsichord-like pluck of narrow pulses.", PLUCK,
       mod_env(1, "Osc 1 - Position", 0.1, d=0.2),
       # the octave choir 10 cents sharp, as a second set of strings is never quite in tune
       osc(1, "Pulse", 0.65, mix=0.6), osc(2, "Pulse", 0.45, coarse=12, fine=10, mix=0.35),
       filter1("12 dB Lowpass", 100, resonance=0.1, env=0.79, a=0.001, d=0.4, s=0.6, r=0.2),
       amp(0.001, 0.8, 0.0, 0.3))
preset("PLUCK - Reed Skipper", "Short reedy pluck skipping on sixteenth echoes.", PLUCK,
       {"phaseRandom": 0.0},  # its two reeds start together
       mod_env(1, "Osc 1 - Position", 1.0, d=0.2),  # the reed's skip at every strike
       osc(1, "Reed", 0.5, mix=0.95), osc(2, "Reed", 0.3, coarse=12, mix=0.5),
       filter1("24 dB Lowpass", 44, resonance=0.3, env=0.89, a=0.001, d=0.2, s=0.4, r=0.1),
       amp(0.001, 0.35, 0.0, 0.15), echo("1/16", 0.5, 0.35), drive=0.25)
preset("PLUCK - Pippa", "Bright, metallic lute pluck with a quick pitch fall.", PLUCK,
       osc(1, "Metal", 0.2, mix=0.7), osc_off(2),
       filter1("12 dB Lowpass", 28, resonance=0.2, env=1.0, a=0.001, d=0.15, s=0.6, r=0.15),
       mod_env(1, "Osc 1 - Coarse", 0.05, d=0.03), amp(0.001, 0.5, 0.0, 0.25), echo("1/8", 0.3, 0.14))
preset("PLUCK - Width Walker", "Wide unison pluck spreading across the stereo field.", PLUCK,
       filter1("24 dB Lowpass", 150, resonance=0.3, env=0.0, a=0.001, d=0.25, s=1.0, r=0.2),
       mod_env(1, "Filter 1 - Env Mod", 0.5, d=0.25),  # the strike
       lfo(3, "Analog - Unison", 0.3, hz=0.5),  # the walk: the unison layers spread and gather
       {"phaseRandom": 0.0},
       osc(1, "Classic", 0.5, mix=0.7), chorus(0.35, 0.7, 0.65),
       echo("1/8", 0.3, 0.2), reverb("Plate", 0.3, size=0.6, decay=0.55, width=1.0), unison=0.6,
       promise=wide(0.7))
