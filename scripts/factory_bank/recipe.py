"""The recipe language: each helper returns a dict of settings (parameter ids of the plug-in,
plain values: Hertz, seconds, cents, choice texts exactly as the plug-in shows them, True/False for
switches) that a recipe merges in. A recipe is a category base plus the few settings that give the
preset its own character; everything it does not mention keeps the layout default.

A category module (presets/<category>.py) starts with
    PRESETS, preset = category("BASS", <the category's claim>)
and then lists its recipes:
    preset("BASS - Name", "Description.", BASS, osc(2, ...), filter1(...), drive=0.2)
"""

from .claims import EXEMPTIONS

__all__ = ["osc", "osc_off", "amp", "filter1", "filter2", "noise", "lfo", "vibrato", "mod_env", "chorus",
           "phaser", "flanger", "echo", "grit", "reverb", "eq", "arp", "merge", "category"]


def osc(n, table, position=0.5, coarse=0, fine=0, fat=0.0, mix=0.7):
    """Oscillator n (1..3): table, morph position, tuning in semitones and cents, Fat, level."""
    return {f"osc{n}Table": table, f"osc{n}Wave": position, f"osc{n}Coarse": coarse,
            f"osc{n}Fine": fine, f"osc{n}Unison": fat, f"osc{n}Mix": mix}


def osc_off(n):
    return {f"osc{n}Mix": 0.0}


def amp(a, d, s, r):
    return {"ampAttack": a, "ampDecay": d, "ampSustain": s, "ampRelease": r}


def filter1(kind, cutoff, resonance=0.0, env=0.0, a=0.003, d=0.3, s=0.0, r=0.1):
    """Filter 1 with its envelope; env is how far (0..1 = 0..7 octaves) the envelope opens it."""
    return {"f1Type": kind, "f1Cutoff": cutoff, "f1Resonance": resonance, "f1EnvMod": env,
            "f1Attack": a, "f1Decay": d, "f1Sustain": s, "f1Release": r}


def filter2(kind, cutoff, resonance=0.0, env=0.0, a=0.003, d=0.3, s=0.0, r=0.1):
    return {"f2Type": kind, "f2Cutoff": cutoff, "f2Resonance": resonance, "f2EnvMod": env,
            "f2Attack": a, "f2Decay": d, "f2Sustain": s, "f2Release": r}


def noise(mix, colour=0.0, highpass=0.0, attack=0.0, decay=2.0):
    """Noise: colour 0 white, 0.5 pink, 1 focused; a decay of 2 s holds it while the key is down."""
    return {"noiseMix": mix, "noiseType": colour, "noiseHighpass": highpass,
            "noiseAttack": attack, "noiseDecay": decay}


def lfo(n, target, amount, hz=None, sync=None, wave="Sine", mode="Shared", phase="0"):
    """LFO n aimed at a modulation target. LFOs 1 and 2 run free (hz) or tempo-synced (sync);
    LFOs 3 and 4 always run free and shared."""
    settings = {f"lfo{n}Target": target, f"lfo{n}Depth": amount, f"lfo{n}Wave": wave}
    if n <= 2:
        settings.update({f"lfo{n}Enable": True, f"lfo{n}Mode": mode, f"lfo{n}Phase": phase,
                         f"lfo{n}Sync": "Sync" if sync else "Free"})
        if sync:
            settings[f"lfo{n}Rate"] = sync
        else:
            settings[f"lfo{n}Speed"] = hz
    else:
        assert sync is None and mode == "Shared", "LFOs 3 and 4 run free and shared"
        settings[f"lfo{n}Speed"] = hz
    return settings


def vibrato(hz=5.5, amount=0.2, oscillators=(1, 2), delayed=True, mode=None):
    """Pitch vibrato: one LFO per oscillator (there is no global pitch target), fading in over
    four cycles when delayed. amount 0.2 is +-10 cents. mode names another LFO mode: "Retrigger"
    (from the strike), "Fade 8x" (a wobble that settles)."""
    settings = {}
    for index, lfo_number in enumerate((1, 2)):
        if amount != 0 and index < len(oscillators):
            settings.update(lfo(lfo_number, f"Osc {oscillators[index]} - Fine", amount, hz=hz,
                                mode=mode or ("Rise 4x" if delayed else "Shared")))
        else:
            settings.update({f"lfo{lfo_number}Target": "Off", f"lfo{lfo_number}Depth": 0.0})
    return settings


def mod_env(n, target, amount, a=0.001, d=0.3, s=0.0, r=0.3):
    """Modulation envelope n; envelopes 3 and 4 only have attack and release (they hold at full)."""
    settings = {f"modEnv{n}Target": target, f"modEnv{n}Depth": amount,
                f"modEnv{n}Attack": a, f"modEnv{n}Release": r}
    if n <= 2:
        settings.update({f"modEnv{n}Enable": True, f"modEnv{n}Decay": d, f"modEnv{n}Sustain": s})
    return settings


def chorus(rate=0.3, amount=0.5, mix=0.5, delay=0.28, tone=0.0):
    return {"modEnable": True, "modType": "Chorus", "modRate": rate, "modDepth": amount,
            "modMix": mix, "modDelay": delay, "modTone": tone, "modFeedback": 0.0}


def phaser(rate=0.3, amount=0.6, mix=0.5, feedback=0.3, tone=0.0):
    return {"modEnable": True, "modType": "Phaser", "modRate": rate, "modDepth": amount,
            "modMix": mix, "modFeedback": feedback, "modTone": tone}


def flanger(rate=0.2, amount=0.6, mix=0.5, feedback=0.4, tone=0.0):
    return {"modEnable": True, "modType": "Flanger", "modRate": rate, "modDepth": amount,
            "modMix": mix, "modFeedback": feedback, "modTone": tone}


def echo(time="1/8.", feedback=0.3, mix=0.15):
    return {"delayEnable": True, "delayTime": time, "delayFeedback": feedback, "delayMix": mix}


def grit(warm=0.0, tube=0.0, crush=0.0):
    return {"gritEnable": True, "gritWarm": warm, "gritTube": tube, "gritCrush": crush}


def reverb(mode="Hall", mix=0.2, size=0.6, decay=0.6, width=0.8, predelay=0, shimmer=0.5,
           duck=0.5, gate=150):
    return {"reverbEnable": True, "reverbMode": mode, "reverbMix": mix, "reverbSize": size,
            "reverbDecay": decay, "reverbWidth": width, "reverbPreDelay": predelay,
            "reverbShimmer": shimmer, "reverbDuck": duck, "reverbGate": gate}


def eq(low_cut=None, low=None, mid=None, mid2=None, high=None, high_cut=None):
    """Output EQ. low/high: (Hz, dB) shelves; mid/mid2: (Hz, dB, Q) peaks; cuts in Hz. The cuts
    run with their side's shelf switch."""
    settings = {}
    for side, shelf, cut, cut_id in (("Low", low, low_cut, "eqHpFreq"), ("High", high, high_cut, "eqLpFreq")):
        if shelf is not None or cut is not None:
            settings[f"eq{side}Enable"] = True
        if shelf is not None:
            settings.update({f"eq{side}Freq": shelf[0], f"eq{side}Gain": shelf[1]})
        if cut is not None:
            settings[cut_id] = cut
    for band, peak in (("Mid", mid), ("Mid2", mid2)):
        if peak is not None:
            settings.update({f"eq{band}Enable": True, f"eq{band}Freq": peak[0], f"eq{band}Gain": peak[1],
                             f"eq{band}Q": peak[2]})
    return settings


def arp(chord, mode, rhythm="Straight", rate="1/16", octaves=1, gate=50, latch=True):
    return {"arpEnable": True, "arpChord": chord, "arpMode": mode, "arpRhythm": rhythm,
            "arpRate": rate, "arpOctaves": octaves, "arpGate": gate, "arpLatch": latch}


def merge(*parts):
    result = {}
    for part in parts:
        result.update(part)
    return result


# Every factory preset starts here: the layout defaults switch the arpeggiator on with latch,
# which only the ARP presets want.
COMMON = {"arpEnable": False}


def category(name, default_promise, category_exempt=()):
    """The preset list of one category and the preset() that adds a recipe to it, as (name,
    description, settings, promise). A recipe states its own claim (promise=) or keeps the
    category's; category_exempt names the bank-wide checks every preset of the category is free of,
    EXEMPTIONS those of single presets."""
    presets = []

    def preset(preset_name, description, base, *parts, promise=None, exempt=(), **settings):
        assert preset_name.startswith(name + " - "), f"{preset_name} is not a {name} preset"
        promise = dict(promise or default_promise)
        exemptions = sorted(set(category_exempt) | set(EXEMPTIONS.get(preset_name, ())) | set(exempt))
        if exemptions:
            promise["exempt"] = exemptions
        presets.append((preset_name, description, merge(COMMON, base, *parts, settings), promise))

    return presets, preset
