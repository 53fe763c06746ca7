"""The parameter layout, read from the build's parameter dump (the ParameterLayoutDumpFile test
writes build/tests/parameter_layout.json): the parameters in the order the plug-in lists them,
which is also the order of the "parameters" object in every record."""

import json
import math
import struct


def as_float32(value):
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def as_written(value):
    """A float of the plug-in as its source writes it: the shortest decimal that gives the same
    32-bit float (the dump holds 0.01 as 0.009999999776482582)."""
    stored = as_float32(value)
    for digits in range(1, 18):
        shortest = float(f"{stored:.{digits}g}")
        if as_float32(shortest) == stored:
            return shortest
    return stored


class Param:
    """One parameter: plain range (minimum, maximum, step) and default, or a choice list."""

    def __init__(self, pid, minimum, maximum, step, default, choices=None):
        self.id, self.minimum, self.maximum, self.step = pid, minimum, maximum, step
        self.default, self.choices = default, choices

    def plain(self, value):
        """The recipe value as the number the parameter holds, snapped to its step."""
        if self.choices is not None and isinstance(value, str):
            if value not in self.choices:
                raise ValueError(f"{self.id}: '{value}' is not one of {self.choices}")
            value = self.choices.index(value)
        if isinstance(value, bool):
            value = 1 if value else 0
        if isinstance(value, str):
            raise ValueError(f"{self.id}: text value '{value}' for a numeric parameter")
        if not self.minimum - 1e-9 <= value <= self.maximum + 1e-9:
            raise ValueError(f"{self.id}: {value} outside {self.minimum}..{self.maximum}")
        if self.step > 0:  # the same snapping the plug-in's ranges use
            value = self.minimum + self.step * math.floor((value - self.minimum) / self.step + 0.5)
        return min(max(value, self.minimum), self.maximum)


class Layout:
    """The parameters in host order, by id, and the choice text of a value."""

    def __init__(self, params):
        self.params = list(params)
        self.by_id = {param.id: param for param in self.params}
        if len(self.by_id) != len(self.params):
            raise ValueError("the layout names a parameter twice")

    def __getitem__(self, pid):
        return self.by_id[pid]

    def text(self, values, pid):
        """The choice text of the value values[pid] holds."""
        return self.by_id[pid].choices[int(values[pid])]

    @staticmethod
    def from_dump(entries):
        """From the dump's "parameters" list (id, kind, minimum, maximum, interval, default,
        choices)."""
        params = [Param(entry["id"], as_written(entry["minimum"]), as_written(entry["maximum"]),
                        as_written(entry["interval"]), as_written(entry["default"]), entry.get("choices"))
                  for entry in entries]
        for param in params:  # the plug-in's default went through its 0..1 range and back
            param.default = param.plain(param.default)
        return Layout(params)

    @staticmethod
    def load(path):
        with open(path, encoding="utf-8") as dump:
            return Layout.from_dump(json.load(dump)["parameters"])
