"""The measured data file: what --retrim and --rebound write is what the generator reads back."""

import json
import os
import tempfile
import unittest

from factory_bank.measured import DATA_PATH, Measured, read_table
from factory_bank.presets import all_presets


class MeasuredData(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def test_entries_are_written_in_bank_order_rounded_as_kept(self):
        path = os.path.join(self.folder, "measured.json")
        measured = Measured({"PAD - B": -1.26, "BASS - A": 2.04, "PAD - Z": 0.04, "GONE - X": 3.0},
                            {"PAD - B": 12.3456, "BASS - A": 0.000123456, "GONE - X": 1.0})
        measured.save(["BASS - A", "PAD - B", "PAD - Z"], path)
        with open(path, encoding="utf-8") as data:
            document = json.load(data)
        # Trims to a tenth of a decibel, a trim that rounds to nothing left out; measures to four
        # significant digits; presets no longer in the bank dropped.
        self.assertEqual(list(document["levelTrimsDb"].items()), [("BASS - A", 2.0), ("PAD - B", -1.3)])
        self.assertEqual(list(document["claimMeasured"].items()), [("BASS - A", 0.0001235), ("PAD - B", 12.35)])
        again = Measured.load(path)
        self.assertEqual((again.level_trims_db, again.claim_measured),
                         (document["levelTrimsDb"], document["claimMeasured"]))

    def test_the_bank_report_tables_read_by_name(self):
        path = os.path.join(self.folder, "levels.tsv")
        with open(path, "w", encoding="utf-8") as table:
            table.write("INIT - Default\t0.0\nBASS - A\t-1.25\nBASS - A\t2.5\n")
        self.assertEqual(read_table(path), {"INIT - Default": 0.0, "BASS - A": 2.5})  # a later row wins

    def test_the_committed_file_is_as_the_generator_writes_it(self):
        # Entries out of bank order, unrounded, or of presets no longer in the bank would be
        # rewritten or lost by the next retrim.
        with open(DATA_PATH, encoding="utf-8") as data:
            text = data.read()
        measured = Measured.load(DATA_PATH)
        names = [name for name, _, _, _ in all_presets()]
        path = os.path.join(self.folder, "measured.json")
        measured.save(names, path)
        with open(path, encoding="utf-8") as rewritten:
            self.assertEqual(rewritten.read(), text)


if __name__ == "__main__":
    unittest.main()
