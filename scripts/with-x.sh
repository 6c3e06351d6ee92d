#!/usr/bin/env bash
# Runs a command with a private X server: Xvfb on a display of its own and the
# openbox window manager on it (JUCE's windows need a window manager), then
# stops both. Several runs may go at once: each gets its own server and stops
# only what it started. The command finds the window manager's process id in
# WITH_X_WM_PID (a test may hold it back to play a machine under load).
#   scripts/with-x.sh command [args...]
set -uo pipefail

xvfb_pid="" wm_pid=""
numberfile=$(mktemp)
stop() {
    # A window manager held back (SIGSTOP) would not end on SIGTERM.
    [ -n "$wm_pid" ] && kill -CONT "$wm_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$wm_pid$xvfb_pid" ] && wait $wm_pid $xvfb_pid 2>/dev/null
    rm -f "$numberfile"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Displays from :90 up, never :0 (a desktop's, and where a program without
# DISPLAY looks). A server takes its display by binding the display's socket,
# which only one can do: when two runs try the same number, the other server
# ends at once, leaving the first one's socket alone, and its run tries the
# next. A server that got its display writes the number, with a newline, once
# it accepts connections.
display=""
for n in $(seq 90 190); do
    : >"$numberfile"
    Xvfb ":$n" -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 400); do
        IFS= read -r display <"$numberfile" && break
        display=""
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$display" ] && break
    # A server still running here never said which display it got: end it,
    # rather than wait on it for ever, and try the next number.
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
done
[ -n "$display" ] || { echo "with-x: no display for Xvfb" >&2; exit 1; }

DISPLAY=":$display" openbox >/dev/null 2>&1 &
wm_pid=$!
# Wait until the window manager has announced itself on the root window:
# JUCE aborts on a display whose window manager atoms are not there yet.
# (The answer is read whole before it is looked at: a reader that stops at
# the first match would kill xprop mid-write and fail the pipe.) On a busy
# machine openbox can take many seconds to start: the wait is as long as it
# runs, up to two minutes.
managed=""
wm_deadline=$((SECONDS + 120))
while [ "$SECONDS" -lt "$wm_deadline" ]; do
    answer=$(DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)
    case "$answer" in *"window id"*) managed=1; break ;; esac
    kill -0 "$wm_pid" 2>/dev/null || { echo "with-x: openbox ended before it managed :$display" >&2; exit 1; }
    sleep 0.05
done
[ -n "$managed" ] || { echo "with-x: openbox did not start on :$display within 120 s" >&2; exit 1; }

WITH_X_WM_PID="$wm_pid" DISPLAY=":$display" "$@"
