"""The measured data the bank is built from, kept in measured.json beside this file (never in
code), one entry per preset in bank order:
- "levelTrimsDb": the loudness correction of each preset in dB (see levels.py); --retrim sets it
  from the levels.tsv of scripts/bank_report.sh;
- "claimMeasured": what each preset's claim measured, from which its bound is set (see
  claims.bound_from); --rebound sets it from the report's claims.tsv."""

import json
import os

DATA_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "measured.json")


def trim_as_stored(db):
    """Trims are kept to a tenth of a decibel."""
    return round(db, 1)


def measure_as_stored(value):
    """Claim measures are kept to four significant digits."""
    return float(f"{value:.4g}")


class Measured:
    def __init__(self, level_trims_db=None, claim_measured=None):
        self.level_trims_db = dict(level_trims_db or {})
        self.claim_measured = dict(claim_measured or {})

    @staticmethod
    def load(path=DATA_PATH):
        with open(path, encoding="utf-8") as data:
            document = json.load(data)
        return Measured(document["levelTrimsDb"], document["claimMeasured"])

    def save(self, names, path=DATA_PATH):
        """Writes the entries of the presets named (in that order), leaving out presets no longer
        in the bank and trims of zero."""
        document = {
            "levelTrimsDb": {name: trim_as_stored(self.level_trims_db[name]) for name in names
                             if trim_as_stored(self.level_trims_db.get(name, 0.0)) != 0.0},
            "claimMeasured": {name: measure_as_stored(self.claim_measured[name]) for name in names
                              if name in self.claim_measured},
        }
        with open(path, "w", encoding="utf-8") as data:
            data.write(json.dumps(document, indent=2) + "\n")


def read_table(path):
    """The rows of a two-column table of scripts/bank_report.sh (name, value), in file order."""
    rows = {}
    with open(path, encoding="utf-8") as table:
        for line in table:
            name, value = line.rstrip("\n").split("\t")
            rows[name] = float(value)
    return rows
