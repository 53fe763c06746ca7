"""Reading the build's parameter dump, and a recipe value as the number a parameter holds."""

import unittest

from factory_bank.layout import Layout, Param, as_written

DUMP = [
    {"id": "osc1Table", "kind": "choice", "minimum": 0.0, "maximum": 2.0, "interval": 1.0, "skew": 1.0,
     "default": 0.0, "choices": ["Original", "Classic", "Hollow"]},
    {"id": "osc1Mix", "kind": "float", "minimum": 0.0, "maximum": 1.0, "interval": 0.009999999776482582,
     "skew": 1.0, "default": 0.699999988079071},
    {"id": "modRate", "kind": "float", "minimum": 0.0, "maximum": 1.0, "interval": 0.009999999776482582,
     "skew": 1.0, "default": 0.3999999761581421},
    {"id": "f1Cutoff", "kind": "float", "minimum": 20.0, "maximum": 20000.0, "interval": 1.0,
     "skew": 0.300000011920929, "default": 1000.0},
    {"id": "mono", "kind": "bool", "minimum": 0.0, "maximum": 1.0, "interval": 1.0, "skew": 1.0, "default": 0.0},
]


class ReadingTheDump(unittest.TestCase):
    def test_floats_read_as_the_source_writes_them(self):
        # Taken raw, 0.01 is 0.009999999776482582 and a step snaps a value a hair off its grid.
        for stored, written in ((0.009999999776482582, 0.01), (0.699999988079071, 0.7),
                                (0.4000000059604645, 0.4), (1000.0, 1000.0),
                                (-24.0, -24.0), (0.707, 0.707)):
            with self.subTest(stored=stored):
                self.assertEqual(as_written(stored), written)

    def test_the_layout_keeps_the_plugin_order_and_its_choices(self):
        layout = Layout.from_dump(DUMP)
        self.assertEqual([param.id for param in layout.params], [entry["id"] for entry in DUMP])
        self.assertEqual(layout["osc1Mix"].step, 0.01)
        self.assertAlmostEqual(layout["osc1Mix"].default, 0.7, places=12)
        self.assertAlmostEqual(layout["modRate"].default, 0.4, places=12)  # dumped a float step off its grid
        self.assertEqual(layout.text({"osc1Table": 2.0}, "osc1Table"), "Hollow")

    def test_a_parameter_named_twice_is_refused(self):
        with self.assertRaises(ValueError):
            Layout.from_dump(DUMP + DUMP[:1])


class PlainValue(unittest.TestCase):
    def setUp(self):
        self.layout = Layout.from_dump(DUMP)

    def test_values_snap_to_the_step_as_the_plugin_does(self):
        cases = [("osc1Mix", 0.123, 0.12), ("osc1Mix", 0.005, 0.01), ("osc1Mix", 0.0049, 0.0), ("osc1Mix", 1.0, 1.0),
                 ("f1Cutoff", 82.5, 83.0), ("f1Cutoff", 20000, 20000.0), ("osc1Table", "Classic", 1),
                 ("mono", True, 1), ("mono", False, 0)]
        for pid, value, plain in cases:
            with self.subTest(pid=pid, value=value):
                self.assertAlmostEqual(self.layout[pid].plain(value), plain, places=12)

    def test_a_value_the_parameter_cannot_hold_is_refused(self):
        for pid, value in (("osc1Table", "Glass"), ("osc1Mix", 1.2), ("f1Cutoff", 10), ("osc1Mix", "loud")):
            with self.subTest(pid=pid, value=value), self.assertRaises(ValueError):
                self.layout[pid].plain(value)

    def test_a_continuous_parameter_keeps_its_value(self):
        self.assertEqual(Param("modTone", -1.0, 1.0, 0.0, 0.0).plain(0.1234567), 0.1234567)


if __name__ == "__main__":
    unittest.main()
