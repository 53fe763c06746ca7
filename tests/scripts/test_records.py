"""Records as the plug-in writes presets: ids, numbers, every parameter present; and the recipe
language's category rules."""

import unittest

from factory_bank.layout import Layout, Param
from factory_bank.recipe import category, osc
from factory_bank.records import build_values, format_number, preset_id


class FormatNumber(unittest.TestCase):
    def test_numbers_are_the_stored_float_as_the_plugin_writes_it(self):
        cases = [(0.7, "0.699999988079071"), (1.0, "1.0"), (0, "0.0"), (20000, "20000.0"), (-12, "-12.0"),
                 (0.5, "0.5"), (-0.25, "-0.25"), (0.01, "0.009999999776483"), (82.3, "82.30000305175781"),
                 (123.45, "123.4499969482422"), (1234.5, "1234.5")]
        for value, text in cases:
            with self.subTest(value=value):
                self.assertEqual(format_number(value), text)


class PresetId(unittest.TestCase):
    def test_ids_follow_from_the_name_and_never_change(self):
        # Hosts and user sessions store these ids: a change of the hash would orphan them.
        self.assertEqual(preset_id("INIT - Default"), "fd971b4b")
        self.assertEqual(preset_id("BASS - Bumblebee"), "3fae9aea")  # the default preset keeps its own


class BuildValues(unittest.TestCase):
    def setUp(self):
        self.layout = Layout([Param("osc1Mix", 0.0, 1.0, 0.01, 0.7), Param("mono", 0, 1, 1, 0)])

    def test_every_parameter_is_written_and_the_rest_keep_their_default(self):
        self.assertEqual(build_values(self.layout, "X - Y", {"mono": True}), {"osc1Mix": 0.7000000000000001, "mono": 1})

    def test_a_recipe_naming_a_parameter_the_plugin_lacks_is_refused(self):
        with self.assertRaises(ValueError):
            build_values(self.layout, "X - Y", {"osc1Mixx": 0.5})


class Category(unittest.TestCase):
    def test_a_preset_keeps_its_category_claim_and_collects_its_exemptions(self):
        presets, preset = category("ARP", {"claim": "c", "measure": "evolutionDb", "atLeast": 1.0}, ("pitch",))
        preset("ARP - One", "d", {"arpEnable": True}, osc(1, "Classic"), exempt=("grit",), drive=0.2)
        name, description, recipe, promise = presets[0]
        self.assertEqual(promise, {"claim": "c", "measure": "evolutionDb", "atLeast": 1.0,
                                   "exempt": ["grit", "pitch"]})
        self.assertEqual((recipe["arpEnable"], recipe["osc1Table"], recipe["drive"]), (True, "Classic", 0.2))

    def test_a_preset_filed_under_another_category_is_refused(self):
        _, preset = category("BASS", {"claim": "c", "measure": "bandShare", "atLeast": 0.1})
        with self.assertRaises(AssertionError):
            preset("PAD - Stray", "d", {})


if __name__ == "__main__":
    unittest.main()
