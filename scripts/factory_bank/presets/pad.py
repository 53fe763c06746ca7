"""Pads: slow attack, long release and reverb space; each pad chooses its own modulation effect,
or none."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

PAD = merge(
    osc(1, "Soft", 0.4, fat=0.45, mix=0.6), osc(2, "Classic", 0.5, fine=7, fat=0.3, mix=0.45), osc_off(3),
    {"unison": 0.3, "drift": 0.3},
    filter1("12 dB Lowpass", 1800, resonance=0.2, env=0.15, a=0.8, d=1.5, s=0.6, r=2.0),
    amp(0.9, 1.5, 0.9, 2.5),
    reverb("Hall", 0.3, size=0.8, decay=0.75, width=1.0, predelay=20))

PRESETS, preset = category("PAD", evolves(1.0))

preset("PAD - Fire and Ice", "Warm saws under a shimmering layer of glass.", PAD,
       # one saw voice thickened by unison, not Fat: the same warmth on every chord
       osc(1, "Classic", 0.5, mix=0.6), osc(2, "Glass", 0.5, coarse=12, mix=0.35),
       filter1("12 dB Lowpass", 3500, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       lfo(3, "Osc 2 - Position", 0.8, hz=0.09),  # the ice turns slowly over the fire
       lfo(4, "Filter 1 - Cutoff", 0.3, hz=0.07),
       chorus(0.45, 0.35, 0.3, tone=0.3),  # a quick, bright glint on the glass
       reverb("Shimmer", 0.3, size=0.8, decay=0.75, shimmer=0.5))
preset("PAD - Vault", "Hollow pad in a vast, cavernous hall.", PAD,
       lfo(3, "Osc 1 - Position", 0.8, hz=0.07),  # the hollow shifts through the hall
       # one hollow voice through the hall: Fat copies would make every chord another colour
       osc(1, "Hollow", 0.5, mix=0.6), osc(2, "Classic", 0.5, fine=7, mix=0.45),
       filter1("12 dB Lowpass", 1200, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       reverb("Hall", 0.5, size=1.0, decay=0.95, width=1.0, predelay=80), amp(1.4, 1.5, 0.9, 3.5))  # no chorus: the cave alone
preset("PAD - Flannel", "Soft, fuzzy and warm, like an old shirt.", PAD,
       lfo(3, "Osc 2 - Position", 0.9, hz=0.12, wave="Triangle"),
       lfo(4, "Filter 1 - Cutoff", 0.35, hz=0.07),  # the warmth breathes in and out
       osc(1, "Soft", 0.6, mix=0.6), osc(2, "Triangle", 0.5, fine=-6, mix=0.45),
       filter1("12 dB Lowpass", 1400, 0.1, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       chorus(0.2, 0.65, 0.55))  # the fuzz: a thick chorus
preset("PAD - Prismatic Tide", "Evolving folded pad whose colours shift like light on water.", PAD,
       osc(1, "Wavefold", 0.3, mix=0.6), osc(2, "Classic", 0.5, fine=7, mix=0.45),
       lfo(3, "Osc 1 - Position", 0.9, hz=0.1),  # the folds turn through their colours
       lfo(4, "Filter 1 - Cutoff", 0.3, hz=0.13),
       phaser(0.15, 0.6, 0.45, 0.3),
       promise=evolves(3))
preset("PAD - Hearth", "Cosy analog pad with a warm glow.", PAD,
       lfo(3, "Filter 1 - Cutoff", 0.4, hz=0.1),  # the glow flares and settles
       osc(1, "Classic", 0.45, mix=0.6), osc(2, "Soft", 0.5, fine=5, mix=0.45),
       filter1("24 dB Lowpass", 1100, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       phaser(0.08, 0.4, 0.3, 0.2),  # the glow turns slowly, as firelight does
       drift=0.35, reverbMode="Room", reverbMix=0.22)
preset("PAD - Soft Ambient", "Very soft, slow background pad.", PAD,
       lfo(3, "Osc 1 - Position", 0.9, hz=0.05),
       lfo(4, "Filter 1 - Cutoff", 0.3, hz=0.06),
       osc(1, "Soft", 0.2, mix=0.6), osc(2, "Original", 0.0, coarse=12, mix=0.25),
       filter1("12 dB Lowpass", 1600, 0.1, 0.1, a=1.0, d=2.0, s=0.7, r=2.5),
       amp(1.5, 2.0, 0.9, 3.0), chorus(0.12, 0.6, 0.4, delay=0.4), reverbMix=0.35)  # a slow, wide drift
preset("PAD - Undertow", "Dark saw pad with a slow filter pull beneath the surface.", PAD,
       osc(1, "Classic", 0.5, coarse=-12, mix=0.6), osc(2, "Classic", 0.5, fine=9, mix=0.45),
       filter1("24 dB Lowpass", 600, 0.35, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       lfo(1, "Filter 1 - Cutoff", 0.45, hz=0.12),  # the pull: slow and deep
       chorus(0.08, 0.55, 0.4, delay=0.5, tone=-0.3))  # and a slow, dark sway under the surface
preset("PAD - Dark Texture", "Grainy, shadowy pad with a whisper of noise.", PAD,
       lfo(3, "Filter 1 - Cutoff", 0.3, hz=0.2, wave="Smooth Random"),  # shadows shifting
       osc(1, "Grain", 0.7, fat=0.4, mix=0.6), noise(0.08, colour=0.5),
       filter1("12 dB Lowpass", 800, 0.25, 0.15, a=0.8, d=1.5, s=0.6, r=2.0))
preset("PAD - Tidal Glass", "Glass pad that ebbs and flows in slow waves.", PAD,
       osc(1, "Glass", 0.4, fat=0.3, mix=0.6), osc(2, "Soft", 0.5, fine=7, mix=0.4),
       lfo(1, "Osc 1 - Position", 0.5, hz=0.08),
       lfo(2, "Osc 2 - Position", 0.3, hz=0.11, phase="180"),
       lfo(3, "Amp - Sustain", 0.8, hz=0.22),  # the tide: the level swells and ebbs
       amp(0.9, 1.0, 0.6, 2.5),
       filter1("12 dB Lowpass", 4000, 0.15, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       chorus(0.11, 0.55, 0.4, delay=0.35),  # the glass wavers slowly with the waves
       promise=flickers(6))
preset("PAD - Anorak", "Thick, muffled pad, zipped up against the cold.", PAD,
       lfo(3, "Filter 1 - Cutoff", 0.8, hz=0.12),  # the hood opens and closes, once in a held chord
       # thick from a second saw tuned apart and unison, not Fat: the same on every chord
       osc(1, "Classic", 0.6, mix=0.6), osc(2, "Classic", 0.4, fine=-8, mix=0.4),
       filter1("24 dB Lowpass", 700, 0.1, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       chorus(0.3, 0.75, 0.5, delay=0.45, tone=-0.4))  # padded: a deep, dark chorus
preset("PAD - Thistle", "Prickly metallic pad with a random edge.", PAD,
       osc(1, "Metal", 0.3, mix=0.55), osc(2, "Classic", 0.5, fine=7, mix=0.45),
       filter1("12 dB Lowpass", 2500, 0.35, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       lfo(1, "Filter 1 - Cutoff", 0.2, hz=6.0, wave="Sample & Hold"),
       lfo(3, "Osc 1 - Position", 0.5, hz=0.4, wave="Sample & Hold"),
       amp(0.4, 1.2, 0.8, 1.5), reverb("Plate", 0.3, size=0.6, decay=0.6, width=1.0),
       flanger(0.3, 0.45, 0.35, 0.5))  # the metal's prickle
preset("PAD - Paper Aurora", "Thin, airy vocal pad shimmering high in the sky.", PAD,
       lfo(3, "Osc 1 - Position", 0.7, hz=0.13),  # the vowels drift like the lights
       osc(1, "Vowels", 0.6, mix=0.55), osc(2, "Glass", 0.5, coarse=12, mix=0.3),
       noise(0.06, colour=0.5, highpass=0.6),
       filter1("12 dB Lowpass", 4500, 0.15, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       chorus(0.6, 0.25, 0.3, delay=0.15, tone=0.4),  # a fine, fast shimmer
       reverb("Shimmer", 0.35, size=0.85, decay=0.8, shimmer=0.6))
preset("PAD - Sway", "Pad that sways gently in pitch and space.", PAD,
       osc(1, "Soft", 0.4, mix=0.6), osc(2, "Classic", 0.5, fine=7, mix=0.45),
       lfo(1, "Osc 1 - Fine", 0.35, hz=0.2, wave="Triangle"),
       lfo(2, "Osc 2 - Fine", 0.35, hz=0.2, wave="Triangle", phase="180"),
       amp(1.6, 1.5, 0.9, 3.0), echo("1/4.", 0.4, 0.2),
       chorus(0.35, 0.7, 0.6))
preset("PAD - Horizon", "Wide unison saws stretching into a long echo.", PAD,
       lfo(3, "Filter 1 - Cutoff", 0.6, hz=0.15),
       osc(1, "Classic", 0.5, mix=0.6), osc(2, "Classic", 0.5, fine=7, mix=0.45),
       filter1("12 dB Lowpass", 2200, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       echo("1/4.", 0.4, 0.2), chorus(0.28, 0.45, 0.35), unison=0.6, reverbMix=0.35)
preset("PAD - Parallax", "Two filters side by side, their balance shifting slowly.", PAD,
       {"filterRouting": "Parallel", "filterMix": 0.5},
       osc(1, "Soft", 0.4, mix=0.6), osc(2, "Classic", 0.5, fine=7, mix=0.45),
       filter1("12 dB Lowpass", 900, 0.2, 0.15, a=0.8, d=1.5, s=0.6, r=2.0),
       filter2("Bandpass", 1800, 0.4, 0.1, a=0.8, d=1.5, s=0.6, r=2.0),
       lfo(1, "Filters - Mix", 1.0, hz=0.15, wave="Triangle"), amp(0.5, 1.5, 0.9, 2.0),
       chorus(0.2, 0.4, 0.5, delay=0.55))  # and side by side in space: a wide, slow chorus
preset("PAD - Foam", "Bubbly, frothy pad with noise and a phaser.", PAD,
       # two voices tuned apart, no Fat copies: the same froth on every chord
       osc(1, "Soft", 0.4, mix=0.6), osc(2, "Classic", 0.5, fine=7, mix=0.3),
       noise(0.15, colour=0.6, highpass=0.4),
       lfo(1, "Osc 1 - Position", 0.9, hz=5.0, wave="Sample & Hold"),
       lfo(2, "Filter 1 - Cutoff", 0.3, hz=3.0, wave="Sample & Hold"),
       # and the froth swells slowly under the bubbles: random steps alone moved it no further than
       # they differ from one chord to the next
       lfo(3, "Filter 1 - Cutoff", 0.6, hz=0.25),
       amp(0.7, 1.5, 0.8, 1.5), phaser(0.4, 0.7, 0.5, 0.2))
preset("PAD - Hollow Tide", "Hollow pad whose tone rolls in and out like the tide.", PAD,
       osc(1, "Hollow", 0.5, fat=0.4, mix=0.6), osc(2, "Hollow", 0.3, fine=-7, mix=0.4),
       # The tide: a slow, deep swell of the filter, in and out within a held chord (a swell of the
       # level with it pushed chords into the output limiter).
       lfo(1, "Filter 1 - Cutoff", 0.9, hz=0.22, mode="Retrigger", phase="270"),
       lfo(3, "Osc 1 - Position", 0.5, hz=0.09),
       lfo(4, "Osc 2 - Position", 0.4, hz=0.13),
       chorus(0.2, 0.4, 0.35),
       promise=sweeps(2))
preset("PAD - Five Vowel Choir", "Choir pad singing slowly through all five vowels.", PAD,
       osc(1, "Vowels", 0.5, fat=0.3, mix=0.6), osc(2, "Vowels", 0.5, fine=8, fat=0.3, mix=0.45),
       lfo(3, "Osc 1 - Position", 1.0, hz=0.1, wave="Triangle"),
       lfo(4, "Osc 2 - Position", 1.0, hz=0.1, wave="Triangle"),
       filter1("12 dB Lowpass", 3000, 0.1, 0.1, a=0.8, d=1.5, s=0.6, r=2.0),
       chorus(0.25, 0.6, 0.55, delay=0.3))  # an ensemble of singers
