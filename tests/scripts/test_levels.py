"""The level trims: the retrim arithmetic and how a trim reaches "volume" and "outputVolume"."""

import math
import unittest

from factory_bank.layout import Layout, Param
from factory_bank.levels import apply_level_trim, nearest_on_grid, retrimmed, trim_taken_db

TARGETS = ["Off", "Osc 1 - Fine", "Global - Volume"]


def level_layout():
    """The parameters a level trim reads and writes."""
    params = [Param("volume", 0.0, 1.0, 0.01, 0.5), Param("outputVolume", 0.0, 1.0, 0.01, 0.8),
              Param("gritEnable", 0, 1, 1, 0)]
    for source in [f"lfo{n}" for n in (1, 2, 3, 4)] + [f"modEnv{n}" for n in (1, 2, 3, 4)]:
        params += [Param(f"{source}Target", 0, len(TARGETS) - 1, 1, 0, TARGETS),
                   Param(f"{source}Depth", -1.0, 1.0, 0.01, 0.0)]
    return Layout(params)


def level_values(layout, **settings):
    values = {param.id: param.plain(settings.get(param.id, param.default)) for param in layout.params}
    return values


def db(values):
    return 20.0 * math.log10(values["volume"] * values["outputVolume"])


class Retrim(unittest.TestCase):
    def test_the_new_trim_is_the_effective_one_less_the_measured_error(self):
        trims = {"BASS - A": 4.0, "BASS - B": 2.0, "PAD - C": -1.0}
        effective = {"BASS - A": 2.5, "BASS - B": 2.0}  # A's trim ran into full volume
        levels = {"INIT - Default": 0.3, "BASS - A": 1.0, "PAD - C": -2.0, "FX - D": 0.44, "FX - E": 0.04}
        targets = {"PAD - C": -1.5}
        self.assertEqual(retrimmed(trims, effective, levels, targets), {
            "BASS - A": 1.5,  # from what took effect, not from the 4 dB written
            "BASS - B": 2.0,  # not measured: kept
            "PAD - C": 0.5,  # aimed at its own target, not at INIT; its old trim took no effect
            "FX - D": -0.4,  # to a tenth of a decibel
            "FX - E": -0.0,
        })

    def test_the_trim_taken_is_the_change_in_level(self):
        untrimmed = {"volume": 0.5, "outputVolume": 0.8}
        self.assertAlmostEqual(trim_taken_db({"volume": 1.0, "outputVolume": 0.8}, untrimmed), 20 * math.log10(2))
        self.assertAlmostEqual(trim_taken_db({"volume": 1.0, "outputVolume": 1.0}, untrimmed), 20 * math.log10(2.5))


class ApplyLevelTrim(unittest.TestCase):
    def setUp(self):
        self.layout = level_layout()

    def trimmed(self, trim_db, **settings):
        values = level_values(self.layout, **settings)
        apply_level_trim(self.layout, trim_db, values)
        return values

    def test_a_trim_moves_the_level_by_its_decibels_on_the_grid(self):
        for trim in (-9.0, -3.3, -0.4, 0.7, 2.5, 5.0):
            for volume in (0.2, 0.45, 0.7):
                with self.subTest(trim=trim, volume=volume):
                    before = level_values(self.layout, volume=volume)
                    after = self.trimmed(trim, volume=volume)
                    self.assertAlmostEqual(db(after) - db(before), trim, delta=0.06)
                    for key in ("volume", "outputVolume"):
                        self.assertAlmostEqual(after[key] * 100, round(after[key] * 100), places=6)

    def test_no_trim_leaves_the_levels(self):
        self.assertEqual(self.trimmed(0.0, volume=0.37, outputVolume=0.61),
                         level_values(self.layout, volume=0.37, outputVolume=0.61))

    def test_grit_and_level_modulation_are_trimmed_after_the_voices(self):
        # "volume" feeds the grit and sets a level modulation's share: neither may change.
        for settings in ({"gritEnable": True}, {"lfo3Target": "Global - Volume", "lfo3Depth": 0.3},
                         {"modEnv2Target": "Global - Volume", "modEnv2Depth": -0.2}):
            with self.subTest(settings=settings):
                after = self.trimmed(-4.0, volume=0.6, outputVolume=0.8, **settings)
                self.assertEqual(after["volume"], 0.6)
                self.assertAlmostEqual(after["outputVolume"], 0.8 * 10 ** (-4 / 20), delta=0.005)

    def test_a_level_modulation_at_depth_zero_does_not_count(self):
        after = self.trimmed(-4.0, volume=0.6, outputVolume=0.8, lfo1Target="Global - Volume")
        self.assertLess(after["volume"], 0.6)

    def test_what_full_levels_cannot_give_is_dropped(self):
        after = self.trimmed(20.0, volume=0.5, outputVolume=0.5)
        self.assertEqual((after["volume"], after["outputVolume"]), (1.0, 1.0))

    def test_levels_never_reach_zero(self):
        after = self.trimmed(-80.0, volume=0.5, outputVolume=0.5, gritEnable=True)
        self.assertEqual((after["volume"], after["outputVolume"]), (0.5, 0.01))


class NearestOnGrid(unittest.TestCase):
    def test_the_product_comes_within_a_twentieth_of_a_decibel_and_keeps_the_output(self):
        for level in (0.05, 0.123, 0.2345, 0.5, 0.777):
            with self.subTest(level=level):
                volume, output = nearest_on_grid(level, 0.8)
                self.assertLess(abs(20 * math.log10(volume * output / level)), 0.06)
                self.assertLessEqual(abs(output - 0.8), 0.1)

    def test_an_exact_pair_keeps_the_output_where_it_was(self):
        self.assertEqual(nearest_on_grid(0.4, 0.8), (0.5, 0.8))


if __name__ == "__main__":
    unittest.main()
