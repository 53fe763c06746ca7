#!/usr/bin/env python3
"""Builds the factory preset bank, resources/synth_presets_system.json, and the claims its test
checks, tests/processor/factory_bank_claims.json.

The recipes are in scripts/factory_bank/presets/, one module per category; the recipe language in
scripts/factory_bank/recipe.py; the measured level trims and claim measures in
scripts/factory_bank/measured.json (see scripts/factory_bank/__init__.py for the whole map).

Levels are matched in two steps: unless a recipe sets "volume" itself, the generator estimates
how loud the preset plays and picks "volume" so that all presets sit near "INIT - Default"; then
the level trims, measured by rendering every preset through the plug-in, correct what the
estimate misses. --report prints the estimate, not the measurement.

The parameters (ids, order, ranges, defaults, choice texts) come from the build's parameter dump,
build/tests/parameter_layout.json (or $TARNWICK_BUILD_DIR/tests/...), which the generator brings
up to date from build/tests/tarnwick_tests when that is newer; --layout <dump> names another.

Run it from anywhere:
    python3 scripts/make_factory_bank.py [--report]         writes the bank and its claims
    python3 scripts/make_factory_bank.py --retrim <levels.tsv>   sets the level trims from
        scripts/bank_report.sh's levels.tsv (then run the generator again)
    python3 scripts/make_factory_bank.py --rebound <claims.tsv>  sets the claim measures
    python3 scripts/make_factory_bank.py --switched-off <bank.json>  writes a scratch bank with
        every claimed feature switched off (scripts/claims_switched_off.sh)
The build's tests run it as  make_factory_bank.py --check-layout <layout dump>  which writes
nothing and fails when the recipes do not fit the plug-in's parameters or the committed bank and
claims are not what the generator writes.
Standard library only.
"""

import argparse
import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keeps __pycache__ out of the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from factory_bank.estimator import estimated_level  # noqa: E402
from factory_bank.layout import Layout  # noqa: E402
from factory_bank.levels import retrimmed, trim_taken_db  # noqa: E402
from factory_bank.measured import Measured, read_table  # noqa: E402
from factory_bank.presets import all_presets  # noqa: E402
from factory_bank.records import BANK_PATH, CLAIMS_PATH, build_records, render, render_claims  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def layout_dump():
    """The build's parameter dump, rewritten first when the test binary that writes it is newer."""
    build = os.environ.get("TARNWICK_BUILD_DIR") or os.path.join(ROOT, "build")
    dump = os.path.join(build, "tests", "parameter_layout.json")
    tests = os.path.join(build, "tests", "tarnwick_tests")
    if os.path.exists(tests) and (not os.path.exists(dump) or os.path.getmtime(dump) < os.path.getmtime(tests)):
        subprocess.run([tests, "--gtest_filter=ParameterLayoutDump.*"], check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, TARNWICK_LAYOUT_DUMP=dump))
    if not os.path.exists(dump):
        sys.exit(f"no parameter layout dump at {dump}: build first (scripts/build.sh) or pass --layout <dump>")
    return dump


def write(relative_path, text):
    path = os.path.join(ROOT, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(text.encode("utf-8"))


def check_layout(layout, presets, measured):
    problems = []
    try:
        bank = render(layout, build_records(layout, presets, measured.level_trims_db)[0])
    except ValueError as error:  # a recipe names a parameter or a choice text the plug-in lacks
        bank = None
        problems.append(str(error))
    for relative_path, text in ((BANK_PATH, bank), (CLAIMS_PATH, render_claims(presets, measured.claim_measured))):
        with open(os.path.join(ROOT, relative_path), "rb") as committed:
            if text is not None and committed.read() != text.encode("utf-8"):
                problems.append(f"{relative_path} is not what this generator writes; run it")
    for problem in problems:
        print(problem)
    print("the generator matches the plug-in's layout" if not problems else f"{len(problems)} differences")
    return 1 if problems else 0


def retrim(layout, presets, measured, levels_path):
    """Adds the loudness each preset measured away from its target (levels.tsv) to its trim."""
    trimmed = {name: values for _, name, _, values in build_records(layout, presets, measured.level_trims_db)[0]}
    untrimmed = {name: values for _, name, _, values in build_records(layout, presets, {})[0]}
    taken = {name: trim_taken_db(trimmed[name], untrimmed[name]) for name in measured.level_trims_db}
    measured.level_trims_db = retrimmed(measured.level_trims_db, taken, read_table(levels_path))
    measured.save([name for name, _, _, _ in presets])
    print(f"retrimmed {len(measured.level_trims_db)} presets from {levels_path}; run the generator again")
    return 0


def rebound(presets, measured, claims_path):
    """Sets the claim measures from claims.tsv; presets missing from it keep theirs."""
    measured.claim_measured.update(read_table(claims_path))
    measured.save([name for name, _, _, _ in presets])
    print(f"set {len(measured.claim_measured)} claim bounds from {claims_path}; run the generator again")
    return 0


def report(layout, records, target):
    for pid, name, _, values in records:
        level = estimated_level(layout, name, values) * values["volume"]
        print(f"{pid}  {name:32s} volume {values['volume']:.2f}  output {values['outputVolume']:.2f}"
              f"  estimated level {20 * math.log10(level / target):+5.1f} dB")


def main(argv):
    parser = argparse.ArgumentParser(description="Builds the factory preset bank and its claims.")
    parser.add_argument("--layout", metavar="DUMP", help="the parameter dump (default: the build's)")
    parser.add_argument("--report", action="store_true", help="print each preset's estimated level")
    action = parser.add_mutually_exclusive_group()
    action.add_argument("--check-layout", metavar="DUMP", help="check the committed files against this dump")
    action.add_argument("--retrim", metavar="LEVELS_TSV", help="set the level trims from a bank report")
    action.add_argument("--rebound", metavar="CLAIMS_TSV", help="set the claim measures from a bank report")
    action.add_argument("--switched-off", metavar="BANK_JSON", help="write a bank with every claimed feature off")
    args = parser.parse_args(argv)

    layout = Layout.load(args.check_layout or args.layout or layout_dump())
    presets = all_presets()
    measured = Measured.load()
    if args.check_layout:
        return check_layout(layout, presets, measured)
    if args.retrim:
        return retrim(layout, presets, measured, args.retrim)
    if args.rebound:
        return rebound(presets, measured, args.rebound)
    if args.switched_off:
        # Render it with TARNWICK_BANK_FILE=<path> scripts/bank_report.sh.
        with open(args.switched_off, "wb") as out:
            out.write(render(layout, build_records(layout, presets, measured.level_trims_db, True)[0]).encode("utf-8"))
        return 0

    records, target = build_records(layout, presets, measured.level_trims_db)
    write(BANK_PATH, render(layout, records))
    write(CLAIMS_PATH, render_claims(presets, measured.claim_measured))
    if args.report:
        report(layout, records, target)
    print(f"wrote {len(records)} presets to {BANK_PATH}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
