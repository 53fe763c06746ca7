#!/usr/bin/env bash
# Sets up, builds and runs every test. Arguments go on to ctest: `scripts/test.sh -L unit` runs
# the unit tests only, `scripts/test.sh -R Arp` the tests whose names match "Arp".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TARNWICK_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$build"
# The editor's window tests need an X display: the whole run gets a virtual one (the host tests
# unset DISPLAY for themselves; the headless editor tests paint into images).
xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j"$(nproc)" "$@"
