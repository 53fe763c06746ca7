#!/usr/bin/env bash
# Runs a command on a virtual X server. A bare server has no window manager, and the framework
# asks for the atoms a window manager announces only if they exist: it would then send atom 0
# and the server would end the program. So the atoms are interned first, each as the value of a
# private property of the root window, on a server that keeps them when that client leaves.
set -euo pipefail
atoms="WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING _NET_WM_STATE
       _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL
       _NET_WM_WINDOW_TYPE_COMBO _NET_WM_ALLOWED_ACTIONS _NET_FRAME_EXTENTS _MOTIF_WM_HINTS"
exec xvfb-run -a -s "-noreset -screen 0 1280x1024x24" bash -c '
    for atom in $0; do xprop -root -f TARNWICK_ATOM 32a -set TARNWICK_ATOM "$atom"; done
    exec "$@"' "$atoms" "$@"
