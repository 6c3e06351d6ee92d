#!/usr/bin/env bash
# Runs a GoogleTest program as several processes at once, each on a private X
# server of its own (scripts/with-x.sh), so that real windows of one part never
# meet another's pointer or focus. GoogleTest's sharding splits the tests the
# arguments select among the parts: every selected test runs once. Each part's
# output is printed whole, in order, once all parts have ended; the run fails
# if any part failed. With --no-x the parts run without an X server.
#   scripts/gtest-parts.sh [--no-x] PARTS program [args...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
with_x=("$here/with-x.sh")
if [ "$1" = "--no-x" ]; then
    with_x=()
    shift
fi
parts=$1
shift
logs=$(mktemp -d)
pids=()
stop() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    exit 143
}
trap stop INT TERM

for ((i = 0; i < parts; i++)); do
    GTEST_TOTAL_SHARDS=$parts GTEST_SHARD_INDEX=$i "${with_x[@]}" "$@" >"$logs/$i" 2>&1 &
    pids+=($!)
done

failed=0
for ((i = 0; i < parts; i++)); do
    status=0
    wait "${pids[$i]}" || status=$?
    echo "=== part $((i + 1)) of $parts: $* (exit $status)"
    cat "$logs/$i"
    [ "$status" -eq 0 ] || failed=1
done
rm -rf "$logs"
exit $failed
