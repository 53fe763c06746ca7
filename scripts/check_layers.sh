#!/usr/bin/env bash
# Fails when a lower layer includes a higher one. From the bottom up: resources and engine
# (neither sees the other), processor, patch (randomize, mutate and evolve over the parameter
# tree, no GUI), editor, pages. Only the project's own
# "layer/..." includes are checked; a relative include cannot cross a layer.
#
# One exception: the editor owns its pages and the pages use the editor's widgets, so the two
# depend on each other. They meet in editor/EditorPageAssembly.cpp, which builds the editor
# from its pages; no other editor file may include pages/.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

declare -A forbidden=(
    [resources]="engine processor patch editor pages"
    [engine]="resources processor patch editor pages"
    [processor]="patch editor pages"
    [patch]="editor pages"
    [editor]="pages"
)
declare -A allowed=(
    [editor/pages]="editor/EditorPageAssembly.cpp"
)

status=0
for layer in "${!forbidden[@]}"; do
    [ -d "$layer" ] || continue
    for higher in ${forbidden[$layer]}; do
        exempt="${allowed[$layer/$higher]:-}"
        if hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$higher/" "$layer" \
                  --include='*.h' --include='*.cpp' | { if [ -n "$exempt" ]; then grep -v "^$exempt:"; else cat; fi; }); then
            echo "$layer/ must not include $higher/:"
            echo "$hits"
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "layers: no include crosses upward"
exit $status
