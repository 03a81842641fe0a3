#!/usr/bin/env bash
# Runs a command with a virtual X display. A bare Xvfb has no window manager,
# so the atoms JUCE asks for are interned up front; without them Xlib kills a
# process that opens a window. VELLAMOR_XVFB_SCREEN sets the screen's size
# (WIDTHxHEIGHTxDEPTH) for windows larger than the default.
set -euo pipefail

if [ -n "${DISPLAY:-}" ] && xdpyinfo > /dev/null 2>&1; then
    exec "$@"
fi

# Xvfb picks a free display itself and writes its number once it accepts
# clients, so runs started at the same time, or by different users, never
# share or fight over one display.
displayFile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 "${VELLAMOR_XVFB_SCREEN:-1280x1024x24}" -noreset -nolisten tcp 3> "$displayFile" > /dev/null 2>&1 &
xvfbPid=$!
trap 'kill "$xvfbPid" 2>/dev/null || true; rm -f "$displayFile"' EXIT

for _ in $(seq 100); do
    [ -s "$displayFile" ] && break
    kill -0 "$xvfbPid" 2>/dev/null || break
    sleep 0.1
done
display="$(head -n 1 "$displayFile")"
if [ -z "$display" ]; then
    echo "with-xvfb.sh: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":${display}"

for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
            _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_FRAME_EXTENTS; do
    xprop -root -f "$atom" 32a -set "$atom" "$atom"
done

"$@"
