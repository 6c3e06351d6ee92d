#!/usr/bin/env bash
# scripts/with-x.sh meeting an X server that starts but never says which
# display it got: the run ends that server after its wait, takes the next
# display and runs its command, instead of waiting on the silent one for ever.
set -u
here=$(cd "$(dirname "$0")" && pwd)
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT

# The first server started stays silent; every later one is the real Xvfb.
real_xvfb=$(command -v Xvfb) || { echo "no Xvfb"; exit 77; }
cat >"$fake/Xvfb" <<SCRIPT
#!/usr/bin/env bash
if mkdir "$fake/first" 2>/dev/null; then
    echo \$\$ >"$fake/silent.pid"
    exec sleep 1000
fi
exec "$real_xvfb" "\$@"
SCRIPT
chmod +x "$fake/Xvfb"

answer=$(PATH="$fake:$PATH" timeout 90 "$here/../scripts/with-x.sh" sh -c 'echo "display $DISPLAY"' 2>&1)
status=$?
silent=$(cat "$fake/silent.pid" 2>/dev/null)

if [ -z "$silent" ]; then
    echo "the silent server was never started"; exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "with-x.sh ended with exit $status (124: still waiting after 90 s):"
    printf '%s\n' "$answer"
    kill "$silent" 2>/dev/null
    exit 1
fi
if kill -0 "$silent" 2>/dev/null; then
    echo "the silent server was left running"; kill "$silent"; exit 1
fi
case "$answer" in
    *"display :"*) echo "the run went on to $answer and ended the silent server" ;;
    *) echo "the command did not run on a display: $answer"; exit 1 ;;
esac
