"""A scratch bank for checking that every claim fails without its feature (--switched-off,
scripts/claims_switched_off.sh)."""

import math

from .recipe import eq, merge, noise, osc, osc_off


def switched_off(name, recipe, promise):
    """The recipe with the feature its claim promises switched off: the claim's own "off"
    settings, or what switches off what the measure looks at."""
    if "off" in promise:
        return merge(recipe, promise["off"])
    measure = promise["measure"]
    no_modulation = {f"{kind}{n}Depth": 0.0 for n in (1, 2, 3, 4) for kind in ("lfo", "modEnv")}
    if measure in ("brightening", "sweep", "evolutionDb", "flickerDb", "pitchSpanOctaves"):
        # Everything that moves: modulation, envelopes, the pattern, beating copies, echoes.
        return merge(recipe, no_modulation, {"f1EnvMod": 0.0, "f2EnvMod": 0.0, "f1Accent": 0.0, "modEnable": False,
                                             "arpEnable": False, "drift": 0.0, "unison": 0.0, "osc1Unison": 0.0,
                                             "osc2Unison": 0.0, "osc3Unison": 0.0, "ampSustain": 1.0,
                                             "delayEnable": False, "reverbEnable": False, "gritEnable": False})
    if measure == "correlation":
        return merge(recipe, {"modEnable": False, "reverbEnable": False, "unison": 0.0, "osc1Unison": 0.0,
                              "osc2Unison": 0.0, "osc3Unison": 0.0})
    if measure == "decaySeconds":
        return merge(recipe, {"ampSustain": 1.0, "ampDecay": 5.0})
    if measure == "harmonicShare" and "atLeast" in promise:
        return merge(recipe, osc_off(1), osc_off(2), osc_off(3), noise(1.0))
    if measure == "harmonicShare":
        return merge(recipe, osc(1, "Original", 0.0, mix=0.7), osc_off(2), osc_off(3), noise(0.0),
                     {"gritEnable": False, "filterRouting": "Off"})
    if measure == "bandShare" and "atLeast" in promise:
        centre = math.sqrt(promise["lo"] * promise["hi"])
        return merge(recipe, eq(mid=(max(200, centre), -15.0, 0.3), mid2=(max(200, promise["hi"]), -15.0, 0.3)),
                     {"eqLowEnable": False})
    if measure == "bandShare":
        return merge(recipe, noise(1.0, highpass=1.0), {"filterRouting": "Off"},
                     eq(high=(promise["lo"], 15.0), high_cut=20000))
    raise ValueError(f"{name}: no way to switch off {measure}")
