"""The recipes, one module per category, in bank order: each module holds its category's base
(what every preset of the category starts from), the category's claim and its presets."""

from . import arp, bass, bell, brass, drone, fx, init, keys, lead, organ, pad, perc, pluck

CATEGORIES = (init, bass, lead, pad, pluck, keys, organ, brass, bell, arp, drone, perc, fx)


def all_presets():
    """Every preset of the bank, in bank order: (name, description, recipe, promise)."""
    return [entry for category in CATEGORIES for entry in category.PRESETS]
