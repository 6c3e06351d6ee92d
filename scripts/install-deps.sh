#!/usr/bin/env bash
# Installs, through apt, whatever the build and the tests need and is missing.
#   scripts/install-deps.sh                       install what is missing
#   scripts/install-deps.sh --list-missing [P...] only print, one a line, what
#                                                 is missing of the list (and of
#                                                 the packages P), install nothing
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source juce-tools
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev
    libxtst-dev libgl-dev libgtk-3-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev
    xvfb xauth openbox x11-utils
    locales
)

list_only=""
if [ "${1:-}" = "--list-missing" ]; then
    list_only=1
    shift
    packages+=("$@")
fi

missing=()
for p in "${packages[@]}"; do
    # dpkg-query exits 1 for a package it has never seen: that is an answer
    # ("not installed"), not a failure of the script.
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || status=""
    [ "$status" = "install ok installed" ] || missing+=("$p")
done

if [ -n "$list_only" ]; then
    [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, in which the tests check that value texts do
# not follow the process's locale. Generated only when missing. (The list is
# read whole before it is searched, so no early stop can fail the pipe.)
locales_here=$(locale -a 2>/dev/null) || locales_here=""
case "$(printf '%s\n' "$locales_here" | tr '[:upper:]' '[:lower:]')" in
    *de_de.utf8*|*de_de.utf-8*) ;;
    *)
        echo "Generating the de_DE.UTF-8 locale"
        "${as_root[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 \
            || echo "Could not generate de_DE.UTF-8: the comma-locale test will be skipped"
        ;;
esac
