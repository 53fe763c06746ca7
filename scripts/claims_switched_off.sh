#!/usr/bin/env bash
# Shows that every preset's claim depends on the feature it promises: writes a scratch bank in
# which each preset has that feature switched off (scripts/make_factory_bank.py --switched-off),
# renders it with the bank report and lists the claims that still hold. Every claim should fail;
# the script exits non-zero when one does not.
#
# Usage: scripts/claims_switched_off.sh ["name|name"]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TARNWICK_BUILD_DIR:-$root/build}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 "$root/scripts/make_factory_bank.py" --switched-off "$scratch/switched_off.json"
cmake --build "$build" --target tarnwick_bank_report >/dev/null
TARNWICK_BANK_FILE="$scratch/switched_off.json" "$build/tests/tarnwick_bank_report" "$scratch/report" \
    "$root/tests/processor/factory_bank_claims.json" "$@" >"$scratch/report.txt"
claims=$(sed -n '/^preset  *claim/,/^$/p' "$scratch/report.txt" | grep -v '^preset  *claim' | grep -v '^$')
# "INIT - Default" is always rendered, as the reference level. A claim its median strike keeps
# ("ok" on every strike, "some" on the median) is still kept.
kept=$(echo "$claims" | grep -E ' (ok|some) ' || true)
echo "$claims" | awk '{ n++ } / FAILS / { f++ } END { printf "%d of %d claims fail with their feature switched off\n", f, n }'
if [ -n "$kept" ]; then
    echo "still kept without their feature:"
    echo "$kept"
    exit 1
fi
