"""Level matching after the estimate: the loudness corrections measured through the plug-in.

Each preset plays the phrase a player tries it with (a bass note, a held chord for pads, keys and
arpeggios, a lead or bell note, a 4-5 s hold for pads, drones and effects, short hits for plucks
and percussion) as several strikes with their own random start phases, and the median strike's
loudness, weighted as broadcast meters do (integrated and gated; sounds that die away while held,
plucks, percussion, bells and keys, by their loudest 400 ms), is compared with "INIT - Default". The estimate (estimator.py) cannot follow drive, grit, resonance
or several notes summing; the trims (measured.json, "levelTrimsDb") take out what it misses. To
re-measure and retrim:
    scripts/bank_report.sh
    python3 scripts/make_factory_bank.py --retrim build/bank-report/levels.tsv
    python3 scripts/make_factory_bank.py
"""

import math

# Presets that sit under "INIT - Default" by design (dB); --retrim aims at these. Their peaks
# stand far above their loudness (clicks, ticks, noise, wide unison), and a chord of them would
# otherwise run into the output limiter.
LEVEL_TARGETS_DB = {
    "FX - Clockwork Spores": -2.5,
    "FX - Relay Failure": -1.5,  # its late peaks (after 4 s) reached the output limiter
    "FX - Drunken Droid Choir": -1.5,
    "FX - Vacuum Bloom": -1.8,  # the swell of noise and Fat peaks high on some strikes
    "FX - Strange Attractor": -1.5,  # level and pitch swing: its peaks stand far above its loudness
    "PAD - Anorak": -1.5,
    "PAD - Parallax": -0.5,  # the bandpass side peaks as the balance swings to it
    "PLUCK - Afterglow": -1.0,
    "PLUCK - Keep": -1.8,
    "PLUCK - Nectar": -1.5,  # a chord of its triangles peaks high
    "PLUCK - Reed Skipper": -1.5,
    "PLUCK - Rebus": -1.8,
    "PLUCK - Ringing Out": -1.0,
    "PLUCK - Width Walker": -1.5,
    "PLUCK - Eastward": -1.8,
    "PLUCK - French": -1.8,
    "PLUCK - Pippa": -1.8,
    "PLUCK - Satin": -1.5,
    "DRONE - Broken Beacon": -1.5,
    "ARP - Neon": -0.5,
    "PERC - Steam Snare": -1.0,
}


def retrimmed(trims, effective, levels, targets=LEVEL_TARGETS_DB):
    """The trims after a measurement: each measured preset's trim becomes the part of its old trim
    that took effect (effective) less how far it measured from its target (levels: dB away from
    "INIT - Default"; the target is 0 dB or its LEVEL_TARGETS_DB entry). Presets not measured keep
    their trims."""
    trims = dict(trims)
    for name, measured in levels.items():
        if name != "INIT - Default":
            trims[name] = round(effective.get(name, 0.0) - (measured - targets.get(name, 0.0)), 1)
    return trims


def trim_taken_db(trimmed, untrimmed):
    """The part of a trim that took effect, from a preset's values built with and without it: a
    trim beyond full "volume" and full "outputVolume" changes nothing, and retrimming from the
    trim as written would take many passes to come back."""
    level = lambda values: values["volume"] * values["outputVolume"]
    return 20.0 * math.log10(level(trimmed) / level(untrimmed))


def modulates_volume(layout, values):
    """An LFO or envelope on the voice level adds to "volume": trimming "volume" would change the
    modulation's share, so these presets are trimmed after the voices."""
    sources = [f"lfo{n}" for n in (1, 2, 3, 4)] + [f"modEnv{n}" for n in (1, 2, 3, 4)]
    return any(layout.text(values, f"{source}Target") == "Global - Volume" and values[f"{source}Depth"] != 0
               for source in sources)


def apply_level_trim(layout, trim_db, values):
    """Applies the measured correction: through "volume", which sits before the master effects,
    except where grit would take the change as more or less distortion, or where a modulation of
    the voice level would change its share; there, and for what "volume" cannot give, through
    "outputVolume". What is left once "outputVolume" is full goes back to "volume"."""
    gain = 10.0 ** (trim_db / 20.0)
    if gain == 1.0:
        return
    volume, output = values["volume"], values["outputVolume"]
    after_voices = values["gritEnable"] or modulates_volume(layout, values)
    if not after_voices:
        volume *= gain
        gain = 1.0
        if volume > 1.0:
            gain, volume = volume, 1.0
    output *= gain
    if output > 1.0:
        volume, output = min(volume * output, 1.0), 1.0
    if not after_voices:
        volume, output = nearest_on_grid(volume * output, output)
    values["volume"] = layout["volume"].plain(max(volume, 0.01))
    values["outputVolume"] = layout["outputVolume"].plain(max(output, 0.01))


def nearest_on_grid(level, output):
    """Both levels move in steps of 0.01: at a quiet "volume" one step is most of a decibel. The
    pair on the grid whose product comes nearest the level, "outputVolume" as near as possible to
    where it was."""
    best = None
    for step in range(1, 101):
        o = step / 100.0
        v = min(max(round(level / o, 2), 0.01), 1.0)
        error = abs(math.log(v * o / level))
        key = (max(error, 0.006), abs(o - output))  # within 0.05 dB counts as exact
        if best is None or key < best[0]:
            best = (key, v, o)
    return best[1], best[2]

