#!/usr/bin/env bash
# Builds Tarnwick with sanitizers in trees of their own and runs the tests there.
#
#   build-asan  AddressSanitizer + UndefinedBehaviorSanitizer (-DTARNWICK_SANITIZE=address; any
#               undefined behaviour is fatal): every unit test (tarnwick_tests), the editor's
#               window tests (tarnwick_window_tests, under a virtual X display) and the VST3 host
#               tests (tarnwick_host_tests and tarnwick_hosted_editor_tests, which load the
#               sanitized Tarnwick.vst3 bundle). The tree logs the framework's assertions
#               (JUCE_LOG_ASSERTIONS) and the test mains fail the running test on one.
#   build-tsan  ThreadSanitizer (-DTARNWICK_SANITIZE=thread): the threading tests only.
#
# Heavy tests: suites named *Heavy* (e.g. FactoryBankHeavy, which renders minutes of audio over
# the whole factory bank) run in the plain build only; the ASan run leaves them out, since their
# code paths run under it in lighter tests.
#
# Threading tests: a test that runs code on more than one thread must have "Thread" in its full
# name, so the TSan run picks it up (it selects ctest names matching "Thread"). Name the suite
# <Subject>Threading (e.g. PresetManagerThreading.ApplyWhileAudioRuns) or put "Thread" in the
# test name (e.g. DisplayFifo.CarriesFramesInOrderAcrossThreads).
#
# Usage: scripts/sanitize.sh [asan] [tsan]        (no argument: both)
# Environment: TARNWICK_SANITIZE_DIR  folder that holds the trees (default: the repository root)
#              CC / CXX               compilers (default: clang / clang++)
#
# Known-benign reports from the framework or system libraries are suppressed only through the
# commented files in tests/sanitizers/. Benchmarks are not built in these trees.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
trees="${TARNWICK_SANITIZE_DIR:-$root}"
jobs=$(nproc)

"$root/scripts/setup.sh"
. "$root/scripts/sanitizer-env.sh"

# configure <tree> <sanitizer>: a Release build (optimised, as shipped) with debug info.
configure()
{
    if [ ! -f "$1/build.ninja" ]; then
        cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
              -DTARNWICK_SANITIZE="$2" -DTARNWICK_BENCH=OFF >/dev/null
    fi
}

run_asan()
{
    local tree="$trees/build-asan"
    echo "== ASan+UBSan build: $tree"
    configure "$tree" address
    cmake --build "$tree" -j"$jobs" --target tarnwick_tests tarnwick_host_tests tarnwick_window_tests tarnwick_hosted_editor_tests
    echo "== ASan+UBSan: unit, window and host tests (without the *Heavy* suites)"
    (cd "$tree" && xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j"$jobs" -E Heavy)
}

run_tsan()
{
    local tree="$trees/build-tsan"
    echo "== TSan build: $tree"
    configure "$tree" thread
    cmake --build "$tree" -j"$jobs" --target tarnwick_tests
    echo "== TSan: threading tests (names matching 'Thread')"
    # Each test must finish clean: a TSan report makes the test process exit non-zero.
    (cd "$tree" && ctest --output-on-failure -j"$jobs" -R Thread --no-tests=error)
}

what=("$@")
[ ${#what[@]} -eq 0 ] && what=(asan tsan)
for w in "${what[@]}"; do
    case "$w" in
        asan) run_asan ;;
        tsan) run_tsan ;;
        *) echo "unknown sanitizer run '$w' (use asan or tsan)" >&2; exit 2 ;;
    esac
done
