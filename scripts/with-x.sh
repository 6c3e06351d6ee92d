#!/usr/bin/env bash
# Runs a command with a private X server: Xvfb on a free display and the
# openbox window manager on it (JUCE's windows need a window manager), then
# stops both.
#   scripts/with-x.sh command [args...]
set -uo pipefail

display=""
for n in $(seq 90 190); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
        display=$n
        break
    fi
done
[ -n "$display" ] || { echo "with-x: no free display" >&2; exit 1; }

Xvfb ":$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display}" ] && break
    sleep 0.05
done

DISPLAY=":$display" openbox >/dev/null 2>&1 &
wm_pid=$!
# Wait until the window manager has announced itself on the root window:
# JUCE aborts on a display whose window manager atoms are not there yet.
for _ in $(seq 1 200); do
    DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

DISPLAY=":$display" "$@"
status=$?

kill "$wm_pid" 2>/dev/null
kill "$xvfb_pid" 2>/dev/null
wait "$wm_pid" "$xvfb_pid" 2>/dev/null
exit $status
