#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan, -DTARNWICK_FUZZ=ON) into build-fuzz and runs
# each for a bounded time, all targets side by side, starting from the committed seed corpus in
# tests/fuzz/corpus/<target>/ (never modified: inputs found go to build-fuzz/corpus/<target>/).
# A crash, sanitizer report, failed check, timeout or out-of-memory fails the script; the input
# is kept in build-fuzz/findings/<target>/ (reproduce: build-fuzz/tests/fuzz/<target> <file>).
#
# Usage: scripts/fuzz.sh [target...]       (no argument: every target)
# Environment: FUZZ_SECONDS       seconds per target (default 60)
#              TARNWICK_FUZZ_DIR  build tree (default: build-fuzz in the repository root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree="${TARNWICK_FUZZ_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
all_targets=(fuzz_state_chunk fuzz_preset_json)

"$root/scripts/setup.sh"
. "$root/scripts/sanitizer-env.sh"

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

if [ ! -f "$tree/build.ninja" ]; then
    cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF >/dev/null
fi
cmake --build "$tree" -j"$(nproc)" --target "${targets[@]}"

# Whatever the code under test reads from the home folder comes from an empty one.
export HOME="$tree/home"
mkdir -p "$HOME" "$tree/logs"

pids=()
for t in "${targets[@]}"; do
    mkdir -p "$tree/corpus/$t" "$tree/findings/$t"
    # -timeout: one input running 10 s is a stall; -max_len: a full state chunk is ~8 KiB.
    "$tree/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$tree/findings/$t/" \
        "$tree/corpus/$t" "$root/tests/fuzz/corpus/$t" >"$tree/logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$tree/logs/$t.log" | tail -1)
        echo "$t: ${runs:-?} executions in ${seconds} s, no finding"
    else
        failed=1
        echo "$t: FAILED (log $tree/logs/$t.log, inputs in $tree/findings/$t/)"
        tail -n 60 "$tree/logs/$t.log"
    fi
done
exit $failed
