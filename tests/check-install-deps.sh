#!/usr/bin/env bash
# The set-up's check on a machine that lacks packages: install-deps.sh, asked
# only to list what is missing, lists a package that dpkg has never seen and
# ends with exit 0 rather than stopping at the first unknown package.
set -u
script="$(dirname "$0")/../scripts/install-deps.sh"
unknown="veyra-no-such-package-$$"

listing=$(bash "$script" --list-missing "$unknown" 2>&1)
status=$?

if [ "$status" -ne 0 ]; then
    echo "install-deps.sh --list-missing ended with exit $status:"
    printf '%s\n' "$listing"
    exit 1
fi
found=""
while IFS= read -r line; do
    [ "$line" = "$unknown" ] && found=1
done <<<"$listing"
if [ -z "$found" ]; then
    echo "install-deps.sh --list-missing did not list $unknown; it printed:"
    printf '%s\n' "$listing"
    exit 1
fi
echo "the unknown package was listed as missing and the check ended with exit 0"
