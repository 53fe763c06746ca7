"""The bank's records (id, name, description, values) and the two files written from them: the
bank (resources/synth_presets_system.json) and the claims its test checks
(tests/processor/factory_bank_claims.json)."""

import hashlib
import json
import os

from .claims import finish_claim
from .estimator import estimated_level, match_level
from .layout import as_float32
from .levels import apply_level_trim
from .switched_off import switched_off

BANK_PATH = os.path.join("resources", "synth_presets_system.json")
CLAIMS_PATH = os.path.join("tests", "processor", "factory_bank_claims.json")

DEFAULT_PRESET = ("BASS - Bumblebee", "3fae9aea")


def preset_id(name):
    """A stable id from the name, so editing a preset never changes its id."""
    if name == DEFAULT_PRESET[0]:
        return DEFAULT_PRESET[1]
    return hashlib.sha1(("tarnwick factory " + name).encode("utf-8")).hexdigest()[:8]


def format_number(value):
    """A value as the plug-in writes presets: the stored float, at most 15 decimals, trailing
    zeros dropped, whole numbers with ".0" (0.7 becomes 0.699999988079071)."""
    value = as_float32(value)
    if value == int(value):
        return f"{int(value)}.0"
    magnitude = abs(value)
    decimals = 15 if magnitude < 10 else 14 if magnitude < 100 else 13 if magnitude < 1000 else 12
    text = f"{value:.{decimals}f}".rstrip("0")
    return text + "0" if text.endswith(".") else text


def build_values(layout, name, recipe):
    """Every parameter of the layout: the recipe's value or the default, as the plug-in holds it."""
    unknown = set(recipe) - set(layout.by_id)
    if unknown:
        raise ValueError(f"{name}: unknown parameters {sorted(unknown)}")
    return {param.id: param.plain(recipe.get(param.id, param.default)) for param in layout.params}


def check_bank(records):
    names = [r[1] for r in records]
    ids = [r[0] for r in records]
    assert len(records) == 125, "the factory bank holds 125 presets"
    assert len(set(ids)) == len(ids), "preset ids are unique"
    assert names.index(DEFAULT_PRESET[0]) == 1 and ids[1] == DEFAULT_PRESET[1]
    for pid, name, description, values in records:
        assert len(pid) == 8 and all(c in "0123456789abcdef" for c in pid), name
        assert description and "\n" not in description and len(description) <= 100, name
        assert (values["arpEnable"] == 1) == name.startswith("ARP - "), f"{name}: arpeggiator switch"
        assert name.isascii() and description.isascii(), name


def json_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def render(layout, records):
    lines = ["{", '  "presets": [']
    for index, (pid, name, description, values) in enumerate(records):
        lines += ["    {",
                  f'      "id": {json_string(pid)},',
                  f'      "name": {json_string(name)},',
                  f'      "description": {json_string(description)},',
                  '      "version": 2,',
                  '      "parameters": {']
        entries = [f'        "{param.id}": {format_number(values[param.id])}' for param in layout.params]
        lines += [entry + "," for entry in entries[:-1]] + [entries[-1]]
        lines += ["      }", "    }" + ("," if index < len(records) - 1 else "")]
    lines += ["  ]", "}"]
    return "\r\n".join(lines) + "\r\n"


def build_records(layout, presets, level_trims_db, feature_off=False):
    """The records of the presets (name, description, recipe, promise) and the reference level
    the first of them, "INIT - Default", sets. feature_off: every preset but the first with the
    feature its claim promises switched off (the reference level stays)."""
    records = []
    target = None
    for name, description, recipe, promise in presets:
        if feature_off and target is not None:
            recipe = switched_off(name, recipe, promise)
        values = build_values(layout, name, recipe)
        if target is None:
            target = estimated_level(layout, name, values) * values["volume"]
            if feature_off:
                values = build_values(layout, name, switched_off(name, recipe, promise))
        if "volume" not in recipe:
            match_level(layout, name, values, target)
        apply_level_trim(layout, level_trims_db.get(name, 0.0), values)
        records.append((preset_id(name), name, description, values))
    unknown_trims = set(level_trims_db) - {name for _, name, _, _ in records}
    assert not unknown_trims, f"level trims for presets not in the bank: {sorted(unknown_trims)}"
    if not feature_off:
        check_bank(records)
    return records, target


def render_claims(presets, claim_measured):
    entries = [json.dumps(dict(name=name, **finish_claim(promise, claim_measured.get(name))), sort_keys=True)
               for name, _, _, promise in presets]
    return '{\n  "claims": [\n    ' + ",\n    ".join(entries) + "\n  ]\n}\n"
