#!/usr/bin/env bash
# Runs a command with a virtual X display. A bare Xvfb has no window manager,
# so the atoms JUCE asks for are interned up front; without them Xlib kills a
# process that opens a window.
set -euo pipefail

if [ -n "${DISPLAY:-}" ] && xdpyinfo > /dev/null 2>&1; then
    exec "$@"
fi

display=99
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done

Xvfb ":${display}" -screen 0 1280x1024x24 -noreset -nolisten tcp > /dev/null 2>&1 &
xvfbPid=$!
trap 'kill "$xvfbPid" 2>/dev/null || true' EXIT
export DISPLAY=":${display}"

for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
            _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_FRAME_EXTENTS; do
    xprop -root -f "$atom" 32a -set "$atom" "$atom"
done

"$@"
