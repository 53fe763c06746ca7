#!/usr/bin/env bash
# Installs what building and testing Tarnwick needs on Debian 12. Quiet and quick when
# everything is already there.
set -euo pipefail

# fonts-droid-fallback draws Chinese, Japanese and Korean text the interface family lacks; it is
# a single .ttf (about 7 MB), which the framework's font scan finds (it skips .ttc collections).
packages=(
    juce-modules-source cmake ninja-build g++ pkg-config ccache
    libgtest-dev libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
    libxcursor-dev libxcomposite-dev libxtst-dev libgl-dev
    xvfb xauth fonts-dejavu-core fonts-liberation2 fonts-droid-fallback python3
    clang libclang-rt-14-dev llvm-14 clang-format
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
