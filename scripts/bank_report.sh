#!/usr/bin/env bash
# The factory bank report: renders every preset through the processor the way a player tries it
# (a bass note, a held chord, a lead note, a long drone, short hits), as several strikes with their
# own random start phases, and prints one row per preset (the median over the strikes and their
# spread: loudness relative to "INIT - Default" and its range, peak, centroid and its ratio,
# attack, decay, L/R correlation, DC, the limiter's worst strike, velocity brightening, what the
# modulation changes against how far two strikes lie apart, pitch track), a summary per category
# (loudness against INIT, the widest strike-to-strike spreads, the limiter's worst strike, nearest
# and median pair distance against the strike floor) and whether each preset keeps the claim its
# recipe states on the median strike and on every strike. Spectrograms (PNG, strike 0, one per
# preset) and levels.tsv (median loudness) go to build/bank-report/.
#
# Usage: scripts/bank_report.sh ["Furnace|PLUCK - "] [transpose]   (builds the tool into build/
# first; names separated by "|" play only the presets whose names contain one of them; a transpose
# in semitones plays every phrase higher or lower; TARNWICK_BANK_FILE=<bank.json> plays that bank
# instead of the built-in one, without a rebuild; TARNWICK_BANK_VELOCITY=<1..127> plays the phrases at
# that velocity instead of 100, for the spectrograms of a soft or a hard touch)
# Each claim's measured value goes to claims.tsv; to set the claims' bounds from it:
#   python3 scripts/make_factory_bank.py --rebound build/bank-report/claims.tsv
# To retrim levels afterwards: python3 scripts/make_factory_bank.py --retrim build/bank-report/levels.tsv
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TARNWICK_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target tarnwick_bank_report >/dev/null
"$build/tests/tarnwick_bank_report" "$build/bank-report" "$root/tests/processor/factory_bank_claims.json" "$@"
