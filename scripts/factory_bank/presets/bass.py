"""Basses: mono, an octave down, short filter snap; some glide."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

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

PRESETS, preset = category("BASS", body(100, 400, 0.15))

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
# Fat copies run on from note to note at phases of their own, so at a bass's slow beating every
# strike would catch them at another point of the lottery (brightness 1.7x apart): the thickness
# comes from a detuned second saw and unison layers, which start at fixed offsets.
preset("BASS - Obesity", "Huge detuned bass: twin saws spread wide by unison.", BASS,
       lfo(3, "Osc 2 - Fine", 0.15, hz=0.3),
       osc(1, "Classic", 0.5, mix=0.7), osc(2, "Classic", 0.75, fine=-12, mix=0.55),
       osc(3, "Original", 0.0, mix=0.4),
       filter1("24 dB Lowpass", 27, resonance=0.25, env=0.44, a=0.001, d=0.3, s=0.8, r=0.12),
       eq(mid=(200, 5.0, 0.8)),
       unison=0.6, drive=0.1)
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
       osc(1, "Classic", 0.6, mix=0.7), osc(2, "Reed", 0.5, mix=0.4),
       filter1("Ladder 24 dB", 137, resonance=0.3, env=0.51, a=0.001, d=0.3, s=0.5, r=0.1),
       unison=0.25, drive=0.15)  # dense through unison layers, alike on every strike (no Fat)
preset("BASS - Shriek", "Screaming resonant bass with filter feedback.", BASS,
       osc(1, "Classic", 0.5, mix=0.75), osc(2, "Pulse", 0.5, coarse=12, mix=0.3),
       osc(3, "Original", 0.0, mix=0.9),  # the sine keeps the bass under the scream
       # A hard note opens the ladder further (the accent), and keeps it further open while held.
       filter1("Ladder 24 dB", 62, resonance=0.8, env=0.55, a=0.001, d=0.35, s=0.7, r=0.1),
       # The scream: the resonance rises and stays up as long as the key is held.
       mod_env(1, "Filter 1 - Cutoff", 0.6, a=0.3, d=0.7, s=0.6),
       drive=0.0, f1Feedback=0.3,  # driven, the ladder would swallow its own resonance
       promise=screams(400, off={"modEnv1Depth": 0.0, "f1EnvMod": 0.0, "f1Accent": 0.0}))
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
# The width breathes through the unison layers, which start at fixed offsets on every strike.
preset("BASS - Velvet", "Smooth chorused bass, soft and wide.", BASS,
       lfo(3, "Analog - Unison", 0.5, hz=0.3), {"unison": 0.3},
       osc(1, "Classic", 0.5, mix=0.75),  # a saw, soft behind the low-pass, gives the touch a top to open
       filter1("12 dB Lowpass", 62, resonance=0.15, env=0.17, a=0.001, d=0.4, s=0.8, r=0.12),
       chorus(0.25, 0.4, 0.25), reverb("Room", 0.3, size=0.45, decay=0.4, width=1.0), slide=50,
       promise=wide(0.95))
preset("BASS - Slipstream", "Gliding twin-saw bass that slides between every note.", BASS,
       osc(1, "Classic", 0.5, mix=0.7), osc(2, "Classic", 0.5, fine=-8, mix=0.6),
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
