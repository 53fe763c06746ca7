#!/usr/bin/env bash
# Opens the editor in a window on a virtual X display and renders every page in every theme at
# the display scales 1, 1.5 and 2, and the dropdown lists and the save-preset dialog in every
# theme, to build/screens/*.png. Fails when an image is blank.
# Look at them: text with ink, nothing overlapping, readable at every scale.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TARNWICK_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target tarnwick_screenshots
# A home of its own: the tool reads the theme settings file and must not see the user's.
home="$build/screens-home"
mkdir -p "$home"
cd "$build"
HOME="$home" xvfb-run -a -s "-screen 0 1920x1200x24" tests/window/tarnwick_screenshots screens
