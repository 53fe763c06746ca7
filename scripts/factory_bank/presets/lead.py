"""Leads: mono, present, glide and delayed vibrato."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

LEAD = merge(
    {"mono": True, "slide": 30},
    osc(1, "Classic", 0.5, mix=0.6), osc(2, "Classic", 0.5, fine=7, mix=0.55), osc_off(3),
    filter1("12 dB Lowpass", 3000, resonance=0.25, env=0.3, a=0.003, d=0.5, s=0.5, r=0.2),
    amp(0.004, 0.3, 1.0, 0.18),
    vibrato(amount=0.0),  # each lead chooses its own vibrato, or none
    echo("1/8.", 0.3, 0.14), reverb("Plate", 0.12, size=0.5, decay=0.5))

PRESETS, preset = category("LEAD", in_key(0.85))

preset("LEAD - Anchor", "Solid, centred saw lead with a touch of drive.", LEAD,
       # The filter envelope opens only so far that the drive's folded partials stay 40 dB down at C6.
       osc(1, "Classic", 0.7, mix=0.6), filter1("12 dB Lowpass", 2200, 0.25, 0.2, d=0.5, s=0.5, r=0.2),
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
       # The cut is the equaliser's presence peak. The drive after the filter folds every partial it
       # makes above 24 kHz back down: with the filter open to 9 kHz and more drive, the folds stood
       # 35 dB under the note at C6, a whistle under a high melody.
       filter1("12 dB Lowpass", 5000, 0.2, 0.0, d=0.5, s=0.6, r=0.2),
       lfo(3, "Osc 1 - Position", 0.7, hz=4.5),  # the pulse width moves; the pitch stays put and cuts
       eq(mid2=(3200, 10.0, 1.2)), delayEnable=False, reverbEnable=False, drive=0.2)
preset("LEAD - Volt", "Buzzing sync lead with an electric sweep on every note.", LEAD,
       osc(1, "Sync", 0.05, mix=0.6),
       mod_env(1, "Osc 1 - Position", 1.0, d=0.35, s=0.0),
       filter1("12 dB Lowpass", 900, 0.3, 0.45, d=0.4, s=0.1, r=0.2),
       # A fast tremble on the sync layer only, from the strike on: the buzz crackles.
       vibrato(6.8, 0.15, oscillators=(1,), mode="Retrigger"),
       drive=0.3, f1Saturation="Tube",
       promise=sweeps(2))
preset("LEAD - Elastic Signal", "Springy lead that scoops into each note and glides far.", LEAD,
       osc(1, "Pulse", 0.45, mix=0.6), osc(2, "Classic", 0.6, fine=7, mix=0.45),
       mod_env(1, "Osc 1 - Coarse", -0.25, d=0.15, s=0.0),
       mod_env(2, "Osc 2 - Coarse", -0.25, d=0.15, s=0.0),
       filter1("24 dB Lowpass", 900, 0.45, 0.5, d=0.25, s=0.35, r=0.2),
       vibrato(4.8, 0.3, mode="Fade 8x"),  # slow and wide, a spring settling: it wobbles, then rests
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
       noise(0.35, colour=0.0, highpass=0.6),  # the air: breath above the voice
       {"filterRouting": "Parallel", "filterMix": 0.5},
       filter1("12 dB Lowpass", 2800, 0.3, 0.0, s=1.0),  # the body, with upper harmonics left to sing
       filter2("Bandpass", 1250, 0.6, 0.0, s=1.0),  # the vowel
       # The vowel turns from "oo" to "ah" and back, and the body opens with it: the vowel alone moved
       # the sound less than the breath differs from one strike to the next.
       lfo(3, "Filter 2 - Cutoff", 1.0, hz=0.6), lfo(4, "Filter 1 - Cutoff", 1.0, hz=0.6),
       eq(low=(250, 3.0)),
       vibrato(5.0, 0.35, delayed=False), reverb("Hall", 0.2, size=0.75, decay=0.7),  # a singer's, always on
       promise=airy(0.01, off=noise(0.0)))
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
       f1Cutoff=2200,  # the "Sync" table folds its top partials back at C6: the filter keeps them 40 dB down
       promise=wide(0.8))
preset("LEAD - Dirty Presence", "Gritty, driven lead with a forward mid-range.", LEAD,
       osc(2, "Classic", 1.0, fine=8, mix=0.5),
       filter1("12 dB Lowpass", 2800, 0.3, 0.3, d=0.5, s=0.5, r=0.2),
       vibrato(6.0, 0.45),  # a wide, late guitar-style vibrato
       # The mid-range pushed forward and the fizz above it cut, as through a small amplifier.
       grit(warm=0.35), eq(mid=(1200, 6.0, 0.8), high_cut=6000), drive=0.6, f1Saturation="Tube")
preset("LEAD - Plain", "One saw, a little vibrato, nothing else in the way.", LEAD,
       osc_off(2), vibrato(5.5, 0.12, oscillators=(1,), delayed=False), delayEnable=False, reverbEnable=False,
       filterRouting="Off")  # not even a filter
preset("LEAD - Hector", "Bold, brassy square lead through a resonant ladder.", LEAD,
       # Bold is the octave underneath, in tune: a copy 8 cents off made the level beat by 9 dB.
       osc(1, "Classic", 0.9, mix=0.6), osc(2, "Classic", 0.9, coarse=-12, mix=0.45),
       filter1("Ladder 24 dB", 1800, 0.5, 0.4, a=0.02, d=0.5, s=0.5, r=0.2),
       vibrato(5.2, 0.2),  # a horn player's vibrato
       promise=steady(3.0, off={"osc2Coarse": 0, "osc2Fine": -8, "osc2Mix": 0.55}))
preset("LEAD - Silk Voltage", "Smooth, nearly pure lead with a silky chorus.", LEAD,
       osc(1, "Soft", 0.2, mix=0.6), osc(2, "Classic", 0.15, coarse=12, mix=0.2),
       filter1("12 dB Lowpass", 4000, 0.1, 0.2, d=0.5, s=0.6, r=0.2),
       # Smooth: no vibrato. Through the chorus and the hall a 5 Hz vibrato swung the level by 7 dB.
       # The wave brightens once, as the note starts, and then holds still.
       mod_env(1, "Osc 1 - Position", 0.5, a=0.4, d=0.6, s=0.3),
       chorus(0.1, 0.35, 0.25),  # slow and light: a faster, deeper chorus swung the level by 3 dB
       reverb("Hall", 0.45, size=0.7, decay=0.6, width=1.0),
       eq(low=(200, 4.0)),  # the near-sine thins out on low notes: the shelf keeps them level with the others
       promise=steady(3.0, off=vibrato(5.0, 0.15)))
preset("LEAD - Petal", "Delicate glassy lead that blooms softly.", LEAD,
       osc(1, "Glass", 0.3, mix=0.6), osc(2, "Triangle", 0.0, mix=0.45),
       amp(0.03, 0.3, 1.0, 0.3), reverb("Plate", 0.25, size=0.6, decay=0.6),
       vibrato(4.5, 0.15))  # gentle and slow to arrive: part of the bloom
preset("LEAD - Stationary", "Static pulse lead: no vibrato, no glide, no echo.", LEAD,
       # The second pulse an octave up and in tune: a copy a few cents off beat against the first,
       # a level swing of 6 dB and a brightness swing of an octave, the wobble the name rules out.
       osc(1, "Pulse", 0.3, mix=0.6), osc(2, "Pulse", 0.6, coarse=12, mix=0.3),
       filter1("12 dB Lowpass", 2800, 0.25, 0.2, d=0.5, s=0.6, r=0.2),
       slide=0, delayEnable=False,
       promise=steady(1.5, off={"osc2Coarse": 0, "osc2Fine": 5, "osc2Wave": 0.3, "osc2Mix": 0.45}))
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
       amp(0.06, 0.3, 1.0, 0.2), vibrato(5.0, 0.22, mode="Retrigger"),  # a flautist's, from the first breath
       promise=brightens(1.7))
