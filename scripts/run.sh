#!/usr/bin/env bash
# Sets up, builds, installs the VST3 bundle into ~/.vst3 and starts the standalone app.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TARNWICK_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

bundle="$build/Tarnwick_artefacts/Release/VST3/Tarnwick.vst3"
app="$build/Tarnwick_artefacts/Release/Standalone/Tarnwick"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Tarnwick.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed the VST3 plug-in into $HOME/.vst3/Tarnwick.vst3"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$app"
else
    echo "No display found; the standalone app is at $app"
fi
