"""The rules that set a claim's bound from what the claim measured."""

import random
import unittest

from factory_bank.claims import bound_from, brightens, finish_claim, round_bound


def promise(measure, **bound):
    return dict(claim="{bound}", measure=measure, **bound)


class BoundFromMeasured(unittest.TestCase):
    def test_each_measure_keeps_its_margin(self):
        cases = [  # (measure, side, measured, bound)
            ("brightening", "atLeast", 4.0, 2.0 ** 1.5),  # 3/4 of the rise, in octaves
            ("sweep", "atLeast", 2.0, 2.0 ** 0.75),
            ("sweep", "atLeast", 0.8, 1.0),  # no rise: nothing to keep
            ("flickerDb", "atLeast", 10.0, 8.0),  # 80 % of the figure
            ("harmonicShare", "atLeast", 0.9, 0.72),
            ("bandShare", "atLeast", 0.5, 0.4),
            ("bandShare", "atMost", 0.1, 0.15),  # an empty band may grow by half...
            ("bandShare", "atMost", 0.004, 0.014),  # ...or by one percent
            ("correlation", "atMost", 0.2, 0.4),  # a quarter of the way to the worst value
            ("harmonicShare", "atMost", 0.6, 0.7),
            ("decaySeconds", "atMost", 1.0, 1.25),
            ("heldFlickerDb", "atMost", 4.0, 6.0),  # a small swing may grow by half...
            ("heldFlickerDb", "atMost", 0.8, 1.8),  # ...or by 1 dB
        ]
        for measure, side, measured, bound in cases:
            with self.subTest(measure=measure, side=side, measured=measured):
                self.assertAlmostEqual(bound_from(promise(measure, **{side: 0.0}), measured), bound)


class RoundBound(unittest.TestCase):
    def test_two_significant_digits_away_from_the_measure(self):
        cases = [(2.8284, True, 2.8), (2.8284, False, 2.9), (0.4012, False, 0.41), (0.01234, True, 0.012),
                 (123.4, True, 120.0), (123.4, False, 130.0), (0.0, True, 0.0)]
        for value, at_least, rounded in cases:
            with self.subTest(value=value, at_least=at_least):
                self.assertAlmostEqual(round_bound(value, at_least), rounded)

    def test_the_finished_bound_never_passes_the_measured_sound(self):
        # A bound rounded toward the measure, or a margin taken the wrong way, would make a claim
        # fail on the very sound it was measured from.
        generator = random.Random(7)
        kinds = [("brightening", "atLeast"), ("sweep", "atLeast"), ("flickerDb", "atLeast"),
                 ("evolutionDb", "atLeast"), ("bandShare", "atLeast"), ("bandShare", "atMost"),
                 ("correlation", "atMost"), ("harmonicShare", "atMost"), ("harmonicShare", "atLeast"),
                 ("decaySeconds", "atMost"), ("heldFlickerDb", "atMost"), ("clickDb", "atLeast"),
                 ("heldCentroidHz", "atLeast"), ("fundamentalOffsetCents", "atLeast"),
                 ("breathShare", "atLeast")]
        for measure, side in kinds:
            for _ in range(200):
                measured = generator.uniform(1.0, 30.0) if side == "atLeast" else generator.uniform(0.001, 0.99)
                bound = finish_claim(promise(measure, **{side: 0.5}), measured)[side]
                with self.subTest(measure=measure, side=side, measured=measured):
                    if side == "atLeast":
                        self.assertLessEqual(bound, measured)
                    else:
                        self.assertGreaterEqual(bound, measured)


class FinishClaim(unittest.TestCase):
    def test_the_sentence_carries_the_bound_the_test_checks(self):
        finished = finish_claim(brightens(2, off={"f1EnvMod": 0.0}), 4.0)
        self.assertEqual(finished["atLeast"], 2.8)
        self.assertEqual(finished["claim"], "brightness rises at least 2.80x over the first second")
        self.assertNotIn("off", finished)  # the switch-off settings are the generator's, not the test's

    def test_without_a_measure_the_recipe_bound_stands(self):
        self.assertEqual(finish_claim(brightens(2))["atLeast"], 2)


if __name__ == "__main__":
    unittest.main()
