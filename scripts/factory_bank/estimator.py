"""The loudness model: a rough estimate of how loud a preset plays (oscillator spectra through the
filter, envelope, drive, typical number of notes, effects), good enough to keep presets within a
few dB. Unless a recipe sets "volume" itself, the generator picks "volume" from it so that every
preset sits near "INIT - Default"; the measured level trims (levels.py) take out what it misses."""

import math

SAMPLE_RATE = 44100.0
HARMONICS = 64
NOISE_RMS = {"white": 0.578, "pink": 0.189, "focused": 0.678}  # measured from the noise colours
LOWPASS_POLES = {"6 dB Lowpass": 1, "12 dB Lowpass": 2, "24 dB Lowpass": 4, "36 dB Lowpass": 6,
                 "Ladder 12 dB": 2, "Ladder 24 dB": 4, "Diode 18 dB": 3, "TPT 12 dB": 2}
TYPICAL_NOTES = {"BASS": 1, "LEAD": 1, "PAD": 3, "PLUCK": 2, "KEYS": 3, "ORGAN": 3, "BRASS": 3,
                 "BELL": 2, "ARP": 1, "DRONE": 2, "PERC": 1, "FX": 2, "INIT": 1}


def table_spectrum(table, e):
    """Harmonic amplitudes 1..HARMONICS of a table at morph position e, at the level the
    oscillator plays them (tables are normalised to an rms of 0.7071, "Original" is not)."""
    ns = range(1, HARMONICS + 1)
    if table == "Original":
        saw = [-2.0 / (n * math.pi) for n in ns]
        square = [-4.0 / (n * math.pi) if n % 2 else 0.0 for n in ns]
        if e < 0.5:
            amps = [2 * e * s for s in saw]
            amps[0] += 1.0 - 2 * e
        else:
            d = 2 * (e - 0.5)
            amps = [(1 - d) * s + d * q for s, q in zip(saw, square)]
        return amps
    if table in ("Classic", "Wavefold"):  # the fold's brightness grows like the square's
        if e < 0.5:
            amps = [-1.0 if n == 1 else -2 * e / n for n in ns]
        else:
            amps = [-1.0 / n if n % 2 else -2 * (1 - e) / n for n in ns]
    elif table == "Hollow":
        h = 0.55 * e + 0.18
        amps = [(0.85 * math.sin(h * n) ** 2 + 0.15) * (1 if n % 2 else 0.08 * e) / n for n in ns]
    elif table == "Metal":
        f, g = 2.7 * e + 1.1, 45 * e + 8
        amps = [(0.5 * math.cos(f * n) + 0.5) ** 6 * math.exp(-n / g) / math.sqrt(n) + (0.6 if n == 1 else 0)
                for n in ns]
    elif table == "Soft":
        amps = [math.exp(-(n - 1) / (8 * e + 1)) / n ** (1.5 - e) for n in ns]
    elif table == "Grain":
        amps = [math.exp(-n / (110 * e + 4)) * e / n ** 0.3 + ((1 - 0.85 * e) if n == 1 else 0) for n in ns]
    elif table == "Reed":
        amps = [math.exp(-n / (20 * e + 5)) * (1 if n % 2 else 0.5 * e + 0.15) / n
                * (1.5 * math.exp(-((n - (8 * e + 3)) / 2.5) ** 2) + 0.35) for n in ns]
    elif table == "Glass":
        amps = [0.6 * math.exp(-((n - (10 * e + 5)) / 0.65) ** 2) + 0.35 * math.exp(-((n - (15 * e + 12)) / 1.1) ** 2)
                + (0.3 if n == 1 else 0) for n in ns]
    elif table == "Triangle":
        amps = [(1 - e) * ((1 if n % 4 == 1 else -1) / n ** 2 if n % 2 else 0) + e / n for n in ns]
    elif table == "Vowels":
        formants = [(800, 1150, 2900), (400, 1700, 2600), (300, 2200, 3000), (500, 800, 2600), (350, 650, 2400)]
        d = 4 * e
        v = min(int(d), 4)
        nxt = min(v + 1, 4)
        fs = [formants[v][i] + (formants[nxt][i] - formants[v][i]) * (d - v) for i in range(3)]
        amps = [sum(math.exp(-0.5 * ((110 * n - f) / w) ** 2) for f, w in zip(fs, (100, 160, 160))) / math.sqrt(n)
                + 0.12 / n ** 2 for n in ns]
    elif table == "Pulse":
        w = 0.5 - 0.46 * e
        amps = [math.sin(math.pi * n * w) / n for n in ns]
    else:  # "Sync": a saw at heart
        amps = [1.0 / n for n in ns]
    rms = math.sqrt(sum(a * a for a in amps) / 2) or 1e-6
    return [a * 0.7071 / rms for a in amps]


def filter_power(kind, cutoff, resonance, f):
    """Power gain of one voice filter at frequency f (a smooth textbook approximation)."""
    x = f / max(cutoff, 20.0)
    if kind in LOWPASS_POLES:
        return 1.0 / (1.0 + x ** (2 * LOWPASS_POLES[kind]))
    if kind == "Highpass":
        return 1.0 / (1.0 + (1.0 / x) ** 4)
    q = 1.0 / max(1.0 - resonance, 0.1)
    band = 1.0 / (1.0 + q * q * (x - 1.0 / x) ** 2)
    if kind == "Bandpass":
        return band * min(q, 3.0)
    if kind == "Notch":
        return 1.0 - band
    return 0.4  # "Comb": half of the sum of input and a decaying tap


def envelope_average(a, d, s, seconds):
    """Mean level of a linear attack-decay-sustain envelope over the first seconds of a note."""
    steps = 200
    total = 0.0
    for i in range(steps):
        t = (i + 0.5) * seconds / steps
        if t < a:
            total += t / a
        elif t < a + d:
            total += 1 - (1 - s) * (t - a) / d
        else:
            total += s
    return total / steps


def heard_seconds(layout, v):
    """How long a typical note is heard: a gate of the arpeggiator, the body of a decaying
    sound, or the first second after the attack of a sustained one."""
    if v["arpEnable"]:
        step = 60.0 / 120.0 * 4 / int(layout.text(v, "arpRate").split("/")[1])
        return step * v["arpGate"] / 100.0
    if v["ampSustain"] < 0.3:
        return min(0.3, v["ampAttack"] + v["ampDecay"])
    return v["ampAttack"] + 1.0


def effective_cutoff(layout, v, n, seconds):
    """Cutoff of filter n while the note is heard: the envelope's average opening plus any
    modulation envelope aimed at the cutoff."""
    level = envelope_average(v[f"f{n}Attack"], v[f"f{n}Decay"], v[f"f{n}Sustain"], seconds)
    fc = v[f"f{n}Cutoff"] * 2 ** (7 * v[f"f{n}EnvMod"] * level)
    for e in (1, 2, 3, 4):
        if layout.text(v, f"modEnv{e}Target") == f"Filter {n} - Cutoff":
            decay, sustain = (v[f"modEnv{e}Decay"], v[f"modEnv{e}Sustain"]) if e <= 2 else (0.001, 1.0)
            fc += v[f"modEnv{e}Depth"] * 3000 * envelope_average(v[f"modEnv{e}Attack"], decay, sustain, seconds)
    return min(max(fc, 20.0), 20000.0)


def voice_power(layout, v, f, judged_seconds):
    """Power gain of the routing at frequency f."""
    routing = layout.text(v, "filterRouting")
    h1 = filter_power(layout.text(v, "f1Type"), effective_cutoff(layout, v, 1, judged_seconds), v["f1Resonance"], f)
    h2 = filter_power(layout.text(v, "f2Type"), effective_cutoff(layout, v, 2, judged_seconds), v["f2Resonance"], f)
    m = v["filterMix"]
    return {"Filter 1 only": h1, "Filter 2 only": h2, "Parallel": (1 - m) ** 2 * h1 + m ** 2 * h2,
            "Serial": h1 * h2, "Off": 1.0}[routing]


def drive_gain(layout, v, rms):
    a = v["drive"]
    if a < 0.001 or layout.text(v, "filterRouting") in ("Filter 2 only", "Off"):
        return rms
    kind = layout.text(v, "f1Saturation")
    if kind == "Warm":
        return (1 + 0.4 * a) * math.tanh(rms * (3 * a + 1))
    if kind == "Tube":
        return (1 + 0.4 * a) * 0.8 * math.tanh(rms * (5 * a + 1))
    if kind == "Hard":
        return (1 + 1.2 * a) * min(rms * (9 * a + 1), 0.6)
    return rms


def estimated_level(layout, name, v):
    """Rough rms of the output for a typical performance, before "volume"."""
    category = name.split(" - ")[0]
    note = 130.81 if category == "BASS" else 261.63  # the note a player typically holds
    octave = 2.0 ** v["globalOctave"]
    judged = heard_seconds(layout, v)
    power = 0.0
    for n in (1, 2, 3):
        mix = v[f"osc{n}Mix"]
        if mix <= 0.001:
            continue
        f0 = note * octave * 2 ** (v[f"osc{n}Coarse"] / 12.0)
        spectrum = table_spectrum(layout.text(v, f"osc{n}Table"), v[f"osc{n}Wave"])
        for h, a in enumerate(spectrum, start=1):
            if h * f0 < SAMPLE_RATE / 2:
                power += (mix * a) ** 2 / 2 * voice_power(layout, v, h * f0, judged)
    if v["noiseMix"] > 0.01:
        t = v["noiseType"]
        rms = (NOISE_RMS["white"] * (1 - 2 * t) + NOISE_RMS["pink"] * 2 * t if t < 0.5
               else NOISE_RMS["pink"] * (2 - 2 * t) + NOISE_RMS["focused"] * (2 * t - 1))
        held = 1.0 if v["noiseDecay"] > 1.99 else 0.6 * min(1.0, v["noiseDecay"] / 0.3)
        band = sum(voice_power(layout, v, f, judged) for f in (100, 300, 1000, 3000, 8000)) / 5
        power += (v["noiseMix"] * rms * held) ** 2 * band
    level = drive_gain(layout, v, math.sqrt(power))
    level *= envelope_average(v["ampAttack"], v["ampDecay"], v["ampSustain"], judged)
    notes = 1 if v["mono"] else TYPICAL_NOTES[category]
    if v["arpEnable"] and layout.text(v, "arpMode") == "Chord":
        notes = 3
    level *= math.sqrt(notes)
    if v["modEnable"]:
        wet = 0.7 if layout.text(v, "modType") == "Chorus" else 0.5
        level *= math.sqrt(1 + (wet * v["modMix"]) ** 2)
    if v["gritEnable"]:
        if v["gritWarm"] > 0.001:
            w = v["gritWarm"]
            x = level * (4 * w + 1)
            level = x / (0.7 * x + 1) * (1 + 0.5 * w)
        if v["gritTube"] > 0.001:
            t = v["gritTube"]
            level = min(level * (3 * t + 1), 0.75) * (1 + 0.4 * t)
    if v["reverbEnable"]:
        level *= math.sqrt(1 + 2 * v["reverbMix"] ** 2)
    return level * v["outputVolume"]


def match_level(layout, name, values, target):
    """Sets "volume" (and, for very quiet sounds, "outputVolume") so the preset plays at about
    the target level."""
    values["volume"] = 1.0
    need = target / max(estimated_level(layout, name, values), 1e-6)
    if need > 1.0:
        values["outputVolume"] = layout["outputVolume"].plain(min(1.0, values["outputVolume"] * need))
        need = target / max(estimated_level(layout, name, values), 1e-6)
    values["volume"] = layout["volume"].plain(min(max(need, 0.1), 1.0))
