#!/usr/bin/env bash
# Fails when a project source file differs from what clang-format makes of it (.clang-format).
# Usage: scripts/check_format.sh [--fix] [root]
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(
    git ls-files -z --cached --others --exclude-standard -- \
        'processor/*.h' 'processor/*.cpp' 'engine/*.h' 'engine/*.cpp' 'editor/*.h' 'editor/*.cpp' \
        'patch/*.h' 'patch/*.cpp' 'pages/*.h' 'pages/*.cpp' 'resources/*.h' 'resources/*.cpp' 'tests/*.h' 'tests/*.cpp' \
        'bench/*.h' 'bench/*.cpp')

if [ $fix -eq 1 ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if clang-format --dry-run --Werror "${files[@]}"; then
    echo "format: ${#files[@]} files as clang-format writes them"
else
    echo "format: run scripts/check_format.sh --fix"
    exit 1
fi
