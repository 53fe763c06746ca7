"""Effects."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

FX = merge(
    osc(1, "Classic", 0.5, mix=0.6), osc(2, "Metal", 0.5, mix=0.4), osc_off(3),
    filter1("12 dB Lowpass", 2000, resonance=0.3, env=0.2, a=0.01, d=1.0, s=0.5, r=1.0),
    amp(0.3, 1.0, 0.8, 1.5),
    reverb("Hall", 0.3, size=0.8, decay=0.75, width=1.0))

PRESETS, preset = category("FX", evolves(1.0))

preset("FX - Vacuum Bloom", "A reversed-sounding swell that blooms out of silence.", FX,
       # unison layers rather than Fat copies, whose phases differ on every strike and left a trace
       # of DC in the resonant low-pass
       osc(1, "Classic", 0.5, mix=0.6), noise(0.2, colour=0.5, highpass=0.5, attack=1.5), {"unison": 0.3},
       mod_env(1, "Filter 1 - Cutoff", 0.7, a=2.0, d=0.5, s=1.0, r=0.5),
       filter1("12 dB Lowpass", 300, 0.4, 0.0),
       amp(2.0, 1.0, 1.0, 0.3), reverb("Shimmer", 0.35, size=0.85, decay=0.8, shimmer=0.6),
       promise=brightens(1.8))
preset("FX - Relay Failure", "Glitching relays: random pitch jumps, stutters and crushed bits.", FX,
       osc(1, "Pulse", 0.5, mix=0.6),
       lfo(1, "Osc 1 - Coarse", 0.5, sync="1/16", wave="Sample & Hold"),
       lfo(2, "Global - Volume", 0.5, sync="1/8", wave="Square"),
       amp(0.001, 1.0, 0.8, 0.3), grit(crush=0.4))
# Four unrelated random motions at unrelated rates: each oscillator orbits the note on a random
# path of its own, up to five semitones either way, while the cutoff jumps and the level swells;
# they never line up the same way twice.
preset("FX - Strange Attractor", "Chaotic texture orbiting but never settling.", FX,
       osc(2, "Metal", 0.5, mix=0.3),
       filter1("Ladder 24 dB", 1200, 0.45, 0.2, a=0.01, d=1.0, s=0.5, r=1.0),
       lfo(1, "Osc 1 - Coarse", 0.4, hz=0.9, wave="Smooth Random"),
       lfo(2, "Osc 2 - Coarse", 0.4, hz=0.53, wave="Smooth Random"),
       lfo(3, "Filter 1 - Cutoff", 0.5, hz=2.1, wave="Sample & Hold"),
       lfo(4, "Amp - Sustain", 0.5, hz=1.1, wave="Smooth Random"), amp(0.3, 1.0, 0.8, 1.5),
       promise=wanders(0.3))
preset("FX - Clockwork Spores", "Ticking particles scattering through sixteenth echoes.", FX,
       osc(1, "Glass", 0.7, coarse=12, mix=0.6), osc(2, "Metal", 0.6, coarse=19, mix=0.3),
       lfo(1, "Global - Volume", 0.4, sync="1/16", wave="Impulse"),
       lfo(2, "Osc 1 - Position", 0.4, sync="1/4", wave="Sample & Hold"),
       echo("1/16", 0.6, 0.3))
preset("FX - Magnetic Weather", "A storm of pink noise swept by restless filters.", FX,
       osc_off(1), osc(2, "Metal", 0.3, coarse=-12, mix=0.35),
       noise(1.0, colour=0.7),
       filter1("Bandpass", 900, 0.2, 0.0),
       lfo(1, "Filter 1 - Cutoff", 0.4, hz=0.2, wave="Smooth Random"),
       lfo(3, "Filter 1 - Resonance", 0.15, hz=0.13),
       amp(1.0, 1.0, 1.0, 2.0), reverb("Hall", 0.4, size=0.95, decay=0.85, width=1.0),
       mono=True)  # one storm: more keys do not stack more noise
preset("FX - Drunken Droid Choir", "Robot choir staggering through vowels and out of tune.", FX,
       osc(1, "Vowels", 0.5, mix=0.6), osc(2, "Vowels", 0.3, fine=12, mix=0.45),
       lfo(1, "Osc 1 - Fine", 0.7, hz=0.6, wave="Smooth Random"),
       lfo(2, "Osc 2 - Fine", 0.7, hz=0.5, wave="Smooth Random"),
       lfo(3, "Osc 1 - Position", 0.8, hz=0.25, wave="Smooth Random"),
       grit(crush=0.2), chorus(0.4, 0.7, 0.5))
preset("FX - Metal Conveyor", "Metallic clatter riding a comb filter that ramps every bar.", FX,
       osc(1, "Metal", 0.6, mix=0.6), osc(2, "Pulse", 0.3, mix=0.3),
       {"filterRouting": "Serial"},
       filter2("Comb", 300, 1.0, 0.0),
       lfo(1, "Filter 2 - Cutoff", 0.08, sync="1/1", wave="Ramp Up"),
       lfo(2, "Global - Volume", 0.3, sync="1/8", wave="Ramp Down"))
