#!/usr/bin/env bash
# Starts the standalone program on the X server in $DISPLAY with a scratch
# HOME, checks that its window "VEYRA KESTA" appears and that it keeps running
# for a few seconds, then closes it. Exit 77 (skipped) without an X server.
set -uo pipefail
program="$1"
[ -n "${DISPLAY:-}" ] || exit 77

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" "$program" &
pid=$!

# The window tree is read whole before it is searched: a reader that stops
# at the first match would kill xwininfo mid-write and fail the pipe.
found=0
for _ in $(seq 1 50); do
    tree=$(xwininfo -root -tree 2>/dev/null)
    case "$tree" in *'"VEYRA KESTA"'*) found=1; break ;; esac
    sleep 0.1
done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"; echo "the standalone program ended early (exit $?)"; exit 1
fi
kill "$pid"; wait "$pid" 2>/dev/null
[ "$found" = 1 ] || { echo "no window named VEYRA KESTA appeared"; exit 1; }
echo "the standalone window opened and kept running"
