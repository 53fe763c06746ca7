"""What each preset promises, as a claim a test can check on the rendered audio: a sentence for
people and a measure with its bound for the test (tests/processor/factory_bank_claims.json,
written beside the bank; the measures are computed by tests/support/BankRender.cpp). A recipe
states its own claim; otherwise its category's claim stands. The bound is set from what the claim
measured (the data file's "claimMeasured", see bound_from)."""

import math

__all__ = ["claim", "brightens", "sweeps", "flickers", "evolves", "wanders", "octave_steps", "inharmonic",
           "in_key", "wide", "body", "little_above", "distinct_notes", "steady", "airy", "screams", "clicks",
           "out_of_tune"]


def claim(text, measure, at_least=None, at_most=None, off=None, **band):
    """A claim: text holds "{bound}" where its number goes, so a bound set from the measured
    effect (CLAIM_MEASURED) rewrites the sentence too. off: the settings that switch the claimed
    feature off (--switched-off), when the measure's own default does not fit the preset."""
    entry = {"claim": text, "measure": measure, **band}
    if at_least is not None:
        entry["atLeast"] = at_least
    if at_most is not None:
        entry["atMost"] = at_most
    if off is not None:
        entry["off"] = off
    return entry


def brightens(factor, off=None):
    return claim("brightness rises at least {bound:.2f}x over the first second", "brightening", at_least=factor,
                 off=off)


def sweeps(factor, off=None):
    return claim("its brightness sweeps over at least {bound:.2f}x while held", "sweep", at_least=factor, off=off)


def flickers(db, off=None):
    return claim("level ebbs and flickers by more than {bound:.1f} dB", "flickerDb", at_least=db, off=off)


def evolves(db, off=None):
    return claim("its spectrum moves by more than {bound:.1f} dB while held", "evolutionDb", at_least=db, off=off)


def wanders(octaves):
    return claim("its pitch wanders over more than {bound:.2f} octaves while held", "pitchSpanOctaves",
                 at_least=octaves)


def octave_steps():
    return claim("pitch steps by at least {bound:.2f} octaves", "pitchSpanOctaves", at_least=0.9)


def inharmonic(share):
    return claim("inharmonic partials: under {bound:.0%} of its energy on the note's harmonics",
                 "harmonicShare", at_most=share)


def in_key(share=0.85):
    return claim("follows the note: at least {bound:.0%} of its energy on the note's harmonics",
                 "harmonicShare", at_least=share)


def wide(correlation, off=None):
    return claim("wide: L/R correlation below {bound:.2f}", "correlation", at_most=correlation, off=off)


def body(lo, hi, share, off=None):
    return claim("body: at least {bound:.0%} of its energy between " + f"{lo} and {hi} Hz", "bandShare",
                 at_least=share, lo=lo, hi=hi, off=off)


def little_above(hz, share):
    return claim("no detached top: under {bound:.1%} of its energy above " + f"{hz} Hz", "bandShare",
                 at_most=share, lo=hz, hi=24000)


def distinct_notes(db, off):
    return claim("its notes stand apart: the level dips by more than {bound:.1f} dB between them", "flickerDb",
                 at_least=db, off=off)


def steady(db, off):
    """A promise of a still sound: off puts back what would make it beat or wobble."""
    return claim("steady: its level swings by less than {bound:.1f} dB once the note has settled", "heldFlickerDb",
                 at_most=db, off=off)


def airy(share, off):
    return claim("airy: breath between its harmonics, at least {bound:.1%} of its energy", "breathShare",
                 at_least=share, off=off)


def screams(hz, off):
    return claim("screams the whole note: its brightness stays above {bound:.0f} Hz through the second half of "
                 "the hold", "heldCentroidHz", at_least=hz, off=off)


def clicks(db, off):
    return claim("key click: its top flares {bound:.1f} dB over the held note's as a key goes down", "clickDb",
                 at_least=db, off=off)


def out_of_tune(cents, off):
    return claim("slightly out of tune: its fundamental sits at least {bound:.0f} cents off the key",
                 "fundamentalOffsetCents", at_least=cents, off=off)


# The bounds: each claim's measured value (scripts/bank_report.sh writes claims.tsv; --rebound
# copies it here), less a margin, so a claim fails as soon as the sound loses much of what it
# promises. Ratios keep 3/4 of their rise above 1 (in octaves), shares and dB figures 80 % of
# themselves; for "under" claims the bound sits a quarter of the way from the measure to the
# measure's worst value, a share of a band that should stay (nearly) empty may grow by half
# or by one percent, and a level swing that should stay small by half or by 1 dB.
def bound_from(promise, measured):
    measure = promise["measure"]
    if "atLeast" in promise:
        if measure in ("brightening", "sweep"):
            return 2.0 ** (0.75 * math.log2(max(measured, 1.0)))
        return 0.8 * measured
    if measure == "bandShare":
        return max(1.5 * measured, measured + 0.01)
    if measure == "heldFlickerDb":
        return max(1.5 * measured, measured + 1.0)
    worst = {"correlation": 1.0, "harmonicShare": 1.0, "decaySeconds": 2.0 * measured}[measure]
    return measured + 0.25 * (worst - measured)


def round_bound(value, at_least):
    """Two significant digits, rounded away from the measured value."""
    if value <= 0:
        return value
    scale = 10.0 ** (math.floor(math.log10(value)) - 1)
    return (math.floor if at_least else math.ceil)(value / scale) * scale


def finish_claim(promise, measured=None):
    """The claim as the test reads it: its bound set from the measured value (when there is one)
    and written into the sentence."""
    promise = dict(promise)
    promise.pop("off", None)
    key = "atLeast" if "atLeast" in promise else "atMost"
    if measured is not None:
        promise[key] = round(round_bound(bound_from(promise, measured), key == "atLeast"), 6)
    promise["claim"] = promise["claim"].format(bound=promise[key])
    return promise


# Bank-wide checks a preset's description sets it free of: "pitch" (what is heard is not the key:
# patterns, noise, a promised fifth or detuning), "velocity" (velocity changes its level only),
# "grit" (it aliases on purpose), "strikes" (it promises variation: two strikes of one key may
# differ in level and brightness more than the lottery of the start phases alone allows). A whole
# category's exemptions are stated with its recipes (presets/<category>.py).
EXEMPTIONS = {
    "INIT - Default": ("grit",),  # the raw analytic saw, the plain place to start
    "BASS - Disto": ("grit",),  # crunch
    "BASS - Silt": ("grit",),  # a bed of noise
    "LEAD - Marvao": ("grit",),  # airy: breath noise
    "LEAD - Dirty Presence": ("grit",),  # gritty, driven
    "PAD - Paper Aurora": ("grit",),  # airy noise
    "PAD - Foam": ("grit",),  # noise
    "BRASS - Breathing Alloy": ("grit",),  # breath noise
    "BELL - Glass Orchard": ("pitch",),  # a fifth above
    "BELL - Rusted Chimes": ("grit", "pitch"),  # rust: warm grit on inharmonic metal; out of tune
    "PERC - Rubber Kick": ("pitch",),  # a kick's thump: two octaves under the key, at C2 below pitch (16 Hz)
    "ARP - Orb": ("strikes",),  # random notes: every strike plays another run
    "PERC - Steam Snare": ("grit", "pitch"),  # a noise burst
    "PERC - Clockwork Rim": ("grit", "pitch"),  # a click
    "PERC - Noise Hit": ("grit", "pitch"),
    "DRONE - Broken Beacon": ("grit",),  # crushed bits
    "DRONE - Grain Field": ("grit",),  # a breeze of noise
    "FX - Vacuum Bloom": ("grit",),  # a noise swell
    "FX - Relay Failure": ("grit", "pitch"),  # random pitch jumps, crushed bits
    "FX - Strange Attractor": ("pitch",),  # its pitch wanders, never settling on the key
    "FX - Magnetic Weather": ("grit", "pitch"),  # a noise storm
    "FX - Drunken Droid Choir": ("pitch",),  # out of tune
}
