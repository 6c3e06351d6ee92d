#!/usr/bin/env bash
# scripts/with-x.sh meeting a window manager that is slow to start, as on a
# busy machine: the run waits for it and runs its command; one that ends
# before it manages the display fails the run at once, with a message.
set -u
here=$(cd "$(dirname "$0")" && pwd)
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
real_openbox=$(command -v openbox) || { echo "no openbox"; exit 77; }
command -v Xvfb >/dev/null || { echo "no Xvfb"; exit 77; }

# run_with <what openbox does first> <seconds allowed>: prints the run's
# output and its exit status.
run_with() {
    cat >"$fake/openbox" <<SCRIPT
#!/usr/bin/env bash
$1
SCRIPT
    chmod +x "$fake/openbox"
    PATH="$fake:$PATH" timeout "$2" "$here/../scripts/with-x.sh" sh -c 'echo "display $DISPLAY"' 2>&1
    echo "exit $?"
}

failed=0
# Later than a wait of 400 polls would allow (about 36 s on a quiet machine).
answer=$(run_with "sleep 50; exec \"$real_openbox\" \"\$@\"" 150)
case "$answer" in
    *"display :"*"exit 0") echo "a window manager 50 s late: the command ran" ;;
    *) echo "a window manager 50 s late: the run did not go on:"; printf '%s\n' "$answer"; failed=1 ;;
esac
# One that dies at once: the run must not wait out its two minutes.
start=$SECONDS
answer=$(run_with "exit 1" 60)
case "$answer" in
    *"openbox ended"*"exit 1")
        echo "a window manager that ends: the run failed in $((SECONDS - start)) s" ;;
    *) echo "a window manager that ends: expected a failure that says so:"; printf '%s\n' "$answer"; failed=1 ;;
esac
if [ $((SECONDS - start)) -gt 20 ]; then
    echo "the run waited $((SECONDS - start)) s on a window manager that had ended"; failed=1
fi
exit $failed
